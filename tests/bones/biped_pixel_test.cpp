// A three-bone biped drawn on the real device at a fixed time, facing either
// way: the mirrored frame must be the first one turned over, except where the
// mirrored draw order puts another bone on top.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bones/biped_animation_set.h"
#include "engine/bones/biped_instance.h"
#include "tests/bones/anim_pixel_support.h"
#include "tests/bones/biped_support.h"

namespace {

using bipedtest::Bone;

using animtest::kBlack;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
  }
  return true;
}

class BipedPixelTest : public animtest::AnimPixelTest {
 protected:
  std::vector<uint32_t> Frame(bones::BipedInstance& biped) {
    return AnimPixelTest::Frame([&biped] { biped.Render(math::Vec2(0.0f, 0.0f)); });
  }
};

TEST_F(BipedPixelTest, ThreeBonesFacingBothWaysAtAFixedTime) {
  std::vector<uint32_t> body(8 * 16);
  for (size_t i = 0; i < body.size(); ++i) body[i] = i % 8 < 4 ? kRed : kYellow;
  WriteImage("body.png", gpu::eImageFileFormat::Png, body, 8, 16, false);
  WriteImage("head.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(36, kGreen), 6, 6, false);
  WriteImage("arm.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(72, kBlue), 6, 12, false);
  // From the origin at pixel (32, 24), half way between its two frames: the
  // body from (-5.75, 8.25) up 16 px and 8 px wide, over pixels 23..30 x
  // 17..32, red on its left half; the head 6 x 6 over 24..29 x 13..18, drawn
  // over the body normally and under it when mirrored; the arm pointing right
  // from (2.25, 0.25), 12 px long and 6 px across, over 35..46 x 22..27.
  // Every edge falls a quarter pixel off the pixel grid.
  const std::string source =
      Bone("body", 16, "body.png", 0, {{-6.25f, 8.25f, 0}, {-5.25f, 8.25f, 0}}) +
      Bone("head", 6, "head.png", 1, {{-5.75f, -5.75f, 0}, {-5.75f, -5.75f, 0}}, "DefaultsortR = -1,") +
      Bone("arm", 12, "arm.png", 2, {{2.25f, 0.25f, -90}, {2.25f, 0.25f, 270}});
  ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(m_Dir.Write("pixels.sbp", bipedtest::Source(source))));

  bones::BipedInstance biped;
  biped.m_Position = math::Vec2(0.5f, 0.5f);
  ASSERT_TRUE(biped.SetAnimation("pixels"));
  ASSERT_TRUE(biped.ReloadSprites());
  biped.SetTime(0.5f);
  const std::vector<uint32_t> plain = Frame(biped);
  biped.SetFlipped(true);
  const std::vector<uint32_t> mirrored = Frame(biped);
  ASSERT_EQ(plain.size(), static_cast<size_t>(kWidth * kHeight));
  ASSERT_EQ(mirrored.size(), plain.size());
  auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y * kWidth + x)]; };

  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } points[] = {
      {24, 25, kRed, "the body's left half"},     {29, 25, kYellow, "the body's right half"},
      {23, 25, kRed, "the body's left edge"},     {22, 25, kBlack, "left of the body"},
      {30, 25, kYellow, "the body's right edge"}, {31, 25, kBlack, "right of the body"},
      {24, 32, kRed, "the body's bottom row"},    {24, 33, kBlack, "below the body"},
      {26, 13, kGreen, "the head's top row"},     {26, 12, kBlack, "above the head"},
      {27, 17, kGreen, "the head over the body"}, {27, 19, kYellow, "the body below the head"},
      {35, 24, kBlue, "the arm's root"},          {46, 24, kBlue, "the arm's tip"},
      {47, 24, kBlack, "past the arm"},           {40, 22, kBlue, "the arm's upper edge"},
      {40, 21, kBlack, "above the arm"},          {40, 27, kBlue, "the arm's lower edge"},
      {40, 28, kBlack, "below the arm"},          {33, 24, kBlack, "between body and arm"},
  };
  for (const auto& p : points) {
    EXPECT_TRUE(Near(at(plain, p.x, p.y), p.colour)) << p.what << " at " << p.x << "," << p.y << ": " << std::hex
                                                     << at(plain, p.x, p.y);
  }
  // Mirrored about x = 32: column c shows column 64 - c, but where the head
  // covered the body the body now covers the head.
  int compared = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 1; x < kWidth; ++x) {
      const bool overlap = x >= 35 && x <= 40 && y >= 17 && y <= 18;
      const uint32_t want = overlap ? at(plain, 64 - x, 20) : at(plain, 64 - x, y);
      ASSERT_TRUE(Near(at(mirrored, x, y), want))
          << x << "," << y << ": " << std::hex << at(mirrored, x, y) << " for " << want;
      ++compared;
    }
  }
  EXPECT_EQ(compared, (kWidth - 1) * kHeight);
  EXPECT_TRUE(Near(at(mirrored, 40, 25), kRed)) << "the body's red half is on its right when mirrored";
  EXPECT_TRUE(Near(at(mirrored, 37, 17), kYellow)) << "the body over the head";
}

}  // namespace
