/*
 * Keeps, for each listed widget name, the fonts and text scales of the languages and puts them on
 * the widget bound to that name. Reload fills the sets, RegisterWidget binds a widget, and
 * ApplyLanguage walks the sets through ApplyToSet. A set holds a bare pointer, so a widget has to
 * be unregistered before it is destroyed.
 */
#include "engine/ui/ui_localization.h"

#include "engine/script/script_helper.h"
#include "engine/ui/ui_widget.h"

namespace ui {

namespace {

bool g_Exists = false;

}  // namespace

UILocalization& UILocalization::Instance() {
  static UILocalization* s_Instance = [] {
    static UILocalization instance;
    instance.Reload();
    // Set after Reload, so Exists still answers false while the file is being read.
    g_Exists = true;
    return &instance;
  }();
  return *s_Instance;
}

bool UILocalization::Exists() { return g_Exists; }

UILocalization::~UILocalization() { g_Exists = false; }

void UILocalization::Reload() { LoadTable(kFile, "UILocalization", true); }

void UILocalization::ReadEntry(const LuaPlus::LuaObject& entry) {
  const std::string name = script::ScriptHelper::GetTableString(entry, "Name", "");
  if (name.empty()) return;
  UILocSet* set = m_Records.Find(name);
  if (!set) {
    set = new UILocSet;
    set->m_Name = name;
    m_Records.Add(name, set);
  }
  auto* info = new UILocInfo;
  info->m_Language = script::ScriptHelper::GetTableString(entry, "Language", "");
  info->m_Font = script::ScriptHelper::GetTableString(entry, "Font", "");
  info->m_Scale = script::ScriptHelper::GetTableFloat(entry, "Scale", -1.0f);
  // The first entry of a name and language is the one that counts.
  if (info->m_Language.empty() || set->m_Infos.Find(info->m_Language) || !set->m_Infos.Add(info->m_Language, info)) {
    // Either Add refused the entry or it was never offered, so it still belongs to this function.
    delete info;
  }
}

void UILocalization::RegisterWidget(UIWidget* widget) {
  if (!widget) return;
  UILocSet* set = m_Records.Find(widget->GetName());
  if (!set) return;
  set->m_Widget = widget;
  // Read at the moment of binding, so the widget must still carry its layout's font and scale, not
  // a language's.
  set->m_BaseFont = widget->GetFontName();
  set->m_BaseScale = widget->GetTextScale();
}

void UILocalization::UnregisterWidget(UIWidget* widget) {
  if (!widget) return;
  UILocSet* set = m_Records.Find(widget->GetName());
  // A newer widget may have taken the name since; its binding must stay.
  if (set && set->m_Widget == widget) set->m_Widget = nullptr;
}

void UILocalization::ApplyLanguage(const std::string& language) {
  if (language.empty()) return;
  for (uint32_t i = 0; i < m_Records.Count(); ++i) {
    if (UILocSet* set = m_Records.ValueAt(i)) ApplyToSet(*set, language);
  }
}

void UILocalization::ApplyToSet(UILocSet& set, const std::string& language) {
  if (!set.m_Widget) return;
  // Font and scale fall back separately: with base scale 1.0, an entry holding only Scale 0.8
  // keeps the base font and sets 0.8.
  std::string font = set.m_BaseFont;
  float scale = set.m_BaseScale;
  if (const UILocInfo* info = set.m_Infos.Find(language)) {
    if (!info->m_Font.empty()) font = info->m_Font;
    if (info->m_Scale > 0.0f) scale = info->m_Scale;
  }
  if (!font.empty()) set.m_Widget->SetFont(font);
  if (scale > 0.0f) set.m_Widget->SetFontScale(scale);
}

}  // namespace ui
