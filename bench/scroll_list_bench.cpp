// A scroll list kept moving end to end, one tick and one draw a frame on the
// recording device, with 100 and with 10,000 items: the pool of cells is the
// same size either way, so a frame should cost about the same.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"

namespace {

using Flag = ui::eScrollListFlag;

// Puts an item's number on the cell that shows it. The data is the pointer given to AddItem, here
// an int in the values vector, so that vector must outlive the list.
void Bind(ui::UIScrollList*, ui::UIWidget* widget, void* data, void*) {
  widget->SetText(std::to_string(*static_cast<int*>(data)));
}

void BM_ScrollingListFrame(benchmark::State& state) {
  kl3bench::QuietLog();
  if (!Graphics::CreateInstance("null")) {
    state.SkipWithError("no recording device");
    return;
  }
  Graphics::SetScreenSize(1366, 768);
  const int count = static_cast<int>(state.range(0));
  // Sized before any item is added and not resized later, so the addresses handed to the list stay
  // valid.
  std::vector<int> values(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = i;
  {
    // The inner block destroys the widget tree before Graphics::Shutdown runs.
    auto root = std::make_unique<ui::UIWidget>(nullptr, "root");
    root->Init("root", math::Vec2(0, 0), math::Vec2(1, 1));
    auto* sample = new ui::UIWidget(root.get(), "cell");
    sample->Init("cell", math::Vec2(0.7f, 0.0f), math::Vec2(0.2f, 0.08f));
    root->AddChild(sample);
    auto* list = new ui::UIScrollList(root.get(), "list",
                                      Flag::CanScrollVert | Flag::SmoothScroll | Flag::CanSort | Flag::HideControls);
    list->Init("list", math::Vec2(0.1f, 0.1f), math::Vec2(0.4f, 0.6f));
    root->AddChild(list);
    list->SetControlWidget(ui::eScrollListControl::Sample, sample);
    // Set before the items are added, so the handler is in place for any binding that follows.
    list->SetItemHandler(ui::eScrollListEvent::ItemBind, &Bind, nullptr);
    list->m_ScrollSpeed = 2.0f;
    for (int i = 0; i < count; ++i) list->AddItem(&values[static_cast<size_t>(i)], -1, nullptr);
    // One tick before timing starts, so the first layout work is not charged to the loop.
    root->Tick(1.0f / 60.0f);
    bool down = true;
    for (auto _ : state) {
      // An empty job queue means the last scroll has ended, so the next one is sent to the
      // opposite end: first to the full range, then back to 0.
      if (list->GetQueuedJobCount() == 0) {
        list->ScrollToOffset(math::Vec2(0.0f, down ? list->GetScrollRange().y : 0.0f), false, false, 0.0f, 0.0f);
        down = !down;
      }
      root->Tick(1.0f / 60.0f);
      root->RenderAt(math::Vec2(0, 0), 1.0f, false);
    }
    // Reported so that the runs with 100 and 10,000 items can be compared for pool size.
    state.counters["cells"] = static_cast<double>(list->GetCells().size());
    ui::UIManager::Instance().RemoveAllPanels();
  }
  Graphics::Shutdown();
}
BENCHMARK(BM_ScrollingListFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
