// The two stand-alone board effects: the parchment that spreads from revealed
// cells and the quadtree of the spreading tile effect.

#include <gtest/gtest.h>

#include "demos/bms/base/map_units.h"
#include "demos/bms/board/parchment.h"
#include "demos/bms/board/tile_effect.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

using tiletest::TilesTest;

// Drives the spreading tiles, their quadtree and the reveal grid directly: seed or block cells,
// pass seconds to Tick, then read the state back. Seeding and blocking take positions, so
// CellCentre turns a cell index into the cell's middle, half a cell past its near edge and 0.1 in
// from the origin. Cell size comes from the pixel constant, so a test must pass the one of the
// effect it drives. Elapsed time carries over between ticks, so their order and sizes matter.
math::Vec2 CellCentre(float pixels, int32_t x, int32_t y) {
  const math::Vec2 cell = KL3MapPixels(pixels, pixels);
  return math::Vec2(0.1f + cell.x * (static_cast<float>(x) + 0.5f), 0.1f + cell.y * (static_cast<float>(y) + 0.5f));
}

TEST_F(TilesTest, SpreadingTilesRootIsTheNextPowerOfTwoFromTwoUp) {
  KL3SpreadingTiles tiles;
  const struct {
    int32_t n;
    // Inclusive index of the last cell: 5 rounds up to 8 cells and gives 7, while 0 and 1 are
    // raised to 2 cells and give 1.
    int32_t last;
  } cases[] = {{5, 7}, {1, 1}, {0, 1}, {2, 1}, {8, 7}, {9, 15}};
  for (const auto& c : cases) {
    // The same object is resized each time, so a smaller size must also replace the tree left by a
    // larger one.
    tiles.SetSize(c.n);
    const KL3QuadNode& root = tiles.GetRoot();
    EXPECT_EQ(root.X0, 0) << c.n;
    EXPECT_EQ(root.X1, c.last) << c.n;
    EXPECT_EQ(root.Y1, c.last) << c.n;
    EXPECT_EQ(root.State, KL3QuadNode::eState::Blocked) << c.n;
    EXPECT_TRUE(root.IsLeaf()) << c.n;
  }
}

TEST_F(TilesTest, SeedInABlockedRootSplitsToAWidthTwoLeafAndMergeKeepsTheRestBlocked) {
  KL3SpreadingTiles tiles;
  tiles.SetSize(8);
  tiles.SeedAt(CellCentre(KL3SpreadingTiles::kCellPixels, 6, 1));
  KL3QuadNode& root = tiles.GetRoot();
  const KL3QuadNode* seed = root.FindLeaf(6, 1);
  ASSERT_NE(seed, nullptr);
  // Bounds are inclusive, so a difference of 1 means two cells.
  EXPECT_EQ(seed->X1 - seed->X0, 1);
  EXPECT_EQ(seed->State, KL3QuadNode::eState::Filled);
  EXPECT_EQ(root.State, KL3QuadNode::eState::Mixed);

  root.Merge();
  ASSERT_FALSE(root.IsLeaf()) << "one filled leaf among blocked ones cannot merge";
  int32_t filled = 0;
  int32_t blocked = 0;
  root.ForEachLeaf([&](const KL3QuadNode& leaf) {
    if (leaf.State == KL3QuadNode::eState::Filled) ++filled;
    if (leaf.State == KL3QuadNode::eState::Blocked) ++blocked;
  });
  EXPECT_EQ(filled, 1);
  EXPECT_GT(blocked, 0);
  // Compares with a count of all leaves, so a leaf in any third state makes the sums differ.
  EXPECT_EQ(filled + blocked, [&] {
    int32_t n = 0;
    root.ForEachLeaf([&](const KL3QuadNode&) { ++n; });
    return n;
  }()) << "nothing else appeared";
}

TEST_F(TilesTest, FilledLeavesGrowRightAndDownIntoOpenCellsOnly) {
  KL3QuadNode root;
  root.X1 = root.Y1 = 7;
  root.State = KL3QuadNode::eState::Empty;
  root.Set(2, 2, KL3QuadNode::eState::Filled, true);
  root.Set(4, 2, KL3QuadNode::eState::Blocked, true);
  const KL3QuadNode* before = root.FindLeaf(2, 2);
  ASSERT_NE(before, nullptr);
  // Copied because it is needed again after Merge, which can fold leaves together.
  const int32_t x1 = before->X1;
  root.Grow();
  EXPECT_EQ(root.FindLeaf(x1 + 1, 2)->State, KL3QuadNode::eState::Growing);
  EXPECT_EQ(root.FindLeaf(2, before->Y1 + 1)->State, KL3QuadNode::eState::Growing);
  root.Merge();
  EXPECT_EQ(root.FindLeaf(x1 + 1, 2)->State, KL3QuadNode::eState::Filled) << "merging settles growth";
  // Merging made the first growth Filled, so it now spreads in turn and comes up against the
  // blocked cell.
  root.Grow();
  EXPECT_EQ(root.FindLeaf(4, 2)->State, KL3QuadNode::eState::Blocked) << "growth is not forced";
}

