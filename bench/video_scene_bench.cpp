// A video scene like the sample opening grown to 100 keyframed sprites, one
// mask and one clip, played at 1366 x 768 and 30 frames a second: the time
// of each frame's tick and draw, median and worst, and the allocations made
// once warm. On the null device first, then, with a display (run under
// xvfb-run), on the GL device with its render targets.
//   video_scene_bench [--frames N]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/gl_bench_support.h"
#include "engine/cutscene/video.h"
#include "engine/render/null/null_graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/res/res_man.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "tools/videowrite/video_writer.h"

namespace {

std::atomic<int64_t> g_Allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  std::abort();  // out of memory in a benchmark: nothing to measure any more
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kSprites = 100;
constexpr float kStep = 1.0f / 30.0f;
constexpr int kWarmFrames = 120;

// Three seconds, looping: each sprite crosses the screen on a keyframe per second,
// a disc-shaped mask in the middle cuts out every tenth one, the clip sits on top.
std::string SceneText() {
  std::ostringstream out;
  out << "VideoSettings = { Looping = 1, DisableMask = 0, NativeWidth = 1024, NativeHeight = 768,"
         " TotalMin = { 0, 0 }, TotalMax = { 1, 1 }, MaskMin = { 0.3, 0.3 }, MaskMax = { 0.7, 0.7 } }\n"
         "VideoObjects = {\n";
  for (int i = 0; i < kSprites; ++i) {
    const float y = 0.05f + 0.9f * float(i) / float(kSprites);
    const float x0 = 0.05f + 0.009f * float(i % 10);
    out << " { Type = 'sprite', ID = " << i << ", Vis = 'sprite', VisImage = '" << (i % 2 ? "square" : "disc")
        << ".png', CanMask = " << (i % 10 == 0 ? 1 : 0) << ", Timeline = {";
    for (int k = 0; k <= 3; ++k) {
      const float x = k % 2 ? 0.95f - x0 : x0;
      out << " { Frame = " << k * 30 - (k == 3 ? 1 : 0) << ", Pos = { " << x << ", " << y << " }, Rotation = "
          << 30 * k << ", Scale = " << 1.0f + 0.25f * float(k % 2) << " },";
    }
    out << " } },\n";
  }
  out << " { Type = 'sprite', ID = " << kSprites
      << ", Vis = 'sprite', VisImage = 'disc.png', Mask = 1, Timeline = { { Frame = 0, Pos = { 0.5, 0.5 },"
         " Scale = 8 }, { Frame = 89, Pos = { 0.5, 0.5 }, Scale = 10 } } },\n"
      << " { Type = 'ogv', ID = " << kSprites + 1
      << ", Vis = 'ogv', VisImage = 'bench_clip', CanMask = 0, Timeline = { { Frame = 0, Pos = { 0.5, 0.15 } } } },\n"
      << "}\n";
  return out.str();
}

bool LoadScene(cutscene::Video& video) {
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  const std::string text = SceneText();
  const bool ok = state != nullptr && state->DoString(text.c_str()) == 0 && video.LoadState(state);
  if (state != nullptr) LuaPlus::LuaState::Destroy(state);
  return ok;
}

struct Figures {
  double medianMs = 0.0;
  double worstMs = 0.0;
  int64_t allocations = 0;
};

// Plays the scene frame by frame; `frame` wraps the device's scene around tick and draw.
template <typename FrameFn>
Figures Play(cutscene::Video& video, int frames, FrameFn frame) {
  video.Start();
  std::vector<double> times;
  times.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < kWarmFrames; ++i) frame([&] {
      TheoraStream::UpdateManager(kStep);
      video.Tick(kStep, false);
      video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    });
  const int64_t before = g_Allocations.load();
  for (int i = 0; i < frames; ++i) {
    frame([&] {
      TheoraStream::UpdateManager(kStep);
      const auto start = std::chrono::steady_clock::now();
      video.Tick(kStep, false);
      video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    });
  }
  Figures f;
  f.allocations = g_Allocations.load() - before;
  std::sort(times.begin(), times.end());
  f.medianMs = times[times.size() / 2];
  f.worstMs = times.back();
  video.Stop();
  return f;
}

void Print(const char* device, const Figures& f, int frames) {
  std::printf("%-5s %d frames: tick+draw median %.3f ms, worst %.3f ms; %lld allocations once warm\n", device, frames,
              f.medianMs, f.worstMs, static_cast<long long>(f.allocations));
}

}  // namespace

int main(int argc, char** argv) {
  const glbench::PeerArgs args = glbench::ParsePeerArgs(argc, argv, kl3bench::ScratchFolder("kl3_video_scene_"));
  const int frames = args.frames;
  kl3bench::QuietLog();
  util::Logger::Instance().m_QueueUntilOpen = false;
  std::filesystem::create_directories(args.folder + "video");
  std::filesystem::current_path(args.folder);
  if (!glbench::WriteImages(".") ||
      !videowrite::WriteFile("video/bench_clip.ogv",
                             videowrite::EncodeClip(videowrite::StripeClip(64, 36, 3.0f, 15, false)))) {
    std::fprintf(stderr, "video_scene_bench: cannot write the pictures\n");
    return 1;
  }
  {
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(kWidth, kHeight);
    Figures f;
    {
      cutscene::Video video;
      if (!LoadScene(video)) return 1;
      auto* null = static_cast<NullGraphics*>(Graphics::Instance());
      size_t draws = 0;
      // The recording device keeps a copy of every draw: emptied each frame, it still allocates one a draw.
      f = Play(video, frames, [null, &draws](auto body) {
        null->m_Calls.clear();
        body();
        draws = null->m_Calls.size();
      });
      std::printf("null: %zu draws a frame (the recording device allocates for each)\n", draws);
    }
    Print("null", f, frames);
    TheoraStream::ShutdownManager();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }
  SDL_Window* window = nullptr;
  Dx9Graphics* g = glbench::StartDevice("video_scene_bench", kWidth, kHeight, &window);
  if (g != nullptr) {
    Figures f;
    {
      cutscene::Video video;
      if (!LoadScene(video)) return 1;
      f = Play(video, frames, [g](auto body) {
        g->BeginScene();
        g->Clear(0xFF000000u, 1.0f, 0, true, true, true);
        body();
        g->EndScene();
        g->Present();
      });
      std::printf("GL mask target: %s\n", video.m_MaskActive ? "in use" : "not made");
    }
    Print("GL", f, frames);
    TheoraStream::ShutdownManager();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SDL_DestroyWindow(window);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(args.folder);
  return 0;
}
