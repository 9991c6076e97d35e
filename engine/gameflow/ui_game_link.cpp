#include "engine/gameflow/ui_game_link.h"

#include <vector>

#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {

UIGameLink& UIGameLink::Instance() {
  static UIGameLink s_Links;
  return s_Links;
}

void UIGameLink::ProcessPanel(ui::UIWidget* panel) {
  if (!panel || m_LinksLoaded) return;
  std::vector<ui::UIWidget*> upsell;
  if (panel->FindTag("upsell")) upsell.push_back(panel);
  panel->FindChildrenByTag(upsell, "upsell", "", true);
  for (ui::UIWidget* w : upsell) w->SetVisible(false);
}

void InstallUIHooks() {
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.m_IsBackgroundPanel = [](const ui::UIWidget* panel) {
    return UIPopupManager::Instance().IsBackgroundPanel(panel);
  };
  manager.m_ProcessNewPanel = [](ui::UIWidget* panel) { UIGameLink::Instance().ProcessPanel(panel); };
}

}  // namespace gameflow
