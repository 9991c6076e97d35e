/*
 * Drives input::Mouse with presses, moves, wheel steps and ticks, and checks which events its
 * listeners get, in what order and after what delay. Each Recorder writes into a log shared by the
 * test, which Only and Count then search. Presses and wheel steps reach the listeners during the
 * call, while hold, hover and drag events need ticks, which also sort the listeners. Time has two
 * sources that must agree: g_Now, read through m_Clock, and the step given to Tick; Frames moves
 * both. Positions are fractions of the game area, from 0 to 1.
 */
#include "engine/input/mouse.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/input/fake_window.h"
#include "tests/util/log_capture.h"

namespace {

float g_Now = 0.0f;
float TestClock() { return g_Now; }

// Answers the mouse's m_DeviceUsable hook. SetUp turns it on again for each test, as one test
// switches it off.
bool g_Usable = true;
bool TestUsable() { return g_Usable; }

// Writes "<tag>:<event>" into a log shared by all listeners of a test.
class Recorder : public input::MouseListener {
 public:
  Recorder(input::Mouse& mouse, std::vector<std::string>& log, std::string tag, int32_t priority = 0)
      : input::MouseListener(&mouse), m_Log(log), m_Tag(std::move(tag)), m_Priority(priority) {}

  int32_t GetListenerPriority() override { return m_Priority; }
  void MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo&) override { Add("Pressed"); }
  void MouseButtonPressedEx(int32_t id, const input::ButtonState&, const input::MouseInfo&) override {
    Add("PressedEx" + std::to_string(id));
  }
  void MouseDoubleClick(const input::ButtonState&, const math::Vec2& at) override {
    // The log keeps names only, so positions that a test checks are stored here; each new event
    // overwrites the last.
    m_DoubleClickAt = at;
    Add("DoubleClick");
  }
  void MouseButtonReleased(const input::ButtonState&, const input::MouseInfo&) override { Add("Released"); }
  void MouseButtonHold(const input::ButtonState&, const input::MouseInfo&) override { Add("Hold"); }
  void MouseWheel(int32_t direction, const input::MouseInfo&) override { Add("Wheel" + std::to_string(direction)); }
  void MouseHover(const input::MouseInfo&) override { Add("Hover"); }
  void MouseDrag(const math::Vec2& origin, const input::MouseInfo&) override {
    m_DragOrigin = origin;
    Add("Drag");
  }
  void MouseDragEnd(const math::Vec2& origin, const input::MouseInfo&) override {
    m_DragOrigin = origin;
    Add("DragEnd");
  }

  void Add(const std::string& what) { m_Log.push_back(m_Tag + ":" + what); }

  std::vector<std::string>& m_Log;
  std::string m_Tag;
  int32_t m_Priority;
  math::Vec2 m_DoubleClickAt;
  math::Vec2 m_DragOrigin;
};

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Now = 0.0f;
    g_Usable = true;
    m_Mouse.m_Clock = &TestClock;
    m_Mouse.m_DeviceUsable = &TestUsable;
  }

  // Events of one kind, in the order they came.
  std::vector<std::string> Only(const std::string& what) const {
    // Takes the bare event name. A line must end with it and have the colon just before it:
    // "Pressed" finds "high:Pressed" but not "high:PressedEx0", and "Click" would not find
    // "r:DoubleClick".
    std::vector<std::string> out;
    for (const std::string& line : m_Log) {
      if (line.size() >= what.size() && line.compare(line.size() - what.size(), what.size(), what) == 0 &&
          line[line.size() - what.size() - 1] == ':') {
        out.push_back(line);
      }
    }
    return out;
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(m_Log.begin(), m_Log.end(), line)); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, so the tick already sees the new time.
      g_Now += dt;
      m_Mouse.Tick(dt);
    }
  }

  input::Mouse m_Mouse;
  std::vector<std::string> m_Log;
};

TEST_F(MouseTest, ListenersAreServedByPriorityThenLaterRegisteredFirst) {
  Recorder first(m_Mouse, m_Log, "first");
  Recorder high(m_Mouse, m_Log, "high", 5);
  Recorder second(m_Mouse, m_Log, "second");
  Recorder low(m_Mouse, m_Log, "low", -1);

  // Before a tick sorts them they are served in registration order.
  m_Mouse.OnMousePress(0, 0);
  EXPECT_EQ(Only("Pressed"), (std::vector<std::string>{"first:Pressed", "high:Pressed", "second:Pressed", "low:Pressed"}));

  m_Log.clear();
  m_Mouse.Tick(0.01f);
  m_Mouse.OnMouseRelease(0, 0);
  // Double clicks are off at start, so this second press at the same place and time is still sent
  // as Pressed.
  m_Mouse.OnMousePress(0, 0);
  // high has priority 5 and low -1; first and second share 0, so the later registered one goes
  // ahead.
  EXPECT_EQ(Only("Pressed"), (std::vector<std::string>{"high:Pressed", "second:Pressed", "first:Pressed", "low:Pressed"}));
}

