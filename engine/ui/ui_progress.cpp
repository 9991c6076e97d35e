/*
 * Shows a value from 0 to 1 by drawing an empty image and then a full image over it, cut to a
 * rectangle, faded or cut to a pie slice. SetProgress sets the target, Tick moves the shown value
 * towards it when a speed is set, and Render picks the drawing by type. A disabled image, when
 * there is one, replaces both pictures while the widget is inactive. With custom drawing off, the
 * base widget draws instead.
 */
#include "engine/ui/ui_progress.h"

#include <algorithm>

#include "engine/math/color.h"
#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace {

// Indexed by the type constants, so the order must follow them; these names are also what is saved
// and parsed.
const char* const kTypeNames[UIProgress::kTypes] = {"horz", "vert", "fade", "fade_horz", "fade_vert", "clock"};
constexpr int32_t kTriangleList = 3;

bool IsFadeType(int32_t type) { return type >= UIProgress::kFade && type <= UIProgress::kClock; }

}  // namespace

UIProgress::UIProgress(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Progress;
}

const char* UIProgress::GetTypeName(int32_t type) {
  return type >= 0 && type < kTypes ? kTypeNames[type] : kTypeNames[kHorz];
}

int32_t UIProgress::ParseTypeName(const std::string& text) {
  const uint32_t hash = num::HashString(text, true);
  for (int32_t type = 0; type < kTypes; ++type) {
    if (hash == num::HashString(kTypeNames[type], true)) return type;
  }
  return kHorz;
}

void UIProgress::LoadSlot(int32_t slot, const std::string& name) {
  if (name.empty()) return;
  // The texture corners come from the base load, so slots are filled only after UIWidget::Load has
  // run.
  m_StateImages[slot].Set(name, m_UV1, m_UV2, false);
  m_StateImages[slot].Tick(0.0f);
}

bool UIProgress::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  namespace helper = script::ScriptHelper;
  // Both tints start as the widget's own colour, which the base load has just read.
  m_FullColor = m_EmptyColor = m_Color;
  LoadSlot(kFullSlot, helper::GetTableString(t, "ProgressFull", ""));
  LoadSlot(kEmptySlot, helper::GetTableString(t, "ProgressEmpty", ""));
  m_Speed = helper::GetTableFloat(t, "ProgressSpeed", -1.0f);
  m_Current = m_Target = std::clamp(helper::GetTableFloat(t, "Progress", 0.0f), 0.0f, 1.0f);
  const std::string type = helper::GetTableString(t, "ProgressType", "");
  // A named type wins. Without one the HorizProgress switch decides, and a table with neither key
  // gives a vertical bar.
  if (!type.empty()) m_ProgressType = ParseTypeName(type);
  else m_ProgressType = helper::GetTableBool(t, "HorizProgress", false) ? kHorz : kVert;
  m_Flipped = helper::GetTableBool(t, "Flipped", false);
  m_SlideFill = helper::GetTableBool(t, "SlideFill", false);
  // When the table has no FlipFade, the fade follows Flipped.
  if (IsFadeType(m_ProgressType)) m_FlipFade = helper::GetTableBool(t, "FlipFade", m_Flipped);
  return true;
}

void UIProgress::SetProgress(float value, bool immediately) {
  value = std::clamp(value, 0.0f, 1.0f);
  m_Target = value;
  // Without a positive speed Tick never moves the shown value, so it has to jump here.
  if (immediately || m_Speed <= 0.0f) m_Current = value;
}

void UIProgress::SetColorF(float r, float g, float b, float a) {
  UIWidget::SetColorF(r, g, b, a);
  m_FullColor = m_EmptyColor = m_Color;
}

bool UIProgress::Tick(float dt) {
  m_StateImages[kFullSlot].Tick(dt);
  m_StateImages[kEmptySlot].Tick(dt);
  if (m_Speed > 0.0f) {
    const float step = m_Speed * dt;
    // The step is capped at the target so the bar cannot overshoot: at speed 0.5 and dt 0.1, going
    // from 0.98 to 1.0 stops at 1.0, not 1.03.
    m_Current = m_Current < m_Target ? std::min(m_Current + step, m_Target) : std::max(m_Current - step, m_Target);
  }
  return UIWidget::Tick(dt);
}

void UIProgress::DrawFill() {
  UISprite& full = m_StateImages[kFullSlot];
  UISprite& empty = m_StateImages[kEmptySlot];
  const float f = m_Flipped ? 1.0f - m_Current : m_Current;
  const bool horizontal = m_ProgressType == kHorz || m_ProgressType == kFadeHorz;
  const math::Vec2 far = m_Position + m_Size;
  math::Vec2 fillMin = m_Position, fillMax = far;
  math::Vec2 at = m_Position;
  if (horizontal) {
    fillMax.x = m_Position.x + f * m_Size.x;
    // Shifts the picture so its right end sits at the edge of the fill. With position 0.1, width
    // 0.4 and f 0.25, the fill ends at 0.2 and the picture starts at -0.2, so its last quarter
    // shows.
    if (m_SlideFill) at.x -= (1.0f - f) * m_Size.x;
  } else if (m_ProgressType != kFade) {
    fillMin.y = m_Position.y + f * m_Size.y;
    // Sliding down from the top of the fill, so the picture's top edge shows.
    if (m_SlideFill) at.y = fillMin.y;
  }
  uint32_t colour = m_FullColor;
  if (m_ProgressType == kFade || m_ProgressType == kFadeHorz || m_ProgressType == kFadeVert) {
    const float g = m_FlipFade ? 1.0f - m_Current : m_Current;
    // Only the top byte, the alpha, is scaled: 255 at half progress becomes 127, and the colour
    // bytes stay.
    colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(static_cast<float>(m_FullColor >> 24) * g) << 24);
  }
  SetupImage(empty, m_Position, m_Size, m_Rotation, m_EmptyColor);
  empty.Render();
  SetupImage(full, at, m_Size, m_Rotation, colour);
  // A plain fade covers the whole area and a complete fill needs no cutting, so both skip the
  // clipped draw.
  if (m_ProgressType == kFade || f >= 1.0f) {
    full.Render();
    return;
  }
  if (fillMax.x - fillMin.x <= 0.0f || fillMax.y - fillMin.y <= 0.0f) return;
  MapRect(fillMin, fillMax);
  // Pixel snapping is off just for the clipped draw, so the edge can move by less than a pixel.
  // The setting is shared by the whole screen and must be put back afterwards.
  bool& snap = Graphics::Screen().m_SnapToPixels;
  const bool snapped = snap;
  snap = false;
  full.RenderClipped(fillMin, fillMax);
  snap = snapped;
}

