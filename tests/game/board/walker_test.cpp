// The walker base with a scripted animation: which animation an ask shows,
// walking a planned path cell by cell, fading under the pointer, damage and
// death, and the goals it searches.

#include <gtest/gtest.h>

#include "demos/bms/board/graph.h"
#include "tests/game/board/walker_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using walkertest::Pointer;
using walkertest::TestWalker;
using walkertest::WalkerTest;

TEST_F(WalkerTest, TheRecordSetsTheWalkerUp) {
  LoadGround(3, 3);
  TestWalker* w = Add<TestWalker>("plain", 1, 1);
  EXPECT_EQ(w->GetKind(), eWalkerKind::Plain);
  EXPECT_TRUE(w->IsWalker());
  EXPECT_FALSE(w->IsEnemy());
  EXPECT_EQ(w->GetAnimPrefix(), "t_");
  EXPECT_EQ(w->m_Scale, 1.5f);
  EXPECT_EQ(Anim(*w).m_Name, "t_idle");
  EXPECT_FALSE(Anim(*w).m_Loop);
  // A name without a record changes nothing.
  TestWalker* bare = Add<TestWalker>("nobody", 0, 0);
  EXPECT_EQ(bare->m_Info, nullptr);
  EXPECT_EQ(bare->m_MaxHealth, 10.0f);
  EXPECT_EQ(bare->m_AnimName, "");
  EXPECT_FALSE(eWalkerKind::IsBoss(eWalkerKind::BigBad));
  EXPECT_TRUE(eWalkerKind::IsBoss(eWalkerKind::BlockerBotBoss));
  EXPECT_TRUE(eWalkerKind::IsBoss(eWalkerKind::SpiderBoss));
  EXPECT_FALSE(eWalkerKind::IsBoss(eWalkerKind::Sandworm));
}

TEST_F(WalkerTest, AnimationRules) {
  LoadGround(3, 3);
  TestWalker* w = Add<TestWalker>("plain", 1, 1);
  // A left walk shows the right one mirrored; a right walk unmirrored and faster.
  w->m_DX = -1;
  w->PlayAnimation("walk_left");
  EXPECT_EQ(Anim(*w).m_Name, "t_walk_right");
  EXPECT_TRUE(Anim(*w).m_Mirror);
  EXPECT_TRUE(w->IsFacingLeft());
  EXPECT_EQ(Anim(*w).m_Speed, 2.0f);
  w->m_DX = 1;
  w->PlayAnimation("walk_right");
  EXPECT_FALSE(Anim(*w).m_Mirror);
  w->m_DX = 0;
  w->PlayAnimation("gethit");
  EXPECT_EQ(Anim(*w).m_Speed, 1.0f);

  // A win holds: an idle keeps it current, a walk is only recorded.
  w->PlayAnimation("win", true);
  w->PlayAnimation("idle");
  EXPECT_TRUE(w->IsPlayingAnimation("win"));
  w->m_DY = 1;
  w->PlayAnimation("walk_down");
  EXPECT_EQ(w->m_AnimName, "walk_down");
  EXPECT_EQ(Anim(*w).m_Name, "t_win");
  EXPECT_FALSE(w->IsMoving());

  // A lose sticks to every unforced ask.
  w->PlayAnimation("lose", true);
  for (const char* name : {"idle", "walk_up", "gethit"}) {
    w->PlayAnimation(name);
    EXPECT_EQ(w->m_AnimName, "lose") << name;
  }
  EXPECT_EQ(w->GetAnimationProgress(), 0.0f);

  // No walking while busy.
  w->PlayAnimation("magic", true);
  EXPECT_TRUE(w->IsBusyAnimation());
  EXPECT_EQ(w->WalkTo(2, 2), KL3Walker::kNoPath);
  EXPECT_FALSE(w->IsMoving());
  EXPECT_EQ(w->m_X, 1);
}

TEST_F(WalkerTest, DamageToExactlyZeroDiesAndTheNextCallFinishes) {
  LoadGround(3, 3);
  TestWalker* w = Add<TestWalker>("plain", 1, 1);
  w->Damage(4.7f);
  EXPECT_EQ(w->m_Health, 6.0f);
  EXPECT_TRUE(w->IsPlayingAnimation("gethit"));
  EXPECT_GT(w->LifeBarFraction(), 0.59f);
  w->Damage(6.0f);
  EXPECT_EQ(w->m_Health, 0.0f);
  EXPECT_TRUE(w->IsPlayingAnimation("die"));
  EXPECT_LT(w->LifeBarFraction(), 0.0f) << "hidden at 0 health";
  EXPECT_FALSE(w->IsFinished());
  w->PlayWalkAnimation();
  EXPECT_TRUE(w->IsFinished());
  EXPECT_FALSE(w->IsActive());
  size_t kills = 0;
  for (const std::string& hook : welltest::Hooks()) kills += hook.find("walker killed") != std::string::npos;
  EXPECT_EQ(kills, 2u) << "each objective hears the death once";
  w->Damage(3.0f);
  EXPECT_EQ(w->m_Health, 0.0f);
}

