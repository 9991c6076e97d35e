// The window layer and the window procedure driven by synthetic events under
// the headless video driver.
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/screen_offsets.h"
#include "engine/app/window_device_host.h"
#include "engine/input/key_codes.h"
#include "engine/input/window_link.h"
#include "engine/platform/window/window.h"
#include "tests/platform/handler_fixture.h"
#include "tests/platform/sdl_events.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using testutil::PushButton;
using testutil::PushKey;
using testutil::PushWindowEvent;

// Most tests below share one path: they push synthetic SDL events, Pump runs one handler tick that
// drains them, and the outcome is read from three places. m_Rec lists what reached the input
// listeners, m_App lists what the handler asked of the application, and the handler's own fields
// show its state. Nothing happens between a push and the next Pump.
class WindowProcTest : public ::testing::Test {
 protected:
  // The video driver has to be chosen before SetUp opens a window, and the constructor guarantees
  // that for the derived fixtures too, whose own SetUp runs later.
  WindowProcTest() {
    testutil::UseDummyVideo();
    testutil::ResetInputSingletons();
  }

  void SetUp() override {
    // Offsets and scale are globals shared by the whole test process. They are put back here and
    // again in TearDown, so a test that sets them and fails halfway cannot shift the pointer
    // positions of the next one.
    app::g_ScreenOffsetX = app::g_ScreenOffsetY = 0;
    app::g_DrawScale = 1.0f;
    m_Handler = std::make_unique<testutil::TestHandler>();
    m_Handler->m_SaveFolder = m_Dir.Path();
    m_Handler->SetAppCallbacks(&m_App);
    ASSERT_TRUE(m_Handler->InitWindow("kl3test", "Test", 0, 0, 800, 600));
    // Opening the window queues events of its own. They are thrown away so that the first Pump
    // sees just the two focus events pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Losing the focus first forgets the keys earlier tests left held.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // Later tests take the focus for granted: without it button presses are dropped and the
    // expected lines would be missing for an unrelated reason.
    ASSERT_TRUE(m_Handler->HasFocus());
    // The focus round trip above can itself leave lines and calls such as PauseAudio. Both records
    // are emptied after it, so the tests can compare whole lists and exact counts.
    m_Rec.m_Lines.clear();
    m_App.m_Calls.clear();
  }
  void TearDown() override {
    // The handler holds a pointer to m_App, so it is ended here while the fixture's members are
    // still alive. For the bus fixture this also ends the window before the bus connections and
    // the daemon go.
    m_Handler.reset();
    app::g_ScreenOffsetX = app::g_ScreenOffsetY = 0;
    app::g_DrawScale = 1.0f;
  }

  // dt is the time the handler is told has passed, not time really waited. Tests of timers pass
  // larger steps and need no sleeping.
  void Pump(float dt = 0.016f) { m_Handler->Tick(dt); }
  std::vector<std::string>& Lines() { return m_Rec.m_Lines; }
  // The lines that start with the prefix.
  std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : Lines()) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test and text later in the line does not count.
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }

  testutil::TempDir m_Dir;
  testutil::FakeApp m_App;
  testutil::InputRecorder m_Rec;
  std::unique_ptr<testutil::TestHandler> m_Handler;
};

// The expected values follow from an 800 x 600 window with a bar of offset times scale on both
// sides. With offset 100, pixel 400 gives (400 - 100) / (800 - 200) = 0.5. With offset 50 at scale
// 2 the bar is again 100 pixels, so pixel 100 gives 0. A negative offset widens the area past the
// window: (0 + 75) / (600 + 150) = 0.1.
TEST_F(WindowProcTest, PointerPositionsAreGameAreaUnitsInsideTheBars) {
  const struct {
    int32_t offsetX, offsetY;
    float scale;
    int32_t px, py;
    const char* expected;
  } cases[] = {
      {0, 0, 1.0f, 400, 300, "Move 0.500 0.500"},
      {0, 0, 1.0f, 200, 450, "Move 0.250 0.750"},
      {100, 0, 1.0f, 100, 0, "Move 0.000 0.000"},    // pillarbox: the bar's inner edge is 0
      {100, 0, 1.0f, 400, 150, "Move 0.500 0.250"},
      {100, 0, 1.0f, 700, 600, "Move 1.000 1.000"},
      {50, 0, 2.0f, 100, 300, "Move 0.000 0.500"},   // offsets count in scaled pixels
      {0, 60, 1.0f, 400, 60, "Move 0.500 0.000"},    // letterbox
      {0, -75, 1.0f, 400, 0, "Move 0.500 0.100"},    // game area cropped at top and bottom
  };
  for (const auto& c : cases) {
    app::g_ScreenOffsetX = c.offsetX;
    app::g_ScreenOffsetY = c.offsetY;
    app::g_DrawScale = c.scale;
    testutil::PushMotion(c.px, c.py);
    Pump();
    // Lines pile up over the cases, so the last Move is the one compared. The check for an empty
    // list comes first because back() on an empty vector is undefined.
    ASSERT_FALSE(Only("Move").empty());
    EXPECT_EQ(Only("Move").back(), c.expected) << c.offsetX << "," << c.offsetY << " at " << c.px << "," << c.py;
  }
}

// With a bar of 100, pixel 50 lies at a negative position and is clamped to 0, while 820, 700 is
// clamped to 1, 1. Each motion reports its Move before any Leave or Enter. The second motion
// outside adds a Move but no second Leave, as the pointer was already out.
TEST_F(WindowProcTest, LeavingTheGameAreaClampsAndReportsLeaveThenEnter) {
  app::g_ScreenOffsetX = 100;
  testutil::PushMotion(400, 300);
  testutil::PushMotion(50, 300);   // on the left bar
  testutil::PushMotion(820, 700);  // outside the window (pointer captured)
  testutil::PushMotion(400, 300);
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);  // only once while outside
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Move 0.500 0.500", "Move 0.000 0.500", "Leave", "Move 1.000 1.000",
                                               "Move 0.500 0.500", "Enter", "Leave"}));
  EXPECT_FALSE(m_Handler->m_MouseInside);
  // Leaving the window changes the inside flag but not the position: the raw pixel of the last
  // motion, 400, is kept without clamping or scaling.
  EXPECT_EQ(m_Handler->m_MousePixelX, 400);
}

