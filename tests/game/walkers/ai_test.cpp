// The enemies' turn logic on scripted moves: the move delay, straight
// stretches turning clockwise when blocked, acting, stunning and the score
// of a kill.

#include <gtest/gtest.h>

#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/board/walker_fixture.h"

namespace {

using walkertest::Actions;
using walkertest::TestEnemy;
using walkertest::WalkerTest;
using Strings = std::vector<std::string>;

std::string CellOf(const KL3Walker& w) { return std::to_string(w.m_X) + "," + std::to_string(w.m_Y); }

TEST_F(WalkerTest, NoDelayAndOneCellWalksAndActsAfterEveryMove) {
  LoadGround(5, 5);
  TestEnemy* e = Add<TestEnemy>("stepper", 2, 2);
  e->m_DirIndex = 1;
  EXPECT_TRUE(e->IsEnemy());
  Strings cells;
  for (int i = 0; i < 5; ++i) {
    Move();
    cells.push_back(CellOf(*e));
  }
  // Right to the edge, then clockwise: down to the corner, then left.
  EXPECT_EQ(cells, (Strings{"3,2", "4,2", "4,3", "4,4", "3,4"}));
  EXPECT_EQ(Actions(), (Strings{"e act 3,2", "e act 4,2", "e act 4,3", "e act 4,4", "e act 3,4"}));
  EXPECT_EQ(e->m_DirIndex, 3);
}

TEST_F(WalkerTest, AMoveDelayWaitsThatManyMoves) {
  LoadGround(5, 1);
  TestEnemy* e = Add<TestEnemy>("waiter", 0, 0);
  e->m_DirIndex = 1;
  Strings cells;
  for (int i = 0; i < 6; ++i) {
    Move();
    cells.push_back(CellOf(*e));
  }
  EXPECT_EQ(cells, (Strings{"0,0", "0,0", "1,0", "1,0", "1,0", "2,0"}));
  EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(WalkerTest, BoxedInActsInPlaceAndBlockedTurnsClockwise) {
  LoadGround(3, 3);
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) Hole(x, y);
  TestEnemy* boxed = Add<TestEnemy>("stepper", 1, 1, "boxed");
  Move();
  EXPECT_EQ(Actions(), (Strings{"boxed act 1,1"}));
  EXPECT_FALSE(boxed->IsMoving());

  LoadGround(3, 3);
  Hole(1, 0);
  // A cell without a block that allows walking stops enemies too.
  board->RemoveBlock(board->GetBlock(2, 1), true);
  TestEnemy* e = Add<TestEnemy>("stepper", 1, 1);
  e->m_DirIndex = 0;
  Move();
  EXPECT_EQ(CellOf(*e), "1,2");
  EXPECT_EQ(e->m_DirIndex, 2);
  // Web and ice do not stop enemies.
  Tile(0, 2).SetWeb(true);
  Tile(0, 2).SetIce(true);
  e->m_DirIndex = 3;
  Move();
  EXPECT_EQ(CellOf(*e), "0,2");
}

TEST_F(WalkerTest, AStretchWalksUpToMaxMoveCells) {
  LoadGround(6, 1);
  TestEnemy* e = Add<TestEnemy>("strider", 0, 0);
  e->m_DirIndex = 1;
  Move();
  EXPECT_EQ(CellOf(*e), "0,0") << "one turn of delay";
  Move();
  EXPECT_EQ(CellOf(*e), "3,0");
  EXPECT_EQ(Actions(), (Strings{"e act 3,0"}));
  Move();
  Move();
  EXPECT_EQ(CellOf(*e), "5,0") << "only two cells left ahead";
}

TEST_F(WalkerTest, StunsLastTheirFullLengthAndSomeKindsAreImmune) {
  LoadGround(9, 1);
  TestEnemy* immune = Add<TestEnemy>("immune", 0, 0, "immune");
  immune->Stun();
  EXPECT_FALSE(immune->m_Stunned);
  board->m_Objects.Remove(immune, true);

  struct Case {
    bool duringMove;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.duringMove ? "during a move" : "between moves");
    LoadGround(9, 1);
    TestEnemy* e = Add<TestEnemy>("stepper", 0, 0);
    e->m_DirIndex = 1;
    board->m_ResolvingMove = c.duringMove;
    e->Stun();
    board->m_ResolvingMove = false;
    EXPECT_EQ(e->m_StunTurns, c.duringMove ? 3 : 2);
    EXPECT_TRUE(e->IsPlayingAnimation("stunned"));
    if (c.duringMove) Move();  // the turn end of the move that stunned it
    Strings cells;
    for (int i = 0; i < 3; ++i) {
      Move();
      cells.push_back(CellOf(*e));
    }
    EXPECT_EQ(cells, (Strings{"0,0", "0,0", "1,0"}));
    EXPECT_FALSE(e->m_Stunned);
  }
}

