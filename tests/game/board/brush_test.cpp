// The player's swap driven by pointer events on a test clock: which
// neighbour a drag picks (kept when let go over a panel), what refuses a
// swap, how long a failed swap takes, the lift of a horizontal swap, and
// what scrolls instead of swapping.

#include <gtest/gtest.h>

#include <cmath>

#include "demos/bms/base/coord.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/brush_match.h"
#include "demos/bms/level/well_uifx.h"
#include "engine/input/mouse.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using welltest::WellTest;

class BrushTest : public WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetUnlockAll(true);
  }
  void TearDown() override {
    SetButtons(false, false);
    KL3Utils::SetUnlockAll(false);
    WellTest::TearDown();
  }
  // A 5x3 level in play with no run on it.
  void PlayBoard(const std::vector<std::string>& rows, const std::string& loseCon = "rec_lose") {
    LoadEmptyLevel(5, 3, loseCon);
    // The opening flight is over (and its camera gone) before the rows go down.
    PlayFromIntro();
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) board->RemoveBlock(block, true);
    PutRows(rows);
    ASSERT_EQ(board->m_CameraCutscene, nullptr);
  }
  static void SetButtons(bool left, bool right) {
    input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = left;
    input::Mouse::Instance().m_Mice[0].m_Buttons[1].m_Down = right;
  }
  math::Vec2 Screen(int32_t x, int32_t y) const {
    const math::Vec2 centre = board->GetCellPosition(x, y) + board->m_CellSize * 0.5f;
    return (centre - board->GetScrollOffset()) * board->GetZoom();
  }
  // Press on one cell and drag to another, leaving the button held.
  void Drag(int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
    SetButtons(true, false);
    board->MouseButtonPressedEx(0, 0, Screen(fx, fy));
    board->MouseMoveEx(0, Screen(fx, fy), Screen(tx, ty));
  }
  void Release(int32_t x, int32_t y) {
    SetButtons(false, false);
    board->MouseButtonReleasedEx(0, 0, Screen(x, y));
  }
  KL3BrushMatch* Brush() const {
    return board->m_Brushes.empty() ? nullptr : dynamic_cast<KL3BrushMatch*>(board->m_Brushes.front());
  }
  static float SwapTime() { return KL3Utils::GetConstant(&KL3GameConstants::SWAP_SPEED); }
};

// No run, and none after trading (1, 1) with its right or lower neighbour;
// (2, 0) with (2, 1) is a move, so the board never reshuffles.
const std::vector<std::string> kNoRun = {"bgrpp", "yrpgy", "gbyrp"};

TEST_F(BrushTest, ADragPicksTheNeighbourTowardsThePointer) {
  struct Case {
    int32_t tx, ty, wantX, wantY;
  };
  for (const Case& c : {Case{2, 2, 2, 1}, Case{0, 0, 0, 1}, Case{1, 0, 1, 0}, Case{1, 2, 1, 2}, Case{4, 1, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.tx) + "," + std::to_string(c.ty));
    PlayBoard(kNoRun);
    Drag(1, 1, c.tx, c.ty);
    ASSERT_NE(Brush(), nullptr);
    EXPECT_EQ(Brush()->m_Source, At(1, 1));
    EXPECT_EQ(Brush()->m_pTo, At(c.wantX, c.wantY));
    EXPECT_TRUE(At(c.wantX, c.wantY)->m_IsSwapTarget);
    Release(c.tx, c.ty);
  }
}

