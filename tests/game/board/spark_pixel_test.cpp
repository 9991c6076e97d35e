// A spark stream drawn on the GL device over black: its ribbon glows along
// the trail's middle, fades toward both sides within its width, and fades out
// toward the tail, as the generated ribbon picture has it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/well_sfx.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int32_t kW = 1366, kH = 768;

class SparkPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.StartScreen(kW, kH);
    if (HasFatalFailure()) return;
    gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(kW), static_cast<float>(kH));
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ui::SpriteSet::Instance().Clear();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", true));
  }
  void TearDown() override {
    ui::SpriteSet::Instance().Clear();
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    vfs::VFS::Instance().UnmountAll();
  }

  rendertest::ProgramDevice device;
};

TEST_F(SparkPixelTest, TheRibbonIsBrightAlongItsMiddleAndFadesToItsSidesAndTail) {
  // A straight white stream along the screen's middle row, its head halfway.
  KL3SparkStream stream(math::Vec2(0.2f, 0.5f), math::Vec2(0.8f, 0.5f), 1, 1.0f, 0xFFFFFFFFu);
  stream.m_Particles[0].m_Amplitude = 0.0f;
  stream.m_Particles[0].m_Speed = 1.0f;
  stream.m_Width = 30.0f;  // 30 pixels each side of the middle at the reference size
  stream.m_Elapsed = 0.5f;

  ASSERT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->SetDefaultTextureStages();
  device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  stream.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  device.graphics->EndScene();
  const std::vector<uint32_t> screen = device.ReadBack();
  ASSERT_EQ(screen.size(), size_t{kW} * kH);
  // The green channel: the ribbon is white, the clear black.
  const auto at = [&](double x, int32_t dy) {
    const size_t px = static_cast<size_t>(x * kW), py = static_cast<size_t>(kH / 2 + dy);
    return static_cast<int>((screen[py * kW + px] >> 8) & 0xFFu);
  };
  // The head at x 0.5; the trail's 15 points 0.02 of the time apart reach
  // back to x 0.332. Near the head:
  const int middle = at(0.46, 0);
  EXPECT_GT(middle, 150) << "a bright core";
  const struct {
    double x;
    int32_t dy;
  } dim[] = {
      {0.46, 13}, {0.46, -13}, {0.42, 13}, {0.42, -13}, {0.345, 0},
  };
  // At the sides of the head and at the tail: dim.
  for (const auto &d : dim) EXPECT_LT(at(d.x, d.dy), middle * 2 / 5) << d.x << "," << d.dy;
  // Between, neither cut off nor flat: half way to a side, half way along.
  const int side = at(0.46, 7), along = at(0.40, 0);
  EXPECT_GT(side, 10);
  EXPECT_LT(side, middle);
  EXPECT_GT(along, 10);
  EXPECT_LT(along, middle);
  EXPECT_EQ(at(0.46, 24), 0) << "nothing past the ribbon's width";
  EXPECT_EQ(at(0.52, 0), 0) << "nothing ahead of the head";
}

}  // namespace
