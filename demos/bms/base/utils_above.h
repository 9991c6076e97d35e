#pragma once
// The utilities through which the lower areas reach what stands above them:
// the application and its services, the server object, the screens and the
// application's states. Each asks the application's port (base/app_port.h),
// which app installs as it starts; without it they answer null, false or
// nothing.

#include <cstdint>
#include <memory>

#include <string>

class Achievements;
class KL3Ads;
class KL3DataConflictUI;
class KL3DownloadManager;
class KL3DownloadManagerUI;
class KL3EventTracker;
class KL3FacebookLoginUI;
class KL3HowToPlayUI;
class KL3Iap;
class KL3Map;
class KL3NotificationManager;
class KL3NotificationPopup;
class KL3ServerCopy;
class KL3StoreUI;
class KL3UIManager;
class KL3Well;
class KL3WellUIFX;
struct KL3CutsceneTriggerInfo;
struct KL3IapInfo;

namespace KL3Utils {

// ---- the application and its services ----
// The application's, else the host's stand-in; null without either.
KL3Iap* GetIap();
KL3EventTracker* GetEventTracker();
KL3Ads* GetAds();
KL3UIManager* GetUIManager();
KL3NotificationManager* GetNotificationManager();
// Queues a notification with its header and body keys; nothing without a manager.
void QueueNotification(int32_t kind, const char* header, const char* body);
KL3DataConflictUI* GetDataConflictUI();
Achievements* GetAchievements();
// The application's, else the host's stand-in; null without either. The
// application makes one only when the online settings name a content address.
KL3DownloadManager* GetDownloadManager();
KL3DownloadManagerUI* GetDownloadScreen();

// ---- the states and their screens ----
// The game state's board, else the newest board; null while there is none.
KL3Well* GetWell();
// The board's in-level display; null without a board.
KL3WellUIFX* GetWellUIFX();
// The store of the current state's side menu: the in-level display's in
// "game", the map's in "map"; null in any other state.
KL3StoreUI* GetStoreUI();
// The how-to-play screen of the main menu's settings; null before the menu has made them.
KL3HowToPlayUI* GetHowToPlayUI();
// The map state's world map; null without the state or its map.
KL3Map* GetMap();
// Starts the level in the game state: at once without a board, else on the
// state's next tick, switching to "game" behind a fade from any other
// screen; nothing without the state.
void StartLevel(int32_t levelID);
// The map state takes the newly chosen profile; nothing without the state.
void OnMapProfileChanged();
// The main menu state shows the edition's logo and title again; nothing
// without the state.
void RefreshMenuBranding();
// The level the main menu state goes back to on its next entry (a negative
// one reopens the expert levels); kept without the state too.
void SetMenuReturnLevel(int32_t levelID);
// The main menu's social login screen; null before the menu exists.
KL3FacebookLoginUI* GetFacebookLoginUI();

// ---- the edition's branding ----
// Whether the edition links to the web (the settings' About button).
bool AreLinksEnabled();
// The language screen's popup; empty for the game's own.
const std::string& GetLanguageScreen();

// ---- the screens ----

// The server object as the save store reads its copy of the save; null without one.
KL3ServerCopy* GetServerCopy();
// A new popup for the notification manager to show one notification in.
std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup();
// Shows the how-to-play screen from that page; nothing before the menu has made it.
void ShowHowToPlay(int32_t page, bool arrows);
// The in-level display asks whether to leave the level, as its pause menu's
// Leave level does (yes counts a failed attempt and goes to the map); false,
// asking nothing, without one.
bool AskLeaveLevel();
// The in-level display looks again at the friends the score has beaten; nothing without one.
void CheckFriendBeaten();
// Grants the offer through the purchase manager (else the active one); false,
// granting nothing, without an offer or a manager.
bool ApplyOffer(KL3IapInfo* offer);
// The main menu hides its rating button; nothing without the menu state.
void HideRatingButton();
// The world map's waypoints take their states anew; nothing without the map.
void UpdateMapWaypointStates(bool silent);
// Prepares the cutscene state for the trigger and goes to it behind a fade;
// false, staying, without the state or when it refuses the trigger.
bool StartCutscene(const KL3CutsceneTriggerInfo& trigger);

}  // namespace KL3Utils
