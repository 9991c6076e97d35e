// The application object against recording doubles: the start-up, one frame,
// the reload, the loading screen and the shutdown, each as the sequence of
// calls it makes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app_support.h"
#include "engine/app/game_script.h"
#include "engine/app/game_settings.h"
#include "engine/camera/abstract_camera.h"
#include "engine/util/string_utils.h"

namespace {

using apptest::AppFixture;
using apptest::Calls;
using apptest::TestApp;
using apptest::InOrder;

// The tests drive the application through Start, Tick, UnloadAll and Shutdown while the doubles
// write each step into the one list m_Calls, which is then compared as an exact sequence, an order
// or a count. Switches on the doubles and on the application are set before the step that reads
// them, and the list is cleared just before the step under test. Time comes from a test clock that
// moves only when a test advances it. Case loops call Restart for a new application and window,
// unless the step under test leaves nothing behind for the next case.
class GameAppTest : public AppFixture {};

// A plain start without a configuration file: the missing script is logged and the start carries
// on, taking its language from the window. The save store is loaded before the graphics device
// opens, and ReloadGame() runs only after cursors, sprites, fonts and console are up.
TEST_F(GameAppTest, StartUpRunsItsStepsInOrder) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(InOrder(m_Calls, {
      "CreateFontTextBuffer",
      "log Unable to load Script from config.ini!",
      "RMS::Init", "RMS::Load", "MountArchives",
      "SetFontsFile fonts/fonts.lua", "Window::GetSystemLanguage",
      "LoadLanguageStrings german",
      "Window::InitGraphics", "Window::AfterDeviceCreated", "Window::GetSystemLanguage",
      "ExecuteCommand OnStartUp()", "CallScript SetupLanguage(german)",
      "InitCursors", "log Input initializes", "OnInitSprites", "OnInitFonts",
      "InitConsole scripts/console.lua verdana", "log Console initialized",
      "CreateSwearFilter", "StartGameLinks 0", "AddSpriteSet ui_img/loadingsprites.lua",
      "ExecuteCommand ReloadGame()", "OnInitConsole", "SetLoadingCallback", "OnPostInit"}));
  // Nothing of a reload or a developer build on a plain first start.
  EXPECT_EQ(apptest::Count(m_Calls, "NotifyGraphicsReload"), 0);
  EXPECT_EQ(apptest::Count(m_Calls, "EnableAutoReload"), 0);
  EXPECT_EQ(apptest::Count(m_Calls, "EnableEditors " + m_Window->GetSaveFolder()), 0);
  // The engine's base runs loaded panels through the per-version replacement.
  EXPECT_EQ(apptest::Count(m_Calls, "SetVersionReplacement(on)"), 1);

  TestApp& app = App();
  EXPECT_TRUE(app.IsInitialised());
  EXPECT_TRUE(app.IsInitialising());  // until the game starts
  EXPECT_EQ(GameApp::Instance(), &app);
  EXPECT_EQ(GameScript::Instance(), app.GetScriptAPI());
  // Without this check the comparison above would also pass with two null pointers.
  ASSERT_NE(app.GetScriptAPI(), nullptr);
  ASSERT_NE(app.GetAchievements(), nullptr);
  // The camera is created by the start-up and stays null when that fails, as
  // AFailedStartUpStopsBeforeTheConsole shows.
  const camera::AbstractCamera* cam = app.GetCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->m_Position.y, 20.0f);
  EXPECT_FLOAT_EQ(cam->m_Position.z, -20.0f);
  EXPECT_FLOAT_EQ(cam->m_Fov, 30.0f);
  EXPECT_FLOAT_EQ(cam->m_Aspect, 1.3333334f);
  EXPECT_FLOAT_EQ(cam->m_Near, 5.0f);
  EXPECT_FLOAT_EQ(cam->m_Far, 4000.0f);
  EXPECT_EQ(cam->m_ClearColor, 0xFF000000u);
}

TEST_F(GameAppTest, ADeveloperBuildOpensTheEditorsWithSnapshotsInTheUserFolder) {
  // Has to be set before Start, since the reloading and the editors are switched on during the
  // start-up.
  App().m_DeveloperBuild = true;
  ASSERT_TRUE(Start());
  EXPECT_EQ(apptest::Count(m_Calls, "EnableAutoReload"), 1);
  EXPECT_EQ(apptest::Count(m_Calls, "EnableEditors " + m_Window->GetSaveFolder()), 1);
}

