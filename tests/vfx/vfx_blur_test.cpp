// The box filter on known pictures, and the blurred backdrop on the GL
// device: captured, filtered, kept through a release of the device's
// targets, restored and drawn back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/image_cache.h"
#include "engine/render/null/null_graphics.h"
#include "engine/vfx/vfx_blur.h"
#include "tests/render/folder_device_test.h"

namespace {

using math::Vec2;
using vfx::BlurParams;
using vfx::BlurPixels;

// Checks the box filter in two stages: BlurPixels on small arrays in memory, then VFXBlur, which
// filters whatever is drawn between its Begin and End. The array cases fix the arithmetic, and the
// device tests meet the same fractions again around a drawn white square. On a device the order is
// Init, Begin, draw, End; Backup has to precede the release of the targets, and Restore has to
// precede the next Draw. Without a render target the same calls must do nothing.
constexpr int32_t kOnes[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

// A divisor of 0 makes the filter divide by the kernel's sum, here n x n; any other value is used
// as given. With nine ones to read from, n may not exceed 3.
BlurParams Box(int32_t n, int32_t divisor = 0) {
  BlurParams p;
  p.kernel = kOnes;
  p.kw = p.kh = n;
  p.divisor = divisor;
  return p;
}

TEST(BlurPixels, BoxFilterOnKnownPictures) {
  struct Probe {
    int32_t x, y;
    uint32_t pixel;
  };
  struct Case {
    const char* what;
    int32_t width, height;
    uint32_t fill;
    std::vector<Probe> seeds;  // pixels set before filtering
    BlurParams params;
    std::vector<Probe> expected;
  };
  // Filters columns from 2 and rows from 1, with both upper bounds past the 5 x 4 image. Pixels
  // outside the rectangle are not rewritten but still count as neighbours: (2, 2) reads column 1
  // and stays at 255, while (4, 1) has no column to its right and falls to 6 x 255 / 9 = 170.
  BlurParams clamped = Box(3);
  clamped.x0 = 2, clamped.x1 = 100, clamped.y0 = 1, clamped.y1 = 100;
  const Case cases[] = {
      {"uniform: interior kept, edges 6/9, corners 4/9", 5, 4, 0xFFFFFFFFu, {}, Box(3),
       {{2, 1, 0xFFFFFFFFu}, {2, 0, 0xAAAAAAAAu}, {0, 2, 0xAAAAAAAAu}, {4, 1, 0xAAAAAAAAu}, {0, 0, 0x71717171u},
        {4, 3, 0x71717171u}}},
      {"one white pixel spreads a ninth around it", 5, 5, 0xFF000000u, {{2, 2, 0xFFFFFFFFu}}, Box(3),
       {{2, 2, 0xFF1C1C1Cu}, {1, 1, 0xFF1C1C1Cu}, {3, 3, 0xFF1C1C1Cu}, {0, 2, 0xAA000000u}, {4, 4, 0x71000000u}}},
      {"rectangle past the image is clamped; outside it nothing changes", 5, 4, 0xFFFFFFFFu, {}, clamped,
       {{1, 1, 0xFFFFFFFFu}, {0, 0, 0xFFFFFFFFu}, {3, 0, 0xFFFFFFFFu}, {4, 1, 0xAAAAAAAAu}, {4, 3, 0x71717171u},
        {2, 2, 0xFFFFFFFFu}}},
      // 9 x 255 = 2295 is 0x8F7 and 9 x 0x10 is 0x90: only the low 8 bits stay.
      {"a divisor of 1 keeps the low 8 bits", 3, 3, 0xFF101010u, {}, Box(3, 1), {{1, 1, 0xF7909090u}}},
      {"an even kernel reaches back one pixel", 3, 3, 0xFFFFFFFFu, {}, Box(2),
       {{0, 0, 0x3F3F3F3Fu}, {1, 0, 0x7F7F7F7Fu}, {1, 1, 0xFFFFFFFFu}, {2, 2, 0xFFFFFFFFu}}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(size_t(c.width) * size_t(c.height), c.fill);
    for (const Probe& s : c.seeds) pixels[size_t(s.y * c.width + s.x)] = s.pixel;
    // The result replaces the input in the same array, yet the sums must use unfiltered pixels.
    // The single white pixel gives 255 / 9 = 28 (0x1C) at (1, 1), (2, 2) and (3, 3) alike; feeding
    // filtered values forward would make them differ.
    BlurPixels(pixels.data(), c.width, c.height, c.params);
    for (const Probe& e : c.expected) {
      EXPECT_EQ(pixels[size_t(e.y * c.width + e.x)], e.pixel) << c.what << " at " << e.x << "," << e.y;
    }
  }
}

TEST(VFXBlur, WithoutRenderTargetsEverythingIsANoOp) {
  Graphics* g = Graphics::CreateInstance("null");
  ASSERT_NE(g, nullptr);
  Graphics::SetScreenSize(1366, 768);
  vfx::VFXBlur blur;
  // The scale of 0.5 gives a used area of 683 x 384, and the target takes the next powers of two.
  // The UV extent is the same for either size, since 1366 / 2048 equals 683 / 1024. Sizes and
  // kernel are set even though no target exists.
  blur.Init(1366, 768, 32, 0.5f, 3);
  EXPECT_FLOAT_EQ(blur.m_UVExtent.x, 1366.0f / 2048.0f);
  EXPECT_FLOAT_EQ(blur.m_UVExtent.y, 768.0f / 1024.0f);
  EXPECT_EQ(blur.m_UsedWidth, 683);
  EXPECT_EQ(blur.m_UsedHeight, 384);
  EXPECT_EQ(blur.m_TargetWidth, 1024);
  EXPECT_EQ(blur.m_TargetHeight, 512);
  ASSERT_NE(blur.m_Kernel, nullptr);
  EXPECT_EQ(blur.GetTarget(), nullptr);
  EXPECT_FALSE(blur.Begin(0xFF000000u));
  blur.End();
  EXPECT_FALSE(blur.Backup());
  EXPECT_FALSE(blur.Restore());
  blur.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(static_cast<NullGraphics*>(g)->m_Calls.empty());
  Vec2 uv0, uv1;
  // A zoom of 2 shows the middle half of the picture, from 0.5 - 0.5 / 2 = 0.25 to 0.75,
  // multiplied by the extent so that the unused part of the target stays out.
  blur.m_Zoom = 2.0f;
  blur.GetUVRect(&uv0, &uv1);
  EXPECT_FLOAT_EQ(uv0.x, 0.25f * blur.m_UVExtent.x);
  EXPECT_FLOAT_EQ(uv1.y, 0.75f * blur.m_UVExtent.y);
  vfx::VFXBlur sharp;
  sharp.Init(1366, 768, 32, 1.0f, 1);
  EXPECT_EQ(sharp.m_Kernel, nullptr) << "below 2 there is no filter";
  EXPECT_EQ(vfx::BlurImageCache(nullptr, kOnes, 3, 3, 0, nullptr), 0);
  Graphics::Shutdown();
}

class BlurPixelTest : public rendertest::FolderDeviceTest {
 protected:
  // A white square of 8 pixels at (16, 16) on opaque black, the default states.
  static void DrawSquare(Graphics* g) {
    g->SetDefaultRenderStates();
    // With no texture the quad shows its plain vertex colour, so the square is exactly 255 before
    // filtering.
    g->SetTexture(0, nullptr);
    Vertex2D* v = Graphics::GetVertexBuffer2D();
    const uint32_t n = Graphics::BuildQuad(v, Vec2(16.0f / kWidth, 16.0f / kHeight), Vec2(8.0f / kWidth, 8.0f / kHeight),
                                           Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0xFFFFFFFFu);
    g->DrawVertex2D(v, n, 3);
  }
};

TEST_F(BlurPixelTest, CaptureIsFilteredSurvivesReleaseAndDrawsBack) {
  Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  vfx::VFXBlur blur;
  blur.Init(kWidth, kHeight, 32, 1.0f, 3);
  ImageCache* target = blur.GetTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->m_Width, 64u);
  EXPECT_EQ(target->m_Height, 64u);
  ASSERT_TRUE(blur.Begin(0xFF000000u));
  EXPECT_FALSE(blur.Begin(0xFF000000u)) << "one capture at a time";
  DrawSquare(g);
  blur.End();
  EXPECT_FALSE(blur.m_NeedsRestore);
  std::unique_ptr<uint32_t[]> pixels(target->GetPixels());
  ASSERT_NE(pixels, nullptr);
  struct Probe {
    int32_t x, y;
    uint32_t pixel;
  } probes[] = {
      {20, 20, 0xFFFFFFFFu},  // inside the square
      {16, 20, 0xFFAAAAAAu},  // its edge: six of nine
      {15, 20, 0xFF555555u},  // just outside: three of nine
      {15, 15, 0xFF1C1C1Cu},  // off its corner: one of nine
      {40, 30, 0xFF000000u},
      {0, 0, 0x71000000u},    // the picture's own corner: four of nine of the alpha
      {30, 0, 0xAA000000u},
      {63, 20, 0xAA000000u},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixels[size_t(p.y * 64 + p.x)], p.pixel) << p.x << "," << p.y;

  // The copy has to be taken while the target still holds its pixels, because the release loses
  // them.
  ASSERT_TRUE(blur.Backup());
  g->ReleaseResources();  // what a device reset does to every render target
  blur.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(blur.m_NeedsRestore) << "an invalid picture is not drawn";
  ASSERT_TRUE(blur.Restore());
  EXPECT_FALSE(blur.m_NeedsRestore);

  g->SetDefaultRenderStates();
  // An opaque blue background makes missing alpha visible: the corner (0, 0) is black with alpha
  // 113, so 255 - 113 = 142 of the blue comes through.
  g->Clear(0xFF0000FFu, 1.0f, 0, true, true, true);
  blur.Draw(Vec2(0.0f, 0.0f), 1.0f);
  const std::vector<uint32_t> screen = device.ReadBack();
  ASSERT_EQ(screen.size(), size_t(kWidth * kHeight));
  // Drawn one texel to a pixel: the filtered picture, blended by its alpha
  // over the blue screen (filtering may move a channel by one).
  struct Colour {
    int32_t x, y;
    int32_t r, g, b;
  } colours[] = {{20, 20, 255, 255, 255}, {16, 20, 170, 170, 170}, {15, 15, 28, 28, 28}, {40, 30, 0, 0, 0},
                 {0, 0, 0, 0, 142}};
  for (const Colour& c : colours) {
    const uint32_t p = screen[size_t(c.y * kWidth + c.x)];
    EXPECT_NEAR(int32_t((p >> 16) & 0xFF), c.r, 1) << c.x << "," << c.y;
    EXPECT_NEAR(int32_t((p >> 8) & 0xFF), c.g, 1) << c.x << "," << c.y;
    EXPECT_NEAR(int32_t(p & 0xFF), c.b, 1) << c.x << "," << c.y;
  }
  g->EndScene();
}

TEST_F(BlurPixelTest, ASmallKernelCapturesSharp) {
  Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  vfx::VFXBlur blur;
  blur.Init(kWidth, kHeight, 32, 1.0f, 1);
  ASSERT_TRUE(blur.Begin(0xFF000000u));
  DrawSquare(g);
  blur.End();
  std::unique_ptr<uint32_t[]> pixels(blur.GetTarget()->GetPixels());
  ASSERT_NE(pixels, nullptr);
  // Each of these three pixels would change under a 3 x 3 box: the square's corner would drop to
  // four ninths, (15, 20) would rise to 0x55 and the picture's corner would lose alpha.
  EXPECT_EQ(pixels[size_t(16 * 64 + 16)], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[size_t(20 * 64 + 15)], 0xFF000000u);
  EXPECT_EQ(pixels[0], 0xFF000000u);
  g->EndScene();
}

}  // namespace
