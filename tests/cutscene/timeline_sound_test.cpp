// A sound kept in step with its owner's timeline, on the null audio output.
#include "engine/cutscene/timeline_sound.h"

#include "tests/audio/audio_fixture.h"

namespace {

// Feeds a timeline sound with chosen times and compares its channel's position on the null device
// with the timeline. The first running Update() starts the channel and seeks it to the given time;
// later ones leave it alone, seek it or stop it. Nothing here renders audio between updates, so a
// changed position can only come from a seek. The tone lasts two seconds, which fixes where loops
// wrap and where a sound ends.
class TimelineSoundTest : public testutil::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    m_Path = WriteWav("two_seconds.wav", soundwrite::Tone(440.0f, 2.0f, 0.5f));
  }
  float Position(const cutscene::TimelineSound& s) { return m_Audio.GetChannelPosition(s.GetChannel()); }

  std::string m_Path;
};

TEST_F(TimelineSoundTest, ADriftBeyondTheToleranceSeeksAndOneWithinItDoesNot) {
  // The tolerance is 0.1 s, and the drifts lie 0.05 s to either side of it, ahead and behind, so
  // rounding cannot tip a case over.
  struct Case {
    float drift;
    bool seeks;
  } cases[] = {{0.15f, true}, {0.05f, false}, {-0.15f, true}, {-0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drift);
    // A new sound for each case keeps an earlier seek from shifting the next starting position.
    cutscene::TimelineSound sound(std::string(), 0.1f, &m_Audio);
    sound.SetSound(m_Path, false, false);
    sound.Update(1.0f, false);
    ASSERT_NE(sound.GetChannel(), 0u);
    EXPECT_NEAR(sound.GetLength(), 2.0f, 0.01f);
    ASSERT_NEAR(Position(sound), 1.0f, 0.01f);  // sought from 0 to the timeline at the start
    sound.Update(1.0f + c.drift, false);
    EXPECT_NEAR(Position(sound), c.seeks ? 1.0f + c.drift : 1.0f, 0.01f);
  }
}

TEST_F(TimelineSoundTest, ALoopingSoundWrapsTheTimelineRoundItsLength) {
  cutscene::TimelineSound sound(std::string(), 0.1f, &m_Audio);
  sound.SetSound(m_Path, true, false);
  sound.Update(2.5f, false);
  ASSERT_NE(sound.GetChannel(), 0u);
  // 2.5 s is one full round of 2 s plus 0.5 s; the later 4.9 s is two rounds plus 0.9 s, a drift
  // of 0.4 s that forces a seek.
  EXPECT_NEAR(Position(sound), 0.5f, 0.01f);
  sound.Update(4.9f, false);
  EXPECT_NEAR(Position(sound), 0.9f, 0.01f);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(sound.GetChannel()));
}

TEST_F(TimelineSoundTest, ASoundStopsOncePastItsEndAndStaysStopped) {
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload);
    cutscene::TimelineSound sound(std::string(), 0.1f, &m_Audio);
    sound.SetSound(m_Path, false, unload);
    sound.Update(1.9f, false);
    // The number is saved because the sound resets its own to 0 when it ends, and the device is
    // asked about the old channel afterwards.
    const uint32_t channel = sound.GetChannel();
    ASSERT_NE(channel, 0u);
    sound.Update(2.1f, false);
    EXPECT_EQ(sound.GetChannel(), 0u);
    EXPECT_FALSE(m_Audio.IsChannelPlaying(channel));
    // An unloaded sound forgets its name; a kept one keeps it but does not restart.
    EXPECT_EQ(sound.GetName(), unload ? std::string() : m_Path);
    for (float t : {2.2f, 3.0f, 10.0f}) {
      sound.Update(t, false);
      EXPECT_EQ(sound.GetChannel(), 0u) << t;
    }
    // Running out is not a failure: the sound stays stopped without being marked as disabled.
    EXPECT_FALSE(sound.IsDisabled());
  }
}

