// The audio device's rules for effects, music, voice, pausing and device changes.
#include <map>

#include "tests/audio/audio_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using testutil::AudioTest;

// Takes the mixer's own sample handle, which tests read from ChannelInfo through a channel, not
// the id LoadSampleByName returns. Stopped channels are left out.
uint32_t LiveChannels(uint32_t sampleHandleOwner) {
  uint32_t n = 0;
  for (uint32_t ch : sound::Mixer::Instance().SampleGetChannels(sampleHandleOwner))
    n += sound::Mixer::Instance().ChannelIsActive(ch) != sound::eActive::Stopped ? 1 : 0;
  return n;
}

// A bank of two names over files, standing in for the sound bank files.
class TestBank : public audio::AudioSet {
 public:
  TestBank(audio::Audio& device, std::map<std::string, std::string> names) : m_Device(device), m_Names(names) {}
  int64_t PlayEffect(const std::string& name, int32_t) override {
    auto it = m_Names.find(name);
    // -1 means the name is not in the bank, and the device then tries it as a path. That is how a
    // plain file path still plays with this bank set.
    if (it == m_Names.end()) return -1;
    return m_Device.PlaySampleChannel(m_Device.LoadSampleByName(it->second, false), 1.0f);
  }

 private:
  audio::Audio& m_Device;
  std::map<std::string, std::string> m_Names;
};

TEST_F(AudioTest, EffectsPlayByBankNameOrPathWithAPlaybackLimit) {
  const std::string path = WriteWav("ding.wav", soundwrite::Tone(880.0f, 1.0f, 0.5f));
  // The device takes over the bank, which in turn keeps a reference to the device.
  m_Audio.SetSoundBank(std::make_unique<TestBank>(m_Audio, std::map<std::string, std::string>{{"ding", path}}));
  testutil::LogCapture log;
  const uint32_t byName = m_Audio.PlaySampleByName("ding", 1.0f, 0.0f);
  EXPECT_NE(byName, 0u);
  // Neither a bank name nor a path: nothing, and nothing logged.
  EXPECT_EQ(m_Audio.PlaySampleByName("nothing", 1.0f, 0.0f), 0u);
  EXPECT_EQ(log.Size(), 0u);
  for (int i = 0; i < 11; ++i) EXPECT_NE(m_Audio.PlaySampleByName(path, 1.0f, 0.0f), 0u);
  // Twelve plays of one sample, at most ten at once; the first was taken over.
  sound::ChannelInfo info;
  // The play made here supplies a channel whose info names the sample to count.
  ASSERT_TRUE(sound::Mixer::Instance().ChannelGetInfo(m_Audio.PlaySampleByName(path, 1.0f, 0.0f), info));
  EXPECT_EQ(LiveChannels(info.m_Sample), 10u);
  // The oldest channel gives way when the limit is reached, so the first play is the one that is
  // gone.
  EXPECT_FALSE(m_Audio.IsChannelPlaying(byName));
  // One sample for both names and every case of the path.
  EXPECT_EQ(m_Audio.LoadSampleByName(path, false), m_Audio.LoadSampleByName(path, false));
}

TEST_F(AudioTest, DelayedEffectsPlayOnceTheirTimeIsUp) {
  const std::string path = WriteWav("late.wav", soundwrite::Tone(440.0f, 1.0f, 0.5f));
  const uint32_t id = m_Audio.LoadSampleByName(path, false);
  ASSERT_NE(id, 0u);
  sound::ChannelInfo info;
  // A short-lived play whose channel reveals the mixer's sample handle. It is stopped before the
  // delayed play so that the counts below start from 0.
  const uint32_t probe = m_Audio.PlaySampleChannel(id, 1.0f);
  ASSERT_TRUE(sound::Mixer::Instance().ChannelGetInfo(probe, info));
  m_Audio.StopChannel(probe);
  // 0 is no failure here: the effect is waiting and has no channel yet.
  EXPECT_EQ(m_Audio.PlaySampleByName(path, 1.0f, 0.5f), 0u);
  // 0.3 s is short of the 0.5 s delay; the second update brings the total to 0.6 s and starts the
  // effect once.
  m_Audio.Update(0.3f);
  EXPECT_EQ(LiveChannels(info.m_Sample), 0u);
  m_Audio.Update(0.3f);
  EXPECT_EQ(LiveChannels(info.m_Sample), 1u);
  // Asked for while paused, an effect is dropped rather than queued.
  m_Audio.Pause();
  EXPECT_EQ(m_Audio.PlaySampleByName(path, 1.0f, 0.0f), 0u);
  m_Audio.Resume();
}

