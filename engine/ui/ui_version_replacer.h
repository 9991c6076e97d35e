#pragma once
// The version tags of this build (edition and variants), and the per-version
// overrides of loaded panels. Panels, sound sets and the credits ask for a tag
// to pick their per-version variants; "infos/ui_version.lua" (a global table
// UIVersion of entries { UIPanel, Version, Widget, ImageOff, ImageOver, Text,
// IsVisible }) lists, per panel, widgets shown or hidden, their normal and
// pointer-over images and their text under a version.

#include <memory>
#include <string>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/script/state_data_abstract.h"

namespace ui {
class UIWidget;
}

struct UIVersionWidgetInfo {
  std::string m_Panel;
  std::string m_Version;
  std::string m_Widget;
  std::string m_ImageOff;
  std::string m_ImageOver;
  std::string m_Text;
  bool m_Visible = false;
};

// One version's records of one panel, by widget name and in file order.
struct UIVersionInfo {
  UIVersionInfo() { m_Widgets.m_OwnsValues = 0; }
  std::string m_Version;
  num::NamedSet<UIVersionWidgetInfo*> m_Widgets;
  std::vector<std::unique_ptr<UIVersionWidgetInfo>> m_InOrder;
};

struct UIVersionPanelInfo {
  UIVersionPanelInfo() { m_Versions.m_OwnsValues = 0; }
  std::string m_Panel;
  num::NamedSet<UIVersionInfo*> m_Versions;
  std::vector<std::unique_ptr<UIVersionInfo>> m_InOrder;
};

class GameVersionData : public script::StateDataAbstract<UIVersionPanelInfo> {
 public:
  static constexpr const char* kFile = "infos/ui_version.lua";

  // The first call reads the file.
  static GameVersionData& Instance();

  // Reads the file again from the start; its state is closed afterwards.
  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override { ReadEntry(entry); }
  void ReadEntry(const LuaPlus::LuaObject& entry);

 private:
  GameVersionData() = default;
};

class UIVersionReplacer {
 public:
  static UIVersionReplacer& Instance();

  // With replaceAll the set is emptied first; otherwise a tag already present
  // is not added again.
  void AddVersion(const std::string& tag, bool replaceAll);
  // Case ignored.
  bool HasVersion(const std::string& tag) const;
  // "!name" (longer than the sign alone) is true when name is not active.
  bool IsVersionActive(const std::string& name) const;
  // Any of the names split at ",", ";", "|" and "+"; false for none.
  bool IsAnyVersionActive(const std::string& list) const;
  // In the order they were added.
  const std::vector<std::string>& GetVersions() const { return m_Versions; }

  // The overrides of the panel's name under the active versions, in file
  // order, so the last active version wins each property it sets.
  void ProcessUIPanel(ui::UIWidget* panel);
  void ApplyWidgetInfo(ui::UIWidget* panel, const UIVersionWidgetInfo& info);

 private:
  UIVersionReplacer() = default;

  std::vector<std::string> m_Versions;
};
