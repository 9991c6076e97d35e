/*
 * Implements matrix products, entry-wise arithmetic, determinants and inverses, frustum planes and
 * 2-D transforms. Points are row vectors multiplied from the left, so in a product a x b the
 * effect of a comes first; Frustum::Build relies on this to join view and projection.
 * Mat4::Multiply and Mat3::Multiply fill a temporary before writing out, so out may be one of the
 * inputs. Determinant and Invert calculate in double and round to float at the end.
 */
#include "engine/math/matrix.h"

#include <cmath>

namespace math {

void Mat4::SetIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void Mat4::Multiply(Mat4& out, const Mat4& a, const Mat4& b) {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  out = t;
}

namespace {

// Calls f with row and column for the sixteen entries and collects the results.
template <typename F>
Mat4 EntryWise(F f) {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m[r][c] = f(r, c);
  return t;
}

}  // namespace

Mat4 Mat4::operator*(float f) const { return EntryWise([&](int r, int c) { return m[r][c] * f; }); }
Mat4 Mat4::operator/(float d) const { return EntryWise([&](int r, int c) { return m[r][c] / d; }); }
Mat4 Mat4::operator+(const Mat4& o) const { return EntryWise([&](int r, int c) { return m[r][c] + o.m[r][c]; }); }
Mat4 Mat4::operator-(const Mat4& o) const { return EntryWise([&](int r, int c) { return m[r][c] - o.m[r][c]; }); }

namespace {

using D4 = double[4][4];

void ToDouble(const Mat4& a, D4 out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = a.m[r][c];
}

// Writes straight into out, so out must not be a or b, unlike in Mat4::Multiply.
void MultiplyD(const D4 a, const D4 b, D4 out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[r][k] * b[k][c];
      out[r][c] = s;
    }
}

double Trace(const D4 a) { return a[0][0] + a[1][1] + a[2][2] + a[3][3]; }

}  // namespace

float Mat4::Determinant() const {
  D4 a;
  ToDouble(*this, a);
  // Cofactor expansion along row 0, with the 2x2 minors of rows 2 and 3 shared.
  const double s0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  const double s1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double s2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double s3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double s4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double s5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  // c0 to c3 are the 3x3 minors left when row 0 and column 0, 1, 2 or 3 are struck out; the sum
  // below gives them alternating signs.
  const double c0 = a[1][1] * s5 - a[1][2] * s4 + a[1][3] * s3;
  const double c1 = a[1][0] * s5 - a[1][2] * s2 + a[1][3] * s1;
  const double c2 = a[1][0] * s4 - a[1][1] * s2 + a[1][3] * s0;
  const double c3 = a[1][0] * s3 - a[1][1] * s1 + a[1][2] * s0;
  return static_cast<float>(a[0][0] * c0 - a[0][1] * c1 + a[0][2] * c2 - a[0][3] * c3);
}

bool Mat4::Invert(Mat4& out, float& determinant) const {
  determinant = Determinant();
  // The limit is on size and sign, not on whether an inverse exists: scaling three axes by 0.005
  // gives 1.25e-7 and is refused, as is a mirror with determinant -1.
  if (determinant <= 1e-6f) return false;
  // Cayley-Hamilton: A^-1 = (I(t1^3 - 3 t1 t2 + 2 t3)/6 - A(t1^2 - t2)/2 + A^2 t1 - A^3) / det,
  // worked in double so the powers of A lose nothing before the final rounding.
  D4 a, a2, a3;
  ToDouble(*this, a);
  MultiplyD(a, a, a2);
  MultiplyD(a2, a, a3);
  const double t1 = Trace(a), t2 = Trace(a2), t3 = Trace(a3);
  // For the identity the three traces are 4, so ci is (64 - 48 + 8) / 6 = 4 and ca is (16 - 4) / 2
  // = 6; a diagonal entry is then 4 - 6 + 4 - 1 = 1.
  const double ci = (t1 * t1 * t1 - 3.0 * t1 * t2 + 2.0 * t3) / 6.0;
  const double ca = (t1 * t1 - t2) / 2.0;
  const double det = determinant;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const double v = (r == c ? ci : 0.0) - a[r][c] * ca + a2[r][c] * t1 - a3[r][c];
      // The source was copied into a beforehand, so out may be the matrix being inverted.
      out.m[r][c] = static_cast<float>(v / det);
    }
  return true;
}

