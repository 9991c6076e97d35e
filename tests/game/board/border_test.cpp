// The game board's frame without a display: which cells the controller calls
// playing field and frame, read from the floor tile grid, and the pieces the
// border gives a board with holes.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/board/border.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

using tiletest::TilesTest;

// Builds boards from rows of text and checks the frame at two levels: the controller's yes-or-no
// answers for single cells, then the piece names the border holds after a rebuild. Board makes the
// grid and punches the holes, and Pieces turns one cell's result into a string to compare.
class BorderTest : public TilesTest {
 protected:
  // Tiles from text: '#' floor, anything else a hole.
  KL3Well& Board(const std::vector<std::string>& rows) {
    // The first row sets the width, so no later row may be shorter.
    KL3Well& b = MakeBoard(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < b.GetHeight(); ++y)
      for (int32_t x = 0; x < b.GetWidth(); ++x)
        if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#') Tile(x, y).MakeHole();
    return b;
  }
  static std::string Pieces(const KL3Border& border, int32_t x, int32_t y) {
    const wx::WXBorder::Cell* cell = border.GetCell(x, y);
    std::string out;
    for (int32_t n : cell->m_Pieces) {
      // A zero ends the piece list, and a zero mask means the cell has no pieces whatever the list
      // holds, so both read as an empty string.
      if (cell->m_Mask == 0 || n == 0) break;
      out += (out.empty() ? "" : " ") + border.GetPieceName(n);
    }
    return out;
  }
};

TEST_F(BorderTest, TheControllerReadsPlayingFieldAndFrameFromTheTiles) {
  KL3Well& b = Board({"#..", "...", "..#", ".#."});
  Tile(2, 2).SetLayer(3, false);
  KL3BorderController c(&b, "wall1");
  EXPECT_EQ(c.GetWidth(), 3);
  EXPECT_EQ(c.GetHeight(), 4);
  EXPECT_EQ(c.GetBorderName(), "wall1");
  EXPECT_EQ(c.GetFlags(), 0);
  EXPECT_FLOAT_EQ(c.GetCellSize().x, b.m_CellSize.x);
  EXPECT_FLOAT_EQ(c.GetCellPosition(2, 1).y, b.GetCellPosition(2, 1).y);

  EXPECT_TRUE(c.IsBoardCell(0, 0)) << "cleared floor";
  EXPECT_TRUE(c.IsBoardCell(2, 2)) << "layered floor";
  EXPECT_FALSE(c.IsBorderCell(0, 0)) << "playing field is never frame";
  EXPECT_FALSE(c.IsBoardCell(1, 0));
  EXPECT_FALSE(c.IsBoardCell(-1, 0)) << "outside the grid";
  EXPECT_TRUE(c.IsBorderCell(-1, -1)) << "outside, diagonal to a playable corner";
  EXPECT_TRUE(c.IsBorderCell(1, 2)) << "a hole beside playing field";
  // Its floor neighbours are (0, 0) and (2, 2); the four cells sharing a side with it are holes.
  EXPECT_TRUE(c.IsBorderCell(1, 1)) << "diagonal neighbours only";
  EXPECT_FALSE(c.IsBorderCell(2, 0)) << "a hole among holes";
  EXPECT_FALSE(c.IsBorderCell(5, 5));
}

TEST_F(BorderTest, ABoardRingedByHolesIsFramedAndAnEnclosedHoleIsClosed) {
  Board({".....", ".###.", ".#.#.", ".###.", "....."});
  KL3Border border(board.get(), "wall1");
  EXPECT_EQ(border.m_SetName, "wall1");
  EXPECT_EQ(border.m_Width, 5);
  border.Rebuild();
  EXPECT_EQ(Pieces(border, 2, 2), "closed");
  // The name tells where the floor lies from the hole: (0, 0) has only (1, 1), to its bottom
  // right, while (2, 0) below has a row of floor under it, hence "b".
  EXPECT_EQ(Pieces(border, 0, 0), "edge_br");
  EXPECT_EQ(Pieces(border, 4, 0), "edge_bl");
  EXPECT_EQ(Pieces(border, 0, 4), "edge_tr");
  EXPECT_EQ(Pieces(border, 4, 4), "edge_tl");
  EXPECT_EQ(Pieces(border, 2, 0), "b");
  EXPECT_EQ(Pieces(border, 2, 4), "t");
  EXPECT_EQ(Pieces(border, 0, 2), "r");
  EXPECT_EQ(Pieces(border, 4, 2), "l");
  EXPECT_EQ(Pieces(border, 1, 1), "");

  // A floor tile turned into a hole is framed after the next rebuild.
  Tile(1, 1).MakeHole();
  border.Rebuild();
  // Floor remains to the right at (2, 1) and below at (1, 2).
  EXPECT_EQ(Pieces(border, 1, 1), "corner_br");
  EXPECT_EQ(Pieces(border, 0, 0), "") << "nothing playable around it any more";
}

}  // namespace
