// The vertex builders on the screen values alone: exact arrays for the quads,
// the pie, the trail and the spline strip, and the small helpers beside them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/spline2d.h"
#include "engine/render/graphics.h"
#include "engine/render/null/null_surface.h"

namespace {

using math::Vec2;

struct Expect {
  float x, y, u, v;
};

void ExpectVertices(const Vertex2D* got, const std::vector<Expect>& want, float tolerance = 0.001f) {
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "vertex " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "vertex " << i;
    EXPECT_NEAR(got[i].u, want[i].u, 0.0001f) << "vertex " << i;
    EXPECT_NEAR(got[i].v, want[i].v, 0.0001f) << "vertex " << i;
    EXPECT_EQ(got[i].z, 0.0f);
    EXPECT_EQ(got[i].rhw, 1.0f);
  }
}

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Graphics::Screen();
    Graphics::SetScreenSize(1366, 768);
    Graphics::Screen().m_PixelOffsetX = 0;
    Graphics::Screen().m_PixelOffsetY = 0;
    Graphics::Screen().m_SnapToPixels = false;
  }
  void TearDown() override {
    Graphics::SetScreenSize(saved.m_Width ? saved.m_Width : 1366, saved.m_Height ? saved.m_Height : 768);
    Graphics::Screen() = saved;
  }

  GraphicsScreen saved;
  Vertex2D v[64] = {};
};

TEST_F(BuilderTest, QuadCoversTheScreenWithTheTexelOffsetInTheQuadOrder) {
  ASSERT_EQ(Graphics::BuildQuad(v, Vec2(0, 0), Vec2(1, 1), Vec2(0.25f, 0.5f), Vec2(0.75f, 1.0f), 0x80112233u), 6u);
  ExpectVertices(v, {{-0.5f, 767.5f, 0.25f, 1.0f},
                     {-0.5f, -0.5f, 0.25f, 0.5f},
                     {1365.5f, 767.5f, 0.75f, 1.0f},
                     {1365.5f, -0.5f, 0.75f, 0.5f},
                     {1365.5f, 767.5f, 0.75f, 1.0f},
                     {-0.5f, -0.5f, 0.25f, 0.5f}});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, 0x80112233u);
}

TEST_F(BuilderTest, QuadSnapsToWholePixelsOnlyWhenAskedAndAddsTheGameAreaOffset) {
  struct Case {
    bool snap;
    int32_t offsetX, offsetY;
    float left, right, top;
  } cases[] = {
      // floor(136.6 + 0.5) = 137 and floor(409.8 + 0.5) = 410.
      {true, 0, 0, 136.5f, 409.5f, 76.3f},
      {false, 0, 0, 136.1f, 409.3f, 76.3f},
      {false, 20, 10, 156.1f, 429.3f, 86.3f},
  };
  for (const Case& c : cases) {
    Graphics::Screen().m_SnapToPixels = c.snap;
    Graphics::Screen().m_PixelOffsetX = c.offsetX;
    Graphics::Screen().m_PixelOffsetY = c.offsetY;
    // y 0.1 of 768 is 76.8: snapped to 77, then the half texel off.
    Graphics::BuildQuad(v, Vec2(0.1f, 0.1f), Vec2(0.2f, 0.5f), Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFFu);
    EXPECT_NEAR(v[1].x, c.left, 0.01f) << c.snap << " " << c.offsetX;
    EXPECT_NEAR(v[3].x, c.right, 0.01f) << c.snap << " " << c.offsetX;
    EXPECT_NEAR(v[1].y, c.snap ? 76.5f : c.top, 0.01f) << c.snap << " " << c.offsetX;
  }
}

TEST_F(BuilderTest, QuadColorsAndCornersKeepTheirCornerOrder) {
  Graphics::BuildQuadColors(v, Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1), 1u, 2u, 3u, 4u);
  // bottom-left, top-left, bottom-right, top-right, bottom-right, top-left.
  const uint32_t colours[6] = {4u, 1u, 3u, 2u, 3u, 1u};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, colours[i]) << i;

  const Vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.5f}};
  Graphics::BuildQuadCorners(v, corners);
  ExpectVertices(v, {{-0.5f, 383.5f, 0, 1}, {-0.5f, -0.5f, 0, 0}, {682.5f, 383.5f, 1, 1}, {682.5f, -0.5f, 1, 0}});
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
}

