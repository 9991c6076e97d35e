// The minimap of the tall "wall2" sample level on the GL device, from the
// packed archive: its capture holds the floor, the outline of the holes in
// the corners and the middle, and nothing beside the board; on screen the
// capture fills the map's rectangle with the cage and exit icons on top,
// drawn in the frame's scene though the map ticks before it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/minimap.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/image_cache.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/content/content_archive.h"
#include "tests/render/render_test_support.h"

namespace {

using math::Vec2;

constexpr int32_t kW = 1366, kH = 768;
constexpr int32_t kLevel = 9;  // levels/level08.lua: 9 x 20, holes at the corners and (4, 10), (4, 11)

class MinimapPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.StartScreen(kW, kH);
    if (HasFatalFailure()) return;
    gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(kW), static_cast<float>(kH));
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ui::SpriteSet::Instance().Clear();
    KL3Utils::SetHost(&host);
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua", "walkers/sprites.lua",
                            "ui_img/minimap_sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    KL3WalkerData::Instance().LoadData();
  }
  void TearDown() override {
    map.reset();
    board.reset();
    wx::WXBlockVis::ClearPool();
    part2d::Part2DCache::Instance().Clear();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    ui::SpriteSet::Instance().Clear();
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    KL3Utils::SetHost(nullptr);
    vfs::VFS::Instance().UnmountAll();
  }

  // The middle texel of a generated picture.
  static uint32_t Middle(const std::string& path, uint32_t side) {
    return gametest::ArchiveTexel(path, side / 2, side / 2) | 0xFF000000u;
  }
  static void ExpectNear(uint32_t got, uint32_t want, const std::string& where) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((got >> shift) & 0xFFu), b = static_cast<int>((want >> shift) & 0xFFu);
      EXPECT_NEAR(a, b, 12) << where << std::hex << " got " << got << " want " << want;
    }
  }

  tiletest::ConstantsHost host;
  rendertest::ProgramDevice device;
  std::unique_ptr<KL3Well> board;
  std::unique_ptr<KL3WellMap> map;
};

TEST_F(MinimapPixelTest, TheCaptureHoldsFloorAndOutlineAndTheScreenShowsItWithIcons) {
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(kLevel));
  ASSERT_EQ(board->GetWidth(), 9);
  ASSERT_EQ(board->GetHeight(), 20);
  ASSERT_NE(board->m_Player, nullptr) << "the icons are drawn with a hero on the board";
  map = std::make_unique<KL3WellMap>(board.get(), nullptr);
  map->m_Enabled = true;
  map->Build();
  ASSERT_EQ(map->GetCell(0, 0), KL3WellMap::eCell::Outline);
  ASSERT_EQ(map->GetCell(4, 10), KL3WellMap::eCell::Outline);
  ASSERT_EQ(map->GetCell(2, 5), KL3WellMap::eCell::Floor);

  // One frame as the game runs it: the widgets tick before the scene opens,
  // where the device draws nothing, so the floor goes into the capture as the
  // map is drawn.
  map->Tick(0.0f);
  ImageCache* capture = map->GetCapture();
  ASSERT_NE(capture, nullptr);
  EXPECT_FALSE(capture->m_Valid) << "nothing drawn outside the scene";
  ASSERT_TRUE(device.graphics->BeginScene());
  device.graphics->SetDefaultRenderStates();
  device.graphics->SetDefaultTextureStages();
  device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
  map->Render();
  device.graphics->EndScene();
  ASSERT_EQ(map->GetCapture(), capture);
  ASSERT_TRUE(capture->m_Valid);
  const std::vector<uint32_t> screen = device.ReadBack();
  ASSERT_EQ(screen.size(), size_t{kW} * kH);

  const uint32_t floor = Middle("ui_img/minimap/map_inside.png", 16);
  const uint32_t outline = Middle("ui_img/minimap/map_edge.png", 16);

  // The capture: 1024 / 20 pixels a cell, the board in its left part.
  std::unique_ptr<uint32_t[]> pixels(capture->GetPixels());
  ASSERT_NE(pixels, nullptr);
  const float cell = map->GetScale() * Graphics::Instance()->GetScale();
  EXPECT_FLOAT_EQ(cell, 1024.0f / 20.0f);
  const auto texel = [&](float cx, float cy) {
    const size_t x = static_cast<size_t>(cx * cell), y = static_cast<size_t>(cy * cell);
    return pixels[y * capture->m_Width + x];
  };
  ExpectNear(texel(2.5f, 5.5f) | 0xFF000000u, floor, "floor in the capture");
  ExpectNear(texel(8.5f, 15.5f) | 0xFF000000u, floor, "floor near the bottom right");
  ExpectNear(texel(0.5f, 0.5f) | 0xFF000000u, outline, "the corner hole");
  ExpectNear(texel(4.5f, 10.5f) | 0xFF000000u, outline, "the middle hole");
  EXPECT_GT(texel(2.5f, 5.5f) >> 24, 0xF0u) << "floor is opaque";
  EXPECT_EQ(texel(9.5f, 5.5f), 0u) << "beside the board the capture stays clear";

  // The screen: the capture stretched over the map's rectangle, icons on top.
  const Vec2 step = map->GetStep();
  const auto at = [&](float cx, float cy) {
    const Vec2 p = map->GetTopLeft() + Vec2(cx * step.x, cy * step.y);
    const size_t x = static_cast<size_t>(p.x * kW), y = static_cast<size_t>(p.y * kH);
    return screen[y * kW + x] | 0xFF000000u;
  };
  ExpectNear(at(2.5f, 5.5f), floor, "floor on screen");
  ExpectNear(at(4.5f, 10.5f), outline, "the middle hole on screen");
  ExpectNear(at(9.5f, 5.5f), 0xFF000000u, "beside the board");
  // The cages and the exit are 2 x 2 blocks: their icons sit on the middle corner.
  ExpectNear(at(8.0f, 7.0f), Middle("ui_img/minimap/map_exit.png", 32), "the cage's icon, block at (7, 6)");
  ExpectNear(at(4.0f, 1.0f), Middle("ui_img/minimap/map_entrance.png", 32), "the exit's icon, block at (3, 0)");
}

}  // namespace
