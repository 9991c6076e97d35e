#include "engine/ui/ui_widget_text.h"

#include <cmath>

#include "engine/lang/strman.h"
#include "engine/lang/swear.h"
#include "engine/render/font.h"
#include "engine/render/font_animation.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace {

// The measure the text is laid out with (no flags of its own).
constexpr int32_t kMeasureFlags = Font::kSingleLine;

Font* ResolveFont(const std::string& name) {
  FontManager& fonts = FontManager::Instance();
  Font* font = name.empty() ? nullptr : fonts.GetFont(name);
  return font ? font : fonts.GetDefaultFont();
}

}  // namespace

// The repeat counter starts run out: nothing repeats before a key went down.
UIWidgetText::UIWidgetText() { m_KeyRepeat.m_Remaining = -1.0f; }
UIWidgetText::~UIWidgetText() = default;

void UIWidgetText::CopyFrom(const UIWidgetText& o) {
  m_TextPos = o.m_TextPos;
  m_TextSize = o.m_TextSize;
  m_BorderSize = o.m_BorderSize;
  m_VJust = o.m_VJust;
  m_HJust = o.m_HJust;
  m_BoxPos = o.m_BoxPos;
  m_BoxSize = o.m_BoxSize;
  for (int i = 0; i < 4; ++i) m_DrawnBounds[i] = o.m_DrawnBounds[i];
  m_Colour = o.m_Colour;
  m_Rotation = o.m_Rotation;
  m_SelectionStart = o.m_SelectionStart;
  m_Caret = o.m_Caret;
  m_MaxInput = o.m_MaxInput;
  m_Localize = o.m_Localize;
  m_EditMultiline = o.m_EditMultiline;
  m_SwearFilter = o.m_SwearFilter;
  m_Underline = o.m_Underline;
  m_SpansLines = o.m_SpansLines;
  m_Password = o.m_Password;
  m_PixelSnapping = o.m_PixelSnapping;
  m_CurrentText = o.m_CurrentText;
  m_SourceText = o.m_SourceText;
  m_ShownText = o.m_ShownText;
  m_FontName = o.m_FontName;
  m_Font = o.m_Font;
  m_Scale = o.m_Scale;
  m_InvScale = o.m_InvScale;
  m_Editable = o.m_Editable;
}

void UIWidgetText::SetRect(const math::Vec2& position, const math::Vec2& size) {
  m_BoxPos = position;
  m_BoxSize = size - m_BorderSize * 2.0f;
  ForgetCaret();
  PlaceText();
}

void UIWidgetText::SetFont(const std::string& name) {
  m_FontName = name;
  m_Font = ResolveFont(name);
}

void UIWidgetText::SetFontScale(float scale) {
  if (!(scale > 0.0f)) return;
  m_Scale = scale;
  m_InvScale = 1.0f / scale;
  ForgetCaret();
}

void UIWidgetText::SetHJust(const std::string& word) {
  m_HJust = util::EqualsIgnoreCase(word, "left") ? 1 : util::EqualsIgnoreCase(word, "right") ? 2 : 0;
  PlaceText();
}

void UIWidgetText::SetVJust(const std::string& word) {
  m_VJust = util::EqualsIgnoreCase(word, "top") ? 1 : util::EqualsIgnoreCase(word, "bottom") ? 2 : 0;
  PlaceText();
}

const char* UIWidgetText::HJustName(int32_t value) { return value == 1 ? "left" : value == 2 ? "right" : "center"; }
const char* UIWidgetText::VJustName(int32_t value) { return value == 1 ? "top" : value == 2 ? "bottom" : "center"; }

void UIWidgetText::SetCanEdit(bool on) { m_Editable = m_SwearFilter = on; }

void UIWidgetText::SetCanEditMultiline(bool on) {
  m_EditMultiline = on;
  if (on) m_Editable = m_SwearFilter = true;
}

void UIWidgetText::SetText(std::u16string_view text) {
  if (m_SwearFilter && !text.empty()) {
    lang::Swear::Instance().Filter(text, m_SourceText, false);
  } else {
    m_SourceText.assign(text);
  }
  RefreshText();
  if (m_Editable) m_SelectionStart = m_Caret = static_cast<int32_t>(m_ShownText.size());
}

