// The floor tiles: what TileData loads, the rules of layers and covers, the
// glow they open and close, ooze growth, the sounds they queue, and the
// choices the drawing makes from the neighbours.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/game/board/tiles_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using tiletest::TilesTest;

// Runs the Lua text in a state of its own and passes its TileData global to Load. The result only
// says whether the script ran, not whether Load accepted the data, so callers must check the tiles
// or the log themselves.
bool LoadTileText(KL3Tiles& tiles, const std::string& path, const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before DoFile opens it.
  std::ofstream(path, std::ios::binary) << text;
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(true);
  const bool ran = script::ScriptHelper::DoFile(state, path);
  // The table lives inside the Lua state, so Load has to finish before the state is destroyed
  // below.
  if (ran) tiles.Load(script::ScriptHelper::GetGlobalTable(state, "TileData"));
  LuaPlus::LuaState::Destroy(state);
  return ran;
}

TEST_F(TilesTest, TileDataOfTheWrongLengthKeepsDefaultTilesAndLayersStopAtFour) {
  MakeBoard(2, 2);
  testutil::LogCapture log;
  std::string eight;
  // A 3 by 3 grid needs nine entries and gets eight. Each one asks for layer 2, so a layer of 0
  // afterwards shows that none of them was applied.
  for (int i = 0; i < 8; ++i) eight += "{ Layer = 2 },";
  ASSERT_TRUE(LoadTileText(board->m_Tiles, m_Dir / "tiles.lua", "TileData = { Width = 3, Height = 3, Tiles = {" + eight + "} }"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Invalid tileset data!"), 1);
  ASSERT_EQ(board->m_Tiles.m_Tiles.size(), 9u);
  for (const KL3Tile& tile : board->m_Tiles.m_Tiles) EXPECT_EQ(tile.m_Layer, 0);

  // This time the count fits, 2 * 1 = 2, so the grid is replaced. The 7 is cut down to 4, the
  // highest layer.
  ASSERT_TRUE(LoadTileText(board->m_Tiles, m_Dir / "tiles.lua", "TileData = { Width = 2, Height = 1, Tiles = { { Layer = 7 }, 5 } }"));
  EXPECT_EQ(board->m_Tiles.GetTile(0, 0)->m_Layer, 4);
  EXPECT_EQ(board->m_Tiles.GetTile(1, 0)->m_Layer, 0) << "an entry that is not a table stays at its default";
  // Column 2 is one past the width of 2, and row -1 is before the first; both give null.
  EXPECT_EQ(board->m_Tiles.GetTile(2, 0), nullptr);
  EXPECT_EQ(board->m_Tiles.GetTile(0, -1), nullptr);
}

TEST_F(TilesTest, IceAndOozeExcludeEachOtherAndWebGoesWithEither) {
  MakeBoard(2, 1);
  KL3Tile& a = Tile(0, 0);
  a.SetIce(true);
  // The cover that is there first wins: the second call is ignored without changing the tile. Tile
  // b checks the same in the other order.
  a.SetOoze(true);
  EXPECT_TRUE(a.HasIce());
  EXPECT_FALSE(a.HasOoze());
  a.SetWeb(true);
  EXPECT_TRUE(a.HasWeb());
  KL3Tile& b = Tile(1, 0);
  b.SetOoze(true);
  b.SetIce(true);
  EXPECT_FALSE(b.HasIce());
  EXPECT_TRUE(b.IsEffectActive(KL3Tile::kBubblingSlot));
  b.SetOoze(false);
  // Taking the ooze off leaves the effect object in its slot and only switches it off. A non-null
  // effect therefore proves nothing; IsEffectActive has to be asked.
  EXPECT_NE(b.GetEffect(KL3Tile::kBubblingSlot), nullptr) << "kept, inactive";
  EXPECT_FALSE(b.IsEffectActive(KL3Tile::kBubblingSlot));
  b.SetOoze(true);
  EXPECT_TRUE(b.IsEffectActive(KL3Tile::kBubblingSlot));
}

TEST_F(TilesTest, LayerChangesOpenTheGlowOnlyOnUncoveredWalkableFloor) {
  MakeBoard(3, 1);
  // All three start at layer 1, so a single RemoveLayer brings a tile to 0, where its glow cell
  // may open.
  for (int32_t x = 0; x < 3; ++x) Tile(x, 0).SetLayer(1, false);
  Tile(1, 0).SetWeb(true);
  Tile(0, 0).RemoveLayer();
  Tile(1, 0).RemoveLayer();
  EXPECT_EQ(Tile(0, 0).m_Layer, 0);
  EXPECT_FALSE(board->m_Tiles.m_Glow.GetCell(0, 0)->m_Closed);
  EXPECT_EQ(Tile(1, 0).m_Layer, 0);
  EXPECT_TRUE(board->m_Tiles.m_Glow.GetCell(1, 0)->m_Closed) << "web keeps it closed";
  EXPECT_TRUE(Tile(0, 0).IsEffectActive(5)) << "the removal effect of old layer 1";

  // A layer back on closes the glow again; adding to cleared floor or a hole does nothing.
  Tile(2, 0).AddLayer();
  EXPECT_EQ(Tile(2, 0).m_Layer, 2);
  EXPECT_TRUE(Tile(2, 0).IsEffectActive(2));
  Tile(0, 0).AddLayer();
  EXPECT_EQ(Tile(0, 0).m_Layer, 0);
  Tile(2, 0).MakeHole();
  Tile(2, 0).AddLayer();
  Tile(2, 0).RemoveLayer();
  EXPECT_TRUE(Tile(2, 0).IsHole());
  // Unlike AddLayer, SetLayer does raise cleared floor, here from 0 to 1, and it closes the glow
  // cell that was opened above.
  Tile(0, 0).SetLayer(1, false);
  EXPECT_TRUE(board->m_Tiles.m_Glow.GetCell(0, 0)->m_Closed);
}

TEST_F(TilesTest, OozeSpreadsToOneSeededCandidateAndNowhereWithoutOne) {
  MakeBoard(3, 3);
  Tile(1, 1).SetOoze(true);
  // Candidates in the order offered: left, right, up, down.
  const int32_t order[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (unsigned seed : {1u, 2u, 3u, 11u}) {
    // The pick is predicted by drawing once, then the same seed is set again so that SpreadOoze
    // draws the same number. This holds only while its first rand() is taken modulo the four
    // candidates in the order above; an extra draw before it or another order breaks the test.
    std::srand(seed);
    const int32_t pick = std::rand() % 4;
    // Ooze left by the previous seed would act as a further source and take a tile out of the
    // candidates, so the four flags are cleared. The centre keeps its ooze.
    for (const auto& at : order) Tile(at[0], at[1]).m_HasOoze = false;
    std::srand(seed);
    board->m_Tiles.SpreadOoze();
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(Tile(order[i][0], order[i][1]).HasOoze(), i == pick) << "seed " << seed << " tile " << i;
  }

  // Walled in by holes and a block of another base type: nothing spreads.
  MakeBoard(3, 3);
  Tile(1, 1).SetOoze(true);
  for (const auto& at : order) Tile(at[0], at[1]).MakeHole();
  // This turns the hole above the centre back into floor, so that only the block placed on it can
  // keep the ooze out.
  Tile(1, 0).SetLayer(0, false);
  // "odd" is of a base type that is neither a token nor a wild one.
  wx::WXBlock::RegisterBlockKind("bogus", [](wx::WXWell* w, wx::WXBlockInfo* i) -> wx::WXBlock* {
    // The object is an ordinary token, so it is the base type that stops the ooze, not the class.
    return new wx::WXBlockToken(w, i);
  });
  ASSERT_TRUE(board->PlaceBlock(Block("odd"), 1, 0, false));
  board->m_Tiles.SpreadOoze();
  // The one oozed tile expected is the centre, the source itself.
  int oozed = 0;
  for (const KL3Tile& tile : board->m_Tiles.m_Tiles) oozed += tile.HasOoze() ? 1 : 0;
  EXPECT_EQ(oozed, 1);
}

TEST_F(TilesTest, CoverSoundsQueueOnceWhileWaitingAndNeverWhileLoading) {
  MakeBoard(2, 1);
  Tile(0, 0).SetWeb(true);
  Tile(1, 0).SetWeb(true);
  Tile(0, 0).SetWeb(false);
  Tile(1, 0).SetWeb(false);
  KL3SoundQueue& sounds = board->m_Tiles.m_Sounds;
  // Two webs were put on and two taken off, yet one sound waits: adding a web queued nothing, and
  // the second removal found its sound already waiting.
  EXPECT_EQ(sounds.GetWaitingCount(), 1u);
  EXPECT_TRUE(sounds.IsWaiting(eTileSound::WebRemoved));
  Tile(0, 0).SetOoze(true);
  EXPECT_TRUE(sounds.IsWaiting(eTileSound::OozeAdded));

  // The device callbacks capture nothing, so what they share with the test is static. Statics
  // outlive a run, hence the clear.
  static std::vector<std::string> played;
  played.clear();
  static bool playing = true;
  sounds.SetDevice([](const std::string& name) { played.push_back(name); return 9u; },
                   [](uint32_t) { return playing; });
  // The first tick starts the web sound; the second finds it still playing and leaves the ooze
  // sound waiting.
  sounds.Tick(0.1f);
  sounds.Tick(0.1f);
  ASSERT_EQ(played.size(), 1u) << "one after another";
  EXPECT_EQ(played[0], "remove_block_01");
  playing = false;
  sounds.Tick(0.1f);
  sounds.Tick(0.1f);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1], "grow_block_03");
  sounds.SetDevice(nullptr, nullptr);
}

TEST_F(TilesTest, AFilledNewGridIsFloorInsideAFrameOfHoles) {
  MakeBoard(1, 1);
  board->m_Tiles.Create(10, 10, true);
  EXPECT_EQ(Tile(4, 4).m_Layer, 1);
  // Floor at (4, 4) and holes at x = 3, x = 7 and y = 7 show that the frame is several cells thick
  // on a 10 by 10 grid.
  for (const auto& at : {std::pair{3, 5}, std::pair{5, 7}, std::pair{7, 5}}) EXPECT_TRUE(Tile(at.first, at.second).IsHole());
  EXPECT_EQ(board->m_Tiles.m_Glow.GetWidth(), 10);
  // Resizing keeps what still fits and makes holes of the new cells.
  Tile(4, 4).SetIce(true);
  // The grid grows from 10 to 12 columns and shrinks from 10 to 6 rows, so (4, 4) survives and
  // column 11 is new.
  board->Resize(12, 6);
  EXPECT_EQ(board->m_Tiles.GetWidth(), 12);
  EXPECT_EQ(Tile(4, 4).m_Layer, 1);
  EXPECT_TRUE(Tile(4, 4).HasIce());
  EXPECT_TRUE(Tile(11, 0).IsHole());
  EXPECT_FALSE(board->IsCellEmpty(11, 0)) << "a hole is no empty cell";
  EXPECT_TRUE(board->IsCellEmpty(4, 4));
  // Column 40 lies far outside the 12 columns and still counts as empty, so IsCellEmpty is no
  // bounds check.
  EXPECT_TRUE(board->IsCellEmpty(40, 4));
}

TEST_F(TilesTest, ALoneLayerTwoTileDrawsOuterPiecesOnBothLayerSheets) {
  MakeBoard(3, 3);
  Tile(1, 1).SetLayer(2, false);
  const KL3Tiles& tiles = board->m_Tiles;
  EXPECT_TRUE(tiles.DrawsTile(1, Tile(1, 1)));
  EXPECT_TRUE(tiles.DrawsTile(2, Tile(1, 1)));
  EXPECT_FALSE(tiles.DrawsTile(3, Tile(1, 1)));
  EXPECT_FALSE(tiles.DrawsTile(1, Tile(0, 0)));
  for (int32_t sheet : {1, 2}) {
    int32_t columns[9];
    tiles.GetPieceColumns(sheet, 1, 1, columns);
    // Index 4 is the middle piece and takes the interior column 0. The eight around it face
    // neighbours without the layer and take column 1.
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(columns[i], i == 4 ? 0 : 1) << "sheet " << sheet << " piece " << i;
  }
  // With this constant set, a tile is drawn on the sheet of its own layer alone, without the
  // layers beneath.
  host.m_Constants.RENDER_SINGLE_TILE_LAYER.SetFloat(1.0f);
  EXPECT_FALSE(tiles.DrawsTile(1, Tile(1, 1)));
  EXPECT_TRUE(tiles.DrawsTile(2, Tile(1, 1)));
  // While a layer is being added the tile shows the layer below.
  host.m_Constants.RENDER_SINGLE_TILE_LAYER.SetFloat(0.0f);
  // AddLayer raises m_Layer to 3 at once, yet sheet 3 stays undrawn, so the drawing can't go by
  // m_Layer alone.
  Tile(1, 1).AddLayer();
  EXPECT_TRUE(tiles.DrawsTile(2, Tile(1, 1)));
  EXPECT_FALSE(tiles.DrawsTile(3, Tile(1, 1)));
}

TEST_F(TilesTest, IceCornersFollowTheShapeOfTheIcedArea) {
  MakeBoard(4, 4);
  // A 2 by 2 patch in the board's corner. Tile (0, 0) has ice to the right, below and diagonally,
  // while its other sides face the board's edge, which counts as not iced.
  for (const auto& at : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) Tile(at.first, at.second).SetIce(true);
  int32_t c[9];
  board->m_Tiles.GetPieceColumns(KL3Tiles::kIceCode, 0, 0, c);
  // Pieces by k + 3 r: the inside corner (bottom right) is interior, the outer one an outer corner.
  EXPECT_EQ(c[8], 0);
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[2], 3) << "top right: only the horizontal neighbour";
  EXPECT_EQ(c[6], 4) << "bottom left: only the vertical neighbour";
  EXPECT_EQ(c[5], 0);
  EXPECT_EQ(c[1], 1);

  // Both side neighbours of (0, 0) are still iced and only the diagonal one is not, which turns
  // piece 8 from 0 to 2.
  Tile(1, 1).SetIce(false);
  board->m_Tiles.GetPieceColumns(KL3Tiles::kIceCode, 0, 0, c);
  EXPECT_EQ(c[8], 2) << "an L's corner tile has an inner corner";
}

