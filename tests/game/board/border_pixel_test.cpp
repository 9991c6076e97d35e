// The sample frames around boards on the GL device, drawn with the packed
// content's pieces at one texel a pixel: "wall1" around a 3 x 3 board with a
// hole in its middle, ringed by empty cells, where each frame cell shows its
// piece's stone and the board's own cells only the floor; and "wall2" around
// a 5 x 4 board with holes, against a reference image composed from the
// pieces' pictures over the floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/border.h"
#include "demos/bms/board/well.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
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
    device.StartScreen(kSide, kSide);
    if (HasFatalFailure()) return;
    ui::SetImageLoadingDeferred(false);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("borders/sprites.lua", false));
  }
  // Floor tiles from text, '#' floor and anything else a hole, one cell a
  // fifth of the screen.
  void MakeBoard(const std::vector<std::string>& rows) {
    board = std::make_unique<KL3Well>();
    KL3Tiles& tiles = board->m_Tiles;
    const int32_t w = static_cast<int32_t>(rows[0].size()), h = static_cast<int32_t>(rows.size());
    tiles.Create(w, h, false);
    tiles.m_CellSize = math::Vec2(1.0f / kCells, 1.0f / kCells);
    for (KL3Tile& tile : tiles.m_Tiles) {
      if (rows[static_cast<size_t>(tile.m_Y)][static_cast<size_t>(tile.m_X)] == '#') {
        tile.SetLayer(1, false);
        tile.m_SubType = 1;
      } else {
        tile.MakeHole();
      }
    }
    board->CreateEmpty(w, h, 0, tiles.m_CellSize);
  }
  void TearDown() override {
    border.reset();
    board.reset();
    ui::SpriteSet::Instance().Clear();
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    gametest::DropArchivePanels();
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
  MakeBoard({".....", ".###.", ".#.#.", ".###.", "....."});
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

// A piece's picture, decoded once.
struct Picture {
  uint32_t m_Width = 0, m_Height = 0;
  std::vector<uint32_t> m_Texels;
};

Picture LoadPicture(const std::string& path) {
  Picture out;
  util::MemoryReader file;
  EXPECT_TRUE(vfs::VFS::Instance().GetFile(path, file)) << path;
  gpu::DecodedImage image;
  if (!gpu::DecodeImage(file.m_Data, static_cast<uint32_t>(file.m_Size), path, &image)) {
    ADD_FAILURE() << path;
    return out;
  }
  out.m_Width = image.m_Width;
  out.m_Height = image.m_Height;
  out.m_Texels = rendertest::Texels(image);
  return out;
}

// Source over destination, one channel at a time.
uint32_t Blend(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  uint32_t out = 0xFF000000u;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
    out |= ((s * a + d * (255u - a) + 127u) / 255u) << shift;
  }
  return out;
}

bool Close(uint32_t a, uint32_t b) {
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    const int32_t d = static_cast<int32_t>((a >> shift) & 0xFFu) - static_cast<int32_t>((b >> shift) & 0xFFu);
    if (d > 3 || d < -3) return false;
  }
  return true;
}

TEST_F(BorderPixelTest, ASecondSetFramesABoardWithHolesAsItsReferenceImageShows) {
  // Holes in a corner, inside the board and along the bottom; the top-left
  // hole touches the board only diagonally.
  MakeBoard({"..###", ".##.#", "#####", "#.#.."});
  const std::vector<uint32_t> floor = Draw(false);
  border = std::make_unique<KL3Border>(board.get(), "wall2");
  border->Rebuild();
  const std::vector<uint32_t> framed = Draw(true);

  // The reference: each frame cell's pieces, in their drawing order, over the floor.
  std::vector<uint32_t> reference(floor.size());
  for (size_t i = 0; i < floor.size(); ++i) reference[i] = floor[i] | 0xFF000000u;
  int32_t pieces = 0;
  for (int32_t cy = 0; cy < board->GetHeight(); ++cy)
    for (int32_t cx = 0; cx < board->GetWidth(); ++cx) {
      const wx::WXBorder::Cell* cell = border->GetCell(cx, cy);
      for (int32_t n : cell->m_Pieces) {
        if (cell->m_Mask == 0 || n == 0) break;
        ++pieces;
        const Picture piece = LoadPicture("borders/wall2_" + border->GetPieceName(n) + ".png");
        ASSERT_EQ(piece.m_Width, static_cast<uint32_t>(kCell));
        for (int32_t y = 0; y < kCell; ++y)
          for (int32_t x = 0; x < kCell; ++x) {
            uint32_t& out = reference[static_cast<size_t>(cy * kCell + y) * kSide + cx * kCell + x];
            out = Blend(out, piece.m_Texels[static_cast<size_t>(y) * kCell + x]);
          }
      }
    }
  EXPECT_EQ(pieces, 7) << "seven holes, a piece each";
  EXPECT_EQ(border->GetPieceName(border->GetCell(0, 0)->m_Pieces[0]), "edge_br");
  EXPECT_EQ(border->GetPieceName(border->GetCell(3, 1)->m_Pieces[0]), "closed");

  // A pixel matches when the reference shows its colour there or beside it
  // (texel centres may fall half a pixel either way).
  int32_t mismatched = 0, framePixels = 0;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const uint32_t drawn = At(framed, x, y);
      if (drawn != At(floor, x, y)) ++framePixels;
      bool ok = false;
      for (int32_t dy = -1; dy <= 1 && !ok; ++dy)
        for (int32_t dx = -1; dx <= 1 && !ok; ++dx) {
          const int32_t rx = x + dx, ry = y + dy;
          ok = rx >= 0 && ry >= 0 && rx < kSide && ry < kSide &&
               Close(drawn, reference[static_cast<size_t>(ry) * kSide + rx]);
        }
      if (!ok) ++mismatched;
    }
  EXPECT_EQ(mismatched, 0);
  EXPECT_GT(framePixels, kCell * kCell) << "the frame shows";
  if (mismatched != 0 || HasFailure()) {
    WriteImage("drawn.png", gpu::eImageFileFormat::Png, framed, kSide, kSide, false);
    WriteImage("reference.png", gpu::eImageFileFormat::Png, reference, kSide, kSide, false);
    ADD_FAILURE() << "images kept in " << m_Dir.Path();
  }
}

}  // namespace
