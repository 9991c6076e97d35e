// Four 640 x 360 clips, and one alone, decoded as fast as the video streams
// take them (frames reaching the null device's textures per second), against
// libtheora alone decoding the same files one after another (demultiplexing
// and picture decoding, no colour conversion and no texture), against
// libtheora with our colour conversion into a frame, as the streams convert
// every picture, the files again one after another (the serial figure, each
// decoder hot in the cache), and against the same decoding and conversion of
// the clips playing together (BM_RawTheoraPlayingTogether: their pictures
// interleaved as the streams must take them, each clip into its own frame),
// the same work as BM_Streams does on one thread. frames_per_s is over the wall clock, where the streams'
// worker threads decode the clips side by side; frames_per_cpu_s is over the
// CPU time of every thread of the process, the measure of the work a frame
// costs. The argument is the number of clips. Those cases decode as fast as
// they can, where a player's machine shows one clip at the clip's rate: the
// *PlayedAtItsRate cases play it so, through the stream and raw, and say so in
// their label. Unless told otherwise, every case runs five times, the rounds
// of all cases shuffled together, so that a load on the machine weighs on
// each side alike; compare the medians.
#include <benchmark/benchmark.h>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <errno.h>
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
// no more than paused plus that many pictures at BM_RawTheoraPlayingTogether/8's
// cost each (the same eight decoders in use at once).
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

// One file through libtheora, a picture at a time: pages, packets, pictures out.
class RawClip {
 public:
  explicit RawClip(const std::string& path) : m_File(std::fopen(path.c_str(), "rb")) {
    ogg_sync_init(&m_Sync);
    th_info_init(&m_Info);
    th_comment_init(&m_Comment);
  }
  ~RawClip() {
    if (m_Decoder) th_decode_free(m_Decoder);
    if (m_Setup) th_setup_free(m_Setup);
    th_comment_clear(&m_Comment);
    th_info_clear(&m_Info);
    if (m_HaveStream) ogg_stream_clear(&m_Stream);
    ogg_sync_clear(&m_Sync);
    if (m_File) std::fclose(m_File);
  }
  RawClip(const RawClip&) = delete;
  RawClip& operator=(const RawClip&) = delete;

  // Decodes the next picture into planes; false at the end of the file.
  bool Next(th_ycbcr_buffer planes) {
    ogg_page page;
    ogg_packet packet;
    for (;;) {
      while (m_HaveStream && ogg_stream_packetout(&m_Stream, &packet) == 1) {
        if (!m_Decoder) {
          if (th_decode_headerin(&m_Info, &m_Comment, &m_Setup, &packet) > 0) continue;
          m_Decoder = th_decode_alloc(&m_Info, m_Setup);
          if (!m_Decoder) return false;
        }
        if (th_decode_packetin(m_Decoder, &packet, nullptr) >= 0) {
          th_decode_ycbcr_out(m_Decoder, planes);
          benchmark::DoNotOptimize(planes[0].data);
          return true;
        }
      }
      if (!m_File) return false;
      while (ogg_sync_pageout(&m_Sync, &page) != 1) {
        char* buffer = ogg_sync_buffer(&m_Sync, 16384);
        const size_t got = std::fread(buffer, 1, 16384, m_File);
        if (got == 0) return false;
        ogg_sync_wrote(&m_Sync, static_cast<long>(got));
      }
      if (!m_HaveStream && ogg_page_bos(&page)) {
        ogg_stream_init(&m_Stream, ogg_page_serialno(&page));
        m_HaveStream = true;
      }
      if (m_HaveStream && ogg_page_serialno(&page) == m_Stream.serialno) ogg_stream_pagein(&m_Stream, &page);
    }
  }

  // The picture into frame as the streams convert theirs (rows the power of
  // two at or above the width apart).
  void Convert(th_ycbcr_buffer planes, std::vector<uint32_t>* frame) const {
    const int32_t width = static_cast<int32_t>(m_Info.pic_width), height = static_cast<int32_t>(m_Info.pic_height);
    int32_t stride = 1;
    while (stride < width) stride <<= 1;
    frame->resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
    video::YuvPlane yuv[3];
    for (int32_t i = 0; i < 3; ++i) yuv[i] = {planes[i].data, planes[i].stride};
    video::ConvertYuvPicture(yuv, m_Info.pixel_fmt == TH_PF_444 ? 0 : 1, m_Info.pixel_fmt == TH_PF_420 ? 1 : 0,
                             static_cast<int32_t>(m_Info.pic_x), static_cast<int32_t>(m_Info.pic_y), width, height,
                             frame->data(), stride);
    benchmark::DoNotOptimize(frame->data());
  }

 private:
  std::FILE* m_File;
  ogg_sync_state m_Sync;
  ogg_stream_state m_Stream;
  bool m_HaveStream = false;
  th_info m_Info;
  th_comment m_Comment;
  th_setup_info* m_Setup = nullptr;
  th_dec_ctx* m_Decoder = nullptr;
};

// The clips one after another, each decoder alone in the cache until its
// file ends; with convert, every picture into one frame.
void RawClips(benchmark::State& state, bool convert) {
  const std::vector<std::string> clips = FirstClips(state);
  std::vector<uint32_t> frame;
  int64_t frames = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state)
    for (const std::string& clip : clips) {
      RawClip raw(clip);
      th_ycbcr_buffer planes;
      while (raw.Next(planes)) {
        if (convert) raw.Convert(planes, &frame);
        ++frames;
      }
    }
  SetRates(state, frames, ProcessCpuSeconds() - cpu);
  if (clips.size() > 1) state.SetLabel("serial: each clip to its end, then the next");
}

