// Loading a generated level file of 2,000 levels into the game's level set,
// against running the same file in a bare state of the patched interpreter,
// in the same run: the difference is what building the records costs. The
// set should take at most 1.5 times the bare run; the program prints the
// ratio measured in turns and ends with 1 when it is above that.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bare_state.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

namespace {

constexpr int kLevels = 2000;
constexpr double kLimit = 1.5;

// A folder holding infos/leveldata.lua, the way the game finds it on disk.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kl3_level_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "infos");
    std::mt19937 rng(11);
    const char* const colours[] = {"blue", "green", "red", "yellow", "purple", "orange"};
    std::ofstream out(dir / "infos/leveldata.lua", std::ios::binary);
    out << "LevelData =\n{\n";
    for (int i = 1; i <= kLevels; ++i) {
      const int id = i % 10 == 0 ? -i / 10 : i;
      const int score = 1000 + static_cast<int>(rng() % 9000);
      out << "\t{\n\t\tID = " << id << ", PreQuestLevelID = " << i - 1 << ", LevelName = \"Level " << i
          << "\",\n\t\tLevelFile = \"levels/level_" << i << ".lua\", GoalTxt = \"GOAL_" << rng() % 6
          << "\", PlayTxt = \"PLAY_LEVEL\", Logic = \"Score\",\n\t\tBackground = \"bg_" << rng() % 8
          << "\", Border = \"border_wood\", TileSet = \"tiles_" << rng() % 4
          << "\",\n\t\tLevelNotCompleteIcon = \"map_node_open\", LevelCompleteIcon = \"map_node_done\",\n\t\t";
      if (rng() % 3 == 0) {
        out << "TimeLimit = " << 60 + rng() % 120 << ", ";
      } else {
        out << "MoveLimit = " << 15 + rng() % 30 << ", ";
      }
      out << "Score3Star = " << score * 3 << ", Score2Star = " << score * 2 << ", Score1Star = " << score
          << ", IsDark = " << (rng() % 5 == 0 ? "true" : "false") << ",\n\t\tWinCon = \"points[" << score
          << "],kill[" << rng() % 4 << "]\", LoseCon = \"moves\", GoalIcon = \"goal_score\",\n\t\t"
          << "PathTexture = \"path_" << rng() % 5
          << "\", NodeOpen = \"node_open\", NodeClosed = \"node_closed\", NodeCurrent = \"node_current\",\n\t\t"
          << "PathTarget = \"world[" << (rng() % 1000) / 1000.0 << "," << (rng() % 1000) / 1000.0 << "]\",\n\t\t";
      const unsigned count = 3 + rng() % 4;
      for (unsigned c = 0; c < count; ++c) out << colours[c] << " = true, ";
      out << "\n\t},\n";
    }
    out << "}\n";
    return dir;
  }();
  return folder;
}

void BM_BareStateRunsTheFile(benchmark::State& state) {
  kl3bench::RunInBareStates(state, (Folder() / "infos/leveldata.lua").string());
}
BENCHMARK(BM_BareStateRunsTheFile)->Unit(benchmark::kMillisecond);

void BM_LevelDataLoads(benchmark::State& state) {
  kl3bench::QuietLog();
  std::filesystem::current_path(Folder());
  vfs::VFS::Instance().UnmountAll();
  KL3LevelData& levels = KL3LevelData::Instance();
  for (auto _ : state) {
    levels.LoadData();
    if (levels.Count() != static_cast<uint32_t>(kLevels)) state.SkipWithError("levels missing");
  }
}
BENCHMARK(BM_LevelDataLoads)->Unit(benchmark::kMillisecond);

// The verdict: both sides in turn within each iteration, so a machine whose
// load changes during the run weighs on both alike.
void BM_InTurns(benchmark::State& state) {
  kl3bench::QuietLog();
  std::filesystem::current_path(Folder());
  vfs::VFS::Instance().UnmountAll();
  const std::string path = (Folder() / "infos/leveldata.lua").string();
  KL3LevelData& levels = KL3LevelData::Instance();
  double bare = 0.0;
  double set = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    LuaPlus::LuaState* L = LuaPlus::LuaState::Create(false);
    L->DoFile(path.c_str(), LuaPlus::eChunkSource::Game);
    LuaPlus::LuaState::Destroy(L);
    const auto t1 = std::chrono::steady_clock::now();
    levels.LoadData();
    const auto t2 = std::chrono::steady_clock::now();
    bare += std::chrono::duration<double>(t1 - t0).count();
    set += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = bare > 0.0 ? set / bare : 0.0;
}
BENCHMARK(BM_InTurns)->Unit(benchmark::kMillisecond);

// Prints the verdict after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_name.function_name != "BM_InTurns") continue;
      // With repetitions the median stands for the benchmark.
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const auto ratio = run.counters.find("ratio");
      if ((single || median) && ratio != run.counters.end()) m_Ratio = ratio->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // 0 when all went well.
  int Summarise() const {
    if (m_Ratio <= 0.0) return 0;
    std::printf("level set / bare state, in turns: %.2f (at most %.2f)\n", m_Ratio, kLimit);
    return m_Ratio <= kLimit ? 0 : 1;
  }

 private:
  double m_Ratio = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const int code = reporter.Summarise();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(Folder());
  return code;
}
