// A* through the graph interface: shortest paths against a breadth-first oracle, walls,
// the closest state, tie order, neighbour caching and reuse of the node pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/math/path_finder.h"

namespace {

using micropather::AdjacentState;
using micropather::kBlockedCost;
using micropather::PathFinder;
using micropather::State;

// A 4-connected grid whose states are pointers to its cells; a step into a wall
// costs the blocked cost.
class GridGraph : public micropather::Graph {
 public:
  struct Cell {
    int x, y;
    bool wall;
  };

  // Walls are read row by row, and cells past the end of the string are open, so an empty string
  // gives a clear board. States are pointers into m_Cells, so nothing may be added to it after the
  // constructor.
  GridGraph(int width, int height, const std::string& walls = "") : m_Width(width), m_Height(height) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        m_Cells.push_back(Cell{x, y, i < walls.size() && walls[i] == '#'});
      }
    }
  }

  State At(int x, int y) { return &m_Cells[static_cast<size_t>(y * m_Width + x)]; }
  static const Cell& Of(State s) { return *static_cast<const Cell*>(s); }
  // The bounds come first, so that callers may ask about cells off the board.
  bool Open(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_Width && y < m_Height && !m_Cells[static_cast<size_t>(y * m_Width + x)].wall;
  }

  // The number of steps with no walls in the way. It never exceeds the true cost, which is what
  // lets A* promise a shortest path.
  float EstimateCost(State from, State to) override {
    return static_cast<float>(std::abs(Of(from).x - Of(to).x) + std::abs(Of(from).y - Of(to).y));
  }
  void GetAdjacentCosts(State state, std::vector<AdjacentState>* adjacent) override {
    // Keeps a record of each call, from which tests read the order of expansion.
    m_Expanded.push_back(state);
    static const int kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& step : kSteps) {
      const int x = Of(state).x + step[0], y = Of(state).y + step[1];
      if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
      // Walls are handed over at the blocked cost rather than left out, so it is the finder that
      // must refuse them. Steps off the board are skipped, as there is no cell to point to.
      adjacent->push_back(AdjacentState{At(x, y), Open(x, y) ? 1.0f : kBlockedCost});
    }
  }
  void PrintState(State) override {}
  float PathShapeCost(State state, State parent, State grandparent) override {
    // A turn is a change in the x part of the step: (1, 0) followed by (0, 1) compares 1 with 0
    // and is charged, two steps down compare 0 with 0 and are not.
    const bool turn = (Of(state).x - Of(parent).x) != (Of(parent).x - Of(grandparent).x);
    return turn ? m_TurnCost : 0.0f;
  }

  // Steps of the shortest path by breadth-first search, -1 when unreachable.
  int Distance(int sx, int sy, int ex, int ey) {
    // Holds the distance and also marks visited cells: -1 means not yet reached. Cells leave the
    // queue in order of distance, so the value found at the goal is the shortest.
    std::vector<int> dist(m_Cells.size(), -1);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    dist[static_cast<size_t>(sy * m_Width + sx)] = 0;
    while (!queue.empty()) {
      const auto [x, y] = queue.front();
      queue.pop_front();
      const int d = dist[static_cast<size_t>(y * m_Width + x)];
      if (x == ex && y == ey) return d;
      for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}}) {
        // Open has to be asked first; it keeps the index within the vector.
        if (!Open(nx, ny) || dist[static_cast<size_t>(ny * m_Width + nx)] >= 0) continue;
        dist[static_cast<size_t>(ny * m_Width + nx)] = d + 1;
        queue.push_back({nx, ny});
      }
    }
    return -1;
  }

  int m_Width, m_Height;
  std::vector<Cell> m_Cells;
  std::vector<State> m_Expanded;
  // Zero unless a test sets it, so that the cost of a path is otherwise its number of steps.
  float m_TurnCost = 0.0f;
};

