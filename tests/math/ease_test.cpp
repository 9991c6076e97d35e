// The eleven curves in their four modes, and the names they are written with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/ease.h"

namespace {

using namespace math;

constexpr float kBackOvershoot = 1.70158f;

// Only Back gets a shape parameter here. Elastic is passed a zero period and then uses 0.3, which
// is where the -10pi/3 in the table below comes from: -0.5 * 2pi / 0.3.
float In(uint32_t type, float t) { return EvaluateEase(type | EaseMode::In, t, type == EaseType::Back ? kBackOvershoot : 0.0f, 0.0f); }

// Each curve's "in" form at t = 0.5, worked out by hand from its formula.
TEST(EaseTest, InFormAtTheMiddle) {
  struct Case { uint32_t type; float expected; };
  const Case cases[] = {
      {EaseType::Linear, 0.5f},
      {EaseType::Back, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {EaseType::Bounce, 0.234375f},       // 0.25 - 7.5625 * (1/22)^2
      {EaseType::Circ, 0.13397460f},       // 1 - sqrt(3)/2
      {EaseType::Cubic, 0.125f},
      {EaseType::Elastic, -0.015625f},     // 2^-5 * sin(-10pi/3 + pi/2) = 2^-5 * -1/2
      {EaseType::Expo, 0.03125f},
      {EaseType::Quad, 0.25f},
      {EaseType::Quart, 0.0625f},
      {EaseType::Quint, 0.03125f},
      {EaseType::Sine, 0.29289322f},       // 1 - cos(pi/4)
  };
  for (const Case& c : cases) EXPECT_NEAR(In(c.type, 0.5f), c.expected, 1e-6f) << GetEaseName(c.type);
}

// The modes are built from the "in" form; check every curve against those rules and its ends.
TEST(EaseTest, ModesFollowFromTheInFormForEveryCurve) {
  for (uint32_t type = 0; type < EaseType::Count; ++type) {
    const float s = type == EaseType::Back ? kBackOvershoot : 0.0f;
    auto at = [&](uint32_t mode, float t) { return EvaluateEase(type | mode, t, s, 0.0f); };
    // The ends hold in each mode, also for Elastic and Expo, whose bare formulas do not reach 0 at
    // t = 0 (Expo would give 2^-10, about 0.00098).
    for (uint32_t mode : {EaseMode::In, EaseMode::Out, EaseMode::InOut, EaseMode::OutIn}) {
      EXPECT_NEAR(at(mode, 0.0f), 0.0f, 1e-6f) << GetEaseName(type) << " " << GetEaseModeName(mode);
      EXPECT_NEAR(at(mode, 1.0f), 1.0f, 1e-6f) << GetEaseName(type) << " " << GetEaseModeName(mode);
    }
    for (float t : {0.1f, 0.3f, 0.45f, 0.5f, 0.7f, 0.95f}) {
      SCOPED_TRACE(std::string(GetEaseName(type)) + " t=" + std::to_string(t));
      // Out is the "in" form turned about the middle. For Quad at t = 0.3 that is 1 - 0.7^2 =
      // 0.51.
      EXPECT_NEAR(at(EaseMode::Out, t), 1.0f - In(type, 1.0f - t), 1e-6f);
      // Each half runs a whole curve at double speed and half height. Quad at 0.3 gives 0.6^2 / 2
      // = 0.18 for InOut and 0.5 - 0.4^2 / 2 = 0.42 for OutIn. At t = 0.5 both forms give 0.5, so
      // it does not matter which branch takes that point.
      const float inout = t <= 0.5f ? In(type, 2 * t) * 0.5f : 1.0f - In(type, 2 - 2 * t) * 0.5f;
      const float outin = t <= 0.5f ? 0.5f - In(type, 1 - 2 * t) * 0.5f : In(type, 2 * t - 1) * 0.5f + 0.5f;
      EXPECT_NEAR(at(EaseMode::InOut, t), inout, 1e-6f);
      EXPECT_NEAR(at(EaseMode::OutIn, t), outin, 1e-6f);
    }
  }
}

TEST(EaseTest, ClampsOddValuesAndShapeParameters) {
  const uint32_t quad = EaseType::Quad;
  // 1 - 0.75^2 = 0.4375; the next two are 0.5^2 / 2 = 0.125 and its mirror, 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(EvaluateEase(quad | EaseMode::Out, 0.25f, 0, 0), 0.4375f);
  EXPECT_FLOAT_EQ(EvaluateEase(quad | EaseMode::InOut, 0.25f, 0, 0), 0.125f);
  EXPECT_FLOAT_EQ(EvaluateEase(quad | EaseMode::InOut, 0.75f, 0, 0), 0.875f);
  // Times outside 0..1 give exactly the end values, hence the comparison without a tolerance.
  EXPECT_EQ(EvaluateEase(quad, -1.0f, 0, 0), 0.0f);
  EXPECT_EQ(EvaluateEase(quad, 2.0f, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(EvaluateEase(12, 0.3f, 0, 0), 0.3f);  // unknown type: linear
  // Mode bits of 0x4000 and above fall back to "in".
  EXPECT_FLOAT_EQ(EvaluateEase(0x4001, 0.5f, 2.0f, 0), EvaluateEase(EaseType::Back, 0.5f, 2.0f, 0));
  // Zero is a special case of Expo: just after it the curve already stands at about 2^-9.999, so
  // there is a small jump at the start.
  EXPECT_EQ(EvaluateEase(EaseType::Expo, 0.0f, 0, 0), 0.0f);
  EXPECT_NEAR(EvaluateEase(EaseType::Expo, 0.0001f, 0, 0), std::exp2(-9.999f), 1e-7f);
  // Back with no overshoot is the cubic; elastic's period is the first shape parameter.
  EXPECT_FLOAT_EQ(EvaluateEase(EaseType::Back, 0.4f, 0, 0), 0.064f);
  EXPECT_NEAR(EvaluateEase(EaseType::Elastic, 0.5f, 0.5f, 0), std::exp2(-5.0f) * std::sin(-0.5f * 6.2831855f / 0.5f + 1.5707964f), 1e-7f);
}

// The periodic curves against a double-precision cosine, over long, short and
// negative periods, where a float phase shift of pi/2 would round the angle.
TEST(EaseTest, PeriodicCurvesFollowTheCosine) {
  const float periods[] = {0.3f, 1.0f, 7.0f, 0.05f, 1e-4f, -0.4f};
  for (float p : periods) {
    // Starts at 1 because t = 0 gives 0 whatever the formula says.
    for (int i = 1; i <= 1000; ++i) {
      const float t = static_cast<float>(i) / 1000.0f;
      // The angle is formed in float and only its cosine is taken in double, so the oracle shares
      // the rounding of the angle but not that of a phase shift. With a period of 1e-4 the angle
      // reaches about 62832, where neighbouring floats are 1/256 apart and adding pi/2 would be
      // visibly off.
      const float e = t - 1.0f;
      const double expected = std::exp2(10.0 * e) * std::cos(static_cast<double>(e * 6.2831855f / p));
      ASSERT_NEAR(EvaluateEase(EaseType::Elastic, t, p, 0), expected, 1e-7) << "p " << p << " t " << t;
    }
  }
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    ASSERT_NEAR(EvaluateEase(EaseType::Sine, t, 0, 0), 1.0 - std::cos(static_cast<double>(t * 1.5707964f)), 1e-7) << t;
  }
}

TEST(EaseTest, ParseAndFormat) {
  struct Case { const char* text; uint32_t value; };
  // The type sits in the low bits and the mode from 0x1000 upwards, so 0x2002 is type 2 with
  // InOut. Case is ignored and a bare name has no mode bits. An unknown name gives 0, and so does
  // an unclosed bracket, even after a valid name such as expo.
  const Case parsed[] = {{"Bounce[InOut]", 0x2002}, {"sine", 10}, {"foo[bar]", 0}, {"", 0},
                         {"back[out]", 0x1001}, {"QUINT[outin]", 0x3009}, {"[out]", 0}, {"expo[", 0}, {"Expo", 6}};
  for (const Case& c : parsed) EXPECT_EQ(ParseEase(c.text), c.value) << c.text;

  EXPECT_EQ(FormatEase(0x3005, "[", "]"), "elastic[outin]");
  EXPECT_EQ(FormatEase(0x1001, " (", ")"), "back (out)");
  EXPECT_STREQ(GetEaseName(99), "linear");
  EXPECT_STREQ(GetEaseModeName(0x4000), "in");

  for (uint32_t type = 0; type < EaseType::Count; ++type) {
    for (uint32_t mode : {EaseMode::In, EaseMode::Out, EaseMode::InOut, EaseMode::OutIn}) {
      // Only the square bracket form is read back here; other delimiters, as in "back (out)", are
      // for display.
      EXPECT_EQ(ParseEase(FormatEase(type | mode, "[", "]")), type | mode);
    }
  }
}

TEST(EaseTest, StepThroughTypesAndModes) {
  struct Case { uint32_t value; int32_t step; uint32_t expected; };
  // The step wraps over the eleven types in both directions and keeps the mode bits: 2 - 14 = -12,
  // plus 22, is 10, so 0x1002 becomes 0x100A. Steps longer than a full turn work too, as -23 does.
  const Case cases[] = {{10, 1, 0},          {0, -1, 10},          {0x2003, 4, 0x2007},
                        {0x1002, -14, 0x100A}, {5, 22, 5},
                        {0, -23, 10}};
  for (const Case& c : cases) EXPECT_EQ(NextEaseType(c.value, c.step), c.expected) << c.value << " " << c.step;

  uint32_t v = EaseType::Circ;
  const uint32_t cycle[] = {EaseMode::Out, EaseMode::InOut, EaseMode::OutIn, EaseMode::In};
  for (uint32_t mode : cycle) {
    v = NextEaseMode(v);
    EXPECT_EQ(v, EaseType::Circ | mode);
  }
  // Mode bits beyond the four known ones step to "in" and are dropped, leaving just the type.
  EXPECT_EQ(NextEaseMode(0x5003), 3u);
}

}  // namespace