// The program numbers the buttons left 0, right 1, middle 2. They go down as 1, 2, 0 but are
// released as 0, 1, 2, so the release on losing the focus follows the button numbers and not the
// order of pressing.
TEST_F(WindowProcTest, ButtonsNeedTheFocusAndLosingTheCaptureReleasesInOrder) {
  PushButton(SDL_BUTTON_RIGHT, true);
  PushButton(SDL_BUTTON_MIDDLE, true);
  PushButton(SDL_BUTTON_LEFT, true);
  PushButton(SDL_BUTTON_X1, true);  // no number in the program
  Pump();
  // One bit for each of the three buttons gives 7. The extra button adds no bit, and the mouse
  // object's own count of 3 has to agree with the handler's mask.
  EXPECT_EQ(m_Handler->m_MouseButtons, 7u);
  EXPECT_EQ(input::Mouse::Instance().CountButtonsDown(), 3);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Pressed 1", "Pressed 2", "Pressed 0", "Released 0", "Released 1",
                                               "Released 2"}));
  EXPECT_EQ(m_Handler->m_MouseButtons, 0u);
  EXPECT_FALSE(m_Handler->HasFocus());
  // The releases are cleared away so that the empty list below proves that neither a press nor a
  // wheel notch gets through without the focus.
  Lines().clear();
  PushButton(SDL_BUTTON_LEFT, true);
  testutil::PushWheel(1);
  Pump();
  EXPECT_TRUE(Lines().empty());
}

// A press counts where its event says it happened, however soon after the
// pointer's move and whether or not a motion event came first: the pointer
// is moved there before the press, and only where it is not already.
TEST_F(WindowProcTest, APressAndAReleaseLandWhereTheirEventsSayWithOrWithoutAMotionFirst) {
  // A motion step pushes a motion event alone; any other step pushes a left press and its release
  // at the same spot. All steps of a case are handled in one Pump, so press and release fall into
  // the same tick.
  struct Step {
    bool motion;
    int32_t x, y;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  } cases[] = {
      {"motion then press at once", {{true, 400, 300}, {false, 400, 300}},
       {"Move 0.500 0.500", "Pressed 0", "Released 0"}},
      {"press with no motion before", {{false, 200, 450}}, {"Move 0.250 0.750", "Pressed 0", "Released 0"}},
      {"press beyond the last motion", {{true, 100, 100}, {false, 600, 150}},
       {"Move 0.125 0.167", "Move 0.750 0.250", "Pressed 0", "Released 0"}},
  };
  // The pointer stays where the previous case left it. The second case therefore starts from 400,
  // 300 and needs its Move to 200 / 800 = 0.25 and 450 / 600 = 0.75, while in the first the press
  // is already where the motion put the pointer and adds no second Move.
  for (const auto& c : cases) {
    Lines().clear();
    for (const Step& step : c.steps) {
      if (step.motion) {
        testutil::PushMotion(step.x, step.y);
      } else {
        PushButton(SDL_BUTTON_LEFT, true, step.x, step.y);
        PushButton(SDL_BUTTON_LEFT, false, step.x, step.y);
      }
    }
    Pump();
    EXPECT_EQ(Lines(), c.expected) << c.what;
    // The last step of each case must be a press, since its position is compared with the one the
    // left button recorded. That record outlives the release, and with offsets 0 and scale 1 it is
    // simply the pixel divided by 800 and 600.
    const Step& press = c.steps.back();
    const math::Vec2 at = input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_PressPosition;
    EXPECT_NEAR(at.x, static_cast<float>(press.x) / 800.0f, 1e-4f) << c.what;
    EXPECT_NEAR(at.y, static_cast<float>(press.y) / 600.0f, 1e-4f) << c.what;
  }
}

// Several keys may share one number: Return and the keypad's Enter both give 13. The left Shift
// and the right Control arrive as plain 16 and 17, so a listener cannot tell the side. Letters
// come as capitals whatever the symbol, a as 65.
TEST_F(WindowProcTest, KeysArriveAsTheProgramsKeyNumbers) {
  const struct {
    SDL_Keycode sym;
    int32_t key;
  } cases[] = {
      {SDLK_RETURN, 13},   {SDLK_ESCAPE, 27}, {SDLK_LEFT, 37},   {SDLK_UP, 38},     {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},     {SDLK_a, 65},      {SDLK_z, 90},      {SDLK_0, 48},      {SDLK_9, 57},
      {SDLK_F1, 112},      {SDLK_F2, 113},    {SDLK_F12, 123},   {SDLK_KP_ENTER, 13}, {SDLK_KP_5, 101},
      {SDLK_KP_0, 96},     {SDLK_LSHIFT, 16}, {SDLK_RCTRL, 17},  {SDLK_SPACE, 32},  {SDLK_BACKSPACE, 8},
      {SDLK_DELETE, 46},   {SDLK_SEMICOLON, 186}, {SDLK_QUOTE, 222}, {SDLK_TAB, 9},
  };
  for (const auto& c : cases) {
    PushKey(c.sym, true);
    // Each key is let go within its own case, otherwise a Shift or Control from one row would
    // still be held while the next rows are checked.
    PushKey(c.sym, false);
    Pump();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown " + std::to_string(c.key), "KeyUp " + std::to_string(c.key)}))
        << SDL_GetKeyName(c.sym);
    Lines().clear();
  }
  PushKey(SDLK_MUTE, true);  // no number in the program: dropped
  Pump();
  EXPECT_TRUE(Lines().empty());
}

// PostKey puts the key into the event queue and returns whether it could translate the number, so
// nothing is seen until the Pump.
TEST_F(WindowProcTest, PostedKeysArriveAsIfTyped) {
  // Letters, digits, a function key, a table key and the modifiers (the
  // generic ones standing for their left keys); 7 has no toolkit key.
  for (const int32_t key : {67, 48, 113, 13, 162, 17}) EXPECT_TRUE(platform::PostKey(key, true)) << key;
  EXPECT_FALSE(platform::PostKey(7, true));
  Pump();
  // Six posts give five lines. 162 and 17 both turn into the left Control key, so the second finds
  // it already down and is not reported again.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown 67", "KeyDown 48", "KeyDown 113", "KeyDown 13", "KeyDown 17"}));
  EXPECT_TRUE(input::IsCtrlDown());
  Lines().clear();
  // Letting go of 162 alone ends the Control state although 17 was posted as well, because both
  // stand for the same key.
  for (const int32_t key : {67, 162}) platform::PostKey(key, false);
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyUp 67", "KeyUp 17"}));
  EXPECT_FALSE(input::IsCtrlDown());
  for (const int32_t key : {48, 113, 13}) platform::PostKey(key, false);
  Pump();
}