std::string RandomWalls(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  std::string walls(static_cast<size_t>(width * height), '.');
  // About 28 cells in 100 become walls, enough to cut some pairs off while most of the board stays
  // connected. The seed fixes the board, so a failure can be repeated.
  for (char& c : walls) c = rng() % 100 < 28 ? '#' : '.';
  return walls;
}

struct Search {
  micropather::SolveResult result;
  std::vector<State> path;
  // A search on these graphs never costs -1, so a cost of 0 afterwards shows that Solve wrote it.
  float cost = -1.0f;
  State closest = nullptr;
};

Search Find(PathFinder& finder, State start, State end) {
  Search s;
  s.result = finder.Solve(start, end, &s.path, &s.cost, &s.closest);
  return s;
}

TEST(PathFinder, FindsShortestPathsAndAReusedFinderAgreesWithAFreshOne) {
  constexpr int kSize = 20;
  GridGraph grid(kSize, kSize, RandomWalls(kSize, kSize, 5));
  // One block holds the whole board here, while the fresh finder below has to chain many, so the
  // two also compare different pool layouts.
  PathFinder reused(&grid, kSize * kSize);
  std::mt19937 rng(9);
  int solved = 0, unsolved = 0;
  for (int trial = 0; trial < 200; ++trial) {
    int sx, sy, ex, ey;
    do { sx = rng() % kSize; sy = rng() % kSize; } while (!grid.Open(sx, sy));
    // The goal is redrawn while it equals the start, because that pair gives StartIsEnd and no
    // path to compare.
    do { ex = rng() % kSize; ey = rng() % kSize; } while (!grid.Open(ex, ey) || (ex == sx && ey == sy));
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy) + " -> " + std::to_string(ex) + "," + std::to_string(ey));
    const Search found = Find(reused, grid.At(sx, sy), grid.At(ex, ey));
    const std::vector<State>& path = found.path;
    const int result = found.result;
    const float cost = found.cost;

    // A small block size makes the fresh finder chain many blocks.
    PathFinder fresh(&grid, 3);
    const Search again = Find(fresh, grid.At(sx, sy), grid.At(ex, ey));
    EXPECT_EQ(again.result, result);
    EXPECT_EQ(again.cost, cost);
    // The closest state is compared for solved and unsolved searches alike.
    EXPECT_EQ(again.closest, found.closest);

    const int distance = grid.Distance(sx, sy, ex, ey);
    if (distance < 0) {
      ++unsolved;
      EXPECT_EQ(result, micropather::NoSolution);
      // An unreachable goal sets the cost to 0, so the cost alone does not tell failure from a
      // free path; the result has to be looked at.
      EXPECT_EQ(cost, 0.0f);
      continue;
    }
    ++solved;
    ASSERT_EQ(result, micropather::Solved);
    // Equal costs would not be enough: many shortest paths exist on a grid, and the same one must
    // come out, so ties may not depend on what the pool was used for before.
    EXPECT_EQ(again.path, path);
    // Sums of 1.0 are exact in float at this size, so no tolerance is needed.
    EXPECT_EQ(cost, static_cast<float>(distance));
    // The path holds both ends, so it has one state more than it has steps.
    ASSERT_EQ(path.size(), static_cast<size_t>(distance + 1));
    EXPECT_EQ(path.front(), grid.At(sx, sy));
    EXPECT_EQ(path.back(), grid.At(ex, ey));
    for (size_t i = 1; i < path.size(); ++i) {
      const auto& a = GridGraph::Of(path[i - 1]);
      const auto& b = GridGraph::Of(path[i]);
      EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1);
      EXPECT_FALSE(b.wall);
    }
  }
  // Makes sure that the random pairs really covered both outcomes.
  EXPECT_GT(solved, 50);
  EXPECT_GT(unsolved, 0);
}

