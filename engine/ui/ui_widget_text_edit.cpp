// Editing of the focused text box: the caret and the selection over the shown
// text, the editing keys and their repeat, typed characters with their filters
// and the fit to the box, the clipboard, and pointer placement of the caret.
#include <algorithm>
#include <cmath>

#include "engine/console/console.h"
#include "engine/input/clipboard.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/lang/swear.h"
#include "engine/render/font.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/ui_widget_text.h"
#include "engine/util/utf8.h"

namespace ui {

namespace {

// Keys past this index are never taken as a caret position.
constexpr int32_t kCaretLimit = 1024;
constexpr float kCaretPixels = 10.0f;
// A single-line box takes text up to this share of its width.
constexpr float kSingleLineFill = 0.97f;

}  // namespace

int32_t UIWidgetText::DrawFlags() const {
  int32_t flags = m_HJust == 0 ? 0x444 : m_HJust == 1 ? 0x442 : m_HJust == 2 ? 0x448 : 0x440;
  flags += m_VJust == 0 ? 0x10 : m_VJust == 1 ? 0x1 : m_VJust == 2 ? 0x20 : 0;
  return flags;
}

void UIWidgetText::Fire(int32_t event) {
  if (m_Owner) m_Owner->FireEvent(event);
}

bool UIWidgetText::LettersAndDigitsFilter(int32_t code) {
  if (code > 255 || code < 0) return false;
  if (code >= '0' && code <= '9') return !input::IsShiftDown();
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

void UIWidgetText::ReplaceRange(int32_t from, int32_t to, std::u16string_view with) {
  const int32_t n = static_cast<int32_t>(m_CurrentText.size());
  from = std::clamp(from, 0, n);
  to = std::clamp(to, from, n);
  std::u16string text = m_CurrentText;
  text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), with);
  // Setting the text puts the caret at the end; the callers place it again.
  SetText(text);
}

void UIWidgetText::MeasureBoundaries(std::vector<Boundary>& out) {
  out.clear();
  if (!m_Font) return;
  const int32_t n = static_cast<int32_t>(m_ShownText.size());
  out.resize(static_cast<size_t>(n) + 1);
  if (n == 0) return;
  const int32_t flags = DrawFlags();
  m_Font->m_Scale = m_Scale;
  for (int32_t i = 0; i <= n; ++i) {
    math::Vec2 topLeft(0.0f, 0.0f), caret(0.0f, 0.0f);
    m_Font->GetCaretPosW(m_ShownText, i, m_BoxSize, &topLeft, &caret, flags, nullptr);
    out[static_cast<size_t>(i)].m_Left = caret;
  }
  const float w = Graphics::Screen().RenderPixels().x;
  for (int32_t i = 0; i < n; ++i) {
    Boundary& b = out[static_cast<size_t>(i)];
    const Boundary& next = out[static_cast<size_t>(i) + 1];
    if (next.m_Left.y == b.m_Left.y && next.m_Left.x >= b.m_Left.x) {
      b.m_Right = next.m_Left.x;
    } else {
      // The last character of a wrapped line: its own advance.
      const FontGlyph* g = m_Font->GetGlyph(m_ShownText[static_cast<size_t>(i)]);
      b.m_Right = b.m_Left.x + (g ? g->m_Advance * m_Scale / w : 0.0f);
    }
  }
  m_Font->m_Scale = 1.0f;
}

