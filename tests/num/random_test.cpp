// The generator's sequence against the standard engine started from the same seeded state,
// and the integer and float ranges built on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

#include "engine/num/random.h"

namespace {

using num::Random;

// The standard library's engine, loaded with the words our seeding produces, so the two
// generators share nothing but the definition of the recurrence and the tempering.
std::mt19937 ReferenceEngine(uint32_t seed) {
  std::ostringstream text;
  uint32_t x = seed | 1u;
  for (int i = 0; i < 624; ++i) {
    text << x << ' ';
    x = static_cast<uint32_t>(static_cast<uint64_t>(x) * 69069u);
  }
  text << 624;  // position: regenerate before the first value
  std::mt19937 engine;
  std::istringstream in(text.str());
  in >> engine;
  return engine;
}

TEST(RandomTest, SequenceMatchesStandardRecurrenceOverSeveralRegenerations) {
  for (uint32_t seed : {4357u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    Random r;
    r.Seed(seed);
    std::mt19937 ref = ReferenceEngine(seed);
    for (int i = 0; i < 624 * 3 + 5; ++i) {
      const uint32_t expected = static_cast<uint32_t>(ref());
      ASSERT_EQ(r.Next(), expected) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(RandomTest, EvenSeedActsAsTheOddOneAndUnseededStartsFrom4357) {
  Random odd, even, unseeded;
  odd.Seed(4357);
  even.Seed(4356);
  for (int i = 0; i < 1000; ++i) {
    const uint32_t v = odd.Next();
    ASSERT_EQ(even.Next(), v);
    ASSERT_EQ(unseeded.Next(), v);
  }
}

TEST(RandomTest, RangeIntStaysInsideEitherOrderAndEqualEndsDrawNothing) {
  Random r, twin;
  r.Seed(99);
  twin.Seed(99);
  EXPECT_EQ(r.RangeInt(5, 5), 5);
  EXPECT_EQ(r.Next(), twin.Next());  // nothing was drawn for the equal ends

  struct Case { int32_t a, b; };
  const Case cases[] = {{3, 1}, {1, 3}, {-7, 7}, {0, 1}, {-2147483647 - 1, -2147483647}};
  for (const Case& c : cases) {
    const int32_t lo = c.a < c.b ? c.a : c.b, hi = c.a < c.b ? c.b : c.a;
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.RangeInt(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sawLo |= v == lo;
      sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo && sawHi) << c.a << ".." << c.b;
  }
}

TEST(RandomTest, RangeIntIsOffsetPlusDrawModuloSpan) {
  Random r, twin;
  r.Seed(7);
  twin.Seed(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.RangeInt(10, 16), 10 + static_cast<int32_t>(twin.Next() % 7));
}

TEST(RandomTest, RangeIntOverTheFullRangeReturnsTheDrawnWord) {
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  Random r, twin;
  r.Seed(12345);
  twin.Seed(12345);
  for (int i = 0; i < 100; ++i) {
    const int32_t expected = static_cast<int32_t>(static_cast<uint32_t>(lo) + twin.Next());
    ASSERT_EQ(r.RangeInt(hi, lo), expected);
  }
}

TEST(RandomTest, NextFloatScalesTheWordBy2PowMinus32) {
  Random r, twin;
  r.Seed(555);
  twin.Seed(555);
  for (int i = 0; i < 200; ++i) {
    const uint32_t w = twin.Next();
    ASSERT_EQ(r.NextFloat(), static_cast<float>(w / 4294967296.0));
  }
}

TEST(RandomTest, RangeFloatSwapsClampsAndSkipsEqualEnds) {
  Random r, twin;
  r.Seed(31);
  twin.Seed(31);
  EXPECT_EQ(r.RangeFloat(1.0f, 1.0f), 1.0f);
  EXPECT_EQ(r.Next(), twin.Next());

  for (int i = 0; i < 1000; ++i) {
    const float v = r.RangeFloat(2.0f, 1.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
  }
}

TEST(RandomTest, RangeVec2DrawsXThenY) {
  Random r, twin;
  r.Seed(8);
  twin.Seed(8);
  for (int i = 0; i < 50; ++i) {
    const math::Vec2 v = r.RangeVec2(math::Vec2(0, 5), math::Vec2(1, 3));
    const float x = twin.RangeFloat(0, 1);
    const float y = twin.RangeFloat(5, 3);
    ASSERT_EQ(v.x, x);
    ASSERT_EQ(v.y, y);
  }
  // Equal ends draw nothing, so the next x comes from the very next word.
  const math::Vec2 fixed = r.RangeVec2(math::Vec2(2, 0), math::Vec2(2, 1));
  EXPECT_EQ(fixed.x, 2.0f);
  EXPECT_EQ(fixed.y, twin.RangeFloat(0, 1));
}

}  // namespace