TEST_F(GameAppTest, TheLogOpensWithItsFirstLine) {
  // Creating the application is enough to open the log; no start-up is needed.
  App();
  // The logger is closed before the file is read, so that the lines written so far are in it.
  util::Logger::Instance().Close();
  const std::string log = testutil::TempDir::Read(m_Dir / "test.log");
  EXPECT_NE(log.find("Logfile created  [MSG_INIT]"), std::string::npos) << log;
}

// The start-up stops at the first step that fails, or as soon as a quit is noticed, and returns
// false. Later steps must not run, no camera exists, and the application does not count as
// initialised.
TEST_F(GameAppTest, AFailedStartUpStopsBeforeTheConsole) {
  struct Case {
    const char* name;
    // A function rather than plain values, because Restart replaces the window and the
    // application; the change must be made on the new ones.
    std::function<void(AppFixture&)> arrange;
    const char* lastStep;  // the last call that still happens
  };
  const Case cases[] = {
      {"no graphics device", [](AppFixture& f) { f.m_Window->m_GraphicsOk = false; }, "Window::InitGraphics"},
      {"quit while the sprites load", [](AppFixture& f) { f.App().m_QuitDuringSprites = true; }, "OnInitSprites"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.arrange(*this);
    EXPECT_FALSE(Start());
    ASSERT_FALSE(m_Calls.empty());
    EXPECT_TRUE(InOrder(m_Calls, {c.lastStep}));
    for (const char* never : {"OnInitFonts", "InitConsole scripts/console.lua verdana", "ExecuteCommand ReloadGame()",
                              "SetLoadingCallback", "OnPostInit"}) {
      EXPECT_EQ(apptest::Count(m_Calls, never), 0) << never;
    }
    EXPECT_EQ(App().GetCamera(), nullptr);
    EXPECT_FALSE(App().IsInitialised());
  }
}

// The store is optional. Without one the start still succeeds, but the OnStartUp and SetupLanguage
// scripts are skipped, the profile counts as a cheat profile and the game reports itself as
// windowed.
TEST_F(GameAppTest, WithoutASaveStoreTheStartUpSkipsTheScriptCommands) {
  App().m_MakesRMS = false;
  ASSERT_TRUE(Start());
  EXPECT_EQ(apptest::Count(m_Calls, "ExecuteCommand OnStartUp()"), 0);
  for (const std::string& call : m_Calls) EXPECT_EQ(call.find("SetupLanguage"), std::string::npos) << call;
  EXPECT_TRUE(App().IsCheatProfile());
  EXPECT_FALSE(App().IsFullscreen());
}

TEST_F(GameAppTest, TheLanguageReachesTheScriptAsAValueNeverAsCommandText) {
  // The quote and bracket would end a script string early if the language were pasted into a
  // command. It has to arrive complete as an argument of CallScript and must not show up in the
  // text of an ExecuteCommand.
  const std::string hostile = "fr'); Quit() --";
  WriteConfig("Config = { Language = \"" + hostile + "\", ForceLang = true }");
  ASSERT_TRUE(Start());
  EXPECT_EQ(apptest::Count(m_Calls, "CallScript SetupLanguage(" + hostile + ")"), 1);
  for (const std::string& call : m_Calls) {
    if (call.rfind("ExecuteCommand ", 0) == 0) {
      EXPECT_EQ(call.find("Quit"), std::string::npos) << call;
    }
  }
}

TEST_F(GameAppTest, CheatProfileFollowsTheCurrentProfile) {
  struct Case {
    const char* name;
    bool store;
    int32_t profiles;
    uint32_t flags;
    bool cheat;
  };
  const Case cases[] = {
      {"no save store", false, 0, 0, true},
      {"no current profile", true, 0, 0, false},
      {"a plain profile", true, 1, 0, false},
      {"a cheat profile", true, 1, eRMSProfileFlag::Cheat, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    App().m_MakesRMS = c.store;
    App().LoadConfig("config.ini");
    if (GameRMS* rms = App().GetRMS()) {
      rms->m_Header.m_ProfileCount = c.profiles;
      // No profiles gives an index of -1, meaning no current profile; one profile gives index 0,
      // the entry whose flags are set below.
      rms->m_Header.m_CurrentProfile = c.profiles - 1;
      rms->m_Profiles[0].m_Flags = c.flags;
    }
    EXPECT_EQ(App().IsCheatProfile(), c.cheat);
  }
}

// A frame is the window's tick, the game loop, the cursor and the end of the frame, in that order,
// and the timer counts it once.
TEST_F(GameAppTest, AFrameTicksTheWindowTheLoopAndEndsTheFrame) {
  ASSERT_TRUE(Start());
  float previous = m_Timer.m_FrameTime;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    m_Calls.clear();
    // The steps are 0.02, 0.04 and 0.06 seconds. Because they differ, a window that was given the
    // current frame's time instead of the previous one would be noticed.
    apptest::g_TestClock += 0.02 * (frame + 1);
    const int32_t counted = m_Timer.m_FrameCount;
    EXPECT_TRUE(App().Tick());
    // The window gets the time the timer computed in the frame before.
    EXPECT_EQ(m_Calls, (Calls{"Window::Tick " + std::to_string(previous), "RunGameLoop", "UpdateCursor",
                              "Window::EndFrame"}));
    EXPECT_EQ(m_Timer.m_FrameCount, counted + 1);
    previous = m_Timer.m_FrameTime;
  }
  EXPECT_GT(previous, 0.0f);
}

// Sound is audible only with the focus and without a pause. The value is written anew in each
// frame, so one started application can serve all the cases.
TEST_F(GameAppTest, EachFrameTellsTheVideoSoundWhetherTheWindowCanBeHeard) {
  struct Case {
    bool focus;
    bool paused;
    bool audible;
  };
  const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.focus) + std::to_string(c.paused));
    m_Window->m_HasFocus = c.focus;
    m_Window->m_PausedWhileInactive = c.paused;
    // Tick returns false once a quit is requested, so the flag is cleared before each case to keep
    // frames running.
    m_Window->m_QuitRequested = false;
    EXPECT_TRUE(App().Tick());
    EXPECT_EQ(m_Render.m_VideoAudible, c.audible);
    // Without a save store the clips play at full volume.
    EXPECT_FLOAT_EQ(m_Render.m_VideoVolume, 1.0f);
  }
}

