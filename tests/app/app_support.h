/*
 * Runs a GameApp in a temporary working folder against doubles that hold a reference to one call
 * list, so the order of the entries is the order of the calls. A test sets up the window, the
 * ports and config.ini, then calls App(), which builds the application on first use, or Start(),
 * which also loads the configuration and initialises. Flags on TestApp answer the application's
 * questions and have to be set before the step that asks. Restart() swaps in a new window and an
 * empty list for the next case.
 */
#pragma once
// Recording doubles around the application object: a port per area, the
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
#include "engine/app/game_app.h"
#include "engine/app/game_rms.h"
#include "engine/app/ports/app_ports.h"
#include "engine/app/window_handler.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"
#include "tests/app/recorder.h"
#include "tests/app/recording_audio_port.h"
#include "tests/app/recording_game_flow_port.h"
#include "tests/app/recording_render_port.h"
#include "tests/app/recording_system_port.h"
#include "tests/app/recording_text_port.h"
#include "tests/app/recording_ui_port.h"
#include "tests/util/temp_dir.h"

namespace apptest {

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
    // One past the match, so a repeated entry needs an occurrence of its own. With calls A, B, A,
    // the wanted list A, A matches at 0 and 2, while B, B fails because the second search starts
    // at 2. Other calls may lie in between.
    at = static_cast<size_t>(it - calls.begin()) + 1;
  }
  return ::testing::AssertionSuccess();
}