TEST_F(TimelineSoundTest, NothingHappensWhileTheDeviceIsPaused) {
  cutscene::TimelineSound sound(std::string(), 0.1f, &m_Audio);
  sound.SetSound(m_Path, false, false);
  m_Audio.Pause();
  sound.Update(0.5f, false);
  EXPECT_EQ(sound.GetChannel(), 0u);
  m_Audio.Resume();
  sound.Update(0.5f, false);
  ASSERT_NE(sound.GetChannel(), 0u);
  m_Audio.Pause();
  // Neither a drift nor the end of the sound changes anything.
  for (float t : {1.5f, 3.0f}) {
    // 1.5 s is a drift of a full second and 3.0 s lies past the end, yet the channel stays at 0.5
    // s while the device is paused.
    sound.Update(t, false);
    EXPECT_NEAR(Position(sound), 0.5f, 0.01f) << t;
    EXPECT_NE(sound.GetChannel(), 0u);
  }
  m_Audio.Resume();
}

TEST_F(TimelineSoundTest, AHeldTimelineThatWentBackRestartsTheSoundWhenItRunsAgain) {
  cutscene::TimelineSound sound(std::string(), 0.1f, &m_Audio);
  sound.SetSound(m_Path, false, false);
  // Held before it ever played: nothing starts.
  sound.Update(1.0f, true);
  EXPECT_EQ(sound.GetChannel(), 0u);
  sound.Update(1.0f, false);
  ASSERT_NE(sound.GetChannel(), 0u);
  // Held and behind the sound: the channel goes; held and ahead: no seek.
  sound.Update(1.5f, true);
  EXPECT_NEAR(Position(sound), 1.0f, 0.01f);
  // 0.4 s lies behind the sound's 1.0 s, so the channel is dropped even though the timeline is
  // held; the next running update starts a new one at 0.4 s.
  sound.Update(0.4f, true);
  EXPECT_EQ(sound.GetChannel(), 0u);
  sound.Update(0.4f, false);
  ASSERT_NE(sound.GetChannel(), 0u);
  EXPECT_NEAR(Position(sound), 0.4f, 0.01f);
}

TEST_F(TimelineSoundTest, ASoundThatCannotPlayDisablesItUntilTheNextSound) {
  // The constructor does not try the file, so a missing one shows only at the first Update().
  cutscene::TimelineSound sound(m_Dir + "/missing.wav", 0.1f, &m_Audio);
  EXPECT_FALSE(sound.IsDisabled());
  sound.Update(0.0f, false);
  EXPECT_TRUE(sound.IsDisabled());
  EXPECT_EQ(sound.GetChannel(), 0u);
  sound.SetSound(m_Path, false, false);
  EXPECT_FALSE(sound.IsDisabled());
  sound.Update(0.0f, false);
  EXPECT_NE(sound.GetChannel(), 0u);
  // An empty name is disabled from the start.
  sound.SetSound(std::string(), false, false);
  EXPECT_TRUE(sound.IsDisabled());
}

TEST_F(TimelineSoundTest, StoppingWithUnloadFreesTheSampleSoItDecodesAgain) {
  cutscene::TimelineSound sound(m_Path, 0.1f, &m_Audio);
  sound.Update(0.0f, false);
  // Loading by name gives the id under which the sample is found in the device's set, so its
  // handle can be watched across the stop.
  const uint32_t id = m_Audio.LoadSampleByName(m_Path, false);
  ASSERT_NE(id, 0u);
  audio::Sample* sample = m_Audio.m_Samples.Find(id);
  ASSERT_NE(sample, nullptr);
  EXPECT_NE(sample->m_Handle, 0u);
  sound.Stop(false);
  // The sample's record stays in the set and only its handle goes to 0, which is why the pointer
  // can still be read here.
  EXPECT_EQ(sample->m_Handle, 0u);
  EXPECT_TRUE(sound.GetName().empty());
}

}  // namespace
