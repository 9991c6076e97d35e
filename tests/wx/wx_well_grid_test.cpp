// The grid table: look-ups, placement, overlap, resizing and the blocks that leave it.

#include <gtest/gtest.h>

#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// Exercises the board's cell table, in which a block larger than one cell must be found from every
// cell it covers yet be counted, deleted and journalled once. Blocks enter through PlaceBlock,
// which may refuse; ownership passes to the board only when it succeeds, so tests hold a new block
// in a unique_ptr until then. They leave by removal, by displacement, by resizing or by dying,
// either deleted at once or kept in the graveyard until it is emptied. The journal tells these
// ways apart by its released and deleted entries.
TEST_F(WXTest, MultiCellBlocksAreFoundFromEveryCellTheyCover) {
  MakeWell(6, 6);
  wx::WXBlock* wide = Put("wide", 1, 1);
  wx::WXBlock* big = Put("big", 3, 3);
  wx::WXBlock* tall = Put("tall", 0, 3);
  EXPECT_EQ(well->GetBlock(1, 1), wide);
  EXPECT_EQ(well->GetBlock(2, 1), wide) << "right of a two-wide block";
  EXPECT_EQ(well->GetBlock(0, 1), nullptr) << "left of it";
  EXPECT_EQ(well->GetBlock(3, 1), nullptr);
  for (auto [x, y] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}}) EXPECT_EQ(well->GetBlock(x, y), big) << x << "," << y;
  EXPECT_EQ(well->GetBlock(5, 4), nullptr);
  EXPECT_EQ(well->GetBlock(0, 4), tall);
  EXPECT_EQ(well->GetBlock(-1, 0), nullptr);
  // The point is the centre of the cell at (4, 4), not the block's own corner cell (3, 3), so the
  // look-up has to go through the covered cells.
  EXPECT_EQ(well->GetBlockAtPos(well->GetCellPosition(4, 4) + well->m_CellSize * 0.5f), big);

  std::vector<wx::WXBlock*> none;
  well->CollectBlocksOfColor(wx::eBlockColor::None, none);
  // Grid order is row by row: wide is in row 1, and in row 3 tall at column 0 comes before big at
  // column 3.
  EXPECT_EQ(none, (std::vector<wx::WXBlock*>{wide, tall, big})) << "in grid order, each once";
  EXPECT_TRUE(well->ContainsBlock(big));
  EXPECT_FALSE(well->IsRowSpanEmpty(0, 3, 1));
  // The end column is not included: 3 to 6 means columns 3, 4 and 5 of a board 6 wide.
  EXPECT_TRUE(well->IsRowSpanEmpty(3, 6, 1));
}

TEST_F(WXTest, PointsJustLeftOfOrAboveTheGridAreInNoCellAndHoldNoBlock) {
  MakeWell(4, 4);
  // The corner cell is filled on purpose, so a point wrongly counted in cell (0, 0) would return
  // this block and fail the test.
  wx::WXBlock* corner = Put("big", 0, 0);
  ASSERT_NE(corner, nullptr);
  const math::Vec2 half = well->m_CellSize * 0.5f;
  const math::Vec2 first = well->GetCellPosition(0, 0);
  EXPECT_EQ(well->GetBlockAtPos(first + half), corner);
  for (const math::Vec2 outside : {first - half, math::Vec2(first.x - half.x, first.y + half.y),
                                   math::Vec2(first.x + half.x, first.y - half.y)}) {
    int32_t x = 0, y = 0;
    // Half a cell outside gives -0.5, which must be rounded down to -1. Cutting off the fraction
    // would give 0 and place the point in the first cell.
    well->WorldToCell(outside, &x, &y);
    EXPECT_TRUE(x < 0 || y < 0) << outside.x << "," << outside.y;
    EXPECT_EQ(well->GetBlockAtPos(outside), nullptr) << outside.x << "," << outside.y;
  }
}

