// Loading a generated data file of 10,000 records with 10 fields into records,
// against running the same file in a bare state of the patched interpreter:
// the difference is what turning Lua values into records costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bare_state.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_data_abstract.h"
#include "engine/util/logger.h"

namespace {

// Compares two ways of going through one generated Lua file: running it in a bare interpreter
// state, and loading it through a data set that builds a Creature from each entry. Both benchmarks
// take the path from DataFile, which writes the file on its first call and hands back the same
// path afterwards. LoadObject sees one entry at a time and files the finished record under its
// name. The main function deletes the file once the benchmarks are done.
constexpr int kRecords = 10000;

struct Creature {
  std::string m_Name;
  std::string m_Kind;
  std::string m_Sprite;
  int m_Level = 0;
  int m_MaxMove = 0;
  float m_Speed = 0.0f;
  float m_Health = 0.0f;
  bool m_Flying = false;
  math::Vec2 m_Offset;
  math::Vec3 m_Tint;
};

class CreatureData : public script::StateDataAbstract<Creature> {
 public:
  void LoadObject(const LuaPlus::LuaObject& entry) override {
    namespace helper = script::ScriptHelper;
    auto* c = new Creature;
    c->m_Name = helper::GetTableString(entry, "Name", "");
    c->m_Kind = helper::GetTableString(entry, "Kind", "walker");
    c->m_Sprite = helper::GetTableString(entry, "Sprite", "");
    c->m_Level = helper::GetTableInt(entry, "Level", 1);
    c->m_MaxMove = helper::GetTableInt(entry, "MaxMove", 1);
    c->m_Speed = helper::GetTableFloat(entry, "Speed", 1.0f);
    c->m_Health = helper::GetTableFloat(entry, "Health", 1.0f);
    c->m_Flying = helper::GetTableBool(entry, "Flying", false);
    c->m_Offset = helper::GetTableVec2(entry, "Offset", math::Vec2());
    c->m_Tint = helper::GetTableVec3(entry, "Tint", math::Vec3(1, 1, 1));
    // An accepted record belongs to the set from here on. One with an empty name or one that Add
    // refuses is still ours, so it is deleted here.
    if (c->m_Name.empty() || !m_Records.Add(c->m_Name, c)) delete c;
  }
};

const std::string& DataFile() {
  static const std::string path = [] {
    // The process id in the name keeps two runs at the same time from writing over each other's
    // file.
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("kl3_dataset_bench_" + std::to_string(::getpid()) + ".lua")).string();
    // The fixed seed gives the same records on every run, so timings from different runs compare
    // the same work.
    std::mt19937 rng(7);
    std::ofstream out(p, std::ios::binary);
    out << "Creatures =\n{\n";
    for (int i = 0; i < kRecords; ++i) {
      out << "\t{\n\t\tName = \"creature_" << i << "\",\n\t\tKind = \"" << (rng() % 2 ? "walker" : "boss")
          << "\",\n\t\tSprite = \"walkers/w" << rng() % 40 << ".png\",\n\t\tLevel = " << rng() % 100
          << ",\n\t\tMaxMove = " << rng() % 5 << ",\n\t\tSpeed = " << (rng() % 1000) / 100.0
          << ",\n\t\tHealth = " << (rng() % 500) / 10.0 << ",\n\t\tFlying = " << (rng() % 2 ? "true" : "false")
          << ",\n\t\tOffset = { " << rng() % 64 << ", " << rng() % 64 << " },\n\t\tTint = { "
          << (rng() % 256) / 255.0 << ", " << (rng() % 256) / 255.0 << ", " << (rng() % 256) / 255.0
          << " },\n\t},\n";
    }
    out << "}\n";
    // The stream is a local of this lambda, so it is flushed and closed before any caller gets the
    // path.
    return p;
  }();
  return path;
}

void BM_BareStateRunsTheFile(benchmark::State& state) { kl3bench::RunInBareStates(state, DataFile()); }
BENCHMARK(BM_BareStateRunsTheFile)->Unit(benchmark::kMillisecond);

void BM_DataSetLoadsRecords(benchmark::State& state) {
  kl3bench::QuietLog();
  const std::string& path = DataFile();
  CreatureData set;
  for (auto _ : state) {
    set.LoadTable(path, "Creatures", true);
    set.CloseState();
    // The names run from creature_0 to creature_9999 without repeats, so the count matches only
    // when no record was dropped.
    if (set.GetRecords().Count() != kRecords) state.SkipWithError("records missing");
  }
}
BENCHMARK(BM_DataSetLoadsRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(DataFile());
  return 0;
}
