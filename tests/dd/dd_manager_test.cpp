/*
 * Checks the debug shape manager through its own counts and through the draw calls that a null
 * graphics device records. Shapes are queued in coordinates where 0 to 1 spans the screen, and
 * Render turns them into vertices in pixels, here of an 800 by 600 screen. The manager is a
 * singleton that outlives each test, so the fixture clears it both before and after.
 */
#include <gtest/gtest.h>

#include "engine/dd/manager.h"
#include "engine/render/null/null_graphics.h"
#include "engine/util/logger.h"

namespace {

class DdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(800, 600);
    dd::Manager::Instance().Clear();
    // Dropped last, so that index 0 in a test is the first call its own Render made.
    graphics->m_Calls.clear();
  }
  void TearDown() override {
    dd::Manager::Instance().Clear();
    Graphics::Shutdown();
  }
  NullGraphics* graphics = nullptr;
};


TEST_F(DdManagerTest, LineCapacityRefusesTheExtraLineAndTheNextFrameStartsAfresh) {
  int fatal = 0;
  // The lambda captures nothing and gets its counter through the user pointer. It counts only
  // fatal messages that carry the assert banner, so other log output can't disturb the result.
  auto listen = [](int32_t level, const char* text, void* user) {
    if (level == util::MSG_FATAL && std::string(text).find("--- PROGRAMMER ASSERT!!! ---") != std::string::npos) {
      ++*static_cast<int*>(user);
    }
  };
  util::Logger::Instance().m_QueueUntilOpen = false;
  util::Logger::Instance().AddListener(listen, &fatal);
  dd::Manager& m = dd::Manager::Instance();
  // One line more than fits: the last is refused with a single assert, and those already queued
  // stay.
  for (uint32_t i = 0; i < dd::Manager::kMaxLines + 1; ++i) m.AddLine2D({0.1f, 0.1f}, {0.2f, 0.2f}, 0xFFFFFFFF, false);
  // The listener holds the address of a local, so it must be removed before the test returns.
  util::Logger::Instance().RemoveListener(listen, &fatal);
  EXPECT_EQ(m.GetLineCount(), dd::Manager::kMaxLines);
  EXPECT_EQ(fatal, 1);
  m.Render();
  EXPECT_EQ(m.GetLineCount(), 0u);
  // Lines are batched below the 3000-vertex array: 50000 vertices in line lists.
  uint32_t vertices = 0;
  for (const NullDrawCall& c : graphics->m_Calls) {
    EXPECT_EQ(c.m_Kind, 1);
    EXPECT_LT(c.m_VertexCount, dd::DrawContext::kCapacity);
    vertices += c.m_VertexCount;
  }
  // Two vertices per line: the sum shows that no line is lost or drawn twice where one batch ends
  // and the next begins.
  EXPECT_EQ(vertices, 2 * dd::Manager::kMaxLines);
  for (uint32_t i = 0; i < dd::Manager::kMaxLines; ++i) m.AddLine2D({0.1f, 0.1f}, {0.2f, 0.2f}, 0xFFFFFFFF, false);
  EXPECT_EQ(m.GetLineCount(), dd::Manager::kMaxLines);
}

TEST_F(DdManagerTest, ShapesWhollyOffScreenAreDropped) {
  struct Case {
    const char* what;
    math::Vec2 a, b;
    bool kept;
  };
  // Each pair serves as a line's ends and a box's corners. In the last one y runs from -0.2 to
  // -0.5, so the corners needn't come in ascending order.
  const Case cases[] = {
      {"left of the screen", {-0.5f, 0.5f}, {-0.1f, 0.7f}, false},
      {"across the left edge", {-0.5f, 0.5f}, {0.5f, 0.5f}, true},
      {"below", {0.2f, 1.2f}, {0.4f, 1.5f}, false},
      {"right", {1.2f, 0.2f}, {1.4f, 0.5f}, false},
      {"above", {0.2f, -0.2f}, {0.4f, -0.5f}, false},
  };
  dd::Manager& m = dd::Manager::Instance();
  for (const Case& c : cases) {
    m.Clear();
    m.AddLine2D(c.a, c.b, 0xFFFFFFFF, false);
    m.AddBox2D(c.a, c.b, 0xFFFFFFFF, false);
    EXPECT_EQ(m.GetLineCount(), c.kept ? 1u : 0u) << c.what;
    EXPECT_EQ(m.GetBoxCount(), c.kept ? 1u : 0u) << c.what;
  }
  m.Clear();
  m.AddCircle2D({-0.3f, 0.5f}, 0.2f, 0xFFFFFFFF, false);                  // reaches -0.1
  m.AddCircle2D({-0.3f, 0.5f}, 0.2f, 0xFFFFFFFF, false, {2.0f, 1.0f});    // reaches 0.1
  m.AddFan2D({1.3f, 0.5f}, 0.2f, 0.0f, 90.0f, 0xFFFFFFFF, false, 0);      // starts at 1.1
  m.AddFan2D({1.1f, 0.5f}, 0.2f, 0.0f, 90.0f, 0xFFFFFFFF, false, 0);      // starts at 0.9
  // The stretched circle survives, since -0.3 + 0.2 * 2 = 0.1 lies on screen.
  EXPECT_EQ(m.GetCircleCount(), 1u);
  EXPECT_FLOAT_EQ(m.GetCircle(0).m_Scale.x, 2.0f);
  // The fan at 1.1 is kept although its sweep from up to right lies wholly past the edge: the
  // check goes by the full radius, not by the angles.
  EXPECT_EQ(m.GetFanCount(), 1u);
}

