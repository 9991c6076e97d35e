// Lengths, positions by distance and projection onto splines, and the length cache after edits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/spline2d.h"

namespace {

using math::Spline2D;
using math::SplineCache2D;
using math::Vec2;

// Only appends, so the spline has to be empty at the start for indices to match the vector.
void Build(Spline2D& s, const std::vector<Vec2>& points) {
  for (const Vec2& p : points) s.AddPoint(p);
}


// Copies both arguments first, so each is evaluated once even when it is a spline lookup. The
// do/while wrapper makes it one statement, which lets it stand as the body of an unbraced for
// loop. A tolerance of 0 demands equal components.
#define EXPECT_VEC_NEAR(a, b, tol)           \
  do {                                       \
    const Vec2 a_ = (a), b_ = (b);           \
    EXPECT_NEAR(a_.x, b_.x, tol) << "x";     \
    EXPECT_NEAR(a_.y, b_.y, tol) << "y";     \
  } while (0)

TEST(Spline2DTest, FewerThanTwoPointsAndTheCapacity) {
  SplineCache2D s(0.001f, 3);
  EXPECT_EQ(s.GetLength(), 0.0f);
  s.AddPoint(Vec2(0.4f, 0.6f));
  EXPECT_EQ(s.GetLength(), 0.0f);
  // One point makes no segment, so both lookups give the origin and not the lone point (0.4, 0.6).
  EXPECT_VEC_NEAR(s.GetPointAtDistance(0.5f), Vec2(0, 0), 0.0f);
  EXPECT_VEC_NEAR(s.GetSegmentPoint(0, 0.5f), Vec2(0, 0), 0.0f);
  EXPECT_EQ(s.GetPoint(1), nullptr);
  EXPECT_EQ(s.GetPoint(-1), nullptr);
  s.AddPoint(Vec2(1, 0));
  // Goes in front, so the x values now read 2, 0.4, 1 and the spline is full. Had the later insert
  // at 1 been accepted, index 2 would hold 0.4 instead of 1.
  s.InsertPoint(0, Vec2(2, 0));
  s.AddPoint(Vec2(3, 0));  // beyond the maximum: refused
  s.InsertPoint(1, Vec2(4, 0));
  ASSERT_EQ(s.GetPointCount(), 3);
  EXPECT_EQ(s.GetPoint(0)->m_Pos.x, 2.0f);
  EXPECT_EQ(s.GetPoint(2)->m_Pos.x, 1.0f);
  s.Clear();
  EXPECT_EQ(s.GetPointCount(), 0);
  EXPECT_EQ(s.GetLength(), 0.0f);
}

TEST(Spline2DTest, StraightSplineLengthsAndDistances) {
  SplineCache2D s(0.001f, 50);
  s.SetKind(Spline2D::Kind::Linear);
  Build(s, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)});
  EXPECT_NEAR(s.GetLength(), 2.0f, 1e-5f);

  struct Case { float distance; Vec2 expected; };
  // Distances outside 0..2 end at the first or last point. 1.0 is the corner itself, and 1.5 is
  // the first segment's length of 1 plus half of the second.
  const Case cases[] = {{-1.0f, Vec2(0, 0)},   {0.0f, Vec2(0, 0)},   {0.25f, Vec2(0.25f, 0)},
                        {1.0f, Vec2(1, 0)},    {1.5f, Vec2(1, 0.5f)}, {1.9f, Vec2(1, 0.9f)},
                        {2.0f, Vec2(1, 1)},    {7.0f, Vec2(1, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_VEC_NEAR(s.GetPointAtDistance(c.distance), c.expected, 1e-5f);
  }

  // The vertical segment counts half with a y scale of 2.
  s.SetYScale(2.0f);
  // The horizontal part still counts 1 and the vertical one 1 / 2, giving 1.5. The length was
  // already read as 2 above, so the new scale must also replace cached lengths. Distance 1.25
  // leaves 0.25 of the second segment's 0.5, which is its midpoint.
  EXPECT_NEAR(s.GetLength(), 1.5f, 1e-5f);
  EXPECT_VEC_NEAR(s.GetPointAtDistance(1.25f), Vec2(1, 0.5f), 1e-5f);
}

TEST(Spline2DTest, ProjectionOntoTheStraightSpline) {
  SplineCache2D s(0.001f, 50);
  s.SetKind(Spline2D::Kind::Linear);
  Build(s, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)});

  int32_t segment = -1;
  Vec2 foot(0, 0);
  // A tolerance argument of 0 does not ask for an exact hit: 0.01 off the line is still accepted,
  // while 0.05 off is refused below.
  ASSERT_TRUE(s.ProjectOnSegments(Vec2(0.5f, 0.01f), &segment, &foot, 0.0f));
  EXPECT_EQ(segment, 0);
  EXPECT_VEC_NEAR(foot, Vec2(0.5f, 0), 1e-6f);
  EXPECT_FALSE(s.ProjectOnSegments(Vec2(0.5f, 0.05f), &segment, &foot, 0.0f));

  struct Case { Vec2 pos; float distance; };
  // The second position is 0.02 left of the vertical segment at height 0.7, so its distance is 1 +
  // 0.7. The third lies on the other side of the first segment, so the side must not matter.
  const Case cases[] = {{Vec2(0.5f, 0.01f), 0.5f}, {Vec2(0.98f, 0.7f), 1.7f}, {Vec2(0.2f, -0.03f), 0.2f}};
  for (const Case& c : cases) {
    float d = -1.0f;
    ASSERT_TRUE(s.FindClosest(c.pos, &d, 0.05f));
    EXPECT_NEAR(d, c.distance, 1e-4f);
    Vec2 hit(0, 0);
    ASSERT_TRUE(s.HitTest(c.pos, &hit, 0.05f));
    EXPECT_VEC_NEAR(hit, s.GetPointAtDistance(c.distance), 1e-4f);
  }
  float d = -1.0f;
  EXPECT_FALSE(s.FindClosest(Vec2(0.5f, 0.3f), &d, 0.05f));
  EXPECT_FALSE(s.HitTest(Vec2(-0.5f, 0.0f), nullptr, 0.05f));  // beyond the end of every chord
}

