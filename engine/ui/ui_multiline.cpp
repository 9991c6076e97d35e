#include "engine/lang/strman.h"
#include "engine/render/font.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_small_widgets.h"
#include "engine/util/logger.h"

namespace ui {

UIMultiLine::UIMultiLine(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::MultiLine;
}

UIMultiLine::~UIMultiLine() = default;

bool UIMultiLine::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  return true;
}

bool UIMultiLine::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

math::Vec2 UIMultiLine::Box() const { return m_Size - m_Text.m_BorderSize * 2.0f; }

void UIMultiLine::SetTextW(const std::u16string& text) {
  m_Source = text;
  m_Displayed = lang::StrMan::Instance().GetStringOr(m_Source, u"");
  if (m_Displayed.empty()) m_Displayed = m_Source;
  if (m_Displayed.size() > static_cast<size_t>(kMaxGlyphs)) {
    KL3_LOG(MSG_BADDATA, "multi-line text of ", m_Name, ": ", m_Displayed.size(), " characters cut to ", kMaxGlyphs);
    m_Displayed.resize(static_cast<size_t>(kMaxGlyphs));
  }
  m_LineCount = m_GlyphCount = 0;
  Font* font = m_Text.GetFont();
  if (!font || m_Displayed.empty()) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 box = Box();
  font->m_Scale = m_Text.GetScale();
  font->LayoutLines(m_Displayed, box.x * static_cast<float>(screen.m_Width), box.y * static_cast<float>(screen.m_Height),
                    m_Lines, m_Glyphs, &m_LineCount, &m_GlyphCount, Font::kSingleLine);
  font->m_Scale = 1.0f;
  if (m_LineCount > kMaxLines) {
    KL3_LOG(MSG_BADDATA, "multi-line text of ", m_Name, ": ", m_LineCount, " lines cut to ", kMaxLines);
    m_LineCount = kMaxLines;
  }
}

void UIMultiLine::RefreshText() {
  SetTextW(m_Source);
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->RefreshText();
}

bool UIMultiLine::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  Font* font = m_Text.GetFont();
  if (!font) return false;
  if (m_LineCount <= 0) return true;
  // The flag is what the layout of Western text passes; East-Asian text has none.
  const int32_t flags = m_Manager->m_EastAsian ? 0 : Font::kSingleLine;
  font->m_Scale = m_Text.GetScale() * m_RenderScale;
  font->RenderGlyphData((m_Position - m_RenderOffset) * m_RenderScale, Box() * m_RenderScale, m_Color, m_Lines.data(),
                        m_Glyphs.data(), m_LineCount, m_GlyphCount, flags, true);
  font->m_Scale = 1.0f;
  return true;
}

UIWidget* UIMultiLine::CreateNew() {
  auto* w = new UIMultiLine(m_Parent, MakeCloneName());
  CopyTo(*w);
  // The text object holds no text of this kind's own: the clone lays out the source text.
  w->SetTextW(m_Source);
  return w;
}

bool UIMultiLine::SaveExtra(script::WriteLua& w) {
  // The text object holds none of this kind's text, so the base wrote an
  // empty "Text"; this later one is what a load takes.
  if (!m_Source.empty()) w.WriteStringW("Text", m_Source);
  return true;
}

}  // namespace ui