// Alt pressed on its own is tracked by the keyboard, so IsAltDown answers true, but it is not
// passed to listeners. Enter under Alt is used up by the toggle, and its release under Alt neither
// toggles again nor shows up as a key.
TEST_F(WindowProcTest, AltEnterTogglesFullScreenAndReachesNoListener) {
  PushKey(SDLK_LALT, true, KMOD_LALT);
  PushKey(SDLK_RETURN, true, KMOD_LALT);
  Pump();
  EXPECT_TRUE(input::IsAltDown());
  PushKey(SDLK_RETURN, false, KMOD_LALT);
  PushKey(SDLK_LALT, false);
  Pump();
  EXPECT_FALSE(input::IsAltDown());
  EXPECT_EQ(m_App.Count("ToggleFullscreen"), 1);
  EXPECT_TRUE(Lines().empty());
  // Enter without Alt is an ordinary key.
  PushKey(SDLK_RETURN, true);
  Pump();
  EXPECT_EQ(m_App.Count("ToggleFullscreen"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown 13"}));
}

// Plain F10 has to arrive like other keys, press and release both. Alt+F4 only posts a close
// request, so two pumps are needed: one to read the key and one to act on the request.
TEST_F(WindowProcTest, F10IsAKeyAndAltF4ClosesTheWindow) {
  PushKey(SDLK_F10, true);
  PushKey(SDLK_F10, false);
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown 121", "KeyUp 121"}));
  PushKey(SDLK_LALT, true, KMOD_LALT);
  PushKey(SDLK_F4, true, KMOD_LALT);
  Pump();
  // The close request is posted: it arrives with the next pump.
  EXPECT_FALSE(m_Handler->m_QuitRequested);
  Pump();
  EXPECT_TRUE(m_Handler->m_QuitRequested);
  // The handler object outlives its window. Once the close is handled the window, the
  // current-handler pointer and the input link are all gone, and code that runs afterwards has to
  // cope with GetCurrent returning null.
  EXPECT_FALSE(m_Handler->m_Window.Exists());
  EXPECT_EQ(WindowHandlerWin32::GetCurrent(), nullptr);
  EXPECT_EQ(input::GetWindowLink(), nullptr) << "input no longer reads the ended window";
}

// Alt alone produces no line, yet the release of A under Alt must come through, or A would count
// as held from then on. Once Control is down the combination is treated as ordinary keys, so Alt
// itself is reported as 18 and R as 82.
TEST_F(WindowProcTest, ControlAltCombinationsAndReleasesUnderAltReachTheKeyboard) {
  PushKey(SDLK_a, true);
  PushKey(SDLK_LALT, true, KMOD_LALT);
  PushKey(SDLK_a, false, KMOD_LALT);  // let go while Alt is held
  PushKey(SDLK_LALT, false);
  PushKey(SDLK_LCTRL, true, KMOD_LCTRL);
  PushKey(SDLK_LALT, true, KMOD_LCTRL | KMOD_LALT);
  PushKey(SDLK_r, true, KMOD_LCTRL | KMOD_LALT);
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown 65", "KeyUp 65", "KeyDown 17", "KeyDown 18", "KeyDown 82"}));
  EXPECT_FALSE(input::Keyboard::Instance().IsKeyDown(65));
  EXPECT_TRUE(input::IsCtrlDown());
  EXPECT_FALSE(input::IsShiftDown());
}

// The four characters take one to four bytes in UTF-8. The first three fit one 16-bit unit each;
// the face, U+1F600, needs two: less 0x10000 it is 0xF600, which splits into 0xD83D (55357) and
// 0xDE00 (56832). Listeners therefore get five Char calls for four characters.
TEST_F(WindowProcTest, TextArrivesAsUtf16CodeUnits) {
  testutil::PushText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro sign, a face
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Char 97", "Char 233", "Char 8364", "Char 55357", "Char 56832"}));
}

// Only the sign of a wheel event is kept: -3 gives a single -1. With the second argument set the
// direction is turned round, so 2 arrives as -1 too.
TEST_F(WindowProcTest, WheelNotchesGiveTheirDirection) {
  testutil::PushWheel(1);
  testutil::PushWheel(-3);
  testutil::PushWheel(2, true);
  Pump();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Wheel 1", "Wheel -1", "Wheel -1"}));
}

// When the handler confirms quitting, the close event merely opens the popup and the window goes
// on. The quit flag rises in OnQuitConfirmed, which is called directly here in place of the
// popup's button.
TEST_F(WindowProcTest, ClosingEndsTheProgramUnlessAPopupAsksFirst) {
  m_Handler->m_ConfirmsQuit = true;
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Pump();
  EXPECT_EQ(m_App.Count("ShowQuitConfirmation:QUIT_YES_NO"), 1);
  EXPECT_FALSE(m_Handler->m_QuitRequested);
  // The confirming button of the popup.
  m_Handler->OnQuitConfirmed(0, 0);
  EXPECT_TRUE(m_Handler->m_QuitRequested);
}

// A popup that fails to open must not hold the window open, or there would be no way left to close
// it. SDL turns the interrupt and terminate signals into SDL_QUIT, so pushing that event stands
// for a signal.
TEST_F(WindowProcTest, ClosingWithoutAPopupOrOnASignalEndsAtOnce) {
  const struct {
    bool confirms;
    bool popupOpens;
    Uint32 sdlType;
  } cases[] = {
      {false, true, SDL_WINDOWEVENT},
      {true, false, SDL_WINDOWEVENT},  // no popup could be opened
      {false, true, SDL_QUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.confirms << c.popupOpens << " " << c.sdlType);
    // Each case needs a handler of its own, as handling the close ends the window for good. It
    // shares m_App with the fixture's handler, so the popup's answer is set there.
    testutil::TestHandler h;
    h.m_SaveFolder = m_Dir.Path();
    h.SetAppCallbacks(&m_App);
    ASSERT_TRUE(h.InitWindow("kl3close", "Close", 0, 0, 320, 200));
    h.m_ConfirmsQuit = c.confirms;
    m_App.m_PopupOpens = c.popupOpens;
    if (c.sdlType == SDL_QUIT) {
      SDL_Event ev{};
      ev.type = SDL_QUIT;
      SDL_PushEvent(&ev);
    } else {
      PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
    // An earlier window that ended inside its pump leaves the toolkit's
    // end-of-pump marker queued; the event may come one tick later.
    for (int i = 0; i < 3 && !h.m_QuitRequested; ++i) h.Tick(0.016f);
    EXPECT_TRUE(h.m_QuitRequested);
    EXPECT_TRUE(h.m_PausedWhileInactive);
    EXPECT_FALSE(h.m_Window.Exists());
  }
}

// The event handler only sets m_AudioDevicePending; the swap itself waits for the start of the
// following tick. Hence the count is still 0 after the first Pump and 1 after the second. The
// third Pump shows that the flag was cleared and the swap is not repeated.
TEST_F(WindowProcTest, AudioDeviceChangeIsAppliedOnceAtTheStartOfTheNextTick) {
  SDL_Event ev{};
  ev.type = SDL_AUDIODEVICEADDED;
  ev.adevice.iscapture = 1;  // a microphone: not followed
  SDL_PushEvent(&ev);
  ev.adevice.iscapture = 0;
  SDL_PushEvent(&ev);
  Pump();
  EXPECT_EQ(m_App.Count("SwapAudioDevice:"), 0);
  EXPECT_TRUE(m_Handler->m_AudioDevicePending);
  Pump();
  Pump();
  EXPECT_EQ(m_App.Count("SwapAudioDevice:"), 1);
  EXPECT_FALSE(m_Handler->m_AudioDevicePending);
}

// The restored event by itself must bring back focus, activity and sound: no focus-gained event is
// pushed here.
TEST_F(WindowProcTest, MinimisingDropsTheFocusAndPausesTheSound) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Pump();
  EXPECT_TRUE(m_Handler->m_Minimized);
  EXPECT_FALSE(m_Handler->HasFocus());
  EXPECT_FALSE(m_Handler->IsActive());
  EXPECT_EQ(m_App.Count("PauseAudio"), 1);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_TRUE(m_Handler->HasFocus());
  EXPECT_TRUE(m_Handler->IsActive());
  EXPECT_EQ(m_App.Count("ResumeAudio"), 1);
  EXPECT_EQ(m_App.Count("SetFocusReturnTime"), 1);
}

// Without a game state the handler pauses and resumes by itself. With one, it calls the state on
// both the loss and the gain, which makes the 2 in the last column, and follows its answers. In
// the third row nothing was paused, so nothing is resumed even though the state would allow it.
TEST_F(WindowProcTest, FocusChangesAskTheGameStateAboutItsSound) {
  const struct {
    bool hasState, pausesOnLoss, resumesOnFocus;
    int pauses, resumes, stateCalls;
  } cases[] = {
      {false, true, true, 1, 1, 0},
      {true, true, true, 1, 1, 2},
      {true, false, true, 0, 0, 2},   // the state keeps playing
      {true, true, false, 1, 0, 2},   // the state resumes its sound itself
  };
  for (const auto& c : cases) {
    m_App.m_Calls.clear();
    // The fake application's pause flag is cleared along with the calls, so that a row which
    // pauses without resuming cannot influence the row after it.
    m_App.m_AudioPaused = false;
    m_App.m_HasState = c.hasState;
    m_App.m_StatePausesOnLoss = c.pausesOnLoss;
    m_App.m_StateResumesAudio = c.resumesOnFocus;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_EQ(m_App.Count("PauseAudio"), c.pauses);
    EXPECT_EQ(m_App.Count("ResumeAudio"), c.resumes);
    EXPECT_EQ(m_App.Count("StateFocusLost") + m_App.Count("StateFocusGained"), c.stateCalls);
  }
}

// The power events go straight to WindowProc, past the event queue. The window itself keeps the
// system's focus all along, so without the forced inactive state the next Pump would hand the
// focus back while the machine is going to sleep. After the wake it is the Pump that returns it.
TEST_F(WindowProcTest, SleepKeepsTheFocusAwayUntilTheMachineWakes) {
  testutil::LogCapture log;
  platform::WindowEvent ev;
  ev.m_Kind = platform::eWindowEvent::PowerSuspend;
  m_Handler->WindowProc(ev);
  EXPECT_FALSE(m_Handler->HasFocus());
  EXPECT_EQ(log.Count(util::MSG_WARNING, "LOST_FOCUS from PBT_APMSUSPEND"), 1);
  Pump();  // still the foreground window, but forced inactive
  EXPECT_FALSE(m_Handler->HasFocus());
  ev.m_Kind = platform::eWindowEvent::PowerResume;
  m_Handler->WindowProc(ev);
  Pump();
  EXPECT_TRUE(m_Handler->HasFocus());
  EXPECT_EQ(log.Count(util::MSG_WARNING, "SLEEP MODE END"), 1);
}

// With m_WakeOnInput set, the first suitable input gives the focus back and is then delivered as
// well: the space key that wakes the game also shows up as KeyDown 32. The right button neither
// wakes it nor reaches a listener.
TEST_F(WindowProcTest, MonitorPowerOffDropsTheFocusUntilTheNextInputInWindowedModeOnly) {
  platform::WindowEvent off;
  off.m_Kind = platform::eWindowEvent::MonitorPowerOff;
  m_App.m_Fullscreen = true;
  m_Handler->WindowProc(off);
  EXPECT_TRUE(m_Handler->HasFocus());  // refused in full screen
  m_App.m_Fullscreen = false;
  m_Handler->WindowProc(off);
  EXPECT_FALSE(m_Handler->HasFocus());
  EXPECT_TRUE(m_Handler->m_WakeOnInput);
  platform::WindowEvent right;
  right.m_Kind = platform::eWindowEvent::MouseButtonDown;
  right.m_Button = 1;
  m_Handler->WindowProc(right);
  EXPECT_FALSE(m_Handler->HasFocus());  // the right button does not wake it
  platform::WindowEvent key;
  key.m_Kind = platform::eWindowEvent::KeyDown;
  key.m_Key = input::kKeySpace;
  m_Handler->WindowProc(key);
  EXPECT_TRUE(m_Handler->HasFocus());
  EXPECT_FALSE(m_Handler->m_WakeOnInput);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KeyDown 32"}));
}

// Full screen on a wide desktop whose mode the game changed, every restore
// failing until told otherwise.
void FullScreenOnAChangedDesktop(testutil::TestHandler& h) {
  // The fields are written directly, so no mode is really switched. With the fake display the
  // handler lists its requests in m_Changes and receives m_ChangeResult as the answer; Failed
  // keeps m_DesktopRestored false, which the lock tests depend on.
  h.m_FakeDisplay = true;
  h.m_ScreenWidth = 1366;
  h.m_ScreenHeight = 768;
  h.m_DesktopWidth = 1920;
  h.m_DesktopHeight = 1080;
  h.m_DesktopBits = 32;
  h.m_DesktopWidescreen = true;
  h.m_Fullscreen = true;
  h.m_DesktopChanged = true;
  h.m_ChangeResult = platform::eDisplayChange::Failed;
}

// That screen, with the focus lost before the lock.
class RestoreAfterLockTest : public WindowProcTest {
 protected:
  // The order matters. Losing the focus makes the first, failing attempt to restore the desktop;
  // the lock then finds the focus already gone, and the unlock starts the timed retries. Each test
  // begins with those retries pending.
  void SetUp() override {
    WindowProcTest::SetUp();
    testutil::TestHandler& h = *m_Handler;
    FullScreenOnAChangedDesktop(h);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    ASSERT_FALSE(h.m_DesktopRestored);
    Session(platform::eWindowEvent::SessionLock);
    Session(platform::eWindowEvent::SessionUnlock);
  }
  void Session(platform::eWindowEvent::Val kind) {
    platform::WindowEvent ev;
    ev.m_Kind = kind;
    m_Handler->WindowProc(ev);
  }
  // The searched text stops before the number of the try, so the count covers all tries, whichever
  // number each one logs.
  int Tries() const { return m_Log.Count(util::MSG_COMMENT, "Try to restore resolution after sleep/lock #"); }

  testutil::LogCapture m_Log;
};

TEST_F(RestoreAfterLockTest, RetriesAfterATenthThenEveryThreeTenthsSixTimesAtMost) {
  EXPECT_TRUE(m_Handler->m_RestorePending);
  EXPECT_FALSE(m_Handler->IsActive());
  Pump(0.05f);
  EXPECT_EQ(Tries(), 0);
  Pump(0.06f);
  EXPECT_EQ(Tries(), 1);
  Pump(0.29f);
  EXPECT_EQ(Tries(), 1);
  Pump(0.02f);
  EXPECT_EQ(Tries(), 2);
  for (int i = 0; i < 20; ++i) Pump(0.31f);
  EXPECT_EQ(Tries(), 6);
  EXPECT_FALSE(m_Handler->m_RestorePending);
  // Each try asked for the desktop mode back.
  EXPECT_EQ(m_Handler->m_Changes.size(), 7u);
  EXPECT_EQ(m_Handler->m_Changes.back(), std::make_pair(1920, 1080));
}

// The first two tries fail; the answer changes before the third, which succeeds and ends the
// series short of its limit of six. The five further steps show that no timer is left running.
TEST_F(RestoreAfterLockTest, StopsOnceTheDesktopModeIsBack) {
  Pump(0.11f);
  Pump(0.31f);
  EXPECT_EQ(Tries(), 2);
  m_Handler->m_ChangeResult = platform::eDisplayChange::Successful;
  Pump(0.31f);
  EXPECT_EQ(Tries(), 3);
  EXPECT_TRUE(m_Handler->m_DesktopRestored);
  EXPECT_FALSE(m_Handler->m_RestorePending);
  for (int i = 0; i < 5; ++i) Pump(0.31f);
  EXPECT_EQ(Tries(), 3);
}

// A message bus of the test's own, standing in for both the system's and the
// session's; the window finds it through the variables both buses are read from.
class PrivateBus {
 public:
  // Starts the daemon as a child and learns its address through a pipe. Any failure on the way, be
  // it the pipe, the fork or a missing program, leaves m_Address empty, and that is how callers
  // tell that there is no bus.
  PrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    m_Daemon = fork();
    if (m_Daemon == 0) {
      // The daemon is told to print its address to descriptor 1, so the pipe's write end has to
      // take that number before the program is started. The --nofork option keeps the daemon as
      // this direct child, which the destructor needs to stop it and wait for it.
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
      // Reached only when the program could not be started. _exit skips the exit handlers and
      // stream buffers copied from the test process, which a plain exit would run a second time.
      _exit(127);
    }
    // The parent must close its own write end, otherwise the read below would wait forever when
    // the child ends without printing a line. With it closed the read returns 0 and the loop
    // stops.
    close(out[1]);
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') m_Address += c;
    close(out[0]);
  }
  ~PrivateBus() {
    // With a failed fork or pipe m_Daemon is -1, and kill with -1 would signal every process the
    // user may signal. So nothing is sent unless a child really exists.
    if (m_Daemon <= 0) return;
    kill(m_Daemon, SIGTERM);
    // Waiting collects the child, so it does not linger as a zombie for the rest of the test run.
    waitpid(m_Daemon, nullptr, 0);
  }
  const std::string& Address() const { return m_Address; }

  // A client of the bus, owning the names given.
  static sd_bus* Client(const std::string& address, std::initializer_list<const char*> names) {
    // The caller owns the connection returned and has to close it; null means that it could not be
    // made. Calling set_bus_client makes the library greet the daemon and receive a unique name,
    // without which a message bus does not accept other messages.
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    sd_bus_set_address(bus, address.c_str());
    sd_bus_set_bus_client(bus, 1);
    // sd_bus_unref returns null, so this single statement both frees the half-made connection and
    // reports the failure.
    if (sd_bus_start(bus) < 0) return sd_bus_unref(bus);
    for (const char* name : names) sd_bus_request_name(bus, name, 0);
    return bus;
  }

 private:
  pid_t m_Daemon = -1;
  std::string m_Address;
};

class BusTest : public WindowProcTest {
 protected:
  // m_Bus is already running when this body executes. The variables have to be set before SetUp
  // opens the window, because they are how the window finds the test's bus instead of the real
  // ones.
  BusTest() {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", m_Bus.Address().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", m_Bus.Address().c_str(), 1);
  }
  // Runs after TearDown, so the window is already gone. The two connections are closed in the body
  // and the daemon stops afterwards, when m_Bus is destroyed. The pointers are still null if SetUp
  // was skipped, which the library accepts.
  ~BusTest() override {
    sd_bus_flush_close_unref(m_Login);
    sd_bus_flush_close_unref(m_Saver);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void SetUp() override {
    // The skip leaves SetUp before a window is made, so m_Handler stays null and TearDown's reset
    // has nothing to end.
    if (m_Bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon";
    WindowProcTest::SetUp();
    // The names are taken only after the window is up, so the window has to hear a service that
    // appears on the bus later than itself.
    m_Login = PrivateBus::Client(m_Bus.Address(), {"org.freedesktop.login1"});
    m_Saver = PrivateBus::Client(m_Bus.Address(), {"org.freedesktop.ScreenSaver"});
    ASSERT_NE(m_Login, nullptr);
    ASSERT_NE(m_Saver, nullptr);
  }
  // The login manager's and the screen saver's signals, as they send them.
  static void Sleep(sd_bus* bus, bool start) {
    // The signal carries one boolean, passed as an int as sd-bus expects: true when sleep is about
    // to begin, false after the wake. The flush sends it at once, since no loop runs on this
    // connection to do it later.
    sd_bus_emit_signal(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                       start ? 1 : 0);
    sd_bus_flush(bus);
  }
  static void Lock(sd_bus* bus, const char* member) {
    sd_bus_emit_signal(bus, "/org/freedesktop/login1/session/_31", "org.freedesktop.login1.Session", member, "");
    sd_bus_flush(bus);
  }
  void ScreenSaver(bool active) {
    sd_bus_emit_signal(m_Saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", "b",
                       active ? 1 : 0);
    sd_bus_flush(m_Saver);
  }
  // Frames until the signal has come through; false when it never did.
  bool PumpUntil(const std::function<bool()>& done, float dt = 0.016f) {
    // Signals pass through another process and arrive at no fixed tick, so frames are run until
    // the condition holds. 500 rounds with a pause of 10 ms wait about five seconds before giving
    // up. A larger dt makes the handler's own timers run faster than this real time.
    for (int i = 0; i < 500; ++i) {
      Pump(dt);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  PrivateBus m_Bus;
  sd_bus* m_Login = nullptr;
  sd_bus* m_Saver = nullptr;
  testutil::LogCapture m_Log;
};

// The stranger's wake and unlock are sent while the game is asleep, when obeying either would
// show. Two connections have no common order by themselves, which is why the ping is needed before
// the genuine lock is sent.
TEST_F(BusTest, SleepAndWakeFromTheLoginManagerPauseAndResumeTheGame) {
  Sleep(m_Login, true);
  ASSERT_TRUE(PumpUntil([&] { return m_Handler->m_ForcedInactive; }));
  EXPECT_FALSE(m_Handler->HasFocus());
  EXPECT_TRUE(m_App.m_AudioPaused);
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "SLEEP MODE START"), 1);
  // Anyone else on the bus sending the login manager's signals is not heard.
  // The bus has routed them once it answers the stranger's ping, so they
  // would reach the window ahead of the lock sent after it.
  sd_bus* stranger = PrivateBus::Client(m_Bus.Address(), {});
  ASSERT_NE(stranger, nullptr);
  Sleep(stranger, false);
  Lock(stranger, "Unlock");
  EXPECT_GE(sd_bus_call_method(stranger, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                               "Ping", nullptr, nullptr, ""),
            0);
  sd_bus_flush_close_unref(stranger);
  Lock(m_Login, "Lock");
  ASSERT_TRUE(PumpUntil([&] { return m_Log.Count(util::MSG_WARNING, "WTS_SESSION_LOCK") == 1; }));
  // These zero counts prove something only because the lock has been logged by now: the stranger's
  // signals were ahead of it, so they would have been logged first.
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "SLEEP MODE END"), 0);
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "WTS_SESSION_UNLOCK"), 0);

  Lock(m_Login, "Unlock");
  Sleep(m_Login, false);
  // The unlock alone gives the focus back; the wake is read on a later pump.
  ASSERT_TRUE(PumpUntil(
      [&] { return m_Handler->HasFocus() && m_Log.Count(util::MSG_WARNING, "SLEEP MODE END") == 1; }));
  EXPECT_FALSE(m_Handler->m_ForcedInactive);
  EXPECT_FALSE(m_App.m_AudioPaused);
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "WTS_SESSION_UNLOCK"), 1);
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "SLEEP MODE END"), 1);
}

