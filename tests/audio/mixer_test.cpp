// What the mixer makes audible, read back from the null output.
#include <ogg/ogg.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/audio/audio_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using testutil::AudioTest;

// Rising zero crossings per second of the left channel.
double Frequency(const std::vector<float>& frames, double seconds) {
  int rising = 0;
  for (size_t i = 2; i < frames.size(); i += 2) rising += (frames[i - 2] < 0.0f && frames[i] >= 0.0f) ? 1 : 0;
  return rising / seconds;
}

TEST_F(AudioTest, ToneAtKnownVolumeGivesExpectedPeakAndLevel) {
  const std::string path = WriteWav("tone.wav", soundwrite::Tone(441.0f, 1.0f, 0.5f));
  const uint32_t channel = m_Audio.PlaySampleByName(path, 1.0f, 0.0f);
  ASSERT_NE(channel, 0u);
  // soundScale 0.6 x soundVolume 70 x 0.01 = 0.42 of the tone's 0.5.
  const std::vector<float> heard = Render(0.1f);
  EXPECT_NEAR(Peak(heard), 0.21f, 0.001f);
  EXPECT_NEAR(m_Audio.GetChannelLevel(channel), 0.21f, 0.001f);
  EXPECT_NEAR(Frequency(heard, 0.1), 441.0, 20.0);
}

TEST_F(AudioTest, PitchChangesTheMeasuredFrequency) {
  const std::string path = WriteWav("pitch.wav", soundwrite::Tone(441.0f, 3.0f, 0.5f));
  struct Case {
    float m_Ratio;
    double m_Hz;
  };
  // A negative ratio plays at its size; past the highest rate it is held there.
  for (const Case c : {Case{2.0f, 882.0}, Case{-1.2f, 529.2}, Case{0.5f, 220.5}, Case{10.0f, 1764.0}}) {
    SCOPED_TRACE(c.m_Ratio);
    const uint32_t channel = m_Audio.PlaySampleByName(path, 1.0f, 0.0f);
    ASSERT_NE(channel, 0u);
    m_Audio.SetChannelPitch(channel, c.m_Ratio);
    EXPECT_NEAR(Frequency(Render(0.5f), 0.5), c.m_Hz, 4.0);
    m_Audio.StopChannel(channel);
  }
}

TEST_F(AudioTest, PushStreamFedFromAThreadPlaysInOrder) {
  const uint32_t stream = Mixer().StreamCreatePush(sound::kMixRate, 2);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(Mixer().ChannelPlay(stream, false));
  // L0 R0 L1 R1 ... as rising values, pushed in uneven pieces while the main thread mixes.
  constexpr uint32_t kFrames = 20000;
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    std::vector<float> piece;
    for (uint32_t at = 0; at < kFrames;) {
      const uint32_t n = std::min<uint32_t>(kFrames - at, 97 + at % 300);
      piece.clear();
      for (uint32_t i = 0; i < n * 2; ++i) piece.push_back(static_cast<float>(at * 2 + i + 1) / 65536.0f);
      Mixer().StreamPutData(stream, piece.data(), n);
      at += n;
      std::this_thread::yield();
    }
    done = true;
  });
  std::vector<float> heard;
  while (!done || Mixer().ChannelIsActive(stream) == sound::eActive::Playing) {
    for (float v : Mixer().Render(256))
      if (v != 0.0f) heard.push_back(v);
    if (done && heard.size() >= kFrames * 2) break;
  }
  feeder.join();
  for (float v : Mixer().Render(kFrames))
    if (v != 0.0f) heard.push_back(v);
  ASSERT_EQ(heard.size(), size_t{kFrames} * 2);
  for (uint32_t i = 0; i < kFrames * 2; ++i) ASSERT_EQ(heard[i], static_cast<float>(i + 1) / 65536.0f) << i;
  // Drained, it waits for more rather than ending: the next block finds it empty.
  Mixer().Render(256);
  EXPECT_EQ(Mixer().ChannelIsActive(stream), sound::eActive::Stalled);
}

