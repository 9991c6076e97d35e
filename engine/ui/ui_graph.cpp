/*
 * Loads, animates, draws and saves a chart. Layout fixes the plot rectangle, UpdateHeights turns
 * node values, range and progress into screen heights, and Render traces the line from those
 * stored heights, so a change to the nodes or the range shows only once UpdateHeights has run.
 * Layout has to come first, because UpdateHeights leaves everything alone while m_Valid is false.
 * Tick moves m_Progress between 0 and 1 and refreshes the heights as it goes.
 */
#include "engine/ui/ui_graph.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

uint32_t ToArgb(const math::Vec4& c) { return math::ColorToARGB(c.x, c.y, c.z, c.w); }

// Takes the colour by value, so the fade never wears down the alpha stored in a line or pin.
uint32_t FadedArgb(math::Vec4 c, float progress) {
  c.w *= progress;
  return ToArgb(c);
}


}  // namespace

UIGraph::UIGraph(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Graph;
  const math::Vec2 px = OnePixel();
  m_PointSize = px * 4.0f;
  m_ColumnWidth = px.x;
  m_LevelHeight = px.y;
  m_MarkSize = px * 8.0f;
  m_Speed = m_HeightSpeed;
}

bool UIGraph::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  const math::Vec2 px = OnePixel();
  const math::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  m_HeightSpeed = helper::GetTableFloat(t, "HeightSpeed", 1.0f);
  m_HeightAcceleration = helper::GetTableFloat(t, "HeightAxeleration", 1.0f);
  m_RangeAuto = helper::GetTableBool(t, "RangeAuto", true);
  m_Range = helper::GetTableVec2(t, "Range", math::Vec2(0.0f, 100.0f));
  m_TLOffset = helper::GetTableVec2(t, "TLOffset", math::Vec2(0.0f, 0.0f));
  m_BROffset = helper::GetTableVec2(t, "BROffset", math::Vec2(0.0f, 0.0f));
  const LuaPlus::LuaObject nodes = helper::GetTableObject(t, "Nodes");
  // A table with fewer than two values is ignored and the present nodes stay, since a line needs
  // two ends. Lua arrays count from 1.
  if (nodes.IsTable() && nodes.GetN() >= 2) {
    m_Nodes.clear();
    for (int i = 1, n = nodes.GetN(); i <= n; ++i) m_Nodes.push_back(helper::ToFloat(nodes.RawGetByIndex(i), 0.0f));
  }
  m_ZeroHeight = helper::GetTableFloat(t, "ZeroHeight", 0.0f);

  // A missing or empty key leaves the sprite's present image in place.
  auto image = [&t](TrSprite& sprite, const char* key) {
    const std::string name = helper::GetTableString(t, key, "");
    if (!name.empty()) sprite.SetImage(name);
  };
  image(m_Fill, "GraphFillImage");
  m_Fill.SetColor(ToArgb(helper::GetTableVec4(t, "GraphFillColor", white)));
  m_Fill.m_Additive = helper::GetTableBool(t, "GraphFillAdditive", false);
  image(m_Point, "GraphPointImage");
  m_Point.SetColor(ToArgb(helper::GetTableVec4(t, "GraphPointColor", white)));
  m_Point.m_Additive = helper::GetTableBool(t, "GraphPointAdditive", false);
  m_PointSize = helper::GetTableVec2(t, "GraphPointSize", px * 4.0f);
  image(m_Column, "GraphColumnImage");
  m_Column.m_Additive = helper::GetTableBool(t, "GraphColumnAdditive", false);
  m_ColumnWidth = helper::GetTableFloat(t, "GraphColumnWidth", px.x);
  m_ColumnColour = helper::GetTableVec4(t, "GraphColumnColor", white);
  m_ColumnEvery = helper::GetTableInt(t, "GraphColumnEvery", 1000);
  image(m_Level, "GraphLevelImage");
  m_LevelHeight = helper::GetTableFloat(t, "GraphLevelHeight", px.y);
  m_LevelShift = helper::GetTableFloat(t, "GraphLevelYShift", 0.0f);
  image(m_Mark, "GraphMarkImage");
  m_MarkSize = helper::GetTableVec2(t, "GraphMarkSize", px * 8.0f);

  // The order matters: UpdateHeights needs the origin, size and m_Valid that Layout works out from
  // the offsets read above.
  Layout();
  UpdateHeights();
  m_Speed = m_HeightSpeed;
  return true;
}

// Shrinks the widget's rectangle by the two corner offsets, then takes m_ZeroHeight off the bottom
// as a strip between the lowest value and the baseline.
void UIGraph::Layout() {
  // The position kept is already the absolute one.
  m_PlotOrigin = m_Position + m_TLOffset;
  m_PlotSize = m_Size - m_TLOffset - m_BROffset;
  m_PlotSize.y -= m_ZeroHeight;
  m_Valid = m_PlotSize.x > 0.0f && m_PlotSize.y - m_ZeroHeight > 0.0f;
}