TEST_F(BrushTest, AFailedSwapTradesBackOverTwoSwapPeriods) {
  PlayBoard(kNoRun);
  KL3Block* left = At(1, 1);
  KL3Block* right = At(2, 1);
  Drag(1, 1, 2, 1);
  Release(2, 1);
  ASSERT_NE(Brush(), nullptr);
  Step(SwapTime() * 0.5f);
  EXPECT_NEAR(Brush()->GetLift(), -10.0f / KL3Coord::kReferenceWidth, 1e-5f);
  Step(SwapTime() * 0.5f + 0.01f);
  ASSERT_NE(Brush(), nullptr);
  EXPECT_TRUE(Brush()->m_SwappingBack);
  EXPECT_EQ(At(1, 1), left);  // traded in the grid and back at once
  Step(SwapTime() - 0.05f);
  EXPECT_NE(Brush(), nullptr);
  Step(0.1f);
  EXPECT_EQ(Brush(), nullptr);
  EXPECT_EQ(Rows(), kNoRun);
  EXPECT_FALSE(left->m_IsSwapSource);
  EXPECT_FALSE(right->m_IsSwapTarget);
  EXPECT_TRUE(left->m_DrawnByBoard && right->m_DrawnByBoard);
  EXPECT_EQ(board->m_MovesMade, 0);

  // A vertical swap does not lift.
  Drag(1, 1, 1, 2);
  Release(1, 2);
  Step(SwapTime() * 0.5f);
  ASSERT_NE(Brush(), nullptr);
  EXPECT_EQ(Brush()->GetLift(), 0.0f);
}

// A clear elsewhere can take a block while it is shown swapping: the swap is
// dropped, and no block is left in a cell it does not know it holds (such a
// block never fell, so the cell under it stayed empty for good).
TEST_F(BrushTest, ASwapWhoseBlockIsClearedMidwayIsDroppedAndTheGridStaysWhole) {
  PlayBoard(kNoRun);
  KL3Block* left = At(1, 1);
  KL3Block* right = At(2, 1);
  Drag(1, 1, 2, 1);
  Release(2, 1);
  Step(SwapTime() * 0.5f);
  ASSERT_NE(Brush(), nullptr);
  left->Kill();
  Step(SwapTime() * 0.5f + 0.05f);
  EXPECT_EQ(Brush(), nullptr);
  EXPECT_EQ(board->m_MovesMade, 0);
  EXPECT_EQ(At(2, 1), right);
  EXPECT_FALSE(right->m_IsSwapTarget);
  for (int32_t y = 0; y < board->GetHeight(); ++y)
    for (int32_t x = 0; x < board->GetWidth(); ++x)
      if (const wx::WXBlock* block = board->GetBlock(x, y)) {
        EXPECT_EQ(block->m_TargetCell[0], x) << x << "," << y;
        EXPECT_EQ(block->m_TargetCell[1], y) << x << "," << y;
      }

  // The board itself refuses to trade a block that has left the grid.
  KL3Block* gone = At(0, 0);
  board->RemoveBlock(gone, false);
  testutil::LogCapture log;
  board->SwapBlocks(gone, right);
  EXPECT_EQ(At(2, 1), right);
  EXPECT_EQ(At(0, 0), nullptr);
  EXPECT_EQ(right->m_TargetCell[0], 2);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing to swap blocks that are not on the board"), 1);
  delete gone;
}

TEST_F(BrushTest, AMatchingSwapMakesTheMove) {
  PlayBoard({"bgrgb", "rrgbg", "bgbgb"});
  Drag(2, 0, 2, 1);
  Release(2, 1);
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  Step(SwapTime() + 0.01f);
  EXPECT_EQ(Brush(), nullptr);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "match success"), 1);
  EXPECT_EQ(board->m_MovesMade, 1);
}

