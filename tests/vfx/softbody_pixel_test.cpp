// A cloth of a quadrant picture pinned along its top, drawn on the GL device
// after 2 s of fixed steps: the pinned edge stays where it was with the
// picture's top half under it, the hanging edge shows the bottom half where
// its masses went (the picture's storage padding left out), and nothing is
// drawn above the pins or below the hem.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vfx/sfx_softbody.h"
#include "engine/vfx/sfx_softbody_force.h"
#include "tests/render/folder_device_test.h"

namespace {

using math::Vec2;

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                   kBottomRight = 0xFFFFFF00u, kBlack = 0xFF000000u;

class SoftbodyPixelTest : public rendertest::FolderDeviceTest {
 protected:
  void SetUp() override {
    FolderDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vfx::SFXSoftbodyCache::Instance().Clear();
    // 32 x 24 texels: half the 64 x 48 screen each way.
    std::vector<uint32_t> texels(32 * 24);
    for (uint32_t y = 0; y < 24; ++y)
      for (uint32_t x = 0; x < 32; ++x)
        texels[y * 32 + x] = y < 12 ? (x < 16 ? kTopLeft : kTopRight) : (x < 16 ? kBottomLeft : kBottomRight);
    WriteImage("quadrants.png", gpu::eImageFileFormat::Png, texels, 32, 24, false);
    m_Dir.Write("hanging.sbd",
                "Softbody = { Image = 'quadrants.png', Type = 'cloth', Width = 5, Height = 5, Clamping = 'top', "
                "Gravity = 5 }\n");
  }
};

TEST_F(SoftbodyPixelTest, APinnedClothHangsFromItsTopEdge) {
  vfx::SFXSoftbody cloth(true);
  ASSERT_TRUE(cloth.Load("hanging.sbd", false));
  cloth.m_Anchor = Vec2(0.25f, 0.125f);
  for (int i = 0; i < 100; ++i) cloth.Tick(0.02f);

  Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  g->SetDefaultRenderStates();
  g->Clear(kBlack, 1.0f, 0, true, true, true);
  cloth.Render(Vec2(0.0f, 0.0f), 1.0f);
  const std::vector<uint32_t> pixels = device.ReadBack();
  g->EndScene();
  ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
  auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y * kWidth + x)]; };
  auto screen = [&](int32_t column, int32_t row) {
    const Vec2 p = cloth.ToScreen(cloth.GetMass(column, row)->position, Vec2(0.0f, 0.0f), 1.0f);
    return Vec2(p.x * kWidth, p.y * kHeight);
  };

  // The pins hold the top edge at y = 6 from x = 16 to 48.
  EXPECT_EQ(at(20, 8), kTopLeft);
  EXPECT_EQ(at(44, 8), kTopRight);
  EXPECT_EQ(at(20, 3), kBlack) << "above the pins";
  EXPECT_EQ(at(2, 20), kBlack);
  EXPECT_EQ(at(61, 20), kBlack);

  // The hem hangs below where it was made, and the bottom half of the
  // picture hangs with it.
  const Vec2 hemLeft = screen(1, 4), hemRight = screen(3, 4);
  EXPECT_GT(hemLeft.y, 0.125f * kHeight + 0.5f * kHeight) << "gravity stretched the cloth";
  EXPECT_EQ(at(int32_t(hemLeft.x), int32_t(hemLeft.y) - 2), kBottomLeft);
  EXPECT_EQ(at(int32_t(hemRight.x), int32_t(hemRight.y) - 2), kBottomRight);
  float lowest = 0.0f;
  for (int32_t c = 0; c < 5; ++c) lowest = std::max(lowest, screen(c, 4).y);
  ASSERT_LT(lowest + 3.0f, float(kHeight));
  EXPECT_EQ(at(int32_t(hemLeft.x), int32_t(lowest + 3.0f)), kBlack) << "below the hem";
}

}  // namespace
