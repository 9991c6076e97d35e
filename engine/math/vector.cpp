/*
 * Converts between degrees and directions, and supplies the vector products and normalizing built
 * on them. Direction and HeadingOf are near inverses and share one convention, so a change to one
 * needs the same change in the other. The aspect variants read the current screen metrics at each
 * call, so their results follow the render size.
 */
#include "engine/math/vector.h"

#include <cmath>

#include "engine/math/screen_metrics.h"

namespace math {

namespace {

// Each sine rounded to float, as the direction of an angle is defined.
Vec2 Direction(float degrees) {
  // Adding a quarter turn makes the second sine a cosine. Angle 0 gives about (0,-1) and 90 about
  // (-1,0), so angles grow counter-clockwise on screen.
  const float a = degrees * kDegToRad;
  return Vec2(-std::sin(a), -std::sin(a + 1.57079f));
}

// x goes first to match Direction: (-1,0) gives -90 + 180 = 90. Two equal points give 180.
float HeadingOf(float dx, float dy) { return std::atan2(dx, dy) * kRadToDeg + 180.0f; }

}  // namespace

float Vec2::Dot(const Vec2& o) const {
  return static_cast<float>(static_cast<double>(x) * o.x + static_cast<double>(y) * o.y);
}

float Vec2::Length() const { return std::sqrt(x * x + y * y); }

void Vec2::Normalize() {
  float len = Length();
  if (len == 0.0f) len = 1.0f;
  *this *= 1.0f / len;
}

void Vec2::RotateDegrees(float degrees) {
  const float a = degrees * kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  // The old x is still needed for y, so the new one waits in nx. (1,0) turned by 90 becomes about
  // (0,1), clockwise on screen, opposite to FromAngle.
  const float nx = c * x - s * y;
  y = c * y + s * x;
  x = nx;
}

Vec2 Vec2::FromAngle(float degrees) { return Direction(degrees); }

Vec2 Vec2::FromAngleAspectY(float degrees) {
  Vec2 v = Direction(degrees);
  v.y *= GetScreenMetrics().m_WidthOverHeight;
  return v;
}

Vec2 Vec2::FromAngleAspectX(float degrees) {
  Vec2 v = Direction(degrees);
  v.x *= GetScreenMetrics().m_HeightOverWidth;
  return v;
}

float Vec2::ToAngle(const Vec2& v) { return HeadingOf(v.x, v.y); }

float Vec2::AngleTo(const Vec2& from, const Vec2& to) { return HeadingOf(to.x - from.x, to.y - from.y); }

float Vec2::AngleToAspect(const Vec2& from, const Vec2& to) {
  const ScreenMetrics& s = GetScreenMetrics();
  const float w = static_cast<float>(s.m_Width);
  const float h = static_cast<float>(s.m_Height);
  return HeadingOf(to.x * w - from.x * w, to.y * h - from.y * h);
}

// Not folded: from 170 to -170 degrees gives -340, not 20.
float Vec2::AngleBetween(const Vec2& a, const Vec2& b) {
  return (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg;
}

float Vec3::Dot(const Vec3& o) const {
  return static_cast<float>(static_cast<double>(x) * o.x + static_cast<double>(y) * o.y +
                            static_cast<double>(z) * o.z);
}

float Vec3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void Vec3::Normalize() {
  float len = Length();
  if (len == 0.0f) len = 1.0f;
  *this *= 1.0f / len;
}

namespace {

// Expects a unit v. Within about 8 degrees of the reference the cross product gets too short to
// normalize well, so y steps in: (0,0,1) via z gives (1,0,0).
Vec3 PerpendicularAgainst(const Vec3& v, Vec3 reference) {
  if (std::fabs(v.Dot(reference)) > 0.99f) reference = Vec3(0.0f, 1.0f, 0.0f);
  Vec3 r = reference.Cross(v);
  r.Normalize();
  return r;
}

}  // namespace

Vec3 Vec3::PerpendicularViaZ() const { return PerpendicularAgainst(*this, Vec3(0.0f, 0.0f, 1.0f)); }

Vec3 Vec3::PerpendicularViaX() const { return PerpendicularAgainst(*this, Vec3(1.0f, 0.0f, 0.0f)); }

// -750 becomes -30, then 330. A tiny negative can round up to 360, which the second loop turns
// into 0, so the loop order matters. Infinity and NaN stay unchanged.
void WrapAngle(float& degrees) {
  if (!std::isfinite(degrees)) return;
  // fmod is exact, and keeps a huge angle from looping where 360 no longer
  // changes it; the loops then only mend the rounding of the last step.
  degrees = std::fmod(degrees, 360.0f);
  while (degrees < 0.0f) degrees += 360.0f;
  while (degrees >= 360.0f) degrees -= 360.0f;
}

// Folds once only, so both angles should already lie in 0..360.
float AngleDifference(float a, float b) {
  const float d = b - a;
  if (d > 180.0f) return 360.0f - d;
  if (d < -180.0f) return d + 360.0f;
  return d;
}

}  // namespace math
