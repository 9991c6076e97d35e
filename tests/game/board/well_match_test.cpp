// The rule of the match on hand-made boards: which runs a cell makes, what a
// clear does to the tiles under and beside the cleared blocks, what the
// objectives hear of a move, the shockwave's radius and the end of a move.

#include <gtest/gtest.h>

#include "demos/bms/level/well_uifx.h"
#include "tests/game/board/well_fixture.h"

namespace {

using welltest::Hooks;
using welltest::WellTest;

TEST_F(WellTest, RunsThroughACell) {
  struct Case {
    std::vector<std::string> rows;
    int32_t x, y;
    int32_t movingX, movingY;  // a block marked moving, or -1
    size_t collected;
  };
  const Case cases[] = {
      {{"rrr"}, 0, 0, -1, -1, 3},
      {{"grrrrg"}, 2, 0, -1, -1, 4},
      // An L through its corner is one set of five.
      {{"r..", "r..", "rrr"}, 0, 2, -1, -1, 5},
      // A T through its foot's top.
      {{"rrr", ".r.", ".r."}, 1, 0, -1, -1, 5},
      {{"rr", "rr"}, 0, 0, -1, -1, 0},
      // A colourless token never extends a run, nor does one that can not be picked.
      {{"rrnrr"}, 1, 0, -1, -1, 0},
      {{"rrsrr"}, 1, 0, -1, -1, 0},
      // A block moving above the middle of the run stops it there.
      {{".b.", "rrr"}, 0, 1, 1, 0, 0},
      {{"...b", "rrr."}, 0, 1, 3, 0, 3},
      // From an empty cell nothing is counted.
      {{"r.r", "rrr"}, 1, 0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0] + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    MakeBoard(static_cast<int32_t>(c.rows[0].size()), static_cast<int32_t>(c.rows.size()));
    PutRows(c.rows);
    if (c.movingX >= 0) At(c.movingX, c.movingY)->m_Moving = true;
    KL3MatchSet set;
    EXPECT_EQ(board->CollectRuns(c.x, c.y, 2, set), c.collected > 0);
    EXPECT_EQ(set.Size(), c.collected);
  }
  MakeBoard(3, 1);
  PutRows({"rrr"});
  EXPECT_EQ(board->CountRun(0, 0, 1, 0, 2), 3);
  EXPECT_EQ(board->CountRun(0, 0, -1, 0, 2), 1);
  EXPECT_EQ(board->CountRun(2, 0, 1, 0, 2), 1);
}

TEST_F(WellTest, AClearTakesLayersUnderTheBlocksAndCoversFromTheirFourNeighbours) {
  LoadEmptyLevel(5, 3);
  PutRows({"bgbgb", "grrrg", "bgbgb"});
  // Under the cleared row: a web over two layers, then one layer twice.
  Tile(1, 1).SetLayer(2, false);
  Tile(1, 1).SetWeb(true);
  Tile(2, 1).SetLayer(1, false);
  Tile(3, 1).SetLayer(1, false);
  // A block of the set with no other of the set beside it, on ice.
  Tile(0, 2).SetIce(true);
  // Beside it: ice and ooze on the four sides, ice and ooze on diagonals.
  Tile(0, 1).SetIce(true);
  Tile(2, 0).SetIce(true);
  Tile(2, 2).SetOoze(true);
  Tile(4, 1).SetOoze(true);
  Tile(0, 0).SetIce(true);
  Tile(4, 2).SetOoze(true);

  KL3MatchSet set;
  for (int32_t x = 1; x <= 3; ++x) set.Add(At(x, 1));
  set.Add(At(0, 2));
  board->ClearMatches(set, 0);

  EXPECT_FALSE(Tile(1, 1).HasWeb());
  EXPECT_EQ(Tile(1, 1).m_Layer, 2);  // the web took the clear
  EXPECT_EQ(Tile(2, 1).m_Layer, 0);
  EXPECT_EQ(Tile(3, 1).m_Layer, 0);
  EXPECT_TRUE(Tile(0, 2).HasIce());  // never from the block's own tile
  EXPECT_FALSE(Tile(0, 1).HasIce());
  EXPECT_FALSE(Tile(2, 0).HasIce());
  EXPECT_FALSE(Tile(2, 2).HasOoze());
  EXPECT_FALSE(Tile(4, 1).HasOoze());
  EXPECT_TRUE(Tile(0, 0).HasIce());
  EXPECT_TRUE(Tile(4, 2).HasOoze());
  EXPECT_TRUE(board->m_OozeBurst);
  EXPECT_FALSE(board->IsSettled());
  EXPECT_TRUE(board->m_Moved);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"rec tiles 2", "rec_lose tiles 2"}));
  for (int32_t x = 1; x <= 3; ++x) EXPECT_TRUE(At(x, 1)->IsDyingOrDead()) << x;

  // The burst keeps the ooze from growing at the end of this move; the next move it grows.
  const auto oozed = [this] {
    int n = 0;
    for (const KL3Tile& tile : board->m_Tiles.m_Tiles) n += tile.HasOoze() ? 1 : 0;
    return n;
  };
  board->EndTurn();
  EXPECT_FALSE(board->m_OozeBurst);
  EXPECT_EQ(oozed(), 1);
  board->EndTurn();
  EXPECT_EQ(oozed(), 2);
}

