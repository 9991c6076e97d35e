#include "engine/app/ports/game_flow_port.h"

#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/part2d/part2d_cache.h"

namespace app {

void DefaultGameFlowPort::RunGameLoop() { gameflow::GameFlowManager::Instance().GameLoop(); }
void DefaultGameFlowPort::ResetGameFlow() { gameflow::GameFlowManager::Instance().Reset(); }
void DefaultGameFlowPort::ShutdownGameFlow() { gameflow::GameFlowManager::Instance().Shutdown(); }
gameflow::GameState* DefaultGameFlowPort::GetCurrentState() {
  return gameflow::GameFlowManager::Instance().GetCurrentState();
}
void DefaultGameFlowPort::SetFocusReturnTime(float time) {
  gameflow::GameFlowManager::Instance().m_FocusReturnTime = time;
}
void DefaultGameFlowPort::DeleteAllPopups() { gameflow::UIPopupManager::Instance().DeleteAll(); }
gameflow::UIPopup* DefaultGameFlowPort::FindPopup(const std::string& name) {
  return gameflow::UIPopupManager::Instance().FindPopup(name, false, false);
}
bool DefaultGameFlowPort::IsPopupOnScreen(gameflow::UIPopup* popup) { return popup->IsOnScreen(); }
// The game's screens have not joined yet, so no quit popup opens.
bool DefaultGameFlowPort::ShowQuitConfirmation(const std::u16string&) { return false; }
void DefaultGameFlowPort::StartGameLinks(bool force) { gameflow::GameLinkManager::Instance().Init(force); }
void DefaultGameFlowPort::ReleaseScreenScaleCache() { gameflow::ScreenScale::Instance().PrepareReset(); }
void DefaultGameFlowPort::ClearParticleCache() { part2d::Part2DCache::Instance().Clear(); }

}  // namespace app