void UIWidgetText::AppendText(std::u16string_view key) {
  std::u16string add(key);
  if (m_Localize) {
    const std::u16string found = lang::StrMan::Instance().GetStringOr(key, u"");
    if (!found.empty()) add = found;
  }
  const std::u16string text = m_CurrentText + add;
  SetText(text);
}

void UIWidgetText::RebuildShownText() {
  if (m_Password) {
    m_ShownText.assign(m_CurrentText.size(), u'X');
  } else {
    m_ShownText = m_CurrentText;
  }
}

void UIWidgetText::RefreshText() {
  m_Font = ResolveFont(m_FontName);
  m_CurrentText = m_SourceText;
  if (!m_SourceText.empty() && !m_Editable && m_Localize) {
    const std::u16string found = lang::StrMan::Instance().GetStringOr(m_SourceText, u"");
    if (!found.empty()) m_CurrentText = found;
  }
  RebuildShownText();
  ForgetCaret();
  m_SpansLines = false;
  if (m_ShownText.empty()) {
    m_TextSize = math::Vec2(0.0f, 0.0f);
  } else if (m_Font) {
    math::Vec2 topLeft(0.0f, 0.0f), size(0.0f, 0.0f);
    m_Font->m_Scale = m_Scale;
    m_Font->GetTextSizeW(m_ShownText, m_BoxSize, &topLeft, &size, kMeasureFlags, nullptr);
    m_Font->m_Scale = 1.0f;
    m_TextSize = size;
    m_SpansLines = size.y > 1.9f * m_Font->GetLineHeight();
  }
  PlaceText();
}

void UIWidgetText::PlaceText() {
  const auto place = [](int32_t just, float box, float extent, float text, float border) {
    if (just == 1) return box + border;
    if (just == 2) return box + extent - text - border;
    return box + (extent - text) * 0.5f;
  };
  m_TextPos = math::Vec2(place(m_HJust, m_BoxPos.x, m_BoxSize.x, m_TextSize.x, m_BorderSize.x),
                         place(m_VJust, m_BoxPos.y, m_BoxSize.y, m_TextSize.y, m_BorderSize.y));
}

bool UIWidgetText::ContainsPoint(const math::Vec2& p) const {
  if (m_Owner) return m_Owner->HitTest(p);
  return p.x >= m_TextPos.x && p.x <= m_TextPos.x + m_TextSize.x && p.y >= m_TextPos.y &&
         p.y <= m_TextPos.y + m_TextSize.y;
}

bool UIWidgetText::Render(const math::Vec2& offset, float scale) {
  if ((m_ShownText.empty() && !m_Editable) || !m_Font) return false;
  Graphics* graphics = Graphics::Instance();
  const bool linear = graphics && graphics->GetLinearFilteringFlag();
  const bool focused = m_Editable && UIManager::IsAlive() && UIManager::Instance().GetFocusedText() == this;
  if (focused && !m_KeyRepeat.HasElapsed()) {
    const float frame = util::FrameTimer::Instance().m_FrameTime;
    m_KeyRepeat.Tick(m_FastRepeat ? frame * 5.0f : frame);
  }
  if (graphics) graphics->SetLinearFilteringFlag(scale * m_Scale > 0.3f);
  const int32_t flags = DrawFlags();
  if (!m_ShownText.empty()) {
    Font& f = *m_Font;
    f.m_Underline = m_Underline;
    f.m_Scale = scale * m_Scale;
    f.m_Rotation = m_Rotation;
    f.m_PixelSnapping = m_PixelSnapping;
    f.m_Animation = GetRunningAnimation();
    f.DrawTextW(m_ShownText, (m_BoxPos + m_BorderSize - offset) * scale, m_BoxSize * scale, flags, m_Colour, 0);
    const GraphicsScreen& s = Graphics::Screen();
    const float w = s.m_Width ? static_cast<float>(s.m_Width) : 1.0f;
    const float h = s.m_Height ? static_cast<float>(s.m_Height) : 1.0f;
    m_DrawnBounds[0] = f.m_Bounds[0] / w;
    m_DrawnBounds[1] = f.m_Bounds[1] / h;
    m_DrawnBounds[2] = f.m_Bounds[2] / w;
    m_DrawnBounds[3] = f.m_Bounds[3] / h;
    f.m_Underline = false;
    f.m_Scale = 1.0f;
    f.m_Rotation = 0.0f;
    f.m_Animation = nullptr;
    f.m_PixelSnapping = true;
  }
  // Half a second on, half a second off.
  if (focused && static_cast<int64_t>(std::floor(2.0f * util::FrameTimer::Instance().m_TotalTime)) % 2 == 0) {
    RenderCaret(offset, scale);
  }
  if (graphics) graphics->SetLinearFilteringFlag(linear);
  return true;
}