TEST_F(AudioTest, VolumesAreProductsOfTheirFactors) {
  const std::string path = WriteWav("v.wav", soundwrite::Tone(440.0f, 2.0f, 0.5f));
  struct Case {
    float m_Play;
    float m_Gain;  // 0: not played
  };
  // 0.07 x 70 = 4.9 is at or below 5, so it does not play.
  for (const Case c : {Case{1.0f, 0.42f}, Case{0.5f, 0.21f}, Case{0.08f, 0.0336f}, Case{0.07f, 0.0f}}) {
    SCOPED_TRACE(c.m_Play);
    const uint32_t channel = m_Audio.PlaySampleByName(path, c.m_Play, 0.0f);
    if (c.m_Gain == 0.0f) {
      EXPECT_EQ(channel, 0u);
    } else {
      EXPECT_NEAR(Gain(channel), c.m_Gain, 1e-5f);
    }
  }
  // Music and voice do not take the 0.6 effect scale: 0.5 x 0.7 = 0.35 here and 0.8 x 0.7 = 0.56
  // for the voice.
  const uint32_t music = m_Audio.PlayMusic(path, 0.5f, true);
  EXPECT_NEAR(Gain(music), 0.5f * 70 * 0.01f, 1e-5f);
  const uint32_t voice = m_Audio.PlayVoice(path, 0.8f);
  EXPECT_NEAR(Gain(voice), 0.8f * 70 * 0.01f, 1e-5f);
  // The channel volume is a further factor and does not replace the track's own 0.5: 0.5 x 0.5 x
  // 0.7 = 0.175.
  m_Audio.SetChannelVolume(music, 0.5f);
  EXPECT_NEAR(Gain(music), 0.5f * 0.5f * 70 * 0.01f, 1e-5f);
}

TEST_F(AudioTest, MusicKeepsItsChannelAndItsTrackVolume) {
  const std::string path = WriteWav("theme.wav", soundwrite::Tone(220.0f, 2.0f, 0.5f));
  const uint32_t first = m_Audio.PlayMusic(path, 1.0f, true);
  ASSERT_NE(first, 0u);
  // Moves the track off 0, so that a restart by the second request would show in its position.
  Render(0.5f);
  std::string upper = path;
  // Swaps the nine characters of the file name and leaves the directory as it is.
  upper.replace(upper.size() - 9, 9, "THEME.WAV");
  // The same track in another case is the same channel, not restarted.
  EXPECT_EQ(m_Audio.PlayMusic(upper, 1.0f, true), first);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 0.5f, 0.02f);
  m_Audio.StopMusic();
  m_Audio.SetMusicVolume(5);
  // At volume 5 no music channel is started, yet the track's volume of 0.3 is stored all the same.
  EXPECT_EQ(m_Audio.PlayMusic(path, 0.3f, true), 0u);
  EXPECT_FLOAT_EQ(m_Audio.m_MusicTrackVolume, 0.3f);
}

TEST_F(AudioTest, TheVoiceChannelIsReleasedWhenTheLineEnds) {
  const std::string line = WriteWav("line.wav", soundwrite::Tone(300.0f, 0.3f, 0.5f));
  const uint32_t voice = m_Audio.PlayVoice(line, 1.0f);
  ASSERT_NE(voice, 0u);
  // Asking for the line that is already playing returns its channel and does not start a second
  // one.
  EXPECT_EQ(m_Audio.PlayVoice(line, 1.0f), voice);
  EXPECT_NEAR(m_Audio.GetVoiceLength(), 0.3f, 0.01f);
  Render(0.2f);
  // Rendering moves the line on; the update is where the device notices that it has ended. After
  // the second pair 0.4 s have passed, more than the line's 0.3 s.
  m_Audio.Update(0.2f);
  EXPECT_NEAR(m_Audio.GetVoicePosition(), 0.2f, 0.02f);
  Render(0.2f);
  m_Audio.Update(0.2f);
  EXPECT_EQ(m_Audio.m_VoiceChannel, 0u);
  EXPECT_EQ(m_Audio.GetVoiceLength(), 0.0f);
}

