// The utilities that reach the application, its states and their screens.

#include <algorithm>

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/game_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/app_port.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/editor/map_editor.h"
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
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/game_app.h"
#include "engine/cutscene/dialog_data.h"
#include "engine/gameflow/game_flow_manager.h"

namespace KL3Utils {

// The cast also gives null when the running application is not a KL3App, and the port methods
// below then turn to the host or return null.
KL3App* GetApp() { return dynamic_cast<KL3App*>(GameApp::Instance()); }

}  // namespace KL3Utils

namespace {

using KL3Utils::GetApp;
using KL3Utils::GetHost;
using KL3Utils::GetGameState;
using KL3Utils::GetMainMenuState;
using KL3Utils::GetMapState;
using KL3Utils::GetServer;

class AppPort : public KL3AppPort {
 public:
  KL3AppServices* GetAppServices() override { return GetApp(); }

  KL3Iap* GetIap() override {
    if (GetApp()) return GetApp()->GetIap();
    return GetHost() ? GetHost()->GetStandInIap() : nullptr;
  }

  KL3EventTracker* GetEventTracker() override { return GetApp() ? GetApp()->GetEventTracker() : nullptr; }

  KL3Ads* GetAds() override { return GetApp() ? GetApp()->GetAds() : nullptr; }

  KL3UIManager* GetUIManager() override { return GetApp() ? GetApp()->GetUIManager() : nullptr; }

  KL3NotificationManager* GetNotificationManager() override {
    if (GetApp()) return GetApp()->GetNotificationManager();
    return GetHost() != nullptr ? GetHost()->GetNotificationManager() : nullptr;
  }

  std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup() override {
    return std::make_unique<KL3NotificationUI>();
  }

  KL3DataConflictUI* GetDataConflictUI() override { return GetApp() ? GetApp()->GetDataConflictUI() : nullptr; }

  Achievements* GetAchievements() override {
    if (GameApp::Instance()) return GameApp::Instance()->GetAchievements();
    return GetHost() ? GetHost()->GetStandInAchievements() : nullptr;
  }

  KL3ServerCopy* GetServerCopy() override { return GetServer(); }

  KL3DownloadManager* GetDownloadManager() override {
    if (GetApp()) return GetApp()->GetDownloadManager();
    return GetHost() ? GetHost()->GetStandInDownloadManager() : nullptr;
  }

  KL3DownloadManagerUI* GetDownloadScreen() override {
    if (GetApp()) return GetApp()->GetDownloadScreen();
    return GetHost() ? GetHost()->GetStandInDownloadScreen() : nullptr;
  }

  // The game state's board comes first. The current board answers when that state is absent, is of
  // another type or holds no board, so the display lookups built on this also work for a board
  // that runs outside the game state.
  KL3Well* GetWell() override {
    if (auto* state = dynamic_cast<KL3GameState*>(GetGameState()); state && state->GetWell()) return state->GetWell();
    return KL3Well::GetCurrent();
  }

  KL3WellUIFX* GetWellUIFX() override {
    const KL3Well* well = GetWell();
    return well ? well->GetUIFX() : nullptr;
  }

