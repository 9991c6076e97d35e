// A seeded particle system drawn on the GL device after a fixed number of
// steps, read back and checked texel by texel: inside each particle's quad
// its group's colour, just past its sides and ends the cleared background.
// The expected points come from the simulation's own particle positions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "tests/render/texture_test_support.h"

namespace {

using math::Vec2;
using part2d::Part2D;
using part2d::Part2DGroup;
using part2d::Particle;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kBackground = 0xFF000000u;

class Part2DPixelTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    ASSERT_EQ(Graphics::Screen().m_Width, uint32_t(kWidth));
    ASSERT_EQ(Graphics::Screen().m_Height, uint32_t(kHeight));
    num::Random::Instance().Seed(2024);
    std::srand(2024);
    const std::vector<uint32_t> white(64, 0xFFFFFFFFu);
    WriteImage("white.png", gpu::eImageFileFormat::Png, white, 8, 8, false);
  }
  void TearDown() override {
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }

  rendertest::ProgramDevice device;

 private:
  std::filesystem::path m_Previous;
};

struct Probe {
  float x, y;  // pixels
  uint32_t colour;
};

// Where a particle's quad lies in pixels, as the line-quad builder places it:
// from one end to the other along the motion, and half the width across it.
struct QuadInPixels {
  Vec2 centre, along, across;
};

QuadInPixels Place(const Particle& p) {
  const float t = p.life.GetProgress();
  const Vec2 size = p.startSize + p.sizeChange * t;
  const Vec2 axis = p.direction * (size.y * 0.5f);  // no stretch in this file
  Vec2 n(-axis.y, axis.x);
  n.Normalize();
  QuadInPixels q;
  q.centre = Vec2(p.position.x * kWidth, p.position.y * kHeight);
  q.along = Vec2(axis.x * kWidth, axis.y * kHeight);
  q.across = n * (size.x * 0.5f * kWidth);
  return q;
}

TEST_F(Part2DPixelTest, SeededSystemDrawsEachParticleAtItsSimulatedPlace) {
  // Two groups of different colours and forces; quads of 0.1 of the width,
  // big enough that points 40 % inside and outside them are whole pixels off.
  m_Dir.Write("pair.p2d",
              "Part2D = {\n"
              " { Image = 'white.png', MaxC = 2, GenRate = 0.1, LockRect = 1, FuzzyBirth = { 0.35, 0.3 },\n"
              "   SizeFromMin = { 0.1, 0.1 }, SizeFromMax = { 0.1, 0.1 }, SizeToMin = { 0.1, 0.1 },\n"
              "   SizeToMax = { 0.1, 0.1 }, Lifespan = { 10, 10 }, MinSpeed = { -0.1, -0.1 }, MaxSpeed = { 0.1, 0.1 },\n"
              "   Color = { { 1, 0, 0, 1 } }, Forces = { { Type = 'linear', Force = { 0, 0.2 } } } },\n"
              " { Image = 'white.png', MaxC = 2, GenRate = 0.1, LockRect = 1, FuzzyBirth = { 0.35, 0.3 },\n"
              "   SizeFromMin = { 0.1, 0.1 }, SizeFromMax = { 0.1, 0.1 }, SizeToMin = { 0.1, 0.1 },\n"
              "   SizeToMax = { 0.1, 0.1 }, Lifespan = { 10, 10 }, MinSpeed = { -0.1, -0.1 }, MaxSpeed = { 0.1, 0.1 },\n"
              "   Color = { { 0, 1, 1, 1 } }, Forces = { { Type = 'attractor', Magnitude = 0.3 } } },\n"
              "}\n");
  Part2D sys;
  ASSERT_TRUE(sys.Load("pair.p2d"));
  ASSERT_EQ(sys.GroupCount(), 2);
  sys.m_Origin = Vec2(0.5f, 0.5f);
  for (int step = 0; step < 45; ++step) {
    sys.Emit(1.0f / 60.0f, sys.m_Origin, Vec2(), false);
    sys.Update(1.0f / 60.0f);
  }

  std::vector<QuadInPixels> quads;
  std::vector<uint32_t> colours;
  const uint32_t groupColour[2] = {0xFFFF0000u, 0xFF00FFFFu};
  for (int g = 0; g < 2; ++g) {
    const Part2DGroup& group = *sys.GetGroup(g);
    for (int32_t i = 0; i < group.m_MaxC; ++i) {
      if (!group.GetParticles()[i].alive) continue;
      quads.push_back(Place(group.GetParticles()[i]));
      colours.push_back(groupColour[g]);
    }
  }
  ASSERT_EQ(quads.size(), 4u) << "every group filled";

  // Points of one quad are checked where no other quad comes near them.
  const float reach = 0.1f * kWidth * 1.5f;
  auto clear = [&](size_t self, const Vec2& at) {
    for (size_t k = 0; k < quads.size(); ++k) {
      if (k != self && (quads[k].centre - at).Length() < reach) return false;
    }
    return at.x >= 1 && at.y >= 1 && at.x < kWidth - 1 && at.y < kHeight - 1;
  };
  std::vector<Probe> probes;
  for (size_t k = 0; k < quads.size(); ++k) {
    const QuadInPixels& q = quads[k];
    const Vec2 points[] = {q.centre,
                           q.centre + q.across * 0.6f,
                           q.centre - q.across * 0.6f,
                           q.centre + q.along * 0.6f,
                           q.centre - q.along * 0.6f,
                           q.centre + q.across * 1.4f,
                           q.centre - q.across * 1.4f,
                           q.centre + q.along * 1.4f,
                           q.centre - q.along * 1.4f};
    for (int p = 0; p < 9; ++p) {
      if (clear(k, points[p])) probes.push_back({points[p].x, points[p].y, p < 5 ? colours[k] : kBackground});
    }
  }
  ASSERT_GE(probes.size(), 9u) << "enough particles stand apart";

  ASSERT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->SetDefaultTextureStages();
  device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
  sys.Render(Vec2(), 1.0f);
  device.graphics->SetTexture(0, nullptr);
  device.graphics->EndScene();
  const std::vector<uint32_t> pixels = device.ReadBack();
  ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);

  int inside = 0, outside = 0;
  for (const Probe& p : probes) {
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    const uint32_t got = pixels[size_t(y) * kWidth + size_t(x)];
    // The cleared buffer's alpha is the driver's: the background is checked by its colour.
    if (p.colour == kBackground) {
      EXPECT_EQ(got & 0x00FFFFFFu, kBackground & 0x00FFFFFFu) << "at " << x << "," << y;
    } else {
      EXPECT_EQ(got, p.colour) << "at " << x << "," << y;
    }
    (p.colour == kBackground ? outside : inside) += 1;
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

}  // namespace
