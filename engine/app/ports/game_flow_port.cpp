/*
 * Passes the application's game-flow calls on to shared managers reached through Instance(), so
 * the port object holds no state of its own. Loop, state and focus calls go to the game flow
 * manager, popups and prompts to the popup manager, and links to the link classes. Where the
 * caller needs a yes or no, a lookup or a returned pointer is turned into a bool here.
 */
#include "engine/app/ports/game_flow_port.h"

#include "engine/background/bg_state_scene.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/state_scene.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/ui_game_link.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/part2d/ui_part.h"

namespace app {

void DefaultGameFlowPort::RunGameLoop() { gameflow::GameFlowManager::Instance().GameLoop(); }
void DefaultGameFlowPort::ResetGameFlow() { gameflow::GameFlowManager::Instance().Reset(); }
void DefaultGameFlowPort::ShutdownGameFlow() { gameflow::GameFlowManager::Instance().Shutdown(); }
gameflow::GameState* DefaultGameFlowPort::GetCurrentState() {
  return gameflow::GameFlowManager::Instance().GetCurrentState();
}
// Writes the manager's field directly: the value is stored as given, with no range check, and the
// last call wins.
void DefaultGameFlowPort::SetFocusReturnTime(float time) {
  gameflow::GameFlowManager::Instance().m_ResetTime = time;
}
void DefaultGameFlowPort::DeleteAllPopups() { gameflow::UIPopupManager::Instance().DeleteAll(); }
gameflow::UIPopup* DefaultGameFlowPort::FindPopup(const std::string& name) {
  // Both lookup flags are fixed at false, so callers of the port cannot vary the search.
  return gameflow::UIPopupManager::Instance().FindPopup(name, false, false);
}
// The popup is dereferenced at once, so it must not be null; test the result of FindPopup before
// passing it on.
bool DefaultGameFlowPort::IsPopupOnScreen(gameflow::UIPopup* popup) { return popup->IsOnScreen(); }
// The game's screens have not joined yet, so no quit popup opens.
bool DefaultGameFlowPort::ShowQuitConfirmation(const std::u16string&) { return false; }
void DefaultGameFlowPort::StartGameLinks(bool force) { gameflow::GameLinkManager::Instance().Init(force); }
bool DefaultGameFlowPort::IsAnyPopupShown() { return gameflow::UIPopupManager::Instance().IsAnyPopupShown(); }
// The keys name strings of the current language; a warning is a message box on top.
void DefaultGameFlowPort::StartPrompt(const std::string& titleKey, const std::string& messageKey,
                                      const std::string& buttonKey) {
  // Turns a key into display text. An empty key skips the table and gives an empty string, so a
  // caller can leave out the title, for instance, by passing no key for it.
  const auto text = [](const std::string& key) {
    return key.empty() ? std::u16string() : lang::StrMan::Instance().GetString(key, u"");
  };
  gameflow::UIPopupManager::Instance().StartPrompt(text(titleKey), text(messageKey), text(buttonKey), {}, false, true,
                                                   true);
}
void DefaultGameFlowPort::ReleaseScreenScaleCache() { gameflow::ScreenScale::Instance().Release(); }
void DefaultGameFlowPort::ClearParticleCache() { part2d::Part2DCache::Instance().Clear(); }
gameflow::GameState* DefaultGameFlowPort::FindState(const std::string& name) {
  return gameflow::GameFlowManager::Instance().FindState(name);
}
bool DefaultGameFlowPort::RegisterState(const std::string& name, gameflow::GameState* state) {
  // Only the null test of the returned pointer reaches the caller. After false the caller must not
  // touch its state pointer again.
  return gameflow::GameFlowManager::Instance().AddTransitionState(name, state) != nullptr;
}
bool DefaultGameFlowPort::SwitchState(const std::string& name, const std::string& transition) {
  gameflow::GameFlowManager& manager = gameflow::GameFlowManager::Instance();
  // An unknown name is refused before any transition is requested: with no state "Map",
  // SwitchState("Map", "Fade") returns false and GoToState is not called. True says that the state
  // was found and the request made.
  if (!manager.FindState(name)) return false;
  // The manager takes the transition first and the state second, the reverse of this method's
  // parameters. Both are strings, so swapping them would still compile.
  manager.GoToState(transition, name, "", nullptr, nullptr);
  return true;
}
// The states' backdrops are background scenes while an application is there.
void DefaultGameFlowPort::AttachHost(gameflow::GameFlowHost* host) {
  gameflow::GameFlowManager::Instance().SetHost(host);
  // The factory follows the host: a host installs BGStateScene::Create, and null takes it away
  // again in the same call.
  gameflow::StateScene::SetFactory(host ? &background::BGStateScene::Create : nullptr);
}
bool DefaultGameFlowPort::ShowPopup(const std::string& name) { return gameflow::UIPopupManager::Instance().ShowPopup(name); }
// False when the catalogue has no entry of that name.
bool DefaultGameFlowPort::ShowGameLink(const std::string& name) {
  // Open is called for whatever name comes in. The result does not come from Open but from a
  // separate catalogue lookup, and an empty name gives false without one.
  gameflow::UIGameLink::Instance().Open(name);
  return !name.empty() && gameflow::GameLinkData::Instance().Find(name) != nullptr;
}
void DefaultGameFlowPort::LoadGameLinkPanels() { gameflow::UIGameLink::Instance().LoadPanels(); }
void DefaultGameFlowPort::InstallUIHooks() {
  // The namespace is needed: unqualified, the name would find this method and call it without end.
  gameflow::InstallUIHooks();
  part2d::InstallParticleMovers();
}

}  // namespace app
