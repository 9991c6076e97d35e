// The kinetic scroller: limits and clamping, the glide to a target, drags with
// the half-rate pull past the edges, the glide after release and its spring
// back, blocked starts, zooming about a pivot, the guarded zero zoom, and the
// fading position bars on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/math/color.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/frame_timer.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using State = TouchScroll::eState;

constexpr float kFrame = 1.0f / 60.0f;

class TouchScrollTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    m_SavedFrameTime = util::FrameTimer::Instance().m_FrameTime;
    util::FrameTimer::Instance().m_FrameTime = kFrame;
    m_Scroll.SetViewRect(Vec2(0, 0), Vec2(2, 2));
  }
  void TearDown() override {
    util::FrameTimer::Instance().m_FrameTime = m_SavedFrameTime;
    for (input::MouseInfo& m : input::Mouse::Instance().m_Mice) m.m_Buttons[0].m_Down = false;
    PanelTest::TearDown();
  }
  // A drag that has run its first update, so moves apply.
  void BeginDrag(Vec2 at = Vec2(0.5f, 0.5f)) {
    m_Scroll.OnTouchStart(0, at);
    ASSERT_EQ(m_Scroll.m_State, State::Dragging);
    m_Scroll.Update(kFrame);
  }
  std::vector<NullDrawCall> Bars() {
    graphics->m_Calls.clear();
    m_Scroll.RenderIndicators();
    return graphics->m_Calls;
  }

  TouchScroll m_Scroll;
  float m_SavedFrameTime = 0.0f;
};

TEST_F(TouchScrollTest, LimitsFollowTheZoomAndClampWithTheMaximumWinning) {
  struct Case {
    Vec2 boundsMin, boundsMax;
    Vec2 target;
    Vec2 expected;
  };
  const Case cases[] = {
      {Vec2(0, 0), Vec2(2, 2), Vec2(5, -1), Vec2(1, 0)},              // into [0, 1]
      {Vec2(0, 0), Vec2(0.5f, 3), Vec2(0.3f, 1.5f), Vec2(0, 1.5f)},   // narrow content: maximum 0
      {Vec2(0.5f, 0), Vec2(0.8f, 2), Vec2(0.6f, 0.2f), Vec2(0, 0.2f)},  // crossed limits: the maximum
  };
  for (const Case& c : cases) {
    m_Scroll.SetViewRect(c.boundsMin, c.boundsMax);
    m_Scroll.SetScrollPos(c.target, true);
    EXPECT_FLOAT_EQ(m_Scroll.m_Position.x, c.expected.x);
    EXPECT_FLOAT_EQ(m_Scroll.m_Position.y, c.expected.y);
    EXPECT_EQ(m_Scroll.m_State, State::Idle);
  }
}

TEST_F(TouchScrollTest, ScrollingToMovesAtFourTimesTheDistanceCappedAtFortyUnitsPerSecond) {
  m_Scroll.SetViewRect(Vec2(0, 0), Vec2(200, 2));
  m_Scroll.SetScrollPos(Vec2(100, 0), false);
  EXPECT_EQ(m_Scroll.m_State, State::ScrollingTo);
  EXPECT_FALSE(m_Scroll.m_TouchAllowed);
  m_Scroll.Update(0.1f);
  EXPECT_NEAR(m_Scroll.m_Position.x, 4.0f, 1e-4f);  // 10 units capped x 4 x 0.1 s
  EXPECT_TRUE(m_Scroll.m_TouchAllowed);

  m_Scroll.SetScrollPos(Vec2(5, 0), false);
  m_Scroll.Update(0.1f);
  EXPECT_NEAR(m_Scroll.m_Position.x, 4.4f, 1e-4f);  // 1 unit left x 4 x 0.1 s
  for (int i = 0; i < 2000 && m_Scroll.m_State == State::ScrollingTo; ++i) m_Scroll.Update(kFrame);
  EXPECT_EQ(m_Scroll.m_State, State::Idle);
  EXPECT_FLOAT_EQ(m_Scroll.m_Position.x, 5.0f);
  // The glide to a target does not refill the bars' idle time.
  EXPECT_LT(m_Scroll.m_IdleTimer.m_Remaining, 0.0f);
}

