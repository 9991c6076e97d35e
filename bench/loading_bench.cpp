// The loading state's work on the sample content: every sprite set, background
// image and panel loaded one item a frame on the program's device (a 1366 x
// 768 window under the display), as the game does while its branding pages
// play, each frame drawn and presented. Reports the number of items, the
// whole load and the longest single frame, which should stay under 50 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/gl_bench_support.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/loading_state.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

namespace {

void BM_LoadingStateOnTheSampleContent(benchmark::State& state) {
  util::Logger::Instance().m_QueueUntilOpen = false;
  for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) util::Logger::Instance().SetLevelMask(level, 1);
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("loading_bench", 1366, 768, &window);
  if (!graphics) {
    state.SkipWithError("no display or no device");
    return;
  }
  gameflow::ScreenScale::Instance().SetReferenceSize(1366.0f, 768.0f);
  vfs::VFS& files = vfs::VFS::Instance();
  files.UnmountAll();
  if (!files.AddArchive(std::string(KL3_DATA_DIR) + "/kl3.arc")) {
    state.SkipWithError("the packed content is missing; build the game first");
    return;
  }
  double longest = 0.0, total = 0.0;
  int64_t items = 0;
  for (auto _ : state) {
    KL3Branding& branding = KL3Branding::Instance();
    branding.m_PageNames.clear();
    branding.m_Pages.clear();
    branding.m_Pictures.clear();
    ui::SpriteSet::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    KL3LoadingState loading(nullptr);
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!loading.IsFinished() && frames < 10000) {
      const auto before = std::chrono::steady_clock::now();
      loading.Tick(0.016f);
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      ui::UIManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
      graphics->EndScene();
      graphics->Present();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
      longest = std::max(longest, ms);
      ++frames;
    }
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    items = frames - 1;  // the last frame hands over and loads nothing
    gameflow::GameFlowManager::Instance().Shutdown();
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["longest_frame_ms"] = longest;
  state.counters["load_ms"] = total / static_cast<double>(state.iterations());
  ui::UIManager::Instance().RemoveAllPanels();
  ui::SpriteSet::Instance().Clear();
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  files.UnmountAll();
}
BENCHMARK(BM_LoadingStateOnTheSampleContent)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