TEST_F(AudioTest, CrossFadeSumFollowsTheFadeCurve) {
  // Constant levels, so what is heard is exactly the sum of the two gains.
  const std::string a = WriteWav("a.wav", soundwrite::Constant(0.5f, 3.0f, 2));
  const std::string b = WriteWav("b.wav", soundwrite::Constant(0.25f, 3.0f, 2));
  ASSERT_NE(m_Audio.PlayMusic(a, 1.0f, true), 0u);
  ASSERT_NE(m_Audio.FadeToMusic(b, 2.0f, 2.0f, 1.0f, true), 0u);
  EXPECT_NE(m_Audio.m_OldMusicChannel, 0u);
  for (int step = 0; step <= 5; ++step) {
    if (step > 0) m_Audio.Update(0.4f);
    const float p = std::min(1.0f, 0.2f * step);
    const std::vector<float> heard = Render(0.01f);
    SCOPED_TRACE(step);
    // musicVolume 70: each track at 0.7 times its fade factor.
    EXPECT_NEAR(heard[0], 0.7f * (0.5f * (1.0f - p) + 0.25f * p), 0.002f);
  }
  m_Audio.Update(0.1f);
  EXPECT_EQ(m_Audio.m_OldMusicChannel, 0u);
  EXPECT_NEAR(Render(0.01f)[0], 0.7f * 0.25f, 0.002f);
}

TEST_F(AudioTest, OggSamplesAndStreamsDecode) {
  const std::string effect = Write("tone.ogg", soundwrite::EncodeOgg(soundwrite::Tone(441.0f, 0.5f, 0.5f)));
  const uint32_t channel = m_Audio.PlaySampleByName(effect, 1.0f, 0.0f);
  ASSERT_NE(channel, 0u);
  EXPECT_NEAR(m_Audio.GetChannelLength(channel), 0.5f, 0.01f);
  const std::vector<float> heard = Render(0.2f);
  EXPECT_NEAR(Peak(heard), 0.21f, 0.02f);
  EXPECT_NEAR(Frequency(heard, 0.2), 441.0, 10.0);
  m_Audio.StopChannel(channel);

  const std::string music = Write("music.ogg", soundwrite::EncodeOgg(soundwrite::Tone(220.0f, 4.0f, 0.5f)));
  ASSERT_NE(m_Audio.PlayMusic(music, 1.0f, false), 0u);
  EXPECT_NEAR(m_Audio.GetMusicLength(), 4.0f, 0.01f);
  EXPECT_NEAR(Frequency(Render(1.0f), 1.0), 220.0, 3.0);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.0f, 0.02f);
  // Streams decode as they play: a seek lands where asked.
  m_Audio.SetMusicPosition(3.5f);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 3.5f, 0.01f);
  Render(1.0f);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
}

// The Ogg Vorbis file with every audio packet marked as a header packet:
// the stream keeps its stated length, and the decoder skips each of them, so
// nothing decodes from its start, nor after a rewind.
std::vector<uint8_t> WithoutAudioPackets(std::vector<uint8_t> ogg) {
  int packets = 0;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    const size_t segments = ogg[at + 26];
    size_t body = at + 27 + segments, start = body;
    // A page that goes on with the last page's packet starts no packet at its first byte.
    bool starts = (ogg[at + 5] & 0x01) == 0;
    for (size_t i = 0; i < segments; ++i) {
      const uint8_t lace = ogg[at + 27 + i];
      if (starts && lace > 0 && packets++ >= 3) ogg[start] |= 0x01;
      start += lace;
      starts = lace < 255;
    }
    ogg_page page{ogg.data() + at, static_cast<long>(27 + segments), ogg.data() + body,
                  static_cast<long>(start - body)};
    ogg_page_checksum_set(&page);
    at = start;
  }
  return ogg;
}