// A board whose walls move between searches: after each reset the finder,
// reusing the blocks of earlier searches, answers as a fresh one does, so no
// node of the old board leaks its neighbours into the new one.
TEST(PathFinder, ResetAfterTheBoardChangesAgreesWithAFreshFinder) {
  constexpr int kSize = 16;
  GridGraph grid(kSize, kSize);
  PathFinder reused(&grid, 5);
  std::mt19937 rng(17);
  int solved = 0;
  for (int round = 0; round < 40; ++round) {
    const std::string walls = RandomWalls(kSize, kSize, static_cast<unsigned>(round));
    // Only the flags change. The cells stay where they are, so states from earlier rounds remain
    // valid pointers and could meet stale neighbour data.
    for (size_t i = 0; i < walls.size(); ++i) grid.m_Cells[i].wall = walls[i] == '#';
    // Both corners are kept open, which gives the first trial of each round a usable start and a
    // usable goal.
    grid.m_Cells.front().wall = grid.m_Cells.back().wall = false;
    // Neighbours and their costs are cached between searches, so without the reset the finder
    // would still answer for the walls of the round before.
    reused.Reset();
    // Several searches follow one reset, so the later ones also run on neighbours cached in this
    // round.
    for (int trial = 0; trial < 3; ++trial) {
      SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(trial));
      const State start = trial == 0 ? grid.At(0, 0) : grid.At(rng() % kSize, rng() % kSize);
      const State end = grid.At(kSize - 1, kSize - 1);
      if (start == end || GridGraph::Of(start).wall) continue;
      const Search found = Find(reused, start, end);
      PathFinder fresh(&grid, 5);
      const Search expected = Find(fresh, start, end);
      EXPECT_EQ(found.result, expected.result);
      EXPECT_EQ(found.cost, expected.cost);
      EXPECT_EQ(found.path, expected.path);
      EXPECT_EQ(found.closest, expected.closest);
      const int distance = grid.Distance(GridGraph::Of(start).x, GridGraph::Of(start).y, kSize - 1, kSize - 1);
      // Maps a failed search to -1, the value Distance gives for an unreachable goal, so that one
      // comparison covers both outcomes.
      EXPECT_EQ(found.result == micropather::Solved ? static_cast<int>(found.cost) : -1, distance);
      if (found.result == micropather::Solved) ++solved;
    }
  }
  EXPECT_GT(solved, 20);
}

TEST(PathFinder, StartEqualToEndAndOneStepAway) {
  GridGraph grid(3, 1);
  PathFinder finder(&grid, 16);
  // A leftover state in the path shows below whether Solve touched it.
  const std::vector<State> untouched{grid.At(2, 0)};
  std::vector<State> path = untouched;
  float cost = 5.0f;
  State closest = grid.At(1, 0);
  // When start and goal are the same, only the cost is written; the path and the closest state
  // keep what the caller had in them.
  EXPECT_EQ(finder.Solve(grid.At(0, 0), grid.At(0, 0), &path, &cost, &closest), micropather::StartIsEnd);
  EXPECT_EQ(cost, 0.0f);
  EXPECT_EQ(path, untouched);
  EXPECT_EQ(closest, grid.At(1, 0));

  EXPECT_EQ(finder.Solve(grid.At(0, 0), grid.At(1, 0), &path, &cost, &closest), micropather::Solved);
  // The leftover state is gone: a solved search replaces the contents of the path and does not
  // append to them.
  EXPECT_EQ(path, (std::vector<State>{grid.At(0, 0), grid.At(1, 0)}));
  EXPECT_EQ(cost, 1.0f);
}

