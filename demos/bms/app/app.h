#pragma once
// The game's application: the engine's start-up with the game's archives,
// save store, fonts, sprite loading and sound map, then the loading state,
// which hands over to CreateServices and RegisterStates; the game's part of
// every frame (pacing, the profile's deferred save, the services' ticks);
// and the shutdown that counts an unfinished level as a failed attempt.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/utils.h"
#include "engine/app/game_app.h"

namespace gameflow {
class UIPopup;
}

class KL3Ads;
class KL3AppParameters;
class KL3CutscenePlayer;
class KL3DataConflictUI;
class DownloadSaveLink;
class KL3DownloadManager;
class KL3DownloadManagerUI;
class KL3EventTracker;
class KL3GameCheats;
class KL3GameConstants;
class KL3Iap;
class KL3NotificationManager;
class KL3RatingUI;
class KL3UIManager;

// What the command line asks: items name[value] separated by ',' or '|',
// names without case: Scale (a percentage, at least 20 %), width, height.
// A first item split_tool[configuration] runs the resource split tool at the
// end of loading and quits; split_output[folder] names where it writes (the
// user folder's "split/" without it).
struct KL3CommandLine {
  float m_Scale = 0.0f;
  bool m_HasScale = false;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  bool m_HasSize = false;  // a width or a height was given
  bool m_RunSplitTool = false;
  std::string m_SplitToolConfig;
  std::string m_SplitToolOutput;
};
KL3CommandLine KL3ParseCommandLine(const std::string& text, int32_t width, int32_t height);

class KL3App : public GameApp, public KL3UtilsHost, public KL3AppServices {
 public:
  static constexpr int32_t kReferenceWidth = 1366;
  static constexpr int32_t kReferenceHeight = 768;
  static constexpr const char* kArchive = "kl3.arc";
  static constexpr const char* kExtraArchive = "ce_kl3.arc";
  static constexpr const char* kSoundMap = "infos/soundmap.lua";

  using SleepFunc = void (*)(int32_t milliseconds);

  KL3App(WindowHandler* windowHandler, const std::string& userScriptPath, const std::string& logPath,
         const app::AppPorts* ports = nullptr);
  ~KL3App() override;

  // The program's run over this application (which it deletes): the
  // configuration, the window at the profile's size, the start-up and the
  // frames; 1 when the window cannot be made or the start-up fails.
  static int32_t Run(KL3App* app, const std::string& commandLine, int32_t frameLimit = 0);

  bool Init() override;
  bool Shutdown() override;
  bool Tick() override;
  bool IsCollectorsEdition() override;
  void SetVersion(int32_t major, int32_t minor) override;
  void UpdateWindowTitle(const std::string& key) override;
  void OnInitFonts() override;
  void OnInitSprites() override;
  void OnInitConsole() override;
  void OnPostInit() override;
  std::string GetSaveFileName() override;
  void MountArchives() override;
  bool HasContent() override { return m_ContentMounted; }
  bool AllowsFullscreen() override { return true; }
  bool StartsFullscreen() override { return false; }
  // The default window shrinks to the work area; a chosen size or scale is kept.
  bool FitsWindowToWorkArea() override { return !m_CommandLine.m_HasSize && !m_CommandLine.m_HasScale; }
  bool UsesUIVersions() override { return false; }
  std::string GetCheatProfilePrefix() override { return IsDeveloperBuild() ? m_CheatProfilePrefix : std::string(); }
  virtual bool AreCheatsEnabled();
  bool IsDeveloperBuild() override { return AreCheatsEnabled(); }
  bool CheatsAllowed() override { return AreCheatsEnabled(); }
  GameRMS* CreateRMS() override;
  Achievements* CreateAchievements() override;
  void UnloadAll() override;

  // Called by the loading state at its end, in this order.
  void CreateServices();
  // The online parts the settings give addresses for (KL3OnlineSettings).
  void StartOnlineServices();
  void RegisterStates();
  // The command line's split_tool run, then the program closes.
  void RunSplitToolAndQuit();
  // The two log hooks and the save-conflict dialog.
  void OpenMainMenu();
  void SetVerboseLogging(bool verbose) override;
  bool IsSocialEnabled() override;