TEST(Spline2DTest, FindPointUsesTheYScale) {
  SplineCache2D s(0.001f, 50);
  Build(s, {Vec2(0, 0), Vec2(0.5f, 0), Vec2(1, 0)});
  int32_t index = -1;
  // The offset is about 0.014 and passes with a tolerance argument of 0, while 0.03 straight up
  // does not.
  EXPECT_TRUE(s.FindPoint(Vec2(0.51f, 0.01f), &index, 0.0f));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(s.FindPoint(Vec2(0.5f, 0.03f), &index, 0.0f));
  s.SetYScale(2.0f);
  // With the scale at 2 the offset of 0.03 counts as 0.015 and is now close enough. The explicit
  // tolerance of 0.01 on the next line is smaller than that and refuses it.
  EXPECT_TRUE(s.FindPoint(Vec2(0.5f, 0.03f), &index, 0.0f));
  EXPECT_FALSE(s.FindPoint(Vec2(0.5f, 0.03f), &index, 0.01f));
}

TEST(Spline2DTest, CatmullRomPassesThroughItsPointsInBothForms) {
  const std::vector<Vec2> points = {Vec2(0, 0), Vec2(0.3f, 0.5f), Vec2(0.7f, 0.1f), Vec2(1.2f, 0.9f), Vec2(1.0f, 1.4f)};
  // The first spline keeps the default kind and the second is switched to Hermite. Both must trace
  // the same curve between the points, not just meet at them.
  SplineCache2D basis(0.001f, 50), hermite(0.001f, 50);
  hermite.SetKind(Spline2D::Kind::Hermite);
  Build(basis, points);
  Build(hermite, points);
  for (int32_t i = 0; i + 1 < static_cast<int32_t>(points.size()); ++i) {
    EXPECT_VEC_NEAR(basis.GetSegmentPoint(i, 0.0f), points[i], 1e-6f);
    EXPECT_VEC_NEAR(basis.GetSegmentPoint(i, 1.0f), points[i + 1], 1e-6f);
    for (float t : {0.1f, 0.35f, 0.5f, 0.8f}) EXPECT_VEC_NEAR(basis.GetSegmentPoint(i, t), hermite.GetSegmentPoint(i, t), 1e-5f);
  }
  EXPECT_NEAR(basis.GetLength(), hermite.GetLength(), 1e-5f);
  // Out-of-range input is clamped: a segment index below 0 gives the first point and one past the
  // end the last, while a parameter outside 0..1 gives the nearer end of that segment.
  EXPECT_VEC_NEAR(basis.GetSegmentPoint(-3, 0.5f), points.front(), 0.0f);
  EXPECT_VEC_NEAR(basis.GetSegmentPoint(9, 0.5f), points.back(), 0.0f);
  EXPECT_VEC_NEAR(basis.GetSegmentPoint(1, -0.5f), points[1], 0.0f);
  EXPECT_VEC_NEAR(basis.GetSegmentPoint(1, 1.5f), points[2], 0.0f);
}

