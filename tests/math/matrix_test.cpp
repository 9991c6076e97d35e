// Matrix products, determinants and inverses, frustum planes and 2-D transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix.h"

namespace {

using math::Mat4;

// Sets only the diagonal and relies on a new Mat4 being the identity, so that the other entries
// are zero.
Mat4 Diagonal(float a, float b, float c, float d) {
  Mat4 m;
  m.m[0][0] = a;
  m.m[1][1] = b;
  m.m[2][2] = c;
  m.m[3][3] = d;
  return m;
}

// The offset goes in the last row because points are row vectors multiplied from the left.
Mat4 Translation(float x, float y, float z) {
  Mat4 m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// Row vector form: (1, 0) goes to (cos, sin), the first row. A transposed matrix would turn the
// other way.
Mat4 RotationZ(float radians) {
  Mat4 m;
  m.m[0][0] = std::cos(radians);
  m.m[0][1] = std::sin(radians);
  m.m[1][0] = -std::sin(radians);
  m.m[1][1] = std::cos(radians);
  return m;
}

// Takes the values row by row, as they are read in the tests: index 6 is row 1, column 2.
Mat4 Filled(const float (&v)[16]) {
  Mat4 m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = v[i];
  return m;
}

void ExpectMatNear(const Mat4& a, const Mat4& b, float tol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << r << "," << c;
}

TEST(Mat4, ProductOrderIsRowVectorConvention) {
  Mat4 st, ts;
  Mat4::Multiply(st, Diagonal(2, 2, 2, 1), Translation(1, 2, 3));  // scale, then move
  math::Multiply(ts, Translation(1, 2, 3), Diagonal(2, 2, 2, 1));  // move, then scale
  // Scaling first leaves the offset at (1, 2, 3); scaling last doubles it to (2, 4, 6). The left
  // factor is the one applied first.
  EXPECT_FLOAT_EQ(st.m[3][0], 1.0f);
  EXPECT_FLOAT_EQ(st.m[3][2], 3.0f);
  EXPECT_FLOAT_EQ(ts.m[3][0], 2.0f);
  EXPECT_FLOAT_EQ(ts.m[3][2], 6.0f);
  EXPECT_FLOAT_EQ(ts.GetTranslation().y, 4.0f);

  const Mat4 a = Filled({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Mat4 expected, aliased = a;
  Mat4::Multiply(expected, a, RotationZ(0.3f));
  Mat4::Multiply(aliased, aliased, RotationZ(0.3f));  // output is also the input
  // The tolerance is zero: writing into an input must give the very same floats, so the product
  // may not read entries it has already overwritten.
  ExpectMatNear(aliased, expected, 0.0f);

  ExpectMatNear((a + a) / 2.0f - a * 0.5f, a * 0.5f, 1e-6f);
  const Mat4 r = RotationZ(0.5f);
  // The axis getters read columns, not rows: the y of the X axis is m[1][0], here -sin(0.5).
  // Reading rows would flip the sign.
  EXPECT_FLOAT_EQ(r.GetAxisX().y, r.m[1][0]);
  EXPECT_FLOAT_EQ(r.GetAxisY().x, r.m[0][1]);
  EXPECT_FLOAT_EQ(r.GetAxisZ().z, 1.0f);
}

TEST(Mat4, Determinant) {
  EXPECT_FLOAT_EQ(Diagonal(2, 3, 4, 5).Determinant(), 120.0f);
  EXPECT_FLOAT_EQ(Mat4().Determinant(), 1.0f);
  // Swapping two rows flips the sign.
  EXPECT_FLOAT_EQ(Filled({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).Determinant(), -1.0f);
  // Triangular: the product of the diagonal, whatever lies above it.
  EXPECT_FLOAT_EQ(Filled({2, 7, -3, 9, 0, -1, 5, 4, 0, 0, 3, 8, 0, 0, 0, 0.5f}).Determinant(), -3.0f);
  // det(AB) = det(A) det(B) on matrices with no zeros.
  const Mat4 a = Filled({2, 1, 0, 3, 1, 4, 1, 0, 0, 2, 5, 1, 1, 0, 1, 3});
  const Mat4 b = Filled({1, 2, 1, 0, 0, 3, 1, 2, 2, 0, 4, 1, 1, 1, 0, 2});
  Mat4 ab;
  Mat4::Multiply(ab, a, b);
  // Products of rounded sums need some tolerance here, unlike the simple matrices above.
  EXPECT_NEAR(ab.Determinant(), a.Determinant() * b.Determinant(), 1e-3f);
  // Without this the product rule could hold as 0 = 0 and prove nothing.
  EXPECT_NE(a.Determinant(), 0.0f);
}

TEST(Mat4, InverseUndoesTheMatrix) {
  Mat4 srt, general;
  Mat4::Multiply(srt, Diagonal(2, 0.5f, 3, 1), RotationZ(0.7f));
  Mat4::Multiply(srt, srt, Translation(10, -4, 2));
  // Its determinant is 25. It has to be positive, since Invert refuses the rest, and its last
  // column is not that of an affine transform, so a shortcut for those would fail here.
  general = Filled({2, 1, 0, 3, 1, 4, 1, 0, 0, 2, 5, 1, 1, 0, 1, 3});
  for (const Mat4& m : {srt, general, Diagonal(4, 4, 4, 4)}) {
    float det = 0.0f;
    Mat4 inv;
    ASSERT_TRUE(m.Invert(inv, det));
    EXPECT_FLOAT_EQ(det, m.Determinant());
    Mat4 product;
    Mat4::Multiply(product, m, inv);
    ExpectMatNear(product, Mat4(), 1e-4f);
    // Checks the other side as well, and through Inverse() rather than Invert().
    Mat4::Multiply(product, m.Inverse(), m);
    ExpectMatNear(product, Mat4(), 1e-4f);
  }
}

TEST(Mat4, OnlyPositiveDeterminantsAreInverted) {
  struct Case {
    Mat4 m;
    float det;
  } cases[] = {
      {Diagonal(1, 1, 1, 0), 0.0f},
      {Diagonal(-2, 1, 1, 1), -2.0f},      // a scaled reflection counts as singular
      {Diagonal(1e-6f, 1, 1, 1), 1e-6f},     // at the threshold
  };
  for (const Case& c : cases) {
    Mat4 out = Translation(7, 7, 7);
    float det = 99.0f;
    // The determinant has to be above 1e-6; a value at the limit is refused. Invert still reports
    // the determinant but leaves the output alone, while Inverse() gives the identity, so its
    // result does not tell a caller that the matrix was refused.
    EXPECT_FALSE(c.m.Invert(out, det));
    EXPECT_NEAR(det, c.det, 1e-9f);
    EXPECT_FLOAT_EQ(out.m[3][0], 7.0f);  // left as it was
    ExpectMatNear(c.m.Inverse(), Mat4(), 0.0f);
  }
}

TEST(Frustum, PlanesFromTheColumns) {
  math::Frustum f;
  // The planes of a new frustum do not keep the upward normal that a plane has by default.
  EXPECT_EQ(f.m_Planes[0].m_Normal.y, 0.0f);
  EXPECT_EQ(math::Plane().m_Normal.y, 1.0f);

  // Identity view and a projection scaled by 2 in x and y.
  f.Build(Mat4(), Diagonal(2, 2, 1, 1), false, false);
  struct Want {
    float nx, ny, nz, d;
  } raw[] = {{2, 0, 0, 1}, {-2, 0, 0, 1}, {0, -2, 0, 1}, {0, 2, 0, 1}, {0, 0, 1, 0}, {0, 0, -1, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(f.m_Planes[i].m_Normal.x, raw[i].nx) << i;
    EXPECT_FLOAT_EQ(f.m_Planes[i].m_Normal.y, raw[i].ny) << i;
    EXPECT_FLOAT_EQ(f.m_Planes[i].m_Normal.z, raw[i].nz) << i;
    EXPECT_FLOAT_EQ(f.m_Planes[i].m_D, raw[i].d) << i;
  }
  f.Build(Mat4(), Diagonal(2, 2, 1, 1), true, true);
  // With both flags set the planes are brought to unit length and negated: (2, 0, 0, 1) becomes
  // (1, 0, 0, 0.5) and then (-1, 0, 0, -0.5). Normals and offsets change together, so each plane
  // stays in place.
  EXPECT_FLOAT_EQ(f.m_Planes[math::Frustum::Left].m_Normal.x, -1.0f);
  EXPECT_FLOAT_EQ(f.m_Planes[math::Frustum::Left].m_D, -0.5f);
  EXPECT_FLOAT_EQ(f.m_Planes[math::Frustum::Far].m_Normal.z, 1.0f);
  EXPECT_FLOAT_EQ(f.m_Planes[math::Frustum::Far].m_D, -1.0f);
}

TEST(Mat3, ScaleThenRotateThenMove) {
  math::Mat3 s, r, m;
  s.SetScale(2.0f, 1.0f);
  r.SetRotation(1.5707963f, math::Vec2(10, 20));
  // The output is the last argument here, not the first as with Mat4. The left factor again
  // applies first; the other order would send (1, 0) to (20, 21).
  math::Mat3::Multiply(s, r, m);
  const math::Vec2 p = m.TransformPoint(math::Vec2(1, 0));  // (2, 0), turned to (0, 2), moved
  EXPECT_NEAR(p.x, 10.0f, 1e-5f);
  EXPECT_NEAR(p.y, 22.0f, 1e-5f);
  math::Mat3 id;
  const math::Vec2 q = id.TransformPoint(math::Vec2(3, -4));
  EXPECT_FLOAT_EQ(q.x, 3.0f);
  EXPECT_FLOAT_EQ(q.y, -4.0f);
}

}  // namespace
