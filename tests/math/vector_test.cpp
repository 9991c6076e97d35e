// Vector arithmetic, directions of angles and back, and angle folding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/scoped_vec2.h"
#include "engine/math/screen_metrics.h"
#include "engine/math/vector.h"
#include "engine/util/scoped_value.h"

namespace {

using math::Vec2;
using math::Vec3;

// A tolerance of 0 requires exact equality, used where the arithmetic has no rounding.
void ExpectNear(const Vec2& got, const Vec2& want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// Restores the reference render size after a test that changes it.
struct MetricsGuard {
  // The metrics are shared by all tests in the process. A destructor resets them even if a failed
  // ASSERT leaves the test early. It sets fixed values, not the ones found when the guard was
  // made.
  ~MetricsGuard() { math::SetScreenMetrics(1366, 768); }
};

TEST(Vec2, ArithmeticAndNormalize) {
  Vec2 v(3.0f, 4.0f);
  EXPECT_FLOAT_EQ(v.Length(), 5.0f);
  EXPECT_FLOAT_EQ(v.Dot(Vec2(2.0f, -1.0f)), 2.0f);
  ExpectNear((v + Vec2(1, 1)) * 2.0f - Vec2(8, 10), Vec2(0, 0), 0.0f);
  ExpectNear(v / 2.0f, Vec2(1.5f, 2.0f), 0.0f);
  Vec2 w = v;
  w /= 4.0f;
  ExpectNear(w, Vec2(0.75f, 1.0f), 1e-7f);
  ExpectNear(v.Negate(), Vec2(-3, -4), 0.0f);

  // The zero vector must stay zero instead of turning into NaN, while a vector as short as 0.001
  // still has to reach length 1.
  struct Case {
    Vec2 in, out;
  } cases[] = {{{0, 0}, {0, 0}}, {{3, 4}, {0.6f, 0.8f}}, {{-5, 0}, {-1, 0}}, {{0, 1e-3f}, {0, 1}}};
  for (const Case& c : cases) {
    Vec2 n = c.in;
    n.Normalize();
    ExpectNear(n, c.out, 1e-6f);
  }
}

TEST(Vec2, NearlyEqualUsesTheFixedTolerance) {
  EXPECT_TRUE(math::NearlyEqual(1.000009f, 1.0f));
  EXPECT_TRUE(math::NearlyEqual(0.999991f, 1.0f));
  EXPECT_FALSE(math::NearlyEqual(1.00002f, 1.0f));
  EXPECT_TRUE(math::Vec2Equal(Vec2(1, 2), Vec2(1.000005f, 1.999995f)));
  EXPECT_FALSE(math::Vec2Equal(Vec2(1, 2), Vec2(1, 2.0001f)));
}

TEST(Vec2, AnglesPointUpAtZeroAndComeBack) {
  // Headings start at up, with y growing downwards, and turn through left (90), down (180) and
  // right (270).
  struct Case {
    float degrees;
    Vec2 dir;
  } cases[] = {{0, {0, -1}}, {90, {-1, 0}}, {180, {0, 1}}, {270, {1, 0}}, {45, {-0.7071f, -0.7071f}}};
  for (const Case& c : cases) ExpectNear(Vec2::FromAngle(c.degrees), c.dir, 1e-3f);

  // The two conversion factors differ by about 0.02%, which is all that may be lost.
  for (int d = 1; d < 360; ++d) {
    // The allowed error grows with the angle: about 0.001 degrees at 1 and about 0.073 at 359.
    const float back = Vec2::ToAngle(Vec2::FromAngle(static_cast<float>(d)));
    EXPECT_NEAR(back, d, d * 2e-4f + 1e-3f) << d;
  }
  // Moving left from a point is heading 90, down is 180.
  EXPECT_NEAR(Vec2::AngleTo(Vec2(5, 5), Vec2(4, 5)), 90.0f, 1e-3f);
  EXPECT_NEAR(Vec2::AngleTo(Vec2(5, 5), Vec2(5, 9)), 180.0f, 1e-3f);
  // This turns right into down, the opposite sense to the headings above, where going on from 270
  // leads from right to up.
  Vec2 r(1.0f, 0.0f);
  r.RotateDegrees(90.0f);
  ExpectNear(r, Vec2(0, 1), 1e-3f);
}

TEST(Vec2, AspectCorrectedAnglesReadTheRenderSize) {
  MetricsGuard guard;
  math::SetScreenMetrics(200, 100);
  // At 200 by 100 the aspect is 2. The Y form stretches the vertical part, 1 to 2, and the X form
  // shrinks the horizontal part, -1 to -0.5.
  ExpectNear(Vec2::FromAngleAspectY(180.0f), Vec2(0.0f, 2.0f), 1e-3f);
  ExpectNear(Vec2::FromAngleAspectX(90.0f), Vec2(-0.5f, 0.0f), 1e-3f);
  // Half the width across and half the height up is (100, -50) pixels.
  EXPECT_NEAR(Vec2::AngleToAspect(Vec2(0, 0), Vec2(0.5f, -0.5f)),
              Vec2::AngleTo(Vec2(0, 0), Vec2(100.0f, -50.0f)), 1e-4f);
  math::SetScreenMetrics(0, 50);  // ignored
  EXPECT_EQ(math::GetScreenMetrics().m_Width, 200u);
}

TEST(Vec2, AngleBetweenIsNotWrapped) {
  EXPECT_NEAR(Vec2::AngleBetween(Vec2(1, 0), Vec2(0, 1)), 90.0f, 1e-3f);
  EXPECT_NEAR(Vec2::AngleBetween(Vec2(0, 1), Vec2(1, 0)), -90.0f, 1e-3f);
  // The two directions lie at about 179.94 and -179.94 degrees. Their plain difference is about
  // -359.9, although the vectors almost coincide.
  EXPECT_LT(Vec2::AngleBetween(Vec2(-1, 0.001f), Vec2(-1, -0.001f)), -359.0f);
}

TEST(Angles, DifferenceAndWrap) {
  // The difference is b - a, folded once it leaves the half turn: 350 to 10 gives -340, which
  // becomes 20. Exactly 180 stays as it is.
  struct Diff {
    float a, b, expected;
  } diffs[] = {{0, 270, 90}, {0, -270, 90}, {0, 100, 100}, {10, 0, -10}, {350, 10, -340 + 360}, {0, 180, 180}};
  for (const Diff& d : diffs) EXPECT_FLOAT_EQ(math::AngleDifference(d.a, d.b), d.expected) << d.a << "," << d.b;

  // The result lies in 0..360 with 360 itself excluded: -725 needs three turns added to reach 355,
  // and 360 becomes 0.
  struct Wrap {
    float in, out;
  } wraps[] = {{-725, 355}, {720, 0}, {359.5f, 359.5f}, {0, 0}, {360, 0}, {-0.25f, 359.75f}};
  for (const Wrap& w : wraps) {
    float a = w.in;
    math::WrapAngle(a);
    EXPECT_FLOAT_EQ(a, w.out) << w.in;
  }
  float huge = 1e30f;  // 360 no longer changes it: must still end in range
  math::WrapAngle(huge);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LT(huge, 360.0f);
}

TEST(Vec3, CrossDotAndPerpendiculars) {
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const Vec3 c = x.Cross(y);
  EXPECT_FLOAT_EQ(c.z, 1.0f);
  EXPECT_FLOAT_EQ(y.Cross(x).z, -1.0f);
  EXPECT_FLOAT_EQ(Vec3(1, 2, 3).Dot(Vec3(4, -5, 6)), 12.0f);

  // Along the reference axis the fallback reference (0, 1, 0) is used.
  const Vec3 pz = z.PerpendicularViaZ();
  // The sign fixes the operand order as reference cross vector: (0, 1, 0) x (0, 0, 1) is (1, 0,
  // 0). The same order gives z = -1 for the x axis below.
  EXPECT_FLOAT_EQ(pz.x, 1.0f);
  const Vec3 px = x.PerpendicularViaX();
  EXPECT_FLOAT_EQ(px.z, -1.0f);
  // Includes both reference axes, the fallback axis itself and inputs that are not of unit length.
  const Vec3 samples[] = {{1, 2, 3}, {0, 0, 5}, {-4, 0.1f, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const Vec3& s : samples) {
    for (const Vec3& p : {s.PerpendicularViaZ(), s.PerpendicularViaX()}) {
      EXPECT_NEAR(p.Dot(s), 0.0f, 1e-5f);
      EXPECT_NEAR(p.Length(), 1.0f, 1e-5f);
    }
  }
  Vec3 zero;
  zero.Normalize();
  EXPECT_EQ(zero.Length(), 0.0f);
}

TEST(Vec4, ComponentWise) {
  // For x this is (1 + 0.5) * 2 - 0.5 = 2.5, and for w (4 + 0.5) * 2 - 0.5 = 8.5.
  math::Vec4 a(1, 2, 3, 4), b(0.5f, 0.5f, 0.5f, 0.5f);
  math::Vec4 s = (a + b) * 2.0f - b;
  EXPECT_FLOAT_EQ(s.x, 2.5f);
  EXPECT_FLOAT_EQ(s.w, 8.5f);
  s += a;
  EXPECT_FLOAT_EQ(s.y, 6.5f);
}

TEST(ScopedValue, RestoresOnScopeEnd) {
  uint8_t flag = 1;
  Vec2 pos(1, 2);
  {
    // The flag guard also sets a new value, while the vector guard only saves the current one.
    // Both write through the pointer when the inner block closes, so the variables must outlive
    // it.
    util::ScopedFlag f(&flag, 0);
    util::ScopedVec2 p(&pos);
    EXPECT_EQ(flag, 0);
    pos = Vec2(9, 9);
  }
  EXPECT_EQ(flag, 1);
  ExpectNear(pos, Vec2(1, 2), 0.0f);
}

}  // namespace