TEST_F(BuilderTest, OrientedQuadTurnsTheTextureByQuarters) {
  const Vec2 p(0.1f, 0.2f), s(0.2f, 0.1f), uv0(0.1f, 0.2f), uv1(0.9f, 0.8f);
  Vertex2D plain[6];
  Graphics::BuildQuad(plain, p, s, uv0, uv1, 0xFFFFFFFFu);
  Graphics::BuildOrientedQuad(v, 5, p, s, uv0, uv1, 0xFFFFFFFFu);
  EXPECT_EQ(std::memcmp(v, plain, sizeof(plain)), 0) << "5 draws as 0";
  Graphics::BuildOrientedQuad(v, 2, p, s, uv0, uv1, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(v[1].u, uv1.x);  // top-left shows the bottom-right texel
  EXPECT_FLOAT_EQ(v[1].v, uv1.y);

  // A quarter turn: the on-screen rectangle is the size turned in pixels.
  const float right = 0.1f + 0.1f * 768.0f / 1366.0f, bottom = 0.2f + 0.2f * 1366.0f / 768.0f;
  const float l = 0.1f * 1366 - 0.5f, t = 0.2f * 768 - 0.5f, r = right * 1366 - 0.5f, b = bottom * 768 - 0.5f;
  Graphics::BuildOrientedQuad(v, 3, p, s, uv0, uv1, 0xFFFFFFFFu);
  // The texture's top edge runs up the left side.
  ExpectVertices(v, {{l, b, 0.1f, 0.2f}, {l, t, 0.9f, 0.2f}, {r, b, 0.1f, 0.8f}, {r, t, 0.9f, 0.8f}}, 0.01f);
  Graphics::BuildOrientedQuad(v, 1, p, s, uv0, uv1, 0xFFFFFFFFu);
  ExpectVertices(v, {{l, b, 0.9f, 0.8f}, {l, t, 0.1f, 0.8f}, {r, b, 0.9f, 0.2f}, {r, t, 0.1f, 0.2f}}, 0.01f);
}

TEST_F(BuilderTest, RotatedQuadTurnsAboutItsCentreWithoutTheTexelOffset) {
  Graphics::SetScreenSize(800, 800);
  Graphics::BuildRotatedQuad(v, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.1f), 0.0f, Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFFu);
  ExpectVertices(v, {{320, 360, 0, 0}, {480, 360, 1, 0}, {480, 440, 1, 1}, {320, 360, 0, 0}, {480, 440, 1, 1},
                     {320, 440, 0, 1}}, 0.05f);
  // A quarter turn clockwise on the screen: the top-left corner goes to the top right.
  Graphics::BuildRotatedQuad(v, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.1f), 90.0f, Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFFu);
  EXPECT_NEAR(v[0].x, 360.0f, 0.1f);
  EXPECT_NEAR(v[0].y, 480.0f, 0.1f);
  EXPECT_NEAR(v[2].x, 440.0f, 0.1f);
  EXPECT_NEAR(v[2].y, 320.0f, 0.1f);
}

TEST_F(BuilderTest, LinesAndDiscsUseTheRenderWidthForThicknessAndRadius) {
  Graphics::BuildLine(v, Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f), 0.01f, 0xFFFFFFFFu);
  // Normal (0, 1): 13.66 pixels either side; the middle texture row.
  ExpectVertices(v, {{0, 384 - 13.66f, 0, 0.5f}, {1366, 384 + 13.66f, 1, 0.5f}, {0, 384 + 13.66f, 1, 0.5f},
                     {0, 384 - 13.66f, 0, 0.5f}, {1366, 384 - 13.66f, 0, 0.5f}, {1366, 384 + 13.66f, 1, 0.5f}});
  ASSERT_EQ(Graphics::BuildDisc(v, Vec2(0.5f, 0.5f), 0.1f, 1u, 2u, Vec2(0, 0), Vec2(1, 1)), 48u);
  ExpectVertices(v, {{683, 384, 0.5f, 0.5f}, {683 + 136.6f, 384, 1.0f, 0.5f}}, 0.01f);
  EXPECT_EQ(v[0].colour, 1u);
  EXPECT_EQ(v[1].colour, 2u);
  // The last rim point closes the circle where the first began.
  EXPECT_NEAR(v[47].x, v[1].x, 0.05f);
  EXPECT_NEAR(v[47].y, v[1].y, 0.05f);
}