TEST_F(DdManagerTest, FanAnglesAreStoredInOrderAndDrawnClockwiseFromUp) {
  dd::Manager& m = dd::Manager::Instance();
  // The angles are given in reverse on purpose; they must come out as 0 and 90.
  m.AddFan2D({0.5f, 0.5f}, 0.25f, 90.0f, 0.0f, 0xFF00FF00, false, 0);
  ASSERT_EQ(m.GetFanCount(), 1u);
  EXPECT_FLOAT_EQ(m.GetFan(0).m_First, 0.0f);
  EXPECT_FLOAT_EQ(m.GetFan(0).m_Last, 90.0f);
  m.Render();
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
  ASSERT_EQ(v.size(), 2u * 22u);  // 20 arc segments and the two radii
  // The arc starts straight up (y = 0.25 of 600) and ends to the right
  // (x = 0.5 + 0.25 * 600 / 800 of 800).
  EXPECT_NEAR(v[0].x, 400.0f, 0.01f);
  EXPECT_NEAR(v[0].y, 150.0f, 0.01f);
  // Vertex 39 is the second end of the twentieth segment, so the end of the arc. Drawn
  // anticlockwise it would lie at x = 250.
  EXPECT_NEAR(v[39].x, 550.0f, 0.01f);
  EXPECT_NEAR(v[39].y, 300.0f, 0.01f);
}

TEST_F(DdManagerTest, FilledShapesDrawTheirTrianglesApartAndCirclesFillInTheFixedColour) {
  dd::Manager& m = dd::Manager::Instance();
  m.AddLine2D({0.1f, 0.1f}, {0.2f, 0.2f}, 0xFF0000FF, true);
  m.AddBox2D({0.1f, 0.1f}, {0.3f, 0.4f}, 0xFFFF0000, true);
  m.AddCircle2D({0.5f, 0.5f}, 0.1f, 0xFF123456, true);
  m.Render();
  // Pending lines (the arrow's three), the box's fill, its outline (flushed by
  // the next fill), the circle's fill, then its outline.
  ASSERT_EQ(graphics->m_Calls.size(), 5u);
  EXPECT_EQ(graphics->m_Calls[0].m_Kind, 1);
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 6u);
  // Two triangles fill the box, and the 8 vertices of the next call are its four edges.
  EXPECT_EQ(graphics->m_Calls[1].m_Kind, 3);
  EXPECT_EQ(graphics->m_Calls[1].m_VertexCount, 6u);
  EXPECT_EQ(graphics->m_Calls[1].m_Vertices2D[0].colour, 0xFFFF0000u);
  EXPECT_EQ(graphics->m_Calls[2].m_VertexCount, 8u);
  EXPECT_EQ(graphics->m_Calls[3].m_VertexCount, 48u);
  // The fill ignores the colour passed in, which only the outline takes. Sixteen segments give 48
  // vertices as triangles and 32 as lines.
  for (const Vertex2D& v : graphics->m_Calls[3].m_Vertices2D) EXPECT_EQ(v.colour, dd::Circle2D::kFillColour);
  EXPECT_EQ(graphics->m_Calls[4].m_VertexCount, 32u);
  EXPECT_EQ(graphics->m_Calls[4].m_Vertices2D.back().colour, 0xFF123456u);
}

}  // namespace
