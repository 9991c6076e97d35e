// 2-D hit tests: boxes, segments, polygons, circles, rotated rectangles and hit polygons.
#include <gtest/gtest.h>

#include "engine/math/geometry.h"
#include "engine/math/screen_metrics.h"

namespace {

using math::Vec2;

TEST(Geometry, BoxesOverlapStrictly) {
  struct Case {
    Vec2 a0, a1, b0, b1;
    bool overlap;
  } cases[] = {
      {{0, 0}, {2, 2}, {1, 1}, {3, 3}, true},
      {{0, 0}, {2, 2}, {2, 0}, {4, 2}, false},     // touching edges
      {{0, 0}, {2, 2}, {0.5f, 5}, {1, 6}, false},  // apart in y only
      {{0, 0}, {10, 10}, {4, 4}, {5, 5}, true},    // one inside the other
  };
  for (const Case& c : cases) {
    EXPECT_EQ(math::BoxesOverlap(c.a0, c.a1, c.b0, c.b1), c.overlap);
    EXPECT_EQ(math::BoxesOverlap(c.b0, c.b1, c.a0, c.a1), c.overlap);
  }
}

TEST(Geometry, ClosestPointsAndDistances) {
  const Vec2 a(0, 0), b(10, 0);
  EXPECT_FLOAT_EQ(math::ClosestPointOnLine(a, b, Vec2(15, 3), false).x, 15.0f);
  EXPECT_FLOAT_EQ(math::ClosestPointOnLine(a, b, Vec2(15, 3), true).x, 10.0f);
  EXPECT_FLOAT_EQ(math::ClosestPointOnLine(a, b, Vec2(-2, 3), true).x, 0.0f);
  EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, Vec2(4, -3)), 3.0f);
  EXPECT_FLOAT_EQ(math::DistanceToSegment(a, b, Vec2(13, 4)), 5.0f);
}

TEST(Geometry, SegmentIntersection) {
  struct Case {
    Vec2 p0, p1, q0, q1;
    bool hit;
    Vec2 at;
  } cases[] = {
      {{0, 0}, {1, 1}, {0, 1}, {1, 0}, true, {0.5f, 0.5f}},
      {{0, 0}, {1, 0}, {1, 0}, {1, 5}, true, {1, 0}},        // touching at an end point
      {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false, {}},           // parallel and overlapping
      {{0, 0}, {1, 1}, {2, 0}, {3, -1}, false, {}},          // lines cross outside the segments
      {{0, 0}, {0, 2}, {-1, 1}, {1, 1}, true, {0, 1}},
  };
  for (const Case& c : cases) {
    Vec2 out(-99, -99);
    ASSERT_EQ(math::SegmentIntersect(c.p0, c.p1, c.q0, c.q1, out), c.hit);
    if (c.hit) {
      EXPECT_NEAR(out.x, c.at.x, 1e-6f);
      EXPECT_NEAR(out.y, c.at.y, 1e-6f);
    }
  }
}

