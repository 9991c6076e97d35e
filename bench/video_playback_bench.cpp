// One clip with sound played in real time on the GL device, drawn at its
// pixel size each frame at 60 frames a second, its sound mixed by the null
// output as fast as it would be heard. Prints the CPU time the process used.
//   video_playback_bench --clip <name under video/> [--folder <working folder>]
//   video_playback_bench --write <file> [--seconds N]   (a 640 x 360 stripe clip with a tone)
// bench/video_playback_vs_love.sh runs it beside the peer engine.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/bench_common.h"
#include "bench/gl_bench_support.h"
#include "engine/audio/bass_audio.h"
#include "engine/platform/sound/mixer.h"
#include "engine/render/theora_stream.h"
#include "tools/videowrite/video_writer.h"

namespace {

constexpr int kWidth = 1366;  // the game's window, as the peer opens its own
constexpr int kHeight = 768;
constexpr double kFrame = 1.0 / 60.0;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::string clip = "clip";
  std::string folder = ".";
  std::string write;
  float seconds = 10.0f;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--clip") clip = argv[i + 1];
    if (key == "--folder") folder = argv[i + 1];
    if (key == "--write") write = argv[i + 1];
    if (key == "--seconds") seconds = std::stof(argv[i + 1]);
  }
  if (!write.empty())
    return videowrite::WriteFile(write, videowrite::EncodeClip(videowrite::StripeClip(640, 360, seconds, 30, true)))
               ? 0
               : 1;
  kl3bench::QuietLog();
  util::Logger::Instance().m_QueueUntilOpen = false;
  std::filesystem::current_path(folder);
  sound::Mixer::Instance().UseOutput("null");
  audio::BassAudio& audio = audio::BassAudio::Instance();
  audio.Init("", false);
  SDL_Window* window = nullptr;
  Dx9Graphics* g = glbench::StartDevice("video_playback_bench", kWidth, kHeight, &window);
  if (g == nullptr) return 1;
  TheoraStream* stream = g->CreateTheoraStream(clip);
  if (stream == nullptr) {
    std::fprintf(stderr, "video_playback_bench: cannot open %s\n", clip.c_str());
    return 1;
  }
  stream->ResetRange(false);  // once through, as the peer plays it
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  int frames = 0;
  while (!stream->IsFinished() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    TheoraStream::UpdateManager(float(kFrame));
    sound::Mixer::Instance().Render(static_cast<uint32_t>(kFrame * sound::kMixRate));
    stream->Tick();
    g->BeginScene();
    // The 2-D states and a colour-only clear, as the game and every other peer benchmark draw a
    // frame: a depth test left on would take the device off its direct path into the window.
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    if (stream->HasFrame()) {
      const math::Vec2 size(float(stream->m_Width) / kWidth, float(stream->m_Height) / kHeight);
      Vertex2D* v = Graphics::GetVertexBuffer2D();
      const uint32_t n = Graphics::BuildQuad(v, math::Vec2(0.0f, 0.0f), size, math::Vec2(0.0f, 0.0f),
                                             math::Vec2(stream->m_UScale, stream->m_VScale), 0xFFFFFFFFu);
      g->SetTexture(0, stream);
      g->DrawVertex2D(v, n, 3);
    }
    g->EndScene();
    g->Present();
    ++frames;
    next += std::chrono::microseconds(int64_t(kFrame * 1e6));
    std::this_thread::sleep_until(next);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = CpuSeconds();
  delete stream;
  TheoraStream::ShutdownManager();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  audio.FreeDevice();
  std::printf("ours: %.2f s CPU for %.2f s of playback, %d frames\n", cpu, wall, frames);
  return 0;
}
