// A quadrant picture drawn through the swirl grid on the GL device: untwisted
// it is the picture itself; twisted, the middle shows the opposite quadrants
// while the frame of the picture stays where it was.

#include <gtest/gtest.h>

#include <vector>

#include "engine/vfx/vfx_vertgrid.h"
#include "tests/vfx/quadrant_picture.h"

namespace {

using math::Vec2;

using vfxtest::kBottomLeft;
using vfxtest::kBottomRight;
using vfxtest::kTopLeft;
using vfxtest::kTopRight;

class SwirlPixelTest : public vfxtest::QuadrantPixelTest {
 protected:
  std::vector<uint32_t> Draw(float progress, float maxAngle) {
    return DrawPicture([&](ui::UISprite& picture) {
      vfx::VFXSwirlGrid swirl(nullptr);
      swirl.SetSize(30, 30);
      swirl.m_MaxAngle = maxAngle;
      swirl.Start(1.0f, false, true);
      swirl.Tick(progress);
      swirl.SetSpriteTexture(&picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
      swirl.Render(Vec2(0.0f, 0.0f), 1.0f);
    });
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