TEST_F(TouchScrollTest, DragFollowsThePointerAndMovesAtHalfRatePastTheEdge) {
  m_Scroll.SetScrollPos(Vec2(0.05f, 0.5f), true);
  m_Scroll.OnTouchStart(0, Vec2(0.5f, 0.5f));
  m_Scroll.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.6f, 0.5f));  // before the first update: ignored
  EXPECT_FLOAT_EQ(m_Scroll.m_Position.x, 0.05f);
  m_Scroll.Update(kFrame);
  EXPECT_TRUE(m_Scroll.m_DragUpdated);

  m_Scroll.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.6f, 0.5f));  // inside: the full step
  EXPECT_NEAR(m_Scroll.m_Position.x, -0.05f, 1e-6f);
  EXPECT_NEAR(m_Scroll.m_Velocity.x, -0.1f / kFrame, 1e-3f);
  m_Scroll.OnDrag(Vec2(0.6f, 0.5f), Vec2(0.7f, 0.5f));  // now outside: half
  EXPECT_NEAR(m_Scroll.m_Position.x, -0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(m_Scroll.m_Position.y, 0.5f);

  // At zoom 2 the content moves half as far as the pointer.
  m_Scroll.SetZoomRange(0.5f, 3.0f);
  m_Scroll.ZoomTo(2.0f, true, false);
  m_Scroll.m_Position = Vec2(0.2f, 0.5f);
  m_Scroll.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.3f));
  EXPECT_NEAR(m_Scroll.m_Position.y, 0.6f, 1e-6f);
}

TEST_F(TouchScrollTest, ReleaseAveragesFourSamplesCountingUnwrittenOnesAsZero) {
  BeginDrag();
  m_Scroll.SetScrollPos(Vec2(0.5f, 0.5f), true);
  m_Scroll.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.4f, 0.5f));
  const float v = m_Scroll.m_Velocity.x;
  m_Scroll.Update(kFrame);  // samples: 0 (after the reset), v, and two unwritten
  m_Scroll.OnTouchRelease(0, Vec2(0.4f, 0.5f));
  EXPECT_EQ(m_Scroll.m_State, State::Gliding);
  EXPECT_NEAR(m_Scroll.m_Velocity.x, v / 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(m_Scroll.m_Velocity.y, 0.0f);
}

TEST_F(TouchScrollTest, GlideDampsPerUpdateAndTheOutsideAxisLosesItsSpeed) {
  m_Scroll.SetScrollPos(Vec2(0.5f, 0.0f), true);
  m_Scroll.m_Position.y = -0.2f;  // pulled past the top
  m_Scroll.m_Velocity = Vec2(1.0f, -1.0f);
  m_Scroll.SetState(State::Gliding, false);
  m_Scroll.Update(kFrame);
  EXPECT_NEAR(m_Scroll.m_Velocity.x, 0.95f, 1e-6f);
  EXPECT_NEAR(m_Scroll.m_Position.x, 0.5f + 0.95f * kFrame, 1e-6f);
  EXPECT_FLOAT_EQ(m_Scroll.m_Velocity.y, 0.0f);
  EXPECT_NEAR(m_Scroll.m_Position.y, -0.2f + 0.2f * 5.0f * kFrame, 1e-6f);  // back at 5 per second
  // The same per update whatever the frame time.
  m_Scroll.Update(0.05f);
  EXPECT_NEAR(m_Scroll.m_Velocity.x, 0.95f * 0.95f, 1e-6f);

  for (int i = 0; i < 1000 && m_Scroll.m_State != State::Idle; ++i) m_Scroll.Update(kFrame);
  EXPECT_EQ(m_Scroll.m_State, State::Idle);
  EXPECT_FLOAT_EQ(m_Scroll.m_Position.y, 0.0f);  // settling lands on the limit
  EXPECT_GE(m_Scroll.m_Position.x, 0.0f);
  EXPECT_LE(m_Scroll.m_Position.x, 1.0f);
}