TEST_F(WXTest, IndexAndGridFailuresAreLogged) {
  testutil::LogCapture log;
  // Never given a grid, so both look-ups fail and log before any index is tested.
  wxtest::TestWell empty;
  EXPECT_EQ(empty.GetBlock(0, 0), nullptr);
  EXPECT_EQ(empty.GetBlockByIndex(0), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Not valid wx: no blocks found!"), 2);
  MakeWell(3, 3);
  wx::WXBlock* last = Put("token_red", 2, 2);
  // Indices run row by row: 2 * 3 + 2 = 8 is the last cell of a 3 x 3 board. The values -1 and 9
  // tried below are the nearest ones outside.
  EXPECT_EQ(well->GetBlockByIndex(8), last);
  for (int32_t index : {-1, 9}) {
    EXPECT_EQ(well->GetBlockByIndex(index), nullptr);
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Invalid block index"), 2);
}

TEST_F(WXTest, PlacementRefusesOccupiedCellsUnlessForcedAndNeverLeavesTheGrid) {
  MakeWell(4, 4);
  wxtest::NoteBlock* first = Put("token_blue", 1, 1, "first");
  std::unique_ptr<wxtest::NoteBlock> second(Make("big", "second"));
  // The 2 x 2 block would also cover (1, 1), where first stands. One occupied cell is enough to
  // refuse the whole block, and the caller still owns it.
  EXPECT_FALSE(well->PlaceBlock(second.get(), 0, 0, false));
  EXPECT_EQ(well->GetBlock(0, 0), nullptr) << "a refused placement changes nothing";

  testutil::LogCapture log;
  // For (3, 0) and (0, 3) the corner cell is on the board, but the second column or row of the
  // block would be index 4, outside a board of 4.
  for (auto [x, y] : {std::pair{999, 0}, {3, 0}, {-1, 0}, {0, 3}})
    EXPECT_FALSE(well->PlaceBlock(second.get(), x, y, false)) << x << "," << y;
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing a block outside"), 4);

  ASSERT_TRUE(well->PlaceBlock(second.get(), 0, 0, true));
  // The board owns the block from here on, so the unique_ptr lets go of it; otherwise it would be
  // deleted twice.
  wx::WXBlock* big = second.release();
  // The displaced block can still be read because it waits in the graveyard and has not been
  // deleted.
  EXPECT_EQ(first->m_State, wx::eBlockState::Dead);
  EXPECT_EQ(journal.Count("first released"), 1);
  EXPECT_EQ(well->GetBlock(1, 1), big);
  EXPECT_EQ(well->GetGraveyard().size(), 1u) << "the displaced block is freed with the graveyard";
  // Once only: the five refused tries before did not run the creation step.
  EXPECT_EQ(journal.Count("second created"), 1);
  EXPECT_EQ(big->m_Position.x, well->GetCellPosition(0, 0).x);
}

class OverlapWell : public wxtest::TestWell {
 public:
  bool AllowsOverlap() const override { return true; }
};

TEST_F(WXTest, OverlapTakesOnlyDyingCells) {
  // The board is built by hand, so that the subclass with overlap switched on is the one under
  // test.
  well = std::make_unique<OverlapWell>();
  well->CreateEmpty(3, 3, 0, wx::WXWell::DefaultCellSize());
  wx::WXBlock* idle = Put("token_red", 0, 0);
  wx::WXBlock* dying = Put("token_green", 1, 0);
  dying->SetState(wx::eBlockState::Dying);
  std::unique_ptr<wxtest::NoteBlock> newcomer(Make("token_blue", "new"));
  // Even where overlap is allowed, an idle block keeps its cell; only the dying neighbour gives
  // way.
  EXPECT_FALSE(well->PlaceBlock(newcomer.get(), 0, 0, false));
  EXPECT_EQ(idle->m_State, wx::eBlockState::Idle);
  EXPECT_TRUE(well->PlaceBlock(newcomer.get(), 1, 0, false));
  EXPECT_EQ(well->GetBlock(1, 0), newcomer.release());
}

TEST_F(WXTest, ResizingSmallerDeletesOnlyTheBlocksReachingOut) {
  MakeWell(6, 6);
  Put("token_red", 0, 0, "kept");
  Put("big", 2, 2, "inside");
  Put("big", 3, 4, "across");
  Put("token_red", 5, 5, "outside");
  // What counts is every covered cell, not just the corner. The block at (2, 2) reaches column and
  // row 3, the last ones left, and so just fits.
  well->Resize(4, 4);
  EXPECT_EQ(well->GetWidth(), 4);
  EXPECT_EQ(journal.Count("across deleted"), 1) << "once, not once per cell";
  EXPECT_EQ(journal.Count("outside deleted"), 1);
  EXPECT_EQ(journal.Count("inside deleted"), 0);
  EXPECT_EQ(journal.Count("kept deleted"), 0);
  EXPECT_NE(well->GetBlock(3, 3), nullptr) << "the 2x2 at (2, 2) stays where it was";
  EXPECT_EQ(well->GetBlock(3, 3), well->GetBlock(2, 2));
  well.reset();
  EXPECT_EQ(journal.Count("inside deleted"), 1);
}

TEST_F(WXTest, DyingBlocksAreCollectedAndFreedOnceEach) {
  MakeWell(4, 4);
  wx::WXBlock* big = Put("big", 0, 0, "big");
  big->SetState(wx::eBlockState::Dying);
  // Removes, releases and deletes in one go. A normal step, tried below, only releases the block
  // and moves it to the graveyard.
  well->RemoveDyingBlocks();
  EXPECT_EQ(journal.Count("big removed"), 1);
  EXPECT_EQ(journal.Count("big released"), 1);
  EXPECT_EQ(journal.Count("big deleted"), 1);
  EXPECT_EQ(well->GetBlock(1, 1), nullptr);

  wx::WXBlock* other = Put("big", 2, 2, "grave");
  other->SetState(wx::eBlockState::Dying);
  Step();
  EXPECT_EQ(journal.Count("grave released"), 1) << "released as it goes to the graveyard";
  // Just the second block: the first was deleted directly and never came through here.
  EXPECT_EQ(well->GetGraveyard().size(), 1u);
  EXPECT_EQ(journal.Count("grave deleted"), 0);
  well->Clear();
  EXPECT_EQ(journal.Count("grave deleted"), 1);
  EXPECT_FALSE(well->HasGrid());
}

TEST_F(WXTest, RemovingAndSwappingKeepTheGridInStep) {
  MakeWell(3, 1);
  wx::WXBlock* a = Put("token_red", 0, 0, "a");
  wx::WXBlock* b = Put("token_blue", 1, 0, "b");
  well->SwapBlocks(a, b);
  EXPECT_EQ(well->GetBlock(1, 0), a);
  EXPECT_EQ(well->GetBlock(0, 0), b);
  // Cell and target cell change together and the block is not marked as moving, so the swap is
  // complete at once and no later tick slides it back.
  EXPECT_EQ(a->m_Cell[0], 1);
  EXPECT_EQ(a->m_TargetCell[0], 1);
  EXPECT_FALSE(a->m_Moving);
  // The block is deleted here, so a must not be used after this line.
  well->RemoveBlock(a, true);
  EXPECT_EQ(well->GetBlock(1, 0), nullptr);
  EXPECT_EQ(journal.Count("a deleted"), 1);
  // A refused move returns the block itself and leaves it in its cell.
  EXPECT_EQ(b->MoveTo(999, 0), b) << "refused: off the grid";
  EXPECT_EQ(well->GetBlock(0, 0), b);
}

TEST_F(WXTest, RandomTokensFollowTheColourWeights) {
  MakeWell(3, 3);
  // With all the weight on one entry the random choice is certain, which makes the result
  // testable. The total is brought up to date once after the loop, before anything is drawn from
  // the weights.
  for (uint32_t i = 0; i < 5; ++i) well->m_ColorWeights.SetWeight(i, i == 3 ? 1.0f : 0.0f, false);
  well->m_ColorWeights.UpdateTotal();
  std::unique_ptr<wx::WXBlock> token(well->CreateRandomToken());
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->GetInfo()->m_Name.m_Name, "token_yellow");
  EXPECT_TRUE(token->m_IsFiller);
}

}  // namespace
