/*
 * Feeds key codes, characters and ticks straight into input::Keyboard and checks what its
 * listeners hear and what its queries answer. Recorder writes each event with its tag and code
 * into a log that the tests mostly compare whole, so order and duplicates count too. Down, Up and
 * Char events go out during the call itself, Held events during Tick. Time comes from g_Now
 * through the keyboard's m_Clock, so a test sets it before the call that should record it. The
 * last test checks input::Gestures through its stored state.
 */
#include "engine/input/keyboard.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/gestures.h"
#include "tests/input/fake_window.h"

namespace {

float g_Now = 0.0f;
float TestClock() { return g_Now; }

class Recorder : public input::KeyboardListener {
 public:
  // The log is kept by reference, so it must outlive the recorder; the base class gets the
  // keyboard to listen to.
  Recorder(input::Keyboard& keyboard, std::vector<std::string>& log, std::string tag)
      : input::KeyboardListener(&keyboard), m_Log(log), m_Tag(std::move(tag)) {}
  void KeyDown(const input::KeyState& k) override { Add("Down", k.m_Code); }
  void KeyUp(const input::KeyState& k) override { Add("Up", k.m_Code); }
  void CharEntered(int32_t c) override { Add("Char", c); }
  void KeyHeld(const input::KeyState& k) override { Add("Held", k.m_Code); }
  void Add(const char* what, int32_t code) { m_Log.push_back(m_Tag + ":" + what + std::to_string(code)); }

  std::vector<std::string>& m_Log;
  std::string m_Tag;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Now = 0.0f;
    m_Keyboard.m_Clock = &TestClock;
  }
  input::Keyboard m_Keyboard;
  std::vector<std::string> m_Log;
};

TEST_F(KeyboardTest, HeldKeySendsOneDownHeldEachFrameAndOneUp) {
  Recorder r(m_Keyboard, m_Log, "r");
  g_Now = 3.0f;
  m_Keyboard.KeyDown(65);
  EXPECT_TRUE(m_Keyboard.IsKeyPressed(65));
  EXPECT_FLOAT_EQ(m_Keyboard.GetKeyState(65)->m_ChangeTime, 3.0f);
  m_Keyboard.Tick(0.016f);
  EXPECT_FALSE(m_Keyboard.IsKeyPressed(65));
  EXPECT_TRUE(m_Keyboard.IsKeyDown(65));
  g_Now = 4.0f;
  // A second KeyDown without a release sends no Down, and the second KeyUp below sends nothing.
  m_Keyboard.KeyDown(65);  // auto-repeat
  m_Keyboard.Tick(0.016f);
  m_Keyboard.KeyUp(65);
  m_Keyboard.KeyUp(65);
  m_Keyboard.Tick(0.016f);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"r:Down65", "r:Held65", "r:Held65", "r:Up65"}));
  EXPECT_FLOAT_EQ(m_Keyboard.GetKeyState(65)->m_ChangeTime, 4.0f);
  EXPECT_FALSE(m_Keyboard.IsKeyDown(65));
}

// The window handler tells the keyboard through its link whether the program is
// paused while away; without a window nothing is paused.
TEST_F(KeyboardTest, APausedWindowMakesTheTickForgetHeldKeys) {
  struct Case {
    const char* name;
    bool window, paused;
    bool ticks;
  };
  const Case cases[] = {
      {"no window", false, false, true},
      {"window in front", true, false, true},
      {"window away and paused", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<inputtest::FakeWindow> window;
    if (c.window) {
      window = std::make_unique<inputtest::FakeWindow>();
      window->m_Paused = c.paused;
    }
    input::Keyboard keyboard;
    keyboard.m_Clock = &TestClock;
    std::vector<std::string> log;
    Recorder r(keyboard, log, "r");
    keyboard.KeyDown(65);
    EXPECT_EQ(keyboard.Tick(0.016f), c.ticks);
    // A paused tick drops the key without sending an Up event, so the log keeps just the Down.
    EXPECT_EQ(keyboard.IsKeyDown(65), c.ticks);
    EXPECT_EQ(log.size(), c.ticks ? 2u : 1u) << "the held event comes only from a tick that runs";
  }
  // FakeWindow clears the link in its destructor, so no case leaks into the next.
  EXPECT_EQ(input::GetWindowLink(), nullptr);
}

TEST_F(KeyboardTest, CodesOutsideTheTableAndControlCharactersAreIgnored) {
  Recorder r(m_Keyboard, m_Log, "r");
  m_Keyboard.m_IdleTime = 5.0f;
  m_Keyboard.KeyDown(512);
  EXPECT_FLOAT_EQ(m_Keyboard.m_IdleTime, 0.0f);  // still counts as activity
  m_Keyboard.KeyDown(-1);
  m_Keyboard.KeyUp(600);
  EXPECT_FALSE(m_Keyboard.IsKeyDown(512));
  EXPECT_FALSE(m_Keyboard.IsKeyPressed(-1));
  EXPECT_EQ(m_Keyboard.GetKeyState(512), nullptr);
  // 9, 13 and 31 lie below the space character and are dropped; 0xE9 arrives as 233.
  for (int32_t c : {9, 13, 31, 32, 65, 0xE9}) m_Keyboard.CharEntered(c);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"r:Char32", "r:Char65", "r:Char233"}));
}

