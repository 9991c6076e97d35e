// Hints and reshuffles on a test clock: the wait before a hint, a hint
// scrolled out of view, the refill delays of the spawn cells, and the check
// that reshuffles a board without a move at most three times.

#include <gtest/gtest.h>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "engine/num/random.h"
#include "engine/ui/touch_scroll.h"
#include "tests/game/board/well_fixture.h"

namespace {

using welltest::WellTest;

constexpr float kDt = 0.1f;

int32_t CountSelected(const KL3Well& board) {
  int32_t n = 0;
  for (const wx::WXBlock* block : board.m_Blocks) n += block != nullptr && block->m_State == wx::eBlockState::Selected;
  return n;
}

TEST_F(WellTest, AHintShowsOnlyAfterTheWaitAtRestAndGoesWhenScrolledAway) {
  LoadEmptyLevel(7, 7);
  // A move on the board: the red at (2,3) stepping up makes "rrr" in row 2.
  PutRows({"bgypbgy", "ypbgypb", "rrpbrgy", "pbrbypg", "gyprgyb", "bgypbgp", "ypbgypb"});
  ASSERT_FALSE(HasRun());
  PlayFromIntro();
  // The out-of-moves check found a move without a shuffle.
  EXPECT_EQ(board->m_LastReshuffles, 0);
  EXPECT_EQ(Rows()[3], "pbrbypg");
  // The wait counts from the last settle.
  board->RestartHints();
  const float wait = KL3Utils::GetConstant(&KL3GameConstants::PREDICT_MATCH_WAIT_TIME);
  Step(kDt, static_cast<int>(wait / kDt) - 2);
  EXPECT_FALSE(board->HasHint());
  EXPECT_EQ(CountSelected(*board), 0);

  Step(kDt, 3);
  ASSERT_TRUE(board->HasHint());
  EXPECT_GE(CountSelected(*board), 2);
  // The hinted tokens change their state and stay drawn: a token whose record
  // has no look of its own for the state keeps its idle picture.
  for (const wx::WXBlock* block : board->m_Blocks) {
    if (block == nullptr || block->m_State != wx::eBlockState::Selected) continue;
    ASSERT_NE(block->m_Visual, nullptr);
    EXPECT_EQ(block->m_Visual->m_AnimName, block->m_Info->m_Idle) << block->m_Cell[0] << "," << block->m_Cell[1];
    EXPECT_FALSE(block->m_Visual->m_AnimName.empty());
  }

  // Any settle starts the wait again and takes the highlight.
  board->OnWellSettled();
  EXPECT_FALSE(board->HasHint());
  EXPECT_EQ(CountSelected(*board), 0);
  Step(kDt, static_cast<int>(wait / kDt) + 1);
  ASSERT_TRUE(board->HasHint());

  // Scrolled off the board: the highlight goes at once.
  board->m_Scroll->SetViewRect(math::Vec2(-50.0f, -50.0f), math::Vec2(50.0f, 50.0f));
  board->m_Scroll->SetScrollPos(math::Vec2(20.0f, 20.0f), true);
  Step(kDt);
  EXPECT_EQ(CountSelected(*board), 0);
}

TEST_F(WellTest, RefilledSpawnCellsWaitOneHundredthOfASecondMoreEach) {
  LoadEmptyLevel(3, 2);
  board->BuildSpawnCells();
  ASSERT_EQ(board->GetSpawnCells(), (std::vector<int32_t>{0, 1, 2}));
  PutRows({".g.", "rbr"});
  const float now = util::FrameTimer::Instance().m_TotalTime;
  board->RefillSpawnCells();
  const auto& pending = board->GetPendingPlacements();
  ASSERT_EQ(pending.size(), 2u);
  std::vector<std::pair<int32_t, float>> due;
  for (const auto& p : pending) due.push_back({p.m_X, p.m_Due - now});
  std::sort(due.begin(), due.end());
  EXPECT_EQ(due[0].first, 0);
  EXPECT_NEAR(due[0].second, 0.02f, 1e-5f);
  EXPECT_EQ(due[1].first, 2);
  EXPECT_NEAR(due[1].second, 0.01f, 1e-5f);
}

TEST_F(WellTest, ADeadBoardIsReshuffledAtMostThreeTimesThenTheNoticeGoes) {
  // Two by two: no run fits, so no shuffle can give a move.
  LoadEmptyLevel(2, 2);
  PutRows({"ro", "br"});
  const auto notices = [this] {
    std::vector<KL3NotificationDesc> out;
    for (const KL3NotificationDesc& d : wellHost.m_Notices.GetQueue())
      if (d.m_Kind == KL3Well::kNoteCannotShuffle) out.push_back(d);
    return out;
  };
  PlayFromIntro();
  // The check ran as play began.
  EXPECT_EQ(board->m_LastReshuffles, 3);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].m_HeaderKey, "gnote_unable_to_shuffle_header");
  EXPECT_EQ(notices()[0].m_BodyKey, "gnote_unable_to_shuffle_body");
  // The stone is no plain token: it stays where it was.
  ASSERT_NE(At(1, 0), nullptr);
  EXPECT_EQ(At(1, 0)->m_Color, 26u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"rn", "gy"}));

  // A settle arms it again; it runs once its interval since the last check has passed.
  const float interval = KL3Utils::GetConstant(&KL3GameConstants::OUT_OF_MOVES_CHECK_INTERVAL);
  board->RestartHints();
  board->m_LastReshuffles = 0;
  Step(kDt, static_cast<int>(interval / kDt) - 2);
  EXPECT_EQ(board->m_LastReshuffles, 0);
  Step(kDt, 4);
  EXPECT_EQ(board->m_LastReshuffles, 3);
  EXPECT_EQ(notices().size(), 2u);
  // Without another settle it waits however long the board rests.
  Step(kDt, 3 * static_cast<int>(interval / kDt));
  EXPECT_EQ(notices().size(), 2u);
}

}  // namespace
