#pragma once
// The application object: exactly one exists while the program runs. It owns
// the window handler, the configuration, the save store and the engine's
// objects around them; it runs the start-up, one frame per Tick, the reload of
// all content on request and the ordered shutdown. Nearly every step is
// virtual so the game's own application can replace or extend it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/app_audio_host.h"
#include "engine/app/app_game_flow_host.h"
#include "engine/app/app_callbacks.h"
#include "engine/app/game_rms.h"
#include "engine/app/ports/app_ports.h"
#include "engine/script/state_holder.h"
#include "engine/util/delegate.h"
#include "engine/util/frame_timer.h"

class Achievements;
class AppDialog;
class GameScript;
class GameSettings;
class WindowHandler;

namespace camera {
class AbstractCamera;
}
namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui

class GameApp : public app::AppCallbacks, public GameRMSHost {
 public:
  using ShutdownCallback = void (*)();
  // Called with (event, 0): 2 when the shutdown starts, 3 when it has ended.
  using Listener = util::Delegate2<int32_t, int32_t>;

  static constexpr int32_t kShutdownStartEvent = 2;
  static constexpr int32_t kShutdownEndEvent = 3;

  // Takes the handler. Opens the log at logPath. The user script path is kept
  // for the game. Ports other than the defaults are for tests and for
  // stand-ins of the parts that have not joined yet; a null bundle, or a null
  // port in it, means the default. The bundle is copied, the ports are not.
  GameApp(WindowHandler* windowHandler, const std::string& userScriptPath, const std::string& logPath,
          const app::AppPorts* ports = nullptr);
  ~GameApp() override;
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The one application object; null before it is made and after it is gone.
  static GameApp* Instance();

  virtual bool Init();
  virtual bool Shutdown();
  // False when the program must end.
  virtual bool Tick();
  virtual void UpdateLoadingScreen(int32_t ignored);
  // Ends the window for good: the program stops after this frame.
  virtual bool OnSuspend();
  virtual bool OnResume();
  virtual void RequestReload();
  virtual bool IsCollectorsEdition() { return false; }
  virtual bool IsDeluxe() { return false; }
  virtual bool IsSurveyBuild() { return false; }
  virtual bool IsStreamBuild() { return false; }
  virtual bool SavesOnShutdown() { return true; }
  virtual bool CreatesAchievements() { return true; }
  virtual bool KeepsAchievementsOnReload() { return false; }
  virtual void SetVersion(int32_t major, int32_t minor);
  virtual void UpdateWindowTitle(const std::string& key);
  virtual std::string GetTitleKey() { return "GAME_TITLE"; }
  virtual void OnInitFonts() = 0;
  virtual void OnInitSprites() = 0;
  virtual void OnInitConsole() = 0;
  virtual void OnPostInit() = 0;
  std::string GetSaveFileName() override = 0;
  virtual void MountArchives() = 0;
  // False once MountArchives found the game's content missing: the rest of
  // the configuration, which reads from it, is skipped.
  virtual bool HasContent() { return true; }
  virtual void CheckDisplayRequests();
  virtual void ShowNextWarning();
  virtual bool DefersWarnings() { return false; }
  virtual bool WarnsWithoutSound() { return false; }
  virtual int32_t GetLowSpecThreshold() { return 0; }
  virtual bool AllowsFullscreen() { return true; }
  virtual bool StartsFullscreen() { return false; }
  virtual bool AllowsNarrowWindow() { return false; }
  // Whether a window of the default size that would not fit the work area
  // with its frame opens smaller instead (one larger than the desktop goes to
  // the full screen as before); a size the player chose stays.
  virtual bool FitsWindowToWorkArea() { return false; }
  virtual bool HasWindowFrame() { return true; }
  bool PausesWhenInactive() override { return true; }
  // Only a developer build knows a name that unlocks the cheats.
  std::string GetCheatProfilePrefix() override { return IsDeveloperBuild() ? "vendrel_cheat_" : std::string(); }
  virtual bool IsCheatProfile();
  virtual bool IsDeveloperBuild() { return false; }
  // Whether the developer's cheat panel may run; players never get it.
  virtual bool CheatsAllowed() { return false; }
  // Whether loaded panels pass through the per-version replacement.
  virtual bool UsesUIVersions() { return true; }
  std::string GetLanguageFilePath(const std::string& language) override;
  std::string GetDefaultLanguage() override { return "english"; }
  virtual bool HasMainMenu() { return true; }
  virtual std::string GetFontsFile() { return "fonts/fonts.lua"; }
  // Through the settings object; without one, the window switches by itself.
  void ToggleFullscreen() override;
  virtual void RefreshSettingsPopup();
  virtual void OnDeviceReset() {}
  virtual std::string GetMoreGamesName() { return "more_games"; }
  virtual bool ForcesGameLinks() { return false; }
  virtual bool DefersMoreGamesSprites() { return true; }
  virtual bool UsesLocalizedFolders() { return true; }
  virtual void LocalizePath(std::string& path);
  virtual void OpenDialog(int32_t kind);
  virtual void CloseDialog();
  virtual bool IsQuitRequested();
  virtual bool UsesVersionTags() { return true; }
  virtual bool AddsBuildTags() { return UsesVersionTags(); }
  // Runs only while there is no save store.
  virtual void LoadConfig(const std::string& path);
  virtual bool InitGraphics();
  virtual void CreateScriptAPI();
  virtual GameRMS* CreateRMS();
  virtual Achievements* CreateAchievements();
  virtual GameSettings* CreateSettings();
  virtual AppDialog* CreateDialog(int32_t /*kind*/) { return nullptr; }
  virtual std::string ChooseLanguage();
  virtual void UnloadAll();
  virtual void CreateDefaultStates();
  virtual void BuildVersionTags();
  // False lets the main menu's quit button ask for confirmation.
  virtual bool OnQuitPressed(int32_t /*a*/, int32_t /*b*/) { return false; }

