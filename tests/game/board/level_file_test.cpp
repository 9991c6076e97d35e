// The game board's level files: the written text against a kept copy, the
// round trip, the older layout, and how the tile data decides the board.

#include <gtest/gtest.h>

#include <string>

#include "tests/game/board/tiles_fixture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using tiletest::TilesTest;

// A 3 x 3 board: a 2 x 2 block in the corner, one token, layered, webbed,
// iced and oozed tiles and a hole, and a border name that needs escaping.
void MakeHandMadeBoard(KL3Well& board) {
  // The 2 x 2 block placed later at (0, 0) covers this tile, (1, 0) and (0, 1), so the layer,
  // subtype and web set here must survive the file from under a block.
  board.m_Tiles.GetTile(0, 0)->SetLayer(2, false);
  board.m_Tiles.GetTile(1, 0)->m_SubType = 3;
  board.m_Tiles.GetTile(2, 0)->MakeHole();
  board.m_Tiles.GetTile(0, 1)->SetWeb(true);
  board.m_Tiles.GetTile(1, 2)->SetIce(true);
  board.m_Tiles.GetTile(2, 2)->SetOoze(true);
  board.m_Tiles.GetTile(2, 1)->SetLayer(4, false);
  // In memory the name is stone "old" set\a. Written as it stands, its quotes would end a quoted
  // Lua string early and its backslash would start an escape.
  board.m_BorderName = "stone \"old\" set\\a";
}

// The written file is first compared as text with the kept copy, then loaded into a second board
// and compared field by field. A change of layout fails the first half even if the loader still
// understands it.
TEST_F(TilesTest, AHandMadeBoardWritesTheKeptLevelFileAndReadsBackEqual) {
  KL3Well& made = MakeBoard(3, 3);
  MakeHandMadeBoard(made);
  ASSERT_TRUE(made.PlaceBlock(Block("big"), 0, 0, false));
  ASSERT_TRUE(made.PlaceBlock(Block("token_red"), 2, 1, false));
  const std::string path = m_Dir / "board.lua";
  ASSERT_TRUE(made.SaveToFile(path));
  const std::string golden = testutil::TempDir::Read(std::string(KL3_TEST_DATA_DIR) + "/levels/golden_board.lua");
  // If the kept file read as empty, the comparison below would pass for a written file that was
  // empty too.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(testutil::TempDir::Read(path), golden);

  KL3Well copy;
  testutil::LogCapture log;
  ASSERT_TRUE(copy.Load(path));
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
  ASSERT_EQ(copy.GetWidth(), 3);
  ASSERT_EQ(copy.GetHeight(), 3);
  EXPECT_EQ(copy.m_BorderName, made.m_BorderName);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      const KL3Tile& a = *made.m_Tiles.GetTile(x, y);
      const KL3Tile& b = *copy.m_Tiles.GetTile(x, y);
      EXPECT_EQ(a.m_Layer, b.m_Layer) << x << "," << y;
      EXPECT_EQ(a.m_SubType, b.m_SubType) << x << "," << y;
      EXPECT_EQ(a.m_HasWeb, b.m_HasWeb);
      EXPECT_EQ(a.m_HasIce, b.m_HasIce);
      EXPECT_EQ(a.m_HasOoze, b.m_HasOoze);
    }
  }
  ASSERT_NE(copy.GetBlock(1, 1), nullptr);
  // One block object stands in all the cells it covers, so both cells must give the same pointer,
  // not two blocks named "big".
  EXPECT_EQ(copy.GetBlock(1, 1), copy.GetBlock(0, 0));
  EXPECT_EQ(copy.GetBlock(0, 0)->GetInfo()->m_Name.m_Name, "big");
  ASSERT_NE(copy.GetBlock(2, 1), nullptr);
  EXPECT_EQ(copy.GetBlock(2, 1)->GetInfo()->m_Name.m_Name, "token_red");
  // Loading brings no tile sounds with it.
  EXPECT_EQ(copy.m_Tiles.m_Sounds.GetWaitingCount(), 0u);
  copy.Clear();
}