// In a window the screen saver acts like the monitor switching off: the focus goes and
// m_WakeOnInput is set. A mere pointer motion is enough to return it, in the very Pump that reads
// the motion.
TEST_F(BusTest, TheScreenSaverInAWindowDropsTheFocusUntilTheNextInput) {
  ScreenSaver(true);
  ASSERT_TRUE(PumpUntil([&] { return !m_Handler->HasFocus(); }));
  EXPECT_TRUE(m_Handler->m_WakeOnInput);
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "SCREENSAVER\\SLEEP STARTS. LOST_FOCUS"), 1);
  testutil::PushMotion(10, 10);
  Pump();
  EXPECT_TRUE(m_Handler->HasFocus());
}

// Follows the display mode through the whole cycle. The loss of focus fails to restore 1920 x
// 1080, the lock only logs that it will be tried later, the unlock starts the retries, and the
// returning focus asks for the game's 1366 x 768 again.
TEST_F(BusTest, LockAndUnlockInFullScreenRestoreTheDesktopModeAndThenTheGamesOwn) {
  FullScreenOnAChangedDesktop(*m_Handler);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  ASSERT_FALSE(m_Handler->m_DesktopRestored);
  Lock(m_Login, "Lock");
  ASSERT_TRUE(PumpUntil([&] { return m_Handler->m_ForcedInactive; }));
  EXPECT_EQ(m_Log.Count(util::MSG_WARNING, "Lost focus before lock, try to restore resolution later"), 1);
  EXPECT_FALSE(m_Handler->IsActive());
  // Back at the desktop, the restore is retried until the desktop mode is back.
  m_Handler->m_ChangeResult = platform::eDisplayChange::Successful;
  Lock(m_Login, "Unlock");
  // Each frame reports 0.11 s, just over the tenth of a second before the first retry, so a single
  // frame after the unlock is enough to reach it.
  ASSERT_TRUE(PumpUntil([&] { return m_Handler->m_DesktopRestored; }, 0.11f));
  EXPECT_FALSE(m_Handler->m_ForcedInactive);
  EXPECT_FALSE(m_Handler->m_RestorePending);
  ASSERT_FALSE(m_Handler->m_Changes.empty());
  EXPECT_EQ(m_Handler->m_Changes.back(), std::make_pair(1920, 1080));
  // With the focus back the game's mode returns.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(PumpUntil([&] { return m_Handler->HasFocus(); }));
  EXPECT_EQ(m_Handler->m_Changes.back(), std::make_pair(1366, 768));
}