  // Milliseconds a frame of that length sleeps: 4 under 8 ms, 2 under 10 ms.
  static int32_t PacingSleep(float dt);
  void SetSleepFunction(SleepFunc sleep) { m_Sleep = sleep; }
  // The command line's scale, applied once the window exists.
  void SetCommandLine(const KL3CommandLine& line) { m_CommandLine = line; }
  // Every log level stays on whatever the profile says (a test switch).
  void KeepLogLevels(bool on) { m_KeepLogLevels = on; }

  // KL3UtilsHost
  KL3GameConstants* GetGameConstants() override { return m_Constants.get(); }
  std::string GetSystemLanguage() override;
  KL3Server* GetServer() override { return m_Server.get(); }

  KL3Iap* GetIap() { return m_Iap.get(); }
  KL3EventTracker* GetEventTracker() { return m_EventTracker.get(); }
  KL3DownloadManagerUI* GetDownloadScreen() override { return m_DownloadScreen.get(); }
  // Filled when a content address is configured, or by a test; the manager
  // is initialised as it comes in, and its queue travels in the save.
  KL3DownloadManager* GetDownloadManager() { return m_DownloadManager.get(); }
  void SetDownloadManager(std::unique_ptr<KL3DownloadManager> manager);
  KL3UIManager* GetUIManager() { return m_UIManager.get(); }
  KL3CutscenePlayer* GetCutscenePlayer() override { return m_CutscenePlayer.get(); }
  KL3DataConflictUI* GetDataConflictUI() { return m_DataConflict.get(); }
  KL3RatingUI* GetRatingUI() override { return m_Rating.get(); }
  KL3AppParameters* GetParameters() override { return m_Parameters.get(); }
  KL3NotificationManager* GetNotificationManager() { return m_Notifications.get(); }
  KL3Ads* GetAds() { return m_Ads.get(); }
  // The cheat board's slot: filled once loading ends when cheats are allowed.
  KL3GameCheats* GetCheats() { return m_Cheats.get(); }
  bool IsRunning() const { return m_Running; }
  bool HaveServicesStarted() const { return m_ServicesStarted; }
  // A message for the player, shown in the game's popup once the title or the
  // map is up.
  void PostNotice(const std::u16string& title, const std::u16string& text);
  bool HasAdvertisingStarted() const { return m_AdvertisingStarted; }
  float GetElapsedTime() const { return m_ElapsedTime; }

 protected:
  // One archive mounted at the end of the search order; tests record it.
  virtual bool MountArchive(const std::string& path);

 private:
  // The notices waiting for the title or the map (the store's corrupt-save
  // message among them), in the game's popup.
  void ShowPendingNotices();
  void AttachServerToRecords(KL3Server* server);
  std::deque<std::pair<std::u16string, std::u16string>> m_Notices;
  gameflow::UIPopup* m_NoticePopup = nullptr;
  bool m_Running = false;
  bool m_ContentMounted = false;
  bool m_ServicesStarted = false;
  std::unique_ptr<KL3Iap> m_Iap;
  std::unique_ptr<KL3EventTracker> m_EventTracker;
  std::unique_ptr<KL3DownloadManagerUI> m_DownloadScreen;
  std::unique_ptr<KL3DownloadManager> m_DownloadManager;
  // The download queue's place in the save store; goes before the manager.
  std::unique_ptr<DownloadSaveLink> m_DownloadSaveLink;
  std::unique_ptr<KL3UIManager> m_UIManager;
  std::unique_ptr<KL3CutscenePlayer> m_CutscenePlayer;
  std::unique_ptr<KL3DataConflictUI> m_DataConflict;
  std::unique_ptr<KL3RatingUI> m_Rating;
  std::unique_ptr<KL3GameConstants> m_Constants;
  std::unique_ptr<KL3AppParameters> m_Parameters;
  std::unique_ptr<KL3NotificationManager> m_Notifications;
  std::unique_ptr<KL3Ads> m_Ads;
  std::unique_ptr<KL3GameCheats> m_Cheats;
  // The game server object's slot: the game leaves it empty.
  std::unique_ptr<KL3Server> m_Server;
  float m_ElapsedTime = 0.0f;
  bool m_AdvertisingStarted = false;
  KL3CommandLine m_CommandLine;
  SleepFunc m_Sleep;
  bool m_KeepLogLevels = false;
  // Profiles whose name begins with it are developer profiles.
  std::string m_CheatProfilePrefix = "bmsdev0042";
};