// The cursor needs an initialised application, and a pointer that is either inside the window or
// on a full screen, where the inside flag does not matter. The game loop runs in each of the
// cases.
TEST_F(GameAppTest, TheCursorTicksOnlyWhenInitialisedAndThePointerCounts) {
  struct Case {
    bool initialised;
    bool inside;
    bool fullscreen;
    bool ticks;
  };
  const Case cases[] = {
      {true, true, false, true},
      {true, false, false, false},
      {true, false, true, true},
      {false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.initialised) + std::to_string(c.inside) + std::to_string(c.fullscreen));
    Restart();
    App().SetInitialised(c.initialised);
    m_Window->m_MouseInside = c.inside;
    m_Window->m_Fullscreen = c.fullscreen;
    EXPECT_TRUE(App().Tick());
    EXPECT_EQ(apptest::Count(m_Calls, "UpdateCursor"), c.ticks ? 1 : 0);
    EXPECT_EQ(apptest::Count(m_Calls, "RunGameLoop"), 1);
  }
}

// Whether the quit came before the frame or out of the window's own tick, the frame shrinks to
// Window::Tick and Window::EndFrame. It is not counted by the timer, and the false result tells
// the caller to stop.
TEST_F(GameAppTest, OnceQuitIsRequestedOnlyTheWindowSeesTheFrame) {
  for (const bool duringTick : {false, true}) {
    SCOPED_TRACE(duringTick ? "set by the window's tick" : "set before the frame");
    Restart();
    ASSERT_TRUE(Start());
    m_Calls.clear();
    if (duringTick) {
      m_Window->m_QuitOnTick = true;
    } else {
      ASSERT_TRUE(App().OnSuspend());
    }
    // OnSuspend records calls of its own, which must not be mixed with those of the frame.
    m_Calls.clear();
    const int32_t counted = m_Timer.m_FrameCount;
    EXPECT_FALSE(App().Tick());
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[0].rfind("Window::Tick", 0), 0u);
    EXPECT_EQ(m_Calls[1], "Window::EndFrame");
    EXPECT_EQ(m_Timer.m_FrameCount, counted);
  }
}