// Compares whole entries, arguments included: "SetConsoleKey" does not count "SetConsoleKey 113".
inline int Count(const Calls& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class RecordingWindow : public WindowHandler {
 public:
  // Both references must outlive the window. The focus flag is set here because the focus
  // callbacks below leave it alone.
  RecordingWindow(Calls& calls, RecordingRenderPort& render) : m_Calls(calls), m_Render(render) {
    m_HasFocus = true;
  }

  void Add(const std::string& call) { m_Calls.push_back(call); }

  bool InitWindow(const std::string&, const std::string&, int32_t, int32_t, int32_t, int32_t) override {
    Add("Window::InitWindow");
    return m_WindowOk;
  }
  // A refused start is still recorded, but then the render double's flag stays as it was.
  // Restart() clears that flag for the next case.
  bool InitGraphics() override {
    Add("Window::InitGraphics");
    // A device exists from now on, as with the real handler.
    if (m_GraphicsOk) m_Render.m_Graphics = true;
    return m_GraphicsOk;
  }
  void AfterDeviceCreated() override { Add("Window::AfterDeviceCreated"); }
  // Raises the inherited quit flag and closes nothing, so a test can watch how the application
  // reacts to it.
  bool OnSuspend() override {
    Add("Window::OnSuspend");
    m_QuitRequested = true;
    return true;
  }
  bool Tick(float frameTime) override {
    // std::to_string writes six decimals, so a frame time of 0.5 is recorded as "Window::Tick
    // 0.500000".
    Add("Window::Tick " + std::to_string(frameTime));
    if (m_QuitOnTick) m_QuitRequested = true;
    return true;
  }
  void OnResume() override { Add("Window::OnResume"); }
  // Not recorded, like the other one-line answers here that only return a value; a test that
  // compares the whole list will not find them in it.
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
  void SetFullscreenSize(int32_t w, int32_t h) override {
    Add("Window::SetFullscreenSize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SetWindowedSize(int32_t w, int32_t h) override {
    Add("Window::SetWindowedSize " + std::to_string(w) + "x" + std::to_string(h));
  }
  std::string GetSystemLanguage() override {
    Add("Window::GetSystemLanguage");
    return m_SystemLanguage;
  }
  std::string GetSaveFolder() override { return m_SaveFolder; }
  bool SetCursorFile(const std::string&) override { return false; }
  bool QueryDesktopMode(uint32_t&, uint32_t&, uint32_t&) override { return false; }
  bool SetResolution(int32_t, int32_t, int32_t) override { return false; }
  bool DetectWidescreenMode() override { return false; }
  void SetTitle(const std::u16string& title) override { Add("Window::SetTitle " + util::WideToUtf8(title)); }
  void GetWindowFrameSize(int32_t& w, int32_t& h) override {
    w = m_FrameWidth;
    h = m_FrameHeight;
  }
  bool GetDesktopWorkArea(uint32_t& w, uint32_t& h) override {
    // The width alone decides: a work height set while the width is 0 has no effect.
    if (m_WorkWidth == 0) return WindowHandler::GetDesktopWorkArea(w, h);
    w = m_WorkWidth;
    h = m_WorkHeight;
    return true;
  }
  bool IsBorderless() override { return m_Borderless; }
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override {
    Add("Window::ShowMessageBox '" + util::WideToUtf8(caption) + "' '" + util::WideToUtf8(text) + "'");
  }
  bool RestoreDesktopResolution() override {
    Add("Window::RestoreDesktopResolution");
    return true;
  }
  // Writes the same entry as the wide overload, so a test need not care which of the two was
  // called.
  void SetTitle(const std::string& title) override { Add("Window::SetTitle " + title); }

  Calls& m_Calls;
  RecordingRenderPort& m_Render;
  bool m_WindowOk = true;
  bool m_GraphicsOk = true;
  bool m_QuitOnTick = false;
  int32_t m_FrameWidth = 0;
  int32_t m_FrameHeight = 0;
  uint32_t m_WorkWidth = 0;  // 0: the whole desktop
  uint32_t m_WorkHeight = 0;
  bool m_Borderless = false;
  std::string m_SystemLanguage = "german";
  std::string m_SaveFolder;
};

// A save store that records its life and never touches the disk.
class RecordingRMS : public GameRMS {
 public:
  explicit RecordingRMS(Calls& calls) : m_Calls(calls) {}
  void Init() override { m_Calls.push_back("RMS::Init"); }
  // The stored language is set after Reset(), so it stands whatever the reset does to the
  // language. With m_LoadCompletes off, m_Ready stays 0 and the store looks as if its load were
  // still under way.
  void Load() override {
    m_Calls.push_back("RMS::Load");
    Reset();
    SetLanguage(m_StoredLanguage);
    m_Ready = m_LoadCompletes ? 1 : 0;
  }
  void Save() override { m_Calls.push_back("RMS::Save"); }
  void Unload() override {
    m_Calls.push_back("RMS::Unload");
    // The base class does its real unloading here, whereas Init and Save stop at the record.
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
  // The entry shows when the owner deletes the dialog, so the call list has to outlive it.
  ~RecordingDialog() override { m_Calls.push_back("Dialog::deleted"); }
  int32_t Start() override {
    m_Calls.push_back("Dialog::Start");
    // With the flag on, the dialog is already done when Start returns, so a test needs no frames
    // to finish it.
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
  // The base is built before the flags below have values, and virtual calls made meanwhile do not
  // reach these overrides. The flags therefore steer only what runs after construction.
  TestApp(WindowHandler* window, const std::string& logPath, const app::AppPorts* ports, Calls& calls)
      : GameApp(window, "user.lua", logPath, ports), m_Calls(calls) {}

  void OnInitFonts() override { m_Calls.push_back("OnInitFonts"); }
  void OnInitSprites() override {
    m_Calls.push_back("OnInitSprites");
    // Asks to quit from inside a start-up hook, after the hook's own entry, so a test can see what
    // still follows.
    if (m_QuitDuringSprites) OnSuspend();
  }
  void OnInitConsole() override { m_Calls.push_back("OnInitConsole"); }
  void OnPostInit() override { m_Calls.push_back("OnPostInit"); }
  // The prefix and ending make the result differ from the configured name: "slot2" becomes
  // "test_slot2.rms".
  std::string GetSaveFileName() override { return "test_" + GetConfiguredSaveFileName() + ".rms"; }
  void MountArchives() override { m_Calls.push_back("MountArchives"); }
  // The load settings are copied into the store as it is made, so a test must set them before
  // LoadConfig; a later change does not reach a store that exists. With m_MakesRMS off the
  // application gets no store.
  GameRMS* CreateRMS() override {
    if (!m_MakesRMS) return nullptr;
    auto* rms = new RecordingRMS(m_Calls);
    rms->m_LoadCompletes = m_RMSLoadCompletes;
    rms->m_StoredLanguage = m_StoredLanguage;
    return rms;
  }
  // The kind is only recorded; the same sort of dialog is returned for every kind.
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
  bool AllowsNarrowWindow() override { return m_AllowsNarrow; }
  bool AllowsFullscreen() override { return m_AllowsFullscreen; }
  bool StartsFullscreen() override { return m_StartsFullscreen; }
  bool FitsWindowToWorkArea() override { return m_FitsWorkArea; }
  bool WarnsWithoutSound() override { return m_WarnsWithoutSound; }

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
  bool m_AllowsNarrow = false;
  bool m_AllowsFullscreen = true;
  bool m_StartsFullscreen = false;
  bool m_FitsWorkArea = false;
  bool m_WarnsWithoutSound = false;
};

// The clock a test moves by hand.
inline double g_TestClock = 0.0;
// Passed on as a plain function pointer, which can carry no state, so the time itself lives in a
// global.
inline double TestClock() { return g_TestClock; }

// A folder of its own as the working folder (the application reads
// "config.ini" from there), the log inside it, and the doubles. The
// application's MSG_INIT and MSG_ERROR lines join the call list as "log ...".
class AppFixture : public ::testing::Test {
 public:
  AppFixture()
      : m_Render(m_Calls),
        m_Text(m_Calls),
        m_UI(m_Calls),
        m_GameFlow(m_Calls),
        m_Audio(m_Calls),
        m_System(m_Calls),
        m_Ports{&m_Render, &m_Text, &m_UI, &m_GameFlow, &m_Audio, &m_System},
        m_Timer(&TestClock) {
    // The working folder belongs to the whole process, so the old one is kept for the destructor
    // to restore.
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    g_TestClock = 0.0;
    // The timer was built in the initialiser list, before the clock went back to 0. Its last
    // reading is set to match, so a time left by an earlier test cannot enter the first frame's
    // difference.
    m_Timer.m_LastClock = 0.0;
    m_Window = new RecordingWindow(m_Calls, m_Render);
    m_Window->m_SaveFolder = m_Dir.Path() + "/";
  }
  // The application goes first, while the doubles it points to are still alive. Time stamps are
  // switched off because a test's configuration may have turned them on for the shared logger. The
  // old working folder is back before m_Dir, a member, is destroyed.
  ~AppFixture() override {
    DropApp();
    util::Logger::Instance().m_TimeStamps = false;
    std::filesystem::current_path(m_OldDir);
  }

  // Deletes the application (and with it the window), or the window alone.
  void DropApp() {
    // The application deletes its window, so deleting both here would free the window twice.
    if (m_App) {
      delete m_App;
    } else {
      delete m_Window;
    }
    // Cleared so that a second call, such as the destructor's, deletes null pointers, which does
    // nothing.
    m_App = nullptr;
    m_Window = nullptr;
    // Comes last, so the logger is not closed while the application is still being deleted.
    util::Logger::Instance().Close();
  }

  void WriteConfig(const std::string& text) { m_Dir.Write("config.ini", text); }

  // Made on first use, so a test can set up the window and the ports first.
  TestApp& App() {
    // A derived fixture may store its own application in m_App; it is then returned as it is,
    // without the test clock or the log listener.
    if (!m_App) {
      m_App = new TestApp(m_Window, m_Dir / "test.log", &m_Ports, m_Calls);
      m_App->SetTimeSources(&m_Timer, &TestClock);
      // Added after the constructor has run, so the list holds log lines from here on. The fixture
      // travels along as the user pointer that OnLog casts back.
      util::Logger::Instance().AddListener(&OnLog, this);
    }
    return *m_App;
  }

  // A fresh application with fresh doubles, for the next case of a table.
  void Restart() {
    // Has to come before the list is cleared, because deleting the old application can record
    // calls of its own. Only the fields named below are reset: the clock, config.ini and other
    // settings on the ports carry over, so a table test sets those itself for each case.
    DropApp();
    m_Calls.clear();
    m_Render.m_Graphics = false;
    m_UI.m_Tags.clear();
    m_Window = new RecordingWindow(m_Calls, m_Render);
    m_Window->m_SaveFolder = m_Dir.Path() + "/";
  }

  // The run function's steps before the first frame.
  bool Start() {
    // The configuration comes first because loading it makes the save store and picks the
    // language. The result is that of Init alone.
    App().LoadConfig("config.ini");
    return App().Init();
  }

  static void OnLog(int32_t level, const char* text, void* user) {
    // Fatal lines pass as well as start-up and error lines.
    if (level != util::MSG_INIT && level != util::MSG_ERROR && level != util::MSG_FATAL) return;
    std::string line = text;
    const size_t begin = line.find("> ");
    const size_t end = line.rfind("  [");
    // Cuts out the message between the first "> " and the last "  [". For "main> Ready  [x]" the
    // markers are at 4 and 11, which leaves the 5 characters "Ready". A line without both markers
    // is kept whole.
    if (begin != std::string::npos && end != std::string::npos && end > begin) line = line.substr(begin + 2, end - begin - 2);
    static_cast<AppFixture*>(user)->m_Calls.push_back("log " + line);
  }

  // Declared first and so destroyed last, after the members that may still use the folder.
  testutil::TempDir m_Dir;
  std::filesystem::path m_OldDir;
  // Has to stay ahead of the ports, which take a reference to it in their constructors.
  Calls m_Calls;
  RecordingRenderPort m_Render;
  RecordingTextPort m_Text;
  RecordingUIPort m_UI;
  RecordingGameFlowPort m_GameFlow;
  RecordingAudioPort m_Audio;
  RecordingSystemPort m_System;
  app::AppPorts m_Ports;
  util::FrameTimer m_Timer;
  RecordingWindow* m_Window;  // owned by the application once it exists
  TestApp* m_App = nullptr;
};

}  // namespace apptest
