// A player's move on a 12 x 12 board of tokens through its cascade chain to
// the settled board, on null graphics and a test clock: the game-logic time
// of each move (median and worst over the run), and one minute of scripted
// play at 60 frames a second, a move made whenever the board has settled,
// with the worst and mean game-logic time of a frame.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/board_moves.h"
#include "demos/bms/board/well.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"

namespace {

constexpr int32_t kSide = 12;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFramesPerMove = 60 * 20;

const char* kBlocks = R"(WXBlock = {
  { Name = "token_blue", Color = "blue" },
  { Name = "token_green", Color = "green" },
  { Name = "token_red", Color = "red" },
  { Name = "token_yellow", Color = "yellow" },
  { Name = "token_purple", Color = "purple" },
}
)";

using Clock = std::chrono::steady_clock;

struct Board {
  Board() {
    const std::string& folder = kl3bench::ScratchFolder("kl3_board_move_bench");
    std::filesystem::current_path(folder);
    std::filesystem::create_directories("infos");
    std::ofstream("infos/wxblock.lua") << kBlocks;
    wx::WXBlockData::Instance().LoadData();
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(1366, 768);
    num::Random::Instance().Seed(12345);
    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(kSide, kSide, false);
    board->CreateEmpty(kSide, kSide, 0, board->m_Tiles.m_CellSize);
    board->BuildSpawnCells();
    board->FillEmptyCells();
    board->SetGameState(eWellState::Play);
  }
  ~Board() {
    board.reset();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }

  void Frame() {
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    board->Tick(kFrame);
  }
  bool Settled() const { return board->IsSettled() && board->m_Brushes.empty(); }

  bool StartMove() { return kl3bench::StartFirstMatchingMove(*board, kSide); }

  std::unique_ptr<KL3Well> board;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The game-logic time of one move, from the swap to the settled board.
void BM_MoveToSettled(benchmark::State& state) {
  Board b;
  std::vector<double> moves;
  for (auto _ : state) {
    state.PauseTiming();
    while (!b.Settled()) b.Frame();
    if (!b.StartMove()) {
      b.board->RemoveTokens();
      b.board->FillEmptyCells();
      b.StartMove();
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    for (int i = 0; i < kMaxFramesPerMove; ++i) {
      b.Frame();
      if (b.Settled()) break;
    }
    moves.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters["median_us"] = Median(moves);
  state.counters["worst_us"] = moves.empty() ? 0.0 : *std::max_element(moves.begin(), moves.end());
}
BENCHMARK(BM_MoveToSettled)->Unit(benchmark::kMicrosecond)->Iterations(200);

// One minute of play: the worst and the mean game-logic time of a frame.
void BM_MinuteOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    Board b;
    double worst = 0.0, total = 0.0;
    int made = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      const auto start = Clock::now();
      if (b.Settled() && b.StartMove()) ++made;
      b.Frame();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      worst = std::max(worst, us);
      total += us;
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["mean_frame_us"] = total / (60.0 * 60.0);
    state.counters["moves"] = made;
  }
}
BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  kl3bench::QuietLog();
  const std::string folder = kl3bench::ScratchFolder("kl3_board_move_bench");
  return kl3bench::RunAndRemove(argc, argv, folder);
}