// A requested reload is carried out by the next Tick, which does the unloading and the new
// start-up in place of a frame and still returns true. The configuration is read again on the way,
// so the save file name changes from first to second.
TEST_F(GameAppTest, AReloadUnloadsEverythingAndStartsAgainInsteadOfAFrame) {
  WriteConfig("Config = { SaveFile = \"first\" }");
  // The audio manager has to exist for its release and destruction to show up in the expected
  // order.
  m_Audio.m_AudioManager = true;
  ASSERT_TRUE(Start());
  EXPECT_EQ(App().GetConfiguredSaveFileName(), "first");
  const Achievements* achievements = App().GetAchievements();
  ASSERT_NE(achievements, nullptr);

  // The rest of the frame in which the reload is asked for runs as usual.
  App().RequestReload();
  WriteConfig("Config = { SaveFile = \"second\" }");
  m_Calls.clear();
  EXPECT_TRUE(App().Tick());
  EXPECT_TRUE(InOrder(m_Calls, {"RMS::Unload", "DeleteAllPopups", "ResetGameFlow", "ReleaseCursors",
                                "ClearCursorRequests", "DeleteAllPanels", "ClearCutsceneEffects",
                                "ClearParticleCache", "ClearAtlas", "ClearSprites", "ReleaseAllResources",
                                "DeleteAllResources", "ClearStringTable", "ReleaseAudioManagerData",
                                "DestroyAudioManager", "StopAllSounds", "ResetSamples", "ClearStreams",
                                // then the start-up again, the configuration read anew from InitGraphics
                                "RMS::Init", "RMS::Load", "MountArchives", "NotifyGraphicsReload",
                                "ExecuteCommand OnStartUp()", "InitConsole scripts/console.lua verdana",
                                "ExecuteCommand ReloadGame()", "OnPostInit"}));
  // The device and the window survive; no frame runs.
  for (const char* never : {"Window::InitGraphics", "RunGameLoop", "Window::EndFrame"}) {
    EXPECT_EQ(apptest::Count(m_Calls, never), 0) << never;
  }
  for (const std::string& call : m_Calls) EXPECT_NE(call.rfind("Window::Tick", 0), 0u) << call;
  // The request is cleared by the reload itself; otherwise each further Tick would reload again
  // and no frame would ever run.
  EXPECT_FALSE(App().IsReloadRequested());
  EXPECT_EQ(App().GetConfiguredSaveFileName(), "second");
  EXPECT_NE(App().GetAchievements(), nullptr);

  m_Calls.clear();
  EXPECT_TRUE(App().Tick());
  EXPECT_EQ(apptest::Count(m_Calls, "RunGameLoop"), 1);
}

// Shutdown callbacks and listeners write into the list of the running test.
Calls* g_Seen = nullptr;
void Early1() { g_Seen->push_back("early 1"); }
void Early2() { g_Seen->push_back("early 2"); }
void Late1() { g_Seen->push_back("late 1"); }
void Late2() { g_Seen->push_back("late 2"); }
// Receives application events through an object and a member function, and writes them into the
// same list as the callbacks, so their place among the other calls can be checked.
struct EventSink {
  void OnEvent(int32_t event, int32_t value) {
    g_Seen->push_back("event " + std::to_string(event) + "," + std::to_string(value));
  }
};

// Callbacks run in reverse order of registration within their group. The early ones run before the
// first event, while everything still exists; the late ones run after the store has been saved and
// unloaded. The list is compared exactly, so a step added to the shutdown has to be entered here
// at its right place.
TEST_F(GameAppTest, ShutdownTearsDownInItsExactOrder) {
  g_Seen = &m_Calls;
  // The listener keeps the address of this object, so it has to live until Shutdown has sent its
  // last event.
  EventSink sink;
  ASSERT_TRUE(Start());
  App().AddShutdownCallback(&Early1, true);
  App().AddShutdownCallback(&Late1, false);
  App().AddShutdownCallback(&Early2, true);
  App().AddShutdownCallback(&Late2, false);
  App().AddListener(GameApp::Listener(&sink, &EventSink::OnEvent));
  m_Audio.m_AudioManager = true;
  m_Calls.clear();
  EXPECT_TRUE(App().Shutdown());
  EXPECT_EQ(m_Calls, (Calls{"ReleaseScreenScaleCache", "early 2", "early 1", "event 2,0", "ShutdownCursors",
                            "Window::ReleaseResources", "StopAllSounds", "DestroyAudioManager",
                            "log Server connection shutdown", "ShutdownGameFlow", "log Gameflow manager shutdown",
                            "ClearFontCustomDraws", "ShutdownFonts", "log Font manager shutdown",
                            "ShutdownConsole", "log Console shutdown", "ShutdownStateCache",
                            "log StateCache shutdown", "ShutdownUI", "log UI shutdown", "ClearCutsceneEffects",
                            "ClearParticleCache", "ReleaseAllResources",
                            "ClearAlphaMasks", "DestroyGraphics", "log Graphics shutdown", "RMS::Save",
                            "RMS::Unload", "late 2", "late 1", "event 3,0"}));
  EXPECT_TRUE(App().IsShuttingDown());
  EXPECT_FALSE(App().IsInitialised());
  EXPECT_EQ(App().GetCamera(), nullptr);
  EXPECT_EQ(App().GetScriptAPI(), nullptr);
  EXPECT_EQ(App().GetRMS(), nullptr);

  // Callbacks and listeners were used up.
  m_Calls.clear();
  // A second shutdown is allowed, but it must not run the callbacks or notify the listener again.
  App().Shutdown();
  for (const std::string& call : m_Calls) {
    EXPECT_EQ(call.find("early"), std::string::npos);
    EXPECT_EQ(call.find("event"), std::string::npos);
  }
  // The pointer refers to a list owned by this fixture, which is gone after the test.
  g_Seen = nullptr;
}