void UIProgress::DrawClock() {
  UISprite& empty = m_StateImages[kEmptySlot];
  SetupImage(empty, m_Position, m_Size, m_Rotation, m_EmptyColor);
  empty.Render();
  UISprite& full = m_StateImages[kFullSlot];
  Graphics* graphics = Graphics::Instance();
  // The empty image is already drawn, so with no progress or no full image it stays as the whole
  // picture.
  if (!graphics || !full.GetImage() || m_Current <= 0.0f) return;
  math::Vec2 tl, br;
  full.GetTexRect(&tl, &br);
  const math::Vec2 span = br - tl;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint16_t* indices = Graphics::GetIndexBuffer2D();
  uint32_t vertexCount = 0, indexCount = 0;
  math::Vec2 centre = m_Position + m_Size * 0.5f, corner = m_Position + m_Size;
  // Centre and corner are mapped together, so their difference gives the half extents of the pie
  // in mapped coordinates.
  MapRect(centre, corner);
  Graphics::BuildPie(centre, corner - centre, 0.0f, 0.0f, m_Current * 360.0f, m_FullColor, span * 0.5f, vertices,
                     indices, &vertexCount, &indexCount);
  // The builder maps the unit circle onto twice the scale given, about a
  // quarter of it: moved so the circle meets the edges of the texture rectangle.
  const math::Vec2 shift = tl + span * 0.25f;
  for (uint32_t i = 0; i < vertexCount; ++i) {
    vertices[i].u += shift.x;
    vertices[i].v += shift.y;
  }
  full.BindTexture(0);
  graphics->DrawIndexVertex2D(vertices, vertexCount, indices, indexCount, kTriangleList);
}

bool UIProgress::Render(bool force) {
  if (!m_CustomDrawing) return UIWidget::Render(force);
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  UISprite& disabled = m_StateImages[kDisabledSlot];
  if (!m_Active && disabled.HoldsImage()) {
    SetupImage(disabled, m_Position, m_Size, m_Rotation, m_EmptyColor);
    disabled.Render();
  } else {
    // Keeps the fill rectangle and the pie angle in range even if m_Current was set directly.
    m_Current = std::clamp(m_Current, 0.0f, 1.0f);
    if (m_ProgressType == kClock) DrawClock();
    else DrawFill();
  }
  m_Text.Render(m_RenderOffset, m_RenderScale);
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->RenderAt(m_RenderOffset, m_RenderScale, force);
  return true;
}

UIWidget* UIProgress::CreateNew() {
  auto* w = new UIProgress(m_Parent, MakeCloneName());
  CopyTo(*w);
  // The bar's own settings are copied after CopyTo, including both the shown value and the target,
  // so a clone made in mid-movement carries on from the same point.
  w->m_ProgressType = m_ProgressType;
  w->m_Current = m_Current;
  w->m_FullColor = m_FullColor;
  w->m_EmptyColor = m_EmptyColor;
  w->m_Flipped = m_Flipped;
  w->m_FlipFade = m_FlipFade;
  w->m_CustomDrawing = m_CustomDrawing;
  w->m_SlideFill = m_SlideFill;
  w->m_Speed = m_Speed;
  w->m_Target = m_Target;
  return w;
}

bool UIProgress::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  if (m_StateImages[kEmptySlot].HoldsImage()) w.WriteString("ProgressEmpty", m_StateImages[kEmptySlot].GetName());
  if (m_StateImages[kFullSlot].HoldsImage()) w.WriteString("ProgressFull", m_StateImages[kFullSlot].GetName());
  if (m_Speed > 0.0f) w.WriteFloat("ProgressSpeed", m_Speed);
  // A moving bar saves where it is heading, not the passing value; a load then starts with both at
  // that target.
  w.WriteFloat("Progress", m_Speed > 0.0f ? m_Target : m_Current);
  // Says only whether the type is plain horizontal; ProgressType below carries the exact type and
  // takes precedence on load.
  w.WriteInt("HorizProgress", m_ProgressType == kHorz ? 1 : 0);
  w.WriteString("ProgressType", GetTypeName(m_ProgressType));
  w.WriteInt("Flipped", m_Flipped ? 1 : 0);
  w.WriteInt("SlideFill", m_SlideFill ? 1 : 0);
  if (IsFadeType(m_ProgressType)) w.WriteInt("FlipFade", m_FlipFade ? 1 : 0);
  return true;
}

}  // namespace ui
