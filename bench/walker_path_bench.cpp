// Planning walkers' paths over game boards of mixed tiles (cleared floor,
// layers, web, ice, ooze and holes) against a plain grid graph of the same
// size in the same run, and re-planning every walker of a busy level after
// one move, as the board does on the tick after a move.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/math/path_finder.h"
#include "engine/render/graphics.h"

namespace {

// Unit steps between open cells, the finder's plainest use.
class PlainGrid : public micropather::Graph {
 public:
  struct Cell {
    int x, y;
    bool open;
  };
  PlainGrid(int size, const std::vector<bool>& open) : m_Size(size) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) m_Cells.push_back({x, y, open[static_cast<size_t>(y * size + x)]});
  }
  Cell* At(int x, int y) { return &m_Cells[static_cast<size_t>(y * m_Size + x)]; }
  float EstimateCost(micropather::State from, micropather::State to) override {
    const Cell& a = *static_cast<Cell*>(from);
    const Cell& b = *static_cast<Cell*>(to);
    return static_cast<float>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
  }
  void GetAdjacentCosts(micropather::State state, std::vector<micropather::AdjacentState>* adjacent) override {
    const Cell& c = *static_cast<Cell*>(state);
    const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (const auto& s : steps) {
      const int x = c.x + s[0], y = c.y + s[1];
      if (x < 0 || y < 0 || x >= m_Size || y >= m_Size || !At(x, y)->open) continue;
      adjacent->push_back({At(x, y), 1.0f});
    }
  }
  void PrintState(micropather::State) override {}

  int m_Size;
  std::vector<Cell> m_Cells;
};

// A board of size x size mixed tiles (about one in ten a hole) and far-apart routes.
struct MixedBoard {
  explicit MixedBoard(int size) : size(size) {
    if (Graphics::Instance() == nullptr) Graphics::CreateInstance("null");
    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(size, size, false);
    board->CreateEmpty(size, size, 0, board->m_Tiles.m_CellSize);
    std::mt19937 rng(static_cast<uint32_t>(size));
    for (KL3Tile& tile : board->m_Tiles.m_Tiles) {
      const uint32_t r = rng() % 100;
      if (r < 10) {
        tile.MakeHole();
      } else if (r < 30) {
        tile.SetLayer(1 + static_cast<int32_t>(rng() % 3), false);
      } else if (r < 38) {
        tile.SetWeb(true);
      } else if (r < 44) {
        tile.SetIce(true);
      } else if (r < 48) {
        tile.SetOoze(true);
      }
      open.push_back(!tile.IsHole());
    }
    while (routes.size() < 64) {
      const int ax = static_cast<int>(rng() % size), ay = static_cast<int>(rng() % size);
      const int bx = static_cast<int>(rng() % size), by = static_cast<int>(rng() % size);
      if (!Tile(ax, ay)->IsHole() && !Tile(bx, by)->IsHole() && std::abs(ax - bx) + std::abs(ay - by) >= size)
        routes.push_back({ax, ay, bx, by});
    }
  }
  KL3Tile* Tile(int x, int y) { return board->m_Tiles.GetTile(x, y); }

  struct Route {
    int ax, ay, bx, by;
  };
  int size;
  std::unique_ptr<KL3Well> board;
  std::vector<bool> open;
  std::vector<Route> routes;
};

void BM_PlainGridPath(benchmark::State& state) {
  MixedBoard mixed(static_cast<int>(state.range(0)));
  PlainGrid grid(mixed.size, mixed.open);
  micropather::PathFinder finder(&grid, mixed.size * mixed.size);
  std::vector<micropather::State> path;
  float cost = 0.0f;
  micropather::State closest = nullptr;
  size_t next = 0;
  for (auto _ : state) {
    const MixedBoard::Route& r = mixed.routes[next++ % mixed.routes.size()];
    benchmark::DoNotOptimize(finder.Solve(grid.At(r.ax, r.ay), grid.At(r.bx, r.by), &path, &cost, &closest));
  }
}
BENCHMARK(BM_PlainGridPath)->Arg(12)->Arg(64);

void BM_WalkerFindPath(benchmark::State& state) {
  MixedBoard mixed(static_cast<int>(state.range(0)));
  KL3Graph graph(mixed.board.get(), 2);
  KL3Path* path = graph.CreatePath();
  size_t next = 0;
  for (auto _ : state) {
    const MixedBoard::Route& r = mixed.routes[next++ % mixed.routes.size()];
    benchmark::DoNotOptimize(path->FindPath(mixed.Tile(r.ax, r.ay), mixed.Tile(r.bx, r.by), true));
  }
}
BENCHMARK(BM_WalkerFindPath)->Arg(12)->Arg(64);

// Twelve walkers on a 12 x 12 level, each with its own path: one move makes
// every path stale, and each walker's next step plans its rest anew.
void BM_ReplanAfterMove(benchmark::State& state) {
  MixedBoard mixed(12);
  KL3Graph graph(mixed.board.get(), 0);
  std::vector<KL3Path*> paths;
  for (size_t i = 0; i < 12; ++i) {
    const MixedBoard::Route& r = mixed.routes[i];
    paths.push_back(graph.CreatePath());
    paths.back()->FindPath(mixed.Tile(r.ax, r.ay), mixed.Tile(r.bx, r.by), true);
  }
  for (auto _ : state) {
    graph.InvalidatePaths();
    for (size_t i = 0; i < paths.size(); ++i) {
      const MixedBoard::Route& r = mixed.routes[i];
      benchmark::DoNotOptimize(paths[i]->FindPath(mixed.Tile(r.ax, r.ay), mixed.Tile(r.bx, r.by), false));
    }
  }
}
BENCHMARK(BM_ReplanAfterMove);

}  // namespace

BENCHMARK_MAIN();