TEST_F(BuilderTest, PieAcrossNorthWritesTheCentreAndThreeRimPoints) {
  Graphics::SetScreenSize(1000, 1000);
  uint16_t indices[32] = {};
  uint32_t vertexCount = 99, indexCount = 99;
  Graphics::BuildPie(Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f), 0.0f, 350.0f, 10.0f, 0xFFFFFFFFu, Vec2(1, 1), v, indices,
                     &vertexCount, &indexCount);
  ASSERT_EQ(vertexCount, 4u);
  ASSERT_EQ(indexCount, 6u);
  const uint16_t fan[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(indices[i], fan[i]);
  // Rim at 350, 360 and 10 degrees, half the size out from the centre; angles
  // grow clockwise from straight up, so 350 lies left of it.
  const float s = 100.0f * std::sin(10.0f * 0.01745329f), c = 100.0f * std::cos(10.0f * 0.01745329f);
  const std::vector<Expect> rim = {{500, 500, 0.5f, 0.5f},
                                   {500 - s, 500 - c, 0.5f - s / 200.0f, 0.5f - c / 200.0f},
                                   {500, 400, 0.5f, 0.0f},
                                   {500 + s, 500 - c, 0.5f + s / 200.0f, 0.5f - c / 200.0f}};
  // The degree factor of 0.01745 puts 360 degrees a little off straight up.
  for (size_t i = 0; i < rim.size(); ++i) {
    EXPECT_NEAR(v[i].x, rim[i].x, 0.2f) << i;
    EXPECT_NEAR(v[i].y, rim[i].y, 0.2f) << i;
    EXPECT_NEAR(v[i].u, rim[i].u, 0.002f) << i;
    EXPECT_NEAR(v[i].v, rim[i].v, 0.002f) << i;
  }
}

