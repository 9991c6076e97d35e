// Mixing 60 s of audio on the null output: 32 channels with two of them
// streaming Ogg Vorbis (CPU per second of audio), and our mixing alone over 32
// decoded samples against a plain loop summing the same buffers with their gains.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "engine/platform/sound/mixer.h"
#include "tools/soundwrite/sound_writer.h"

namespace {

constexpr uint32_t kChannels = 32;
constexpr uint32_t kBlock = 1024;
constexpr double kAudioSeconds = 60.0;
constexpr uint32_t kBlocks = static_cast<uint32_t>(kAudioSeconds * sound::kMixRate / kBlock);

sound::Mixer& Out() {
  sound::Mixer& m = sound::Mixer::Instance();
  if (!m.IsInitialised()) {
    m.UseOutput("null");
    m.Init(-1, sound::kMixRate);
  }
  return m;
}

std::vector<uint8_t> Effect(uint32_t i) {
  soundwrite::Wave w = soundwrite::Tone(200.0f + 37.0f * i, 2.0f, 0.02f);
  w.m_Chans = 1;
  return soundwrite::EncodeWav(w);
}

// Starts the channels; samples loop so all 32 sound for the whole minute.
std::vector<uint32_t> Start(uint32_t streams, std::vector<std::vector<uint8_t>>& keep) {
  sound::Mixer& m = Out();
  std::vector<uint32_t> channels;
  for (uint32_t i = 0; i < kChannels; ++i) {
    uint32_t ch = 0;
    if (i < streams) {
      soundwrite::Wave w = soundwrite::Tone(220.0f + 110.0f * i, 10.0f, 0.3f);
      keep.push_back(soundwrite::EncodeOgg(w));
      ch = m.StreamCreateMemory(keep.back().data(), static_cast<uint32_t>(keep.back().size()), sound::kFlagLoop,
                                "bench");
    } else {
      const std::vector<uint8_t> bytes = Effect(i);
      const uint32_t sample =
          m.SampleLoad(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, sound::kFlagLoop, "bench");
      ch = m.SampleGetChannel(sample);
    }
    m.ChannelSetAttribute(ch, sound::kAttribVol, 0.5f + 0.01f * i);
    m.ChannelPlay(ch, true);
    channels.push_back(ch);
  }
  return channels;
}

void Stop() { Out().Free(); }

void MixMinute(benchmark::State& state, uint32_t streams) {
  std::vector<std::vector<uint8_t>> keep;
  Start(streams, keep);
  std::vector<float> out(kBlock * 2);
  double cpu = 0.0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    for (uint32_t b = 0; b < kBlocks; ++b) Out().Mix(out.data(), kBlock);
    cpu += static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cpu_pct_per_audio_s"] = 100.0 * cpu / (kAudioSeconds * static_cast<double>(state.iterations()));
  Stop();
}

// 30 samples and two Ogg Vorbis streams decoded as they play.
void BM_Mix32WithTwoOggStreams(benchmark::State& state) { MixMinute(state, 2); }
BENCHMARK(BM_Mix32WithTwoOggStreams)->Unit(benchmark::kMillisecond);

// Our mixing alone: 32 decoded samples.
void BM_Mix32DecodedSamples(benchmark::State& state) { MixMinute(state, 0); }
BENCHMARK(BM_Mix32DecodedSamples)->Unit(benchmark::kMillisecond);

// The yardstick: the same 32 decoded buffers (float stereo) summed with their gains.
void BM_PlainSum32Buffers(benchmark::State& state) {
  std::vector<std::vector<float>> buffers;
  std::vector<float> gains;
  for (uint32_t i = 0; i < kChannels; ++i) {
    const soundwrite::Wave w = soundwrite::Tone(200.0f + 37.0f * i, 2.0f, 0.02f);
    std::vector<float> stereo;
    for (float s : w.m_Samples) {
      stereo.push_back(s);
      stereo.push_back(s);
    }
    buffers.push_back(std::move(stereo));
    gains.push_back(0.5f + 0.01f * i);
  }
  std::vector<float> out(kBlock * 2);
  std::vector<size_t> pos(kChannels, 0);
  for (auto _ : state) {
    for (uint32_t b = 0; b < kBlocks; ++b) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (uint32_t c = 0; c < kChannels; ++c) {
        const std::vector<float>& in = buffers[c];
        size_t p = pos[c];
        for (uint32_t i = 0; i < kBlock * 2; ++i) {
          out[i] += in[p] * gains[c];
          if (++p == in.size()) p = 0;
        }
        pos[c] = p;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_PlainSum32Buffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
