// The game's sample sprite set from the packed archive, drawn on the device:
// a frame of the animated sheet, the clipped picture and a turned mirrored
// one, read back texel by texel at centres and edges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfs/vfs.h"
#include "tests/render/texture_test_support.h"

namespace {

using math::Vec2;

class SpriteContentTest : public rendertest::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
    ui::SpriteSet::Instance().Clear();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/sprites.lua", true));
  }
  void TearDown() override {
    ui::SpriteSet::Instance().Clear();
    ui::UIManager::Instance().m_CurrentLanguage = "english";
    vfs::VFS::Instance().UnmountAll();
    InstanceTest::TearDown();
  }

  // One frame with the sprite drawn by the given call, point-sampled.
  template <typename Draw>
  std::vector<uint32_t> Frame(Draw draw) {
    EXPECT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    graphics->SetDefaultTextureStages();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    graphics->SetLinearFilteringFlag(true);
    graphics->SetLinearFiltering(false, 0);
    EXPECT_TRUE(draw());
    graphics->SetTexture(0, nullptr);
    std::vector<uint32_t> pixels = ReadBack();
    graphics->EndScene();
    return pixels;
  }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * kWidth + size_t(x)]; }

  struct Probe {
    int x, y;
    uint32_t colour;
  };
  void ExpectProbes(const std::vector<uint32_t>& pixels, std::initializer_list<Probe> probes, const char* what) {
    ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
    for (const Probe& p : probes) EXPECT_EQ(At(pixels, p.x, p.y), p.colour) << what << " at " << p.x << "," << p.y;
  }
};

TEST_F(SpriteContentTest, TheSampleSetRegistersEverySprite) {
  ui::SpriteSet& set = ui::SpriteSet::Instance();
  for (const char* name : {"walk", "gem", "arrow_mirrored", "badge", "banner"}) EXPECT_NE(set.Find(name), nullptr) << name;
  EXPECT_EQ(set.Find("walk")->m_FrameCount, 8);
  EXPECT_EQ(set.Find("banner")->GetImagePath(), "english/banner.png");
  ui::UIManager::Instance().m_CurrentLanguage = "german";
  EXPECT_EQ(set.Find("banner")->GetImagePath(), "german/banner.png");
  EXPECT_TRUE(set.Find("badge")->m_Image->GetSurface()->m_Keep);
}

TEST_F(SpriteContentTest, SheetFrameClippedAndTurnedSpritesDrawTheirExactTexels) {
  ui::UISprite walk;
  ASSERT_TRUE(walk.Set("walk", Vec2(-1, -1), Vec2(-1, -1), false));
  walk.Setup(Vec2(0, 0), Vec2(1, 1), 0.0f, 0xFFFFFFFFu);
  walk.m_PointFiltering = true;
  walk.SetAnimTime(5.0f / 8.0f);  // frame 5: column 1 of the second row, cyan
  walk.Tick(0.0f);
  // The 16 x 16 frame over 64 x 48: each texel 4 x 3 pixels, the border dark.
  ExpectProbes(Frame([&] { return walk.Render(); }),
               {{32, 24, 0xFF00FFFFu}, {4, 3, 0xFF00FFFFu}, {59, 44, 0xFF00FFFFu}, {0, 0, 0xFF202020u},
                {63, 47, 0xFF202020u}, {2, 24, 0xFF202020u}, {62, 24, 0xFF202020u}},
               "sheet frame");

  ui::UISprite gem;
  ASSERT_TRUE(gem.Set("gem", Vec2(-1, -1), Vec2(-1, -1), false));
  gem.Setup(Vec2(0, 0), Vec2(1, 1), 0.0f, 0xFFFFFFFFu);
  gem.m_PointFiltering = true;
  // The magenta margin is clipped away: blue to the edges, yellow in the middle.
  ExpectProbes(Frame([&] { return gem.Render(); }),
               {{32, 24, 0xFFFFFF00u}, {0, 0, 0xFF0000FFu}, {63, 0, 0xFF0000FFu}, {0, 47, 0xFF0000FFu},
                {63, 47, 0xFF0000FFu}},
               "clipped sprite");

  ui::UISprite arrow;
  ASSERT_TRUE(arrow.Set("arrow_mirrored", Vec2(-1, -1), Vec2(-1, -1), false));
  arrow.Setup(Vec2(0.5f, 0.5f), Vec2(1, 1), 180.0f, 0xFFFFFFFFu);
  arrow.m_PointFiltering = true;
  // Mirrored it is blue on the left; half a turn puts red back on the left.
  ExpectProbes(Frame([&] { return arrow.RenderRotated(); }),
               {{2, 24, 0xFFFF0000u}, {29, 2, 0xFFFF0000u}, {61, 24, 0xFF0000FFu}, {34, 45, 0xFF0000FFu},
                {32, 24, 0xFFFFFFFFu}},
               "turned sprite");
  // Unrotated the position is the top-left corner: the quarter above and left stays cleared.
  ExpectProbes(Frame([&] { return arrow.Render(); }), {{2, 2, 0xFF000000u}, {30, 22, 0xFF000000u}, {34, 26, 0xFF0000FFu}},
               "placed at the centre");
}

}  // namespace