TEST_F(MouseTest, PlainFormOnlyForMouseZeroAndBeforeTheExForm) {
  Recorder r(m_Mouse, m_Log, "r");
  m_Mouse.OnMousePress(1, 0);
  m_Mouse.OnMousePress(1, 3);
  // Mouse 0 sends both forms, mouse 3 just the one with its id.
  EXPECT_EQ(m_Log, (std::vector<std::string>{"r:Pressed", "r:PressedEx0", "r:PressedEx3"}));
}

TEST_F(MouseTest, DisabledAndRemovedListenersGetNothing) {
  Recorder on(m_Mouse, m_Log, "on");
  Recorder off(m_Mouse, m_Log, "off");
  off.m_Enabled = false;
  {
    Recorder gone(m_Mouse, m_Log, "gone");
  }
  m_Mouse.OnMousePress(0, 0);
  EXPECT_EQ(Only("Pressed"), (std::vector<std::string>{"on:Pressed"}));
  // The hole the removed listener left is reused.
  const size_t size = m_Mouse.m_Listeners.size();
  Recorder again(m_Mouse, m_Log, "again");
  EXPECT_EQ(m_Mouse.m_Listeners.size(), size);
}

// Registers a new listener from inside an event, and removes another.
class Spawner : public Recorder {
 public:
  using Recorder::Recorder;
  void MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo& m) override {
    Recorder::MouseButtonPressed(b, m);
    // The child is made while the victim still holds its place in the list, so it cannot take that
    // place and lands behind it. It is made once, so later presses add no more listeners.
    if (!m_Child) m_Child = std::make_unique<Recorder>(*m_Mouse, m_Log, "child");
    m_Victim.reset();
  }
  std::unique_ptr<Recorder> m_Child;
  std::unique_ptr<Recorder> m_Victim;
};

TEST_F(MouseTest, ListenerAddedDuringDispatchIsServedInTheSameDispatch) {
  Spawner spawner(m_Mouse, m_Log, "spawner");
  spawner.m_Victim = std::make_unique<Recorder>(m_Mouse, m_Log, "victim");
  m_Mouse.OnMousePress(0, 0);
  EXPECT_EQ(Only("Pressed"), (std::vector<std::string>{"spawner:Pressed", "child:Pressed"}));
  // At the next tick the later one (the child) moves in front.
  m_Log.clear();
  m_Mouse.Tick(0.01f);
  m_Mouse.OnMousePress(1, 0);
  EXPECT_EQ(Only("Pressed"), (std::vector<std::string>{"child:Pressed", "spawner:Pressed"}));
}

struct DoubleClickCase {
  float doubleClickTime;
  float gap;       // seconds between the presses
  float distance;  // how far the pointer moved in between
  bool expectDouble;
};

TEST_F(MouseTest, DoubleClickNeedsTimeAndPlace) {
  const DoubleClickCase cases[] = {
      {-1.0f, 0.1f, 0.0f, false},  // off at start
      {0.5f, 0.3f, 0.01f, true},
      {0.5f, 0.6f, 0.0f, false},   // too slow
      {0.5f, 0.3f, 0.06f, false},  // moved too far
  };
  for (const DoubleClickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doubleClickTime << " " << c.gap << " " << c.distance);
    // A new mouse for each case, so the last press of one cannot pair with the first of the next.
    input::Mouse mouse;
    mouse.m_Clock = &TestClock;
    std::vector<std::string> log;
    Recorder r(mouse, log, "r");
    mouse.m_DoubleClickTime = c.doubleClickTime;
    g_Now = 10.0f;
    mouse.OnMouseMove(math::Vec2(0.5f, 0.5f), 0);
    mouse.OnMousePress(0, 0);
    g_Now += 0.05f;
    mouse.OnMouseRelease(0, 0);
    // The gap counts from press to press, so the 0.05 s the button was held is taken off here.
    g_Now += c.gap - 0.05f;
    mouse.OnMouseMove(math::Vec2(0.5f + c.distance, 0.5f), 0);
    mouse.OnMousePress(0, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:DoubleClick"), c.expectDouble ? 1 : 0);
    // A double click replaces the second Pressed event instead of adding to it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:Pressed"), c.expectDouble ? 1 : 2);
    if (c.expectDouble) {
      // The press position stays where the first press was.
      EXPECT_FLOAT_EQ(r.m_DoubleClickAt.x, 0.5f);
      EXPECT_FLOAT_EQ(mouse.m_Mice[0].m_Buttons[0].m_PressPosition.x, 0.5f);
    }
  }
}

