#pragma once
// 4x4 matrices for row vectors (translation in row 3), the view frustum built
// from them, and the 3x3 matrix of 2-D affine transforms.

#include "engine/math/vector.h"

namespace math {

struct Mat4 {
  float m[4][4];  // m[row][column]

  Mat4() { SetIdentity(); }
  void SetIdentity();

  // out = a x b; out may be a or b.
  static void Multiply(Mat4& out, const Mat4& a, const Mat4& b);

  Mat4 operator*(float f) const;
  Mat4 operator/(float d) const;
  Mat4 operator+(const Mat4& o) const;
  Mat4 operator-(const Mat4& o) const;

  Vec3 GetAxisX() const { return Vec3(m[0][0], m[1][0], m[2][0]); }
  Vec3 GetAxisY() const { return Vec3(m[0][1], m[1][1], m[2][1]); }
  Vec3 GetAxisZ() const { return Vec3(m[0][2], m[1][2], m[2][2]); }
  Vec3 GetTranslation() const { return Vec3(m[3][0], m[3][1], m[3][2]); }

  float Determinant() const;
  // Writes the determinant; leaves out unchanged and gives false when it is
  // not above 1e-6, negative determinants included.
  bool Invert(Mat4& out, float& determinant) const;
  // The identity for a matrix that Invert refuses.
  Mat4 Inverse() const;
};

// The same product as Mat4::Multiply.
inline void Multiply(Mat4& out, const Mat4& a, const Mat4& b) { Mat4::Multiply(out, a, b); }

struct Plane {
  Vec3 m_Normal = Vec3(0.0f, 1.0f, 0.0f);
  float m_D = 0.0f;
};

struct Frustum {
  enum Side { Left, Right, Top, Bottom, Near, Far, kSideCount };

  Frustum();
  void Build(const Mat4& view, const Mat4& projection, bool normalize, bool flip);

  Plane m_Planes[kSideCount];
};

struct Mat3 {
  Vec3 m_Rows[3];

  Mat3() { SetIdentity(); }
  void SetIdentity();
  void SetScale(float sx, float sy);
  void SetRotation(float radians, const Vec2& translation);
  static void Multiply(const Mat3& a, const Mat3& b, Mat3& out);
  // (x, y, 1) x M.
  Vec2 TransformPoint(const Vec2& p) const;
};

}  // namespace math