TEST(Geometry, PointInConcavePolygon) {
  // An L: the notch at the top right is outside.
  const Vec2 l[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  EXPECT_TRUE(math::PointInPolygon(Vec2(1, 1), l, 6));
  EXPECT_TRUE(math::PointInPolygon(Vec2(1, 3), l, 6));
  EXPECT_TRUE(math::PointInPolygon(Vec2(3, 1), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(3, 3), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(-1, 1), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(1, 1), l, 0));
}

TEST(Geometry, CircleAgainstSegment) {
  float depth = -1.0f;
  Vec2 normal;
  ASSERT_TRUE(math::CircleSegmentContact(Vec2(5, 1.5f), 1.0f, Vec2(0, 0), Vec2(10, 0), 1.0f, depth, normal));
  EXPECT_FLOAT_EQ(depth, 0.5f);
  EXPECT_FLOAT_EQ(normal.y, 1.0f);
  // Past the end the end point is the contact.
  ASSERT_TRUE(math::CircleSegmentContact(Vec2(11, 0), 1.5f, Vec2(0, 0), Vec2(10, 0), 0.0f, depth, normal));
  EXPECT_FLOAT_EQ(depth, 0.5f);
  EXPECT_FLOAT_EQ(normal.x, 1.0f);
  EXPECT_FALSE(math::CircleSegmentContact(Vec2(5, 3), 1.0f, Vec2(0, 0), Vec2(10, 0), 1.0f, depth, normal));
  EXPECT_FALSE(math::CircleSegmentContact(Vec2(0, 0), 5.0f, Vec2(1, 1), Vec2(1, 1), 1.0f, depth, normal));
  // A centre on the segment has no direction: the normal stays zero.
  ASSERT_TRUE(math::CircleSegmentContact(Vec2(5, 0), 1.0f, Vec2(0, 0), Vec2(10, 0), 0.0f, depth, normal));
  EXPECT_EQ(normal.Length(), 0.0f);
}

TEST(Geometry, RotatedRectangles) {
  const Vec2 pos(10, 10), size(4, 2);
  // Angle 0, not centred: toward -x by 4 and -y by 2.
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(7, 9), pos, size, 0.0f, false));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(11, 9), pos, size, 0.0f, false));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(7, 11), pos, size, 0.0f, false));
  // Centred: around the position.
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(11.5f, 10.5f), pos, size, 0.0f, true));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(12.5f, 10), pos, size, 0.0f, true));

  math::SetScreenMetrics(100, 100);  // square: no aspect stretch
  // A quarter turn: x side now runs toward +y, y side toward -x.
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(9, 13), pos, size, 90.0f, false));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(7, 9), pos, size, 90.0f, false));
  math::SetScreenMetrics(200, 100);  // the x side's y part is stretched by W/H
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(9, 17), pos, size, 90.0f, false));
  math::SetScreenMetrics(1366, 768);
}

math::HitPolygon Square(bool clockwise) {
  math::HitPolygon p;
  const Vec2 cw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Vec2 ccw[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  p.m_PointCount = 4;
  for (int i = 0; i < 4; ++i) p.m_Points[i] = clockwise ? cw[i] : ccw[i];
  return p;
}

TEST(HitPolygon, ContainsDependsOnOrderScaleAndAngle) {
  math::HitPolygon a = Square(true);
  EXPECT_TRUE(a.ContainsPoint(Vec2(0.5f, 0.5f)));
  EXPECT_TRUE(a.ContainsPoint(Vec2(0.0f, 0.5f)));  // on an edge
  EXPECT_FALSE(a.ContainsPoint(Vec2(1.5f, 0.5f)));
  math::HitPolygon b = Square(false);
  EXPECT_FALSE(b.ContainsPoint(Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(b.ContainsPoint(Vec2(0.0f, 0.5f)));
  EXPECT_FALSE(math::HitPolygon().ContainsPoint(Vec2(0, 0)));

  math::HitPolygon s = Square(true);
  s.m_Scale = Vec2(2, 2);
  EXPECT_TRUE(s.ContainsPoint(Vec2(1.5f, 1.5f)));

  // Turned by 90: (x, y) goes to (y, -x), so the square now lies below the x axis.
  math::HitPolygon r = Square(true);
  r.m_Angle = 90.0f;
  EXPECT_TRUE(r.ContainsPoint(Vec2(0.5f, -0.5f)));
  EXPECT_FALSE(r.ContainsPoint(Vec2(0.5f, 0.5f)));
  // The transformed points are kept until the owner clears the flag.
  r.m_Angle = 0.0f;
  EXPECT_TRUE(r.ContainsPoint(Vec2(0.5f, -0.5f)));
  r.m_TransformedValid = 0;
  EXPECT_TRUE(r.ContainsPoint(Vec2(0.5f, 0.5f)));
}

}  // namespace
