// A quadrant picture drawn through the swirl grid on the GL device: untwisted
// it is the picture itself; twisted, the middle shows the opposite quadrants
// while the frame of the picture stays where it was.

#include <gtest/gtest.h>

#include <vector>

#include "engine/vfx/vfx_vertgrid.h"
#include "tests/render/folder_device_test.h"

namespace {

using math::Vec2;

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                   kBottomRight = 0xFFFFFF00u;

class SwirlPixelTest : public rendertest::FolderDeviceTest {
 protected:
  void SetUp() override {
    FolderDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<uint32_t> texels(64 * 64);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x)
        texels[y * 64 + x] = y < 32 ? (x < 32 ? kTopLeft : kTopRight) : (x < 32 ? kBottomLeft : kBottomRight);
    WriteImage("quadrants.png", gpu::eImageFileFormat::Png, texels, 64, 64, false);
  }

  std::vector<uint32_t> Draw(float progress, float maxAngle) {
    Graphics* g = device.graphics;
    EXPECT_TRUE(g->BeginScene());
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    ui::UISprite picture;
    picture.SetImage("quadrants.png");
    EXPECT_NE(picture.GetImage(), nullptr);
    vfx::VFXSwirlGrid swirl(nullptr);
    swirl.SetSize(30, 30);
    swirl.m_MaxAngle = maxAngle;
    swirl.Start(1.0f, false, true);
    swirl.Tick(progress);
    swirl.SetSpriteTexture(&picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    swirl.Render(Vec2(0.0f, 0.0f), 1.0f);
    std::vector<uint32_t> pixels = device.ReadBack();
    g->EndScene();
    return pixels;
  }
};

TEST_F(SwirlPixelTest, TheTwistSwapsTheMiddleAndKeepsTheFrame) {
  struct Probe {
    int32_t x, y;
    uint32_t untwisted, twisted;
  } probes[] = {
      {2, 2, kTopLeft, kTopLeft},          {61, 2, kTopRight, kTopRight},
      {2, 45, kBottomLeft, kBottomLeft},   {61, 45, kBottomRight, kBottomRight},
      // 0.078 of the grid from the centre the twist is 0.84 x 200 degrees: about half a turn.
      {35, 27, kBottomRight, kTopLeft},    {28, 20, kTopLeft, kBottomRight},
  };
  const std::vector<uint32_t> flat = Draw(0.0f, 200.0f);
  const std::vector<uint32_t> twisted = Draw(1.0f, 200.0f);
  ASSERT_EQ(flat.size(), size_t(kWidth * kHeight));
  ASSERT_EQ(twisted.size(), size_t(kWidth * kHeight));
  for (const Probe& p : probes) {
    EXPECT_EQ(flat[size_t(p.y * kWidth + p.x)], p.untwisted) << p.x << "," << p.y;
    EXPECT_EQ(twisted[size_t(p.y * kWidth + p.x)], p.twisted) << p.x << "," << p.y;
  }
}

}  // namespace