Mat4 Mat4::Inverse() const {
  Mat4 out;
  float det = 0.0f;
  // The result needs no check: out was constructed as the identity and stays so on refusal.
  Invert(out, det);
  return out;
}

Frustum::Frustum() {
  for (Plane& p : m_Planes) {
    // Replaces Plane's default upward normal, so before Build the planes are all zero and favour
    // no side.
    p.m_Normal = Vec3(0.0f, 0.0f, 0.0f);
    p.m_D = 0.0f;
  }
}

void Frustum::Build(const Mat4& view, const Mat4& projection, bool normalize, bool flip) {
  Mat4 vp;
  Mat4::Multiply(vp, view, projection);
  // Row r of M gives component r of every plane: the normal's x, y, z, then d.
  auto component = [](Plane& p, int r) -> float& {
    return r == 0 ? p.m_Normal.x : r == 1 ? p.m_Normal.y : r == 2 ? p.m_Normal.z : p.m_D;
  };
  for (int r = 0; r < 4; ++r) {
    const float x = vp.m[r][0], y = vp.m[r][1], z = vp.m[r][2], w = vp.m[r][3];
    // The order must match the Side enum. A point inside satisfies -w <= x <= w, -w <= y <= w and
    // 0 <= z <= w, so each expression is at least 0 there; near is z alone because depth starts at
    // 0, not at -w.
    const float q[kSideCount] = {w + x, w - x, w - y, w + y, z, w - z};
    for (int side = 0; side < kSideCount; ++side) component(m_Planes[side], r) = q[side];
  }
  for (Plane& p : m_Planes) {
    if (normalize) {
      // m_D must be scaled with the normal, or the plane would move. Afterwards the plane equation
      // gives true distances; the normal must not be zero.
      const float inv = 1.0f / p.m_Normal.Length();
      p.m_Normal *= inv;
      p.m_D *= inv;
    }
    // Reverses the planes, so that points inside the frustum give negative values instead of
    // positive ones.
    if (flip) {
      p.m_Normal *= -1.0f;
      p.m_D = -p.m_D;
    }
  }
}

void Mat3::SetIdentity() {
  m_Rows[0] = Vec3(1.0f, 0.0f, 0.0f);
  m_Rows[1] = Vec3(0.0f, 1.0f, 0.0f);
  m_Rows[2] = Vec3(0.0f, 0.0f, 1.0f);
}

void Mat3::SetScale(float sx, float sy) {
  m_Rows[0] = Vec3(sx, 0.0f, 0.0f);
  m_Rows[1] = Vec3(0.0f, sy, 0.0f);
  m_Rows[2] = Vec3(0.0f, 0.0f, 1.0f);
}

// A quarter turn takes (1, 0) to (0, 1). The translation sits in row 2 and is added after the
// rotation.
void Mat3::SetRotation(float radians, const Vec2& translation) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  m_Rows[0] = Vec3(c, s, 0.0f);
  m_Rows[1] = Vec3(-s, c, 0.0f);
  m_Rows[2] = Vec3(translation.x, translation.y, 1.0f);
}

void Mat3::Multiply(const Mat3& a, const Mat3& b, Mat3& out) {
  Mat3 t;
  for (int r = 0; r < 3; ++r) {
    const Vec3& row = a.m_Rows[r];
    t.m_Rows[r] = Vec3(row.x * b.m_Rows[0].x + row.y * b.m_Rows[1].x + row.z * b.m_Rows[2].x,
                       row.x * b.m_Rows[0].y + row.y * b.m_Rows[1].y + row.z * b.m_Rows[2].y,
                       row.x * b.m_Rows[0].z + row.y * b.m_Rows[1].z + row.z * b.m_Rows[2].z);
  }
  out = t;
}

// The third column is left out, since the setters here keep it at (0, 0, 1).
Vec2 Mat3::TransformPoint(const Vec2& p) const {
  return Vec2(m_Rows[0].x * p.x + m_Rows[1].x * p.y + m_Rows[2].x,
              m_Rows[0].y * p.x + m_Rows[1].y * p.y + m_Rows[2].y);
}

}  // namespace math