TEST(Spline2DTest, CurvedLengthAndDistanceLookups) {
  // Evenly spaced points on a line: every segment runs forward along it, so the sampled
  // length is the plain distance even through the clamped end segments.
  SplineCache2D line(0.001f, 50);
  Build(line, {Vec2(0, 0), Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f), Vec2(0.75f, 0.75f)});
  EXPECT_NEAR(line.GetLength(), 0.75f * std::sqrt(2.0f), 1e-5f);

  // On a bend: the first segment's length reaches exactly the start of the second segment,
  // and the sampled length is at least the chord sum.
  SplineCache2D bend(0.001f, 50);
  Build(bend, {Vec2(0, 0), Vec2(0.5f, 0), Vec2(0.5f, 0.5f), Vec2(1, 0.5f)});
  const float total = bend.GetLength();
  EXPECT_GE(total, 1.5f);
  // Read after GetLength, which brings the cached segment lengths up to date.
  const float first = bend.GetPoint(0)->m_Length;
  EXPECT_VEC_NEAR(bend.GetPointAtDistance(first), bend.GetSegmentPoint(1, 0.0f), 1e-6f);
  EXPECT_VEC_NEAR(bend.GetPointAtDistance(total), Vec2(1, 0.5f), 0.0f);
  // Inside a segment the distance is turned into the parameter by plain proportion: half the
  // length gives t = 0.5, even where the curve does not run at an even speed.
  EXPECT_VEC_NEAR(bend.GetPointAtDistance(0.5f * first), bend.GetSegmentPoint(0, 0.5f), 1e-6f);
}