// A panel over the board's lower row, as the spell bar lies over it: a drag
// into that row and let go there still swaps; a press let go over the panel
// before the drag picked a neighbour is called off.
TEST_F(BrushTest, ASwapLetGoOverAPanelOnTheBoardIsMadeAPressWithoutATargetIsCalledOff) {
  PlayBoard({"bgrgb", "rrgbg", "bgbgb"});
  ui::UIManager& manager = ui::UIManager::Instance();
  ui::UIWidget* bar = manager.CreateEmptyPanel("test_bar");
  ASSERT_NE(bar, nullptr);
  struct Gone {
    ui::UIWidget* panel;
    ~Gone() { ui::UIManager::Instance().RemovePanel(panel, true); }
  } gone{bar};
  bar->m_BlockAll = true;
  const math::Vec2 corner = Screen(0, 1) - board->m_CellSize * 0.5f * board->GetZoom();
  bar->SetPosition(corner);
  bar->SetSize(math::Vec2(1.0f, 1.0f) - corner);
  ASSERT_TRUE(manager.IsPointOverUI(Screen(2, 1)));
  ASSERT_FALSE(manager.IsPointOverUI(Screen(2, 0)));

  SetButtons(true, false);
  board->MouseButtonPressedEx(0, 0, Screen(3, 0));
  ASSERT_NE(Brush(), nullptr);
  Release(3, 1);
  EXPECT_EQ(Brush(), nullptr) << "no neighbour was picked";

  Drag(2, 0, 2, 1);
  Release(2, 1);
  ASSERT_NE(Brush(), nullptr) << "the swap stays";
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  Step(SwapTime() + 0.01f);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "match success"), 1);
  EXPECT_EQ(board->m_MovesMade, 1);
}

TEST_F(BrushTest, NoTurnsLeftTradesBack) {
  PlayBoard({"bgrgb", "rrgbg", "bgbgb"}, "turns[1]");
  board->AddTurns(-1);
  ASSERT_EQ(board->GetTurnsLeft(), 0);
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  Drag(2, 0, 2, 1);
  Release(2, 1);
  Step(SwapTime() + 0.01f);
  ASSERT_NE(Brush(), nullptr);
  EXPECT_TRUE(Brush()->m_SwappingBack);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "TryMatch no turns"), 1);
  Step(SwapTime());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"bgrgb", "rrgbg", "bgbgb"}));
}

TEST_F(BrushTest, RefusedTargetsEndTheBrush) {
  PlayBoard(kNoRun);
  Tile(2, 1).SetWeb(true);
  {
    welltest::CommentsOn comments;
    testutil::LogCapture log;
    Drag(1, 1, 2, 1);
    EXPECT_EQ(log.Count(util::MSG_COMMENT, "Webbed"), 1);
    Step(1.0f / 60.0f);
    EXPECT_EQ(Brush(), nullptr);
    Release(2, 1);
  }
  // A press on the webbed block itself starts nothing.
  Drag(2, 1, 3, 1);
  EXPECT_EQ(Brush(), nullptr);
  Release(3, 1);

  // A lock holds the blocks on the board and the ones placed later.
  board->SetBlocksLock(true);
  board->RemoveBlock(At(4, 2), true);
  ASSERT_TRUE(board->PlaceBlock(Block("token_red"), 4, 2, false));
  EXPECT_TRUE(At(4, 2)->m_Locked);
  Drag(4, 2, 3, 2);
  EXPECT_EQ(Brush(), nullptr);
  Release(3, 2);
  Drag(0, 0, 1, 0);
  EXPECT_EQ(Brush(), nullptr);
  Release(1, 0);
  board->SetBlocksLock(false);
  EXPECT_FALSE(At(4, 2)->m_Locked);
}

TEST_F(BrushTest, TheRightButtonScrollsOverBlocksTheLeftDoesNot) {
  PlayBoard(kNoRun);
  const math::Vec2 over = Screen(1, 1);
  SetButtons(false, true);
  EXPECT_TRUE(board->ShouldScroll(0, over, nullptr));
  SetButtons(true, false);
  EXPECT_FALSE(board->ShouldScroll(0, over, nullptr));
  board->RemoveBlock(At(1, 1), true);
  EXPECT_TRUE(board->ShouldScroll(0, over, nullptr));
  // Another pointer always scrolls; camera scrolling must be unlocked.
  EXPECT_TRUE(board->ShouldScroll(1, Screen(2, 2), nullptr));
  KL3Utils::SetUnlockAll(false);
  EXPECT_FALSE(board->ShouldScroll(0, over, nullptr));
}

}  // namespace