TEST_F(AudioTest, ALoopingStreamThatDecodesNothingEndsInsteadOfHoldingTheMixer) {
  const std::string path =
      Write("silent.ogg", WithoutAudioPackets(soundwrite::EncodeOgg(soundwrite::Tone(220.0f, 4.0f, 0.5f))));
  const uint32_t channel = m_Audio.PlayMusic(path, 1.0f, true);
  ASSERT_NE(channel, 0u);
  // It states a length, as a stream with sound does.
  EXPECT_GT(m_Audio.GetMusicLength(), 1.0f);
  // Mixed on a thread of its own, as the output's thread mixes: a mix that
  // never returns keeps the mixer's lock for good, so the test cannot go on
  // and ends the process instead of waiting.
  std::promise<std::vector<float>> mixing;
  std::future<std::vector<float>> mixed = mixing.get_future();
  std::thread([promise = std::move(mixing)]() mutable { promise.set_value(Render(0.1f)); }).detach();
  if (mixed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "mixing a looping stream that decodes nothing did not return within 10 s";
    std::fflush(stdout);
    ::_exit(1);
  }
  EXPECT_EQ(Peak(mixed.get()), 0.0f);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(channel));
}

// A stream set to a frame plays on from exactly that frame of the decoded sound.
void ExpectSeeksToTheFrame(const std::vector<uint8_t>& bytes, uint64_t frame) {
  sound::Pcm pcm;
  uint32_t rate = 0, chans = 0;
  std::string error;
  ASSERT_TRUE(sound::DecodeAll(bytes.data(), static_cast<uint32_t>(bytes.size()), pcm, rate, chans, error)) << error;
  ASSERT_EQ(rate, sound::kMixRate) << "the comparison needs the mixing rate";
  ASSERT_GT(pcm.size() / 2, frame + 64);
  const uint32_t stream = sound::Mixer::Instance().StreamCreateMemory(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                                      0, "seek");
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(sound::Mixer::Instance().ChannelSetPosition(stream, frame * sound::kBytesPerFrame));
  EXPECT_EQ(sound::Mixer::Instance().ChannelGetPosition(stream), frame * sound::kBytesPerFrame);
  ASSERT_TRUE(sound::Mixer::Instance().ChannelPlay(stream, false));
  const std::vector<float> heard = sound::Mixer::Instance().Render(64);
  for (size_t i = 0; i < 128; ++i) ASSERT_NEAR(heard[i], pcm[frame * 2 + i], 1e-5f) << i;
  sound::Mixer::Instance().StreamFree(stream);
}

TEST_F(AudioTest, Mp3SamplesAndStreamsDecodeToTheSample) {
  const std::vector<uint8_t> tone = soundwrite::EncodeMp3(soundwrite::Tone(441.0f, 0.5f, 0.5f));
  ASSERT_FALSE(tone.empty());
  const uint32_t channel = m_Audio.PlaySampleByName(Write("tone.mp3", tone), 1.0f, 0.0f);
  ASSERT_NE(channel, 0u);
  // The encoder's delay and padding are gone: exactly the frames encoded.
  EXPECT_EQ(Mixer().ChannelGetLength(channel), uint64_t{22050} * sound::kBytesPerFrame);
  const std::vector<float> heard = Render(0.2f);
  EXPECT_NEAR(Peak(heard), 0.21f, 0.02f);
  EXPECT_NEAR(Frequency(heard, 0.2), 441.0, 10.0);
  m_Audio.StopChannel(channel);

  soundwrite::Wave stereo = soundwrite::Tone(220.0f, 4.0f, 0.5f);
  stereo.m_Chans = 2;  // the mono tone read as stereo frames: 2 s of 440 Hz
  const std::string music = Write("music.mp3", soundwrite::EncodeMp3(stereo));
  ASSERT_NE(m_Audio.PlayMusic(music, 1.0f, false), 0u);
  EXPECT_NEAR(m_Audio.GetMusicLength(), 2.0f, 0.0001f);
  EXPECT_NEAR(Frequency(Render(1.0f), 1.0), 440.0, 4.0);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.0f, 0.02f);
  m_Audio.SetMusicPosition(1.5f);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.5f, 0.01f);
  Render(1.0f);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  ExpectSeeksToTheFrame(tone, 12345);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(path, file)) return {};
  return std::vector<uint8_t>(file.m_Data, file.m_Data + file.m_Size);
}