TEST(PathFinder, AWalledGoalGivesNoSolutionAndTheClosestExpandedState) {
  // The goal below the middle cell is a wall like its row: every step into it is blocked.
  GridGraph grid(3, 2, "...###");
  PathFinder finder(&grid, 16);
  const Search walled = Find(finder, grid.At(0, 0), grid.At(1, 1));
  EXPECT_EQ(walled.result, micropather::NoSolution);
  // The middle cell of the top row is one step from the goal, its neighbours two.
  EXPECT_EQ(walled.closest, grid.At(1, 0));
  EXPECT_TRUE(walled.path.empty());

  // With no step ever taken there is no closest state.
  GridGraph island(2, 2, ".##.");
  PathFinder islandFinder(&island, 16);
  const Search alone = Find(islandFinder, island.At(0, 0), island.At(1, 1));
  EXPECT_EQ(alone.result, micropather::NoSolution);
  // Both neighbours of the start are walls. The start itself is not reported as closest, so
  // callers must be ready for null.
  EXPECT_EQ(alone.closest, nullptr);

  // A walled goal inside a ring: the cells above and below it tie for the
  // nearest, and the first of them to be expanded stays the closest.
  GridGraph ring(5, 3, "......###......");
  PathFinder ringFinder(&ring, 16);
  const Search ringed = Find(ringFinder, ring.At(0, 1), ring.At(2, 1));
  EXPECT_EQ(ringed.result, micropather::NoSolution);
  // The record of expansions decides which of the two cells is expected, so the test holds for
  // either order and checks only that a later tie does not replace the first.
  const auto above = std::find(ring.m_Expanded.begin(), ring.m_Expanded.end(), ring.At(2, 0));
  const auto below = std::find(ring.m_Expanded.begin(), ring.m_Expanded.end(), ring.At(2, 2));
  ASSERT_NE(above, ring.m_Expanded.end());
  ASSERT_NE(below, ring.m_Expanded.end());
  EXPECT_EQ(ringed.closest, above < below ? ring.At(2, 0) : ring.At(2, 2));
}

TEST(PathFinder, PathShapeCostIsAddedToStepsOutOfAState) {
  GridGraph grid(3, 3);
  grid.m_TurnCost = 0.5f;
  PathFinder finder(&grid, 16);
  const Search found = Find(finder, grid.At(0, 0), grid.At(2, 2));
  ASSERT_EQ(found.result, micropather::Solved);
  const std::vector<State>& path = found.path;
  // Four steps; the best route turns once, and the first step out of the start is never charged.
  EXPECT_EQ(found.cost, 4.5f);
  ASSERT_EQ(path.size(), 5u);
  int turns = 0;
  // Starts at 2 because a turn needs a parent and a grandparent, which is also why the first step
  // is free.
  for (size_t i = 2; i < path.size(); ++i) {
    turns += grid.PathShapeCost(path[i], path[i - 1], path[i - 2]) > 0 ? 1 : 0;
  }
  EXPECT_EQ(turns, 1);
}

// A graph spelled out edge by edge. States share their low 32 bits so that a
// finder which cut them to 32 bits would confuse them all.
class EdgeGraph : public micropather::Graph {
 public:
  // The id goes in the upper half: 0 becomes 0x100000040 and 1 becomes 0x200000040. This needs
  // 64-bit pointers. The values are only compared and decoded, never dereferenced.
  static State S(int id) { return reinterpret_cast<State>((static_cast<uintptr_t>(id + 1) << 32) | 0x40u); }
  static int Id(State s) { return static_cast<int>((reinterpret_cast<uintptr_t>(s) >> 32) - 1); }

  void Edge(int from, int to, float cost) { m_Edges[from].push_back(AdjacentState{S(to), cost}); }
  // The goal is ignored, so a table of estimates suits just the one goal its test searches for. An
  // id missing from the table counts as 0.
  float EstimateCost(State from, State) override { return m_Estimate[Id(from)]; }
  void GetAdjacentCosts(State state, std::vector<AdjacentState>* adjacent) override {
    m_Expanded.push_back(Id(state));
    // A state with no edges gets an empty list here and so has no neighbours.
    for (const AdjacentState& a : m_Edges[Id(state)]) adjacent->push_back(a);
  }
  void PrintState(State) override {}

  std::map<int, std::vector<AdjacentState>> m_Edges;
  std::map<int, float> m_Estimate;
  std::vector<int> m_Expanded;
};

