// Ticking a 12 x 12 board: at rest, and with a third of its blocks sliding
// down toward their cells, against a plain loop that steps 144 positions
// toward targets the same way. Reported per block per tick; the board must not
// allocate once warm (counted by the replaced global allocator).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "bench/bench_common.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/render/graphics.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_well.h"

namespace {
std::atomic<uint64_t> g_Allocations{0};
}  // namespace

// The replacement pair allocates with malloc and frees with free, which is
// matched; the compiler only sees the free of what "new" returned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int32_t kSide = 12;
constexpr int32_t kBlocks = kSide * kSide;
constexpr float kDt = 1.0f / 60.0f;

class BenchWell : public wx::WXWell {
 public:
  void CreateScroll() override {}
};

// The block data and a token picture in the run's folder, which becomes the working folder.
void PrepareContent() {
  static const bool ready = [] {
    const std::string& dir = kl3bench::ScratchFolder("kl3_wx_bench_");
    std::filesystem::create_directories(dir + "infos");
    std::ofstream(dir + "infos/wxblock.lua") << "WXBlock = { { Name = \"token_red\", Color = \"red\", Idle = \"tok.png\" } }\n";
    std::ofstream(dir + "infos/wxblockeffect.lua") << "WXBlockEffect = {}\n";
    std::vector<uint32_t> texels(64 * 64, 0xFFFF0000u);
    std::vector<uint8_t> png;
    gpu::EncodePng(gpu::TexelView::Packed(texels.data(), 64, 64, false), &png);
    std::ofstream(dir + "tok.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                           static_cast<std::streamsize>(png.size()));
    std::filesystem::current_path(dir);
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(1366, 768);
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    return true;
  }();
  (void)ready;
}

// A full board; the top third of the rows drawn one cell above their cell and
// sliding down so slowly that they are still on their way when the run ends.
void FillBoard(BenchWell& well, bool thirdFalling) {
  well.CreateEmpty(kSide, kSide, 0, wx::WXWell::DefaultCellSize());
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) well.PlaceBlock(wx::WXBlock::CreateFromData("token_red", &well), x, y, false);
  if (!thirdFalling) return;
  well.m_BlockSpeed = 1e-6f;
  for (int32_t y = 0; y < kSide / 3; ++y)
    for (int32_t x = 0; x < kSide; ++x) well.GetBlock(x, y)->m_Cell[1] = y - 1;
}

void RunWell(benchmark::State& state, bool thirdFalling) {
  kl3bench::QuietLog();
  PrepareContent();
  BenchWell well;
  FillBoard(well, thirdFalling);
  util::FrameTimer& timer = util::FrameTimer::Instance();
  for (int i = 0; i < 120; ++i) well.Tick(kDt);  // warm: housekeeping has run several times
  const uint64_t before = g_Allocations.load();
  for (auto _ : state) {
    timer.m_TotalTime += kDt;
    well.Tick(kDt);
  }
  const uint64_t allocations = g_Allocations.load() - before;
  int32_t moving = 0;
  for (int32_t i = 0; i < kBlocks; ++i) moving += well.GetBlockByIndex(i)->m_Moving ? 1 : 0;
  state.counters["per_block"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlocks,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["moving"] = moving;
  if (allocations != 0) state.SkipWithError("the board allocated once warm");
  well.Clear();
  wx::WXBlockVis::ClearPool();
}

void BM_WellAtRest(benchmark::State& state) { RunWell(state, false); }
void BM_WellThirdFalling(benchmark::State& state) { RunWell(state, true); }

// The yardstick: 144 positions each stepped toward its target per axis, as a
// block slides, with nothing else around it.
void BM_PlainLoop144(benchmark::State& state) {
  struct Slide {
    float x, y, tx, ty;
  };
  std::vector<Slide> slides(kBlocks);
  for (int32_t i = 0; i < kBlocks; ++i) slides[i] = {float(i % kSide), float(i / kSide) - 1.0f, float(i % kSide), 1e9f};
  const float step = kDt * 1e-6f;
  for (auto _ : state) {
    for (Slide& s : slides) {
      const float rx = s.tx - s.x, ry = s.ty - s.y;
      if (!(step > std::fabs(rx))) s.x += rx > 0.0f ? step : -step;
      if (!(step > std::fabs(ry))) s.y += ry > 0.0f ? step : -step;
    }
    benchmark::DoNotOptimize(slides.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_block"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlocks,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PlainLoop144);
BENCHMARK(BM_WellAtRest);
BENCHMARK(BM_WellThirdFalling);

}  // namespace

int main(int argc, char** argv) {
  return kl3bench::RunAndRemove(argc, argv, kl3bench::ScratchFolder("kl3_wx_bench_"));
}
