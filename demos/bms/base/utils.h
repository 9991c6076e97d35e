#pragma once
// The utilities base itself defines (base/utils.cpp): the host the
// application installs, the game's constants, time, the unlock-all flag, the
// registered states by name, popups shown or closed through the popup
// manager, the localised web links and the languages the game offers. Each
// area above declares its own in a header of its own (gamedata/utils_data.h,
// save/progress.h, board/utils_board.h, ui/utils_ui.h, social/utils_social.h);
// what reaches above the area that asks is in base/utils_above.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Achievements;
class KL3DownloadManager;
class KL3DownloadManagerUI;
class KL3GameConstants;
class KL3GameConstant;
class KL3Iap;
class KL3NotificationManager;
class KL3Server;
class WindowHandler;
namespace gameflow {
class GameState;
class UIPopup;
}  // namespace gameflow

// What the utilities ask of the game's application. The application installs
// itself; tests install a host of their own. Without a host the utilities
// answer as the game does before its application exists.
class KL3UtilsHost {
 public:
  virtual ~KL3UtilsHost() = default;
  virtual KL3GameConstants* GetGameConstants() { return nullptr; }
  // The language name the operating system reports.
  virtual std::string GetSystemLanguage() { return {}; }
  // Seconds since 1970-01-01 UTC.
  virtual int64_t GetTime();
  // The game's server object; null unless the online settings name a social service.
  virtual KL3Server* GetServer() { return nullptr; }
  // The queue notifications go to while there is no application.
  virtual KL3NotificationManager* GetNotificationManager() { return nullptr; }
  // The purchase manager while there is no application.
  virtual KL3Iap* GetStandInIap() { return nullptr; }
  // The game counters while there is no application.
  virtual Achievements* GetStandInAchievements() { return nullptr; }
  // The download manager and the download screen while there is no application.
  virtual KL3DownloadManager* GetStandInDownloadManager() { return nullptr; }
  virtual KL3DownloadManagerUI* GetStandInDownloadScreen() { return nullptr; }
  // The player's own friend code once logged in to the server; 0 before.
  virtual int64_t GetMyFriendCode() { return 0; }
  // The window handler links open through while there is no application.
  virtual WindowHandler* GetStandInWindowHandler() { return nullptr; }
  // Whether the game has a connection; the game itself never has one.
  virtual bool IsOnline() { return false; }
};

namespace KL3Utils {

// The host is not owned; null removes it.
void SetHost(KL3UtilsHost* host);
KL3UtilsHost* GetHost();

// ---- constants and time ----
// The game makes a server object only when the online settings name a social
// service; no outside game-services object exists.
KL3Server* GetServer();
void* GetRemoteServices();
// False: the window's controls (full-screen settings, the exit button) show.
bool HideWindowControls();
KL3GameConstants* GetGameConstants();
// A constant's value; before the constants are registered, its declared default.
float GetConstant(KL3GameConstant KL3GameConstants::*constant);
int32_t GetConstantInt(KL3GameConstant KL3GameConstants::*constant);

int64_t GetSecondsPerMinute();
int64_t GetSecondsPerHour();
int64_t GetSecondsPerDay();
int64_t GetTime();
int32_t GetIntMax();

bool IsUnlockAll();
void SetUnlockAll(bool on);

const std::string& GetEmptyString();
// Fails when the target exists.
bool CopyFile(const std::string& source, const std::string& target);

// ---- registered states ----
gameflow::GameState* GetGameState();
gameflow::GameState* GetMapState();
gameflow::GameState* GetMainMenuState();

// ---- web links ----
// Opens the localised text of the key in the browser. Only an http or https
// address is opened, and never through a shell: a language archive cannot
// make the game open a file or start a program. A text that is no web
// address, or none, is logged and opens nothing.
void OpenLocalizedLink(const std::string& key);
void OpenTermsLink();
void OpenVendrelPcLink();
void OpenPrivacyLink();
void OpenVideoLink();
// Two lower-case hex digits a byte, no separators.
std::string ToHex(const uint8_t* bytes, size_t length);


// ---- popups ----
// Hides a popup the popup manager holds, by its root's name, and then, while
// the UI still holds the root, drops the handlers of the root and all its
// children and stops its movers. Nothing for another popup or null.
void ClosePopup(gameflow::UIPopup* popup);
// Settled: shown and no mover of the root runs (not sliding in or out).
bool IsPopupShown(gameflow::UIPopup* popup, bool settled);
// Busy: a mover of the root runs or the show or hide transition does; a busy
// popup ignores its close buttons and presses outside it.
bool IsPopupBusy(const gameflow::UIPopup* popup);

// ---- languages ----
// The eighteen languages the game offers.
const std::vector<std::string>& GetOfferedLanguages();
bool IsOfferedLanguage(const std::string& name);

}  // namespace KL3Utils