TEST(PathFinder, EqualTotalsArePoppedInTheOrderPushed) {
  // 0 reaches 1 and 2 at equal totals, both reach the goal 3; the goal, pushed
  // later with the same total, waits behind the second of them.
  for (bool oneFirst : {true, false}) {
    SCOPED_TRACE(oneFirst);
    EdgeGraph g;
    // Both middle states total 1 + 1 = 2, and the goal reached through the first of them totals 2
    // + 0 = 2, so the order comes from the ties alone.
    g.m_Estimate = {{0, 2}, {1, 1}, {2, 1}, {3, 0}};
    g.Edge(0, oneFirst ? 1 : 2, 1);
    g.Edge(0, oneFirst ? 2 : 1, 1);
    g.Edge(1, 3, 1);
    g.Edge(2, 3, 1);
    PathFinder finder(&g, 8);
    const Search found = Find(finder, EdgeGraph::S(0), EdgeGraph::S(3));
    ASSERT_EQ(found.result, micropather::Solved);
    // The goal is missing from the list because the search ends when it is popped, before its
    // neighbours are asked for. The second state is still expanded, as it was pushed before the
    // goal.
    EXPECT_EQ(g.m_Expanded, oneFirst ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{0, 2, 1}));
    // The second state reaches the goal at an equal cost, which does not replace the parent
    // already set.
    EXPECT_EQ(found.path, (std::vector<State>{EdgeGraph::S(0), EdgeGraph::S(oneFirst ? 1 : 2), EdgeGraph::S(3)}));
    EXPECT_EQ(found.cost, 2.0f);
  }
}

TEST(PathFinder, AnImprovedOpenNodeMovesAheadOfEqualTotals) {
  // From 0: 1 (total 3), 2 (total 4), 5 (total 5), 4 (total 6). Expanding 1
  // lowers 4's total to 4, equal to 2's: the improved node goes first.
  EdgeGraph g;
  g.m_Estimate = {{0, 0}, {1, 2}, {2, 2}, {4, 2}, {5, 4}, {9, 0}};
  g.Edge(0, 1, 1);
  g.Edge(0, 2, 2);
  g.Edge(0, 5, 1);
  g.Edge(0, 4, 4);
  g.Edge(1, 4, 1);
  g.Edge(5, 9, 10);
  PathFinder finder(&g, 8);
  const Search found = Find(finder, EdgeGraph::S(0), EdgeGraph::S(9));
  ASSERT_EQ(found.result, micropather::Solved);
  // By way of 1 the cost of 4 falls from 4 to 1 + 1 = 2, and its total to 2 + 2 = 4. Placing it
  // behind its equals would give 0, 1, 2, 4, 5 instead.
  EXPECT_EQ(g.m_Expanded, (std::vector<int>{0, 1, 4, 2, 5}));
  EXPECT_EQ(found.cost, 11.0f);
  EXPECT_EQ(found.path, (std::vector<State>{EdgeGraph::S(0), EdgeGraph::S(5), EdgeGraph::S(9)}));
}

TEST(PathFinder, CachesUpToSixteenNeighboursUntilReset) {
  // The counts add up over three searches, with a reset before the third. Sixteen neighbours are
  // remembered, so the second search asks nothing new; seventeen are too many to keep, so the
  // graph is asked each time.
  const struct {
    int neighbours;
    std::vector<int> callsAfterEachSearch;
  } cases[] = {
      {16, {1, 1, 2}},
      {17, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.neighbours);
    EdgeGraph g;
    g.m_Estimate[0] = 1;
    for (int i = 1; i <= c.neighbours; ++i) {
      // The goal totals 1 + 0 = 1 and the others 1 + 5 = 6, so the goal is popped right after the
      // start and state 0 is the only one expanded.
      g.m_Estimate[i] = i == 1 ? 0.0f : 5.0f;
      g.Edge(0, i, 1);
    }
    PathFinder finder(&g, 4);
    std::vector<int> calls;
    for (int search = 0; search < 3; ++search) {
      if (search == 2) finder.Reset();
      const Search found = Find(finder, EdgeGraph::S(0), EdgeGraph::S(1));
      ASSERT_EQ(found.result, micropather::Solved);
      EXPECT_EQ(found.cost, 1.0f);
      calls.push_back(static_cast<int>(std::count(g.m_Expanded.begin(), g.m_Expanded.end(), 0)));
    }
    EXPECT_EQ(calls, c.callsAfterEachSearch);
  }
}

