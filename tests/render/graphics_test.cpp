// What the device computes without a GPU: colours, screen values, the game-area
// scale, the buffer sets a draw picks, and what a draw does to the caller's vertices.

#include <gtest/gtest.h>

#include <set>

#include "engine/math/screen_metrics.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/graphics_buffer.h"
#include "engine/render/null/null_graphics.h"
#include "tests/render/render_test_support.h"

namespace {

using rendertest::FakeHost;

// Each channel is multiplied by 255, cut to an integer and masked to its low byte, so a value
// above 1 wraps instead of clamping.
TEST(GraphicsColour, PacksByTruncatingTheLowByte) {
  struct Case {
    float r, g, b, a;
    uint32_t expected;
  };
  const Case cases[] = {
      {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u},  // 127.5 truncates to 127
      {1.2f, 0.0f, 0.0f, 1.0f, 0xFF320000u},  // 306: only its low byte 50 stays
      {0.0f, 0.0f, 1.0f, 0.0f, 0x000000FFu},
  };
  for (const Case& c : cases) EXPECT_EQ(math::ColorToARGB(c.r, c.g, c.b, c.a), c.expected);
  // Only the top byte changes: 0.5 x 255 = 127.5 is cut to 0x7F, and the lower 24 bits pass
  // through.
  EXPECT_EQ(math::SetAlpha(0x12345678u, 0.5f), 0x7F345678u);
  // The comparison is exact, so the product with the reciprocal is part of the expectation;
  // dividing by 255 may round differently.
  EXPECT_EQ(math::GetAlpha(0x80000000u), 128.0f * (1.0f / 255.0f));
}

TEST(GraphicsScreen, SizeGivesRatiosAndReciprocals) {
  NullGraphics graphics;
  ASSERT_TRUE(graphics.SetSize(1366, 768));
  const GraphicsScreen& s = Graphics::Screen();
  EXPECT_EQ(s.m_Width, 1366u);
  EXPECT_EQ(s.m_WidthOverHeight, 1366.0f / 768.0f);
  EXPECT_FLOAT_EQ(s.m_WidthOverHeight, 1.7786459f);
  EXPECT_EQ(s.m_InvWidth, 1.0f / 1366.0f);
  // Compared exactly, as a quotient of its own; the reciprocal of m_WidthOverHeight could differ
  // in the last bit.
  EXPECT_EQ(s.m_HeightOverWidth, 768.0f / 1366.0f);
  EXPECT_EQ(math::GetScreenMetrics().m_Width, 1366u) << "the math module sees the render size too";
}

TEST(GraphicsStreams, RegisterOnceAndUnregisterKeepsOrder) {
  NullGraphics graphics;
  int a = 0, b = 0, c = 0;
  // The streams are addresses of plain ints, so the registry may store and compare them but must
  // not dereference them.
  auto* sa = reinterpret_cast<TheoraStream*>(&a);
  auto* sb = reinterpret_cast<TheoraStream*>(&b);
  auto* sc = reinterpret_cast<TheoraStream*>(&c);
  graphics.RegisterStream(sa);
  graphics.RegisterStream(sb);
  graphics.RegisterStream(sa);
  graphics.RegisterStream(nullptr);
  graphics.RegisterStream(sc);
  // An address that was never registered: removing it must leave the list as it is.
  graphics.UnregisterStream(reinterpret_cast<TheoraStream*>(&graphics));
  graphics.UnregisterStream(sb);
  EXPECT_EQ(graphics.GetStreams(), (std::vector<TheoraStream*>{sa, sc}));
}

TEST(Dx9GraphicsScale, FromTheBackBufferHeightOverTheGameHeight) {
  struct Case {
    int32_t width, height;
    float scale;
    int32_t orientation;
  };
  // The scale is height / 768 held between 0.1 and 2: 3000 / 768 = 3.9 gives 2, and 50 / 768 =
  // 0.065 gives 0.1. The taller-than-wide 600 x 1536 gets 1 although its height alone would give
  // 2. The last column is 2 for a scale above 1, 1 below it and 0 at exactly 1.
  const Case cases[] = {
      {2732, 1536, 2.0f, 2}, {683, 384, 0.5f, 1}, {600, 1536, 1.0f, 0}, {4000, 3000, 2.0f, 2},
      {1366, 768, 1.0f, 0},  {100, 50, 0.1f, 1},
  };
  FakeHost host;
  host.gameWidth = 1366;
  host.gameHeight = 768;
  Dx9Graphics graphics;
  graphics.SetHost(&host);
  for (const Case& c : cases) {
    graphics.UpdateScale(c.width, c.height);
    EXPECT_EQ(graphics.GetScale(), c.scale) << c.width << " x " << c.height;
    EXPECT_EQ(graphics.GetOrientation(), c.orientation) << c.width << " x " << c.height;
    EXPECT_EQ(graphics.GetWidth(), 1366u);
  }
  // One refresh for each of the six calls, including those that end at scale 1.
  EXPECT_EQ(host.pixelOffsetRefreshes, 6);
}

// Buffer sets as the 2-D draws keep them, without a device behind the buffers.
class BufferSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each pair is the number of buffers and their capacity in vertices. The capacities ascend, so
    // the first set that fits is also the tightest; 28 is the bytes per vertex.
    const uint32_t sets[4][2] = {{30, 32}, {10, 128}, {5, 1024}, {2, 65536}};
    for (const auto& s : sets) m_Sets.push_back(std::make_unique<DX9VBSet>(nullptr, false, s[0], s[1], 28, 0x144));
  }
  GraphicsBufferSets m_Sets;
};

