/*
 * Checks the point lists that ObjectEdge builds around a shape in each of its kinds: outline,
 * scan, trace and rays. A shape is known to it only through an inside test, a position and a size,
 * supplied here by a plain rectangle or by a grid drawn in characters. Steps and offsets are given
 * in pixels and become coordinates through the global screen metrics, so the fixture sets these
 * before each test and puts them back afterwards. The order of the points counts as much as their
 * places, so most lists are compared point by point.
 */
#include "engine/math/object_edge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/math/screen_metrics.h"

namespace {

using math::ObjectEdge;
using math::Vec2;

// An 8 x 8 pixel screen: one pixel is 0.125, so every coordinate is exact.
class ObjectEdgeTest : public ::testing::Test {
 protected:
  void SetUp() override { math::SetScreenMetrics(8, 8); }
  // The metrics outlive the test, so they go back to the size that other tests in the same program
  // may count on.
  void TearDown() override { math::SetScreenMetrics(1366, 768); }

  static void ExpectPoints(const ObjectEdge& edge, const std::vector<Vec2>& expected) {
    // Stops this helper when the sizes differ, since the loop would otherwise read past the end of
    // the shorter list. The calling test goes on.
    ASSERT_EQ(edge.m_Points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(edge.m_Points[i].x, expected[i].x) << i;
      EXPECT_FLOAT_EQ(edge.m_Points[i].y, expected[i].y) << i;
    }
  }
};

// Cells of a grid of one-pixel cells from the origin; '#' is inside.
class PatternShape : public math::ObjectEdgeBase {
 public:
  // Only the pointers are kept, so the strings have to outlive the shape; the literals used here
  // do.
  explicit PatternShape(std::vector<const char*> rows) : m_Rows(std::move(rows)) {}
  bool IsInside(const Vec2& p) const override {
    const int x = static_cast<int>(p.x * 8.0f), y = static_cast<int>(p.y * 8.0f);
    // Negative coordinates are refused by the float, not by the cell number: the cast cuts towards
    // zero, so -0.05 * 8 = -0.4 would become cell 0.
    if (p.x < 0.0f || p.y < 0.0f || y >= static_cast<int>(m_Rows.size())) return false;
    const char* row = m_Rows[static_cast<size_t>(y)];
    // Rows carry no length, so the walk looks for the terminator up to column x before row[x] is
    // read. Points to the right of a short row are outside.
    for (int i = 0; i <= x; ++i)
      if (row[i] == '\0') return false;
    return row[x] == '#';
  }
  Vec2 GetPosition() const override { return Vec2(0.0f, 0.0f); }
  // Four by four cells whatever the pattern holds, so the middle is at (0.25, 0.25) even for a
  // pattern of one row.
  Vec2 GetSize() const override { return Vec2(0.5f, 0.5f); }

