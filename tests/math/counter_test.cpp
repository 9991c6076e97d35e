// The countdown and the turning heading.
#include <gtest/gtest.h>

#include "engine/math/counter.h"

namespace {

// Progress is (duration - remaining) / duration, held to 0..1: 0.5 left of 2 gives 1.5 / 2 = 0.75.
// A duration of zero or very near it counts as finished, so 0.000005 left of 0.000005 gives 1.
TEST(Counter, ProgressIsTheClampedElapsedFraction) {
  struct Case {
    float duration, remaining, progress;
  } cases[] = {{0, 0, 1}, {0.000005f, 0.000005f, 1}, {2, 2, 0}, {2, 0.5f, 0.75f},
               {2, -0.00001f, 1}, {2, 3, 0}, {1, -5, 1}};
  for (const Case& c : cases) {
    math::Counter k;
    k.m_Duration = c.duration;
    k.m_Remaining = c.remaining;
    EXPECT_FLOAT_EQ(k.GetProgress(), c.progress) << c.duration << "/" << c.remaining;
  }
}

TEST(Counter, TickHoldsJustBelowZero) {
  math::Counter k(0.3f);
  EXPECT_FALSE(k.HasElapsed());
  k.Tick(0.1f);
  EXPECT_FLOAT_EQ(k.m_Remaining, 0.2f);
  // 0.2 - 1.0 would be -0.8; the remainder is held at -0.00001 instead, and later ticks leave it
  // there.
  k.Tick(1.0f);
  EXPECT_FLOAT_EQ(k.m_Remaining, -0.00001f);
  EXPECT_TRUE(k.HasElapsed());
  k.Tick(5.0f);
  EXPECT_FLOAT_EQ(k.m_Remaining, -0.00001f);
  EXPECT_FLOAT_EQ(k.GetProgress(), 1.0f);
}

TEST(Counter, TickRunsTheDerivedStep) {
  struct Fast : math::Counter {
    using Counter::Counter;
    // Called through a base reference, so Tick has to dispatch virtually: 1.0 - 2 * 0.25 = 0.5,
    // where the plain step would leave 0.75.
    void Step(float dt) override { m_Remaining -= 2.0f * dt; }
  } fast(1.0f);
  math::Counter& base = fast;
  base.Tick(0.25f);
  EXPECT_FLOAT_EQ(fast.m_Remaining, 0.5f);
}

TEST(Heading, TurnsTheShortWayAndSnaps) {
  math::Heading h;
  h.Set(90.0f, 350.0f);
  EXPECT_EQ(h.m_Active, 1);
  h.m_Target = 10.0f;
  h.Update(0.1f);
  EXPECT_FLOAT_EQ(h.m_Angle, 359.0f);
  h.Update(0.1f);  // 349 apart is within two steps across 0
  EXPECT_FLOAT_EQ(h.m_Angle, 10.0f);

  struct Case {
    float angle, target, expected;
  } cases[] = {{10, 50, 19}, {50, 10, 41}, {10, 27, 27}, {370, 50, 19}, {-10, 20, 359}};
  // 90 over 0.1 is a step of 9, and a gap below two steps lands on the target, as 10 to 27 does.
  // Angles wrap first: 370 starts from 10, -10 from 350.
  for (const Case& c : cases) {
    math::Heading t;
    t.Set(90.0f, c.angle);
    t.m_Target = c.target;
    t.Update(0.1f);
    EXPECT_FLOAT_EQ(t.m_Angle, c.expected) << c.angle << "->" << c.target;
  }
  math::Heading d;
  d.SetAngle(90.0f);
  EXPECT_NEAR(d.GetDirection().x, -1.0f, 1e-4f);
  EXPECT_EQ(d.m_Active, 0);
}

}  // namespace