// The open list against a literal sorted list that is walked from the front
// for every push and update.
TEST(OpenList, KeepsTheOrderOfAListWalkedFromTheFront) {
  std::mt19937 rng(21);
  // Sized once and never grown, since the open list holds pointers to these nodes.
  std::vector<micropather::SearchNode> nodes(600);
  micropather::OpenList open;
  std::vector<int> oracle;  // node indices in list order
  const auto total = [&](int id) { return nodes[static_cast<size_t>(id)].m_TotalCost; };
  // Passes equal totals, so a new node goes behind those already waiting at its cost.
  const auto oraclePush = [&](int id) {
    size_t i = 0;
    while (i < oracle.size() && total(oracle[i]) <= total(id)) ++i;
    oracle.insert(oracle.begin() + static_cast<std::ptrdiff_t>(i), id);
  };
  const auto oracleUpdate = [&](int id) {
    size_t i = static_cast<size_t>(std::find(oracle.begin(), oracle.end(), id) - oracle.begin());
    // A node moves only if the one before it is now larger; it then restarts from the front and
    // stops ahead of its equals. With totals 3, 5, 6, lowering 6 to 3 puts it first. With totals
    // 3, 6 the same change leaves it second, because the 3 before it is not larger.
    if (i > 0 && total(oracle[i - 1]) > total(id)) {
      oracle.erase(oracle.begin() + static_cast<std::ptrdiff_t>(i));
      oracle.insert(oracle.begin(), id);
      i = 0;
    }
    if (i + 1 < oracle.size() && total(oracle[i + 1]) < total(id)) {
      oracle.erase(oracle.begin() + static_cast<std::ptrdiff_t>(i));
      // Only strictly smaller totals are passed here, unlike in the push above.
      size_t j = i;
      while (j < oracle.size() && total(id) > total(oracle[j])) ++j;
      oracle.insert(oracle.begin() + static_cast<std::ptrdiff_t>(j), id);
    }
  };
  const auto pop = [&] {
    // A failed assertion leaves just this lambda and keeps the oracle unchanged, so the loops that
    // call it have to look for the failure themselves.
    ASSERT_EQ(open.Pop(), &nodes[static_cast<size_t>(oracle.front())]);
    oracle.erase(oracle.begin());
  };

  int pushed = 0, updated = 0, popped = 0;
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = rng() % 10;
    // Pushes stop after 600 nodes, and those draws then fall through to updates, or do nothing
    // when the list is empty.
    if (op < 4 && pushed < static_cast<int>(nodes.size())) {
      const int id = pushed++;
      // Just 24 different totals, so ties are common, and multiples of 0.5 keep the comparisons
      // exact.
      nodes[static_cast<size_t>(id)].m_TotalCost = static_cast<float>(rng() % 24) * 0.5f;
      open.Push(&nodes[static_cast<size_t>(id)]);
      oraclePush(id);
    } else if (op < 7 && !oracle.empty()) {
      const int id = oracle[rng() % oracle.size()];
      const float old = total(id);
      nodes[static_cast<size_t>(id)].m_TotalCost = old - static_cast<float>(1 + rng() % 6) * 0.5f;
      // The node already carries its new total, so the old one has to be passed along. Totals are
      // only ever lowered here, by 0.5 to 3, as when a search finds a cheaper way.
      open.Update(&nodes[static_cast<size_t>(id)], old);
      oracleUpdate(id);
      ++updated;
    } else if (!oracle.empty()) {
      pop();
      ++popped;
    }
    if (HasFatalFailure()) return;
  }
  while (!oracle.empty() && !HasFatalFailure()) pop();
  EXPECT_TRUE(open.Empty());
  // Popping an empty list gives null and is allowed.
  EXPECT_EQ(open.Pop(), nullptr);
  // Makes sure the random mix really exercised updates and pops.
  EXPECT_GT(updated, 500);
  EXPECT_GT(popped, 500);
}

}  // namespace
