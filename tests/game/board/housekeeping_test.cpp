// The board's housekeeping on a test clock: cascades, the one-star rule,
// the delayed loss, and the closing sequences of a won and a lost level.

#include <gtest/gtest.h>

#include <algorithm>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using welltest::Hooks;
using welltest::WellTest;

class HousekeepingTest : public WellTest {
 protected:
  // A 5x3 level in play whose first star is at 500 points, no run on it and a move left.
  void PlayBoard(const std::vector<std::string>& rows = {"bgrpp", "yrpgy", "gbyrp"}) {
    WriteBoardFile("levels/plain.lua", 5, 3);
    WriteLevels("{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", "
                "LoseCon = \"rec_lose\", Score1Star = 500, Score2Star = 1000, Score3Star = 2000, blue = true, "
                "green = true, red = true, yellow = true, purple = true },");
    m_Kinds.Set(KL3ConditionFactory::Instance(), "rec_lose", &MakeRecording);
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(1));
    PlayFromIntro();
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) board->RemoveBlock(block, true);
    PutRows(rows);
    Hooks().clear();
  }
  int Queued(int32_t kind) const {
    const auto& queued = wellHost.m_Notices.GetQueued();
    return static_cast<int>(std::count(queued.begin(), queued.end(), kind));
  }
};

TEST_F(HousekeepingTest, CascadesClearWithoutAMove) {
  // A green column that no move made.
  PlayBoard({"bgrpp", "ygpgy", "ggyrp"});
  Step(0.25f);
  EXPECT_EQ(board->m_MovesMade, 0);
  EXPECT_EQ(std::count(Hooks().begin(), Hooks().end(), "rec move"), 0);
  EXPECT_EQ(std::count(Hooks().begin(), Hooks().end(), "rec tiles 0"), 1);
  EXPECT_FALSE(HasRun());
}

TEST_F(HousekeepingTest, GoalsBelowOneStarKeepPlayAndBringTheArrowBack) {
  PlayBoard();
  board->GetGoals()[0]->ForceComplete();
  wellHost.m_Notices.Reset();
  Step(1.0f / 60.0f, 30);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  EXPECT_EQ(Queued(10), 1);
  EXPECT_FALSE(board->GetUIFX()->m_OneStarArrowShown);
  const float delay = KL3Utils::GetConstant(&KL3GameConstants::NOTIF_1STAR_DELAY);
  Step(1.0f / 60.0f, static_cast<int>(delay * 60.0f) + 15);
  EXPECT_TRUE(board->GetUIFX()->m_OneStarArrowShown);
  board->GetUIFX()->ShowOneStarArrow(false);
  Step(1.0f / 60.0f, static_cast<int>(delay * 60.0f) + 15);
  EXPECT_TRUE(board->GetUIFX()->m_OneStarArrowShown);
  EXPECT_EQ(Queued(10), 1);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);

  // With the first star the same goals win, and the closing display starts once.
  board->GetUIFX()->AddScore(600, false);
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  Step(1.0f / 60.0f, 30);
  EXPECT_EQ(board->GetGameState(), eWellState::Won);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Has won"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Start victory sequence"), 1);
}

TEST_F(HousekeepingTest, ALossWaitsOnASettledBoardWithNoMatch) {
  PlayBoard();
  welltest::CommentsOn comments;
  testutil::LogCapture log;
  board->GetLoseConditions()[0]->ForceComplete();
  Step(1.0f / 60.0f, 60);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  Step(1.0f / 60.0f, 30);
  EXPECT_EQ(board->GetGameState(), eWellState::Lost);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Has lost"), 1);
  // No walker, so the automatic finish refuses.
  EXPECT_GE(log.Count(util::MSG_COMMENT, "AF fail HasIncompleteExtraGoals"), 1);
  Step(1.0f / 60.0f, 30);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Start defeat sequence"), 1);
}

}  // namespace