TEST_F(WalkerTest, ThePointerFadesTheWalker) {
  LoadGround(3, 3);
  TestWalker* w = Add<TestWalker>("plain", 1, 1);
  Pointer::x = 1;
  Pointer::y = 1;
  Run(0.35f);
  EXPECT_NEAR(w->m_Fade, 0.3f, 1e-4f);
  Run(0.5f);
  EXPECT_NEAR(w->m_Fade, 0.3f, 1e-4f);
  Pointer::x = 2;
  Run(0.35f);
  EXPECT_NEAR(w->m_Fade, 1.0f, 1e-4f);
}

TEST_F(WalkerTest, WalksAPlannedPathCellByCell) {
  LoadGround(4, 3);
  // Two dear tiles on the top row: the way goes round below them.
  Tile(1, 0).SetLayer(2, false);
  Tile(2, 0).SetLayer(2, false);
  TestWalker* w = Add<TestWalker>("plain", 0, 0);
  std::vector<std::pair<int32_t, int32_t>> arrivals;
  w->SetArriveCallback(&arrivals, [](void* list, KL3Walker* walker) {
    static_cast<std::vector<std::pair<int32_t, int32_t>>*>(list)->emplace_back(walker->m_X, walker->m_Y);
  });
  ASSERT_NE(w->m_Path, nullptr);
  EXPECT_EQ(w->WalkTo(3, 0), 5);
  EXPECT_EQ(w->m_DY, 1);
  EXPECT_TRUE(w->IsPlayingAnimation("walk_down"));
  // Half way through the first step the feet are half way down.
  Run(0.25f / 2.0f);
  const math::Vec2 cell = board->m_CellSize;
  EXPECT_NEAR(w->GetWorldPosition().y, board->GetCellPosition(0, 0).y + cell.y * 0.9f + cell.y * 0.5f, 0.05f * cell.y);
  // The same goal again while the step is under way changes nothing.
  EXPECT_EQ(w->WalkTo(3, 0), 0);
  EXPECT_EQ(w->m_Path->GetIndex(), 1);
  Run(2.0f);
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(arrivals, (Cells{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}));
  EXPECT_FALSE(w->IsMoving());
  // Standing, it arrives on its own cell at the end of every idle.
  Run(1.05f);
  EXPECT_EQ(arrivals.back(), std::pair(3, 0));
  EXPECT_EQ(arrivals.size(), 6u);
  EXPECT_TRUE(w->IsPlayingAnimation("idle"));
  // A goal off the board stops the walker and empties its path.
  EXPECT_EQ(w->WalkTo(7, 7), KL3Walker::kNoPath);
  EXPECT_FALSE(w->IsMoving());
  EXPECT_TRUE(w->m_Path->GetCells().empty());
}

// The log tells what happens on the board: a walker that comes to a cell is
// told once there, however many idle cycles it then stands through; the goals
// still hear each cycle's end. Once the level is decided nothing is told.
TEST_F(WalkerTest, TheLogTellsEachCellAWalkerComesToOnceAndNothingOnceTheLevelIsDecided) {
  const auto arrivals = [](const testutil::LogCapture& log) {
    return log.Count(util::MSG_COMMENT, "OnWalkerArrive type");
  };
  LoadGround(4, 3);
  TestWalker* w = Add<TestWalker>("plain", 0, 0);
  int heard = 0;
  w->SetArriveCallback(&heard, [](void* count, KL3Walker*) { ++*static_cast<int*>(count); });
  welltest::CommentsOn comments;
  testutil::LogCapture standing;
  Run(10.5f);
  EXPECT_GE(heard, 9) << "every idle cycle ends on the cell";
  EXPECT_EQ(arrivals(standing), 1) << heard << " cycles on one cell, one line";

  testutil::LogCapture walking;
  ASSERT_EQ(w->WalkTo(3, 0), 3);
  Run(5.0f);
  EXPECT_EQ(std::make_pair(w->m_X, w->m_Y), std::make_pair(3, 0));
  EXPECT_EQ(arrivals(walking), 3) << "one line for each cell walked to";

  for (const int32_t end : {eWellState::Won, eWellState::Lost}) {
    board->SetGameState(end);
    testutil::LogCapture decided;
    ASSERT_EQ(w->WalkTo(end == eWellState::Won ? 0 : 3, 0), 3);
    Run(5.0f);
    EXPECT_EQ(arrivals(decided), 0) << "state " << end;
  }
}

TEST_F(WalkerTest, PlacingWalksAgainOnlyToAGoalAwayFromTheEdges) {
  LoadGround(4, 4);
  TestWalker* w = Add<TestWalker>("plain", 1, 1);
  w->WalkTo(3, 0);
  w->Stop();
  w->OnPlaced();
  EXPECT_TRUE(w->m_Path->GetCells().empty()) << "a goal on row 0 is kept, not walked to";
  EXPECT_FALSE(w->IsMoving());
  w->WalkTo(3, 2);
  w->Stop();
  w->OnPlaced();
  EXPECT_FALSE(w->m_Path->GetCells().empty());
  EXPECT_TRUE(w->IsMoving());
  // The path goes back to its graph when the walker is settled.
  KL3Graph* graph = board->GetGraph(2);
  const size_t paths = graph->GetPaths().size();
  w->OnSettled();
  EXPECT_EQ(w->m_Path, nullptr);
  EXPECT_EQ(graph->GetPaths().size(), paths - 1);
}

}  // namespace
