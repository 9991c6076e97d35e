/*
 * Draws a line through a list of points by stretching one sprite over each horizontal or vertical
 * stretch between neighbours. Load reads the points, the width and the sprite's look; Render adds
 * the widget's position to each point, so the line moves with the widget.
 */
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_small_widgets.h"

namespace ui {

namespace helper = script::ScriptHelper;

UIPolyLine::UIPolyLine(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::PolyLine;
  m_LineWidth = OnePixel();
}

bool UIPolyLine::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  m_LineWidth = helper::GetTableVec2(t, "LineWidth", OnePixel());
  const LuaPlus::LuaObject points = helper::GetTableObject(t, "Points");
  // A single point makes no segment, so a table with fewer than two is ignored. Lua indices start
  // at 1.
  if (points.IsTable() && points.GetN() > 1) {
    for (int i = 1, n = points.GetN(); i <= n; ++i) {
      m_Points.push_back(helper::ToVec2(points.RawGetByIndex(i), math::Vec2(0.0f, 0.0f)));
    }
  }
  const std::string image = helper::GetTableString(t, "SegmentImage", "");
  if (!image.empty()) m_Segment.SetImage(image);
  m_SegmentColour = helper::GetTableVec4(t, "SegmentColor", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  m_Segment.m_Additive = helper::GetTableBool(t, "SegmentAdditive", false);
  m_Segment.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
  return true;
}

bool UIPolyLine::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

bool UIPolyLine::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  m_Segment.m_Visible = true;
  m_Segment.SetColor(math::ColorToARGB(m_SegmentColour.x, m_SegmentColour.y, m_SegmentColour.z, m_SegmentColour.w));
  if (m_Points.size() < 2) return false;
  const math::Vec2 half = m_LineWidth * 0.5f;
  for (size_t i = 0; i + 1 < m_Points.size(); ++i) {
    // Half the width is added on every side, ends included, so segments meeting at a corner
    // overlap and leave no notch. With a width of 0.01, a segment from (0.5, 0.8) up to (0.5, 0.2)
    // becomes the rectangle (0.495, 0.195) to (0.505, 0.805).
    const math::Vec2 p = m_Points[i] + m_Position, q = m_Points[i + 1] + m_Position;
    // Only axis-aligned segments are drawn; the rectangle runs from the upper
    // (or left) end to the lower (or right) one.
    if (p.x == q.x && q.y < p.y) {
      m_Segment.SetRectCorners(q - half, p + half);
    } else if (p.y == q.y && q.x > p.x) {
      m_Segment.SetRectCorners(p - half, q + half);
    } else if (p.x == q.x && q.y > p.y) {
      m_Segment.SetRectCorners(p - half, q + half);
    } else if (p.y == q.y && q.x < p.x) {
      m_Segment.SetRectCorners(q - half, p + half);
    } else {
      // Slanted segments and repeated points end up here and leave a gap.
      continue;
    }
    m_Segment.Render();
  }
  return true;
}

bool UIPolyLine::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteVec2("LineWidth", m_LineWidth);
  w.WriteString("SegmentImage", m_Segment.GetImageName());
  w.WriteVec4("SegmentColor", m_SegmentColour);
  return true;
}

}  // namespace ui