void UIWidgetText::UpdateCaret() {
  if (!m_Editable || !m_Font) return;
  const int32_t n = static_cast<int32_t>(m_ShownText.size());
  m_SelectionStart = std::clamp(m_SelectionStart, 0, n);
  m_Caret = std::clamp(m_Caret, m_SelectionStart, n);
  if (m_SelectionStart == m_CaretCacheStart && m_Caret == m_CaretCacheEnd) return;

  std::vector<Boundary> bounds;
  MeasureBoundaries(bounds);
  m_SelectionRects.clear();
  m_CaretPos = n > 0 ? bounds[static_cast<size_t>(m_SelectionStart)].m_Left : math::Vec2(0.0f, 0.0f);
  if (n == 0) {
    // An empty box has its caret where the first character would go.
    if (m_HJust == 0) m_CaretPos.x = m_BoxSize.x * 0.5f;
    else if (m_HJust == 2) m_CaretPos.x = m_BoxSize.x;
    const float h = m_Font->GetLineHeight() * m_Scale;
    if (m_VJust == 0) m_CaretPos.y = (m_BoxSize.y - h) * 0.5f;
    else if (m_VJust == 2) m_CaretPos.y = m_BoxSize.y - h;
  }
  m_CaretSize = math::Vec2(kCaretPixels / Graphics::Screen().RenderPixels().x, m_Font->GetLineHeight() * m_Scale);

  if (m_SelectionStart < m_Caret) {
    // One rectangle for each laid-out line the selection touches.
    for (int32_t i = m_SelectionStart; i < m_Caret; ++i) {
      const Boundary& b = bounds[static_cast<size_t>(i)];
      if (m_SelectionRects.empty() || m_SelectionRects.back().m_Y != b.m_Left.y) {
        m_SelectionRects.push_back(SelectionRect{b.m_Left.x, b.m_Left.y, 0.0f});
      }
      SelectionRect& r = m_SelectionRects.back();
      r.m_Width = std::max(r.m_Width, b.m_Right - r.m_X);
    }
    m_CaretSize.x = m_SelectionRects.front().m_Width;
  } else {
    if (m_HJust == 0) m_CaretPos.x -= m_CaretSize.x * 0.5f;
    if (m_SelectionStart < n) {
      // A glyph that reaches back over its left edge pushes the caret right.
      int32_t offset = 0;
      if (m_Font->GetGlyphMetrics(m_ShownText[static_cast<size_t>(m_SelectionStart)], &offset, nullptr) &&
          offset < 0) {
        m_CaretPos.x += static_cast<float>(-offset) * 0.5f * m_Scale / Graphics::Screen().RenderPixels().x;
      }
    }
  }
  m_CaretCacheStart = m_SelectionStart;
  m_CaretCacheEnd = m_Caret;
}

bool UIWidgetText::TrimToFit() {
  if (!m_Font) return false;
  bool removed = false;
  while (!m_ShownText.empty()) {
    math::Vec2 topLeft(0.0f, 0.0f), size(0.0f, 0.0f);
    int32_t lines = 0;
    m_Font->m_Scale = m_Scale;
    m_Font->GetTextSizeW(m_ShownText, m_BoxSize, &topLeft, &size, Font::kSingleLine, &lines);
    m_Font->m_Scale = 1.0f;
    const bool fits = m_EditMultiline
                          ? lines == 1 || size.y <= m_BoxSize.y - m_BorderSize.y
                          : lines == 1 && size.x < kSingleLineFill * m_BoxSize.x - 2.0f * m_BorderSize.x;
    if (fits) break;
    m_ShownText.pop_back();
    if (!m_CurrentText.empty()) m_CurrentText.pop_back();
    m_SourceText = m_CurrentText;
    removed = true;
  }
  if (removed) RefreshText();
  return removed;
}

