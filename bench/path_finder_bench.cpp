// A* on a 64x64 board with obstacles: one finder reused across paths, as the
// board uses it for its walkers' routes; and the same paths each after a
// reset, as a board that changed between them asks for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "engine/math/path_finder.h"

namespace {

// Besides the board's edge in cells, this is the row stride of m_Cells and the shortest route
// length accepted.
constexpr int kSize = 64;

// A search state is a pointer to a Cell inside m_Cells, so the vector must not grow once routes or
// a finder hold such pointers.
class Board : public micropather::Graph {
 public:
  struct Cell {
    int x, y;
    bool wall;
  };

  // The fixed seed gives the same walls on each run, about a quarter of the cells. Rows are pushed
  // in turn, the order At relies on: (3, 2) sits at 2 * 64 + 3 = 131.
  Board() {
    std::mt19937 rng(4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) m_Cells.push_back(Cell{x, y, rng() % 100 < 25});
    }
  }
  Cell& At(int x, int y) { return m_Cells[static_cast<size_t>(y * kSize + x)]; }
  // The range tests come first and short-circuit, because At checks nothing itself.
  bool Open(int x, int y) { return x >= 0 && y >= 0 && x < kSize && y < kSize && !At(x, y).wall; }

  // Distance along the axes, 3 + 4 = 7 from (0, 0) to (3, 4). A move goes to one of four
  // neighbours at cost 1 or is blocked, so the estimate never exceeds the real cost, which A*
  // needs to find a cheapest path.
  float EstimateCost(micropather::State from, micropather::State to) override {
    const Cell& a = *static_cast<Cell*>(from);
    const Cell& b = *static_cast<Cell*>(to);
    return static_cast<float>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
  }
  void GetAdjacentCosts(micropather::State state, std::vector<micropather::AdjacentState>* adjacent) override {
    const Cell& c = *static_cast<Cell*>(state);
    const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& s : steps) {
      const int x = c.x + s[0], y = c.y + s[1];
      if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
      // A wall is reported with the blocked cost; a neighbour off the board has no Cell to point
      // to and is skipped above.
      adjacent->push_back({&At(x, y), Open(x, y) ? 1.0f : micropather::kBlockedCost});
    }
  }
  void PrintState(micropather::State) override {}

  // Cells reachable from (x, y), for picking routes that have a solution.
  std::vector<bool> Reachable(int x0, int y0) {
    std::vector<bool> seen(m_Cells.size(), false);
    std::deque<Cell*> queue{&At(x0, y0)};
    seen[static_cast<size_t>(y0 * kSize + x0)] = true;
    while (!queue.empty()) {
      const Cell* c = queue.front();
      queue.pop_front();
      for (const auto& [x, y] : {std::pair{c->x + 1, c->y}, {c->x - 1, c->y}, {c->x, c->y + 1}, {c->x, c->y - 1}}) {
        if (!Open(x, y) || seen[static_cast<size_t>(y * kSize + x)]) continue;
        // Marked when queued, not when taken out, so a cell enters the queue only once.
        seen[static_cast<size_t>(y * kSize + x)] = true;
        queue.push_back(&At(x, y));
      }
    }
    return seen;
  }

  std::vector<Cell> m_Cells;
};

void RunRoutes(benchmark::State& state, bool resetEachPath) {
  Board board;
  // The flood fill starts here, and the random walls may have covered this corner.
  board.At(0, 0).wall = false;
  const std::vector<bool> reachable = board.Reachable(0, 0);
  // Routes between far-apart reachable cells, at least half the board apart.
  std::mt19937 rng(8);
  std::vector<std::pair<Board::Cell*, Board::Cell*>> routes;
  while (routes.size() < 64) {
    Board::Cell& a = board.m_Cells[rng() % board.m_Cells.size()];
    Board::Cell& b = board.m_Cells[rng() % board.m_Cells.size()];
    const size_t ia = static_cast<size_t>(&a - board.m_Cells.data()), ib = static_cast<size_t>(&b - board.m_Cells.data());
    // Moves work both ways, so two cells reachable from the corner also reach each other. A
    // distance of 63 is refused and 64 accepted, which also rules out a route from a cell to
    // itself.
    if (!reachable[ia] || !reachable[ib] || std::abs(a.x - b.x) + std::abs(a.y - b.y) < kSize) continue;
    routes.push_back({&a, &b});
  }
  micropather::PathFinder finder(&board, kSize * kSize);
  std::vector<micropather::State> path;
  float cost = 0;
  micropather::State closest = nullptr;
  size_t next = 0;
  for (auto _ : state) {
    // The reset is inside the timed loop, so its cost counts.
    if (resetEachPath) finder.Reset();
    const auto& route = routes[next++ % routes.size()];
    const int result = finder.Solve(route.first, route.second, &path, &cost, &closest);
    if (result != micropather::Solved) state.SkipWithError("no path");
    benchmark::DoNotOptimize(path.data());
  }
  // The length of the last path solved, not a mean over the routes.
  state.counters["steps"] = static_cast<double>(path.size());
}
void BM_PathFinder64x64(benchmark::State& state) { RunRoutes(state, false); }
BENCHMARK(BM_PathFinder64x64)->Unit(benchmark::kMicrosecond);

void BM_PathFinder64x64AfterReset(benchmark::State& state) { RunRoutes(state, true); }
BENCHMARK(BM_PathFinder64x64AfterReset)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