// Fewer than two nodes are refused; Render divides the width by the node count less one.
void UIGraph::SetNodes(const std::vector<float>& nodes) {
  if (nodes.size() < 2) return;
  m_Nodes = nodes;
  UpdateHeights();
}

void UIGraph::AddLevelLine(float value, const math::Vec4& colour, bool additive) {
  // The y of 0 is a placeholder that UpdateHeights fills in.
  m_LevelLines.push_back(LevelLine{value, 0.0f, colour, additive});
  UpdateHeights();
}

// The node index is not checked here; Render skips pins outside the series, so a pin may be added
// before its node exists.
void UIGraph::AddPin(int32_t node, const math::Vec4& colour, bool additive) {
  m_Pins.push_back(Pin{node, colour, additive});
}

// Screen y grows downwards, hence the 1 minus. With a range of 0 to 100, a plot height of 0.4 and
// an origin y of 0.2, the value 25 lands at 0.75 * 0.4 + 0.2 = 0.5.
float UIGraph::ValueY(float value, float span) const {
  return (1.0f - (value - m_Range.x) / span) * m_PlotSize.y + m_PlotOrigin.y;
}

void UIGraph::UpdateHeights() {
  if (!m_Valid || m_Nodes.size() < 2) return;
  m_Heights.resize(m_Nodes.size());
  // The automatic range overwrites m_Range with the smallest and largest node; level lines do not
  // widen it.
  if (m_RangeAuto) {
    m_Range = math::Vec2(m_Nodes[0], m_Nodes[0]);
    for (float v : m_Nodes) {
      if (v < m_Range.x) m_Range.x = v;
      if (v > m_Range.y) m_Range.y = v;
    }
  }
  float span = m_Range.y - m_Range.x;
  // Equal nodes would make ValueY divide by zero; with a span of 1 they all sit at the bottom of
  // the plot.
  if (span <= 0.0f) span = 1.0f;
  const float baseline = m_PlotOrigin.y + m_PlotSize.y + m_ZeroHeight;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    // Blends between the baseline and the full height. A full-height y of 0.5 over a baseline of
    // 0.65 gives 0.575 at half progress.
    m_Heights[i] = m_Progress * ValueY(m_Nodes[i], span) + (1.0f - m_Progress) * baseline;
  }
  // Level lines ignore the progress: they stand at their final height and fade in instead.
  for (LevelLine& line : m_LevelLines) line.m_Y = ValueY(line.m_Value, span);
}

bool UIGraph::Tick(float dt) {
  UIWidget::Tick(dt);
  if (m_State == eState::Rising) {
    if (m_Progress < 1.0f) {
      // The speed grows before it is used: from speed 1 with acceleration 1, a dt of 0.1 gives
      // speed 1.1 and progress 0.11.
      m_Speed += dt * m_HeightAcceleration;
      m_Progress += dt * m_Speed;
    }
    if (m_Progress >= 1.0f) {
      m_Progress = 1.0f;
      // The state changes before the event fires, so a handler that calls Drop is not overruled
      // afterwards.
      m_State = eState::Risen;
      FireEvent(eWidgetEvent::GraphRisen);
    }
    UpdateHeights();
  } else if (m_State == eState::Dropping) {
    if (m_Progress > 0.0f) {
      m_Speed += dt * m_HeightAcceleration;
      m_Progress -= dt * m_Speed;
    }
    if (m_Progress <= 0.0f) {
      m_Progress = 0.0f;
      m_State = eState::Dropped;
      FireEvent(eWidgetEvent::GraphDropped);
    }
    UpdateHeights();
  }
  return true;
}