// A store whose loading did not complete is not saved, so a half-read state cannot replace the
// saved one. Unloading happens in all three cases.
TEST_F(GameAppTest, ShutdownSavesOnlyALoadedStoreAndOnlyWhenAsked) {
  struct Case {
    bool loaded;
    bool savesOnShutdown;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.loaded) + std::to_string(c.savesOnShutdown));
    Restart();
    App().m_RMSLoadCompletes = c.loaded;
    App().m_SavesOnShutdown = c.savesOnShutdown;
    ASSERT_TRUE(Start());
    m_Calls.clear();
    App().Shutdown();
    EXPECT_EQ(apptest::Count(m_Calls, "RMS::Save"), c.loaded && c.savesOnShutdown ? 1 : 0);
    EXPECT_EQ(apptest::Count(m_Calls, "RMS::Unload"), 1);
  }
}

// Hands its own panel and progress bar to the user interface double, so the loading screen finds
// them by name and the tests can look at them afterwards. Frame moves the test clock, draws one
// loading frame and returns only the calls of that frame.
class LoadingScreenTest : public AppFixture {
 public:
  LoadingScreenTest() {
    m_UI.m_LoadingPanel = &m_Panel;
    m_UI.m_Progress = &m_Progress;
  }
  // Returns a copy of the list, so a test can keep one frame's calls while the next frame clears
  // m_Calls.
  Calls Frame(double advance) {
    apptest::g_TestClock += advance;
    m_Calls.clear();
    App().UpdateLoadingScreen(0);
    return m_Calls;
  }

  ui::UIWidget m_Panel;
  ui::UIProgress m_Progress;
};

TEST_F(LoadingScreenTest, EachCallDrawsOneFrameOfTheLoadingPanel) {
  ASSERT_TRUE(Start());
  apptest::g_TestClock = 10.0;
  // No time has passed, so the frame time is raised to the minimum of 0.000001. The window's tick
  // comes last, after the picture has been presented, and receives that same time.
  EXPECT_EQ(Frame(0.0), (Calls{"SetRenderFlag 1", "SetDefaultRenderStates",
                               "ClearScreen 4294967295 1.000000 0 111", "BeginScene", "FindPanel loading",
                               "FindProgress LoadingProgress", "SetProgress 0.001000 animated",
                               "SetWidgetVisible 0", "RenderWidget 1", "RenderQueuedTexts", "RenderDebugShapes",
                               "UpdateAudio 0.000001", "RenderCursor", "EndScene", "Present", "SetRenderFlag 1",
                               "Window::EndFrame", "Window::Tick 0.000001"}));
  EXPECT_FALSE(m_Panel.IsVisible());

  // Found once; the frame time is its own, clamped to 0.000001..0.1.
  const Calls second = Frame(0.05);
  EXPECT_EQ(apptest::Count(second, "FindPanel loading"), 0);
  EXPECT_TRUE(InOrder(second, {"SetProgress 0.002000 animated", "UpdateAudio 0.050000", "Window::Tick 0.050000"}));
  // Five seconds are cut to 0.1, while the bar still moves by its fixed 0.001: its progress counts
  // frames, not time.
  EXPECT_TRUE(InOrder(Frame(5.0), {"SetProgress 0.003000 animated", "UpdateAudio 0.100000"}));
  EXPECT_FLOAT_EQ(m_Progress.GetProgress(), 0.003f);
}

