// Fitting widgets authored for the reference screen to the screen the game
// runs on: snap placement inside an area, clamping into a rectangle, storing
// the layout reference, and fitting the text to the widget or the widget to
// its text.
#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace ui {

namespace {

// The flags of the fitting measure: the strict line-break rule.
constexpr int32_t kFitMeasureFlags = 0x2040;

// 1 / z for a side within the screen, 1 for a larger one, unset (-1) for none.
float ExpandFactor(float z) { return z > 1.0f ? 1.0f : z > 0.0f ? 1.0f / z : -1.0f; }

// How far a widget authored at [pos, pos + extent] of the whole screen moves
// so that it keeps its distance from the nearer edge of [lo, hi]: a window of
// another shape than the game crops the game's sides, and a widget placed
// near a cropped edge would be cut off. One that spans the middle stays.
float EdgeShift(float pos, float extent, float lo, float hi) {
  if (pos + extent <= 0.5f) return lo;
  if (pos >= 0.5f) return hi - 1.0f;
  return 0.0f;
}

}  // namespace

void UIWidget::Layout(const math::Vec2& areaMin, const math::Vec2& areaMax, bool recursive, const math::Vec2& offset) {
  const bool expand = m_SnapH == 6 || m_SnapV == 6;
  math::Vec2 a0 = areaMin, a1 = areaMax;
  if (expand || m_Floating || m_SnapH == 5 || m_SnapV == 5) m_Manager->GetVisibleArea(&a0, &a1);
  math::Vec2 p = m_Position, z = m_Size;
  bool resized = false, placed = false;
  if (expand) {
    const float sx = ExpandFactor(z.x), sy = ExpandFactor(z.y);
    float k = -1.0f;
    if (sx > 0.0f && sx > sy) k = sx;
    else if (sy > 0.0f && sy > sx) k = sy;
    if (k > 0.0f) {
      z = z * k;
      resized = placed = true;
      p = math::Vec2((1.0f - z.x) * 0.5f, (1.0f - z.y) * 0.5f);
    }
  } else {
    const auto snap = [](int32_t mode, float lo, float hi, float shift, float& pos, float& extent, bool& grew) {
      switch (mode) {
        case 1: pos = lo; return true;
        case 2: pos = (lo + hi - extent) * 0.5f + shift; return true;
        case 3: pos = hi - extent; return true;
        case 4:
        case 5:
          pos = lo;
          extent = hi - lo;
          grew = true;
          return true;
        default: return false;
      }
    };
    const bool h = snap(m_SnapH, a0.x, a1.x, offset.x, p.x, z.x, resized);
    const bool v = snap(m_SnapV, a0.y, a1.y, offset.y, p.y, z.y, resized);
    placed = h || v;
  }
  if (placed) {
    SetScreenPosition(p);
    if (resized) SetSize(z);
    Fire(eWidgetEvent::Placed);
    m_EdgeShift = math::Vec2(0.0f, 0.0f);
  } else if (!m_Floating && !m_MoverAttached && m_Parent && m_Parent->m_IsPanelRoot) {
    // The widgets of a full-screen panel sit where they were authored on the
    // whole game area; only the visible part of it is theirs to keep to.
    const math::Vec2 rp = m_Parent->m_Position, rz = m_Parent->m_Size;
    if (rp.x == 0.0f && rp.y == 0.0f && rz.x == 1.0f && rz.y == 1.0f) {
      const math::Vec2 authored = m_Position - m_EdgeShift;
      const math::Vec2 shift(EdgeShift(authored.x, m_Size.x, areaMin.x, areaMax.x),
                             EdgeShift(authored.y, m_Size.y, areaMin.y, areaMax.y));
      if (shift.x != m_EdgeShift.x || shift.y != m_EdgeShift.y) {
        m_EdgeShift = shift;
        SetScreenPosition(authored + shift);
        Fire(eWidgetEvent::Placed);
      }
    }
  }
  if (!recursive || m_Nodes.empty()) return;
  math::Vec2 c0 = m_Position, c1 = m_Position + m_Size;
  if (!m_MoverAttached) {
    c0 = math::Vec2(std::max(m_Position.x, a0.x), std::max(m_Position.y, a0.y));
    c1 = math::Vec2(std::min(a1.x, c1.x), std::min(a1.y, c1.y));
  }
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    if (m_MoverAttached) child->m_MoverAttached = true;
    child->Layout(c0, c1, true, offset);
  }
}