TEST_F(BufferSetTest, FirstSetWithMoreRoomThanTheDrawNeeds) {
  struct Case {
    uint32_t count;
    uint32_t capacity;  // 0: no buffer
  };
  // The capacity must exceed the count: 31 fits in 32, but 32 moves on to 128, and 65536 finds
  // nothing even in the largest set.
  const Case cases[] = {{1, 32}, {31, 32}, {32, 128}, {127, 128}, {128, 1024}, {65535, 65536}, {65536, 0}};
  for (const Case& c : cases) {
    GraphicsBuffer* b = FindBuffer(m_Sets, c.count);
    EXPECT_EQ(b ? b->m_Count : 0u, c.capacity) << c.count;
    if (b) {
      EXPECT_EQ(b->m_ByteSize, c.capacity * 28);
    }
  }
}

TEST_F(BufferSetTest, BuffersOfASetAreUsedInTurn) {
  std::vector<GraphicsBuffer*> order;
  // 100 vertices select the 128-vertex set, whose ten buffers come round again from the eleventh
  // request.
  for (int i = 0; i < 21; ++i) order.push_back(FindBuffer(m_Sets, 100));
  EXPECT_EQ(std::set<GraphicsBuffer*>(order.begin(), order.begin() + 10).size(), 10u);
  EXPECT_EQ(order[10], order[0]);
  EXPECT_EQ(order[20], order[0]);
  EXPECT_EQ(order[13], order[3]);
  EXPECT_NE(FindBuffer(m_Sets, 10), order[0]) << "small draws rotate through their own set";
}

TEST(GraphicsBuffer, IndexBufferSizes) {
  DX9IndexBuffer indices(nullptr, false, 6);
  EXPECT_EQ(indices.m_ByteSize, 12u);
  EXPECT_EQ(indices.m_Stride, 2u);
  EXPECT_EQ(indices.GetBuffer(), nullptr) << "no device, no native buffer";
}

TEST(Dx9GraphicsDraw, PrimitiveCountsPerKind) {
  struct Case {
    int32_t kind;
    uint32_t count;
    int32_t primitives;
  };
  // For 7 vertices the kinds give n, n / 2, n - 1, n / 3 and n - 2 twice; the unknown kind 9
  // counts like 3. One vertex of kind 4 stops at 0 instead of going to -1 yet still counts as a
  // draw call, while an empty draw does not.
  const Case cases[] = {{0, 7, 7}, {1, 7, 3}, {2, 7, 6}, {3, 7, 2}, {4, 7, 5},
                        {5, 7, 5}, {9, 7, 2}, {4, 1, 0}, {2, 0, 0}};
  Vertex2D v[7] = {};
  for (const Case& c : cases) {
    Dx9Graphics graphics;
    graphics.DrawVertex2D(v, c.count, c.kind);
    EXPECT_EQ(graphics.GetPrimitiveTotal(), c.primitives) << "kind " << c.kind << ", " << c.count;
    EXPECT_EQ(graphics.GetDrawCallCount(), c.count ? 1 : 0) << "kind " << c.kind << ", " << c.count;
  }
}

