// The game's save: seven profiles whose records hold 200 levels each, written
// (the texts, the image, fsync, backup, rename) against the engine's save of
// the very same image, whose custom data is handed over ready-made; and the
// game's load of it, which runs the seven texts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_common.h"
#include "demos/bms/save/game_rms.h"
#include "engine/util/memory_file.h"
#include "tests/app/rms_support.h"

namespace {

std::string Folder() { return kl3bench::ScratchFolder("kl3_game_save_bench_"); }

// A loaded game store of seven full profiles, saved once so the backup step has a file.
struct FullGameStore {
  FullGameStore() {
    host.m_Folder = Folder();
    host.m_FileName = "game.rms";
    store = std::make_unique<KL3GameRMS>();
    host.m_Store = store.get();
    store->Load();
    for (int32_t p = 0; p < kRMSMaxProfiles; ++p) {
      store->AddProfile("player" + std::to_string(p), "english", "here");
      KL3Save& save = *store->GetRecord(p);
      for (int32_t id = 1; id <= 200; ++id) {
        LevelData* level = save.GetOrCreateLevelData(id);
        level->State = 1 + id % 4;
        level->Highscore = 1000 * id + p;
        level->SuccessAttemptsC = id % 3;
        level->FailedAttemptsC = id % 5;
      }
      save.TriggeredCutscenes = {1, 2, 3};
      save.UnlockedRegions = {1, 2};
    }
    store->Save();
  }
  rmstest::TestHost host;
  std::unique_ptr<KL3GameRMS> store;
};

void BM_GameSaveSevenRecordsOf200Levels(benchmark::State& state) {
  kl3bench::QuietLog();
  FullGameStore full;
  for (auto _ : state) full.store->Save();
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(full.store->GetSavePath()));
}
BENCHMARK(BM_GameSaveSevenRecordsOf200Levels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The floor: the engine writes the same image, its custom data already built.
void BM_EngineSaveOfTheSameImage(benchmark::State& state) {
  kl3bench::QuietLog();
  FullGameStore full;
  util::MemoryFile custom;
  custom.Open("", 0);
  full.store->SaveCustom(custom);
  rmstest::TestStore engine;
  engine.m_NewFormat = true;
  engine.m_SavePath = Folder() + "engine.rms";
  engine.m_Ready = 1;
  engine.m_Header = full.store->m_Header;
  std::memcpy(engine.m_Profiles, full.store->m_Profiles, sizeof(engine.m_Profiles));
  engine.m_Custom.assign(reinterpret_cast<const char*>(custom.Data()), custom.Size());
  engine.Save();
  for (auto _ : state) engine.Save();
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(engine.GetSavePath()));
}
BENCHMARK(BM_EngineSaveOfTheSameImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_GameLoadSevenRecordsOf200Levels(benchmark::State& state) {
  kl3bench::QuietLog();
  FullGameStore full;
  for (auto _ : state) {
    full.store->Load();
    benchmark::DoNotOptimize(full.store->GetRecord(6)->Levels.size());
  }
  if (full.store->IsReset() || full.store->GetRecord(6)->Levels.size() != 200) {
    state.SkipWithError("the save did not load");
  }
}
BENCHMARK(BM_GameLoadSevenRecordsOf200Levels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kl3bench::RunAndRemove(argc, argv, Folder()); }
