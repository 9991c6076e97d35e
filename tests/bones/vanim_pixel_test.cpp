// A two-object vector animation drawn on the real device at a fixed time,
// read back and checked texel by texel at the objects' centres and edges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_instance.h"
#include "tests/bones/anim_pixel_support.h"
#include "tests/bones/vanim_support.h"

namespace {

using vanimtest::kQuadIndices;
using vanimtest::Object;
using vanimtest::QuadFrame;

using animtest::kBlack;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

class VAnimPixelTest : public animtest::AnimPixelTest {
 protected:
  void Solid(const std::string& name, uint32_t colour) {
    WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(16, colour), 4, 4, false);
  }

  std::vector<uint32_t> Frame(bones::VAnimInstance& anim) {
    return AnimPixelTest::Frame([&anim] { anim.Render(math::Vec2(0.0f, 0.0f), 1.0f); });
  }
};

TEST_F(VAnimPixelTest, TwoObjectsAtAFixedTime) {
  Solid("red.png", kRed);
  Solid("blue.png", kBlue);
  // Frame 0 keeps both objects in the bottom rows; frame 1 is the one drawn.
  // Stored tenths: -20.25 px -> -20.2, 0.75 -> 0.7, -8.25 -> -8.2, 8.75 ->
  // 8.7, -5.25 -> -5.2, 15.75 -> 15.7. From the origin at pixel (32, 24) the
  // body spans 11.8..32.7 x 15.8..32.7 (pixels 12..32 x 16..32) and the glow
  // 26.8..47.7 x 15.8..32.7 (pixels 27..47 x 16..32). Every edge falls past
  // a pixel's half, so either rasterisation convention covers the same pixels.
  const std::string body =
      Object("body", kQuadIndices, 6, 4,
             {QuadFrame("red.png", 0, -20.25f, 12.75f, 0.75f, 20.75f), QuadFrame("red.png", 0, -20.25f, -8.25f, 0.75f, 8.75f)});
  const std::string glow =
      Object("_glow", kQuadIndices, 6, 4,
             {QuadFrame("blue.png", 1, -5.25f, 12.75f, 15.75f, 20.75f), QuadFrame("blue.png", 1, -5.25f, -8.25f, 15.75f, 8.75f)});
  bones::VAnimFile pack;
  ASSERT_TRUE(vanimtest::Compile(m_Dir, pack, {{"pixels.va1", body + glow}}));
  ASSERT_TRUE(pack.Save(m_Dir / "pixels.p2k"));
  ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / "pixels.p2k", false));

  bones::VAnimInstance anim;
  anim.m_Position = math::Vec2(0.5f, 0.5f);
  anim.m_Flipped = true;  // +x to the right
  ASSERT_TRUE(anim.SetAnimation("pixels"));
  anim.SetTime(1.25f / 30.0f);
  anim.Tick(0.0f);
  const std::vector<uint32_t> p = Frame(anim);
  ASSERT_EQ(p.size(), static_cast<size_t>(kWidth * kHeight));
  auto at = [&p](int x, int y) { return p[static_cast<size_t>(y * kWidth + x)]; };

  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } points[] = {
      {20, 24, kRed, "the body's centre"},
      {12, 24, kRed, "the body's left edge"},
      {11, 24, kBlack, "left of the body"},
      {20, 16, kRed, "the body's top edge"},
      {20, 15, kBlack, "above the body"},
      {20, 32, kRed, "the body's bottom edge"},
      {20, 33, kBlack, "below the body"},
      {40, 24, kBlue, "the glow's centre"},
      {47, 24, kBlue, "the glow's right edge"},
      {48, 24, kBlack, "right of the glow"},
      {40, 16, kBlue, "the glow's top edge"},
      {40, 32, kBlue, "the glow's bottom edge"},
      // The glow adds its light to the body where they overlap.
      {27, 24, kMagenta, "the overlap's left edge"},
      {30, 24, kMagenta, "the overlap's centre"},
      {32, 24, kMagenta, "the overlap's right edge"},
      {33, 24, kBlue, "past the body, in the glow"},
      {26, 24, kRed, "before the glow, in the body"},
      {20, 40, kBlack, "where frame 0 would have drawn"},
  };
  for (const auto& point : points) {
    EXPECT_EQ(at(point.x, point.y), point.colour) << point.what << " at " << point.x << "," << point.y;
  }
  EXPECT_EQ(anim.GetMissingImages(), 0);
  EXPECT_TRUE(anim.GetObjects()[0]->m_Drawn);
  EXPECT_TRUE(anim.GetObjects()[1]->m_Drawn);
}

}  // namespace