TEST(Dx9GraphicsDraw, DepthBoundsAndScaleWriteTheCallersVertices) {
  FakeHost host;
  host.gameHeight = 768;
  Dx9Graphics graphics;
  graphics.SetHost(&host);
  math::Vec2 lo, hi;
  graphics.BeginBounds();
  graphics.EndBounds(&lo, &hi);
  // With nothing drawn the bounds keep their starting values, so the low corner lies above the
  // high one.
  EXPECT_EQ(lo.x, 9999.0f);
  EXPECT_EQ(lo.y, 9999.0f);
  EXPECT_EQ(hi.x, 0.0f);
  EXPECT_EQ(hi.y, 0.0f);

  graphics.UpdateScale(1366, 1152);  // scale 1.5
  ASSERT_EQ(graphics.GetScale(), 1.5f);
  Vertex2D v[3] = {{10, 20, 0, 1, 0, 0, 0}, {30, 5, 0.25f, 1, 0, 0, 0}, {4, 8, 0, 1, 0, 0, 0}};
  graphics.BeginBounds();
  // The scale is written into the caller's array, so v[2].x goes from 4 to 6 here and from 6 to 9
  // in the next draw. The bounds collect scaled positions: the low x of 6 is v[2] after this draw,
  // and the low y of 7.5 is 5 x 1.5.
  graphics.DrawVertex2D(v, 3, 3);
  graphics.DrawVertex2D(v + 2, 1, 0);
  graphics.EndBounds(&lo, &hi);
  EXPECT_EQ(v[0].x, 15.0f);
  EXPECT_EQ(v[0].y, 30.0f);
  EXPECT_EQ(v[0].z, 0.0f) << "the first draw of a scene has depth 0";
  EXPECT_EQ(v[1].z, 0.25f) << "a set depth stays";
  EXPECT_EQ(v[2].x, 9.0f) << "scaled by both draws";
  EXPECT_EQ(v[2].z, 0.0001f) << "the first draw's depth 0 reads as unset, so the second sets it";
  // Each draw moves the counter on by 0.0001, whether or not its vertices took the depth.
  EXPECT_EQ(graphics.GetDepthCounter(), 0.0002f);
  EXPECT_EQ(lo.x, 6.0f);
  EXPECT_EQ(lo.y, 7.5f);
  EXPECT_EQ(hi.x, 45.0f);
  EXPECT_EQ(hi.y, 30.0f);
}

TEST(Dx9GraphicsDraw, TextureBindsAverageOverFramesThatHadAny) {
  Dx9Graphics graphics;
  const int bindsPerFrame[] = {4, 0, 2, 0};
  for (int binds : bindsPerFrame) {
    // Binding null to the same stage again still counts as a bind.
    for (int i = 0; i < binds; ++i) graphics.SetTexture(0, nullptr);
    graphics.EndScene();
  }
  // (4 + 2) / 2: the two frames without binds are left out of the divisor.
  EXPECT_EQ(graphics.GetTextureBindsPerFrame(), 3);
  graphics.SetTexture(1, nullptr);
  EXPECT_EQ(graphics.GetTextureBindsPerFrame(), 2) << "(4 + 2 + 1) / 3, the running frame included";
  // No binds at all must give 0 rather than divide by zero.
  EXPECT_EQ(Dx9Graphics().GetTextureBindsPerFrame(), 0);
}

TEST(Dx9GraphicsGamma, WindowedOrWithoutDeviceChangesNothing) {
  Dx9Graphics graphics;
  graphics.SetGammaRamp(1.0f, 0.0f, 0.2f);
  // Both stay at their starting 0.5 although 1.0 and 0.2 were passed.
  EXPECT_EQ(graphics.GetGammaR(), 0.5f);
  EXPECT_EQ(graphics.GetGammaB(), 0.5f);
}

}  // namespace
