#pragma once
// Recording doubles around the application object: the services port, the
// window handler and the save store all write what was asked of them into one
// shared list, together with the application's own start-up log lines, so a
// test sees the whole sequence in order.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app_dialog.h"
#include "engine/app/app_services.h"
#include "engine/app/game_app.h"
#include "engine/app/game_rms.h"
#include "engine/app/window_handler.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"
#include "tests/util/temp_dir.h"

namespace apptest {

using Calls = std::vector<std::string>;

// True when every entry of `wanted` appears in `calls`, in that order.
inline ::testing::AssertionResult InOrder(const Calls& calls, const Calls& wanted) {
  size_t at = 0;
  for (const std::string& w : wanted) {
    const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(at), calls.end(), w);
    if (it == calls.end()) {
      std::string all;
      for (const std::string& c : calls) all += "\n  " + c;
      return ::testing::AssertionFailure() << "\"" << w << "\" missing after position " << at << " in:" << all;
    }
    at = static_cast<size_t>(it - calls.begin()) + 1;
  }
  return ::testing::AssertionSuccess();
}

inline int Count(const Calls& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

#define KL3_RECORD0(Name) \
  void Name() override { Add(#Name); }
#define KL3_RECORD_BOOL(Name) \
  void Name(bool on) override { Add(std::string(#Name " ") + (on ? "1" : "0")); }
#define KL3_RECORD_TEXT(Name) \
  void Name(const std::string& text) override { Add(#Name " " + text); }

class RecordingServices : public app::AppServices {
 public:
  explicit RecordingServices(Calls& calls) : m_Calls(calls) {}

  void Add(const std::string& call) { m_Calls.push_back(call); }

  KL3_RECORD0(CreateFontTextBuffer)
  bool HasGraphics() override { return m_Graphics; }
  KL3_RECORD0(NotifyGraphicsReload)
  KL3_RECORD_BOOL(SetRenderFlag)
  KL3_RECORD0(SetDefaultRenderStates)
  void ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                   bool stencilBuffer) override {
    Add("ClearScreen " + std::to_string(colour) + " " + std::to_string(depth) + " " + std::to_string(stencil) +
        " " + std::to_string(target) + std::to_string(depthBuffer) + std::to_string(stencilBuffer));
  }
  bool BeginScene() override {
    Add("BeginScene");
    return m_SceneBegins;
  }
  KL3_RECORD0(EndScene)
  KL3_RECORD0(Present)
  void DestroyGraphics() override {
    Add("DestroyGraphics");
    m_Graphics = false;
  }
  bool IsGraphicsSwitchingWindow() override { return false; }
  bool TestGraphicsCooperativeLevel() override { return true; }
  void SetGraphicsWindowSize(int32_t, int32_t) override { Add("SetGraphicsWindowSize"); }
  void ResetGraphicsDevice(int32_t, int32_t, bool) override { Add("ResetGraphicsDevice"); }
  bool GetBestWideScreenRes(int32_t&, int32_t&, bool) override { return false; }
  bool GetBest43ScreenRes(int32_t&, int32_t&, bool) override { return false; }
  KL3_RECORD0(ForbidPortraitFullscreen)
  KL3_RECORD0(ClearAlphaMasks)
  KL3_RECORD0(RenderQueuedTexts)
  KL3_RECORD0(ClearFontCustomDraws)
  KL3_RECORD0(ShutdownFonts)
  KL3_RECORD0(RenderDebugShapes)
  std::string LoadLanguageStrings(const std::string& language) override {
    Add("LoadLanguageStrings " + language);
    return m_LoadedLanguage == "*" ? language : m_LoadedLanguage;
  }
  KL3_RECORD0(ClearStringTable)
  std::u16string GetString(const std::string& key) override {
    for (const auto& [k, text] : m_Strings) {
      if (k == key) return util::Utf8ToWide(text);
    }
    return {};
  }
  bool HasLanguage(const std::string& name) override {
    return std::find(m_Languages.begin(), m_Languages.end(), name) != m_Languages.end();
  }
  KL3_RECORD_TEXT(SetLanguageRules)
  KL3_RECORD_TEXT(SetFontsFile)
  KL3_RECORD0(CreateSwearFilter)
  KL3_RECORD0(ClearAtlas)
  KL3_RECORD_TEXT(AddSpriteSet)
  KL3_RECORD0(ClearSprites)
  KL3_RECORD0(ReleaseAllResources)
  KL3_RECORD0(DeleteAllResources)

  void AddVersionTag(const std::string& tag, bool replaceAll) override {
    if (replaceAll) m_Tags.clear();
    if (replaceAll || std::find(m_Tags.begin(), m_Tags.end(), tag) == m_Tags.end()) m_Tags.push_back(tag);
  }
  void SetLoadingCallback(LoadingCallback callback, void* user) override {
    Add("SetLoadingCallback");
    m_LoadingCallback = callback;
    m_LoadingUser = user;
  }
  bool CallLoadingCallback() override {
    if (!m_LoadingCallback) return false;
    m_LoadingCallback(m_LoadingUser);
    return true;
  }
  ui::UIWidget* FindPanel(const std::string& name) override {
    Add("FindPanel " + name);
    return name == "loading" ? m_LoadingPanel : nullptr;
  }
  ui::UIWidget* FindChild(ui::UIWidget*, const std::string&) override { return nullptr; }
  ui::UIProgress* FindProgress(ui::UIWidget*, const std::string& name) override {
    Add("FindProgress " + name);
    return m_Progress;
  }
  void SetWidgetVisible(ui::UIWidget* widget, bool visible) override {
    Add(std::string("SetWidgetVisible ") + (visible ? "1" : "0"));
    widget->SetVisible(visible);
  }
  void SetWidgetText(ui::UIWidget*, const std::string& text) override { Add("SetWidgetText " + text); }
  void RenderWidget(ui::UIWidget*, bool forced) override { Add(std::string("RenderWidget ") + (forced ? "1" : "0")); }
  void SetProgress(ui::UIProgress* progress, float value, bool immediately) override {
    Add("SetProgress " + std::to_string(value) + (immediately ? " now" : " animated"));
    progress->SetProgress(value, immediately);
  }
  KL3_RECORD0(DeleteAllPanels)
  KL3_RECORD0(ShutdownUI)
  std::string GetUILanguage() override { return m_UILanguage; }

  KL3_RECORD0(RunGameLoop)
  KL3_RECORD0(ResetGameFlow)
  KL3_RECORD0(ShutdownGameFlow)
  gameflow::GameState* GetCurrentState() override { return nullptr; }
  void SetFocusReturnTime(float) override { Add("SetFocusReturnTime"); }
  KL3_RECORD0(DeleteAllPopups)
  gameflow::UIPopup* FindPopup(const std::string&) override { return nullptr; }
  bool IsPopupOnScreen(gameflow::UIPopup*) override { return false; }
  bool ShowQuitConfirmation(const std::u16string&) override { return false; }
  void StartGameLinks(bool force) override { Add(std::string("StartGameLinks ") + (force ? "1" : "0")); }
  KL3_RECORD0(ReleaseScreenScaleCache)
  KL3_RECORD0(ClearParticleCache)

  bool IsAudioReady() override { return m_AudioReady; }
  void UpdateAudio(float frameTime) override { Add("UpdateAudio " + std::to_string(frameTime)); }
  KL3_RECORD0(StopAllSounds)
  KL3_RECORD0(ResetSamples)
  KL3_RECORD0(ClearStreams)
  bool IsAudioPaused() override { return false; }
  KL3_RECORD_BOOL(SuspendVoiceOver)
  KL3_RECORD0(PauseAudio)
  KL3_RECORD0(ResumeAudio)
  KL3_RECORD_TEXT(SwapAudioDevice)
  bool HasAudioManager() override { return m_AudioManager; }
  KL3_RECORD0(ReleaseAudioManagerData)
  void DestroyAudioManager() override {
    Add("DestroyAudioManager");
    m_AudioManager = false;
  }
  KL3_RECORD0(ClearCutsceneEffects)

  KL3_RECORD_TEXT(ExecuteCommand)
  void CallScript(const std::string& function, const std::string& argument) override {
    Add("CallScript " + function + "(" + argument + ")");
  }
  void InitConsole(const std::string& path, const std::string& font) override {
    Add("InitConsole " + path + " " + font);
  }
  void SetConsoleKey(int32_t key) override { Add("SetConsoleKey " + std::to_string(key)); }
  KL3_RECORD0(ShutdownConsole)
  KL3_RECORD0(InitCursors)
  void UpdateCursor(float) override { Add("UpdateCursor"); }
  KL3_RECORD0(RenderCursor)
  KL3_RECORD0(ReleaseCursors)
  KL3_RECORD0(ClearCursorRequests)
  KL3_RECORD0(ShutdownCursors)
  KL3_RECORD0(EnableAutoReload)
  KL3_RECORD0(ShutdownStateCache)

  Calls& m_Calls;
  bool m_Graphics = false;
  bool m_SceneBegins = true;
  bool m_AudioReady = true;
  bool m_AudioManager = false;
  std::string m_LoadedLanguage = "*";    // what the string tables answer; "*": the one asked for
  std::vector<std::string> m_Languages;  // languages the content offers
  std::vector<std::pair<std::string, std::string>> m_Strings;
  std::vector<std::string> m_Tags;
  std::string m_UILanguage = "english";
  LoadingCallback m_LoadingCallback = nullptr;
  void* m_LoadingUser = nullptr;
  ui::UIWidget* m_LoadingPanel = nullptr;
  ui::UIProgress* m_Progress = nullptr;
};

class RecordingWindow : public WindowHandler {
 public:
  RecordingWindow(Calls& calls, RecordingServices& services) : m_Calls(calls), m_Services(services) {
    m_HasFocus = true;
  }

  void Add(const std::string& call) { m_Calls.push_back(call); }

  bool InitWindow(const std::string&, const std::string&, int32_t, int32_t, int32_t, int32_t) override {
    Add("Window::InitWindow");
    return m_WindowOk;
  }
  bool InitGraphics() override {
    Add("Window::InitGraphics");
    // A device exists from now on, as with the real handler.
    if (m_GraphicsOk) m_Services.m_Graphics = true;
    return m_GraphicsOk;
  }
  void AfterDeviceCreated() override { Add("Window::AfterDeviceCreated"); }
  bool OnSuspend() override {
    Add("Window::OnSuspend");
    m_QuitRequested = true;
    return true;
  }
  bool Tick(float frameTime) override {
    Add("Window::Tick " + std::to_string(frameTime));
    if (m_QuitOnTick) m_QuitRequested = true;
    return true;
  }
  void OnResume() override { Add("Window::OnResume"); }
  bool OnGainFocus() override { return true; }
  bool OnLooseFocus() override { return true; }
  bool EndFrame() override {
    Add("Window::EndFrame");
    return true;
  }
  bool ReleaseResources() override {
    Add("Window::ReleaseResources");
    return true;
  }
  bool Minimize() override { return true; }
  bool Show() override { return true; }
  void SetFullscreenSize(int32_t, int32_t) override {}
  void SetWindowedSize(int32_t, int32_t) override {}
  std::string GetSystemLanguage() override {
    Add("Window::GetSystemLanguage");
    return m_SystemLanguage;
  }
  std::string GetSaveFolder() override { return m_SaveFolder; }
  bool SetCursorFile(const std::string&) override { return false; }
  bool QueryDesktopMode(uint32_t&, uint32_t&, uint32_t&) override { return false; }
  bool SetResolution(int32_t, int32_t, int32_t) override { return false; }
  bool RestoreDesktopResolution() override { return true; }
  bool DetectWidescreenMode() override { return false; }
  void SetTitle(const std::u16string& title) override { Add("Window::SetTitle " + util::WideToUtf8(title)); }
  void SetTitle(const std::string& title) override { Add("Window::SetTitle " + title); }

  Calls& m_Calls;
  RecordingServices& m_Services;
  bool m_WindowOk = true;
  bool m_GraphicsOk = true;
  bool m_QuitOnTick = false;
  std::string m_SystemLanguage = "german";
  std::string m_SaveFolder;
};

// A save store that records its life and never touches the disk.
class RecordingRMS : public GameRMS {
 public:
  explicit RecordingRMS(Calls& calls) : m_Calls(calls) {}
  void Init() override { m_Calls.push_back("RMS::Init"); }
  void Load() override {
    m_Calls.push_back("RMS::Load");
    Reset();
    SetLanguage(m_StoredLanguage);
    m_Ready = m_LoadCompletes ? 1 : 0;
  }
  void Save() override { m_Calls.push_back("RMS::Save"); }
  void Unload() override {
    m_Calls.push_back("RMS::Unload");
    GameRMS::Unload();
  }

  Calls& m_Calls;
  bool m_LoadCompletes = true;
  std::string m_StoredLanguage;
};

// A modal dialog that records its life; done at once when asked.
class RecordingDialog : public AppDialog {
 public:
  RecordingDialog(Calls& calls, bool doneAtStart) : m_Calls(calls), m_DoneAtStart(doneAtStart) {}
  ~RecordingDialog() override { m_Calls.push_back("Dialog::deleted"); }
  int32_t Start() override {
    m_Calls.push_back("Dialog::Start");
    m_Done = m_DoneAtStart ? 1 : 0;
    return 0;
  }
  void Close() override { m_Calls.push_back("Dialog::Close"); }
  void Tick(float) override {}
  void AdjustFrameTime(float&) override {}

  Calls& m_Calls;
  bool m_DoneAtStart;
};

// An application whose own hooks record into the list too.
class TestApp : public GameApp {
 public:
  TestApp(WindowHandler* window, const std::string& logPath, app::AppServices* services, Calls& calls)
      : GameApp(window, "user.lua", logPath, services), m_Calls(calls) {}

  void OnInitFonts() override { m_Calls.push_back("OnInitFonts"); }
  void OnInitSprites() override {
    m_Calls.push_back("OnInitSprites");
    if (m_QuitDuringSprites) OnSuspend();
  }
  void OnInitConsole() override { m_Calls.push_back("OnInitConsole"); }
  void OnPostInit() override { m_Calls.push_back("OnPostInit"); }
  std::string GetSaveFileName() override { return "test_" + GetConfiguredSaveFileName() + ".rms"; }
  void MountArchives() override { m_Calls.push_back("MountArchives"); }
  GameRMS* CreateRMS() override {
    if (!m_MakesRMS) return nullptr;
    auto* rms = new RecordingRMS(m_Calls);
    rms->m_LoadCompletes = m_RMSLoadCompletes;
    rms->m_StoredLanguage = m_StoredLanguage;
    return rms;
  }
  AppDialog* CreateDialog(int32_t kind) override {
    m_Calls.push_back("CreateDialog " + std::to_string(kind));
    return new RecordingDialog(m_Calls, m_DialogDoneAtStart);
  }
  bool UsesVersionTags() override { return m_UsesVersionTags; }
  bool SavesOnShutdown() override { return m_SavesOnShutdown; }
  bool IsDeveloperBuild() override { return m_DeveloperBuild; }
  bool IsCollectorsEdition() override { return m_CollectorsEdition; }
  bool IsDeluxe() override { return m_Deluxe; }
  bool IsSurveyBuild() override { return m_Survey; }
  bool IsStreamBuild() override { return m_Stream; }
  bool UsesLocalizedFolders() override { return m_LocalizedFolders; }
  bool PausesWhenInactive() override { return m_PausesWhenInactive; }

  // Protected state a test sets directly.
  void SetInitialised(bool on) { m_Initialised = on; }

  Calls& m_Calls;
  bool m_MakesRMS = true;
  bool m_RMSLoadCompletes = true;
  std::string m_StoredLanguage;
  bool m_UsesVersionTags = true;
  bool m_SavesOnShutdown = true;
  bool m_DeveloperBuild = false;
  bool m_QuitDuringSprites = false;
  bool m_DialogDoneAtStart = false;
  bool m_CollectorsEdition = false;
  bool m_Deluxe = false;
  bool m_Survey = false;
  bool m_Stream = false;
  bool m_LocalizedFolders = true;
  bool m_PausesWhenInactive = true;
};

// The clock a test moves by hand.
inline double g_TestClock = 0.0;
inline double TestClock() { return g_TestClock; }

// A folder of its own as the working folder (the application reads
// "config.ini" from there), the log inside it, and the doubles. The
// application's MSG_INIT and MSG_ERROR lines join the call list as "log ...".
class AppFixture : public ::testing::Test {
 public:
  AppFixture() : m_Services(m_Calls), m_Timer(&TestClock) {
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    g_TestClock = 0.0;
    m_Timer.m_LastClock = 0.0;
    m_Window = new RecordingWindow(m_Calls, m_Services);
    m_Window->m_SaveFolder = m_Dir.Path() + "/";
  }
  ~AppFixture() override {
    DropApp();
    util::Logger::Instance().m_TimeStamps = false;
    std::filesystem::current_path(m_OldDir);
  }

  // Deletes the application (and with it the window), or the window alone.
  void DropApp() {
    if (m_App) {
      delete m_App;
    } else {
      delete m_Window;
    }
    m_App = nullptr;
    m_Window = nullptr;
    util::Logger::Instance().Close();
  }

  void WriteConfig(const std::string& text) { m_Dir.Write("config.ini", text); }

  // Made on first use, so a test can set up the window and services first.
  TestApp& App() {
    if (!m_App) {
      m_App = new TestApp(m_Window, m_Dir / "test.log", &m_Services, m_Calls);
      m_App->SetTimeSources(&m_Timer, &TestClock);
      util::Logger::Instance().AddListener(&OnLog, this);
    }
    return *m_App;
  }

  // A fresh application with fresh doubles, for the next case of a table.
  void Restart() {
    DropApp();
    m_Calls.clear();
    m_Services.m_Graphics = false;
    m_Services.m_Tags.clear();
    m_Window = new RecordingWindow(m_Calls, m_Services);
    m_Window->m_SaveFolder = m_Dir.Path() + "/";
  }

  // The run function's steps before the first frame.
  bool Start() {
    App().LoadConfig("config.ini");
    return App().Init();
  }

  static void OnLog(int32_t level, const char* text, void* user) {
    if (level != util::MSG_INIT && level != util::MSG_ERROR && level != util::MSG_FATAL) return;
    std::string line = text;
    const size_t begin = line.find("> ");
    const size_t end = line.rfind("  [");
    if (begin != std::string::npos && end != std::string::npos && end > begin) line = line.substr(begin + 2, end - begin - 2);
    static_cast<AppFixture*>(user)->m_Calls.push_back("log " + line);
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_OldDir;
  Calls m_Calls;
  RecordingServices m_Services;
  util::FrameTimer m_Timer;
  RecordingWindow* m_Window;  // owned by the application once it exists
  TestApp* m_App = nullptr;
};

}  // namespace apptest
