#pragma once
// Stacking bands of named top-level panels, read once from "infos/ui_layer.lua"
// (a global table UILayer of entries { Panel = name, Layer = band name }), so
// that a panel brought to the front never rises above a visible panel of a
// higher band.

#include <cstdint>
#include <string>

#include "engine/script/state_data_abstract.h"

namespace ui {

struct UIPanelLayerInfo {
  std::string m_Name;  // the panel's name
  int32_t m_Layer = 8;
};

class UIPanelLayer : public script::StateDataAbstract<UIPanelLayerInfo> {
 public:
  static constexpr int32_t kNoLayer = 8;
  static constexpr const char* kFile = "infos/ui_layer.lua";

  // The first call reads the file.
  static UIPanelLayer& Instance();

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;

  // kNoLayer when the table holds nothing or has no entry of that name.
  int32_t GetLayer(const std::string& panel) const;
  bool IsLoaded() const { return m_HasEntries; }
  // "room" .. "system" for 0..6, empty for anything else; the index of a
  // name (case ignored), kNoLayer for an empty or unknown one.
  static const char* LayerName(int32_t index);
  static int32_t LayerFromName(const std::string& name);

 private:
  UIPanelLayer() = default;
  bool m_HasEntries = false;
};

}  // namespace ui
