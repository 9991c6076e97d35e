// The automatic finish with the hero: the order it walks the targets in,
// which targets it refuses to start with, and a level whose last goal is the
// exit finishing by itself.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "demos/bms/board/condition.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/level/well_uifx.h"
#include "tests/game/walkers/player_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using playertest::PlayerTest;
using playertest::TestBlock;
using playertest::TestHero;

class AutoFinishTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    KL3ConditionFactory::Instance().RegisterGameKinds();
  }
  // Level 1 on a w x h ground board with the goals given and an exit at
  // (ex, ey), a star's worth of score, in play.
  void LoadExitLevel(int32_t w, int32_t h, const std::string& winCon, int32_t ex, int32_t ey) {
    WriteBoardFile("levels/walk.lua", w, h,
                   "  Tokens = { { Name = \"exit\", X = " + std::to_string(ex) + ", Y = " + std::to_string(ey) +
                       " } },\n");
    WriteLevels("{ ID = 1, LevelName = \"Walk\", LevelFile = \"levels/walk.lua\", WinCon = \"" + winCon +
                "\", LoseCon = \"turns[10]\", Score1Star = 10, Score2Star = 20, Score3Star = 30, blue = true, "
                "green = true, red = true, yellow = true, purple = true },");
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(1));
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr && block != board->m_ExitBlock) board->RemoveBlock(block, true);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (board->GetBlock(x, y) == nullptr) {
          ASSERT_TRUE(board->PlaceBlock(Block("ground"), x, y, false));
        }
    PlayFromIntro();
    board->GetUIFX()->AddScore(15, false);
  }
  // The target blocks' cells in the board's order.
  std::vector<std::pair<int32_t, int32_t>> Targets() const {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const auto& t : board->m_AutoFinishTargets) cells.push_back({t.m_Block->m_TargetCell[0], t.m_Block->m_TargetCell[1]});
    return cells;
  }
};

TEST_F(AutoFinishTest, TargetsAreWalkedNearestFirstWithKeysBeforeTheirCages) {
  LoadGround(8, 8);
  TestHero* hero = Hero(0, 0);
  TestBlock* locked = PlaceAt("cage", 1, 0, 1);
  TestBlock* key = PlaceAt("key", 5, 5, 1);
  TestBlock* plain = PlaceAt("cage", 3, 3);
  TestBlock* noKey = PlaceAt("cage", 2, 0, 9);
  TestBlock* walled = PlaceAt("cage", 7, 7);
  Hole(6, 7);
  Hole(7, 6);
  for (TestBlock* b : {locked, key, plain, noKey, walled}) board->m_AutoFinishTargets.push_back({b, false});
  EXPECT_TRUE(board->IsKeyTargeted(1, false));
  EXPECT_FALSE(board->IsKeyTargeted(1, true));
  EXPECT_FALSE(board->IsKeyTargeted(9, false));

  board->OrderAutoFinishTargets();
  // A walled-in target comes after every reachable one; a cage whose key
  // nobody fetches is left for the end in list order.
  EXPECT_EQ(Targets(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {5, 5}, {1, 0}, {7, 7}, {2, 0}}));
  for (const auto& t : board->m_AutoFinishTargets) EXPECT_TRUE(t.m_Done);
  EXPECT_TRUE(board->IsKeyTargeted(1, true));

  // Reaching means a path onto the cell, not towards it.
  EXPECT_TRUE(board->CanPlayerReach(5, 5));
  EXPECT_FALSE(board->CanPlayerReach(7, 7));
  EXPECT_FALSE(board->CanPlayerReach(9, 9));
  // A key the hero holds opens its cage's turn at once.
  board->m_AutoFinishTargets = {{locked, false}, {plain, false}};
  hero->AddKey(1);
  board->OrderAutoFinishTargets();
  EXPECT_EQ(Targets(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {3, 3}}));
}