TEST(SessionBusTest, WithoutAMessageBusTheWindowSaysSoOnceAndWorks) {
  testutil::UseDummyVideo();
  testutil::LogCapture log;
  // Both variables name a socket path meant not to exist, so connecting fails whatever buses the
  // machine running the test has.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kl3-bus", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kl3-bus", 1);
  platform::Window window;
  // Made twice, as a restart of the window does.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(window.Create("kl3test bus", 0, 0, 64, 64, false));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushKey(SDLK_b, true);
    platform::WindowEvent ev;
    // The loop empties the queue and counts key presses; exactly one has to come out each time, so
    // a missing bus neither blocks the polling nor swallows events.
    int keys = 0;
    while (window.PollEvent(ev)) keys += ev.m_Kind == platform::eWindowEvent::KeyDown ? 1 : 0;
    EXPECT_EQ(keys, 1) << i;
  }
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Two windows were made but each warning is expected once, so the failure is remembered beyond
  // one call of Create and a restart of the window does not repeat it.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No system message bus"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No session message bus"), 1);
}

// No release is pushed for A: a key let go while another window has the focus produces no event
// here. The handler has to drop it on its own, or it would stay held after the return.
TEST_F(WindowProcTest, KeysHeldWhileTheWindowIsAwayAreForgotten) {
  PushKey(SDLK_a, true);
  Pump();
  ASSERT_TRUE(input::Keyboard::Instance().IsKeyDown(65));
  m_App.m_Pauses = true;
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  m_Handler->EndFrame();
  EXPECT_TRUE(m_Handler->m_PausedWhileInactive);
  EXPECT_FALSE(input::Keyboard::Instance().Tick(0.016f));
  EXPECT_FALSE(input::Keyboard::Instance().IsKeyDown(65));
  // The game's application never pauses: the frame only sleeps briefly.
  m_App.m_Pauses = false;
  m_Handler->EndFrame();
  EXPECT_FALSE(m_Handler->m_PausedWhileInactive);
}

