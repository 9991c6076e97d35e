// A 5,000-string table: reading it through the virtual file system into the
// string manager (against reading the bare file), and looking every key up
// (against a standard hash map from key to text).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/lang/str_table_writer.h"
#include "engine/lang/strman.h"
#include "engine/util/disk.h"
#include "engine/util/memory_reader.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

namespace {

constexpr int kStrings = 5000;

// Keys like the game's ("LEVEL_12_GOAL_TXT"), texts of a sentence or two.
struct Fixture {
  std::string path;
  std::vector<std::string> keys;  // shuffled, for the lookups
  std::vector<lang::StringTableEntry> entries;
  size_t bytes = 0;
  Fixture() {
    std::mt19937 rng(77);
    const char* words[] = {"moor", "bramble", "lantern", "the", "of", "critter", "gate", "key", "swap", "stone"};
    for (int i = 0; i < kStrings; ++i) {
      const std::string key = "SCREEN_" + std::to_string(i % 40) + "_ITEM_" + std::to_string(i) + "_TXT";
      std::string text;
      const int count = 3 + static_cast<int>(rng() % 12);
      for (int w = 0; w < count; ++w) text += std::string(w ? " " : "") + words[rng() % 10];
      entries.push_back({util::Utf8ToWide(key), util::Utf8ToWide(text)});
      keys.push_back(key);
    }
    std::shuffle(keys.begin(), keys.end(), rng);
    const std::vector<uint8_t> table = lang::BuildStringTable(entries);
    bytes = table.size();
    path = (std::filesystem::temp_directory_path() / "kl3_lang_bench.bin").string();
    util::CreatePathAndWrite(path, table.data(), static_cast<uint32_t>(table.size()));
  }
};
const Fixture& TheFixture() {
  static const Fixture fixture;
  return fixture;
}

void BM_LoadTable(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    lang::StrMan strings;
    if (!strings.AddLangBin(f.path) || strings.Count() != kStrings) state.SkipWithError("table did not load");
    benchmark::DoNotOptimize(strings.Count());
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMicrosecond);

// The yardstick for loading: the same file read and nothing more.
void BM_ReadFileOnly(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    util::MemoryReader r;
    vfs::VFS::Instance().GetFile(f.path, r);
    benchmark::DoNotOptimize(r.m_Data);
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}
BENCHMARK(BM_ReadFileOnly)->Unit(benchmark::kMicrosecond);

// What a caller gets: the text, copied out.
void BM_GetStringEveryKey(benchmark::State& state) {
  const Fixture& f = TheFixture();
  lang::StrMan strings;
  strings.AddLangBin(f.path);
  for (auto _ : state) {
    for (const std::string& key : f.keys) benchmark::DoNotOptimize(strings.GetString(key, u""));
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_GetStringEveryKey);

// The lookup alone: one hash and one probe.
void BM_FindEveryKey(benchmark::State& state) {
  const Fixture& f = TheFixture();
  lang::StrMan strings;
  strings.AddLangBin(f.path);
  for (auto _ : state) {
    for (const std::string& key : f.keys) benchmark::DoNotOptimize(strings.Find(key));
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_FindEveryKey);

// Yardstick: a standard map from the key itself to the text, copied out.
void BM_UnorderedMapEveryKey(benchmark::State& state) {
  const Fixture& f = TheFixture();
  std::unordered_map<std::string, std::u16string> map;
  for (const lang::StringTableEntry& e : f.entries) map.emplace(util::WideToUtf8(e.m_Key), e.m_Text);
  for (auto _ : state) {
    for (const std::string& key : f.keys) benchmark::DoNotOptimize(std::u16string(map.find(key)->second));
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_UnorderedMapEveryKey);

}  // namespace

BENCHMARK_MAIN();