TEST_F(TilesTest, SpreadingTilesStepFramesAndSpreadOnTheirOwnClocks) {
  KL3SpreadingTiles tiles;
  tiles.SetSize(8);
  tiles.SeedAt(CellCentre(KL3SpreadingTiles::kCellPixels, 0, 0));
  // 0.09 s lies past one frame (about 0.083 s) but short of the 0.1 s spread step.
  tiles.Tick(0.09f);
  EXPECT_EQ(tiles.GetFrame(), 1) << "frames change every 1/12 s";
  EXPECT_EQ(tiles.GetRoot().FindLeaf(2, 0)->State, KL3QuadNode::eState::Blocked) << "no spread before 0.1 s";
  tiles.BlockAt(CellCentre(KL3SpreadingTiles::kCellPixels, 2, 2));
  // SetSize leaves the tree blocked, so a neighbour of the seed must be opened before anything can
  // grow.
  tiles.GetRoot().Set(2, 0, KL3QuadNode::eState::Empty, false);
  // The total is now 0.11 s, which brings the first spread.
  tiles.Tick(0.02f);
  EXPECT_EQ(tiles.GetRoot().FindLeaf(2, 0)->State, KL3QuadNode::eState::Growing);
  EXPECT_EQ(tiles.GetRoot().FindLeaf(2, 2)->State, KL3QuadNode::eState::Blocked);
}

TEST_F(TilesTest, RevealedParchmentGrowsIntoItsFourNeighboursAndRevealsThemAfterATenthOfASecond) {
  KL3RevealGrid grid;
  EXPECT_EQ(grid.GetWidth(), 50);
  EXPECT_EQ(grid.GetHeight(), 30);
  grid.RevealAt(CellCentre(KL3RevealGrid::kCellPixels, 5, 5));
  grid.BlockAt(CellCentre(KL3RevealGrid::kCellPixels, 7, 5));
  grid.RevealAt(math::Vec2(0.05f, 0.05f));  // outside: nothing
  grid.Tick(0.05f);
  // Edges run top, right, bottom, left; a cell grows from the side facing its revealed neighbour,
  // here by 0.05 / 0.1 = 0.5.
  EXPECT_FLOAT_EQ(grid.GetCell(5, 4)->m_Edges[2], 0.5f) << "the cell above grows from its bottom";
  EXPECT_FLOAT_EQ(grid.GetCell(6, 5)->m_Edges[3], 0.5f);
  EXPECT_FLOAT_EQ(grid.GetCell(5, 6)->m_Edges[0], 0.5f);
  EXPECT_FLOAT_EQ(grid.GetCell(4, 5)->m_Edges[1], 0.5f);
  EXPECT_FLOAT_EQ(grid.GetCell(6, 6)->m_Edges[0], 0.0f) << "corners do not spread";
  EXPECT_FALSE(grid.GetCell(5, 4)->m_Revealed);
  grid.Tick(0.06f);
  for (const auto& [x, y] : {std::pair{5, 4}, std::pair{6, 5}, std::pair{5, 6}, std::pair{4, 5}})
    EXPECT_TRUE(grid.GetCell(x, y)->m_Revealed) << x << "," << y;
  EXPECT_FALSE(grid.GetCell(6, 6)->m_Revealed);
  // A second round of 0.11 s: the cells just revealed now spread, reaching (6, 6) by its sides and
  // meeting the blocked (7, 5).
  grid.Tick(0.05f);
  grid.Tick(0.06f);
  EXPECT_FALSE(grid.GetCell(7, 5)->m_Revealed) << "a blocked cell never grows";
  EXPECT_TRUE(grid.GetCell(6, 6)->m_Revealed);
  // Fails if the point at 0.05, short of the 0.1 margin, were clamped into the first cell.
  EXPECT_FALSE(grid.GetCell(0, 0)->m_Revealed);
}

}  // namespace