bool UIWidget::ClampIntoRect(const math::Vec2& min, const math::Vec2& max) {
  math::Vec2 p = m_Position;
  if (min.x > p.x) p.x = min.x;
  else if (p.x + m_Size.x > max.x) p.x = max.x - m_Size.x;
  if (min.y > p.y) p.y = min.y;
  else if (p.y + m_Size.y > max.y) p.y = max.y - m_Size.y;
  if (p.x == m_Position.x && p.y == m_Position.y) return false;
  SetScreenPosition(p);
  Fire(eWidgetEvent::Placed);
  return true;
}

void UIWidget::FitToScreen() {
  math::Vec2 a0, a1;
  m_Manager->GetVisibleArea(&a0, &a1);
  ClampIntoRect(a0, a1);
}

void UIWidget::StoreLayout() {
  m_LayoutPos = GetLocalPos();
  m_BaseFontScale = m_Text.GetScale();
  m_LayoutSize = m_Size;
  if (m_AutofitMode != 0) AutoFitText(m_AutofitMode == 1, 0.25f, 3.0f);
}

void UIWidget::SetTextW(const std::u16string& text) {
  m_Text.SetRect(m_Position, m_Size);
  m_Text.SetText(text);
  if (m_AutofitMode != 0) AutoFitText(m_AutofitMode == 1, m_BaseFontScale * 0.3f, m_BaseFontScale);
}

void UIWidget::ReloadFont() {
  m_Text.SetFont(m_Text.GetFontName());
  if (m_AutofitMode != 0) AutoFitText(m_AutofitMode == 1, m_BaseFontScale * 0.3f, m_BaseFontScale);
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->ReloadFont();
}

float UIWidget::AutoFitText(bool singleLine, float minScale, float maxScale) {
  float result = m_BaseFontScale;
  if (maxScale < 0.0f) maxScale = m_BaseFontScale;
  Font* font = m_Text.GetFont();
  const std::u16string& source = m_Text.GetSourceText();
  if (!font || source.empty()) return result;
  m_Text.SetFontScale(m_BaseFontScale);
  m_Text.SetRect(m_Position, m_Size);
  m_Text.RefreshText();
  const math::Vec2 border = m_Text.m_BorderSize;
  const float room = m_Size.x - 2.0f * border.x;
  const math::Vec2 box = singleLine ? math::Vec2(1.0f, 1.0f) : math::Vec2(room, m_Size.y);
  math::Vec2 topLeft(0.0f, 0.0f), measured(0.0f, 0.0f);
  font->m_Scale = m_BaseFontScale;
  font->GetTextSizeW(source, box, &topLeft, &measured, kFitMeasureFlags, nullptr);
  font->m_Scale = 1.0f;
  bool fitted = false;
  if (!singleLine && m_Size.y < measured.y) {
    result = std::sqrt(m_Size.y / measured.y) * m_BaseFontScale;
    fitted = true;
  }
  if (room < measured.x) {
    const float c = room / (measured.x + 0.005f) * m_BaseFontScale;
    if (!fitted || c < result) result = c;
    fitted = true;
  }
  if (fitted) {
    if (minScale > 0.0f && result < minScale) result = minScale;
    if (maxScale > 0.0f && result > maxScale) result = maxScale;
    m_Text.SetFontScale(result);
    m_Text.RefreshText();
  }
  return result;
}

void UIWidget::FitSizeToText(bool vertical, float margin, bool additive) {
  if (m_Text.GetSourceText().empty()) return;
  const math::Vec2 before = m_Size;
  (vertical ? m_Size.y : m_Size.x) = 1.0f;
  m_Text.SetRect(m_Position, m_Size);
  m_Text.RefreshText();
  const math::Vec2 fitted = m_Text.m_TextSize + m_Text.m_BorderSize * 2.0f;
  float& free = vertical ? m_Size.y : m_Size.x;
  m_Size = before;
  free = vertical ? fitted.y : fitted.x;
  free = additive ? free + margin : free * margin;
  m_Text.SetRect(m_Position, m_Size);
}

}  // namespace ui
