#pragma once
// The utilities through which the lower areas reach what stands above them:
// the server object, the screens and the application's states. Like those of
// base/utils.h they are defined in app (utils_app.cpp), which sees it all.

#include <cstdint>
#include <memory>

class KL3NotificationPopup;
class KL3ServerCopy;
class KL3SideMenuStore;
struct KL3CutsceneTriggerInfo;
struct KL3IapInfo;

namespace KL3Utils {

// The server object as the save store reads its copy of the save; null without one.
KL3ServerCopy* GetServerCopy();
// A new popup for the notification manager to show one notification in.
std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup();
// A new store screen for a side menu to own.
std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore();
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
