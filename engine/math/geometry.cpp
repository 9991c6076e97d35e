/*
 * Tests points, boxes, segments, circles and polygons against each other in 2-D. The segment
 * distance and the circle contact build on ClosestPointOnLine, and a rotated rectangle is turned
 * into four corners for PointInPolygon. HitPolygon alone keeps state: ContainsPoint works on the
 * transformed points it caches, so a stale flag gives answers for the old shape.
 */
#include "engine/math/geometry.h"

#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/screen_metrics.h"

namespace math {

bool BoxesOverlap(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1) {
  const Vec2 ca = a0 + (a1 - a0) * 0.5f;
  const Vec2 cb = b0 + (b1 - b0) * 0.5f;
  // Boxes overlap when, on both axes, the half sizes add up to more than the distance of the
  // centres: 0..2 and 2..4 give 1 + 1 > 2, which is false.
  return (a1.x - a0.x) * 0.5f + (b1.x - b0.x) * 0.5f > std::fabs(cb.x - ca.x) &&
         (a1.y - a0.y) * 0.5f + (b1.y - b0.y) * 0.5f > std::fabs(cb.y - ca.y);
}

Vec2 ClosestPointOnLine(const Vec2& a, const Vec2& b, const Vec2& p, bool clamp) {
  const Vec2 ab = b - a;
  // t is 0 at a and 1 at b. The two must differ, since their squared distance is the divisor.
  float t = (p - a).Dot(ab) / ab.Dot(ab);
  if (clamp) t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return a + ab * t;
}

float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
  return (p - ClosestPointOnLine(a, b, p, true)).Length();
}

bool SegmentIntersect(const Vec2& p0, const Vec2& p1, const Vec2& q0, const Vec2& q1, Vec2& out) {
  const Vec2 s = p1 - p0;
  const Vec2 r = q1 - q0;
  const float den = s.x * r.y - r.x * s.y;
  // den also shrinks with the lengths of the segments, so very short ones count as parallel too.
  if (den > -1e-6f && den < 1e-6f) return false;
  const Vec2 d = p0 - q0;
  const float u = (r.x * d.y - d.x * r.y) / den;
  const float v = (s.x * d.y - d.x * s.y) / den;
  // u runs along p0-p1 and v along q0-q1; end points count as hits, and out is written only on a
  // hit.
  if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return false;
  out = p0 + s * u;
  return true;
}

bool PointInPolygon(const Vec2& point, const Vec2* points, int32_t count) {
  bool inside = false;
  for (int32_t i = 0, j = count - 1; i < count; j = i++) {
    const Vec2& pi = points[i];
    const Vec2& pj = points[j];
    // Counting an edge only when its ends lie on different sides of the point's y takes a shared
    // vertex once and also rules out a zero divisor in the next condition.
    if ((pi.y > point.y) != (pj.y > point.y) &&
        point.x < (pj.x - pi.x) * (point.y - pi.y) / (pj.y - pi.y) + pi.x) {
      inside = !inside;
    }
  }
  return inside;
}

bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, float segmentRadius,
                          float& depth, Vec2& normal) {
  const Vec2 ab = b - a;
  // Keeps a segment of almost no length away from the division in ClosestPointOnLine.
  if (ab.Length() < 1e-6f) return false;
  const Vec2 c = ClosestPointOnLine(a, b, centre, true);
  const float dist = (centre - c).Length();
  const float reach = radius + segmentRadius;
  if (dist > reach) return false;
  depth = reach - dist;
  normal = centre - c;
  normal.Normalize();
  return true;
}

bool PointInRotatedRect(const Vec2& point, const Vec2& position, const Vec2& size, float degrees, bool centred) {
  const float a = degrees * kDegToRad;
  const float s = std::sin(a);
  const float c = std::cos(a);
  const Vec2 u = Vec2(c, -GetScreenMetrics().m_WidthOverHeight * s) * size.x;
  const Vec2 v = Vec2(-s, -c) * size.y;
  Vec2 corners[4];
  // At 0 degrees u is (size.x, 0) and v is (0, -size.y), so this is the corner with the greatest x
  // and y, and the others follow around the rectangle.
  corners[0] = centred ? position + u * 0.5f - v * 0.5f : position;
  corners[1] = corners[0] + v;
  corners[2] = corners[1] - u;
  corners[3] = corners[2] - v;
  return PointInPolygon(point, corners, 4);
}

const Vec2* HitPolygon::GetTransformedPoints() {
  if (!m_TransformedValid) {
    Mat3 scale, rotation, m;
    scale.SetScale(m_Scale.x, m_Scale.y);
    rotation.SetRotation(-m_Angle * kDegToRad, Vec2());
    Mat3::Multiply(scale, rotation, m);
    // m_Position takes no part, so ContainsPoint expects p relative to the polygon's own origin.
    for (int32_t i = 0; i < m_PointCount && i < kMaxPoints; ++i) m_Transformed[i] = m.TransformPoint(m_Points[i]);
    m_TransformedValid = 1;
  }
  return m_Transformed;
}

bool HitPolygon::ContainsPoint(const Vec2& p) {
  if (m_PointCount <= 0) return false;
  const int32_t n = m_PointCount < kMaxPoints ? m_PointCount : kMaxPoints;
  const Vec2* pts = GetTransformedPoints();
  for (int32_t i = 0; i < n; ++i) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[(i + 1) % n];
    // The sign tells the side of the edge: from (0,0) to (0,1), the point (1,0) gives 1 and
    // passes. One negative edge is enough to reject, which holds only for convex polygons in this
    // winding.
    if ((b.y - a.y) * (p.x - a.x) + (a.x - b.x) * (p.y - a.y) < 0.0f) return false;
  }
  return true;
}

}  // namespace math