  // The store hangs from a side menu, and the level's display and the map each have one, so the
  // current state decides which is meant. In any other state, such as the title screen, menu stays
  // null and there is no store to return.
  KL3StoreUI* GetStoreUI() override {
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

  // Walks from the menu state to its settings and on to their help screen. A missing link at any
  // step gives null, which ShowHowToPlay takes as nothing to show.
  KL3HowToPlayUI* GetHowToPlayUI() override {
    const auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
    const KL3MainMenuSettingsUI* settings = menu ? menu->GetSettings() : nullptr;
    return settings ? settings->GetHowToPlayUI() : nullptr;
  }

  void ShowHowToPlay(int32_t page, bool arrows) override {
    if (KL3HowToPlayUI* help = GetHowToPlayUI()) help->Show(page, arrows);
  }

  // True says that the pause screen's quit action was called, not how it ended. False means there
  // was no display or no pause screen to take the request, so the caller still has to deal with
  // it.
  bool AskLeaveLevel() override {
    KL3WellUIFX* display = GetWellUIFX();
    KL3PauseUI* pause = display ? display->GetPauseUI() : nullptr;
    if (!pause) return false;
    pause->OnQuitLevel(0, nullptr);
    return true;
  }

  void CheckFriendBeaten() override {
    if (KL3WellUIFX* display = GetWellUIFX()) display->CheckFriendBeaten();
  }

  // Falls back to the active store when GetIap finds none. True means the offer was handed to a
  // store; what the store made of it is not reported.
  bool ApplyOffer(KL3IapInfo* offer) override {
    KL3Iap* iap = GetIap() ? GetIap() : KL3Iap::Active();
    if (offer == nullptr || iap == nullptr) return false;
    iap->ApplyOffer(offer);
    return true;
  }

  void HideRatingButton() override {
    if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->HideRatingButton();
  }

  KL3FacebookLoginUI* GetFacebookLoginUI() override {
    auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
    return menu ? menu->GetSocialLogin() : nullptr;
  }

  void UpdateMapWaypointStates(bool silent) override {
    if (KL3Map* map = GetMap()) map->UpdateWaypointStates(silent);
  }

  // Prepare has to accept the trigger before the fade is requested. A refused trigger returns
  // false with the flow untouched, so the caller can go on with its next step. True means the
  // transition was requested, not that the scene has played.
  bool StartCutscene(const KL3CutsceneTriggerInfo& trigger) override {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* state = dynamic_cast<KL3CutsceneState*>(flow.FindState(KL3CutsceneState::kName));
    if (!state || !state->Prepare(trigger)) return false;
    flow.GoToState("fade", KL3CutsceneState::kName, "", nullptr, nullptr);
    return true;
  }

  KL3Map* GetMap() override {
    auto* mapState = dynamic_cast<KL3MapState*>(GetMapState());
    return mapState ? mapState->GetMap() : nullptr;
  }

  // The level is set before the transition, so the state already has it when it is entered. If the
  // game state is current, no fade is requested: going from level 4 to level 5 inside the game
  // rests on SetLevel(5) alone.
  void StartLevel(int32_t levelID) override {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    auto* game = dynamic_cast<KL3GameState*>(flow.FindState(KL3GameState::kName));
    if (!game) return;
    game->SetLevel(levelID);
    if (flow.GetCurrentState() != game) flow.GoToState("fade", KL3GameState::kName, "", nullptr, nullptr);
  }

  void OnMapProfileChanged() override {
    if (auto* map = dynamic_cast<KL3MapState*>(GetMapState())) map->OnProfileChanged();
  }

  void RefreshMenuBranding() override {
    if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->RefreshBranding();
  }

  // The value is a static of the menu's class, so it can be set while no menu state exists, and it
  // stays until the next write.
  void SetMenuReturnLevel(int32_t levelID) override { KL3MainMenuState::SetReturnLevel(levelID); }

  bool AreLinksEnabled() override { return KL3Branding::Instance().EnableURLs; }

  const std::string& GetLanguageScreen() override { return KL3Branding::Instance().LanguageScreen; }
};

// Lets the side menu hold the store screen through a base type without knowing KL3StoreUI. Each
// call makes a new screen, which the caller owns.
class SideMenuStorePort : public KL3SideMenuStorePort {
 public:
  std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore() override { return std::make_unique<KL3StoreUI>(); }
};

}  // namespace

namespace KL3AppPorts {

// KL3RulesPorts::Install ends up here too, so a start that runs that one needs no separate call. A
// repeated call only hands over the same four addresses.
void Install() {
  static AppPort port;
  static SideMenuStorePort stores;
  static KL3MapEditorPort mapEditors;
  static KL3SettingsScreenMaker settingsScreens;
  KL3AppPort::Install(&port);
  KL3SideMenuStorePort::Install(&stores);
  KL3MapEditingPort::Install(&mapEditors);
  KL3SettingsScreenPort::Install(&settingsScreens);
}

// The caller owns the display and deletes it through KL3WellDisplay, so that base must keep a
// virtual destructor.
std::unique_ptr<KL3WellDisplay> MakeWellDisplay(KL3Well* board) { return std::make_unique<KL3WellUIFX>(board); }

}  // namespace KL3AppPorts