// Positions just off the curve, on either side, come back as the distance of their curve
// point: the lengths before the segment plus its length times the parameter.
TEST(Spline2DTest, ProjectionOntoACurve) {
  SplineCache2D bend(0.001f, 50);
  Build(bend, {Vec2(0, 0), Vec2(0.5f, 0), Vec2(0.5f, 0.5f), Vec2(1, 0.5f)});
  // The result is dropped on purpose; the call fills the m_Length values that the loop reads.
  bend.GetLength();
  float before = 0.0f;
  for (int32_t i = 0; i < 3; ++i) {
    const float length = bend.GetPoint(i)->m_Length;
    for (int k : {0, 7, 12, 19}) {
      // Gives t = 0.025, 0.375, 0.625 and 0.975. None is a segment end, and t plus or minus 0.01
      // stays inside 0..1, so the difference below is not cut short by clamping.
      const float t = (k + 0.5f) / 20.0f;
      const Vec2 on = bend.GetSegmentPoint(i, t);
      // The difference of two nearby curve points approximates the tangent. Turned by a quarter
      // and scaled to length 1, it puts each probe 0.004 off the curve, well within the 0.05
      // tolerance.
      Vec2 normal = bend.GetSegmentPoint(i, t + 0.01f) - bend.GetSegmentPoint(i, t - 0.01f);
      normal = Vec2(-normal.y, normal.x) * (1.0f / normal.Length());
      for (float side : {-0.004f, 0.004f}) {
        SCOPED_TRACE("segment " + std::to_string(i) + " t " + std::to_string(t) + " side " + std::to_string(side));
        const Vec2 probe = on + normal * side;
        float found = -1.0f;
        ASSERT_TRUE(bend.FindClosest(probe, &found, 0.05f));
        EXPECT_NEAR(found, before + length * t, 2e-3f);
        Vec2 hit(0, 0);
        ASSERT_TRUE(bend.HitTest(probe, &hit, 0.05f));
        EXPECT_VEC_NEAR(hit, on, 3e-3f);
      }
    }
    before += length;
  }
  float found = -1.0f;
  EXPECT_FALSE(bend.FindClosest(Vec2(0.25f, 0.25f), &found, 0.05f));
}

// Moving, inserting or removing a point changes every segment whose four control points
// include it; afterwards the cached lengths must match a spline built from scratch.
TEST(Spline2DTest, EditsRefreshEveryAffectedSegmentLength) {
  const std::vector<Vec2> base = {Vec2(0, 0),       Vec2(0.2f, 0.3f), Vec2(0.5f, 0.1f), Vec2(0.7f, 0.6f),
                                  Vec2(0.9f, 0.2f), Vec2(1.2f, 0.5f), Vec2(1.3f, 0.9f)};
  // The edit to apply and the point it applies to; for an insert, index -1 means append.
  struct Edit { const char* what; int32_t index; };
  // Covers both ends and the middle. Segment i depends on points i - 1 to i + 2, so moving point 3
  // changes segments 1 to 4, while moving point 0 reaches only segments 0 and 1.
  const Edit edits[] = {{"move", 0}, {"move", 2}, {"move", 3}, {"move", 6},   {"insert", 0}, {"insert", 3},
                        {"insert", -1}, {"remove", 0}, {"remove", 3}, {"remove", 6}};
  const Vec2 moved(0.6f, 1.5f);
  for (const Edit& e : edits) {
    SCOPED_TRACE(std::string(e.what) + " " + std::to_string(e.index));
    SplineCache2D edited(0.001f, 50);
    Build(edited, base);
    // Without this call nothing would be cached yet, and a segment the edit failed to refresh
    // would go unnoticed.
    edited.GetLength();  // every length cached before the edit
    std::vector<Vec2> expected = base;
    if (std::string(e.what) == "move") {
      edited.SetPoint(e.index, moved);
      expected[e.index] = moved;
    } else if (std::string(e.what) == "insert") {
      edited.InsertPoint(e.index, moved);
      expected.insert(e.index < 0 ? expected.end() : expected.begin() + e.index, moved);
    } else {
      edited.RemovePoint(e.index);
      expected.erase(expected.begin() + e.index);
    }
    SplineCache2D fresh(0.001f, 50);
    Build(fresh, expected);
    // Both totals are taken before the per-segment comparison, since that reads the cached lengths
    // directly. Comparing each segment also shows which one is stale.
    EXPECT_NEAR(edited.GetLength(), fresh.GetLength(), 1e-5f);
    for (int32_t i = 0; i + 1 < fresh.GetPointCount(); ++i) EXPECT_NEAR(edited.GetPoint(i)->m_Length, fresh.GetPoint(i)->m_Length, 1e-5f) << i;
  }
}

}  // namespace
