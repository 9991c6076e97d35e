// The screen scale: the sizes a scale gives, the order of a frame, the
// target given up and made again around a device reset, and a frame drawn at
// the design size presented stretched on the GL device.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/gameflow/screen_scale.h"
#include "engine/render/null/null_graphics.h"
#include "tests/render/recording_image_cache.h"
#include "tests/render/folder_device_test.h"

namespace {

using gameflow::ScreenScale;
using math::Vec2;

ScreenScale& Scale() { return ScreenScale::Instance(); }

// ScreenScale is a single instance that outlives a test. Release gives the target up, but a test
// may leave the loss and rendering flags or the reference size changed, so those are put back by
// hand.
void ResetScale() {
  Scale().Release();
  Scale().m_DeviceLost = false;
  Scale().m_Rendering = false;
  Scale().SetReferenceSize(1366.0f, 768.0f);
}

// Runs the scale on the null device, which keeps draw calls in a list instead of drawing them,
// with a pool whose caches record clears and binds.
class ScreenScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // Installed before any Init, so the render target comes from this pool; the cast to
    // RecordingCache further down relies on it.
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    ResetScale();
  }
  void TearDown() override {
    // The target belongs to the device's pool, so it is released before the device goes.
    ResetScale();
    Graphics::Shutdown();
  }
  NullGraphics* graphics = nullptr;
};

// The window is the reference size times the scale, cut to whole pixels: 20 percent of 1366 x 768
// is 273.2 x 153.6 and gives 273 x 153. 10 percent gives the same, since 20 is the lowest scale.
// The target takes the next powers of two, 2048 x 1024, whatever the window size.
TEST_F(ScreenScaleTest, TheScaleGivesTheWindowAndTargetSizes) {
  struct Case {
    float percent;
    int32_t windowWidth, windowHeight;
  } cases[] = {{150.0f, 2049, 1152}, {10.0f, 273, 153}, {20.0f, 273, 153}, {100.0f, 1366, 768}};
  for (const Case& c : cases) {
    ResetScale();
    Scale().InitWithScale(c.percent);
    EXPECT_EQ(Scale().m_WindowWidth, c.windowWidth) << c.percent;
    EXPECT_EQ(Scale().m_WindowHeight, c.windowHeight) << c.percent;
    EXPECT_EQ(Scale().m_DesignWidth, 1366);
    EXPECT_EQ(Scale().m_DesignHeight, 768);
    EXPECT_EQ(Scale().m_TargetWidth, 2048);
    EXPECT_EQ(Scale().m_TargetHeight, 1024);
    // Holds at 100 percent too, where window and design size are equal.
    ASSERT_TRUE(Scale().IsScaling()) << c.percent;
    EXPECT_EQ(Scale().GetRenderTarget()->m_Width, 2048u);
    EXPECT_EQ(Scale().GetRenderTarget()->m_BitsPerPixel, 32u);
    EXPECT_EQ(Graphics::Screen().m_Width, 1366u) << "the device draws at the design size";
    EXPECT_FLOAT_EQ(Scale().GetReferenceWidth(), 1366.0f);
  }
  // The design size fills just part of the target, so the present pass samples up to 1366/2048
  // across and 768/1024 = 0.75 down.
  Scale().PresentScaled();
  EXPECT_FLOAT_EQ(Scale().m_UMax, 1366.0f / 2048.0f);
  EXPECT_FLOAT_EQ(Scale().m_VMax, 768.0f / 1024.0f);
}

TEST_F(ScreenScaleTest, AFrameGoesIntoTheTargetAndIsPresentedOverTheWindow) {
  EXPECT_FALSE(Scale().BeginScaledRender()) << "off without Init";
  Scale().Init(2049, 1152, 1366, 768);
  auto* target = static_cast<rendertest::RecordingCache*>(Scale().GetRenderTarget());
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(Scale().BeginScaledRender());
  EXPECT_TRUE(target->rendering);
  EXPECT_EQ(target->clears, (std::vector<uint32_t>{0x00FFFFFFu}));
  EXPECT_EQ(graphics->GetViewport().width, 1366u);
  EXPECT_EQ(graphics->GetViewport().height, 768u);
  EXPECT_FALSE(Scale().BeginScaledRender()) << "twice without an end";
  Scale().PresentScaled();
  EXPECT_TRUE(graphics->m_Calls.empty()) << "no present while rendering";
  Scale().EndScaledRender();
  EXPECT_FALSE(target->rendering);
  // Both settings get values the present pass has to override for its own quad, so the checks
  // below can tell that it puts them back.
  graphics->SetRenderFlag(false);
  Graphics::Screen().m_SnapToPixels = true;
  Scale().PresentScaled();
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& quad = graphics->m_Calls[0];
  // Two triangles, a single quad.
  EXPECT_EQ(quad.m_VertexCount, 6u);
  float right = 0.0f, bottom = 0.0f, u = 0.0f, v = 0.0f;
  for (const Vertex2D& vertex : quad.m_Vertices2D) {
    right = std::max(right, vertex.x), bottom = std::max(bottom, vertex.y);
    u = std::max(u, vertex.u), v = std::max(v, vertex.v);
    EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
  }
  // The whole quad is shifted by half a pixel, so its right edge lies at 2048.5 and not at 2049.
  EXPECT_FLOAT_EQ(right, 2049.0f - 0.5f) << "stretched over the window";
  EXPECT_FLOAT_EQ(bottom, 1152.0f - 0.5f);
  EXPECT_FLOAT_EQ(u, 1366.0f / 2048.0f);
  EXPECT_FLOAT_EQ(v, 0.75f);
  EXPECT_EQ(target->boundAt, (std::vector<uint32_t>{0}));
  EXPECT_FALSE(graphics->GetRenderFlag()) << "restored";
  EXPECT_TRUE(Graphics::Screen().m_SnapToPixels) << "restored";
  EXPECT_EQ(Graphics::Screen().m_Width, 1366u) << "back at the design size for what follows";
  // The screen settings are shared, so the snapping is switched off again for later tests.
  Graphics::Screen().m_SnapToPixels = false;
}