// Without the focus nothing is drawn at all. When the scene does not begin, the frame ends there,
// without EndScene or Present. Neither attempt moves the bar, so the first complete frame still
// shows 0.001.
TEST_F(LoadingScreenTest, NoFocusOrNoSceneMeansNoFrameAndNoCount) {
  ASSERT_TRUE(Start());
  m_Window->m_HasFocus = false;
  EXPECT_TRUE(Frame(0.01).empty());
  m_Window->m_HasFocus = true;
  m_Render.m_SceneBegins = false;
  EXPECT_EQ(Frame(0.01), (Calls{"SetRenderFlag 1", "SetDefaultRenderStates", "ClearScreen 4294967295 1.000000 0 111",
                                "BeginScene"}));
  m_Render.m_SceneBegins = true;
  EXPECT_TRUE(InOrder(Frame(0.01), {"SetProgress 0.001000 animated"}));
}

// The quit arrives in the window's tick at the very end of the frame; the loading screen notices
// it there and releases the window's resources as its last call.
TEST_F(LoadingScreenTest, AQuitDuringTheFrameReleasesTheWindowsResources) {
  ASSERT_TRUE(Start());
  m_Window->m_QuitOnTick = true;
  const Calls calls = Frame(0.01);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "Window::ReleaseResources");
}

TEST_F(LoadingScreenTest, AfterAReloadThePanelIsLookedUpAgain) {
  ASSERT_TRUE(Start());
  // This first frame makes the loading screen remember the panel and the bar, so the lookup
  // counted below can only come from forgetting them in UnloadAll.
  Frame(0.01);
  App().UnloadAll();
  // The panels were deleted: the old widgets must not be touched again.
  EXPECT_EQ(apptest::Count(Frame(0.01), "FindPanel loading"), 1);
}

// The first entry found wins: the edition's title, the plain title, the text for the given key,
// and last the key itself. With an empty key and no texts the title is left unchanged.
TEST_F(GameAppTest, WindowTitleFallsBackFromEditionToPlainToKey) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> strings;
    std::string key;
    Calls titles;
  };
  const Case cases[] = {
      {"edition title", {{"GAME_TITLE_SE", "Saga SE"}, {"GAME_TITLE", "Saga"}}, "", {"Window::SetTitle Saga SE"}},
      {"plain title", {{"GAME_TITLE", "Saga"}}, "KEY", {"Window::SetTitle Saga"}},
      {"the key's text", {{"KEY", "Keyed"}}, "KEY", {"Window::SetTitle Keyed"}},
      {"the key itself", {}, "KEY", {"Window::SetTitle KEY"}},
      {"nothing at all", {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    m_Text.m_Strings = c.strings;
    App().UpdateWindowTitle(c.key);
    // Only the title calls are kept, and comparing the whole list also shows that no title is set
    // twice.
    Calls titles;
    for (const std::string& call : m_Calls) {
      if (call.rfind("Window::SetTitle", 0) == 0) titles.push_back(call);
    }
    EXPECT_EQ(titles, c.titles);
  }
}

TEST_F(GameAppTest, LocalizedPathsGoToTheLanguagesFolder) {
  struct Case {
    std::string language;
    bool localized;
    std::string path;
    std::string result;
  };
  const Case cases[] = {
      {"french", true, "ui/menu.ui", "ui_french/menu.ui"},
      {"french", true, "gfx/ui/menu.ui", "gfx/ui_french/menu.ui"},
      {"ENGLISH", true, "ui/menu.ui", "ui/menu.ui"},
      {"french", false, "ui/menu.ui", "ui/menu.ui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + c.path);
    m_UI.m_UILanguage = c.language;
    App().m_LocalizedFolders = c.localized;
    std::string path = c.path;
    App().LocalizePath(path);
    EXPECT_EQ(path, c.result);
  }
}

// A dialog that is finished as soon as it starts is closed and deleted within OpenDialog, so
// GetDialog returns null afterwards. Otherwise the application keeps it until another dialog opens
// or the game is suspended, and the old one is deleted before the new one is created.
TEST_F(GameAppTest, ADialogDoneAtItsStartIsClosedAtOnce) {
  for (const bool done : {true, false}) {
    SCOPED_TRACE(done);
    Restart();
    App().m_DialogDoneAtStart = done;
    m_Calls.clear();
    App().OpenDialog(4);
    if (done) {
      EXPECT_EQ(m_Calls, (Calls{"CreateDialog 4", "Dialog::Start", "Dialog::Close", "Dialog::deleted"}));
      EXPECT_EQ(App().GetDialog(), nullptr);
    } else {
      EXPECT_EQ(m_Calls, (Calls{"CreateDialog 4", "Dialog::Start"}));
      ASSERT_NE(App().GetDialog(), nullptr);
      // Opening another closes the first; suspending closes it too.
      App().OpenDialog(5);
      App().OnSuspend();
      EXPECT_EQ(m_Calls, (Calls{"CreateDialog 4", "Dialog::Start", "Dialog::Close", "Dialog::deleted",
                                "CreateDialog 5", "Dialog::Start", "Dialog::Close", "Dialog::deleted",
                                "Window::OnSuspend"}));
    }
  }
}

// A window forced inactive sleeps in any mode. Otherwise only a full screen one does, when it has
// lost the focus or is minimised; an ordinary window keeps running even when minimised. A sleep
// lasts at least 100 milliseconds.
TEST_F(GameAppTest, SleepWhileInactiveSleepsOnlyWhileTheWindowIsAway) {
  struct Case {
    bool forcedInactive;
    bool fullscreen;
    bool focus;
    bool minimised;
    bool sleeps;
  };
  const Case cases[] = {
      {false, false, true, false, false}, {false, false, false, true, false}, {true, false, true, false, true},
      {false, true, false, false, true},  {false, true, true, true, true},    {false, true, true, false, false},
  };
  App();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.forcedInactive) + std::to_string(c.fullscreen) + std::to_string(c.focus) +
                 std::to_string(c.minimised));
    m_Window->m_ForcedInactive = c.forcedInactive;
    m_Window->m_Fullscreen = c.fullscreen;
    m_Window->m_HasFocus = c.focus;
    m_Window->m_Minimized = c.minimised;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GameApp::SleepWhileInactive(), c.sleeps);
    if (c.sleeps) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    }
  }
}

