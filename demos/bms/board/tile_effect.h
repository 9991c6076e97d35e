#pragma once
// The spreading tile effect: a quadtree of filled areas that grows by one cell
// to the right and downward every 0.1 s, drawn with an eight-frame animated
// texture. Owners create, tick and draw it themselves.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace ui {
class UISprite;
}

struct KL3QuadNode {
  struct eState {
    enum Val : int32_t { Empty = 0, Filled = 1, Growing = 2, Blocked = 3, Mixed = 4 };
  };

  // Nothing outside the node's cells; splits leaves down to width 2 on the way.
  void Set(int32_t x, int32_t y, int32_t kind, bool forced);
  void Merge();
  // Every filled leaf spreads one cell right and down from its corners.
  void Grow();
  bool Contains(int32_t x, int32_t y) const { return x >= X0 && x <= X1 && y >= Y0 && y <= Y1; }
  bool IsLeaf() const { return Children == nullptr; }
  // The leaf holding the cell, null outside.
  const KL3QuadNode* FindLeaf(int32_t x, int32_t y) const;
  template <typename F>
  void ForEachLeaf(F&& f) const {
    if (IsLeaf()) {
      f(*this);
      return;
    }
    for (const KL3QuadNode& child : *Children) child.ForEachLeaf(f);
  }

  int32_t X0 = 0;
  int32_t X1 = 0;
  int32_t Y0 = 0;
  int32_t Y1 = 0;
  std::unique_ptr<std::array<KL3QuadNode, 4>> Children;
  int32_t State = eState::Empty;
};

class KL3SpreadingTiles {
 public:
  static constexpr int32_t kFrames = 8;
  static constexpr float kCellPixels = 5.0f;

  KL3SpreadingTiles();
  ~KL3SpreadingTiles();
  KL3SpreadingTiles(const KL3SpreadingTiles&) = delete;
  KL3SpreadingTiles& operator=(const KL3SpreadingTiles&) = delete;

  void SetSize(int32_t n);
  void SeedAt(const math::Vec2& point);
  void BlockAt(const math::Vec2& point);
  void Tick(float dt);
  void Render(const math::Vec2& camera, float zoom);

  KL3QuadNode& GetRoot() { return m_Root; }
  int32_t GetFrame() const { return m_Frame; }
  math::Vec2 GetCellSize() const;

 private:
  void SetAt(const math::Vec2& point, int32_t kind);

  std::vector<std::unique_ptr<ui::UISprite>> m_Frames;
  int32_t m_Frame = 0;
  math::Counter m_FrameTimer{1.0f / 12.0f};
  KL3QuadNode m_Root;
  math::Vec2 m_Origin{0.1f, 0.1f};
  math::Counter m_SpreadTimer{0.1f};
};