 private:
  std::vector<const char*> m_Rows;
};

TEST_F(ObjectEdgeTest, RectOutlineRunsDownAlongUpAndBackFromTheTopLeft) {
  ObjectEdge edge;
  // A step of one pixel and no offset. Each corner appears once, giving 4 + 3 + 4 + 3 = 14 points,
  // and the first point is not repeated at the end.
  edge.GenerateRect(Vec2(0.25f, 0.25f), Vec2(0.375f, 0.25f), 1.0f, 0.0f, false);
  ExpectPoints(edge, {{0, -0.125f}, {0, 0}, {0, 0.125f}, {0, 0.25f},                  // left, down
                      {0, 0.375f}, {0.125f, 0.375f}, {0.25f, 0.375f},                 // bottom row
                      {0.375f, 0.375f}, {0.375f, 0.25f}, {0.375f, 0.125f}, {0.375f, 0},  // right, up
                      {0.375f, -0.125f}, {0.25f, -0.125f}, {0.125f, -0.125f}});       // top row
  EXPECT_FLOAT_EQ(edge.m_Min.x, 0.0f);
  EXPECT_FLOAT_EQ(edge.m_Min.y, -0.125f);
  EXPECT_FLOAT_EQ(edge.m_Max.x, 0.375f);
  EXPECT_FLOAT_EQ(edge.m_Max.y, 0.375f);
  // A step below one pixel counts as one.
  ObjectEdge fine;
  fine.GenerateRect(Vec2(0.25f, 0.25f), Vec2(0.375f, 0.25f), 0.25f, 0.0f, false);
  EXPECT_EQ(fine.m_Points.size(), edge.m_Points.size());
}

TEST_F(ObjectEdgeTest, OffsetGrowsTheOutlineButShrinksTheScan) {
  const math::ObjEdgeRect rect(Vec2(0.25f, 0.25f), Vec2(0.375f, 0.25f));
  struct Case {
    int32_t kind;
    float offset;
    Vec2 min, max;
  };
  const Case cases[] = {
      {ObjectEdge::kOutline, 1.0f, {-0.125f, -0.125f}, {0.5f, 0.375f}},  // sideways only
      {ObjectEdge::kScan, 0.0f, {0.0f, 0.0f}, {0.375f, 0.25f}},          // on the rectangle
      {ObjectEdge::kScan, 1.0f, {0.125f, 0.125f}, {0.25f, 0.25f}},        // towards the middle
  };
  for (const Case& c : cases) {
    ObjectEdge edge;
    // One pixel is 0.125. The outline widens from 0..0.375 to -0.125..0.5 in x and keeps its y
    // range. The scan moves inwards, but its lower side stays at 0.25, already level with the
    // position of the rectangle.
    edge.Generate(rect, 1.0f, c.offset, false, c.kind);
    EXPECT_FLOAT_EQ(edge.m_Min.x, c.min.x) << c.kind << " " << c.offset;
    EXPECT_FLOAT_EQ(edge.m_Min.y, c.min.y) << c.kind << " " << c.offset;
    EXPECT_FLOAT_EQ(edge.m_Max.x, c.max.x) << c.kind << " " << c.offset;
    EXPECT_FLOAT_EQ(edge.m_Max.y, c.max.y) << c.kind << " " << c.offset;
  }
}

TEST_F(ObjectEdgeTest, ScanGoesDownTheLeftAlongTheBottomUpTheRightAndBackOverTheTop) {
  ObjectEdge edge;
  edge.Generate(math::ObjEdgeRect(Vec2(0.25f, 0.25f), Vec2(0.375f, 0.25f)), 1.0f, 0.0f, false, ObjectEdge::kScan);
  // Unlike the outline, the scan gives a corner twice where one side ends on the point that the
  // next begins with, here (0, 0.25). It also ends on its first point.
  ExpectPoints(edge, {{0, 0}, {0, 0.125f}, {0, 0.25f},
                      {0, 0.25f}, {0.125f, 0.25f}, {0.25f, 0.25f},
                      {0.375f, 0.25f}, {0.375f, 0.125f}, {0.375f, 0},
                      {0.25f, 0}, {0.125f, 0}, {0, 0}});
  // A shape with nothing inside falls back on the outline.
  ObjectEdge empty;
  empty.Generate(PatternShape({"...."}), 1.0f, 0.0f, true, ObjectEdge::kScan);
  ObjectEdge outline;
  // The fallback uses the position and size that the empty shape reports.
  outline.GenerateRect(Vec2(0, 0), Vec2(0.5f, 0.5f), 1.0f, 0.0f, false);
  ExpectPoints(empty, outline.m_Points);
}

TEST_F(ObjectEdgeTest, ScanFollowsAnIrregularShape) {
  // A step: the right column of the top two rows is missing.
  const PatternShape shape({"##..", "##..", "####", "####"});
  ObjectEdge edge;
  edge.Generate(shape, 1.0f, 0.0f, false, ObjectEdge::kScan);
  // The right side takes the last inside cell of each row, so it jumps from 0.375 in row 2 to
  // 0.125 in row 1 with no points between.
  ExpectPoints(edge, {{0, 0}, {0, 0.125f}, {0, 0.25f}, {0, 0.375f},  // left, rows 0..3 (row 4 is empty)
                      {0, 0.375f}, {0.125f, 0.375f}, {0.25f, 0.375f},  // bottom
                      {0.375f, 0.375f}, {0.375f, 0.25f}, {0.125f, 0.125f}, {0.125f, 0},  // right, up
                      {0, 0}});                                                          // top
}

TEST_F(ObjectEdgeTest, TraceStartsBelowTheMiddleWrappingToTheTopAndStopsNearTheStart) {
  // Rows 2 and 3 (the middle and below) are empty: the start is on row 0.
  const PatternShape shape({".##.", ".##.", "....", "...."});
  ObjectEdge edge;
  edge.Generate(shape, 1.0f, 0.0f, false, ObjectEdge::kTrace);
  // Four cells give five points, as the walk ends by adding the start again.
  ExpectPoints(edge, {{0.125f, 0}, {0.125f, 0.125f}, {0.25f, 0.125f}, {0.25f, 0}, {0.125f, 0}});
  ObjectEdge none;
  none.Generate(PatternShape({"...."}), 1.0f, 0.0f, false, ObjectEdge::kTrace);
  // With no inside cell there is nowhere to start, so the list stays empty; the trace has no
  // fallback like that of the scan.
  EXPECT_TRUE(none.m_Points.empty());
}

TEST_F(ObjectEdgeTest, TraceOffsetPushesAwayFromTheCentre) {
  const PatternShape shape({"####", "####", "####", "####"});
  ObjectEdge plain, pushed;
  plain.Generate(shape, 1.0f, 0.0f, false, ObjectEdge::kTrace);
  pushed.Generate(shape, 1.0f, 1.0f, false, ObjectEdge::kTrace);
  ASSERT_EQ(plain.m_Points.size(), pushed.m_Points.size());
  // An empty list would let the loop below pass without checking a point.
  ASSERT_FALSE(plain.m_Points.empty());
  const Vec2 centre(0.25f, 0.25f);
  for (size_t i = 0; i < plain.m_Points.size(); ++i) {
    // Each point moves along its own line from the middle by one pixel, 0.125, so the count and
    // order stay the same.
    EXPECT_NEAR((pushed.m_Points[i] - centre).Length(), (plain.m_Points[i] - centre).Length() + 0.125f, 1e-5f) << i;
  }
}

TEST_F(ObjectEdgeTest, RaysFindTheEdgeOfEachDirection) {
  math::SetScreenMetrics(64, 64);  // probes of half a pixel, 1/128
  const math::ObjEdgeRect rect(Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f));
  constexpr float kNear = 1e-4f;  // a ray's sine and cosine are not exact
  struct Case {
    bool smooth;
    float offset;
    float beyond;  // how far past the edge the points lie
  };
  // The edge is 0.25 from the middle, exactly 32 probes, and still counts as inside, so the first
  // probe outside lies 1/128 beyond it. Smoothing takes the point halfway back, 1/256, and an
  // offset of 2 pixels adds 2/64.
  const Case cases[] = {{false, 0.0f, 1.0f / 128}, {true, 0.0f, 1.0f / 256}, {false, 2.0f, 1.0f / 128 + 2.0f / 64}};
  for (const Case& c : cases) {
    ObjectEdge edge;
    edge.Generate(rect, 0.5f, c.offset, c.smooth, ObjectEdge::kRays);
    ASSERT_EQ(edge.m_Points.size(), 360u);  // a step of 0.5 degrees counts as 1
    EXPECT_NEAR(edge.m_Points[0].x, 0.25f, kNear);  // 0 points up
    EXPECT_NEAR(edge.m_Points[0].y, -c.beyond, kNear);
    EXPECT_NEAR(edge.m_Points[90].x, -c.beyond, kNear);  // 90 to the left
    EXPECT_NEAR(edge.m_Points[90].y, 0.25f, kNear);
    EXPECT_NEAR(edge.m_Points[180].y, 0.5f + c.beyond, kNear);
  }
  // With nothing inside, each ray gives its farthest probe within one screen unit.
  ObjectEdge empty;
  // The step sets both the degrees between rays and the pixels between probes: 360 / 10 = 36 rays
  // with probes 10/64 apart. The sixth probe is 0.9375 out; a seventh, at about 1.09, would pass
  // one unit.
  empty.Generate(PatternShape({"...."}), 10.0f, 0.0f, false, ObjectEdge::kRaysAlt);
  ASSERT_EQ(empty.m_Points.size(), 36u);
  EXPECT_NEAR(empty.m_Points[0].y, 0.25f - 6.0f * 10.0f / 64, 1e-5f);
}

TEST_F(ObjectEdgeTest, RandomPointIsOneOfThePointsOrZeroWhenEmpty) {
  ObjectEdge edge;
  EXPECT_FLOAT_EQ(edge.GetRandomPoint().x, 0.0f);
  EXPECT_FLOAT_EQ(edge.GetRandomPoint().y, 0.0f);
  edge.AddPoint(Vec2(0.5f, -0.25f));
  edge.AddPoint(Vec2(-0.5f, 0.75f));
  // The bounds are kept per axis: the lowest x comes from the second point, the lowest y from the
  // first.
  EXPECT_FLOAT_EQ(edge.m_Min.x, -0.5f);
  EXPECT_FLOAT_EQ(edge.m_Min.y, -0.25f);
  EXPECT_FLOAT_EQ(edge.m_Max.x, 0.5f);
  EXPECT_FLOAT_EQ(edge.m_Max.y, 0.75f);
  std::srand(7);
  const int pick = std::rand() % 2;
  // Seeding again replays the same draw, which ties GetRandomPoint to a single std::rand() taken
  // modulo the number of points.
  std::srand(7);
  EXPECT_FLOAT_EQ(edge.GetRandomPoint().x, pick == 0 ? 0.5f : -0.5f);
}

}  // namespace