// A paused window is not resumed even with the focus. One that is not paused resumes at once when
// windowed, but in full screen only after it has the focus again.
TEST_F(GameAppTest, TryResumeResumesOnlyAWindowThatIsBack) {
  struct Case {
    bool paused;
    bool fullscreen;
    bool focus;
    bool resumes;
  };
  const Case cases[] = {
      {false, false, false, true}, {true, false, true, false}, {false, true, false, false}, {false, true, true, true}};
  App();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.paused) + std::to_string(c.fullscreen) + std::to_string(c.focus));
    m_Calls.clear();
    m_Window->m_PausedWhileInactive = c.paused;
    m_Window->m_Fullscreen = c.fullscreen;
    m_Window->m_HasFocus = c.focus;
    App().TryResume();
    EXPECT_EQ(apptest::Count(m_Calls, "Window::OnResume"), c.resumes ? 1 : 0);
  }
}

TEST_F(GameAppTest, FullScreenToggleNeedsTheStartUpAndASettingsObjectThatAllows) {
  // Counts the toggles and can refuse them, so the test can tell which of the four calls below got
  // through.
  class Settings : public GameSettings {
   public:
    bool CanToggleFullScreen() override { return m_Allows; }
    void ToggleFullScreen(ui::UIWidget*, bool) override { ++m_Toggles; }
    bool m_Allows = false;
    int m_Toggles = 0;
  };
  class App : public apptest::TestApp {
   public:
    using TestApp::TestApp;
    GameSettings* CreateSettings() override { return new Settings(); }
  };
  auto* app = new App(m_Window, m_Dir / "test.log", &m_Ports, m_Calls);
  // Handing it to the fixture makes App() and the clean-up use this application instead of a plain
  // TestApp.
  m_App = app;
  app->ToggleFullscreen();  // no settings object yet
  // Creates the settings object through the overridden CreateSettings, which is why the cast on
  // the next line is valid.
  app->CreateDefaultStates();
  auto* settings = static_cast<Settings*>(app->GetSettings());
  ASSERT_NE(settings, nullptr);
  app->ToggleFullscreen();  // not initialised
  settings->m_Allows = true;
  app->ToggleFullscreen();  // still not initialised
  app->SetInitialised(true);
  app->ToggleFullscreen();
  // Of the four calls only the last one counts: it has a settings object, permission and an
  // initialised application together.
  EXPECT_EQ(settings->m_Toggles, 1);
}

