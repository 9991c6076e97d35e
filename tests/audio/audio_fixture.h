#pragma once
// An audio device on the null output, with sound files written to a scratch
// folder on disk; what it plays is read back by mixing on demand.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/bass_audio.h"
#include "engine/platform/sound/mixer.h"
#include "engine/util/logger.h"
#include "tools/soundwrite/sound_writer.h"
#include "tests/support/temp_sweep.h"

namespace testutil {

// Opens the device's state to the tests.
class TestAudio : public audio::BassAudio {
 public:
  TestAudio() = default;
  using BassAudio::m_CurrentVolume;
  using BassAudio::m_MusicChannel;
  using BassAudio::m_MusicTrackVolume;
  using BassAudio::m_OldMusicChannel;
  using BassAudio::m_VoiceChannel;
  using BassAudio::m_StreamFromMemory;
  using BassAudio::m_Samples;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lower case throughout: the file system lower-cases every path it is given.
    m_Dir = testsupport::TestTempPath("audio_" + std::to_string(s_Count++)).string();
    std::filesystem::create_directories(m_Dir);
    // No log file in these tests: lines must not pile up for a later capture to replay.
    util::Logger::Instance().m_QueueUntilOpen = false;
    sound::Mixer::Instance().UseOutput("null");
    m_Audio.Init("", false);
    ASSERT_TRUE(m_Audio.m_Ready);
  }
  void TearDown() override {
    m_Audio.FreeDevice();
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_Dir + "/" + name;
    EXPECT_TRUE(soundwrite::WriteFile(path, bytes));
    return path;
  }
  std::string WriteWav(const std::string& name, const soundwrite::Wave& w) {
    return Write(name, soundwrite::EncodeWav(w));
  }

  static sound::Mixer& Mixer() { return sound::Mixer::Instance(); }
  static std::vector<float> Render(float seconds) {
    return Mixer().Render(static_cast<uint32_t>(seconds * sound::kMixRate));
  }
  static float Peak(const std::vector<float>& frames) {
    float p = 0.0f;
    for (float v : frames) p = std::max(p, std::fabs(v));
    return p;
  }
  static float Gain(uint32_t channel) {
    float v = -1.0f;
    Mixer().ChannelGetAttribute(channel, sound::kAttribVol, v);
    return v;
  }

  TestAudio m_Audio;
  std::string m_Dir;
  static inline int s_Count = 0;
};

}  // namespace testutil