// Two encoded streams one after the other, the first one's info frame
// counting the frames of both (the second keeps its own info frame as a frame).
std::vector<uint8_t> JoinedMp3(const soundwrite::Wave& a, const soundwrite::Wave& b) {
  std::vector<uint8_t> first = soundwrite::EncodeMp3(a, 64), second = soundwrite::EncodeMp3(b, 64);
  const auto stated = [](std::vector<uint8_t>& mp3) -> uint8_t* {
    for (size_t at = 4; at + 16 < mp3.size() && at < 64; ++at)
      if (std::memcmp(&mp3[at], "Info", 4) == 0 || std::memcmp(&mp3[at], "Xing", 4) == 0) return &mp3[at + 8];
    return nullptr;
  };
  uint8_t* count = stated(first);
  const uint8_t* more = stated(second);
  if (!count || !more) return {};
  const auto read = [](const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; };
  const uint32_t total = read(count) + read(more) + 1;
  for (int i = 0; i < 4; ++i) count[i] = static_cast<uint8_t>(total >> (24 - 8 * i));
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The decoder goes on at the first frame's format: frames at another rate or
// channel count would play too fast, too slow or garbled, and for another
// length than the stream reports, so such a stream is refused, as a sample and
// as a stream, with one line each.
TEST_F(AudioTest, Mp3FramesThatChangeTheirFormatAreRefused) {
  soundwrite::Wave stereo = soundwrite::Tone(441.0f, 0.2f, 0.5f);
  stereo.m_Chans = 2;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"44.1 then 48 kHz", JoinedMp3(soundwrite::Tone(441.0f, 0.2f, 0.5f), soundwrite::Tone(441.0f, 0.2f, 0.5f, 48000)),
       "MP3 whose sample rate changes between frames"},
      {"44.1 then 22.05 kHz", JoinedMp3(soundwrite::Tone(441.0f, 0.2f, 0.5f), soundwrite::Tone(441.0f, 0.2f, 0.5f, 22050)),
       "MP3 whose sample rate changes between frames"},
      {"mono then stereo", JoinedMp3(soundwrite::Tone(441.0f, 0.2f, 0.5f), stereo),
       "MP3 whose channel count changes between frames"},
      // A stereo stream with one mono frame: it stated 4,410 frames and played 3,834.
      {"one frame turns mono", ReadBytes(std::string(KL3_SOURCE_DIR) + "/tests/fuzz/reproducers/mp3/one_frame_turns_mono.mp3"),
       "MP3 whose channel count changes between frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    testutil::LogCapture log;
    util::MemoryReader file;
    file.m_OwnsData = false;
    file.m_Data = const_cast<uint8_t*>(c.bytes.data());
    file.m_Size = static_cast<uint32_t>(c.bytes.size());
    file.m_Name = "joined.mp3";
    EXPECT_EQ(m_Audio.LoadSample(file, false), 0u);
    EXPECT_EQ(Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, "joined.mp3"), 0u);
    EXPECT_EQ(log.Size(), 2u);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, c.reason), 2);
  }
  // Each half alone plays.
  const std::vector<uint8_t> alone = soundwrite::EncodeMp3(soundwrite::Tone(441.0f, 0.2f, 0.5f, 48000), 64);
  const uint32_t stream = Mixer().StreamCreateMemory(alone.data(), static_cast<uint32_t>(alone.size()), 0, "alone.mp3");
  EXPECT_NE(stream, 0u);
  Mixer().StreamFree(stream);
}

TEST_F(AudioTest, ProTrackerModulesPlayAsMusicAtTheirVolumes) {
  const std::vector<uint8_t> loud = soundwrite::EncodeMod(64, 16);
  ASSERT_NE(m_Audio.PlayMusic(Write("loud.mod", loud), 1.0f, false), 0u);
  EXPECT_NEAR(m_Audio.GetMusicLength(), 16 * soundwrite::kModRowSeconds, 0.001f);
  // The note is on the first channel, which is the left one.
  const std::vector<float> heard = Render(0.5f);
  EXPECT_NEAR(Frequency(heard, 0.5), 259.0, 8.0);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 0.5f, 0.01f);
  // Heard at the music volume (70) of what the module renders.
  sound::Pcm pcm;
  uint32_t rate = 0, chans = 0;
  std::string error;
  ASSERT_TRUE(sound::DecodeAll(loud.data(), static_cast<uint32_t>(loud.size()), pcm, rate, chans, error)) << error;
  const float rendered = Peak(std::vector<float>(pcm.begin() + 4410, pcm.begin() + 44100));
  EXPECT_GT(rendered, 0.2f);
  EXPECT_NEAR(Peak(heard), 0.7f * rendered, 0.01f);

  // The module's own volume 32 is half of 64.
  ASSERT_NE(m_Audio.PlayMusic(Write("soft.mod", soundwrite::EncodeMod(32, 16)), 1.0f, false), 0u);
  EXPECT_NEAR(Peak(Render(0.5f)), 0.35f * rendered, 0.02f);
  m_Audio.SetMusicPosition(1.5f);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.5f, 0.01f);
  Render(0.5f);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  ExpectSeeksToTheFrame(loud, 30001);
}