// Without a settings object the application resizes the window itself and records the new mode in
// the save store. The double only notes the size call and its own size stays 0 x 0, so the
// centring gives (0 - 1366) / 2 = -683 and (0 - 768) / 2 = -384.
TEST_F(GameAppTest, WithoutASettingsObjectTheToggleSwitchesTheWindowItself) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(App().GetSettings(), nullptr);
  ASSERT_NE(App().GetRMS(), nullptr);
  m_Window->m_DesktopWidth = 1920;
  m_Window->m_DesktopHeight = 1080;
  m_Window->m_ReferenceWidth = 1366;
  m_Window->m_ReferenceHeight = 768;
  // There and back, from whichever mode the start-up chose: the desktop size,
  // or a window of the reference size.
  for (int i = 0; i < 2; ++i) {
    const bool to = !App().IsFullscreen();
    SCOPED_TRACE(to);
    m_Calls.clear();
    App().ToggleFullscreen();
    // The game area is centred again in the new mode.
    EXPECT_EQ(m_Calls, (Calls{to ? "Window::SetFullscreenSize 1920x1080" : "Window::SetWindowedSize 1366x768",
                              "SetPixelOffsets -683,-384"}));
    EXPECT_EQ(App().IsFullscreen(), to);
    EXPECT_EQ(App().GetRMS()->IsFullScreen(), to);
  }
  const bool before = App().IsFullscreen();
  // Neither a window on its way out nor one without the focus switches.
  for (const bool quitting : {true, false}) {
    // First a quit with the focus kept, then no quit with the focus lost, so each condition has to
    // block the toggle by itself.
    m_Window->m_QuitRequested = quitting;
    m_Window->m_HasFocus = quitting;
    m_Calls.clear();
    App().ToggleFullscreen();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(App().IsFullscreen(), before);
  }
}

TEST_F(GameAppTest, WarningsQueueOnceEachAndTheGameStartEndsTheInitialising) {
  ASSERT_TRUE(Start());
  App().QueueWarning(3);
  App().QueueWarning(1);
  App().QueueWarning(3);
  EXPECT_EQ(App().GetWarnings(), (std::vector<int32_t>{3, 1}));
  // A finished start-up does not end the initialising state; CheckDisplayRequests does, even with
  // warnings still to be shown.
  EXPECT_TRUE(App().IsInitialising());
  App().CheckDisplayRequests();
  EXPECT_FALSE(App().IsInitialising());
}

// RunGameApp takes over the application, runs it and deletes it on success and failure alike. A
// missing window ends the run before there is anything to shut down, whereas a failed graphics
// start still goes through the shutdown. Both return 1.
TEST_F(GameAppTest, RunDrivesTheApplicationForItsFrameLimitAndDeletesIt) {
  struct Case {
    const char* name;
    std::function<void(AppFixture&)> arrange;
    int32_t code;
    int ticks;
    bool shutdown;
  };
  const Case cases[] = {
      {"three frames", [](AppFixture&) {}, 0, 3, true},
      {"no window", [](AppFixture& f) { f.m_Window->m_WindowOk = false; }, 1, 0, false},
      {"no graphics", [](AppFixture& f) { f.m_Window->m_GraphicsOk = false; }, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.arrange(*this);
    TestApp& app = App();
    // Both pointers are cleared before the run, so the fixture does not delete them a second time.
    // After the run the reference is dead too, and only m_Calls, which belongs to the fixture, may
    // be read.
    m_App = nullptr;  // the run deletes it, and the window with it
    m_Window = nullptr;
    // The last argument is the frame limit that ends the run after three ticks, as nothing in
    // these cases asks to quit.
    EXPECT_EQ(RunGameApp(&app, "kl3", "Title", 1366, 768, 3), c.code);
    EXPECT_EQ(GameApp::Instance(), nullptr);
    int ticks = 0;
    for (const std::string& call : m_Calls) ticks += call.rfind("Window::Tick", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(apptest::Count(m_Calls, "log Graphics shutdown"), c.shutdown ? 1 : 0);
    if (c.code != 0 && c.shutdown) {
      EXPECT_TRUE(InOrder(m_Calls, {"log Start-up failed; shutting down", "log Graphics shutdown"}));
    }
    if (c.code == 0) {
      // A run that ends normally suspends the window after its frames and only then shuts down.
      EXPECT_TRUE(InOrder(m_Calls, {"Window::Tick 0.000000", "Window::OnSuspend", "log Graphics shutdown"}));
    }
  }
}

}  // namespace