  // Fields of the table Config of "config.ini"; the default when there is no
  // such table or field, or the field has another type.
  std::string GetConfigString(const std::string& key, const std::string& defaultValue);
  int32_t GetConfigInt(const std::string& key, int32_t defaultValue);
  // As GetConfigInt; a number outside low..high is refused with one bad-data
  // line naming the file and the key, and the default is used.
  int32_t GetConfigIntInRange(const std::string& key, int32_t defaultValue, int32_t low, int32_t high);
  bool GetConfigBool(const std::string& key, bool defaultValue);

  // Each kind at most once.
  void QueueWarning(int32_t kind);
  // The string-table key of a warning kind.
  static std::string GetWarningKey(int32_t kind);
  // Whether a window of that client size fits the screen with its frame;
  // narrow: it does not, but a 4:3 window of the same height would.
  bool CanSupportWindowedMode(uint32_t width, uint32_t height, uint32_t screenWidth, uint32_t screenHeight,
                              bool& narrow);
  // The largest size of the window's own shape within the area; false, and
  // the size as it was, when it fits already or the area has no room.
  static bool FitWindowInArea(int32_t& width, int32_t& height, int32_t areaWidth, int32_t areaHeight);
  // Before the window manager has framed the window its frame is not known:
  // room enough for a title bar and the borders is kept instead.
  static constexpr int32_t kUnknownFrameWidth = 16;
  static constexpr int32_t kUnknownFrameHeight = 40;
  // Picks the mode with its fallbacks and creates the device window; false
  // when neither full screen nor a window can be had.
  bool SetupWindow();
  // With the window handler's forced-inactive flag, or in full screen without
  // the focus: sleeps 100 ms and answers true.
  static bool SleepWhileInactive();
  // Sleeps 100 ms, then resumes unless the window is still away.
  void TryResume();

  // Early ones run at the start of the shutdown, the others at its end; each
  // group from the last added to the first.
  void AddShutdownCallback(ShutdownCallback callback, bool early);
  void AddListener(const Listener& listener);
  void AddSpriteList(const std::string& file) { m_SpriteLists.push_back(file); }
  const std::vector<std::string>& GetSpriteLists() const { return m_SpriteLists; }

  // Tests drive the frame with a timer and a clock of their own.
  void SetTimeSources(util::FrameTimer* timer, util::FrameTimer::ClockFunc clock);

  WindowHandler* GetWindowHandler() { return m_WindowHandler; }
  GameSettings* GetSettings() { return m_Settings; }
  Achievements* GetAchievements() { return m_Achievements; }
  GameScript* GetScriptAPI() { return m_ScriptAPI; }
  camera::AbstractCamera* GetCamera() { return m_Camera; }
  // The areas this application reaches, for the script API that works on its behalf.
  const app::AppPorts& GetPorts() const { return m_Ports; }
  AppDialog* GetDialog() { return m_Dialog; }
  const std::string& GetUserScriptPath() const { return m_UserScriptPath; }
  const std::string& GetConfiguredSaveFileName() const { return m_SaveFileName; }
  const std::vector<int32_t>& GetWarnings() const { return m_Warnings; }
  bool IsInitialising() const { return m_Initialising; }
  bool IsInitialised() const { return m_Initialised; }
  bool IsReloadRequested() const { return m_ReloadRequested; }

