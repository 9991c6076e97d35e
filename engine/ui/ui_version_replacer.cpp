#include "engine/ui/ui_version_replacer.h"

#include <algorithm>

#include "engine/script/script_helper.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

GameVersionData& GameVersionData::Instance() {
  static GameVersionData* s_Data = [] {
    static GameVersionData data;
    data.LoadData();
    return &data;
  }();
  return *s_Data;
}

void GameVersionData::LoadData() {
  LoadTable(kFile, "UIVersion", true);
  CloseState();
}

void GameVersionData::ReadEntry(const LuaPlus::LuaObject& entry) {
  using script::ScriptHelper::GetTableString;
  auto info = std::make_unique<UIVersionWidgetInfo>();
  info->m_Version = GetTableString(entry, "Version", "");
  info->m_Panel = GetTableString(entry, "UIPanel", "");
  info->m_Widget = GetTableString(entry, "Widget", "");
  info->m_ImageOff = GetTableString(entry, "ImageOff", "");
  info->m_ImageOver = GetTableString(entry, "ImageOver", "");
  info->m_Text = GetTableString(entry, "Text", "");
  info->m_Visible = script::ScriptHelper::GetTableBool(entry, "IsVisible", false);

  UIVersionPanelInfo* panel = m_Records.Find(info->m_Panel);
  if (!panel) {
    panel = new UIVersionPanelInfo;
    panel->m_Panel = info->m_Panel;
    m_Records.Add(info->m_Panel, panel);
  }
  UIVersionInfo* version = panel->m_Versions.Find(info->m_Version);
  if (!version) {
    panel->m_InOrder.push_back(std::make_unique<UIVersionInfo>());
    version = panel->m_InOrder.back().get();
    version->m_Version = info->m_Version;
    panel->m_Versions.Add(info->m_Version, version);
  }
  // A second record for the same widget is dropped.
  if (version->m_Widgets.Find(info->m_Widget)) return;
  version->m_Widgets.Add(info->m_Widget, info.get());
  version->m_InOrder.push_back(std::move(info));
}

UIVersionReplacer& UIVersionReplacer::Instance() {
  static UIVersionReplacer s_Replacer;
  return s_Replacer;
}

void UIVersionReplacer::AddVersion(const std::string& tag, bool replaceAll) {
  if (replaceAll) {
    m_Versions.clear();
  } else if (HasVersion(tag)) {
    return;
  }
  m_Versions.push_back(tag);
}

bool UIVersionReplacer::HasVersion(const std::string& tag) const {
  return std::any_of(m_Versions.begin(), m_Versions.end(),
                     [&](const std::string& v) { return util::EqualsIgnoreCase(v, tag); });
}

bool UIVersionReplacer::IsVersionActive(const std::string& name) const {
  if (name.size() > 1 && name[0] == '!') return !HasVersion(name.substr(1));
  return HasVersion(name);
}

bool UIVersionReplacer::IsAnyVersionActive(const std::string& list) const {
  std::vector<std::string> names;
  util::Tokenize(names, list, ",;|+", true, "");
  return std::any_of(names.begin(), names.end(), [this](const std::string& n) { return IsVersionActive(n); });
}

void UIVersionReplacer::ProcessUIPanel(ui::UIWidget* panel) {
  if (!panel) return;
  const UIVersionPanelInfo* info = GameVersionData::Instance().Find(panel->GetName());
  if (!info) return;
  for (const auto& version : info->m_InOrder) {
    if (!IsVersionActive(version->m_Version)) continue;
    for (const auto& record : version->m_InOrder) {
      if (IsVersionActive(record->m_Version)) ApplyWidgetInfo(panel, *record);
    }
  }
}

void UIVersionReplacer::ApplyWidgetInfo(ui::UIWidget* panel, const UIVersionWidgetInfo& info) {
  ui::UIWidget* widget = panel->FindChildByName(info.m_Widget);
  if (!widget) return;
  widget->SetVisible(info.m_Visible);
  // A hidden widget keeps its images and text.
  if (!info.m_Visible) return;
  if (!info.m_ImageOff.empty()) widget->SetStateImage(0, info.m_ImageOff);
  if (!info.m_ImageOver.empty()) widget->SetStateImage(1, info.m_ImageOver);
  if (!info.m_Text.empty()) widget->SetText(info.m_Text);
}