TEST_F(AudioTest, ResumeReplaysQueuedStopsAndSeeksInOrder) {
  const std::string path = WriteWav("long.wav", soundwrite::Tone(220.0f, 5.0f, 0.5f));
  const uint32_t music = m_Audio.PlayMusic(path, 1.0f, false);
  const uint32_t a = m_Audio.PlaySampleByName(path, 1.0f, 0.0f);
  const uint32_t b = m_Audio.PlaySampleByName(path, 1.0f, 0.0f);
  ASSERT_TRUE(music && a && b);
  m_Audio.Pause();
  // While paused nothing moves and the commands wait.
  EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
  // Two seeks on one channel, to show that the later one decides where it ends up.
  m_Audio.SeekChannel(music, 1.0f);
  m_Audio.SeekChannel(music, 2.5f);
  m_Audio.SeekChannel(a, 1.0f);
  m_Audio.StopChannel(a);  // seek then stop: only the stop stays
  m_Audio.StopChannel(b);
  m_Audio.SeekChannel(b, 3.0f);  // stop then seek: still only the stop
  // The stop is still queued, so the channel counts as playing until Resume carries it out.
  EXPECT_TRUE(m_Audio.IsChannelPlaying(a));
  m_Audio.Resume();
  // Read before anything is mixed, so the position is the queued seek itself and the tolerance can
  // be tight.
  EXPECT_NEAR(m_Audio.GetChannelPosition(music), 2.5f, 0.001f);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(a));
  EXPECT_FALSE(m_Audio.IsChannelPlaying(b));
  EXPECT_TRUE(m_Audio.IsChannelPlaying(music));
}

TEST_F(AudioTest, MuteRampsTheMusicDownAndBack) {
  // Muting at volume 0 does nothing.
  m_Audio.SetMusicVolume(0);
  m_Audio.SetMusicMuted(true);
  m_Audio.Update(2.0f);
  m_Audio.SetMusicMuted(false);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 0.0f);

  m_Audio.SetMusicVolume(70);
  m_Audio.SetMusicMuted(true);
  // The ramp covers the full volume in one second, so half a second takes 70 to 35. The next 0.6 s
  // would overshoot and stops at 0.
  m_Audio.Update(0.5f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 35.0f);
  m_Audio.Update(0.6f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 0.0f);
  EXPECT_TRUE(m_Audio.IsMusicSilent());
  m_Audio.SetMusicMuted(false);
  m_Audio.Update(0.25f);
  // A quarter of 70 is 17.5, and the fraction is dropped.
  EXPECT_EQ(m_Audio.GetMusicVolume(), 17.0f);
  m_Audio.Update(1.0f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 70.0f);
  EXPECT_FALSE(m_Audio.IsMusicSilent());

  // A volume set during the ramp wins at the next update.
  m_Audio.SetMusicMuted(true);
  m_Audio.Update(0.2f);
  // The mute is not withdrawn, but the new volume ends the ramp: after another 1.2 s it is still
  // 50 and not 0.
  m_Audio.SetMusicVolume(50);
  m_Audio.Update(0.2f);
  m_Audio.Update(1.0f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 50.0f);
}

