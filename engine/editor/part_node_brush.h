#pragma once
// The node brushes of the particle system editor: one to four points placed
// with the mouse set the selected group's velocity range (3), sizes (4),
// gravity (5), lifespan range (6) and speed stretching (7). The current node
// follows the cursor and is written into the group on every tick; a left
// click fixes it and moves on, and the last one ends the brush. Without a
// selected group nothing follows, is written or drawn, while clicks still
// step through the nodes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/editor/base/editor_brush.h"
#include "engine/math/vector.h"

namespace part2d {

class Part2DGroup;

// What the two node kinds share: the nodes, the current one and the clicks.
class NodeBrush : public editor::EditorBrush {
 public:
  NodeBrush(editor::EditorMain* owner, int32_t nodes);

  void Tick(float dt) override;
  void OnLeftClick() override;
  // Back one node, never before the first; the click is passed on.
  bool OnRightClick(const math::Vec2& position) override;

  // The current node follows the cursor, the group takes the nodes.
  virtual void UpdateNodes(Part2DGroup& group, const math::Vec2& centre) = 0;
  virtual std::string GetNodeLabel(int32_t node) const = 0;
  virtual void Apply(Part2DGroup& group, const math::Vec2& centre) = 0;

  int32_t NodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
  // The last node drawn: the current one, or the last once all are fixed.
  int32_t LastShownNode() const;

  std::vector<math::Vec2> m_Nodes;
  int32_t m_Current = 0;
};

// Nodes as points: arrows from the group centre.
class Force2Brush : public NodeBrush {
 public:
  static constexpr const char* kHelp = "[LMB]:\tDefine min/max nodes \n[RMB]: Clear last node nodes ";

  Force2Brush(editor::EditorMain* owner, int32_t nodes);

  void Render(const math::Vec2& origin, float scale) override;
  // The current node is the cursor, every later one the group centre.
  void UpdateNodes(Part2DGroup& group, const math::Vec2& centre) override;
  std::string GetNodeLabel(int32_t /*node*/) const override { return {}; }
};

// Nodes as sizes: boxes around fixed origins.
class Box2Brush : public NodeBrush {
 public:
  static constexpr const char* kHelp = "[LMB]:\tDefine Size \n[RMB]: Clear any set nodes ";

  Box2Brush(editor::EditorMain* owner, int32_t nodes);

  void Render(const math::Vec2& origin, float scale) override;
  // The current node is the cursor's distance from its origin on each axis,
  // every later one (0, 0).
  void UpdateNodes(Part2DGroup& group, const math::Vec2& centre) override;
  virtual math::Vec2 GetNodeOrigin(int32_t node) const = 0;
};

// 3: the two nodes span the box of initial velocities.
class InitialForceBrush : public Force2Brush {
 public:
  static constexpr float kSpeedScale = 3.0f;

  explicit InitialForceBrush(editor::EditorMain* owner) : Force2Brush(owner, 2) {}

  void Apply(Part2DGroup& group, const math::Vec2& centre) override;
};

// 4: smallest and largest start and end sizes.
class ParticleSizeBrush : public Box2Brush {
 public:
  explicit ParticleSizeBrush(editor::EditorMain* owner) : Box2Brush(owner, 4) {}

  // "Min From" (0.25, 0.25), "Max From" (0.25, 0.75), "Min To" (0.75, 0.25), "Max To" (0.75, 0.75).
  math::Vec2 GetNodeOrigin(int32_t node) const override;
  std::string GetNodeLabel(int32_t node) const override;
  void Apply(Part2DGroup& group, const math::Vec2& centre) override;
};

// 5: the group's linear force, made when it has none.
class GravityBrush : public Force2Brush {
 public:
  static constexpr const char* kHelp = "[LMB] set gravity direction and magnitude";
  static constexpr float kForceScale = 3.0f;

  explicit GravityBrush(editor::EditorMain* owner);

  std::string GetNodeLabel(int32_t /*node*/) const override { return "gravity"; }
  void Apply(Part2DGroup& group, const math::Vec2& centre) override;
};

// 6: the distances of the two nodes from the centre are the shortest and longest life.
class LifespanBrush : public Force2Brush {
 public:
  static constexpr float kLifeScale = 50.0f;

  explicit LifespanBrush(editor::EditorMain* owner) : Force2Brush(owner, 2) {}

  std::string GetNodeLabel(int32_t node) const override;
  void Apply(Part2DGroup& group, const math::Vec2& centre) override;
};

// 7: speed stretching; a right click clears it and ends the brush.
class StretchPartBrush : public Force2Brush {
 public:
  static constexpr const char* kHelp = "[LMB] Set speed-stretching\n[RMB] Clear speed-stretch";
  static constexpr float kStretchScale = 0.7f;

  explicit StretchPartBrush(editor::EditorMain* owner);

  bool OnRightClick(const math::Vec2& position) override;
  std::string GetNodeLabel(int32_t /*node*/) const override { return "Stretch force"; }
  void Apply(Part2DGroup& group, const math::Vec2& centre) override;
};

}  // namespace part2d