// The stored 600 x 800 is upright on purpose so that the exchange shows: the longer side becomes
// the width, 800 x 600, and the device is reset to it. The notice is compared with the remembered
// m_Portrait, so repeating it without a turn leads to no second reset.
TEST_F(WindowProcTest, TurningTheScreenInWindowedModeReappliesTheSizeAsLandscape) {
  m_Handler->m_FakeDesktopWidth = 1080;
  m_Handler->m_FakeDesktopHeight = 1920;
  m_Handler->m_WindowWidth = 600;
  m_Handler->m_WindowHeight = 800;
  SDL_Event ev{};
  ev.type = SDL_DISPLAYEVENT;
  ev.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  SDL_PushEvent(&ev);
  Pump();
  EXPECT_TRUE(m_Handler->m_Portrait);
  EXPECT_FALSE(m_Handler->m_OrientationPending);
  EXPECT_EQ(m_Handler->m_WindowWidth, 800);
  EXPECT_EQ(m_Handler->m_WindowHeight, 600);
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:800x600:window"), 1);
  // A second notice without a turn changes nothing.
  SDL_PushEvent(&ev);
  Pump();
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:800x600:window"), 1);
}

// In full screen there is no frame to change, so the flag is stored and the device is left alone.
// Back in windowed mode the same call takes effect and resets the device.
TEST_F(WindowProcTest, BorderlessInFullScreenIsOnlyRemembered) {
  m_Handler->m_Fullscreen = true;
  m_Handler->SwitchBorderlessWindow(true);
  EXPECT_TRUE(m_Handler->IsBorderless());
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:800x600:window"), 0);
  // Starting from -1 shows that the call really writes both outputs; with 0 an untouched variable
  // would look like a correct answer.
  int32_t w = -1, h = -1;
  m_Handler->GetWindowFrameSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  m_Handler->m_Fullscreen = false;
  m_Handler->SwitchBorderlessWindow(false);
  EXPECT_FALSE(m_Handler->IsBorderless());
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:800x600:window"), 1);
}