TEST_F(TilesTest, AnOldLayoutFileStillLoads) {
  // Tiles are listed row by row: with Width 2, tile (x, y) is entry y * 2 + x counted from 0, so
  // the webbed third entry is (0, 1) and the iced fourth is (1, 1). A Layer of -1 makes a hole.
  m_Dir.Write("old.lua", R"(CustomData = { BaseBorder = "moss" }
TileData = { Width = 2, Height = 2, Tiles = {
  { Layer = 1, SubType = 2 }, { Layer = -1 }, { HasWeb = 1 }, { Layer = 3, HasIce = 1 } } }
Blocks = {
  { Type = "token_blue", Color = "green", X = 0, Y = 0, Width = 1, Height = 1 },
  { Type = "token_red", X = 0, Y = 0 },
  { Type = "token_green", X = 1, Y = 1 },
}
)");
  // The starting size and border name differ from the file's, so the values checked below can come
  // only from the load.
  KL3Well& loaded = MakeBoard(5, 5);
  loaded.m_BorderName = "before";
  ASSERT_TRUE(loaded.Load("old.lua"));
  EXPECT_EQ(loaded.m_BorderName, "moss");
  EXPECT_EQ(loaded.GetWidth(), 2);
  EXPECT_EQ(Tile(0, 0).m_Layer, 1);
  EXPECT_EQ(Tile(0, 0).m_SubType, 2);
  EXPECT_TRUE(Tile(1, 0).IsHole());
  EXPECT_TRUE(Tile(0, 1).HasWeb());
  EXPECT_TRUE(Tile(1, 1).HasIce());
  ASSERT_NE(loaded.GetBlock(0, 0), nullptr);
  EXPECT_EQ(loaded.GetBlock(0, 0)->GetInfo()->m_Name.m_Name, "token_blue") << "the later block on a taken cell goes";
  EXPECT_NE(loaded.GetBlock(1, 1), nullptr);

  // Without CustomData the name stays; CustomData without the key empties it.
  m_Dir.Write("bare.lua", "TileData = { Width = 1, Height = 1, Tiles = { {} } }\n");
  ASSERT_TRUE(loaded.Load("bare.lua"));
  EXPECT_EQ(loaded.m_BorderName, "moss");
  m_Dir.Write("keyless.lua", "CustomData = {}\n");
  ASSERT_TRUE(loaded.Load("keyless.lua"));
  EXPECT_EQ(loaded.m_BorderName, "");
}

TEST_F(TilesTest, TheTileDataSizesTheBoardAndATakenCellDropsTheLaterToken) {
  // Config and TileData disagree on purpose: 9 x 2 must win over 12 x 12, and over the 4 x 4 the
  // board has before the load.
  m_Dir.Write("wide.lua", R"(wx = {
  Config = { Width = 12, Height = 12 },
  TileData = { Width = 9, Height = 2 },
  Tokens = {
    { Name = "token_red", X = 3, Y = 1 },
    { Name = "token_blue", X = 3, Y = 1 },
  },
}
)");
  KL3Well& loaded = MakeBoard(4, 4);
  loaded.m_BorderName = "kept";
  testutil::LogCapture log;
  ASSERT_TRUE(loaded.Load("wide.lua"));
  EXPECT_EQ(loaded.GetWidth(), 9);
  EXPECT_EQ(loaded.GetHeight(), 2);
  EXPECT_EQ(loaded.m_Tiles.GetWidth(), 9);
  EXPECT_EQ(loaded.m_BorderName, "kept") << "no CustomData keeps the name";
  // Without a Tiles table every tile keeps its default.
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
  // This is the last tile of a 9 x 2 board and lies outside the old 4 x 4 one, so it exists only
  // if the tiles were resized too.
  EXPECT_TRUE(loaded.m_Tiles.GetTile(8, 1)->IsCleared());
  ASSERT_NE(loaded.GetBlock(3, 1), nullptr);
  EXPECT_EQ(loaded.GetBlock(3, 1)->GetInfo()->m_Name.m_Name, "token_red");
}

}  // namespace