TEST_F(AutoFinishTest, AKeyTheBoardDeletesLeavesItsTargetEmptyAndTheWalkGoesOn) {
  LoadGround(8, 8);
  Hero(0, 0);
  TestBlock* key = PlaceAt("key", 2, 0, 1);
  TestBlock* cage = PlaceAt("cage", 4, 0, 1);
  board->m_AutoFinishTargets = {{key, false}, {cage, false}};
  ASSERT_TRUE(board->IsKeyTargeted(1, false));
  // Collected keys die and the board deletes them while the walk still lists them.
  board->RemoveBlock(key, true);
  ASSERT_EQ(board->m_AutoFinishTargets.size(), 2u);
  EXPECT_EQ(board->m_AutoFinishTargets[0].m_Block, nullptr);
  EXPECT_EQ(board->m_AutoFinishTargets[1].m_Block, cage);
  EXPECT_FALSE(board->IsKeyTargeted(1, false));
  // Ordering passes over the empty target; the cage, whose key nobody fetches
  // any more, stays behind it.
  board->OrderAutoFinishTargets();
  ASSERT_EQ(board->m_AutoFinishTargets.size(), 2u);
  EXPECT_EQ(board->m_AutoFinishTargets[0].m_Block, nullptr);
  EXPECT_EQ(board->m_AutoFinishTargets[1].m_Block, cage);
}

TEST_F(AutoFinishTest, GoalTargetsFollowTheHerosWalkNearestFirst) {
  LoadExitLevel(8, 8, "free_critters[2],exit[player]", 6, 0);
  TestHero* hero = Hero(0, 7);
  PlaceAt("cage", 1, 5);
  PlaceAt("cage", 7, 7);
  // A wall of holes makes the nearer-looking cage the longer walk.
  for (int32_t y = 3; y < 8; ++y) Hole(2, y);
  board->Tick(1.0f / 60.0f);  // the hero's cell is new to the board
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (const auto& target : board->GetGoalTargets()) cells.push_back({target.m_Tile->m_X, target.m_Tile->m_Y});
  // The cage beside the hero, the exit past the wall, the far cage last.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells.front(), std::make_pair(1, 5));
  EXPECT_EQ(cells.back(), std::make_pair(7, 7));
  for (size_t i = 1; i < board->GetGoalTargets().size(); ++i)
    EXPECT_LE(board->GetGoalTargets()[i - 1].m_PathLength, board->GetGoalTargets()[i].m_PathLength);
  // The first hidden target is the first one the display does not show.
  const KL3Tile* hidden = board->FirstHiddenTarget();
  const KL3Tile* firstNotShown = nullptr;
  for (const auto& target : board->GetGoalTargets())
    if (!target.m_Visible && firstNotShown == nullptr) firstNotShown = target.m_Tile;
  EXPECT_EQ(hidden, firstNotShown);
  (void)hero;
}

// The board asks again each time it settles: a refusal for the same reason
// is logged when it starts, a new reason when it comes.
TEST_F(AutoFinishTest, ARefusalIsLoggedOnceForAsLongAsItsReasonStays) {
  LoadExitLevel(8, 8, "free_critters[2],exit[player]", 6, 0);
  Hero(0, 7);
  PlaceAt("cage", 2, 2, 1);
  PlaceAt("cage", 4, 2);
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(board->TryAutoFinish());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "AF fail No key with id = 1"), 1);
  PlaceAt("key", 6, 6, 1);
  for (const auto& [x, y] : {std::pair{5, 6}, std::pair{7, 6}, std::pair{6, 5}, std::pair{6, 7}}) Hole(x, y);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(board->TryAutoFinish());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "AF fail !HasKeysAvailable"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "AF fail"), 2);
}

TEST_F(AutoFinishTest, TheFinishRefusesTargetsItCannotWalk) {
  struct Case {
    const char* what;
    bool placeKey;
    bool wallKey;
    int32_t openState;
    const char* logged;
  };
  for (const Case& c : {Case{"no key", false, false, 0, "AF fail No key with id = 1"},
                        Case{"walled key", true, true, 0, "AF fail !HasKeysAvailable"},
                        Case{"one cage open", true, false, 2, "AF fail Delta > NumCagesAvailable"},
                        Case{"all there", true, false, 0, nullptr}}) {
    LoadExitLevel(8, 8, "free_critters[2],exit[player]", 6, 0);
    TestHero* hero = Hero(0, 7);
    PlaceAt("cage", 2, 2, 1);
    TestBlock* open = PlaceAt("cage", 4, 2);
    open->m_Open = c.openState;
    if (c.placeKey) PlaceAt("key", 6, 6, 1);
    if (c.wallKey) {
      Hole(5, 6);
      Hole(7, 6);
      Hole(6, 5);
      Hole(6, 7);
    }
    testutil::LogCapture log;
    welltest::CommentsOn comments;
    EXPECT_EQ(board->TryAutoFinish(), c.logged == nullptr) << c.what;
    if (c.logged != nullptr) {
      EXPECT_EQ(log.Count(util::MSG_COMMENT, c.logged), 1) << c.what;
      EXPECT_EQ(board->GetGameState(), eWellState::Play) << c.what;
      continue;
    }
    EXPECT_EQ(board->GetGameState(), eWellState::AutoFinish);
    // From the bottom left: the key, then the nearer cage (the exit is as near
    // but later in the list), the cage the key opens, the exit.
    EXPECT_EQ(Targets(), (std::vector<std::pair<int32_t, int32_t>>{{6, 6}, {4, 2}, {2, 2}, {6, 0}}));
    EXPECT_TRUE(hero->m_ForceSearch);
  }
}

