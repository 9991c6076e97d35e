#pragma once
// What the game's lower areas ask of the application, its states and their
// screens: the port the utilities of base/utils_above.h go through. The
// application installs its own as it starts; until then these defaults
// answer, and each says once which action or answer it drops.

#include <cstdint>
#include <memory>
#include <string>

#include "demos/bms/base/notification_popup.h"
#include "demos/bms/base/port.h"
#include "demos/bms/base/utils.h"

class KL3AppServices;
class Achievements;
class KL3Ads;
class KL3App;
class KL3DataConflictUI;
class KL3DownloadManager;
class KL3DownloadManagerUI;
class KL3EventTracker;
class KL3FacebookLoginUI;
class KL3HowToPlayUI;
class KL3Iap;
class KL3Map;
class KL3NotificationManager;
class KL3ServerCopy;
class KL3StoreUI;
class KL3UIManager;
class KL3Well;
class KL3WellUIFX;
struct KL3CutsceneTriggerInfo;
struct KL3IapInfo;


class KL3AppPort : public KL3Port<KL3AppPort> {
 public:
  static constexpr const char* kPortName = "KL3AppPort";
  virtual ~KL3AppPort() = default;

  // The services the application owns; null without it.
  virtual KL3AppServices* GetAppServices() {
    LogMissing("give the application's services");
    return nullptr;
  }
  // The application's, else the host's stand-in; null without either.
  virtual KL3Iap* GetIap() {
    LogMissing("give the purchase manager");
    return nullptr;
  }
  virtual KL3EventTracker* GetEventTracker() {
    LogMissing("give the event tracker");
    return nullptr;
  }
  virtual KL3Ads* GetAds() {
    LogMissing("give the advertising object");
    return nullptr;
  }
  virtual KL3UIManager* GetUIManager() {
    LogMissing("give the game UI manager");
    return nullptr;
  }
  virtual KL3NotificationManager* GetNotificationManager() {
    LogMissing("give the notification manager");
    return nullptr;
  }
  virtual KL3DataConflictUI* GetDataConflictUI() {
    LogMissing("give the save-conflict dialog");
    return nullptr;
  }
  virtual Achievements* GetAchievements() {
    LogMissing("give the achievements");
    return nullptr;
  }
  // The application's, else the host's stand-in; null without either. The
  // application makes one only when the online settings name a content address.
  virtual KL3DownloadManager* GetDownloadManager() {
    LogMissing("give the download manager");
    return nullptr;
  }
  virtual KL3DownloadManagerUI* GetDownloadScreen() {
    LogMissing("give the download screen");
    return nullptr;
  }
  // The game state's board, else the newest board; null while there is none.
  virtual KL3Well* GetWell() {
    LogMissing("give the board");
    return nullptr;
  }
  // The board's in-level display; null without a board.
  virtual KL3WellUIFX* GetWellUIFX() {
    LogMissing("give the in-level display");
    return nullptr;
  }
  // The store of the current state's side menu: the in-level display's in
  // "game", the map's in "map"; null in any other state.
  virtual KL3StoreUI* GetStoreUI() {
    LogMissing("give the side menu's store");
    return nullptr;
  }
  // The how-to-play screen of the main menu's settings; null before the menu has made them.
  virtual KL3HowToPlayUI* GetHowToPlayUI() {
    LogMissing("give the how-to-play screen");
    return nullptr;
  }
  // The map state's world map; null without the state or its map.
  virtual KL3Map* GetMap() {
    LogMissing("give the world map");
    return nullptr;
  }
  // Starts the level in the game state: at once without a board, else on the
  // state's next tick, switching to "game" behind a fade from any other
  // screen; nothing without the state.
  virtual void StartLevel(int32_t /*levelID*/) { LogMissing("start a level"); }
  // The map state takes the newly chosen profile; nothing without the state.
  virtual void OnMapProfileChanged() { LogMissing("give the map the new profile"); }
  // The main menu state shows the edition's logo and title again; nothing
  // without the state.
  virtual void RefreshMenuBranding() { LogMissing("refresh the main menu's branding"); }
  // The level the main menu state goes back to on its next entry (a negative
  // one reopens the expert levels); kept without the state too.
  virtual void SetMenuReturnLevel(int32_t /*levelID*/) { LogMissing("keep the main menu's return level"); }
  // The main menu's social login screen; null before the menu exists.
  virtual KL3FacebookLoginUI* GetFacebookLoginUI() {
    LogMissing("give the social login screen");
    return nullptr;
  }
  // Whether the edition links to the web (the settings' About button).
  virtual bool AreLinksEnabled() {
    LogMissing("tell whether the edition links to the web");
    return false;
  }
  // The language screen's popup; empty for the game's own.
  virtual const std::string& GetLanguageScreen() {
    LogMissing("name the language screen");
    return KL3Utils::GetEmptyString();
  }
  // The server object as the save store reads its copy of the save; null without one.
  virtual KL3ServerCopy* GetServerCopy() {
    LogMissing("give the server's copy of the save");
    return nullptr;
  }
  // A new popup for the notification manager to show one notification in.
  virtual std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup() {
    LogMissing("make a notification popup");
    return nullptr;
  }
  // Shows the how-to-play screen from that page; nothing before the menu has made it.
  virtual void ShowHowToPlay(int32_t /*page*/, bool /*arrows*/) { LogMissing("show how to play"); }
  // The in-level display asks whether to leave the level, as its pause menu's
  // Leave level does (yes counts a failed attempt and goes to the map); false,
  // asking nothing, without one.
  virtual bool AskLeaveLevel() {
    LogMissing("ask to leave the level");
    return false;
  }
  // The in-level display looks again at the friends the score has beaten; nothing without one.
  virtual void CheckFriendBeaten() { LogMissing("check the friends the score has beaten"); }
  // Grants the offer through the purchase manager (else the active one); false,
  // granting nothing, without an offer or a manager.
  virtual bool ApplyOffer(KL3IapInfo* /*offer*/) {
    LogMissing("grant a store offer");
    return false;
  }
  // The main menu hides its rating button; nothing without the menu state.
  virtual void HideRatingButton() { LogMissing("hide the rating button"); }
  // The world map's waypoints take their states anew; nothing without the map.
  virtual void UpdateMapWaypointStates(bool /*silent*/) { LogMissing("update the map's waypoints"); }
  // Prepares the cutscene state for the trigger and goes to it behind a fade;
  // false, staying, without the state or when it refuses the trigger.
  virtual bool StartCutscene(const KL3CutsceneTriggerInfo& /*trigger*/) {
    LogMissing("start a cutscene");
    return false;
  }
};