TEST_F(AudioTest, APathThatFailedOnceIsNotReadAgain) {
  const std::string path = m_Dir + "/later.wav";
  // The file does not exist yet, and the failure is remembered under its path. Writing the file
  // afterwards changes nothing for loading or playing that path.
  EXPECT_EQ(m_Audio.LoadSampleByName(path, false), 0u);
  WriteWav("later.wav", soundwrite::Tone(440.0f, 0.2f, 0.5f));
  EXPECT_EQ(m_Audio.LoadSampleByName(path, false), 0u);
  EXPECT_EQ(m_Audio.PlaySampleByName(path, 1.0f, 0.0f), 0u);
  // A damaged file is recorded the same way: one log line, then silence.
  const std::string bad = Write("bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  testutil::LogCapture log;
  EXPECT_EQ(m_Audio.PlaySampleByName(bad, 1.0f, 0.0f), 0u);
  EXPECT_EQ(m_Audio.PlaySampleByName(bad, 1.0f, 0.0f), 0u);
  EXPECT_EQ(log.Size(), 1u);
}

TEST_F(AudioTest, FreedSamplesDecodeAgainOnTheirNextPlay) {
  const std::string path = WriteWav("idle.wav", soundwrite::Tone(440.0f, 0.1f, 0.5f));
  const uint32_t id = m_Audio.LoadSampleByName(path, false);
  // 0.1 s at 44100 Hz is 4410 frames.
  const uint32_t size = m_Audio.GetSampleSize(id);
  EXPECT_EQ(size, 4410u * sound::kBytesPerFrame);
  const uint32_t channel = m_Audio.PlaySampleChannel(id, 1.0f);
  m_Audio.FreeIdleSamples();
  // Still playing: kept.
  EXPECT_TRUE(m_Audio.IsChannelPlaying(channel));
  // The sound lasts 0.1 s, so 0.2 s makes the sample idle and the next call can free it.
  Render(0.2f);
  m_Audio.FreeIdleSamples();
  // The id stays valid when the decoded data is freed. The peak of 0.5 x 0.42 = 0.21 and the equal
  // size below show that the same sound came back.
  EXPECT_NE(m_Audio.PlaySampleChannel(id, 1.0f), 0u);
  EXPECT_NEAR(Peak(Render(0.05f)), 0.21f, 0.001f);
  EXPECT_EQ(m_Audio.GetSampleSize(id), size);
}

TEST_F(AudioTest, ADeviceChangeBringsBackMusicAndVoiceWhereTheyWere) {
  const std::string music = WriteWav("song.wav", soundwrite::Tone(220.0f, 6.0f, 0.5f));
  const std::string line = WriteWav("speech.wav", soundwrite::Tone(330.0f, 4.0f, 0.5f));
  const std::string effect = WriteWav("fx.wav", soundwrite::Tone(880.0f, 3.0f, 0.5f));
  const uint32_t before = m_Audio.PlayMusic(music, 1.0f, false);
  ASSERT_NE(m_Audio.PlayVoice(line, 1.0f), 0u);
  const uint32_t fx = m_Audio.PlaySampleByName(effect, 1.0f, 0.0f);
  Render(1.5f);

  // An identifier no device has changes nothing.
  m_Audio.OnDefaultDeviceChanged(u"no such device");
  // An unchanged handle shows that the music was not stopped and started again.
  EXPECT_EQ(m_Audio.m_MusicChannel, before);

  testutil::LogCapture log;
  m_Audio.OnDefaultDeviceChanged(u"null output b");
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Swapping audio device to null output b"), 1);
  ASSERT_TRUE(m_Audio.m_Ready);
  // The handle is read afresh from the device, because the music may have a new channel after the
  // swap.
  EXPECT_TRUE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 1.5f, 0.01f);
  EXPECT_NEAR(m_Audio.GetVoicePosition(), 1.5f, 0.01f);
  // Effects are not brought back, unlike music and voice.
  EXPECT_FALSE(m_Audio.IsChannelPlaying(fx));
  sound::DeviceInfo info;
  ASSERT_TRUE(Mixer().GetDeviceInfo(2, info));
  EXPECT_EQ(info.m_Flags & sound::kDeviceInitialised, sound::kDeviceInitialised);
  // The sample decodes again on its next play.
  EXPECT_NE(m_Audio.PlaySampleByName(effect, 1.0f, 0.0f), 0u);
  // Half a second more takes the music from 1.5 s to 2.0 s, which shows that the restored track
  // runs on and was not merely placed there.
  Render(0.5f);
  EXPECT_NEAR(m_Audio.GetMusicPosition(), 2.0f, 0.01f);
}

}  // namespace
