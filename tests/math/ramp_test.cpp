// Baking keys into the 256-entry table and sampling it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/ease.h"
#include "engine/math/ramp.h"

namespace {

using math::Ramp;

TEST(RampTest, StraightKeysRunEvenlyAcrossTheTable) {
  Ramp r;
  r.AddKey(1.0f, 1.0f, nullptr);  // out of order on purpose: the bake sorts
  r.AddKey(0.0f, 0.0f, nullptr);
  r.Bake(false);
  for (int k = 0; k < 256; ++k) ASSERT_NEAR(r.GetEntry(k), k / 255.0f, 1e-6f) << k;
  EXPECT_EQ(r.Sample(1.0f), 1.0f);
  EXPECT_EQ(r.Sample(-3.0f), 0.0f);
  EXPECT_EQ(r.Sample(7.0f), 1.0f);
  EXPECT_EQ(r.Sample(0.5f), r.GetEntry(128));
  EXPECT_EQ(r.Sample(0.0039f), r.GetEntry(0));  // 0.998 truncates to entry 0
}

TEST(RampTest, NormalizingStretchesPositionsToTheLastKey) {
  auto peak = [](bool normalize) {
    Ramp r;
    r.AddKey(0.0f, 0.0f, nullptr);
    r.AddKey(1.0f, 2.0f, nullptr);
    r.AddKey(0.0f, 4.0f, nullptr);
    r.Bake(normalize);
    return r;
  };
  const Ramp r = peak(true);
  EXPECT_FLOAT_EQ(r.GetKeys()[1].m_Position, 0.5f);
  EXPECT_FLOAT_EQ(r.GetEntry(128), 1.0f);
  EXPECT_FLOAT_EQ(r.GetEntry(64), 0.5f);
  EXPECT_FLOAT_EQ(r.GetEntry(255), 0.0f);

  // Without the flag the same positions are clamped to 0..1, which squeezes the last key
  // onto the second and leaves its value at the end.
  const Ramp clamped = peak(false);
  EXPECT_FLOAT_EQ(clamped.GetKeys()[2].m_Position, 1.0f);
  EXPECT_FLOAT_EQ(clamped.GetEntry(128), 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(clamped.GetEntry(255), 1.0f);
}

TEST(RampTest, EasedKeyShapesItsSpan) {
  const math::Easing quadOut{math::EaseType::Quad | math::EaseMode::Out, 0.0f, 0.0f};
  Ramp r;
  r.AddKey(2.0f, 0.0f, &quadOut);
  r.AddKey(4.0f, 0.5f, nullptr);
  r.AddKey(0.0f, 1.0f, nullptr);
  r.Bake(false);
  // First span eases over entries 0..128, the second runs straight from 128 to 255.
  for (int k : {0, 32, 64, 100, 128}) {
    const float t = k / 128.0f;
    EXPECT_NEAR(r.GetEntry(k), 2.0f + (1.0f - (1 - t) * (1 - t)) * 2.0f, 1e-5f) << k;
  }
  EXPECT_NEAR(r.GetEntry(192), 4.0f - 4.0f * 64.0f / 127.0f, 1e-5f);
  EXPECT_NEAR(r.GetEntry(255), 0.0f, 1e-5f);
}

TEST(RampTest, SingleKeyEqualPositionsAndNoKeys) {
  Ramp one;
  one.AddKey(0.7f, 0.3f, nullptr);
  one.Bake(true);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(one.GetEntry(k), 0.7f);

  // Two keys on one entry: the entry takes a key's value instead of 0/0.
  Ramp same;
  same.AddKey(0.2f, 0.5f, nullptr);
  same.AddKey(0.9f, 0.5f, nullptr);
  same.Bake(false);
  for (int k = 0; k < 256; ++k) {
    ASSERT_FALSE(std::isnan(same.GetEntry(k)));
    ASSERT_TRUE(same.GetEntry(k) == 0.2f || same.GetEntry(k) == 0.9f);
  }
  EXPECT_EQ(same.GetEntry(0), 0.2f);  // the earlier key keeps its place in a stable sort

  same.Clear();
  same.Bake(false);
  EXPECT_TRUE(same.GetKeys().empty());
  for (int k = 0; k < 256; ++k) ASSERT_EQ(same.GetEntry(k), 0.0f);
}

TEST(RampTest, ThreePointTableAndItsRebake) {
  Ramp r;
  r.SetThreePoint(0.0f, 0.8f, 0.2f);
  EXPECT_EQ(r.GetEntry(0), 0.0f);
  EXPECT_FLOAT_EQ(r.GetEntry(32), 0.4f);
  EXPECT_FLOAT_EQ(r.GetEntry(64), 0.8f);
  EXPECT_EQ(r.GetEntry(255), 0.2f);
  for (int k = 65; k < 256; ++k) ASSERT_LT(r.GetEntry(k), r.GetEntry(k - 1)) << k;
  ASSERT_EQ(r.GetKeys().size(), 3u);

  r.Bake(false);
  EXPECT_FLOAT_EQ(r.GetEntry(128), 0.8f);
  EXPECT_FLOAT_EQ(r.GetEntry(255), 0.2f);
}

TEST(RampTest, ThreeKeysPutTheMiddleAtEntry128) {
  Ramp r;
  r.AddKey(9.0f, 0.3f, nullptr);
  r.SetThreeKeys(0.0f, 1.0f, 0.5f);
  ASSERT_EQ(r.GetKeys().size(), 3u) << "the old keys are replaced";
  EXPECT_EQ(r.GetKeys()[1].m_Position, 0.5f);
  EXPECT_EQ(r.GetEntry(0), 0.0f);
  EXPECT_FLOAT_EQ(r.GetEntry(64), 0.5f);
  EXPECT_FLOAT_EQ(r.GetEntry(128), 1.0f);
  EXPECT_FLOAT_EQ(r.GetEntry(255), 0.5f);
  r.SetThreeKeys(0.7f, 0.7f, 0.7f);
  for (int k = 0; k < 256; ++k) ASSERT_FLOAT_EQ(r.GetEntry(k), 0.7f) << k;
}

}  // namespace
