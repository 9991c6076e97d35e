#pragma once
// Draws a path: a left click adds a node at the pointer or picks up an inner
// node, a right click deletes one. When the brush ends with two nodes or
// more, the editor gets the spline (AddSpline).

#include <cstdint>

#include "engine/editor/base/editor_brush.h"
#include "engine/math/spline2d.h"

namespace editor {

class SplineBrush : public EditorBrush {
 public:
  static constexpr uint32_t kMaxPoints = 50;
  static constexpr const char* kHelp =
      "Spline Editor\t\t\t\t\t\nLMB to create a spline node\t\nRMB to delete a node\t\t\t\nSpace to exit and add "
      "spline\t\n";

  explicit SplineBrush(EditorMain* owner);
  ~SplineBrush() override;

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  bool OnRightClick(const math::Vec2& position) override;
  virtual void MoveGrabbedToPointer();

  math::SplineCache2D m_Spline;
  int32_t m_Grabbed = -1;
};

}  // namespace editor
