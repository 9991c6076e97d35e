// The possible-move search over a settled 12 x 12 board of the sample tokens:
// the hint's full search, the first-only search that decides a reshuffle,
// and as the yardstick a plain loop over every cell and both neighbours that
// counts each swap that makes a run of three. The block data comes from the
// packed archive (KL3_ARCHIVE, by default demos/bms/content/kl3.arc under the
// current folder, so run it from the build folder).
//   match_search_bench [benchmark options]

#include <cstdlib>
#include <memory>

#include "bench/bench_common.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/vfs/vfs.h"
#include "engine/wx/wx_block_data.h"

namespace {

constexpr int32_t kSide = 12;

struct SampleBoard {
  SampleBoard() {
    kl3bench::QuietLog();
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(1366, 768);
    const char* archive = std::getenv("KL3_ARCHIVE");
    ok = vfs::VFS::Instance().AddArchive(archive ? archive : "demos/bms/content/kl3.arc") != nullptr;
    if (!ok) return;
    wx::WXBlockData::Instance().LoadData();
    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(kSide, kSide, false);
    board->CreateEmpty(kSide, kSide, 0, board->m_Tiles.m_CellSize);
    // Settled: random colours, but never three in a line already.
    num::Random::Instance().Seed(2026);
    uint32_t colour[kSide][kSide];
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        uint32_t c = 0;
        do {
          c = static_cast<uint32_t>(num::Random::Instance().RangeInt(0, 4));
        } while ((x >= 2 && colour[y][x - 1] == c && colour[y][x - 2] == c) ||
                 (y >= 2 && colour[y - 1][x] == c && colour[y - 2][x] == c));
        colour[y][x] = c;
        wx::WXBlock* block = wx::WXBlock::CreateFromData(std::string("token_") + wx::BlockColorName(c), board.get());
        ok = ok && block != nullptr && board->PlaceBlock(block, x, y, false);
      }
    }
    finder.AddDefaultPatterns();
  }

  bool ok = false;
  std::unique_ptr<KL3Well> board;
  KL3PatternFinder finder;
};

SampleBoard& Sample() {
  static SampleBoard sample;
  return sample;
}

int32_t ColourAt(const KL3Well& board, int32_t x, int32_t y) {
  const wx::WXBlock* block = board.GetBlock(x, y);
  return block != nullptr ? static_cast<int32_t>(block->m_Color) : -1;
}

// Whether colour c at (cx, cy) stands in a run of three, with the swap's other
// cell (ox, oy) holding the other colour o.
bool MakesRun(const KL3Well& board, int32_t cx, int32_t cy, int32_t c, int32_t ox, int32_t oy, int32_t o) {
  const auto at = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return -1;
    return x == ox && y == oy ? o : ColourAt(board, x, y);
  };
  for (const int32_t d : {0, 1}) {
    const int32_t dx = d == 0 ? 1 : 0, dy = d == 0 ? 0 : 1;
    int32_t n = 1;
    for (int32_t k = 1; at(cx + k * dx, cy + k * dy) == c; ++k) ++n;
    for (int32_t k = 1; at(cx - k * dx, cy - k * dy) == c; ++k) ++n;
    if (n >= 3) return true;
  }
  return false;
}

int32_t CountRunMakingSwaps(const KL3Well& board) {
  int32_t count = 0;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      for (int32_t d = 0; d < 2; ++d) {
        const int32_t nx = x + (d == 0 ? 1 : 0), ny = y + (d == 1 ? 1 : 0);
        if (nx >= kSide || ny >= kSide) continue;
        const int32_t a = ColourAt(board, x, y), b = ColourAt(board, nx, ny);
        if (a < 0 || b < 0 || a == b) continue;
        if (MakesRun(board, nx, ny, a, x, y, b) || MakesRun(board, x, y, b, nx, ny, a)) ++count;
      }
    }
  }
  return count;
}

void BM_PlainSwapScan(benchmark::State& state) {
  SampleBoard& s = Sample();
  if (!s.ok) {
    state.SkipWithError("the sample archive did not mount");
    return;
  }
  int32_t swaps = 0;
  for (auto _ : state) {
    swaps = CountRunMakingSwaps(*s.board);
    benchmark::DoNotOptimize(swaps);
  }
  state.counters["swaps"] = swaps;
}
BENCHMARK(BM_PlainSwapScan);

void Search(benchmark::State& state, bool firstOnly) {
  SampleBoard& s = Sample();
  if (!s.ok) {
    state.SkipWithError("the sample archive did not mount");
    return;
  }
  KL3PatternHit hit;
  bool found = false;
  for (auto _ : state) {
    found = s.finder.Find(*s.board, firstOnly, &hit);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found ? 1 : 0;
  if (!firstOnly) state.counters["priority"] = s.finder.GetBestHits().empty() ? 0 : s.finder.GetBestHits().rbegin()->first;
}

void BM_BestHint(benchmark::State& state) { Search(state, false); }
BENCHMARK(BM_BestHint);

void BM_FirstMove(benchmark::State& state) { Search(state, true); }
BENCHMARK(BM_FirstMove);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Sample().board.reset();
  return 0;
}