TEST_F(AutoFinishTest, AnExitLevelFinishesByItselfOnceTheHeroIsOut) {
  LoadExitLevel(6, 6, "exit[player]", 4, 1);
  TestHero* hero = Hero(0, 5);
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  board->QueueAutoFinishCheck(nullptr);
  for (int i = 0; i < 900 && board->GetGameState() != eWellState::Won; ++i) Step(1.0f / 60.0f);
  EXPECT_EQ(board->GetGameState(), eWellState::Won);
  // The hero walked to the exit's lower row and stopped there.
  EXPECT_EQ(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(4, 2));
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Auto finish advance tile"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Auto finish success"), 1);
  EXPECT_EQ(hero->m_AnimName, "win2");
  // The end waits for the hero's win, no longer than 7 s.
  EXPECT_FLOAT_EQ(board->m_EndDelay.m_Duration, 1.2f);
}

TEST_F(AutoFinishTest, ABlockedPathHandsTheLevelBack) {
  LoadExitLevel(6, 6, "exit[player]", 4, 1);
  TestHero* hero = Hero(0, 5);
  ASSERT_TRUE(board->TryAutoFinish());
  Step(1.0f / 60.0f, 20);
  ASSERT_NE(hero->m_Path, nullptr);
  ASSERT_GT(hero->m_Path->GetCells().size(), 2u);
  // The floor ahead grows a layer: the walk is off.
  KL3Tile* ahead = hero->m_Path->GetCells().back();
  ahead->SetLayer(2, false);
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  Step(1.0f / 60.0f, 15);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Path became blocked"), 1);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  EXPECT_FALSE(hero->m_ForceSearch);
}

TEST_F(AutoFinishTest, TheWalkEndsWhenTheGoalsAreMetOrTheTargetIsCutOff) {
  struct Case {
    const char* what;
    bool cutOff;  // else the exit goal is met on the way
    int32_t state;
    const char* logged;
  };
  for (const Case& c : {Case{"goals met on the way", false, eWellState::Won, "Auto finish success"},
                        Case{"target cut off", true, eWellState::Play, "Auto finish target unreachable"}}) {
    LoadExitLevel(6, 6, "exit[player]", 4, 1);
    TestHero* hero = Hero(0, 5);
    ASSERT_TRUE(board->TryAutoFinish()) << c.what;
    testutil::LogCapture log;
    welltest::CommentsOn comments;
    if (c.cutOff) {
      // The cell below the exit falls away before the walk is given: the hero
      // would stop short of it and be sent there again for ever.
      Hole(4, 2);
    } else {
      for (const auto& goal : board->GetGoals()) goal->ForceComplete();
    }
    for (int i = 0; i < 300 && board->GetGameState() == eWellState::AutoFinish; ++i) Step(1.0f / 60.0f);
    EXPECT_EQ(board->GetGameState(), c.state) << c.what;
    EXPECT_EQ(log.Count(util::MSG_COMMENT, c.logged), 1) << c.what;
    // Either way the hero never got to the cell below the exit.
    EXPECT_NE(std::make_pair(hero->m_X, hero->m_Y), std::make_pair(4, 2)) << c.what;
    EXPECT_FALSE(hero->m_ForceSearch) << c.what;
  }
}

TEST_F(AutoFinishTest, AnExitWhoseLowerRowIsCutOffIsNotWalkedTo) {
  LoadExitLevel(6, 6, "exit[player]", 4, 1);
  Hero(0, 5);
  // The walk ends below the exit, so that is the cell that must be in reach.
  Hole(4, 2);
  testutil::LogCapture log;
  welltest::CommentsOn comments;
  EXPECT_FALSE(board->TryAutoFinish());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "AF fail Exit unreachable"), 1);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
}

}  // namespace
