#pragma once
// Single-precision 2-, 3- and 4-component vectors. The 2-D world is screen-like:
// angles are degrees and angle 0 points to -y (up on the screen).

namespace math {

inline constexpr float kDegToRad = 0.01745f;
inline constexpr float kRadToDeg = 57.2957f;
inline constexpr float kEpsilon = 0.00001f;

// a within kEpsilon of b.
inline bool NearlyEqual(float a, float b) { return a >= b - kEpsilon && a <= b + kEpsilon; }

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  void SetZero() { x = y = 0.0f; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float f) { x *= f; y *= f; return *this; }
  Vec2& operator/=(float d) { return *this *= 1.0f / d; }
  Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
  Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
  Vec2 operator*(float f) const { return Vec2(x * f, y * f); }
  Vec2 operator/(float d) const { return Vec2(x / d, y / d); }
  Vec2 Negate() const { return Vec2(-x, -y); }

  float Dot(const Vec2& o) const;
  float Length() const;
  // A zero vector keeps its value.
  void Normalize();
  void RotateDegrees(float degrees);

  // The unit direction of an angle: (-sin a, -cos a).
  static Vec2 FromAngle(float degrees);
  static Vec2 FromAngleAspectY(float degrees);  // y times width/height
  static Vec2 FromAngleAspectX(float degrees);  // x times height/width
  // Back from a direction to 0..360 degrees.
  static float ToAngle(const Vec2& v);
  static float AngleTo(const Vec2& from, const Vec2& to);
  // As AngleTo, measured in pixels of the current render size.
  static float AngleToAspect(const Vec2& from, const Vec2& to);
  // Counter-clockwise in the usual maths sense, not wrapped.
  static float AngleBetween(const Vec2& a, const Vec2& b);
};

inline bool Vec2Equal(const Vec2& p, const Vec2& q) { return NearlyEqual(p.x, q.x) && NearlyEqual(p.y, q.y); }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  void SetZero() { x = y = z = 0.0f; }
  Vec3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
  float Dot(const Vec3& o) const;
  Vec3 Cross(const Vec3& o) const { return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
  float Length() const;
  void Normalize();
  // A unit vector at right angles to this one, built against the z (or x)
  // axis unless this vector nearly lies along it.
  Vec3 PerpendicularViaZ() const;
  Vec3 PerpendicularViaX() const;
};

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  void SetZero() { x = y = z = w = 0.0f; }
  Vec4& operator+=(const Vec4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
};

inline Vec4 operator+(const Vec4& a, const Vec4& b) { return Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline Vec4 operator-(const Vec4& a, const Vec4& b) { return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vec4 operator*(const Vec4& a, float f) { return Vec4(a.x * f, a.y * f, a.z * f, a.w * f); }

// Brings an angle into 0..360 (360 excluded), however far outside it lies.
void WrapAngle(float& degrees);
// b - a folded into -180..180 the way the arc drawing counts degrees: a
// difference above 180 gives 360 - d (so 270 gives 90).
float AngleDifference(float a, float b);

}  // namespace math
