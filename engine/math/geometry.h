#pragma once
// 2-D hit tests and contacts: boxes, segments, polygons, circles and rotated
// rectangles, plus the convex polygon that sprites carry for picking.

#include <cstdint>

#include "engine/math/vector.h"

namespace math {

// Each box by two corners in ascending order; touching edges do not overlap.
bool BoxesOverlap(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1);
Vec2 ClosestPointOnLine(const Vec2& a, const Vec2& b, const Vec2& p, bool clamp);
float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p);
// Parallel segments never intersect here, even when they overlap.
bool SegmentIntersect(const Vec2& p0, const Vec2& p1, const Vec2& q0, const Vec2& q1, Vec2& out);
// Even-odd rule.
bool PointInPolygon(const Vec2& point, const Vec2* points, int32_t count);
// A circle against a segment with a radius of its own: the overlap depth and
// the push-out direction from the segment toward the centre.
bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b, float segmentRadius,
                          float& depth, Vec2& normal);
// Not centred, the rectangle spans from the position toward -x and -y; its
// x side is stretched by the screen's aspect so it turns like the sprites do.
bool PointInRotatedRect(const Vec2& point, const Vec2& position, const Vec2& size, float degrees, bool centred);

struct HitPolygon {
  static constexpr int32_t kMaxPoints = 32;

  // Scaled, then turned by -angle; kept until the owner clears the flag after
  // changing the points, the scale or the angle.
  const Vec2* GetTransformedPoints();
  // For the point order the owners use; a point on an edge counts as inside.
  bool ContainsPoint(const Vec2& p);

  int32_t m_Id = -1;
  Vec2 m_Position;
  Vec2 m_Scale = Vec2(1.0f, 1.0f);
  float m_Angle = 0.0f;
  uint8_t m_TransformedValid = 0;
  int32_t m_PointCount = 0;
  Vec2 m_Points[kMaxPoints];
  Vec2 m_Transformed[kMaxPoints];
};

}  // namespace math
