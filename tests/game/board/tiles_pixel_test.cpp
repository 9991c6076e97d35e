// A 4 x 4 floor drawn on the GL device and read back: each sheet a colour of
// its own, so every cell shows the topmost sheet that covers it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/well.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_sprite.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using uipixeltest::kBackground;

constexpr uint32_t kLayerColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
constexpr uint32_t kIce = 0xFF00FFFFu;
constexpr uint32_t kOoze = 0xFFFF00FFu;

class TilesPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetImageLoadingDeferred(false);
    std::filesystem::create_directories(m_Dir / "tiles");
    auto sheet = [&](const std::string& name, uint32_t colour) {
      WriteImage("tiles/" + name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(360u * 216u, colour), 360, 216,
                 false);
    };
    for (int32_t i = 0; i < 4; ++i) sheet("tile_default_layer_" + std::to_string(i + 1) + ".png", kLayerColours[i]);
    sheet("tile_default_player.png", 0xFF808080u);
    sheet("tileset_ice.png", kIce);
    sheet("tileset_ooze.png", kOoze);
  }
  void TearDown() override {
    board.reset();
    UIPixelTest::TearDown();
  }
  std::unique_ptr<KL3Well> board;
};

TEST_F(TilesPixelTest, AFourByFourFloorShowsItsLayersIceAndOoze) {
  board = std::make_unique<KL3Well>();
  KL3Tiles& tiles = board->m_Tiles;
  tiles.Create(4, 4, false);
  // Row 0: layers 1..4; row 1: cleared floor, a hole, iced layer 2, oozed floor; rows 2 and 3 layer 1.
  for (int32_t x = 0; x < 4; ++x) tiles.GetTile(x, 0)->SetLayer(x + 1, false);
  tiles.GetTile(1, 1)->MakeHole();
  tiles.GetTile(2, 1)->SetLayer(2, false);
  tiles.GetTile(2, 1)->SetIce(true);
  tiles.GetTile(3, 1)->SetOoze(true);
  for (int32_t y = 2; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) tiles.GetTile(x, y)->SetLayer(1, false);
  for (KL3Tile& tile : tiles.m_Tiles) tile.m_SubType = static_cast<int8_t>(1 + (tile.m_X + tile.m_Y) % 3);
  // Cells of 12 x 12 pixels, 8 pixels in from the screen's corner.
  tiles.m_CellSize = math::Vec2(12.0f / uipixeltest::kW, 12.0f / uipixeltest::kH);
  tiles.m_Origin = math::Vec2(8.0f / uipixeltest::kW, 8.0f / uipixeltest::kH);
  const std::vector<uint32_t> pixels = DrawFrame([&] {
    tiles.RenderUnderBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
    tiles.RenderOverBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
    return true;
  });
  auto centre = [&](int32_t x, int32_t y) { return At(pixels, 8 + 12 * x + 6, 8 + 12 * y + 6); };
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(centre(x, 0), kLayerColours[x]) << "layer " << x + 1 << " on top";
  EXPECT_EQ(centre(0, 1), kBackground) << "cleared floor";
  EXPECT_EQ(centre(1, 1), kBackground) << "hole";
  EXPECT_EQ(centre(2, 1), kIce);
  EXPECT_EQ(centre(3, 1), kOoze);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(centre(x, 3), kLayerColours[0]);
  // Every piece of a tile is drawn: its corners too.
  EXPECT_EQ(At(pixels, 8 + 1, 8 + 12 * 3 + 10), kLayerColours[0]);
  EXPECT_EQ(At(pixels, 4, 4), kBackground);
  EXPECT_EQ(At(pixels, 8 + 48 + 2, 20), kBackground) << "right of the floor";
}

}  // namespace