// Without a forced size both offsets are cleared and the window takes the size asked. With 640 x
// 480 forced, the window and the device get the forced size, the asked 1366 is kept only as the
// reference width, and just the vertical offset is cleared.
TEST_F(WindowProcTest, WindowedSizeKeepsAForcedSizeAndClearsTheOffsets) {
  app::g_ScreenOffsetX = 30;
  app::g_ScreenOffsetY = 40;
  m_Handler->SetWindowedSize(1024, 576);
  EXPECT_EQ(app::g_ScreenOffsetX, 0);
  EXPECT_EQ(app::g_ScreenOffsetY, 0);
  EXPECT_EQ(m_Handler->m_WindowWidth, 1024);
  EXPECT_FALSE(m_Handler->m_ModeSwitch);
  app::g_ScreenOffsetX = 30;
  app::g_ScreenOffsetY = 40;
  m_Handler->SetForcedSize(640, 480);
  m_Handler->SetWindowedSize(1366, 768);
  EXPECT_EQ(app::g_ScreenOffsetX, 30);
  EXPECT_EQ(app::g_ScreenOffsetY, 0);
  EXPECT_EQ(m_Handler->m_WindowWidth, 640);
  EXPECT_EQ(m_Handler->GetReferenceWidth(), 1366);
  EXPECT_EQ(m_App.Count("SetGraphicsWindowSize:640x480"), 1);
  EXPECT_EQ(m_App.Count("ResetGraphicsDevice:640x480:window"), 1);
}

// Full screen and back for the same game size gives the window the size it
// had, also where that was not the game's size (a size given at start-up, a
// window fitted to the desktop); another game size asked is taken as asked.
TEST_F(WindowProcTest, BackFromTheFullScreenTheWindowHasTheSizeItLeft) {
  struct Case {
    const char* what;
    int32_t width, height;  // the window before the full screen, for an 800 x 600 game
    int32_t askedWidth, askedHeight;
    int32_t backWidth, backHeight;
  };
  const Case cases[] = {
      {"the game's own size", 800, 600, 800, 600, 800, 600},
      {"a smaller window", 700, 500, 800, 600, 700, 500},
      {"another game size asked", 700, 500, 1024, 576, 1024, 576},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_App.m_Calls.clear();
    // Written anew for each case, because the previous one leaves the size it asked for as the
    // reference. This reference is what the request is compared with on the way back: 800 x 600
    // matches it and returns the 700 x 500 window, while 1024 x 576 does not and is taken
    // literally.
    m_Handler->m_ReferenceWidth = 800;
    m_Handler->m_ReferenceHeight = 600;
    m_Handler->m_WindowWidth = c.width;
    m_Handler->m_WindowHeight = c.height;
    m_Handler->SetFullscreenSize(1366, 768);
    ASSERT_TRUE(m_Handler->m_Fullscreen);
    m_Handler->SetWindowedSize(c.askedWidth, c.askedHeight);
    EXPECT_FALSE(m_Handler->m_Fullscreen);
    EXPECT_EQ(m_Handler->m_WindowWidth, c.backWidth);
    EXPECT_EQ(m_Handler->m_WindowHeight, c.backHeight);
    // The reference follows the size asked even when the window gets another: in the second case
    // it is 800 x 600 around a 700 x 500 window.
    EXPECT_EQ(m_Handler->GetReferenceWidth(), c.askedWidth);
    EXPECT_EQ(m_Handler->GetReferenceHeight(), c.askedHeight);
    const std::string size = std::to_string(c.backWidth) + "x" + std::to_string(c.backHeight);
    EXPECT_EQ(m_App.Count("ResetGraphicsDevice:" + size + ":window"), 1);
  }
}

