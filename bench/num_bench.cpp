// Looking a record up by a 20-character name among 10,000: the named set against
// standard hash maps keyed on the same hash and on the name itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/num/named_set.h"

namespace {

constexpr int kRecords = 10000;
constexpr size_t kNameLength = 20;

// The maps' records stay default-built, since the lookups hand back only a pointer and never read
// the fields.
struct Record {
  std::string m_Name;
  int32_t m_Value = 0;
};

// Distinct names, then the same names in a shuffled order for the lookups.
struct Names {
  // Insertion order; queries holds the same names in another order, so lookups don't walk the
  // records in the order they were added.
  std::vector<std::string> stored;
  std::vector<std::string> queries;
  Names() {
    std::mt19937 rng(1234);
    // The array's size counts the closing zero, so the draw below takes one off to keep that zero
    // out of the names.
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    for (int i = 0; i < kRecords; ++i) {
      // The index closed by an underscore keeps names distinct whatever the random tail: "r1_" and
      // "r12_" already differ at the third character. The longest prefix, "r9999_", leaves 14
      // characters to fill.
      std::string name = "r" + std::to_string(i) + "_";
      while (name.size() < kNameLength) name += alphabet[rng() % (sizeof(alphabet) - 1)];
      stored.push_back(name);
    }
    queries = stored;
    std::shuffle(queries.begin(), queries.end(), rng);
  }
};
// Built on the first call, which each benchmark makes before its timed loop. The fixed seed makes
// one run's names comparable with another's.
const Names& TheNames() {
  static const Names names;
  return names;
}

void BM_NamedSetFindByName(benchmark::State& state) {
  const Names& names = TheNames();
  num::NamedSet<Record*> set;
  for (const std::string& n : names.stored) set.Add(n, new Record{n, 1});
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.Find(names.queries[i]));
    // Wraps by comparison, which spares the timed loop a division.
    if (++i == names.queries.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NamedSetFindByName);

void BM_NamedSetFindByHash(benchmark::State& state) {
  const Names& names = TheNames();
  num::NamedSet<Record*> set;
  std::vector<uint32_t> hashes;
  for (const std::string& n : names.stored) set.Add(n, new Record{n, 1});
  // Hashed by the set itself ahead of the timed loop, so the loop leaves out the cost of hashing.
  for (const std::string& n : names.queries) hashes.push_back(set.Hash(n));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.Find(hashes[i]));
    if (++i == hashes.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NamedSetFindByHash);

void BM_UnorderedMapHashKeyFindByName(benchmark::State& state) {
  const Names& names = TheNames();
  std::unordered_map<uint32_t, Record*> map(8);
  // Sized once and never grown, because the map keeps pointers into it.
  std::vector<Record> records(names.stored.size());
  for (size_t r = 0; r < records.size(); ++r) map.emplace(num::HashString(names.stored[r], true), &records[r]);
  size_t i = 0;
  for (auto _ : state) {
    // Hashed inside the loop, with the same flag as at insertion; a different flag could give keys
    // the map doesn't hold.
    const auto it = map.find(num::HashString(names.queries[i], true));
    benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
    if (++i == names.queries.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapHashKeyFindByName);

void BM_UnorderedMapStringKeyFind(benchmark::State& state) {
  const Names& names = TheNames();
  std::unordered_map<std::string, Record*> map;
  std::vector<Record> records(names.stored.size());
  for (size_t r = 0; r < records.size(); ++r) map.emplace(names.stored[r], &records[r]);
  size_t i = 0;
  for (auto _ : state) {
    // Hashes the whole string and then compares it with the stored key, so unlike the map keyed on
    // the hash it tells apart names whose hashes collide.
    const auto it = map.find(names.queries[i]);
    benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
    if (++i == names.queries.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMapStringKeyFind);

}  // namespace

BENCHMARK_MAIN();