TEST_F(ScreenScaleTest, ADeviceResetGivesTheTargetUpAndMakesItAgain) {
  EXPECT_FALSE(Scale().OnDeviceLost()) << "nothing to give up";
  EXPECT_FALSE(Scale().OnDeviceRestored()) << "nothing was lost";
  Scale().Init(683, 384, 1366, 768);
  ASSERT_TRUE(Scale().IsScaling());
  EXPECT_FALSE(Scale().OnDeviceRestored());
  EXPECT_TRUE(Scale().IsScaling()) << "a restore without a loss changes nothing";
  ImageCachePool* pool = graphics->GetImageCachePool();
  ASSERT_TRUE(Scale().OnDeviceLost());
  EXPECT_FALSE(Scale().IsScaling());
  EXPECT_TRUE(Scale().m_DeviceLost);
  // The target goes back to the pool's free list; after the restore one cache is in use again.
  EXPECT_EQ(pool->GetFree().size(), 1u);
  EXPECT_FALSE(Scale().BeginScaledRender());
  ASSERT_TRUE(Scale().OnDeviceRestored());
  ASSERT_TRUE(Scale().IsScaling());
  EXPECT_FALSE(Scale().m_DeviceLost);
  // The sizes given to Init outlive the loss, so the restore can make the target without a new
  // Init.
  EXPECT_EQ(Scale().m_WindowWidth, 683);
  EXPECT_EQ(Scale().GetRenderTarget()->m_Width, 2048u);
  EXPECT_EQ(pool->GetUsed().size(), 1u);
  Scale().Release();
  EXPECT_FALSE(Scale().IsScaling());
  EXPECT_EQ(pool->GetUsed().size(), 0u);
}

class ScaledPresentPixelTest : public rendertest::FolderDeviceTest {
 protected:
  void SetUp() override {
    FolderDeviceTest::SetUp();
    ResetScale();
  }
  void TearDown() override {
    ResetScale();
    FolderDeviceTest::TearDown();
  }
};

TEST_F(ScaledPresentPixelTest, ADesignSizeFrameIsStretchedOverTheWindow) {
  Graphics* g = device.graphics;
  // Window and design size differ by a factor of exactly two, so a window pixel is easily traced
  // back to a design pixel.
  Scale().Init(64, 48, 32, 24);
  ASSERT_TRUE(Scale().IsScaling());
  ASSERT_TRUE(g->BeginScene());
  ASSERT_TRUE(Scale().BeginScaledRender());
  EXPECT_EQ(Graphics::Screen().m_Width, 32u);
  // Four quadrants in screen units, drawn at the design size.
  const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  g->SetTexture(0, nullptr);
  Vertex2D* v = Graphics::GetVertexBuffer2D();
  uint32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // Column i % 2 and row i / 2 place the quadrants: 1 is top right, 2 bottom left. BuildQuad
    // returns the vertices it wrote, so n is both the next free place and the count to draw.
    n += Graphics::BuildQuad(v + n, Vec2(0.5f * float(i % 2), 0.5f * float(i / 2)), Vec2(0.5f, 0.5f),
                             Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), colours[i]);
  }
  g->DrawVertex2D(v, n, 3);
  Scale().EndScaledRender();
  // Blackens the window after the target is finished, so the colours read back can come only from
  // the present pass.
  g->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  Scale().PresentScaled();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), size_t(64 * 48));
  // Two window pixels to a design pixel; away from the seams filtering changes nothing.
  struct Probe {
    int32_t x, y;
    // The seams lie at x = 32 and y = 24. The probes nearest to them, such as (29, 21) and (35,
    // 26), stay more than one design pixel away, beyond the reach of the filter.
    uint32_t colour;
  } probes[] = {{4, 4, colours[0]},  {29, 21, colours[0]}, {60, 4, colours[1]}, {35, 21, colours[1]},
                {4, 44, colours[2]}, {29, 26, colours[2]}, {60, 44, colours[3]}, {35, 26, colours[3]}};
  // Pixels are stored row by row, 64 to a row, so (4, 44) is index 44 * 64 + 4 = 2820.
  for (const Probe& p : probes) EXPECT_EQ(pixels[size_t(p.y * 64 + p.x)], p.colour) << p.x << "," << p.y;
  g->EndScene();
}

}  // namespace