int32_t UIWidgetText::CaretIndexAt(const math::Vec2& point) {
  const math::Vec2 origin = m_BoxPos + m_BorderSize;
  math::Vec2 p = point;
  if (m_Rotation != 0.0f) {
    const math::Vec2 centre = origin + m_BoxSize * 0.5f;
    p = centre + Graphics::RotateVec2(point - centre, m_Rotation * 0.01745f);
  }
  p = p - origin;
  const int32_t n = static_cast<int32_t>(m_ShownText.size());
  if (n == 0 || !m_Font) return 1;
  std::vector<Boundary> bounds;
  MeasureBoundaries(bounds);
  const float lineStep =
      static_cast<float>(m_Font->m_LineSpace + m_Font->m_Height) * m_Scale / Graphics::Screen().RenderPixels().y;
  if (p.y < bounds[0].m_Left.y) return 1;
  if (p.y >= bounds[static_cast<size_t>(n) - 1].m_Left.y + lineStep) return n + 1;
  // The line under the point: the last one that starts above it.
  int32_t first = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (bounds[static_cast<size_t>(i)].m_Left.y <= p.y &&
        (i == 0 || bounds[static_cast<size_t>(i)].m_Left.y != bounds[static_cast<size_t>(i) - 1].m_Left.y)) {
      first = i;
    }
  }
  const float lineY = bounds[static_cast<size_t>(first)].m_Left.y;
  if (p.x < bounds[static_cast<size_t>(first)].m_Left.x) return first + 1;
  int32_t i = first;
  for (; i < n && bounds[static_cast<size_t>(i)].m_Left.y == lineY; ++i) {
    const Boundary& b = bounds[static_cast<size_t>(i)];
    if (p.x < b.m_Right) return (p.x >= (b.m_Left.x + b.m_Right) * 0.5f ? i + 1 : i) + 1;
  }
  return i + 1;
}

void UIWidgetText::PlaceCaret(const math::Vec2& point) {
  m_SelectionStart = m_Caret = CaretIndexAt(point) - 1;
  UpdateCaret();
}

void UIWidgetText::SelectAll() {
  m_SelectionStart = 0;
  m_Caret = static_cast<int32_t>(m_CurrentText.size());
  UpdateCaret();
}

void UIWidgetText::DragSelect(const math::Vec2& from, const math::Vec2& to) {
  int32_t a = CaretIndexAt(from) - 1;
  int32_t b = CaretIndexAt(to) - 1;
  if (a > b) std::swap(a, b);
  m_SelectionStart = std::max(a, 0);
  m_Caret = std::clamp(b, 0, static_cast<int32_t>(m_ShownText.size()));
  UpdateCaret();
}

void UIWidgetText::LoseFocus() {
  if (m_SwearFilter && !m_CurrentText.empty()) {
    std::u16string filtered;
    lang::Swear::Instance().Filter(m_CurrentText, filtered, true);
    m_SourceText = filtered;
  } else {
    m_SourceText = m_CurrentText;
  }
  RefreshText();
  if (m_Editable) {
    m_SelectionStart = m_Caret = static_cast<int32_t>(m_ShownText.size()) + 1;
    UpdateCaret();
  }
}