// Steps of exact binary fractions keep the sums exact at the thresholds.
TEST_F(MouseTest, HoldRepeatsAfterOneSecondUntilThePointerMovesAway) {
  Recorder r(m_Mouse, m_Log, "r");
  m_Mouse.m_HoldDistance = 0.02f;
  m_Mouse.OnMouseMove(math::Vec2(0.3f, 0.3f), 0);
  m_Mouse.OnMousePress(0, 0);
  // The timer reads 0, 0.25, 0.5, 0.75 and 1.0 over these five ticks.
  Frames(5, 0.25f);  // the first tick starts the timer; exactly 1.0 s is not yet more
  EXPECT_EQ(Count("r:Hold"), 0);
  // 1.25 and 1.5 are both past one second, and a hold is sent on each such tick.
  Frames(2, 0.25f);
  EXPECT_EQ(Count("r:Hold"), 2);
  // 0.025 is beyond the hold distance of 0.02. The timer goes to -1 and stays there although the
  // button is still down, so eight more ticks bring nothing.
  m_Mouse.OnMouseMove(math::Vec2(0.325f, 0.3f), 0);
  Frames(8, 0.25f);
  EXPECT_EQ(Count("r:Hold"), 2);
  EXPECT_EQ(m_Mouse.m_Mice[0].m_Buttons[0].m_HoldTimer, -1.0f);
  // A new press starts the timing again.
  m_Mouse.OnMouseRelease(0, 0);
  m_Mouse.OnMousePress(0, 0);
  // The timer runs from 0 to 1.25 over six ticks: one hold, the third in all.
  Frames(6, 0.25f);
  EXPECT_EQ(Count("r:Hold"), 3);
}

TEST_F(MouseTest, HoverRepeatsWhileThePointerRests) {
  Recorder r(m_Mouse, m_Log, "r");
  m_Mouse.OnMouseMove(math::Vec2(0.4f, 0.4f), 0);
  Frames(1, 0.0625f);  // the move itself
  Frames(3, 0.0625f);  // 0.1875 s still: not yet
  EXPECT_EQ(Count("r:Hover"), 0);
  // 0.25, 0.3125 and 0.375 s of rest: one hover for each tick.
  Frames(3, 0.0625f);
  EXPECT_EQ(Count("r:Hover"), 3);
  m_Mouse.OnMouseMove(math::Vec2(0.4f, 0.4005f), 0);  // below 0.001: still resting
  Frames(1, 0.0625f);
  EXPECT_EQ(Count("r:Hover"), 4);
  m_Mouse.OnMouseMove(math::Vec2(0.4f, 0.41f), 0);
  Frames(1, 0.0625f);
  EXPECT_EQ(Count("r:Hover"), 4);
}

TEST_F(MouseTest, DragRunsFromTheFirstMoveOverTheThresholdToTheRelease) {
  Recorder r(m_Mouse, m_Log, "r");
  // Press and release in place: no drag.
  m_Mouse.OnMouseMove(math::Vec2(0.2f, 0.2f), 0);
  m_Mouse.OnMousePress(0, 0);
  // Without movement no drag starts while the button is down, so the release has none to end.
  Frames(3, 0.02f);
  m_Mouse.OnMouseRelease(0, 0);
  Frames(3, 0.02f);
  EXPECT_TRUE(Only("Drag").empty());
  EXPECT_TRUE(Only("DragEnd").empty());

  m_Mouse.OnMousePress(0, 0);
  Frames(1, 0.02f);  // arms with the origin here
  m_Mouse.OnMouseMove(math::Vec2(0.202f, 0.2f), 0);
  Frames(1, 0.02f);  // past the threshold: dragging from now on
  m_Mouse.OnMouseMove(math::Vec2(0.25f, 0.2f), 0);
  Frames(1, 0.02f);
  m_Mouse.OnMouseMove(math::Vec2(0.3f, 0.2f), 0);
  Frames(1, 0.02f);
  Frames(1, 0.02f);  // no movement: no drag event
  // The moves to 0.25 and 0.3 make the two events; the tick that passes the threshold sends none
  // itself.
  EXPECT_EQ(Only("Drag").size(), 2u);
  // The origin is where the drag was armed, not 0.202, where it passed the threshold.
  EXPECT_FLOAT_EQ(r.m_DragOrigin.x, 0.2f);
  m_Mouse.OnMouseRelease(0, 0);
  Frames(1, 0.02f);
  EXPECT_EQ(Only("DragEnd").size(), 1u);
  EXPECT_FLOAT_EQ(r.m_DragOrigin.x, 0.2f);
  EXPECT_FALSE(m_Mouse.m_Mice[0].m_DragArmed);
}

