#pragma once
// Per-language fonts and text scales of named widgets, read once from
// "fonts/ui_localization.lua" (a global table UILocalization of entries
// { Name = widget, Language = name, Font = font, Scale = number }). A loaded
// widget of a listed name binds itself to its set; a language change gives the
// bound widget that language's font and scale, or back the ones its layout
// gave it when the language has none.

#include <string>

#include "engine/num/named_set.h"
#include "engine/script/state_data_abstract.h"

namespace ui {

class UIWidget;

struct UILocInfo {
  std::string m_Language;
  std::string m_Font;   // empty keeps the base font
  float m_Scale = -1.0f;  // not above 0 keeps the base scale
};

struct UILocSet {
  std::string m_Name;
  UIWidget* m_Widget = nullptr;  // not owned; the one loaded last under the name
  std::string m_BaseFont;
  float m_BaseScale = -1.0f;
  num::NamedSet<UILocInfo*> m_Infos;  // by language, case ignored, owning
};

class UILocalization : public script::StateDataAbstract<UILocSet> {
 public:
  static constexpr const char* kFile = "fonts/ui_localization.lua";

  // The first call reads the file.
  static UILocalization& Instance();
  // From the end of the first Instance until the instance is on its way out.
  static bool Exists();

  ~UILocalization() override;

  // The file is read by the first Instance.
  void LoadData() override {}
  void LoadObject(const LuaPlus::LuaObject& entry) override { ReadEntry(entry); }
  void ReadEntry(const LuaPlus::LuaObject& entry);

  void RegisterWidget(UIWidget* widget);
  void UnregisterWidget(UIWidget* widget);
  void ApplyLanguage(const std::string& language);
  void ApplyToSet(UILocSet& set, const std::string& language);

  // Reads the file again, for a fresh start (tests and tools).
  void Reload();

 private:
  UILocalization() = default;
};

}  // namespace ui
