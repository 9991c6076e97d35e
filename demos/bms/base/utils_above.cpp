/*
 * Forwards each request to whatever KL3AppPort::Get() returns, so the lower areas need only this
 * header and not the application's own. The port is looked up again on every call and no result is
 * kept here, so callers get the port's current answer and should not assume that an earlier
 * pointer is still valid. Get()'s result is used without a check, so it has to be usable whenever
 * one of these runs. QueueNotification is the one function with logic of its own, built on the
 * GetNotificationManager forward.
 */
#include "demos/bms/base/utils_above.h"

#include "demos/bms/base/app_port.h"
#include "demos/bms/base/app_services.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/notification_popup.h"

namespace KL3Utils {

KL3AppServices* GetAppServices() { return KL3AppPort::Get()->GetAppServices(); }
KL3Iap* GetIap() { return KL3AppPort::Get()->GetIap(); }
KL3EventTracker* GetEventTracker() { return KL3AppPort::Get()->GetEventTracker(); }
KL3Ads* GetAds() { return KL3AppPort::Get()->GetAds(); }
KL3UIManager* GetUIManager() { return KL3AppPort::Get()->GetUIManager(); }
KL3NotificationManager* GetNotificationManager() { return KL3AppPort::Get()->GetNotificationManager(); }
KL3DataConflictUI* GetDataConflictUI() { return KL3AppPort::Get()->GetDataConflictUI(); }
Achievements* GetAchievements() { return KL3AppPort::Get()->GetAchievements(); }
KL3DownloadManager* GetDownloadManager() { return KL3AppPort::Get()->GetDownloadManager(); }
KL3DownloadManagerUI* GetDownloadScreen() { return KL3AppPort::Get()->GetDownloadScreen(); }
KL3Well* GetWell() { return KL3AppPort::Get()->GetWell(); }
KL3WellUIFX* GetWellUIFX() { return KL3AppPort::Get()->GetWellUIFX(); }
KL3StoreUI* GetStoreUI() { return KL3AppPort::Get()->GetStoreUI(); }
KL3HowToPlayUI* GetHowToPlayUI() { return KL3AppPort::Get()->GetHowToPlayUI(); }
KL3Map* GetMap() { return KL3AppPort::Get()->GetMap(); }
void StartLevel(int32_t levelID) { KL3AppPort::Get()->StartLevel(levelID); }
void OnMapProfileChanged() { KL3AppPort::Get()->OnMapProfileChanged(); }
void RefreshMenuBranding() { KL3AppPort::Get()->RefreshMenuBranding(); }
void SetMenuReturnLevel(int32_t levelID) { KL3AppPort::Get()->SetMenuReturnLevel(levelID); }
KL3FacebookLoginUI* GetFacebookLoginUI() { return KL3AppPort::Get()->GetFacebookLoginUI(); }
bool AreLinksEnabled() { return KL3AppPort::Get()->AreLinksEnabled(); }
// Hands on the port's reference without copying it, so the string has to be one that outlives the
// call.
const std::string& GetLanguageScreen() { return KL3AppPort::Get()->GetLanguageScreen(); }
KL3ServerCopy* GetServerCopy() { return KL3AppPort::Get()->GetServerCopy(); }
// Ownership of the new popup passes to the caller.
std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup() { return KL3AppPort::Get()->MakeNotificationPopup(); }
void ShowHowToPlay(int32_t page, bool arrows) { KL3AppPort::Get()->ShowHowToPlay(page, arrows); }
bool AskLeaveLevel() { return KL3AppPort::Get()->AskLeaveLevel(); }
void CheckFriendBeaten() { KL3AppPort::Get()->CheckFriendBeaten(); }
bool ApplyOffer(KL3IapInfo* offer) { return KL3AppPort::Get()->ApplyOffer(offer); }
void HideRatingButton() { KL3AppPort::Get()->HideRatingButton(); }
void UpdateMapWaypointStates(bool silent) { KL3AppPort::Get()->UpdateMapWaypointStates(silent); }
bool StartCutscene(const KL3CutsceneTriggerInfo& trigger) { return KL3AppPort::Get()->StartCutscene(trigger); }

// The kind is fixed when the description is built and the two keys are filled in afterwards, so
// both must be set before Queue sees it.
void QueueNotification(int32_t kind, const char* header, const char* body) {
  KL3NotificationManager* notices = GetNotificationManager();
  // Leaves before a description is built, so callers need not test for a manager themselves.
  if (notices == nullptr) return;
  KL3NotificationDesc note(kind);
  note.m_HeaderKey = header;
  note.m_BodyKey = body;
  notices->Queue(note);
}

}  // namespace KL3Utils