// The same song as an Extended, a Scream Tracker 3 and an Impulse Tracker
// module: each plays as music for its rows, at its note, and seeks exactly.
TEST_F(AudioTest, XmS3mAndItModulesPlayAsMusic) {
  const struct {
    const char* name;
    std::vector<uint8_t> (*encode)(uint32_t volume, uint32_t rows);
  } kFormats[] = {{"song.xm", &soundwrite::EncodeXm}, {"song.s3m", &soundwrite::EncodeS3m},
                  {"song.it", &soundwrite::EncodeIt}};
  for (const auto& format : kFormats) {
    SCOPED_TRACE(format.name);
    const std::vector<uint8_t> song = format.encode(64, 16);
    testutil::LogCapture log;
    ASSERT_NE(m_Audio.PlayMusic(Write(format.name, song), 1.0f, false), 0u);
    EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 0u);
    EXPECT_NEAR(m_Audio.GetMusicLength(), 16 * soundwrite::kModRowSeconds, 0.001f);
    // C at the sample's own rate: the 32-sample cycle at 8363 Hz.
    const std::vector<float> heard = Render(0.5f);
    EXPECT_NEAR(Frequency(heard, 0.5), 8363.0 / 32, 8.0);
    EXPECT_GT(Peak(heard), 0.05f);
    EXPECT_NEAR(m_Audio.GetMusicPosition(), 0.5f, 0.01f);
    m_Audio.SetMusicPosition(1.5f);
    EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.5f, 0.01f);
    Render(0.5f);
    EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
    ExpectSeeksToTheFrame(song, 30001);
  }
}

// A module plays as long as its patterns say, whatever its size: a 2 KB one
// that lasts 88 hours streams, and as a sample is refused with one line
// instead of taking memory by that length (112 GB).
TEST_F(AudioTest, AModuleTooLongToHoldIsRefusedAsASampleAndStillStreams) {
  const std::string path = std::string(KL3_SOURCE_DIR) +
                           "/tests/fuzz/reproducers/module_reader/crash-94691bfb20b3ca6a70b003bbc1be5ebff34eccfc";
  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile(path, file));
  file.m_Name = "long.mod";
  testutil::LogCapture log;
  EXPECT_EQ(m_Audio.LoadSample(file, false), 0u);
  EXPECT_EQ(log.Size(), 1u);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "long.mod: sound not loaded: sound too long to be held in memory"), 1);
  const uint32_t stream = Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, "long.mod");
  ASSERT_NE(stream, 0u);
  EXPECT_GT(Mixer().ChannelGetLength(stream), uint64_t{88} * 3600 * sound::kMixRate * sound::kBytesPerFrame);
  Mixer().StreamFree(stream);
}

