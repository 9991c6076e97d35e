// The display set-up against recording doubles: windowed or full screen with
// its fallbacks, the portrait test, the device window with its windowed
// retry, the centring of the game area, and the warnings shown one by one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_support.h"
#include "engine/render/display_rules.h"
#include "engine/app/screen_offsets.h"
#include "tests/util/log_capture.h"

namespace {

using apptest::AppFixture;
using apptest::Calls;
using apptest::InOrder;

// These tests place numbers in the window and render doubles, run SetupWindow or one of its
// helpers, and read the outcome from the strings collected in m_Calls and from the captured log.
// Case loops begin with Restart, then fill in the sizes with Screen, then set the application's
// switches, because set-up reads all of these when it runs. Warnings noted during set-up stay
// queued until CheckDisplayRequests or ShowNextWarning brings them up, so the tests look for
// prompts only after one of those calls.
class DisplaySetupTest : public AppFixture {
 protected:
  DisplaySetupTest() { util::Logger::Instance().SetLevelMask(util::MSG_COMMENT, 0x0A); }

  // A window of the reference size on a desktop, after the handler's own start-up.
  void Screen(int32_t w, int32_t h, uint32_t sw, uint32_t sh, int32_t fx = 16, int32_t fy = 38) {
    // Plain writes into the window double, so this has to follow Restart, which replaces that
    // double, and precede SetupWindow. With the default frame of 16 and 38, a window of 1366 x 768
    // needs 1382 x 806 of desktop.
    m_Window->m_WindowWidth = w;
    m_Window->m_WindowHeight = h;
    // The reference size stays the same whatever window size is asked for; the centring tests
    // measure their offsets against it.
    m_Window->m_ReferenceWidth = 1366;
    m_Window->m_ReferenceHeight = 768;
    m_Window->m_DesktopWidth = sw;
    m_Window->m_DesktopHeight = sh;
    m_Window->m_FrameWidth = fx;
    m_Window->m_FrameHeight = fy;
  }
  // Returns the first device window asked for, so a retry that follows a failed attempt is not
  // seen here and has to be checked through m_Calls. An empty result means set-up stopped before
  // asking for any window.
  std::string DeviceWindow() const {
    for (const std::string& c : m_Calls) {
      // rfind with position 0 can match only at the start of the string, which makes this a prefix
      // test.
      if (c.rfind("InitGraphicsWindow", 0) == 0) return c;
    }
    return "";
  }
};

// Both limits are exclusive: 1.5 and 0.7 still count as usual, while 1.5001 and 0.6999 do not. The
// reference size gives 1366 / 768 = 1.7786 and is therefore unusual, which is what opens the way
// to the narrower window in the next test.
TEST_F(DisplaySetupTest, UnusualAspectsAreWiderThanThreeHalvesOrNarrowerThanSevenTenths) {
  struct Case {
    float aspect;
    bool unusual;
  };
  for (const Case c : {Case{1.5f, false}, Case{0.7f, false}, Case{1.3333334f, false}, Case{1.5001f, true},
                       Case{1.7786f, true}, Case{0.6999f, true}}) {
    EXPECT_EQ(IsUnusualAspect(c.aspect), c.unusual) << c.aspect;
  }
}

// The desktop is 1280 x 1024 with a frame of 16 x 38. A wide window that does not fit becomes a
// full screen one, or is cut to 4:3 by its height when the game allows it: 768 * 4 / 3 = 1024. A
// window already at 4:3 stays windowed even where 1300 + 16 = 1316 exceeds the desktop.
TEST_F(DisplaySetupTest, AWindowThatDoesNotFitFallsBackAsTheGameAllows) {
  struct Case {
    const char* name;
    int32_t w, h;
    bool narrowAllowed;
    const char* device;
    bool tooBig;
    // Used below only as zero or not zero; the three lines of a refusal are checked one by one in
    // TheSizeLinesNameTheWindowAndTheScreen.
    int32_t logLines;  // warnings of CanSupportWindowedMode
  };
  const Case cases[] = {
      // 1366 + 16 > 1280: no window; full screen, and the warning later.
      {"wide, no narrow window", 1366, 768, false, "InitGraphicsWindow 1366x768 full", true, 3},
      // NW = 1024, 1040 <= 1280 and 806 <= 1024.
      {"wide, narrow allowed", 1366, 768, true, "InitGraphicsWindow 1024x768 windowed", false, 4},
      // Not an unusual aspect: true without a new width.
      {"4:3 does not fit", 1300, 975, true, "InitGraphicsWindow 1300x975 windowed", false, 0},
      {"fits", 1200, 900, false, "InitGraphicsWindow 1200x900 windowed", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen(c.w, c.h, 1280, 1024);
    App().m_AllowsNarrow = c.narrowAllowed;
    testutil::LogCapture log;
    ASSERT_TRUE(App().SetupWindow());
    EXPECT_EQ(DeviceWindow(), c.device);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Computer unable to support windowed mode") > 0, c.tooBig);
    // Permission alone does not produce this line: the 1300 x 975 case allows a narrow window and
    // still logs nothing, because its aspect is not an unusual one.
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Changing to 4x3"), c.narrowAllowed && c.logLines ? 1 : 0);
    EXPECT_EQ(log.Count(util::MSG_WARNING, " Width = "), c.logLines ? 1 : 0);
    // The case never asks for full screen itself, so a set flag here comes from the fallback.
    EXPECT_EQ(m_Window->m_Fullscreen, c.tooBig);
    // The warning comes once the game starts.
    App().CheckDisplayRequests();
    EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' RESOLUTION_TOO_SMALL_TXT OK_TXT"), c.tooBig ? 1 : 0);
    if (c.tooBig) {
      // A missing store is accepted, since the fallback must work without one; where a store
      // exists, it has to agree that the game is now full screen.
      EXPECT_TRUE(App().GetRMS() == nullptr || App().GetRMS()->IsFullScreen());
    }
  }
}

// A default window no larger than the desktop that would not fit the work
// area with its frame (or, before the window manager has framed it, with room
// for one) opens at the largest size of its shape that does; a fitting,
// chosen, forced or full screen size is left alone, and a window larger than
// the desktop still takes the full screen.
TEST_F(DisplaySetupTest, ADefaultWindowShrinksToTheWorkAreaWithItsFrame) {
  // The switches map onto the set-up as follows: fits allows the shrinking and is off for a size
  // that was chosen, fullscreen asks for a full screen start, and forced gives the window handler
  // a fixed size before set-up runs.
  struct Case {
    const char* name;
    uint32_t sw, sh, workW, workH;  // work 0: the whole desktop
    int32_t fx, fy;
    bool fits, borderless, fullscreen, forced;
    const char* device;
  };
  // The side with less room decides and the other follows from the shape, rounded down: 747 * 1366
  // / 768 = 1328.6 becomes 1328. While the frame still reads 0 x 0, a room of 16 x 40 is kept for
  // it, so 768 - 40 = 728 rows give a width of 1294.
  const Case cases[] = {
      {"fits", 1920, 1080, 0, 0, 16, 38, true, false, false, false, "InitGraphicsWindow 1366x768 windowed"},
      // 1364 x 747 left: the height decides, 747 * 1366 / 768 = 1328.
      {"a title bar on a screen of the window's size", 1366, 768, 0, 0, 2, 21, true, false, false, false,
       "InitGraphicsWindow 1328x747 windowed"},
      // Not framed yet: 1350 x 728 kept.
      {"frame not known yet", 1366, 768, 0, 0, 0, 0, true, false, false, false,
       "InitGraphicsWindow 1294x728 windowed"},
      {"borderless needs no room", 1366, 768, 0, 0, 0, 0, true, true, false, false,
       "InitGraphicsWindow 1366x768 windowed"},
      // A panel takes 80 rows: 1364 x 667, 667 * 1366 / 768 = 1186.
      {"a panel on the desktop", 1366, 768, 1366, 688, 2, 21, true, false, false, false,
       "InitGraphicsWindow 1186x667 windowed"},
      // A narrow work area: the width decides, 998 * 768 / 1366 = 561.
      {"a narrow work area", 1366, 768, 1000, 768, 2, 21, true, false, false, false,
       "InitGraphicsWindow 998x561 windowed"},
      {"a chosen size stays", 1366, 768, 0, 0, 0, 0, false, false, false, false,
       "InitGraphicsWindow 1366x768 windowed"},
      {"a forced size stays", 1366, 768, 0, 0, 2, 21, true, false, false, true,
       "InitGraphicsWindow 1366x768 windowed"},
      {"full screen is left alone", 1366, 768, 0, 0, 2, 21, true, false, true, false,
       "InitGraphicsWindow 1366x768 full"},
      {"a desktop smaller than the window takes the full screen", 1280, 720, 0, 0, 0, 0, true, false, false, false,
       "InitGraphicsWindow 1366x768 full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen(1366, 768, c.sw, c.sh, c.fx, c.fy);
    m_Window->m_WorkWidth = c.workW;
    m_Window->m_WorkHeight = c.workH;
    m_Window->m_Borderless = c.borderless;
    // The full screen cases take their size from the best wide mode, so that mode is given the
    // window's own size. The expected strings then differ only in the words full and windowed.
    m_Window->m_DesktopWidescreen = true;
    m_Render.m_BestWide[0] = 1366, m_Render.m_BestWide[1] = 768;
    if (c.forced) m_Window->SetForcedSize(1366, 768);
    App().m_FitsWorkArea = c.fits;
    App().m_StartsFullscreen = c.fullscreen;
    ASSERT_TRUE(App().SetupWindow());
    EXPECT_EQ(DeviceWindow(), c.device);
  }
  // The arithmetic at its edges: an exact fit and an area without room change nothing.
  int32_t w = 1366, h = 768;
  // The width and height are passed by reference and written only when the call returns true.
  // These three refusals must leave them at 1366 x 768, so they run before the call that does
  // change them.
  EXPECT_FALSE(GameApp::FitWindowInArea(w, h, 1366, 768));
  EXPECT_FALSE(GameApp::FitWindowInArea(w, h, 0, 700));
  EXPECT_FALSE(GameApp::FitWindowInArea(w, h, 1000, -5));
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  // Half the width with height to spare: the width decides, and 683 * 768 / 1366 = 384.
  EXPECT_TRUE(GameApp::FitWindowInArea(w, h, 683, 1000));
  EXPECT_EQ(w, 683);
  EXPECT_EQ(h, 384);
}

TEST_F(DisplaySetupTest, TheSizeLinesNameTheWindowAndTheScreen) {
  Screen(1366, 768, 1280, 1024);
  testutil::LogCapture log;
  bool narrow = true;
  // The flag goes in as true so that the check can tell a written false from an untouched
  // variable. A refusal without a narrower window has to clear it.
  EXPECT_FALSE(App().CanSupportWindowedMode(1366, 768, 1280, 1024, narrow));
  EXPECT_FALSE(narrow);
  const std::vector<std::string> lines = log.At(util::MSG_WARNING);
  // An assertion rather than an expectation, because the lines are indexed right after it.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(" Cannot support windowed mode:"), std::string::npos);
  // The two blanks before 16 belong to the expected text, while Y has a single one; a change in
  // how the number is padded breaks this match.
  EXPECT_NE(lines[1].find(" Width = 1366 X =  16 Height = 768 Y = 38"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" ScreenWidth = 1280 ScreenHeight = 1024"), std::string::npos) << lines[2];
}

// The requested 1366 x 768 is ignored for a full screen start: the size comes from the device's
// best wide or best 4:3 mode. A complete forced size replaces that and turns the start into a
// windowed one, whereas a width without a height has no effect.
TEST_F(DisplaySetupTest, FullScreenTakesTheDevicesBestModeUnlessASizeIsForced) {
  struct Case {
    const char* name;
    const char* config;
    bool wideDesktop;
    const char* device;
  };
  const Case cases[] = {
      {"wide desktop", "", true, "InitGraphicsWindow 1920x1080 full"},
      {"4:3 desktop", "", false, "InitGraphicsWindow 1600x1200 full"},
      {"forced by the configuration", "Config = { ForceWidth = 800, ForceHeight = 600 }", true,
       "InitGraphicsWindow 800x600 windowed"},
      {"half a forced size is none", "Config = { ForceWidth = 800 }", true, "InitGraphicsWindow 1920x1080 full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    WriteConfig(c.config);
    Screen(1366, 768, 1920, 1200);
    // This flag picks the list of modes, not the desktop's numbers, which are 1920 x 1200 in each
    // case.
    m_Window->m_DesktopWidescreen = c.wideDesktop;
    m_Render.m_BestWide[0] = 1920, m_Render.m_BestWide[1] = 1080;
    m_Render.m_Best43[0] = 1600, m_Render.m_Best43[1] = 1200;
    App().m_StartsFullscreen = true;
    App().LoadConfig("config.ini");
    ASSERT_TRUE(App().SetupWindow());
    EXPECT_EQ(DeviceWindow(), c.device);
    // The device is asked for its best mode once even when a forced size then replaces the answer.
    EXPECT_EQ(apptest::Count(m_Calls, c.wideDesktop ? "GetBestWideScreenRes 1" : "GetBest43ScreenRes 1"), 1);
  }
  // A size the handler was already given wins over the configuration.
  Restart();
  WriteConfig("Config = { ForceWidth = 800, ForceHeight = 600 }");
  Screen(1366, 768, 1920, 1200);
  // Given before LoadConfig on purpose: loading 800 x 600 from the file afterwards must not
  // overwrite the 1024 x 640 already set.
  m_Window->SetForcedSize(1024, 640);
  App().m_StartsFullscreen = true;
  App().LoadConfig("config.ini");
  ASSERT_TRUE(App().SetupWindow());
  EXPECT_EQ(DeviceWindow(), "InitGraphicsWindow 1024x640 windowed");
  EXPECT_FALSE(m_Window->m_Fullscreen);
}

// A full screen device that fails gets one windowed retry; a windowed failure gets none. When the
// last attempt fails, the player sees a message box and SetupWindow returns false.
TEST_F(DisplaySetupTest, AFailedFullScreenRetriesWindowedThenGivesUp) {
  Screen(1366, 768, 1920, 1080);
  App().m_StartsFullscreen = true;
  m_Render.m_FullscreenFails = true;
  // Marks the desktop resolution as changed, so the failed attempt has to restore it before the
  // windowed retry opens.
  m_Window->m_DesktopChanged = true;
  testutil::LogCapture log;
  ASSERT_TRUE(App().SetupWindow());
  EXPECT_TRUE(InOrder(m_Calls, {"InitGraphicsWindow 1366x768 full", "Window::RestoreDesktopResolution",
                                "SetPixelOffsets 0,0", "InitGraphicsWindow 1366x768 windowed",
                                "RegisterImageFormats", "SetRenderFlag 1"}));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "**** UNABLE TO START FULLSCREEN ****"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "**** Forcing windowed mode ****"), 1);
  EXPECT_FALSE(m_Window->m_Fullscreen);
  EXPECT_EQ(app::g_ScreenOffsetX, 0);

  // Compared as a whole recorded call, including the blank before the closing quote.
  const char* kGiveUp =
      "Window::ShowMessageBox 'Unable to init graphics' 'We had a problem initializing the graphics system. It looks "
      "like we won't be able to start the game. '";
  struct Case {
    const char* name;
    bool fullscreen;
    // Zero in both cases, so no device window succeeds, windowed or full screen; deviceWindows
    // then counts the attempts that were made.
    int32_t windowsThatWork;
    int32_t deviceWindows;
  };
  for (const Case c : {Case{"windowed fails", false, 0, 1}, Case{"retry fails too", true, 0, 2}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen(1366, 768, 1920, 1080);
    App().m_StartsFullscreen = c.fullscreen;
    m_Render.m_WindowInits = c.windowsThatWork;
    testutil::LogCapture failed;
    EXPECT_FALSE(App().SetupWindow());
    EXPECT_EQ(failed.Count(util::MSG_ERROR, "Failed again. I'm giving up"), 1);
    EXPECT_EQ(apptest::Count(m_Calls, kGiveUp), 1);
    int32_t windows = 0;
    for (const std::string& call : m_Calls) windows += call.rfind("InitGraphicsWindow", 0) == 0;
    EXPECT_EQ(windows, c.deviceWindows);
    // Image formats are registered only once a device exists, so a start that gave up must not
    // have reached this step.
    EXPECT_EQ(apptest::Count(m_Calls, "RegisterImageFormats"), 0);
  }
}

TEST_F(DisplaySetupTest, TheRenderFlagFollowsTheDeviceClass) {
  // Class 0 gives flag 0, and the classes 1 and 3 both give 1: the flag tells zero from non-zero
  // and does not repeat the class number.
  for (const auto& [cls, flag] : {std::pair{0, "SetRenderFlag 0"}, std::pair{1, "SetRenderFlag 1"},
                                  std::pair{3, "SetRenderFlag 1"}}) {
    SCOPED_TRACE(cls);
    Restart();
    Screen(800, 600, 1920, 1080);
    m_Render.m_Class = cls;
    ASSERT_TRUE(App().SetupWindow());
    EXPECT_EQ(apptest::Count(m_Calls, flag), 1);
  }
}

// When the device has no portrait full screen, the start falls back to a window if one fits: 1366
// + 16 = 1382 fits in 1440 but not in 768. The fallback queues a warning for later; without room
// for a window, set-up fails with a message box.
TEST_F(DisplaySetupTest, APortraitDesktopWithoutPortraitFullScreenGoesWindowedOrGivesUp) {
  struct Case {
    const char* name;
    bool deviceSupportsPortrait;
    uint32_t sw, sh;
    bool ok;
    bool portrait;
    const char* device;
  };
  const Case cases[] = {
      {"window fits", false, 1440, 2560, true, true, "InitGraphicsWindow 1366x768 windowed"},
      {"portrait full screen is fine", true, 1440, 2560, true, false, "InitGraphicsWindow 1366x768 full"},
      {"too small for both", false, 768, 1024, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen(1366, 768, c.sw, c.sh);
    // The message box shows this text itself, whereas the later prompt is recorded with its key.
    m_Text.m_Strings = {{"PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", "Turn the screen"}};
    m_Render.m_Portrait = c.deviceSupportsPortrait;
    App().m_StartsFullscreen = true;
    testutil::LogCapture log;
    EXPECT_EQ(App().SetupWindow(), c.ok);
    EXPECT_EQ(DeviceWindow(), c.device);
    if (!c.ok) {
      EXPECT_EQ(log.Count(util::MSG_ERROR,
                          "Resolution is too small to support portrait mode in both fullscreen and windowed modes"),
                1);
      // Set-up has failed, so no game will run to show a queued prompt; the text has to appear at
      // once.
      EXPECT_EQ(apptest::Count(m_Calls, "Window::ShowMessageBox '' 'Turn the screen'"), 1);
      continue;
    }
    App().CheckDisplayRequests();
    EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT OK_TXT"),
              c.portrait ? 1 : 0);
  }
}

// Each offset is half the space left over: (1920 - 1366) / 2 = 277 and (1080 - 768) / 2 = 156. A
// draw scale shrinks the game area first and then divides the result, so at 0.5 the height gives
// (1080 - 384) / 2 / 0.5 = 696. A window smaller than the game gives negative offsets, as (1024 -
// 1366) / 2 = -171.
TEST_F(DisplaySetupTest, TheGameAreaIsCentredWithTheDrawScale) {
  struct Case {
    int32_t w, h;
    float scale;
    int32_t x, y;
  };
  const Case cases[] = {
      {1920, 1080, 1.0f, 277, 156},
      {1366, 768, 1.0f, 0, 0},
      // 1366 x 768 scaled by 0.5 is 683 x 384: (1920 - 683) / 2 = 618, / 0.5 = 1236.
      {1920, 1080, 0.5f, 1236, 696},
      // A scale of 0 leaves the reference size and the offsets unscaled.
      {1920, 1080, 0.0f, 277, 156},
      {1024, 600, 1.0f, -171, -84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " scale " + std::to_string(c.scale));
    Screen(c.w, c.h, 1920, 1080);
    m_Render.m_Scale = c.scale;
    // Builds the application now, so that whatever its construction records is cleared before the
    // one expected call.
    App();
    m_Calls.clear();
    App().RefreshPixelOffsets(true);
    EXPECT_EQ(app::g_ScreenOffsetX, c.x);
    EXPECT_EQ(app::g_ScreenOffsetY, c.y);
    EXPECT_FLOAT_EQ(app::g_DrawScale, c.scale);
    EXPECT_EQ(m_Calls, Calls{"SetPixelOffsets " + std::to_string(c.x) + "," + std::to_string(c.y)});
    EXPECT_TRUE(App().IsFullscreen());
  }
  // The scale is a global that outlives the fixture, so it is put back for the tests that follow.
  app::g_DrawScale = 1.0f;
}

// The second call has the same sizes and must add no lines: neither the correction nor the final
// offsets are logged again.
TEST_F(DisplaySetupTest, TheSmallScreenCorrectionIsLoggedOnce) {
  Screen(1024, 600, 1920, 1080);
  testutil::LogCapture log;
  App().RefreshPixelOffsets(false);
  App().RefreshPixelOffsets(false);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Small screen detected; performing correction for 1024x600 on a 1366x768 game!!"),
            1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Final offsets result: -171, -84"), 1);
}

// The queue keeps the order of arrival and refuses a kind that is already waiting. Each
// ShowNextWarning takes at most one kind off, and a popup on screen blocks it entirely.
TEST_F(DisplaySetupTest, WarningsShowOneAtATimeAndUnknownTextsAreDropped) {
  App().QueueWarning(3);
  App().QueueWarning(2);
  App().QueueWarning(3);  // once only
  App().QueueWarning(7);
  ASSERT_EQ(App().GetWarnings(), (std::vector<int32_t>{3, 2, 7}));
  // While a popup is up nothing is taken off the queue.
  m_GameFlow.m_PopupShown = true;
  App().ShowNextWarning();
  EXPECT_EQ(App().GetWarnings().size(), 3u);
  m_GameFlow.m_PopupShown = false;
  // Kind 3 without its text is dropped; kind 2 shows with its key alone.
  App().ShowNextWarning();
  EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' LOW_HARDWARE_SPEC_TXT OK_TXT"), 0);
  App().ShowNextWarning();
  EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' NO_SOUND_DETECTED_TXT OK_TXT"), 1);
  // Kind 7 has no key of its own and falls under the general one; its text is supplied here so
  // that the prompt appears.
  m_Text.m_Strings = {{"UNKNOWN_APPWARNING_ERROR", "?"}};
  App().ShowNextWarning();
  EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' UNKNOWN_APPWARNING_ERROR OK_TXT"), 1);
  EXPECT_TRUE(App().GetWarnings().empty());
  App().ShowNextWarning();  // empty: nothing
  EXPECT_EQ(GameApp::GetWarningKey(0), "RESOLUTION_TOO_SMALL_TXT");
  EXPECT_EQ(GameApp::GetWarningKey(1), "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT");
}

// The prompt needs both a game that wants the warning and an audio device that is not ready.
// CheckDisplayRequests ends the initialising state in all three cases, warning or not.
TEST_F(DisplaySetupTest, TheNoSoundWarningNeedsTheGamesWishAndASilentDevice) {
  struct Case {
    bool warns, ready;
    int shown;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
    Restart();
    App().m_WarnsWithoutSound = c.warns;
    m_Audio.m_AudioReady = c.ready;
    App().CheckDisplayRequests();
    EXPECT_EQ(apptest::Count(m_Calls, "StartPrompt '' NO_SOUND_DETECTED_TXT OK_TXT"), c.shown);
    EXPECT_FALSE(App().IsInitialising());
  }
}

}  // namespace