  // The window handler's requests.
  bool IsFullscreen() override { return m_FullScreen; }
  // The settings object's switch records the new mode here.
  void SetFullscreenState(bool on) { m_FullScreen = on; }
  bool IsShuttingDown() override { return m_ShuttingDown; }
  void RefreshPixelOffsets(bool fullscreen) override;
  bool ReapplyFullscreenSetting() override;
  void SetFocusReturnTime(float time) override;
  bool HasGameState() override;
  bool StateResumesAudioOnFocus() override;
  bool StatePausesOnFocusLoss(bool fullscreen) override;
  void NotifyStateFocusGained() override;
  void NotifyStateFocusLost() override;
  bool IsAudioPaused() override;
  void PauseAudio() override;
  void ResumeAudio() override;
  void SwapAudioDevice(const std::string& deviceId) override;
  bool IsGraphicsSwitchingWindow() override;
  bool TestGraphicsCooperativeLevel() override;
  void SetGraphicsWindowSize(int32_t width, int32_t height) override;
  void ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) override;
  void ReleaseGraphicsResources() override;
  bool GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) override;
  bool GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) override;
  void ForbidPortraitFullscreen() override;
  bool ShowQuitConfirmation(const std::u16string& messageKey) override;

  // The save store's requests.
  GameRMS* GetRMS() override { return m_RMS; }
  std::string GetSaveFolder() override;
  std::u16string GetString(const std::string& key) override;
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
  void SetLanguageRules(const std::string& language) override;

 protected:
  app::RenderPort& Render() { return *m_Ports.render; }
  app::TextPort& Text() { return *m_Ports.text; }
  friend class app::AppAudioHost;
  friend class app::AppGameFlowHost;
  app::UIPort& UI() { return *m_Ports.ui; }
  app::GameFlowPort& GameFlow() { return *m_Ports.gameFlow; }
  app::AudioPort& Audio() { return *m_Ports.audio; }
  app::SystemPort& System() { return *m_Ports.system; }
  // The timer the frames are measured with (a test's own, or the program's).
  util::FrameTimer& GetFrameTimer() { return *m_Timer; }

  camera::AbstractCamera* m_Camera = nullptr;
  WindowHandler* m_WindowHandler = nullptr;
  script::StateHolder m_Config;
  ui::UIWidget* m_LoadingPanel = nullptr;
  ui::UIProgress* m_LoadingProgress = nullptr;
  int32_t m_LoadingCount = 0;
  int32_t m_LoadingTotal = 1000;
  bool m_LoadingScreenOff = false;
  bool m_Initialising = false;
  Achievements* m_Achievements = nullptr;
  GameScript* m_ScriptAPI = nullptr;
  GameRMS* m_RMS = nullptr;
  GameSettings* m_Settings = nullptr;
  AppDialog* m_Dialog = nullptr;
  std::string m_SaveFileName = "vdl";
  bool m_FullScreen = false;
  bool m_WindowTooBig = false;
  bool m_Portrait = false;
  std::vector<int32_t> m_Warnings;
  struct ShutdownEntry {
    ShutdownCallback callback;
    bool early;
  };
  std::vector<ShutdownEntry> m_ShutdownCallbacks;
  bool m_Initialised = false;
  bool m_ShuttingDown = false;
  bool m_ReloadRequested = false;
  std::vector<std::string> m_SpriteLists;
  std::vector<Listener> m_Listeners;

 private:
  // The client width becomes the 4:3 width of its height.
  void NarrowWindow();
  // A window no larger than the desktop that would not fit the work area with
  // its frame gets the largest size of its shape that does.
  void FitWindowToWorkArea();
  static void LoadingScreenCallback(void* app);
  void RenderLoadingFrame();
  void LoadStringTable();
  void RunShutdownCallbacks(bool early);
  void SendEvent(int32_t event);

  app::AppPorts m_Ports;
  app::AppAudioHost m_AudioHost{*this};
  app::AppGameFlowHost m_GameFlowHost{*this};
  std::string m_UserScriptPath;
  // "SaveFolder" of the configuration, ending in '/'; empty leaves the handler's.
  std::string m_ConfiguredSaveFolder;
  // The configuration's version tags, kept so every start-up registers them
  // after the edition and build tags.
  std::vector<std::string> m_ConfigVersionTags;
  util::FrameTimer* m_Timer;
  util::FrameTimer::ClockFunc m_Clock;
  double m_LastLoadingFrame = -1.0;
  // The small-screen correction is logged once in a run.
  bool m_SmallScreenLogged = false;
};

// The program's run: the configuration, the window, the start-up, frames until
// the application says stop, the shutdown, and the object deleted. Takes the
// application. A frame limit above 0 closes the window after that many frames.
// 1 when the window cannot be made or the start-up fails (the start-up is
// then still shut down in order), else 0.
int32_t RunGameApp(GameApp* app, const std::string& className, const std::string& title, int32_t width,
                   int32_t height, int32_t frameLimit = 0);
