// The walkers' path graph on hand-made boards: step costs by tile, the way
// round an unreachable goal, planning again after the board changed, and the
// trail pieces of a drawn path.

#include <gtest/gtest.h>

#include "demos/bms/board/graph.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

using tiletest::TilesTest;

class GraphTest : public TilesTest {
 protected:
  void TearDown() override {
    graph.reset();
    TilesTest::TearDown();
  }
  KL3Path& NewPath(uint32_t kind) {
    graph = std::make_unique<KL3Graph>(board.get(), kind);
    return *graph->CreatePath();
  }
  std::vector<std::pair<int32_t, int32_t>> Cells(const KL3Path& path) const {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const KL3Tile* t : path.GetCells()) cells.emplace_back(t->m_X, t->m_Y);
    return cells;
  }
  std::unique_ptr<KL3Graph> graph;
};

TEST_F(GraphTest, StepCostsFollowTheTileAndTheGraph) {
  struct Case {
    uint32_t kind;
    int32_t layer;
    bool web, ice;
    int32_t cost;
  };
  const Case cases[] = {
      {2, 0, false, false, 1},      {2, 2, false, false, 2000},  {0, 0, true, true, 1001},
      {2, 0, true, true, 1},        {3, -2, false, false, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " layer " + std::to_string(c.layer));
    MakeBoard(2, 1);
    Tile(1, 0).SetLayer(c.layer, false);
    Tile(1, 0).SetWeb(c.web);
    Tile(1, 0).SetIce(c.ice);
    KL3Path& path = NewPath(c.kind);
    EXPECT_EQ(path.FindPath(&Tile(0, 0), &Tile(1, 0), true), c.cost);
    EXPECT_EQ(path.GetCells().size(), 2u);
    EXPECT_EQ(graph->GetPaths().size(), 1u);
  }
}

TEST_F(GraphTest, AnUnreachableGoalLeadsToTheNearestExpandedTile) {
  // Column 3 is holes: the goal beyond it is reached no nearer than (2, 1).
  MakeBoard(5, 3);
  for (int32_t y = 0; y < 3; ++y) Tile(3, y).MakeHole();
  KL3Path& path = NewPath(2);
  EXPECT_EQ(path.FindPath(&Tile(0, 1), &Tile(4, 1), true), 2);
  EXPECT_EQ(Cells(path), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 1}}));
  // A goal on a hole itself.
  EXPECT_EQ(path.FindPath(&Tile(0, 0), &Tile(3, 0), true), 2);
  EXPECT_EQ(path.GetCells().back(), &Tile(2, 0));
  // Walled in on all sides: nothing expands, nothing is found.
  Tile(1, 1).MakeHole();
  Tile(0, 0).MakeHole();
  Tile(0, 2).MakeHole();
  graph->InvalidatePaths();
  EXPECT_EQ(path.FindPath(&Tile(0, 1), &Tile(4, 1), true), KL3Path::kNoPath);
  EXPECT_TRUE(path.GetCells().empty());
  // Missing ends and the start as goal leave an empty path of cost 0.
  EXPECT_EQ(path.FindPath(nullptr, &Tile(4, 1), true), 0);
  EXPECT_EQ(path.FindPath(&Tile(2, 2), &Tile(2, 2), true), 0);
  EXPECT_TRUE(path.GetCells().empty());
}

TEST_F(GraphTest, AdvancePlansAgainFromTheCurrentCellAfterTheBoardChanged) {
  using Cells_ = std::vector<std::pair<int32_t, int32_t>>;
  MakeBoard(5, 3);
  KL3Path& path = NewPath(2);
  EXPECT_EQ(path.FindPath(&Tile(0, 0), &Tile(4, 0), true), 4);
  ASSERT_EQ(Cells(path), (Cells_{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  path.Advance();
  EXPECT_EQ(path.Current(), &Tile(1, 0));
  EXPECT_EQ(path.Next(), &Tile(2, 0));
  EXPECT_EQ(path.Remaining(), 4);
  // Two layers appear ahead: unseen until the graph is told.
  Tile(3, 0).SetLayer(2, false);
  path.Advance();
  EXPECT_EQ(path.GetIndex(), 2);
  path.FindPath(&Tile(0, 0), &Tile(4, 0), true);
  path.Advance();
  graph->InvalidatePaths();
  EXPECT_TRUE(path.IsStale());
  path.Advance();
  EXPECT_FALSE(path.IsStale());
  EXPECT_FALSE(path.GetSearchFlag());
  EXPECT_EQ(path.GetIndex(), 0);
  EXPECT_EQ(Cells(path), (Cells_{{2, 0}, {2, 1}, {3, 1}, {4, 1}, {4, 0}}));
  EXPECT_EQ(path.GetTotalCost(), 4.0f);
  int32_t x = -5, y = -5;
  path.GetCell(9, x, y);
  EXPECT_EQ(x, -5);
  path.GetCell(1, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(2, 1));
}

TEST_F(GraphTest, TrailPiecesFollowTheTurnsOfThePath) {
  MakeBoard(3, 3);
  KL3Path& path = NewPath(0);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}}) path.Append(&Tile(x, y));
  EXPECT_EQ(path.ChoosePiece(0, true), KL3Path::Vertical);
  EXPECT_EQ(path.ChoosePiece(1, true), KL3Path::BottomLeft);
  EXPECT_EQ(path.ChoosePiece(2, true), KL3Path::ArrowDown);
  EXPECT_EQ(path.ChoosePiece(2, false), KL3Path::NoPiece);
  path.Append(&Tile(1, 2));
  EXPECT_EQ(path.ChoosePiece(2, false), KL3Path::Horizontal) << "a run along a column";
  EXPECT_EQ(path.ClearingCost(), 0);
  EXPECT_TRUE(path.IsClear());
  Tile(1, 2).SetLayer(3, false);
  Tile(1, 2).SetOoze(true);
  EXPECT_EQ(path.ClearingCost(), 4);
  EXPECT_FALSE(path.IsClear());
  // A path the graph did not make is left alone.
  KL3Graph other(board.get(), 1);
  other.DestroyPath(&path);
  EXPECT_EQ(graph->GetPaths().size(), 1u);
  graph->DestroyPath(&path);
  EXPECT_TRUE(graph->GetPaths().empty());
}

}  // namespace