void BM_RawTheora(benchmark::State& state) { RawClips(state, false); }
BENCHMARK(BM_RawTheora)->Arg(kClips)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawTheoraConverted(benchmark::State& state) { RawClips(state, true); }
BENCHMARK(BM_RawTheoraConverted)->Arg(kClips)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The work BM_Streams does for clips that play at once, on one thread: one
// picture of each clip in turn (their presentation order, as every clip has
// the same rate), each converted into that clip's own frame as each stream
// has its own texture. With one clip this is BM_RawTheoraConverted/1; with
// eight, the files twice over, the clips of BM_Screen.
void BM_RawTheoraPlayingTogether(benchmark::State& state) {
  // Eight clips play the four files twice over, as BM_Screen does.
  std::vector<std::string> clips;
  for (int64_t i = 0; i < state.range(0); ++i) clips.push_back(Clips()[static_cast<size_t>(i) % Clips().size()]);
  std::vector<std::vector<uint32_t>> frames(clips.size());
  int64_t pictures = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    std::vector<std::unique_ptr<RawClip>> raw;
    for (const std::string& clip : clips) raw.push_back(std::make_unique<RawClip>(clip));
    for (bool playing = true; playing;) {
      playing = false;
      for (size_t i = 0; i < raw.size(); ++i) {
        th_ycbcr_buffer planes;
        if (!raw[i] || !raw[i]->Next(planes)) {
          raw[i].reset();
          continue;
        }
        raw[i]->Convert(planes, &frames[i]);
        ++pictures;
        playing = true;
      }
    }
  }
  SetRates(state, pictures, ProcessCpuSeconds() - cpu);
  if (clips.size() > 1) state.SetLabel("interleaved: the clips' pictures in turn, as playing at once");
}
BENCHMARK(BM_RawTheoraPlayingTogether)->Arg(kClips)->Arg(1)->Arg(2 * kClips)->Unit(benchmark::kMillisecond)->UseRealTime();

// One clip played as the game plays it: the main thread wakes at the game's
// frame rate, as a frame loop held to the display does, sleeping between
// frames; each frame moves the clip's clock on and takes the picture that is
// due, if any. The sleeps use no CPU, so frames_per_cpu_s is what showing the
// clip costs the player's machine. BM_StreamPlayedAtItsRate goes through the
// stream, its worker and its texture; BM_RawTheoraPlayedAtItsRate decodes
// each picture on the main thread when it falls due and converts it into a
// frame, the least a player could do. frames_per_play counts the pictures
// shown of each play of the clip (60 unless some were missed).
constexpr int32_t kGameFps = 60;
constexpr char kPlayedAtItsRate[] = "one clip played at its rate, as the game does";

// The game's frames, one every 1/kGameFps s of the wall clock from the first.
class FrameLoop {
 public:
  FrameLoop() { clock_gettime(CLOCK_MONOTONIC, &m_Next); }
  void WaitForNextFrame() {
    m_Next.tv_nsec += 1000000000L / kGameFps;
    if (m_Next.tv_nsec >= 1000000000L) {
      m_Next.tv_nsec -= 1000000000L;
      ++m_Next.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &m_Next, nullptr) == EINTR) {
    }
  }

 private:
  timespec m_Next{};
};

void SetPlayedAtItsRate(benchmark::State& state, int64_t frames, int64_t plays, double cpuSeconds) {
  SetRates(state, frames, cpuSeconds);
  state.counters["frames_per_play"] = plays > 0 ? static_cast<double>(frames) / static_cast<double>(plays) : 0.0;
  state.SetLabel(kPlayedAtItsRate);
}

void BM_StreamPlayedAtItsRate(benchmark::State& state) {
  const std::string clip = Clips().front();
  auto* graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
  int64_t frames = 0, plays = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    std::unique_ptr<NullTheora> stream(static_cast<NullTheora*>(graphics->CreateTheoraStream(clip)));
    stream->ResetRange(false);
    for (FrameLoop loop; !stream->IsFinished();) {
      loop.WaitForNextFrame();
      TheoraStream::UpdateManager(1.0f / kGameFps);
      stream->Tick();
    }
    frames += stream->m_Uploads;
    ++plays;
  }
  SetPlayedAtItsRate(state, frames, plays, ProcessCpuSeconds() - cpu);
  Graphics::Shutdown();
}
BENCHMARK(BM_StreamPlayedAtItsRate)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawTheoraPlayedAtItsRate(benchmark::State& state) {
  const std::string clip = Clips().front();
  std::vector<uint32_t> frame;
  int64_t frames = 0, plays = 0;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) {
    RawClip raw(clip);
    th_ycbcr_buffer planes;
    // Game frame k shows clip frame k * kFps / kGameFps, as the stream's clock does.
    int64_t shown = 0;
    bool more = true;
    FrameLoop loop;
    for (int64_t tick = 1; more; ++tick) {
      loop.WaitForNextFrame();
      while (more && shown * kGameFps <= tick * kFps) {
        more = raw.Next(planes);
        if (!more) break;
        raw.Convert(planes, &frame);
        ++shown;
      }
    }
    frames += shown;
    ++plays;
  }
  SetPlayedAtItsRate(state, frames, plays, ProcessCpuSeconds() - cpu);
}
BENCHMARK(BM_RawTheoraPlayedAtItsRate)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