// A seek in that 88-hour module costs about one row of decoding wherever it
// lands (rendering from the start took minutes), and the output's thread
// mixes on meanwhile: no mix waits long for the mixer.
TEST_F(AudioTest, ASeekInAModuleOfManyHoursIsCheapAndLeavesTheMixerFree) {
  const std::string path = std::string(KL3_SOURCE_DIR) +
                           "/tests/fuzz/reproducers/module_reader/crash-94691bfb20b3ca6a70b003bbc1be5ebff34eccfc";
  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile(path, file));
  const uint32_t stream = Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, "long.mod");
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(Mixer().ChannelPlay(stream, false));
  const uint64_t frames = Mixer().ChannelGetLength(stream) / sound::kBytesPerFrame;

  std::atomic<bool> seeking{true};
  std::atomic<int64_t> longestMix{0};
  std::thread output([&] {
    while (seeking) {
      const auto start = std::chrono::steady_clock::now();
      Mixer().Render(256);
      const int64_t took =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      longestMix = std::max<int64_t>(longestMix, took);
    }
  });
  const uint64_t targets[] = {frames / 10, frames / 2 + 7919, frames - sound::kMixRate, frames};
  for (const uint64_t frame : targets) {
    SCOPED_TRACE(frame);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Mixer().ChannelSetPosition(stream, frame * sound::kBytesPerFrame));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2));
  }
  seeking = false;
  output.join();
  EXPECT_LT(longestMix, 500);
  // Each lands on its frame (read with the channel still).
  ASSERT_TRUE(Mixer().ChannelStop(stream));
  for (const uint64_t frame : targets) {
    EXPECT_TRUE(Mixer().ChannelSetPosition(stream, frame * sound::kBytesPerFrame));
    EXPECT_EQ(Mixer().ChannelGetPosition(stream), frame * sound::kBytesPerFrame) << frame;
  }
  Mixer().StreamFree(stream);
}

// A Vorbis codebook of dimension 0 stops the library inside its decoder: the
// file is refused from its setup header, as a sample and as a stream, with one line each.
TEST_F(AudioTest, AVorbisCodebookOfDimensionZeroIsRefusedBeforeDecoding) {
  const std::string path = std::string(KL3_SOURCE_DIR) +
                           "/tests/fuzz/reproducers/sound_decoder/crash-56b4c959bee149cea8562db5c41be97c4063dd7a";
  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile(path, file));
  file.m_Name = "damaged.ogg";
  testutil::LogCapture log;
  EXPECT_EQ(m_Audio.LoadSample(file, false), 0u);
  EXPECT_EQ(Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, "damaged.ogg"), 0u);
  EXPECT_EQ(log.Size(), 2u);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Ogg Vorbis codebook 28 has dimension 0"), 2);
}

// Setup headers that passed the codebook walk and still killed the process:
// code lengths no Huffman tree can hold (the library's decoder set-up fails
// and its first read divides by zero), and a codebook whose values need more
// bits than an int counts (the walk's skip went 256 MB backwards).
TEST_F(AudioTest, VorbisSetupHeadersTheDecoderCannotUseAreRefusedBeforeAnyRead) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"sound_decoder/code_lengths_overfill_the_tree.ogg", "Ogg Vorbis stream whose decoder cannot be set up"},
      {"vorbis_setup/value_skip_past_int.ogg", "Ogg Vorbis setup header cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    util::MemoryReader file;
    ASSERT_TRUE(vfs::VFS::Instance().GetFile(std::string(KL3_SOURCE_DIR) + "/tests/fuzz/reproducers/" + c.file, file));
    file.m_Name = "damaged.ogg";
    testutil::LogCapture log;
    EXPECT_EQ(m_Audio.LoadSample(file, false), 0u);
    EXPECT_EQ(Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, "damaged.ogg"), 0u);
    EXPECT_EQ(log.Size(), 2u);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, c.reason), 2);
  }
}

