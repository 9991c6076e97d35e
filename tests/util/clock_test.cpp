// The clock, the frame timer's smoothing, clamping and frame rate, and the ticker.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/util/clock.h"
#include "engine/util/frame_timer.h"
#include "engine/util/ticker.h"

namespace {

using util::FrameTimer;

// Three time sources are tested here: the real clock, the frame timer and the ticker. Most frame
// timer tests replace the clock with a function reading g_FakeNow, which the fixture's Frame
// advances before it calls Tick, so each delta is chosen by the test. The ticker needs no clock,
// because elapsed seconds are passed straight to Update. Only the clock test and the shared
// instance test sleep and measure real time.
TEST(Clock, MeasuresElapsedSecondsMonotonically) {
  const double start = util::ClockSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double end = util::ClockSeconds();
  // The sleep lasts at least the requested time, so the lower bound is firm. The upper one leaves
  // wide room for a busy machine.
  EXPECT_GE(end - start, 0.02);
  EXPECT_LT(end - start, 2.0);
  // The float reading lies between two double readings around it (give or take its rounding).
  const double before = util::ClockSeconds();
  const float reading = util::GetTimeSeconds();
  const double after = util::ClockSeconds();
  EXPECT_GE(reading, before - 1e-3);
  EXPECT_LE(reading, after + 1e-3);
}

// The timer reads this instead of the real clock.
double g_FakeNow = 0.0;
double FakeClock() { return g_FakeNow; }

class FrameTimerTest : public ::testing::Test {
 protected:
  // The timer takes its first reading at construction.
  static FrameTimer::ClockFunc StartAt(double now) {
    g_FakeNow = now;
    return &FakeClock;
  }
  // StartAt runs as the constructor's argument, so g_FakeNow is already 100 when the timer takes
  // its first reading. It also resets the value an earlier test left in that global.
  FrameTimerTest() : timer(StartAt(100.0)) {}
  void Frame(double seconds) {
    g_FakeNow += seconds;
    timer.Tick();
  }
  FrameTimer timer;
};

TEST_F(FrameTimerTest, SteadyFramesConvergeByHalves) {
  EXPECT_DOUBLE_EQ(timer.m_LastClock, 100.0);
  // Each tick moves the frame time halfway to the new delta: (0 + 0.016) / 2 = 0.008, then (0.008
  // + 0.016) / 2 = 0.012, and so on.
  const float expected[] = {0.008f, 0.012f, 0.014f, 0.015f};
  for (float e : expected) {
    Frame(0.016);
    EXPECT_NEAR(timer.m_FrameTime, e, 1e-6f);
  }
  for (int i = 0; i < 30; ++i) Frame(0.016);
  EXPECT_NEAR(timer.m_FrameTime, 0.016f, 1e-6f);
  EXPECT_EQ(timer.m_FrameCount, 34);
  EXPECT_NEAR(timer.m_TotalTime, 34 * 0.016f, 1e-4f);
}

TEST_F(FrameTimerTest, StallCountsInFullButStepsAtMostTheCeiling) {
  Frame(2.0);
  EXPECT_NEAR(timer.m_TotalTime, 2.0f, 1e-5f);
  EXPECT_NEAR(timer.m_WindowTime, 0.0f, 1e-6f);  // the 2 s filled a window
  // The 2 s delta is cut to the 0.1 s ceiling before smoothing, giving (0 + 0.1) / 2 = 0.05,
  // whereas the total time takes it whole.
  EXPECT_NEAR(timer.m_FrameTime, 0.05f, 1e-6f);
  for (int i = 0; i < 40; ++i) {
    Frame(5.0);
    EXPECT_LE(timer.m_FrameTime, 0.1f);
  }
  EXPECT_NEAR(timer.m_FrameTime, 0.1f, 1e-6f);

  // Lowering the ceiling takes effect on the next tick. Averaging 0.1 with a capped 0.05 would
  // give 0.075, so the smoothed result has to be held to the ceiling too.
  timer.m_MaxFrameTime = 0.05f;
  Frame(1.0);
  EXPECT_FLOAT_EQ(timer.m_FrameTime, 0.05f);
}

TEST_F(FrameTimerTest, EmptyOrBackwardDeltaCountsAsTheFloor) {
  // Without smoothing the frame time is simply the latest limited delta, so the floor shows up
  // exactly.
  timer.m_Smoothing = 0.0f;
  Frame(0.03);
  EXPECT_FLOAT_EQ(timer.m_FrameTime, 0.03f);
  for (double delta : {0.0, -0.5}) {
    const float total = timer.m_TotalTime;
    const float window = timer.m_WindowTime;
    Frame(delta);
    EXPECT_EQ(timer.m_TotalTime, total);
    EXPECT_EQ(timer.m_WindowTime, window);
    EXPECT_EQ(timer.m_FrameTime, FrameTimer::kMinFrameTime);
  }
}

// Three frames of 0.25 s leave the window at 0.75 s, so no figure appears yet. The fourth fills it
// to exactly 1 s, with 8 frames drawn. Quarter seconds are exact in binary, which allows the exact
// comparisons.
TEST_F(FrameTimerTest, FpsRefreshesWhenAWindowIsFull) {
  for (int i = 0; i < 3; ++i) {
    timer.m_FramesDrawn += 2;
    Frame(0.25);
    EXPECT_EQ(timer.m_Fps, 0.0f);
  }
  timer.m_FramesDrawn += 2;
  Frame(0.25);
  EXPECT_FLOAT_EQ(timer.m_Fps, 8.0f);
  EXPECT_EQ(timer.m_FramesDrawn, 0);
  EXPECT_EQ(timer.m_WindowTime, 0.0f);
  // The next window runs over 1.5 s: the figure is per second of it.
  timer.m_FramesDrawn = 3;
  Frame(1.5);
  EXPECT_FLOAT_EQ(timer.m_Fps, 2.0f);
}

TEST(FrameTimerInstance, TicksOnTheRealClock) {
  FrameTimer& t = FrameTimer::Instance();
  EXPECT_EQ(&t, &FrameTimer::Instance());
  // The instance is shared by the whole process, so the count is compared with its earlier value
  // rather than with a fixed number.
  const int32_t frames = t.m_FrameCount;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  t.Tick();
  EXPECT_EQ(t.m_FrameCount, frames + 1);
  EXPECT_GT(t.m_FrameTime, FrameTimer::kMinFrameTime);
  EXPECT_LE(t.m_FrameTime, t.m_MaxFrameTime);
}

// The moving flag is what Update returns: false once the value has been stopped on the target or
// was already there.
struct TickerCase {
  float start, target, speed, seconds;
  bool moving;
  float value;
};

class TickerSteps : public ::testing::TestWithParam<TickerCase> {};

TEST_P(TickerSteps, MovesTowardTheTargetAndStopsOnIt) {
  const TickerCase& c = GetParam();
  Ticker t;
  t.m_Value = c.start;
  t.Set(c.target, c.speed, false);
  EXPECT_EQ(t.Update(c.seconds), c.moving);
  EXPECT_FLOAT_EQ(t.m_Value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickerSteps,
                         ::testing::Values(TickerCase{0, 1, 2, 0.25f, true, 0.5f},    // on its way up
                                           TickerCase{0.5f, 1, 2, 0.5f, false, 1},   // passes: stops on it
                                           TickerCase{1, 1, 2, 0.5f, false, 1},      // already there
                                           TickerCase{0, -1, 4, 0.125f, true, -0.5f},  // on its way down
                                           TickerCase{0, -1, 4, 1, false, -1},         // passes downward
                                           TickerCase{0, 1, -2, 0.25f, true, 0.5f}));  // speed taken as 2

TEST(Ticker, LandingExactlyReportsMovingOnceMore) {
  Ticker t;
  t.Set(1.0f, 2.0f, false);
  EXPECT_TRUE(t.Update(0.25f));
  // Two steps of 2 * 0.25 land on 1 without passing it, and that still reports movement. A step
  // that would overshoot reports false at once, so callers see the end one update later here.
  EXPECT_TRUE(t.Update(0.25f));
  EXPECT_EQ(t.m_Value, 1.0f);
  EXPECT_FALSE(t.Update(0.25f));
}

TEST(Ticker, SetStoresTheSpeedUnsignedAndSnapJumps) {
  Ticker t;
  t.Set(3.0f, -1.5f, false);
  EXPECT_EQ(t.m_Speed, 1.5f);
  // Without the snap flag, Set leaves the value alone and only Update moves it.
  EXPECT_EQ(t.m_Value, 0.0f);
  t.Set(-7.0f, 2.0f, true);
  EXPECT_EQ(t.m_Value, -7.0f);
  EXPECT_FALSE(t.Update(1.0f));
}

}  // namespace