TEST_F(TouchScrollTest, NoDragStartsOverBlockingUiOrWithTwoPointersDown) {
  auto* panel = new ui::UIWidget(nullptr, "blocker");
  panel->Init("blocker", Vec2(0, 0), Vec2(0.3f, 0.3f));
  panel->m_BlockAll = true;
  Manager().AddExistingPanel(panel);
  m_Scroll.OnTouchStart(0, Vec2(0.1f, 0.1f));
  EXPECT_EQ(m_Scroll.m_State, State::Idle);

  input::Mouse& mouse = input::Mouse::Instance();
  mouse.m_Mice[0].m_Buttons[0].m_Down = mouse.m_Mice[1].m_Buttons[0].m_Down = true;
  m_Scroll.OnTouchStart(0, Vec2(0.6f, 0.6f));
  EXPECT_EQ(m_Scroll.m_State, State::Idle);
  m_Scroll.SetTwoFingerPan(true);
  m_Scroll.OnTouchStart(0, Vec2(0.6f, 0.6f));
  EXPECT_EQ(m_Scroll.m_State, State::Dragging);
  EXPECT_FLOAT_EQ(m_Scroll.m_TouchStart.x, 0.6f);

  // A programmatic scroll holds touches off until its first update.
  m_Scroll.SetScrollPos(Vec2(1, 1), false);
  m_Scroll.SetState(State::Idle, false);
  m_Scroll.OnTouchStart(0, Vec2(0.6f, 0.6f));
  EXPECT_EQ(m_Scroll.m_State, State::Idle);
}

TEST_F(TouchScrollTest, ZoomImpulseKeepsThePivotsContentPointUnderIt) {
  m_Scroll.SetViewRect(Vec2(0, 0), Vec2(4, 4));
  m_Scroll.SetZoomRange(0.5f, 3.0f);
  m_Scroll.SetScrollPos(Vec2(1, 1), true);
  const Vec2 pivot(0.25f, 0.75f);
  const Vec2 under = m_Scroll.m_Position + pivot / m_Scroll.m_Zoom;
  m_Scroll.WheelZoom(pivot, 3.0f);
  EXPECT_EQ(m_Scroll.m_State, State::Zooming);
  EXPECT_FALSE(m_Scroll.m_TouchAllowed);
  m_Scroll.Update(0.1f);
  EXPECT_NEAR(m_Scroll.m_Zoom, 1.3f, 1e-6f);
  EXPECT_NEAR(m_Scroll.m_ZoomSpeed, 1.2f, 1e-6f);
  for (int i = 0; i < 100 && m_Scroll.m_State == State::Zooming; ++i) {
    m_Scroll.Update(0.1f);
    Vec2 now = m_Scroll.m_Position + pivot / m_Scroll.m_Zoom;
    EXPECT_NEAR(now.x, under.x, 1e-5f);
    EXPECT_NEAR(now.y, under.y, 1e-5f);
  }
  EXPECT_EQ(m_Scroll.m_State, State::Settling);
  EXPECT_TRUE(m_Scroll.m_TouchAllowed);

  m_Scroll.WheelZoom(pivot, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(m_Scroll.m_State, State::Settling);

  // Animated zoom about the view's centre, clamped into the range.
  m_Scroll.ZoomTo(10.0f, false, true);
  EXPECT_FLOAT_EQ(m_Scroll.m_ZoomTarget, 3.0f);
  for (int i = 0; i < 2000 && m_Scroll.m_State == State::ZoomingTo; ++i) m_Scroll.Update(kFrame);
  EXPECT_FLOAT_EQ(m_Scroll.m_Zoom, 3.0f);
  EXPECT_EQ(m_Scroll.m_State, State::Settling);
  const Vec2 hi = m_Scroll.GetScrollMax();
  EXPECT_LE(m_Scroll.m_Position.x, hi.x);
  EXPECT_LE(m_Scroll.m_Position.y, hi.y);
}

TEST_F(TouchScrollTest, ZoomStaysAtOneWithoutARangeAndAZeroZoomDividesNothing) {
  m_Scroll.ZoomTo(3.0f, true, false);
  m_Scroll.WheelZoom(Vec2(0.5f, 0.5f), -50.0f);
  for (int i = 0; i < 60; ++i) m_Scroll.Update(kFrame);
  EXPECT_FLOAT_EQ(m_Scroll.m_Zoom, 1.0f);

  // An owner that asks for a range reaching 0 gets a zero zoom, but no
  // infinities: the limits rest at 0, drags and zoom calls leave the view be.
  m_Scroll.SetZoomRange(0.0f, 0.0f);
  m_Scroll.WheelZoom(Vec2(0.5f, 0.5f), -5.0f);
  m_Scroll.Update(kFrame);
  ASSERT_FLOAT_EQ(m_Scroll.m_Zoom, 0.0f);
  EXPECT_FLOAT_EQ(m_Scroll.GetScrollMax().x, 0.0f);
  m_Scroll.ZoomTo(1.0f, true, false);
  EXPECT_FLOAT_EQ(m_Scroll.m_Zoom, 0.0f);
  m_Scroll.WheelZoom(Vec2(0.5f, 0.5f), 1.0f);
  m_Scroll.SetState(State::Idle, true);
  m_Scroll.m_TouchAllowed = true;
  BeginDrag();
  m_Scroll.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
  for (int i = 0; i < 10; ++i) m_Scroll.Update(kFrame);
  EXPECT_TRUE(std::isfinite(m_Scroll.m_Position.x) && std::isfinite(m_Scroll.m_Position.y));
  EXPECT_TRUE(std::isfinite(m_Scroll.m_Velocity.x) && std::isfinite(m_Scroll.m_Velocity.y));
  EXPECT_TRUE(Bars().empty());  // the limits meet at 0: no bar
}

// A scroller that refuses overscroll and scrolling, as a subclass would.
class FencedScroll : public TouchScroll {
 public:
  bool AllowsOverscroll() const override { return false; }
  bool CanScroll() const override { return m_CanScroll; }
  bool m_CanScroll = true;
};

TEST_F(TouchScrollTest, OverridesAreReadEachTime) {
  FencedScroll s;
  s.SetViewRect(Vec2(0, 0), Vec2(2, 2));
  s.OnTouchStart(0, Vec2(0.5f, 0.5f));
  s.Update(kFrame);
  s.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.9f, 0.9f));
  s.Update(kFrame);
  EXPECT_FLOAT_EQ(s.m_Position.x, 0.0f);
  EXPECT_FLOAT_EQ(s.m_Position.y, 0.0f);

  s.SetState(State::Idle, false);
  s.m_CanScroll = false;
  s.SetScrollPos(Vec2(1, 1), false);
  EXPECT_EQ(s.m_State, State::Idle);
  s.m_TouchAllowed = true;
  s.OnTouchStart(0, Vec2(0.5f, 0.5f));
  EXPECT_EQ(s.m_State, State::Idle);
  s.SetState(State::Gliding, true);
  EXPECT_EQ(s.m_State, State::Gliding);
}

