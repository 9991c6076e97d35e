// The board's clear of a whole row and a whole column of a 12 x 12 board of
// tokens over layered floor, the dying blocks removed and a refill queued
// for each cleared cell, against a plain loop that deletes the same blocks
// and queues the same refills, in the same run. Both restore the board
// outside the timing.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"

namespace {

constexpr int32_t kSide = 12;
constexpr int32_t kLine = 5;  // the cleared row and column

const char* kBlocks = R"(WXBlock = {
  { Name = "token_blue", Color = "blue" },
  { Name = "token_green", Color = "green" },
  { Name = "token_red", Color = "red" },
  { Name = "token_yellow", Color = "yellow" },
  { Name = "token_purple", Color = "purple" },
}
)";

struct Board {
  Board() {
    const std::string& folder = kl3bench::ScratchFolder("kl3_clear_matches_bench");
    std::filesystem::current_path(folder);
    std::filesystem::create_directories("infos");
    std::ofstream("infos/wxblock.lua") << kBlocks;
    wx::WXBlockData::Instance().LoadData();
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(1366, 768);
    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(kSide, kSide, false);
    board->CreateEmpty(kSide, kSide, 0, board->m_Tiles.m_CellSize);
    for (int32_t i = 0; i < kSide; ++i) {
      cells.push_back({i, kLine});
      if (i != kLine) cells.push_back({kLine, i});
    }
    Restore();
  }
  ~Board() {
    board.reset();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }
  // Every cell a token again and the layers back, nothing queued.
  void Restore() {
    board->RemoveDyingBlocks();
    // The queued refills land, the rest of the cells are filled at once.
    util::FrameTimer::Instance().m_TotalTime += 1.0f;
    board->ProcessPendingPlacements();
    for (KL3Tile& tile : board->m_Tiles.m_Tiles) tile.SetLayer(2, false);
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x)
        if (board->GetBlock(x, y) == nullptr) board->SpawnRandomToken(x, y, -1.0f);
  }

  std::unique_ptr<KL3Well> board;
  std::vector<std::pair<int32_t, int32_t>> cells;
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BM_ClearMatches(benchmark::State& state) {
  Board& b = TheBoard();
  KL3MatchSet set;
  for (auto _ : state) {
    state.PauseTiming();
    b.Restore();
    set.Clear();
    for (const auto& [x, y] : b.cells) set.Add(static_cast<KL3Block*>(b.board->GetBlock(x, y)));
    state.ResumeTiming();
    b.board->ClearMatches(set, 0);
    b.board->RemoveDyingBlocks();
    for (const auto& [x, y] : b.cells) b.board->SpawnRandomToken(x, y, 0.05f);
    benchmark::ClobberMemory();
  }
  state.counters["blocks"] = static_cast<double>(b.cells.size());
}
BENCHMARK(BM_ClearMatches);

// The yardstick: the same cells emptied and refilled in one loop.
void BM_PlainClearAndRefill(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    state.PauseTiming();
    b.Restore();
    state.ResumeTiming();
    for (const auto& [x, y] : b.cells) {
      b.board->RemoveBlock(b.board->GetBlock(x, y), true);
      b.board->SpawnRandomToken(x, y, 0.05f);
    }
    benchmark::ClobberMemory();
  }
  state.counters["blocks"] = static_cast<double>(b.cells.size());
}
BENCHMARK(BM_PlainClearAndRefill);

}  // namespace

int main(int argc, char** argv) {
  kl3bench::QuietLog();
  const std::string folder = kl3bench::ScratchFolder("kl3_clear_matches_bench");
  TheBoard();
  return kl3bench::RunAndRemove(argc, argv, folder);
}