// Removes itself and the next listener when it gets a key.
class Leaver : public Recorder {
 public:
  using Recorder::Recorder;
  void KeyDown(const input::KeyState& k) override {
    Recorder::KeyDown(k);
    // Destroys the listener behind this one before its turn, then takes this one out too, while
    // the keyboard is still walking its list.
    m_Next.reset();
    m_Keyboard->Unregister(this);
  }
  std::unique_ptr<Recorder> m_Next;
};

TEST_F(KeyboardTest, LeavingDuringADispatchSkipsNoOne) {
  Recorder a(m_Keyboard, m_Log, "a");
  Leaver leaver(m_Keyboard, m_Log, "leaver");
  leaver.m_Next = std::make_unique<Recorder>(m_Keyboard, m_Log, "gone");
  Recorder b(m_Keyboard, m_Log, "b");
  Recorder off(m_Keyboard, m_Log, "off");
  off.m_Enabled = false;
  m_Keyboard.KeyDown(13);
  // The listener "gone" is destroyed before it is reached and must not be called; b, behind the
  // two gaps, must still be.
  EXPECT_EQ(m_Log, (std::vector<std::string>{"a:Down13", "leaver:Down13", "b:Down13"}));
  // a, b and off remain: a disabled listener gets no events but stays registered.
  EXPECT_EQ(m_Keyboard.m_Listeners.size(), 3u);  // the gaps are closed afterwards
  m_Log.clear();
  m_Keyboard.KeyUp(13);
  EXPECT_EQ(m_Log, (std::vector<std::string>{"a:Up13", "b:Up13"}));
}

TEST_F(KeyboardTest, ListenerOutlivingItsKeyboardDoesNotTouchIt) {
  auto keyboard = std::make_unique<input::Keyboard>();
  auto r = std::make_unique<Recorder>(*keyboard, m_Log, "r");
  keyboard.reset();
  // The keyboard's destructor clears the pointer, so the listener's own destructor has no keyboard
  // to leave.
  EXPECT_EQ(r->m_Keyboard, nullptr);
  r.reset();
}

TEST(GesturesTest, QueryCopiesTheKindsStateAndAnswersEmptyForOthers) {
  input::Gestures gestures;
  gestures.m_Kinds[1].m_Active = true;
  gestures.m_Kinds[1].m_Position = math::Vec2(0.25f, 0.75f);
  input::ButtonState out;
  // Queries number the kinds from 1, so 2 reads m_Kinds[1].
  gestures.GetGesture(out, 2);
  EXPECT_EQ(out.m_Index, 2);
  EXPECT_TRUE(out.m_Down);
  EXPECT_FLOAT_EQ(out.m_PressPosition.y, 0.75f);
  // The same out is used again, so each answer must overwrite what the one before left in it.
  gestures.GetGesture(out, 1);
  EXPECT_EQ(out.m_Index, 1);
  EXPECT_FALSE(out.m_Down);
  gestures.GetGesture(out, 3);
  EXPECT_EQ(out.m_Index, 0);
  EXPECT_FALSE(out.m_Down);
  {
    input::GestureListener l(&gestures);
    EXPECT_EQ(gestures.m_Listeners.size(), 1u);
  }
  EXPECT_TRUE(gestures.m_Listeners.empty());
}

}  // namespace