// First row: 768 x 1024 turned to the wide screen is the current mode, so it succeeds without a
// change. Second: on an upright screen 1024 x 768 becomes 768 x 1024. Third: a refused change
// returns false and leaves the flag alone. Fourth: the new mode equals the desktop's, so the
// desktop does not count as changed.
TEST_F(WindowProcTest, SetResolutionTurnsTheRequestToTheScreenAndSkipsTheCurrentMode) {
  testutil::TestHandler& h = *m_Handler;
  h.m_FakeDisplay = true;
  h.m_DesktopWidth = 1024;
  h.m_DesktopHeight = 768;
  h.m_DesktopBits = 32;
  const struct {
    int32_t screenW, screenH, w, h;
    platform::eDisplayChange::Val result;
    bool ok;
    std::vector<std::pair<int32_t, int32_t>> changes;
    bool desktopChanged;
  } cases[] = {
      {1024, 768, 768, 1024, platform::eDisplayChange::Successful, true, {}, false},
      {800, 1280, 1024, 768, platform::eDisplayChange::Successful, true, {{768, 1024}}, true},
      {1024, 768, 800, 600, platform::eDisplayChange::BadMode, false, {{800, 600}}, false},
      {800, 600, 1024, 768, platform::eDisplayChange::Successful, true, {{1024, 768}}, false},
  };
  for (const auto& c : cases) {
    testutil::LogCapture log;
    h.m_Changes.clear();
    h.m_DesktopChanged = false;
    h.m_ScreenWidth = c.screenW;
    h.m_ScreenHeight = c.screenH;
    h.m_ChangeResult = c.result;
    EXPECT_EQ(h.SetResolution(c.w, c.h, 32), c.ok);
    EXPECT_EQ(h.m_Changes, c.changes);
    EXPECT_EQ(h.m_DesktopChanged, c.desktopChanged);
    if (!c.ok) {
      EXPECT_EQ(log.Count(util::MSG_WARNING, "DISP_CHANGE_BADMODE"), 1);
      EXPECT_EQ(log.Count(util::MSG_WARNING, "Failed to change desktop resolution to 800 x 600 x 32"), 1);
    }
  }
}

// The longer side is divided by the shorter: 1366 / 768 = 1.78 is wide, while 800 / 480 = 1.67 and
// 1024 / 768 = 1.33 are not. An upright 768 x 1366 is therefore both wide and portrait.
TEST_F(WindowProcTest, DesktopShapeDecidesWideAndPortrait) {
  const struct {
    uint32_t w, h;
    bool wide, portrait;
    const char* line;
  } cases[] = {
      {1366, 768, true, false, "Wide screen Detected !"},
      {1024, 768, false, false, "Regular screen Detected !"},
      {800, 480, false, false, "Regular screen Detected !"},
      {768, 1366, true, true, "Portrait mode Detected !"},
  };
  for (const auto& c : cases) {
    testutil::LogCapture log;
    m_Handler->m_FakeDesktopWidth = c.w;
    m_Handler->m_FakeDesktopHeight = c.h;
    EXPECT_EQ(m_Handler->DetectWidescreenMode(), c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(m_Handler->m_Portrait, c.portrait);
    EXPECT_EQ(m_Handler->m_PortraitAtStart, c.portrait);
    EXPECT_EQ(log.Count(util::MSG_INIT, c.line), 1);
    EXPECT_EQ(log.Count(util::MSG_INIT, "Using base system resolution: " + std::to_string(c.w) + " x " +
                                            std::to_string(c.h) + " x 32"),
              1);
  }
}

// A language is accepted only if a file with its name exists in the language folder; the contents
// are a single letter here, so only the presence counts. Otherwise the application's default is
// used, and the two-letter code always belongs to the language finally chosen, not to the locale.
TEST_F(WindowProcTest, SystemLanguageFollowsTheLocaleWhenItsStringsExist) {
  m_App.m_LanguageFolder = m_Dir.Path();
  for (const char* name : {"german", "french", "english"}) m_Dir.Write(std::string(name) + ".bin", "x");
  const struct {
    const char* lang;
    const char* language;
    const char* code;
  } cases[] = {
      {"de_DE.UTF-8", "german", "de"},
      {"fr", "french", "fr"},
      {"ja_JP.UTF-8", "english", "en"},  // known, but the game has no Japanese strings
      {"xx_YY", "english", "en"},        // unknown: the application's default
  };
  const char* saved = getenv("LANG");
  // The value is copied because the pointer from getenv may no longer be valid after the setenv
  // calls below.
  const std::string savedLang = saved ? saved : "";
  // LANGUAGE can outrank LANG in locale lookups, so it is removed to let the rows alone decide.
  unsetenv("LANGUAGE");
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(m_Handler->GetSystemLanguage(), c.language) << c.lang;
    EXPECT_EQ(m_Handler->GetLanguageISO6391(), c.code) << c.lang;
  }
  // A default language the program has no code for.
  testutil::LogCapture log;
  // LANG still holds the unknown locale of the last row, so the default language is chosen. Its
  // file exists, which makes it usable, but it has no code: the answer falls back to en and an
  // error is logged.
  m_App.m_DefaultLanguage = "elvish";
  m_Dir.Write("elvish.bin", "x");
  EXPECT_EQ(m_Handler->GetLanguageISO6391(), "en");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No ISO6391 code for language elvish"), 1);
  if (saved) setenv("LANG", savedLang.c_str(), 1);
  else unsetenv("LANG");
}

// The idle times are set by hand instead of waiting. The key press resets only the keyboard's,
// which already makes the answer false while the mouse still stands at 5 seconds.
TEST_F(WindowProcTest, IdleNeedsBothKeyboardAndMouseQuiet) {
  input::Keyboard::Instance().m_IdleTime = 5.0f;
  input::Mouse::Instance().m_IdleTime = 5.0f;
  EXPECT_TRUE(m_Handler->IsIdleFor(4.0f));
  PushKey(SDLK_b, true);
  Pump();
  EXPECT_FALSE(m_Handler->IsIdleFor(4.0f));
  // The keyboard is made idle again, so that only the pointer motion can account for the second
  // false.
  input::Keyboard::Instance().m_IdleTime = 5.0f;
  testutil::PushMotion(10, 10);
  Pump();
  EXPECT_FALSE(m_Handler->IsIdleFor(4.0f));
}

}  // namespace

// A mode switch makes the device again; whatever the old one made must be let
// go first, so the device's host hands that to the program.
TEST_F(WindowProcTest, TheDevicesHostHasTheProgramReleaseItsDeviceObjectsBeforeARecreation) {
  WindowDeviceHost host(*m_Handler);
  // The call is made through the interface, as the device knows its host only by that type. It has
  // to travel from the host through the handler to the application's callback, exactly once.
  Dx9Host& asDevice = host;
  asDevice.ReleaseAllResources();
  EXPECT_EQ(m_App.Count("ReleaseGraphicsResources"), 1);
}