TEST_F(WellTest, ABlockAlreadyDyingIsNotClearedAgainInTheSameMove) {
  LoadEmptyLevel(4, 2);
  PutRows({"rrrr", "gbgb"});
  for (int32_t x = 0; x < 4; ++x) Tile(x, 0).SetLayer(2, false);
  KL3MatchSet first;
  for (int32_t x = 0; x < 3; ++x) first.Add(At(x, 0));
  board->ClearMatches(first, 0);
  // A line token's clear reaches the same row again.
  KL3MatchSet second;
  for (int32_t x = 0; x < 4; ++x) second.Add(At(x, 0));
  board->ClearMatches(second, 1);
  EXPECT_EQ(Tile(0, 0).m_Layer, 1);
  EXPECT_EQ(Tile(2, 0).m_Layer, 1);
  EXPECT_EQ(Tile(3, 0).m_Layer, 1);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"rec tiles 0", "rec_lose tiles 0", "rec tiles 0", "rec_lose tiles 0"}));
}

TEST_F(WellTest, TheShockwaveFollowsTheSizeOfTheSet) {
  const std::pair<size_t, float> radii[] = {{0, 0.0f},   {3, 0.0f},   {4, 100.0f},  {5, 200.0f},
                                            {6, 300.0f}, {7, 400.0f}, {12, 400.0f}};
  for (const auto& [size, radius] : radii) EXPECT_FLOAT_EQ(KL3Well::ShockwaveRadius(size), radius) << size;

  struct Case {
    std::vector<std::string> rows;
    int32_t sourceX, sourceY;  // the swap's source, or -1
    int32_t started;
    float radius;
  };
  const Case cases[] = {
      {{"rrr"}, 1, 0, 0, 0.0f},
      {{"rrrrrrr"}, 3, 0, 1, 400.0f},
      {{"rrrrrrrrrrrr"}, 0, 0, 1, 400.0f},
      // The set does not hold the source: no shockwave.
      {{"rrrrrrr"}, -1, -1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0]);
    LoadEmptyLevel(static_cast<int32_t>(c.rows[0].size()), 1);
    PutRows(c.rows);
    if (c.sourceX >= 0) At(c.sourceX, c.sourceY)->m_IsSwapSource = true;
    KL3MatchSet set;
    for (int32_t x = 0; x < board->GetWidth(); ++x) set.Add(At(x, 0));
    board->OnMatch(set);
    EXPECT_EQ(board->m_FX.m_Started, c.started);
    if (c.started > 0) {
      EXPECT_FLOAT_EQ(board->m_FX.m_Radius, c.radius);
      EXPECT_TRUE(board->m_FX.IsRunning());
    }
  }
}

TEST_F(WellTest, OnMatchTellsEveryObjectiveTheMoveThenEachColourCount) {
  LoadEmptyLevel(3, 3);
  PutRows({"r..", "r..", "rbb"});
  KL3MatchSet set;
  set.Add(At(0, 0));
  set.Add(At(0, 1));
  set.Add(At(0, 2));
  set.Add(At(1, 2));
  set.Add(At(2, 2));
  board->OnMatch(set);
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"rec move", "rec_lose move", "rec match 2 of 0", "rec_lose match 2 of 0",
                                                "rec match 3 of 2", "rec_lose match 3 of 2"}));
  EXPECT_FALSE(board->IsSettled());
}

class TurnBlock : public KL3Block {
 public:
  using KL3Block::KL3Block;
  void OnTurnEnd() override { Hooks().push_back("block turn"); }
};

class TurnObject : public wx::WXVisBase {
 public:
  using WXVisBase::WXVisBase;
  void PlayWalkAnimation() override {}
  void OnTurnEnd() override { Hooks().push_back("object turn"); }
};

struct TurnSink {
  void OnTurnEnded() { Hooks().push_back("turn ended after " + std::to_string(m_Board->m_MovesMade) + " moves"); }
  KL3Well* m_Board;
};

TEST_F(WellTest, EndTurnRunsObjectsThenBlocksThenTheListenersThenCountsTheMove) {
  LoadEmptyLevel(2, 1);
  board->m_Objects.Add(new TurnObject(board.get()));
  auto* block = new TurnBlock(board.get(), wx::WXBlockData::Instance().Find("token_red"));
  ASSERT_TRUE(board->PlaceBlock(block, 0, 0, false));
  TurnSink sink{board.get()};
  auto connection = board->m_OnTurnEnded.Connect(util::Delegate0<>(&sink, &TurnSink::OnTurnEnded));
  board->GetUIFX()->ShowOneStarArrow(true);

  board->EndTurn();
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"object turn", "block turn", "turn ended after 0 moves"}));
  EXPECT_EQ(board->m_MovesMade, 1);
  EXPECT_TRUE(board->m_Moved);
  EXPECT_FALSE(board->GetUIFX()->m_OneStarArrowShown);
}

}  // namespace