TEST_F(WalkerTest, AStunGivenWhileWalkingRunsDownAtTurnEnds) {
  LoadGround(9, 1);
  TestEnemy* e = Add<TestEnemy>("stepper", 0, 0);
  e->m_DirIndex = 1;
  for (wx::WXVisBase* object : board->m_Objects.Items()) object->OnTurnEnd();
  ASSERT_FALSE(e->m_Counting);
  e->Stun();
  Run(3.0f);
  EXPECT_TRUE(e->IsPlayingAnimation("stunned"));
  Move();
  Move();
  EXPECT_FALSE(e->m_Stunned);
  Run(3.0f);
  EXPECT_TRUE(e->m_Counting) << "it counts again instead of staying stunned for the level";
  Move();
  EXPECT_EQ(CellOf(*e), "1,0");
}

TEST_F(WalkerTest, KillsScoreByKind) {
  m_Dir.Write("infos/data_scores.lua", "Score = { { Event = \"BossDefeat\", Score = 700 }, { Event = \"CritterDestroyed\", Score = 40 } }\n");
  KL3ScoringData::Instance().LoadData();
  struct Case {
    int32_t kind;
    int32_t score;
  };
  for (const Case c : {Case{eWalkerKind::BlockerBotBoss, 700}, Case{eWalkerKind::Sandworm, 40},
                       Case{eWalkerKind::WizardBoss, 700}}) {
    SCOPED_TRACE(c.kind);
    LoadGround(3, 3);
    TestEnemy* e = Add<TestEnemy>("stepper", 1, 1, "k", c.kind);
    const int32_t before = board->GetUIFX()->m_Score;
    e->Stun();
    e->Kill();
    EXPECT_FALSE(e->m_Stunned);
    EXPECT_EQ(board->GetUIFX()->m_Score - before, c.score);
  }
}

// Two enemies on a 10 x 10 level with a wall of holes play 20 moves.
TEST_F(WalkerTest, TwoEnemiesPlayTwentyMoves) {
  LoadGround(10, 10);
  for (int32_t y = 2; y < 8; ++y) Hole(5, y);
  TestEnemy* a = Add<TestEnemy>("strider", 0, 4, "a");
  TestEnemy* b = Add<TestEnemy>("stepper", 9, 9, "b");
  a->m_DirIndex = 1;
  b->m_DirIndex = 0;
  Strings trace;
  for (int i = 0; i < 20; ++i) {
    Move();
    trace.push_back(CellOf(*a) + " " + CellOf(*b));
  }
  // a waits a move, then strides up to three cells, turning clockwise at the
  // wall and the edges; b steps a cell every move, up to the edge and back.
  EXPECT_EQ(trace, (Strings{"0,4 9,8", "3,4 9,7", "3,4 9,6", "4,4 9,5", "4,4 9,4", "4,7 9,3", "4,7 9,2",
                            "4,9 9,1", "4,9 9,0", "1,9 9,1", "1,9 9,2", "0,9 9,3", "0,9 9,4", "0,6 9,5",
                            "0,6 9,6", "0,3 9,7", "0,3 9,8", "0,0 9,9", "0,0 8,9", "3,0 7,9"}));
  // Within a move the shorter walk acts first; equal walks act in list order.
  EXPECT_EQ(Actions(), (Strings{"b act 9,8", "b act 9,7", "a act 3,4", "b act 9,6", "a act 4,4", "b act 9,5",
                                "b act 9,4", "b act 9,3", "a act 4,7", "b act 9,2", "b act 9,1", "a act 4,9",
                                "b act 9,0", "b act 9,1", "a act 1,9", "b act 9,2", "a act 0,9", "b act 9,3",
                                "b act 9,4", "b act 9,5", "a act 0,6", "b act 9,6", "b act 9,7", "a act 0,3",
                                "b act 9,8", "b act 9,9", "a act 0,0", "b act 8,9", "b act 7,9", "a act 3,0"}));
}

}  // namespace