// Every cut of a small file, sizes that lie, and an empty file: no handle,
// exactly one log line, no crash.
TEST_F(AudioTest, DamagedFilesGiveNoHandleAndOneLogLine) {
  const std::vector<uint8_t> wav = soundwrite::EncodeWav(soundwrite::Tone(441.0f, 0.05f, 0.5f));
  const std::vector<uint8_t> ogg = soundwrite::EncodeOgg(soundwrite::Tone(441.0f, 0.05f, 0.5f));
  const std::vector<uint8_t> mp3 = soundwrite::EncodeMp3(soundwrite::Tone(441.0f, 0.05f, 0.5f));
  const std::vector<uint8_t> mod = soundwrite::EncodeMod(64, 2);
  const std::vector<uint8_t> xm = soundwrite::EncodeXm(64, 2);
  const std::vector<uint8_t> s3m = soundwrite::EncodeS3m(64, 2);
  const std::vector<uint8_t> it = soundwrite::EncodeIt(64, 2);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
  for (const auto* whole : {&wav, &ogg, &mp3, &mod, &xm, &s3m, &it})
    for (size_t n = 0; n < whole->size(); ++n)
      bad.emplace_back("cut " + std::to_string(n), std::vector<uint8_t>(whole->begin(), whole->begin() + n));
  auto patched = [&](const char* what, size_t at, uint32_t value, size_t width) {
    std::vector<uint8_t> b = wav;
    for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    bad.emplace_back(what, b);
  };
  patched("data size past the end", 40, 0x7FFFFFF0u, 4);
  patched("fmt size past the end", 16, 0x7FFFFFF0u, 4);
  patched("no channels", 22, 0, 2);
  patched("rate 0", 24, 0, 4);
  patched("24-bit claim on 16-bit data", 34, 24, 2);
  patched("unknown coding", 20, 0x55, 2);
  bad.emplace_back("mp3", std::vector<uint8_t>{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0});
  bad.emplace_back("xm module", [] {
    std::vector<uint8_t> b(400, 0);
    std::memcpy(b.data(), "Extended Module: ", 17);
    return b;
  }());
  bad.emplace_back("module", [] {
    std::vector<uint8_t> b(2000, 0);
    std::memcpy(b.data() + 1080, "M.K.", 4);
    return b;
  }());

  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    util::MemoryReader file;
    file.m_OwnsData = false;
    file.m_Data = const_cast<uint8_t*>(bytes.data());
    file.m_Size = static_cast<uint32_t>(bytes.size());
    file.m_Name = "bad.wav";
    testutil::LogCapture log;
    EXPECT_EQ(m_Audio.LoadSample(file, false), 0u);
    EXPECT_EQ(Mixer().StreamCreateMemory(file.m_Data, file.m_Size, 0, what), 0u);
    EXPECT_EQ(log.Size(), 2u);
    EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 2u);
  }
  // The same bytes whole are fine.
  for (const auto* whole : {&wav, &ogg, &mp3, &mod, &xm, &s3m, &it}) {
    util::MemoryReader file;
    file.m_OwnsData = false;
    file.m_Data = const_cast<uint8_t*>(whole->data());
    file.m_Size = static_cast<uint32_t>(whole->size());
    file.m_Name = "good";
    EXPECT_NE(m_Audio.LoadSample(file, false), 0u) << whole->size();
  }
}

TEST_F(AudioTest, NoDeviceMeansNotReadyWithOneLogLineAndSilence) {
  m_Audio.FreeDevice();
  Mixer().UseOutput("no such output");
  testutil::LogCapture log;
  testutil::TestAudio silent;
  silent.Init("", false);
  Mixer().UseOutput("null");
  EXPECT_FALSE(silent.m_Ready);
  EXPECT_EQ(log.Size(), 1u);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "[BASS] sound system error: There is no available device driver"), 1);
  const std::string path = WriteWav("tone.wav", soundwrite::Tone(441.0f, 0.2f, 0.5f));
  EXPECT_EQ(silent.PlaySampleByName(path, 1.0f, 0.0f), 0u);
  EXPECT_EQ(silent.PlayMusic(path, 1.0f, false), 0u);
  EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
  m_Audio.Init("", false);
}

TEST_F(AudioTest, TheToolkitsDummyDriverOpensAndStaysSilent) {
  m_Audio.FreeDevice();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer().UseOutput("sdl");
  testutil::TestAudio dummy;
  dummy.Init("", false);
  EXPECT_TRUE(dummy.m_Ready);
  const std::string path = WriteWav("tone.wav", soundwrite::Tone(441.0f, 0.2f, 0.5f));
  const uint32_t channel = dummy.PlaySampleByName(path, 1.0f, 0.0f);
  EXPECT_NE(channel, 0u);
  // The driver's own thread mixes: the effect runs out without anyone pulling.
  for (int i = 0; i < 200 && dummy.IsChannelPlaying(channel); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(dummy.IsChannelPlaying(channel));
  dummy.FreeDevice();
  Mixer().UseOutput("null");
  m_Audio.Init("", false);
}

}  // namespace
