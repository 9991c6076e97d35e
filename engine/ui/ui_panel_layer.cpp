/*
 * Looks up the stacking layer of a panel by name, from records filled once when Instance is first
 * called. A layer is an index into kLayerNames, so "menu" gives 4, and a missing panel or unknown
 * layer name gives kNoLayer.
 */
#include "engine/ui/ui_panel_layer.h"

#include "engine/util/string_utils.h"

namespace ui {

namespace {

// The order is the stacking order and the index is the stored layer; kLayerCount must match the
// number of names.
const char* const kLayerNames[] = {"room", "game_ui", "game_overlay", "game_message", "menu", "menu_message", "system"};
constexpr int32_t kLayerCount = 7;

}  // namespace

UIPanelLayer& UIPanelLayer::Instance() {
  static UIPanelLayer* s_Layers = [] {
    static UIPanelLayer layers;
    layers.LoadData();
    return &layers;
  }();
  return *s_Layers;
}

void UIPanelLayer::LoadData() {
  LoadTable(kFile, "UILayer", true);
  CloseState();
  m_HasEntries = m_Records.Count() > 0;
}

void UIPanelLayer::LoadObject(const LuaPlus::LuaObject& entry) {
  auto* info = new UIPanelLayerInfo;
  info->m_Name = script::ScriptHelper::GetTableString(entry, "Panel", "");
  info->m_Layer = LayerFromName(script::ScriptHelper::GetTableString(entry, "Layer", ""));
  // The records take over the entry only when Add succeeds; a nameless or refused one is deleted
  // here.
  if (info->m_Name.empty() || !m_Records.Add(info->m_Name, info)) delete info;
}

int32_t UIPanelLayer::GetLayer(const std::string& panel) const {
  if (!m_HasEntries) return kNoLayer;
  const UIPanelLayerInfo* info = m_Records.Find(panel);
  return info ? info->m_Layer : kNoLayer;
}

const char* UIPanelLayer::LayerName(int32_t index) { return index >= 0 && index < kLayerCount ? kLayerNames[index] : ""; }

int32_t UIPanelLayer::LayerFromName(const std::string& name) {
  if (name.empty()) return kNoLayer;
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (util::EqualsIgnoreCase(name, kLayerNames[i])) return i;
  }
  return kNoLayer;
}

}  // namespace ui
