/*
 * Lets the user draw a spline node by node, with the node being placed following the pointer until
 * a click fixes it. Render moves that node every frame, and the clicks only change which node it
 * is or how many there are. The finished spline is handed over in the destructor.
 */
#include "engine/editor/spline_brush.h"

#include "engine/dd/manager.h"
#include "engine/editor/base/editor_main.h"
#include "engine/render/graphics.h"

namespace editor {

SplineBrush::SplineBrush(EditorMain* owner) : EditorBrush(owner), m_Spline(0.001f, kMaxPoints) {
  m_HelpText = kHelp;
}

SplineBrush::~SplineBrush() {
  // A path of fewer than two nodes is dropped. The editor receives the address of a member, which
  // lives only until this destructor ends.
  if (m_Owner && m_Spline.GetPointCount() >= 2) m_Owner->AddSpline(&m_Spline);
}

void SplineBrush::MoveGrabbedToPointer() {
  const int32_t count = m_Spline.GetPointCount();
  if (count == 0) return;
  // With no inner node carried, the last node follows the pointer.
  const int32_t index = m_Grabbed > 0 && m_Grabbed < count ? m_Grabbed : count - 1;
  m_Spline.SetPoint(index, GetCursorPos());
}

void SplineBrush::Render(const math::Vec2& origin, float scale) {
  // An empty path, at the start or after deletions, gets a node to carry.
  if (m_Spline.GetPointCount() == 0) m_Spline.AddPoint(GetCursorPos());
  MoveGrabbedToPointer();
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddSpline2(&m_Spline, 0.01f, 0xFFFFFFFFu, false, origin, 1.0f);
  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 half(5.0f * screen.m_InvWidth * scale, 5.0f * screen.m_InvHeight * scale);
  const math::Vec2& p = m_Owner->GetPointer();
  dd.AddBox2D(p - half, p + half, 0xFFFF0000u, false);
}

void SplineBrush::OnLeftClick() {
  if (m_Grabbed >= 0) {
    // Drops the carried node where it is.
    m_Grabbed = -1;
    return;
  }
  const math::Vec2 cursor = GetCursorPos();
  int32_t index = -1;
  const int32_t last = m_Spline.GetPointCount() - 1;
  // The last node already sits under the pointer, so finding it must not count as picking one up.
  if (m_Spline.FindPoint(cursor, &index, 0.0f) && index != 0 && index != last) {
    m_Grabbed = index;
    return;
  }
  m_Spline.AddPoint(cursor);  // refused past the limit
}

bool SplineBrush::OnRightClick(const math::Vec2& /*position*/) {
  bool removed = false;
  if (m_Grabbed >= 0 && m_Grabbed < m_Spline.GetPointCount()) {
    m_Spline.RemovePoint(m_Grabbed);
    removed = true;
  } else {
    int32_t index = -1;
    if (m_Spline.FindPoint(GetCursorPos(), &index, 0.0f)) {
      m_Spline.RemovePoint(index);
      removed = true;
    }
  }
  // Removal shifts the later indexes, so the grabbed one is let go.
  m_Grabbed = -1;
  return removed;
}

}  // namespace editor
