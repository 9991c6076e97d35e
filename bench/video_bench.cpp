// Four 640 x 360 clips decoded as fast as the video streams take them (frames
// reaching the null device's textures per second), against libtheora alone
// decoding the same four files one after another (demultiplexing and picture
// decoding, no colour conversion and no texture).
#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/null/null_graphics.h"
#include "engine/render/null/null_theora.h"
#include "engine/render/theora_stream.h"
#include "engine/util/logger.h"
#include "tools/videowrite/video_writer.h"

namespace {

constexpr int32_t kClips = 4;
constexpr int32_t kFps = 30;
constexpr float kSeconds = 2.0f;

// The clips, encoded once by our writer into video/ under a scratch working folder.
const std::vector<std::string>& Clips() {
  static std::vector<std::string> names;
  if (!names.empty()) return names;
  util::Logger::Instance().m_QueueUntilOpen = false;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kl3_video_bench";
  std::filesystem::create_directories(folder / "video");
  std::filesystem::current_path(folder);
  const std::vector<uint8_t> bytes = videowrite::EncodeClip(videowrite::StripeClip(640, 360, kSeconds, kFps, false));
  for (int32_t i = 0; i < kClips; ++i) {
    const std::string name = "video/bench" + std::to_string(i) + ".ogv";
    if (videowrite::WriteFile(name, bytes)) names.push_back(name);
  }
  return names;
}

void BM_StreamsFourClips(benchmark::State& state) {
  const std::vector<std::string>& clips = Clips();
  auto* graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
  int64_t frames = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<NullTheora>> streams;
    for (const std::string& clip : clips) {
      streams.emplace_back(static_cast<NullTheora*>(graphics->CreateTheoraStream(clip)));
      streams.back()->ResetRange(false);
    }
    for (bool playing = true; playing;) {
      playing = false;
      for (auto& s : streams) {
        if (s->IsFinished()) continue;
        playing = true;
        s->WaitForFrame(0, 1 << 20);
        s->Tick();
      }
      TheoraStream::UpdateManager(1.0f / kFps);
    }
    for (auto& s : streams) frames += s->m_Uploads;
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  Graphics::Shutdown();
}
BENCHMARK(BM_StreamsFourClips)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file through libtheora: pages, packets, pictures out; gives the pictures.
int64_t DecodeRaw(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  bool haveStream = false;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  int64_t pictures = 0;
  ogg_page page;
  ogg_packet packet;
  for (;;) {
    if (ogg_sync_pageout(&sync, &page) != 1) {
      char* buffer = ogg_sync_buffer(&sync, 16384);
      const size_t got = std::fread(buffer, 1, 16384, file);
      if (got == 0) break;
      ogg_sync_wrote(&sync, static_cast<long>(got));
      continue;
    }
    if (!haveStream && ogg_page_bos(&page)) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      haveStream = true;
    }
    if (!haveStream || ogg_page_serialno(&page) != stream.serialno) continue;
    ogg_stream_pagein(&stream, &page);
    while (ogg_stream_packetout(&stream, &packet) == 1) {
      if (!decoder) {
        if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) continue;
        decoder = th_decode_alloc(&info, setup);
        if (!decoder) break;
      }
      if (th_decode_packetin(decoder, &packet, nullptr) >= 0) {
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(decoder, planes);
        benchmark::DoNotOptimize(planes[0].data);
        ++pictures;
      }
    }
  }
  if (decoder) th_decode_free(decoder);
  if (setup) th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  if (haveStream) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  std::fclose(file);
  return pictures;
}

void BM_RawTheoraFourClips(benchmark::State& state) {
  const std::vector<std::string>& clips = Clips();
  int64_t frames = 0;
  for (auto _ : state)
    for (const std::string& clip : clips) frames += DecodeRaw(clip);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawTheoraFourClips)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