TEST_F(TouchScrollTest, BarsShowWhileMovingAndFadeOverTheSecondHalfOfTheIdleTime) {
  m_Scroll.SetViewRect(Vec2(0, 0), Vec2(4, 0.5f));  // scrolls across only
  m_Scroll.SetScrollPos(Vec2(1, 0), true);
  m_Scroll.SetState(State::Settling, false);
  m_Scroll.Update(kFrame);  // inside: settles to idle
  ASSERT_EQ(m_Scroll.m_State, State::Idle);
  m_Scroll.m_IdleTimer.m_Remaining = TouchScroll::kIdleFadeTime;

  std::vector<NullDrawCall> calls = Bars();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].m_VertexCount, 12u);  // one bar: outline and body
  EXPECT_EQ(calls[0].m_Textures[0], nullptr);
  EXPECT_EQ(calls[0].m_Vertices2D[0].colour, math::ColorToARGB(0.8f, 0.8f, 0.8f, 0.5f));
  EXPECT_EQ(calls[0].m_Vertices2D[6].colour, math::ColorToARGB(0.0f, 0.0f, 0.0f, 0.5f));
  // A quarter across: x from 1000 px x 1/4, a quarter of the area long.
  float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, calls[0].m_Vertices2D[i].x);
    maxX = std::max(maxX, calls[0].m_Vertices2D[i].x);
    maxY = std::max(maxY, calls[0].m_Vertices2D[i].y);
  }
  EXPECT_NEAR(minX, 250.0f, 1.0f);  // the builder's half-pixel shift
  EXPECT_NEAR(maxX, 500.0f, 1.0f);
  EXPECT_NEAR(maxY, 498.0f, 1.0f);

  m_Scroll.Update(0.375f);  // three quarters of the idle time gone: alpha halved
  calls = Bars();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(static_cast<float>(calls[0].m_Vertices2D[0].colour >> 24), 0.25f * 255.0f, 1.0f);

  m_Scroll.SetPaused(true);  // a paused scroller keeps its fade where it is
  m_Scroll.Update(1.0f);
  EXPECT_EQ(Bars().size(), 1u);
  m_Scroll.SetPaused(false);
  m_Scroll.Update(0.2f);
  EXPECT_TRUE(Bars().empty());
}

}  // namespace
