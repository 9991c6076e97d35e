// Four 640 x 360 clips, and one alone, decoded as fast as the video streams
// take them (frames reaching the null device's textures per second), against
// libtheora alone decoding the same files one after another (demultiplexing
// and picture decoding, no colour conversion and no texture), and against
// libtheora with our colour conversion into a frame, as the streams convert
// every picture. frames_per_s is over the wall clock, where the streams'
// worker threads decode the clips side by side; frames_per_cpu_s is over the
// CPU time of every thread of the process, the measure of the work a frame
// costs. The argument is the number of clips. Unless told otherwise, every
// case runs five times, the rounds of all cases shuffled together, so that a
// load on the machine weighs on each side alike; compare the medians.
#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/video/yuv_rows.h"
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

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SetRates(benchmark::State& state, int64_t frames, double cpuSeconds) {
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_cpu_s"] = cpuSeconds > 0.0 ? static_cast<double>(frames) / cpuSeconds : 0.0;
}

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

std::vector<std::string> FirstClips(const benchmark::State& state) {
  const std::vector<std::string>& clips = Clips();
  return {clips.begin(), clips.begin() + std::min<size_t>(clips.size(), static_cast<size_t>(state.range(0)))};
}

void BM_Streams(benchmark::State& state) {
  const std::vector<std::string> clips = FirstClips(state);
  auto* graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
  int64_t frames = 0;
  const double cpu = ProcessCpuSeconds();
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
        // Waits on the clip rather than spinning, so the CPU time is the decoding's.
        s->WaitForFrame(1, 1 << 20);
        s->Tick();
      }
      TheoraStream::UpdateManager(1.0f / kFps);
    }
    for (auto& s : streams) frames += s->m_Uploads;
  }
  SetRates(state, frames, ProcessCpuSeconds() - cpu);
  Graphics::Shutdown();
}
BENCHMARK(BM_Streams)->Arg(kClips)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screen of eight looping clips, as a level shows its video widgets, one
// game frame (a sixtieth of a second of the clips' clocks) an iteration:
// playing (argument 1), each stream waits only when a due frame is not
// decoded yet, as on a machine that keeps up; or paused on their first frame
// (0). cpu_us_per_frame is the CPU time of every thread per game frame,
// clip_frames_per_frame the pictures that reached the textures. Playing costs
// no more than paused plus that many pictures at BM_RawTheoraConverted/1's
// cost each.
void BM_Screen(benchmark::State& state) {
  constexpr int32_t kWidgets = 8;
  const bool playing = state.range(0) != 0;
  const std::vector<std::string>& clips = Clips();
  auto* graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
  std::vector<std::unique_ptr<NullTheora>> streams;
  for (int32_t i = 0; i < kWidgets; ++i) {
    streams.emplace_back(static_cast<NullTheora*>(graphics->CreateTheoraStream(clips[i % clips.size()])));
    streams.back()->WaitForFrame(1, 1 << 20);
    streams.back()->Tick();
    if (!playing) streams.back()->SetPaused(true);
  }
  int64_t frames = 0, pictures = -static_cast<int64_t>(kWidgets);
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    TheoraStream::UpdateManager(1.0f / 60.0f);
    for (auto& s : streams) {
      if (playing) s->WaitForFrame(1, 1 << 20);
      s->Tick();
    }
    ++frames;
  }
  const double used = ProcessCpuSeconds() - cpu;
  for (auto& s : streams) pictures += s->m_Uploads;
  state.counters["cpu_us_per_frame"] = frames > 0 ? used * 1e6 / static_cast<double>(frames) : 0.0;
  state.counters["clip_frames_per_frame"] = frames > 0 ? static_cast<double>(pictures) / static_cast<double>(frames) : 0.0;
  streams.clear();
  Graphics::Shutdown();
}
BENCHMARK(BM_Screen)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One file through libtheora: pages, packets, pictures out; gives the
// pictures. With a frame, each picture is converted into it as the streams
// convert theirs (rows the power of two at or above the width apart).
int64_t DecodeRaw(const std::string& path, std::vector<uint32_t>* frame) {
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
        if (frame) {
          const int32_t width = static_cast<int32_t>(info.pic_width), height = static_cast<int32_t>(info.pic_height);
          int32_t stride = 1;
          while (stride < width) stride <<= 1;
          frame->resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
          video::YuvPlane yuv[3];
          for (int32_t i = 0; i < 3; ++i) yuv[i] = {planes[i].data, planes[i].stride};
          video::ConvertYuvPicture(yuv, info.pixel_fmt == TH_PF_444 ? 0 : 1, info.pixel_fmt == TH_PF_420 ? 1 : 0,
                                   static_cast<int32_t>(info.pic_x), static_cast<int32_t>(info.pic_y), width, height,
                                   frame->data(), stride);
          benchmark::DoNotOptimize(frame->data());
        }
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

void RawClips(benchmark::State& state, bool convert) {
  const std::vector<std::string> clips = FirstClips(state);
  std::vector<uint32_t> frame;
  int64_t frames = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state)
    for (const std::string& clip : clips) frames += DecodeRaw(clip, convert ? &frame : nullptr);
  SetRates(state, frames, ProcessCpuSeconds() - cpu);
}

void BM_RawTheora(benchmark::State& state) { RawClips(state, false); }
BENCHMARK(BM_RawTheora)->Arg(kClips)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawTheoraConverted(benchmark::State& state) { RawClips(state, true); }
BENCHMARK(BM_RawTheoraConverted)->Arg(kClips)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The shuffled rounds come first, so that flags on the command line override them.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions, interleaving});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
