// The sample frame "wall1" around a board on the GL device: a 3 x 3 board
// with a hole in its middle, ringed by empty cells, drawn with the packed
// content's pieces at one texel a pixel. Each frame cell shows its piece's
// stone where the piece has it and nothing elsewhere; the board's own cells
// look as the floor alone draws them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/kl3_border.h"
#include "demos/bms/kl3_well.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content_archive.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int32_t kCell = 64, kCells = 5, kSide = kCell * kCells;
constexpr uint32_t kBackground = 0xFF000000u;

class BorderPixelTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    device.host.clientWidth = device.host.gameWidth = kSide;
    device.host.clientHeight = device.host.gameHeight = kSide;
    device.Start(kSide, kSide);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kSide, kSide);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    ui::SetImageLoadingDeferred(false);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("borders/sprites.lua", false));

    board = std::make_unique<KL3Well>();
    KL3Tiles& tiles = board->m_Tiles;
    tiles.Create(kCells, kCells, false);
    tiles.m_CellSize = math::Vec2(1.0f / kCells, 1.0f / kCells);
    for (KL3Tile& tile : tiles.m_Tiles) {
      const bool inner = tile.m_X >= 1 && tile.m_X <= 3 && tile.m_Y >= 1 && tile.m_Y <= 3;
      if (inner && !(tile.m_X == 2 && tile.m_Y == 2)) {
        tile.SetLayer(1, false);
        tile.m_SubType = 1;
      } else {
        tile.MakeHole();
      }
    }
    board->CreateEmpty(kCells, kCells, 0, tiles.m_CellSize);
  }
  void TearDown() override {
    border.reset();
    board.reset();
    ui::SpriteSet::Instance().Clear();
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    vfs::VFS::Instance().RemoveArchive(gametest::ContentArchive());
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
  }
  std::vector<uint32_t> Draw(bool withBorder) {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(kBackground, 1.0f, 0, true, true, true);
    board->m_Tiles.RenderUnderBlocks(math::Vec2(0.0f, 0.0f), 1.0f);
    if (withBorder) border->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    device.graphics->EndScene();
    return device.ReadBack();
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y) * kSide + x] | 0xFF000000u;
  }
  // The pixel at (x, y) inside cell (cx, cy) against the piece's texels at and
  // next to (x, y): opaque stone shows as itself, clear texels leave the background.
  void ExpectPiece(const std::vector<uint32_t>& pixels, int32_t cx, int32_t cy, const std::string& piece, int32_t x,
                   int32_t y) {
    const std::string path = "borders/wall1_" + piece + ".png";
    const uint32_t drawn = At(pixels, cx * kCell + x, cy * kCell + y);
    const uint32_t texel = gametest::ArchiveTexel(path, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if ((texel >> 24) == 0) {
      EXPECT_EQ(drawn, kBackground) << piece << " at " << x << "," << y << " is clear";
      return;
    }
    bool near = false;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        near = near || drawn == (gametest::ArchiveTexel(path, static_cast<uint32_t>(x + dx),
                                                        static_cast<uint32_t>(y + dy)) | 0xFF000000u);
    EXPECT_TRUE(near) << piece << " at " << x << "," << y << ": drew " << std::hex << drawn << ", texel " << texel;
  }

  rendertest::ProgramDevice device;
  std::unique_ptr<KL3Well> board;
  std::unique_ptr<KL3Border> border;

 private:
  std::filesystem::path m_Previous;
};

TEST_F(BorderPixelTest, TheRingAndTheHoleShowTheirPiecesAndTheBoardCellsOnlyTheFloor) {
  const std::vector<uint32_t> floor = Draw(false);
  border = std::make_unique<KL3Border>(board.get(), "wall1");
  border->Rebuild();
  const std::vector<uint32_t> framed = Draw(true);

  struct Cell {
    int32_t x, y;
    const char* piece;
  };
  for (const Cell& c : {Cell{0, 0, "edge_br"}, Cell{4, 0, "edge_bl"}, Cell{0, 4, "edge_tr"}, Cell{4, 4, "edge_tl"},
                        Cell{2, 0, "b"}, Cell{2, 4, "t"}, Cell{0, 2, "r"}, Cell{4, 2, "l"}, Cell{2, 2, "closed"}}) {
    // The middle, the four side midpoints and the four corners, a few texels in.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {32, 32}, {32, 4}, {32, 59}, {4, 32}, {59, 32}, {4, 4}, {59, 4}, {4, 59}, {59, 59}}) {
      ExpectPiece(framed, c.x, c.y, c.piece, x, y);
    }
  }
  int32_t differing = 0;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const int32_t cx = x / kCell, cy = y / kCell;
      const bool boardCell = cx >= 1 && cx <= 3 && cy >= 1 && cy <= 3 && !(cx == 2 && cy == 2);
      if (boardCell && At(framed, x, y) != At(floor, x, y)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "the frame stays off the board's cells";
  EXPECT_NE(At(floor, kCell + 32, kCell + 32), kBackground) << "the floor is drawn under the frame's neighbours";
}

}  // namespace