TEST_F(TilesTest, TheGlowFillsALoneOpenCellAndLeavesClosedNeighboursDark) {
  KL3TileGlow glow;
  glow.Resize(3, 3);
  glow.SetCellOpen(1, 1, true);
  // Opening a cell only lets light in; StartCell gives it a source. Cell (2, 1) below is opened
  // but never started.
  glow.StartCell(1, 1);
  int steps = 0;
  // The limit makes a glow that stops growing fail the test instead of hanging it.
  while (!glow.GetCell(1, 1)->m_Full && steps < 2000) {
    glow.Grow();
    ++steps;
  }
  EXPECT_TRUE(glow.GetCell(1, 1)->m_Full);
  EXPECT_FALSE(glow.GetCell(1, 1)->HasMasks()) << "freed once full";
  EXPECT_LT(steps, 2000);
  for (int i = 0; i < 20; ++i) glow.Grow();
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y)
      if (x != 1 || y != 1) {
        EXPECT_FALSE(glow.GetCell(x, y)->m_Full) << x << "," << y;
        EXPECT_FALSE(glow.GetCell(x, y)->HasMasks()) << x << "," << y;
      }
  // A lit cell reaches an open neighbour through the shared edge.
  glow.SetCellOpen(2, 1, true);
  // The light has to come from (1, 1), which is full and has freed its masks, so a full cell must
  // still feed its neighbours.
  for (int i = 0; i < 3000 && !glow.GetCell(2, 1)->m_Full; ++i) glow.Grow();
  EXPECT_TRUE(glow.GetCell(2, 1)->m_Full);
  EXPECT_FALSE(glow.GetCell(1, 0)->HasMasks());
}

}  // namespace