TEST_F(MouseTest, WheelSendsTheSignOnly) {
  Recorder r(m_Mouse, m_Log, "r");
  // 120 and 360 both become 1 and -240 becomes -1; a delta of 0 is still sent, as 0.
  for (int32_t delta : {120, 360, -240, 0}) m_Mouse.OnMouseWheel(delta, 0);
  EXPECT_EQ(Only("Wheel1").size(), 2u);
  EXPECT_EQ(Only("Wheel-1").size(), 1u);
  EXPECT_EQ(Only("Wheel0").size(), 1u);
}

TEST_F(MouseTest, SmallMovesDoNotCountAsActivity) {
  m_Mouse.OnMouseMove(math::Vec2(0.5f, 0.5f), 0);
  m_Mouse.Tick(2.0f);
  m_Mouse.OnMouseMove(math::Vec2(0.501f, 0.5f), 0);  // below sqrt(0.00001)
  EXPECT_FLOAT_EQ(m_Mouse.m_IdleTime, 2.0f);
  // About 0.01 away, past the limit of roughly 0.0032, so the idle time starts again.
  m_Mouse.OnMouseMove(math::Vec2(0.51f, 0.5f), 0);
  EXPECT_FLOAT_EQ(m_Mouse.m_IdleTime, 0.0f);
  m_Mouse.IdleTick(1.0f);
  // A wheel event counts as activity even with delta 0.
  m_Mouse.OnMouseWheel(0, 0);
  EXPECT_FLOAT_EQ(m_Mouse.m_IdleTime, 0.0f);
}

TEST_F(MouseTest, OutOfRangeMouseAndUnusableDeviceAreIgnored) {
  Recorder r(m_Mouse, m_Log, "r");
  testutil::LogCapture log;
  m_Mouse.OnMousePress(0, 11);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "input::Mouse::OnMousePress: MouseID out of range"), 1);
  g_Usable = false;
  m_Mouse.OnMousePress(0, 0);
  m_Mouse.OnMouseMove(math::Vec2(0.9f, 0.9f), 0);
  // Covers the press with mouse 11 as well as the two calls on the unusable device.
  EXPECT_TRUE(m_Log.empty());
  EXPECT_EQ(m_Mouse.CountButtonsDown(), 0);
  g_Usable = true;
  m_Mouse.OnMousePress(0, 0);
  m_Mouse.OnMousePress(2, 4);
  // The count runs over all mice: button 0 of mouse 0 and button 2 of mouse 4.
  EXPECT_EQ(m_Mouse.CountButtonsDown(), 2);
}

// The live pointer comes through the window's link, clamped to the game area;
// without a focused window the last moved-to position stands.
TEST_F(MouseTest, PositionIsTheFocusedWindowsPointerOrTheLastMove) {
  struct Case {
    const char* name;
    bool window, focused;
    float x, y;
    math::Vec2 expected;
  };
  const Case cases[] = {
      {"no window", false, false, 0.9f, 0.9f, {0.25f, 0.5f}},
      {"window without focus", true, false, 0.9f, 0.9f, {0.25f, 0.5f}},
      {"focused window", true, true, 0.75f, 0.125f, {0.75f, 0.125f}},
      {"focused window, pointer outside", true, true, 1.5f, -0.5f, {1.0f, 0.0f}},
  };
  // The answer expected in the first two cases. The unfocused window holds 0.9, which would show
  // up if its focus were ignored.
  m_Mouse.OnMouseMove(math::Vec2(0.25f, 0.5f), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<inputtest::FakeWindow> window;
    if (c.window) {
      // Lives for one pass of the loop; its destructor clears the link before the next case.
      window = std::make_unique<inputtest::FakeWindow>();
      window->m_Focused = c.focused;
      window->m_X = c.x;
      window->m_Y = c.y;
    }
    const math::Vec2 at = m_Mouse.GetPosition(0);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
  }
}

TEST_F(MouseTest, ListenerOutlivingItsMouseDoesNotTouchIt) {
  auto mouse = std::make_unique<input::Mouse>();
  auto r = std::make_unique<Recorder>(*mouse, m_Log, "r");
  // The mouse's destructor must clear the pointer in a listener that is still registered.
  mouse.reset();
  EXPECT_EQ(r->m_Mouse, nullptr);
  r.reset();  // must not unregister from the freed mouse
}

}  // namespace
