// The utilities that reach the application, its states and their screens.

#include <algorithm>

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/game_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/level/pause_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/map/map.h"
#include "demos/bms/menus/how_to_play_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/server.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/ui/notification_ui.h"
#include "demos/bms/ui/side_menu.h"
#include "engine/app/game_app.h"
#include "engine/cutscene/dialog_data.h"
#include "engine/gameflow/game_flow_manager.h"

namespace KL3Utils {

KL3App* GetApp() { return dynamic_cast<KL3App*>(GameApp::Instance()); }

KL3AppServices* GetAppServices() { return GetApp(); }

KL3Iap* GetIap() {
  if (GetApp()) return GetApp()->GetIap();
  return GetHost() ? GetHost()->GetStandInIap() : nullptr;
}

KL3EventTracker* GetEventTracker() { return GetApp() ? GetApp()->GetEventTracker() : nullptr; }

KL3Ads* GetAds() { return GetApp() ? GetApp()->GetAds() : nullptr; }

KL3UIManager* GetUIManager() { return GetApp() ? GetApp()->GetUIManager() : nullptr; }

KL3NotificationManager* GetNotificationManager() {
  if (GetApp()) return GetApp()->GetNotificationManager();
  return GetHost() != nullptr ? GetHost()->GetNotificationManager() : nullptr;
}

void QueueNotification(int32_t kind, const char* header, const char* body) {
  KL3NotificationManager* notices = GetNotificationManager();
  if (notices == nullptr) return;
  KL3NotificationDesc note(kind);
  note.m_HeaderKey = header;
  note.m_BodyKey = body;
  notices->Queue(note);
}

std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup() { return std::make_unique<KL3NotificationUI>(); }

KL3DataConflictUI* GetDataConflictUI() { return GetApp() ? GetApp()->GetDataConflictUI() : nullptr; }

Achievements* GetAchievements() {
  if (GameApp::Instance()) return GameApp::Instance()->GetAchievements();
  return GetHost() ? GetHost()->GetStandInAchievements() : nullptr;
}

KL3ServerCopy* GetServerCopy() { return GetServer(); }

KL3DownloadManager* GetDownloadManager() {
  if (GetApp()) return GetApp()->GetDownloadManager();
  return GetHost() ? GetHost()->GetStandInDownloadManager() : nullptr;
}

KL3DownloadManagerUI* GetDownloadScreen() {
  if (GetApp()) return GetApp()->GetDownloadScreen();
  return GetHost() ? GetHost()->GetStandInDownloadScreen() : nullptr;
}

int32_t GetMaxOfferedRegionId() {
  // With a download manager only the regions whose pack the server lists count.
  const KL3DownloadManager* downloads = GetDownloadManager();
  int32_t highest = 0;
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    const KL3MapRegionInfo* region = regions.At(i);
    uint32_t size = 0;
    if (downloads && !downloads->GetServerPakSize(region->m_RequiredContentPak, size)) continue;
    highest = std::max(highest, region->m_RegionID);
  }
  return highest;
}

KL3Well* GetWell() {
  if (auto* state = dynamic_cast<KL3GameState*>(GetGameState()); state && state->GetWell()) return state->GetWell();
  return KL3Well::GetCurrent();
}

KL3WellUIFX* GetWellUIFX() {
  const KL3Well* well = GetWell();
  return well ? well->GetUIFX() : nullptr;
}

KL3StoreUI* GetStoreUI() {
  gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrentState();
  if (!current) return nullptr;
  KL3SideMenu* menu = nullptr;
  if (current == GetGameState()) {
    if (KL3WellUIFX* display = GetWellUIFX()) menu = display->GetSideMenu();
  } else if (current == GetMapState()) {
    auto* mapState = dynamic_cast<KL3MapState*>(current);
    if (KL3Map* map = mapState ? mapState->GetMap() : nullptr) menu = map->GetSideMenu();
  }
  return menu ? menu->GetStoreUI() : nullptr;
}

KL3HowToPlayUI* GetHowToPlayUI() {
  const auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
  const KL3MainMenuSettingsUI* settings = menu ? menu->GetSettings() : nullptr;
  return settings ? settings->GetHowToPlayUI() : nullptr;
}

std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore() { return std::make_unique<KL3StoreUI>(); }

void ShowHowToPlay(int32_t page, bool arrows) {
  if (KL3HowToPlayUI* help = GetHowToPlayUI()) help->Show(page, arrows);
}

bool AskLeaveLevel() {
  KL3WellUIFX* display = GetWellUIFX();
  KL3PauseUI* pause = display ? display->GetPauseUI() : nullptr;
  if (!pause) return false;
  pause->OnQuitLevel(0, nullptr);
  return true;
}

void CheckFriendBeaten() {
  if (KL3WellUIFX* display = GetWellUIFX()) display->CheckFriendBeaten();
}

bool ApplyOffer(KL3IapInfo* offer) {
  KL3Iap* iap = GetIap() ? GetIap() : KL3Iap::Active();
  if (offer == nullptr || iap == nullptr) return false;
  iap->ApplyOffer(offer);
  return true;
}

void HideRatingButton() {
  if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->HideRatingButton();
}

KL3FacebookLoginUI* GetFacebookLoginUI() {
  auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
  return menu ? menu->GetSocialLogin() : nullptr;
}

void UpdateMapWaypointStates(bool silent) {
  if (KL3Map* map = GetMap()) map->UpdateWaypointStates(silent);
}

bool StartCutscene(const KL3CutsceneTriggerInfo& trigger) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* state = dynamic_cast<KL3CutsceneState*>(flow.FindState(KL3CutsceneState::kName));
  if (!state || !state->Prepare(trigger)) return false;
  flow.GoToState("fade", KL3CutsceneState::kName, "", nullptr, nullptr);
  return true;
}

KL3Map* GetMap() {
  auto* mapState = dynamic_cast<KL3MapState*>(GetMapState());
  return mapState ? mapState->GetMap() : nullptr;
}

void StartLevel(int32_t levelID) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* game = dynamic_cast<KL3GameState*>(flow.FindState(KL3GameState::kName));
  if (!game) return;
  game->SetLevel(levelID);
  if (flow.GetCurrentState() != game) flow.GoToState("fade", KL3GameState::kName, "", nullptr, nullptr);
}

void OnMapProfileChanged() {
  if (auto* map = dynamic_cast<KL3MapState*>(GetMapState())) map->OnProfileChanged();
}

void RefreshMenuBranding() {
  if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->RefreshBranding();
}

void SetMenuReturnLevel(int32_t levelID) { KL3MainMenuState::SetReturnLevel(levelID); }

bool AreLinksEnabled() { return KL3Branding::Instance().EnableURLs; }

const std::string& GetLanguageScreen() { return KL3Branding::Instance().LanguageScreen; }

}  // namespace KL3Utils
