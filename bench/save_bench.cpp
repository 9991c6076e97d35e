// Writing a full seven-profile save (image, wrapper, fsync, backup link, rename)
// and loading it back, plain and compressed; against the bare cost of writing
// and fsyncing the same bytes, and of reading the file without parsing it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "engine/platform/system/durable_file.h"
#include "engine/util/file_io.h"
#include "tests/app/rms_support.h"

namespace {

std::string Folder() { return kl3bench::ScratchFolder("kl3_save_bench_"); }

// A loaded store holding seven full profiles, saved once so the backup step has a file.
struct FullStore {
  explicit FullStore(bool compress) {
    host.m_Folder = Folder();
    host.m_FileName = compress ? "packed.rms" : "plain.rms";
    store = std::make_unique<rmstest::TestStore>();
    store->m_NewFormat = true;
    store->m_Compress = compress;
    store->Load();
    store->Reset();
    rmstest::FillProfiles(*store, 7, 1234);
    store->Save();
  }
  rmstest::TestHost host;
  std::unique_ptr<rmstest::TestStore> store;
};

std::string ReadAll(const std::string& path) {
  util::FileIO file;
  std::string bytes;
  if (!file.Open(path, util::eFileFlags::Read | util::eFileFlags::Binary)) return bytes;
  bytes.resize(file.Size());
  file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

void BM_SaveFullStore(benchmark::State& state) {
  kl3bench::QuietLog();
  FullStore full(state.range(0) != 0);
  for (auto _ : state) full.store->Save();
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(full.store->GetSavePath()));
}
BENCHMARK(BM_SaveFullStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The floor under a safe save: the same bytes to a fresh file, fsync, rename.
void BM_WriteFsyncRenameSameBytes(benchmark::State& state) {
  kl3bench::QuietLog();
  FullStore full(state.range(0) != 0);
  const std::string bytes = ReadAll(full.store->GetSavePath());
  const std::string temp = Folder() + "floor.tmp";
  const std::string target = Folder() + "floor.rms";
  for (auto _ : state) {
    platform::WriteFileDurably(temp, bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::rename(temp.c_str(), target.c_str());
  }
}
BENCHMARK(BM_WriteFsyncRenameSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LoadFullStore(benchmark::State& state) {
  kl3bench::QuietLog();
  FullStore full(state.range(0) != 0);
  for (auto _ : state) {
    full.store->Load();
    benchmark::DoNotOptimize(full.store->m_Profiles[6].m_Entries[0]);
  }
  if (full.store->IsReset()) state.SkipWithError("the save did not load");
}
BENCHMARK(BM_LoadFullStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Reading the file into memory, nothing more.
void BM_ReadFileOnly(benchmark::State& state) {
  kl3bench::QuietLog();
  FullStore full(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ReadAll(full.store->GetSavePath()));
}
BENCHMARK(BM_ReadFileOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return kl3bench::RunAndRemove(argc, argv, Folder()); }
