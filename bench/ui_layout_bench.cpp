// Loading a generated layout of 500 widgets into a panel through the UI
// manager, against running the same file in a bare state of the patched
// interpreter: the difference is what turning widget tables into widgets
// costs. The widgets carry names, rectangles, texts, alignment, tags, colours
// and handlers; no pictures, so no image file is read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bare_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace {

constexpr int kGroups = 20;
constexpr int kPerGroup = 24;  // with the groups and the root: 500 widgets

const std::string& LayoutFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("kl3_ui_layout_bench_" + std::to_string(::getpid()) + ".ui")).string();
    std::ofstream out(p, std::ios::binary);
    out << "System = { AssetWidth = 1366, AssetHeight = 768 }\n"
        << "Panel = {\n\tName = \"bench\",\n\tPos = { 0, 0 },\n\tSize = { 1, 1 },\n\tChildren = {\n";
    for (int g = 0; g < kGroups; ++g) {
      out << "\t\t{\n\t\t\tName = \"group_" << g << "\",\n\t\t\tPos = { " << (g % 5) * 0.2 << ", " << (g / 5) * 0.25
          << " },\n\t\t\tSize = { 0.2, 0.25 },\n\t\t\tTags = \"group,index[" << g << "]\",\n\t\t\tChildren = {\n";
      for (int i = 0; i < kPerGroup; ++i) {
        out << "\t\t\t\t{ Name = \"item_" << g << "_" << i << "\", Pos = { 0.01, " << i * 0.01
            << " }, Size = { 0.18, 0.01 }, Text = \"ITEM_" << i << "\", HJust = \"left\", VJust = \"center\","
            << " Color = { 1, 1, 1, 0.8 }, TextColor = { 0.9, 0.9, 0.2, 1 }, Tags = \"item,row[" << i << "]\","
            << " lmb_release = \"Pick(" << g << ", " << i << ")\", Tip = \"tip_item\" },\n";
      }
      out << "\t\t\t},\n\t\t},\n";
    }
    out << "\t},\n}\n";
    return p;
  }();
  return path;
}

void BM_BareStateRunsTheLayout(benchmark::State& state) { kl3bench::RunInBareStates(state, LayoutFile()); }
BENCHMARK(BM_BareStateRunsTheLayout)->Unit(benchmark::kMicrosecond);

void BM_ManagerLoadsTheLayout(benchmark::State& state) {
  kl3bench::QuietLog();
  ui::UIManager& ui = ui::UIManager::Instance();
  for (auto _ : state) {
    ui::UIWidget* panel = ui.AddPanel(LayoutFile());
    state.PauseTiming();
    if (!panel || panel->Count() != kGroups) state.SkipWithError("the panel did not load");
    ui.RemovePanel(panel, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ManagerLoadsTheLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(LayoutFile());
  return 0;
}