void UIWidgetText::RenderCaret(const math::Vec2& offset, float scale) {
  UpdateCaret();
  if (!m_CaretImage) {
    m_CaretImage = std::make_unique<UISprite>();
    const math::Vec2 full0(0.0f, 0.0f), full1(1.0f, 1.0f);
    if (!m_CaretImage->Set(kCaretImage, full0, full1, false) || !m_CaretImage->GetImage()) {
      m_CaretImage->Set(kCaretFallbackImage, full0, full1, false);
    }
  }
  UISprite& image = *m_CaretImage;
  if (!image.GetImage()) return;
  const math::Vec2 origin = m_BoxPos + m_BorderSize - offset;
  const math::Vec2 pivot = (origin + m_BoxSize * 0.5f) * scale;
  const auto draw = [&](const math::Vec2& at, const math::Vec2& size) {
    image.Setup(at * scale, size * scale, m_Rotation, 0xFFFFFFFFu);
    if (m_Rotation != 0.0f) image.RenderAboutPivot(pivot, true, false, 0.0f);
    else image.Render();
  };
  if (!m_SelectionRects.empty()) {
    for (const SelectionRect& r : m_SelectionRects) {
      draw(origin + math::Vec2(r.m_X, r.m_Y), math::Vec2(r.m_Width, m_CaretSize.y));
    }
  } else {
    draw(origin + m_CaretPos, m_CaretSize);
  }
}

void UIWidgetText::TickAnimations(float seconds) {
  if (m_Animations.empty()) return;
  FontAnimation* first = m_Animations.front().get();
  first->SetText(m_CurrentText);
  first->Tick(seconds);
  if (!first->IsFinished()) return;
  m_Animations.erase(m_Animations.begin());
  if (!m_Animations.empty()) {
    m_Animations.front()->SetText(m_CurrentText);
    m_Animations.front()->Restart();
  }
}

FontAnimation* UIWidgetText::AddAnimation(std::string_view kind, std::string_view params) {
  std::unique_ptr<FontAnimation> a = FontAnimation::Create(kind, params, m_CurrentText);
  if (!a) return nullptr;
  FontAnimation* raw = a.get();
  if (m_Animations.empty()) raw->Restart();
  m_Animations.push_back(std::move(a));
  return raw;
}

FontAnimation* UIWidgetText::AddAnimationSpec(std::string_view spec) {
  const size_t open = spec.find('[');
  if (open == std::string_view::npos) return AddAnimation(spec, std::string_view());
  const size_t close = spec.find(']', open);
  const std::string_view params =
      spec.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  return AddAnimation(spec.substr(0, open), params);
}

void UIWidgetText::ClearAnimations(bool all) {
  if (all) {
    m_Animations.clear();
  } else if (!m_Animations.empty()) {
    m_Animations.erase(m_Animations.begin());
  }
}

bool UIWidgetText::IsAnimating() const {
  for (const auto& a : m_Animations) {
    if (a->IsRunning()) return true;
  }
  return false;
}

FontAnimation* UIWidgetText::FindAnimation(std::string_view name) const {
  for (const auto& a : m_Animations) {
    if (util::EqualsIgnoreCase(a->m_Name, name)) return a.get();
  }
  return nullptr;
}

}  // namespace ui