void UIWidgetText::KeyDown(const input::KeyState& key) {
  m_KeyRepeat.m_Remaining = m_KeyRepeat.m_Duration;
  m_FastRepeat = false;
  if (console::Console::Instance().m_Open) return;
  m_SelectionStart = std::clamp(m_SelectionStart, 0, kCaretLimit);
  m_Caret = std::clamp(m_Caret, 0, kCaretLimit);
  const int32_t code = key.m_Code;
  if (code != input::kKeyShift && code != input::kKeyControl && UIWidget::s_PlaySound) {
    UIWidget::s_PlaySound(kTypingSound, 1.0f);
  }
  const int32_t n = static_cast<int32_t>(m_ShownText.size());
  const bool selection = m_SelectionStart < m_Caret;
  switch (code) {
    case input::kKeyBackspace: {
      if (selection) {
        const int32_t at = m_SelectionStart;
        ReplaceRange(at, m_Caret, u"");
        m_SelectionStart = m_Caret = at;
      } else if (m_Caret > 0 && m_Caret <= n) {
        const int32_t at = m_Caret - 1;
        ReplaceRange(at, m_Caret, u"");
        m_SelectionStart = m_Caret = at;
      }
      break;
    }
    case input::kKeyReturn:
      if (m_Owner && !m_Owner->HasActiveMover()) m_Owner->FireEvent(eWidgetEvent::TextEnter);
      return;
    case input::kKeyEnd: m_SelectionStart = m_Caret = n; break;
    case input::kKeyHome: m_SelectionStart = m_Caret = 0; break;
    case input::kKeyLeft:
      if (selection) m_Caret = m_SelectionStart;
      else if (m_Caret > 0) m_SelectionStart = m_Caret = m_Caret - 1;
      break;
    case input::kKeyRight:
      if (selection) m_SelectionStart = m_Caret;
      else if (m_Caret < n) m_SelectionStart = m_Caret = m_Caret + 1;
      break;
    case input::kKeyUp:
    case input::kKeyDown: {
      if (n == 0) break;
      UpdateCaret();
      const float h = m_CaretSize.y;
      if (code == input::kKeyUp && h > m_CaretPos.y) break;
      // The middle of the line above or below, at the caret's x.
      const math::Vec2 at = m_BoxPos + m_BorderSize +
                            math::Vec2(m_CaretPos.x, code == input::kKeyUp ? m_CaretPos.y - 0.5f * h : m_CaretPos.y + 1.5f * h);
      m_SelectionStart = m_Caret = CaretIndexAt(at) - 1;
      break;
    }
    case input::kKeyInsert:
      if (input::IsShiftDown()) {
        std::string utf8;
        if (input::GetClipboardText(utf8)) {
          std::u16string add = util::Utf8ToWide(utf8);
          const size_t room = m_MaxInput > static_cast<int32_t>(m_CurrentText.size())
                                  ? static_cast<size_t>(m_MaxInput) - m_CurrentText.size()
                                  : 0;
          if (add.size() > room) add.resize(room);
          SetText(m_CurrentText + add);
          TrimToFit();
          m_SelectionStart = m_Caret = static_cast<int32_t>(m_ShownText.size());
        }
      } else if (input::IsCtrlDown() && !m_Password && !m_CurrentText.empty()) {
        const int32_t len = static_cast<int32_t>(m_CurrentText.size());
        const int32_t from = selection ? std::min(m_SelectionStart, len) : 0;
        const int32_t to = selection ? std::min(m_Caret, len) : len;
        input::SetClipboardText(m_CurrentText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
      }
      break;
    case input::kKeyDelete: {
      if (n == 0) break;
      const int32_t at = m_SelectionStart;
      if (selection) ReplaceRange(at, m_Caret, u"");
      else if (m_Caret < n) ReplaceRange(m_Caret, m_Caret + 1, u"");
      m_SelectionStart = m_Caret = at;
      break;
    }
    default: break;
  }
  UpdateCaret();
  Fire(eWidgetEvent::TextInput);
}

void UIWidgetText::KeyHeld(const input::KeyState& key) {
  if (!m_KeyRepeat.HasElapsed()) return;
  KeyDown(key);
  m_FastRepeat = true;
}

void UIWidgetText::CharEntered(int32_t code) {
  if (code < 0 || code > 0xFFFF) return;
  if (m_CharFilter && !m_CharFilter(code)) return;
  if (m_FontCharsOnly && (!m_Font || !m_Font->CanShowChar(static_cast<char16_t>(code), 0))) return;
  m_LastChar = code;
  const int32_t n = static_cast<int32_t>(m_CurrentText.size());
  m_SelectionStart = std::clamp(m_SelectionStart, 0, n);
  m_Caret = std::clamp(m_Caret, m_SelectionStart, n);
  if (m_SelectionStart < m_Caret) {
    const int32_t at = m_SelectionStart;
    ReplaceRange(at, m_Caret, u"");
    m_SelectionStart = m_Caret = at;
  }
  const int32_t before = static_cast<int32_t>(m_CurrentText.size());
  if (before < m_MaxInput) {
    const int32_t at = std::min(m_Caret, before);
    const char16_t c = static_cast<char16_t>(code);
    ReplaceRange(at, at, std::u16string_view(&c, 1));
    const int32_t after = static_cast<int32_t>(m_CurrentText.size());
    const bool trimmed = TrimToFit();
    const int32_t end = static_cast<int32_t>(m_ShownText.size());
    m_Caret = trimmed ? end : after == before + 1 ? at + 1 : end;
    m_SelectionStart = m_Caret;
  }
  UpdateCaret();
  Fire(eWidgetEvent::CharInput);
}

}  // namespace ui