TEST_F(BuilderTest, TrailNeedsTwoPointsAndRoomBelowItsCapacity) {
  const Vec2 points[3] = {{0.1f, 0.5f}, {0.5f, 0.5f}, {0.9f, 0.5f}};
  const math::Vec4 white(1, 1, 1, 1), clear(1, 1, 1, 0);
  struct Case {
    uint32_t count, capacity, written;
  } cases[] = {{1, 64, 0}, {0, 64, 0}, {3, 24, 0}, {3, 25, 24}, {2, 13, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(Graphics::BuildTrail(Vec2(0, 0), 1.0f, points, c.count, Vec2(0.5f, 0.0f), Vec2(0.0f, 1.0f), white,
                                   clear, 0.01f, 0.01f, v, c.capacity),
              c.written)
        << c.count << " points, capacity " << c.capacity;
  }
  Graphics::BuildTrail(Vec2(0, 0), 1.0f, points, 3, Vec2(0.5f, 0.0f), Vec2(0.0f, 1.0f), white, clear, 0.01f, 0.01f, v,
                       64);
  // The first segment starts in a point: its A-side edges sit on A.
  EXPECT_FLOAT_EQ(v[5].x, v[2].x);
  EXPECT_FLOAT_EQ(v[5].y, v[2].y);
  EXPECT_FLOAT_EQ(v[8].y, v[2].y);
  // The second segment's A side takes the first one's width: 0.01 x 768 pixels.
  EXPECT_NEAR(v[12 + 5].y - v[12 + 2].y, -7.68f, 0.01f);
  // v runs over i / count; colours fade toward the end.
  EXPECT_FLOAT_EQ(v[2].v, 0.0f);
  EXPECT_NEAR(v[1].v, 1.0f / 3.0f, 1e-5f);
  EXPECT_EQ(v[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(v[12 + 1].colour >> 24, static_cast<uint32_t>(255.0f * (1.0f - 2.0f / 3.0f)));
  EXPECT_EQ(v[0].u, 0.0f);  // edges take the edge u, the centre line the centre u
  EXPECT_EQ(v[1].u, 0.5f);
}

TEST_F(BuilderTest, SplineStripIsAsWideAsThePictureAndRunsVDown) {
  Graphics::SetScreenSize(1000, 500);
  math::SplineCache2D spline(0.01f, 8);
  spline.SetKind(math::Spline2D::Kind::Linear);
  spline.m_DrawSteps = 2;
  spline.AddPoint(Vec2(0.1f, 0.5f));
  spline.AddPoint(Vec2(0.3f, 0.5f));
  NullSurface surface;
  surface.m_Width = 64;
  surface.m_Height = 64;
  surface.m_ImageWidth = 32;  // padded: the picture is 32 x 48
  surface.m_ImageHeight = 48;

  EXPECT_EQ(Graphics::BuildSplineStrip(Vec2(0, 0), 1.0f, nullptr, 0.0f, &surface, v, 64, 0, -1, nullptr), 0u);
  EXPECT_EQ(Graphics::BuildSplineStrip(Vec2(0, 0), 1.0f, &spline, 0.0f, nullptr, v, 64, 0, -1, nullptr), 0u);
  float finalV = 0.0f;
  ASSERT_EQ(Graphics::BuildSplineStrip(Vec2(0, 0), 1.0f, &spline, 0.0f, &surface, v, 64, 0, -1, &finalV), 12u);
  // Two steps of 100 pixels each; half the picture's 32 pixels either side;
  // v falls by a pixel's share of the picture's 48 rows, times 48/64.
  const float f = 48.0f / 64.0f, far1 = -100.0f / 48.0f;
  ExpectVertices(v, {{200, 234, 0, far1 * f},
                     {200, 266, 0.5f, far1 * f},
                     {100, 234, 0, 0},
                     {200, 266, 0.5f, far1 * f},
                     {100, 266, 0.5f, 0},
                     {100, 234, 0, 0}},
                 0.01f);
  // Below -1 the running v wraps up by 2 before the next step.
  EXPECT_NEAR(v[8].v, (far1 + 2.0f) * f, 1e-4f);
  EXPECT_NEAR(v[6].v, (2.0f * far1 + 2.0f) * f, 1e-4f);
  EXPECT_NEAR(finalV, 2.0f * far1 + 2.0f, 1e-4f);
  // It stops once the next step would not fit.
  EXPECT_EQ(Graphics::BuildSplineStrip(Vec2(0, 0), 1.0f, &spline, 0.0f, &surface, v, 11, 0, -1, nullptr), 6u);
  // One point is not a path.
  spline.RemovePoint(1);
  EXPECT_EQ(Graphics::BuildSplineStrip(Vec2(0, 0), 1.0f, &spline, 0.0f, &surface, v, 64, 0, -1, nullptr), 0u);
}

TEST_F(BuilderTest, RotateSnapAndFitWorkInPixelSpace) {
  Graphics::SetScreenSize(1000, 500);
  const Vec2 turned = Graphics::RotateVec2(Vec2(0.1f, 0.0f), 3.14159265f / 2.0f);
  // 100 pixels right turn to 100 pixels down: 0.2 of the height.
  EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.y, 0.2f, 1e-5f);
  Vec2 p(0.1234f, 0.5011f);
  Graphics::SnapToPixel(&p);
  EXPECT_FLOAT_EQ(p.x, 123.0f / 1000.0f);
  EXPECT_FLOAT_EQ(p.y, 251.0f / 500.0f);

  float x = 0.0f, width = 1.0f;
  EXPECT_FALSE(Graphics::FitToAspect(4, 3, 8, 6.001f, &x, &width, 0.01f)) << "equal within the tolerance";
  EXPECT_FALSE(Graphics::FitToAspect(4, 3, 4, 3, &x, &width, 0.0f)) << "equal sizes";
  EXPECT_FALSE(Graphics::FitToAspect(0, 3, 16, 9, &x, &width, 0.0f));
  EXPECT_FALSE(Graphics::FitToAspect(4, 3, 16, 9, static_cast<float*>(nullptr), nullptr, 0.0f));
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(width, 1.0f);
  ASSERT_TRUE(Graphics::FitToAspect(4, 3, 16, 9, &x, &width, 0.01f));
  EXPECT_FLOAT_EQ(x, 0.125f);  // 4:3 content centred in a 16:9 width
  EXPECT_FLOAT_EQ(width, 0.75f);
  Vec2 position(0.0f, 0.3f), size(1.0f, 0.4f);
  ASSERT_TRUE(Graphics::FitToAspect(4, 3, 16, 9, &position, &size, 0.01f));
  EXPECT_FLOAT_EQ(position.x, 0.125f);
  EXPECT_FLOAT_EQ(position.y, 0.3f);
  EXPECT_FLOAT_EQ(size.y, 0.4f);
}

TEST(CopyPixelRows, PacksRowsIntoThePitchAndRefusesRowsWiderThanIt) {
  const uint8_t source[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  uint8_t dest[16];
  std::memset(dest, 0xEE, sizeof dest);
  EXPECT_FALSE(Graphics::CopyPixelRows(dest, source, 3, 2, 5, 2));
  for (uint8_t b : dest) EXPECT_EQ(b, 0xEE) << "nothing copied";
  ASSERT_TRUE(Graphics::CopyPixelRows(dest, source, 3, 2, 8, 2));
  const uint8_t padded[16] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(dest, padded, 16), 0);
  ASSERT_TRUE(Graphics::CopyPixelRows(dest, source, 3, 2, 6, 2));
  EXPECT_EQ(std::memcmp(dest, source, 12), 0);
}

}  // namespace