bool UIGraph::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  if (!m_Valid || m_Heights.size() < 2) return true;
  const GraphicsScreen& screen = Graphics::Screen();
  const float sw = static_cast<float>(screen.m_Width), sh = static_cast<float>(screen.m_Height);
  const size_t n = m_Heights.size();
  const float px = m_PlotOrigin.x, py = m_PlotOrigin.y, pw = m_PlotSize.x, ph = m_PlotSize.y;
  // Nodes are spread evenly, the first on the left edge and the last on the right.
  const float step = pw / static_cast<float>(n - 1);
  auto X = [&](size_t i) { return px + static_cast<float>(i) * step; };
  const float base = py + ph + m_ZeroHeight;

  if (m_Fill.HasImage()) {
    for (size_t i = 0; i + 1 < n; ++i) {
      m_Fill.SetCorners(math::Vec2(X(i), m_Heights[i]), math::Vec2(X(i + 1), m_Heights[i + 1]),
                        math::Vec2(X(i + 1), base), math::Vec2(X(i), base));
      m_Fill.RenderPerspective(ph);
    }
    if (m_Column.HasImage() && m_Progress > 0.0f) {
      m_Column.SetColor(FadedArgb(m_ColumnColour, m_Progress));
      for (size_t i = 0; i < n; ++i) {
        // The first and last nodes get a column in any case; the test for a positive interval also
        // prevents a modulo by zero.
        const bool every = m_ColumnEvery > 0 && i % static_cast<size_t>(m_ColumnEvery) == 0;
        if (i != 0 && i != n - 1 && !every) continue;
        m_Column.SetRect(math::Vec2(X(i) - m_ColumnWidth * 0.5f, m_Heights[i]),
                         math::Vec2(m_ColumnWidth, base - m_Heights[i]));
        m_Column.Render();
      }
    }
  }
  if (!m_LevelLines.empty() && m_Level.HasImage() && m_Progress > 0.0f) {
    for (const LevelLine& line : m_LevelLines) {
      // One sprite serves all the level lines, so colour, rectangle and blending are set anew for
      // each.
      m_Level.SetColor(FadedArgb(line.m_Colour, m_Progress));
      m_Level.SetRect(math::Vec2(px, line.m_Y), math::Vec2(pw, m_LevelHeight));
      m_Level.OffsetY(m_LevelShift);
      m_Level.m_Additive = line.m_Additive;
      m_Level.Render();
    }
  }
  if (m_Point.HasImage()) {
    for (size_t i = 0; i + 1 < n; ++i) {
      const float rise = std::fabs(m_Heights[i + 1] - m_Heights[i]);
      // Enough points to leave no gap along the longer of the two directions. A step of 0.125 on a
      // 1280 wide screen asks for 162, a rise of 0.25 on a 720 high one for 182, so 182 are drawn.
      int32_t k = static_cast<int32_t>(std::trunc(step * sw)) + 2;
      k = std::max(k, static_cast<int32_t>(std::trunc(rise * sh)) + 2);
      for (int32_t j = 0; j < k; ++j) {
        // t stays below 1, as the next segment starts on the shared node itself.
        const float t = static_cast<float>(j) / static_cast<float>(k);
        const math::Vec2 centre(t * X(i + 1) + (1.0f - t) * X(i) - 0.5f / sw,
                                t * m_Heights[i + 1] + (1.0f - t) * m_Heights[i] - 0.5f / sh);
        m_Point.SetCentered(centre, m_PointSize);
        m_Point.Render();
      }
    }
  }
  if (m_Mark.HasImage()) {
    for (const Pin& pin : m_Pins) {
      if (pin.m_Node < 0 || static_cast<size_t>(pin.m_Node) >= n) continue;
      const size_t node = static_cast<size_t>(pin.m_Node);
      m_Mark.SetColor(FadedArgb(pin.m_Colour, m_Progress));
      m_Mark.m_Additive = pin.m_Additive;
      m_Mark.SetCentered(math::Vec2(X(node), m_Heights[node]), m_MarkSize * 0.5f);
      m_Mark.Render();
    }
  }
  return true;
}

bool UIGraph::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteString("GraphFillImage", m_Fill.GetImageName());
  w.WriteVec4("GraphFillColor", math::ARGBToColor(m_Fill.GetColor(0)));
  w.WriteInt("GraphFillAdditive", m_Fill.m_Additive ? 1 : 0);
  w.WriteString("GraphPointImage", m_Point.GetImageName());
  w.WriteVec4("GraphPointColor", math::ARGBToColor(m_Point.GetColor(0)));
  w.WriteInt("GraphPointAdditive", m_Point.m_Additive ? 1 : 0);
  w.WriteVec2("GraphPointSize", m_PointSize);
  w.WriteString("GraphColumnImage", m_Column.GetImageName());
  w.WriteInt("GraphColumnAdditive", m_Column.m_Additive ? 1 : 0);
  w.WriteFloat("GraphColumnWidth", m_ColumnWidth);
  w.WriteInt("GraphColumnEvery", m_ColumnEvery);
  // Saved from the member, because Render leaves a faded colour in the column sprite.
  w.WriteVec4("GraphColumnColor", m_ColumnColour);
  w.WriteVec2("TLOffset", m_TLOffset);
  w.WriteVec2("BROffset", m_BROffset);
  w.WriteFloat("ZeroHeight", m_ZeroHeight);
  w.BeginTable("Nodes");
  // Written as bare values without keys, which is the indexed form Load reads back.
  for (float v : m_Nodes) w.WriteLine("%f,", static_cast<double>(v));
  w.EndTable(true);
  w.WriteFloat("HeightSpeed", m_HeightSpeed);
  w.WriteFloat("HeightAxeleration", m_HeightAcceleration);
  return true;
}

}  // namespace ui
