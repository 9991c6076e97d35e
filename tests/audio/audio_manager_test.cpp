// The audio manager and the voice-over player on the null output: merged
// plays, the cooldown, stings, playlists, music and voice folders, one line
// at a time with pause and resume, and the level meter.
#include "engine/audio/audio_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_vo_helper.h"
#include "tests/audio/audio_host_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using testutil::HostedAudioTest;

// The game's sound map stand-in: a playlist over two tracks and a pausing sting.
class TestData : public audio::AudioData {
 public:
  std::string GetMusicFolder() override { return "music/"; }
  std::string GetAudioExtension() override { return ".wav"; }
  std::string GetVOExtension() override { return ".wav"; }
  // Three tracks have names, but PickNextMusic alternates between the first two, so "gamma" is
  // reached by name.
  int32_t GetMusicCount() override { return 3; }
  std::string GetMusicName(int32_t i) override { return i == 0 ? "alpha" : i == 1 ? "beta" : "gamma"; }
  int32_t GetStingCount() override { return 2; }
  std::string GetStingName(int32_t i) override { return i == 0 ? "hush" : "fanfare"; }
  int32_t GetSoundCount() override { return 3; }
  std::string GetSoundName(int32_t i) override { return i == 0 ? "hit" : i == 1 ? "click" : "shout"; }
  // The remainder keeps the playlist on 0 and 1: from 0 it gives 1, from 1 it gives 2 % 2 = 0.
  void PickNextMusic(int32_t& index) override { index = (index + 1) % 2; }
  bool StingPausesMusic(int32_t sting) override { return sting == 0; }
};

// The manager is a singleton that outlives a test, so SetUp points it at the fixture's device and
// TearDown has to undo that.
class ManagerTest : public HostedAudioTest {
 protected:
  void SetUp() override {
    HostedAudioTest::SetUp();
    // Six seconds, so that a run of 6.5 s passes a track's end. "alpha" lies in both folders and
    // "gamma" in ce_music alone, which the folder test relies on.
    Music("music/alpha.wav", 6.0f);
    Music("music/beta.wav", 6.0f);
    Music("ce_music/alpha.wav", 6.0f);
    Music("ce_music/gamma.wav", 6.0f);
    // At 1.2 s a sting ends within the 1.6 s the sting test runs, leaving about 0.4 s for what
    // follows it.
    Music("music/hush.wav", 1.2f);
    Music("music/fanfare.wav", 1.2f);
    // The second argument is the number HeardTone gives back, so a test can tell which variant was
    // mixed.
    for (int i = 1; i <= 3; ++i) Tone("sounds/hit" + std::to_string(i) + ".wav", i);
    Tone("sounds/click.wav", 1);
    Tone("sounds/shout.wav", 2, 2.0f);
    Write("sounds/soundbank.lua", Text("SoundBank = {\n"
                                       "  { Name = 'hit', Filename = 'sounds/hit1.wav', Level = 1 },\n"
                                       "  { Name = 'hit', Filename = 'sounds/hit2.wav', Level = 3 },\n"
                                       "  { Name = 'hit', Filename = 'sounds/hit3.wav', Level = 5 },\n"
                                       "  { Name = 'click', Filename = 'sounds/click.wav' },\n"
                                       "  { Name = 'shout', Filename = 'sounds/shout.wav' },\n"
                                       "}\n"));
    m_Manager.SetDevice(m_Audio);
  }
  void TearDown() override {
    // Destroy runs while the test's device is still set. The shared device goes back in before the
    // fixture's own teardown, so the singleton does not keep referring to the device of a finished
    // test.
    m_Manager.Destroy();
    m_Manager.SetDevice(audio::BassAudio::Instance());
    HostedAudioTest::TearDown();
  }
  static std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }
  void Music(const std::string& name, float seconds) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir + "/" + name).parent_path());
    WriteWav(name, soundwrite::Tone(220.0f, seconds, 0.5f));
  }
  // Focus is given before Load, so playlists can advance from the first frame. Pass false to test
  // a manager that has not been told of a focused window.
  bool Start(bool focused = true) {
    if (focused) m_Manager.SetWindowFocus(true, false);
    // The manager brings the device up itself, with the bank.
    m_Audio.FreeDevice();
    return m_Manager.Load(new TestData, true, true);
  }
  // One frame: the output mixes, the device and the manager update.
  void Frame(float dt) {
    // Mixing comes first so that both updates see the channels that ran out during this frame.
    Render(dt);
    m_Audio.Update(dt);
    m_Manager.Update(dt);
  }
  void Frames(float seconds) {
    // The small margin absorbs the rounding of repeated 0.1f additions: 1.6 s gives 16 frames, not
    // a 17th when the sum falls just short.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) Frame(0.1f);
  }
  // Goes from a channel to its sample and counts that sample's channels that are not stopped. The
  // channel passed in may itself be stopped; one the mixer does not know gives 0.
  static uint32_t LiveChannelsOfSample(uint32_t channel) {
    sound::ChannelInfo info;
    if (!Mixer().ChannelGetInfo(channel, info)) return 0;
    uint32_t n = 0;
    for (uint32_t ch : Mixer().SampleGetChannels(info.m_Sample))
      n += Mixer().ChannelIsActive(ch) != sound::eActive::Stopped ? 1 : 0;
    return n;
  }

  audio::AudioManager& m_Manager = audio::AudioManager::Instance();
};

TEST_F(ManagerTest, PlaysInOneFrameBecomeOneChannelAtTheLargestVolumeAndTheirCountAsLevel) {
  ASSERT_TRUE(Start());
  m_Manager.TurnMusicOff();
  // Five requests for "hit" in one frame: their count becomes level 5 and the largest volume, 0.6,
  // is kept. The largest is neither first nor last, so taking either end would show.
  for (float volume : {0.2f, 0.6f, 0.3f, 0.5f, 0.1f}) m_Manager.PlaySound(0, false, volume);
  // A request counts as playing as soon as it is queued, before it has a channel.
  EXPECT_TRUE(m_Manager.IsSoundPlaying("hit"));
  EXPECT_EQ(HeardTone(), 0);  // nothing before the frame
  // Zero time is enough: the update call itself turns the merged request into a channel.
  m_Manager.Update(0.0f);
  // Level 5 picks the third variant, heard once at 0.6.
  EXPECT_EQ(HeardTone(0.6f), 3);
  // The third tone's peak 0.3 times the effect gain 0.42 times the volume 0.6 is about 0.076. Five
  // overlapping channels would exceed it.
  EXPECT_NEAR(Peak(Render(0.02f)), 0.3f * 0.42f * 0.6f, 2e-3f);
  // A single ask is level 1.
  m_Manager.StopSound(0);
  // An immediate play needs no update before it is heard, and with level 1 it picks the first
  // variant.
  m_Manager.PlaySound(0, true, 1.0f);
  EXPECT_EQ(HeardTone(), 1);
}

TEST_F(ManagerTest, ASecondPlayWithinHalfASecondIsIgnoredUnlessImmediate) {
  ASSERT_TRUE(Start());
  m_Manager.TurnMusicOff();
  m_Manager.PlaySound("click", false);
  Frame(0.1f);
  // Played straight on the device, past the manager and its cooldown, to get a channel that leads
  // to the sample. It is stopped at once so that it does not add to the counts.
  const uint32_t first = m_Audio.PlaySampleByName("sounds/click.wav", 1.0f, 0.0f);
  m_Audio.StopChannel(first);  // a probe for the sample's channel count
  EXPECT_EQ(LiveChannelsOfSample(first), 1u);
  m_Manager.PlaySound("click", false);
  Frame(0.1f);
  EXPECT_EQ(LiveChannelsOfSample(first), 1u);
  m_Manager.PlaySound(1, true, 1.0f);
  EXPECT_EQ(LiveChannelsOfSample(first), 2u);
  // These frames bring the time to 0.5 s after the immediate play and 0.6 s after the first one,
  // so the cooldown is over counted from either.
  Frame(0.4f);
  Frame(0.1f);
  // Past the cooldown (the first channels still sound): a plain play plays.
  m_Manager.PlaySound("click", false);
  // A frame of no length delivers the queued play without letting the earlier channels run on, so
  // all three are counted.
  Frame(0.0f);
  EXPECT_EQ(LiveChannelsOfSample(first), 3u);
  // Unknown names do nothing.
  m_Manager.PlaySound("nothing", false);
  EXPECT_FALSE(m_Manager.HasSound("nothing"));
  EXPECT_FALSE(m_Manager.IsSoundPlaying("nothing"));
}

TEST_F(ManagerTest, APausingStingResumesTheTrackAtItsPositionAnOtherMovesThePlaylistOn) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 0);
  Frames(2.0f);
  const float at = m_Manager.GetMusicPosition();
  EXPECT_NEAR(at, 2.0f, 0.05f);
  m_Manager.PlaySting("hush");
  // While the sting plays, the music position is the sting's own, hence near 0 and not near 2 s.
  EXPECT_NEAR(m_Manager.GetMusicPosition(), 0.0f, 0.01f);
  Frames(1.6f);
  // The same track, where it was, not the next one of the playlist.
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 0);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  // The sting takes 1.2 s of the 1.6 s, so the track has run on by up to 0.4 s. The tolerance
  // allows that but excludes a restart from 0.
  EXPECT_NEAR(m_Manager.GetMusicPosition(), at + 0.2f, 0.25f);

  m_Manager.PlaySting("fanfare");
  Frames(1.6f);
  // "fanfare" does not pause the music, so after it the playlist picks (0 + 1) % 2 = 1, and that
  // track starts from its beginning.
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 1);
  EXPECT_LT(m_Manager.GetMusicPosition(), 0.5f);
}

TEST_F(ManagerTest, PlaylistsAdvanceAtATracksEndOnlyWhileTheWindowHasFocus) {
  ASSERT_TRUE(Start(false));
  // No window yet: the end goes unnoticed.
  Frames(6.5f);
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 0);
  EXPECT_FALSE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  // Focus with the second flag set is not enough: another 1.5 s leaves the ended track selected.
  // Clearing the flag below lets the playlist move.
  m_Manager.SetWindowFocus(true, true);
  Frames(1.5f);
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 0);
  m_Manager.SetWindowFocus(true, false);
  Frames(1.5f);
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 1);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  // Long enough to pass the second track's end too, which wraps the playlist back to 0.
  Frames(6.5f);
  EXPECT_EQ(m_Manager.GetCurrentMusic(), 0);
}

TEST_F(ManagerTest, MusicFromTheBaseFolderWinsOverTheEditionFolder) {
  ASSERT_TRUE(Start());
  // The lookup ignores case and returns the lower-case path. "alpha" exists in both folders and
  // the base one is taken.
  EXPECT_EQ(m_Manager.GetAudioPath("ALPHA", true), "music/alpha.wav");
  EXPECT_EQ(m_Manager.GetAudioPath("gamma", true), "ce_music/gamma.wav");
  // A name found in neither folder still gets a path in the base folder, so a returned path does
  // not prove that the file exists.
  EXPECT_EQ(m_Manager.GetAudioPath("unknown", true), "music/unknown.wav");
  EXPECT_EQ(m_Manager.GetAudioPath("hit", false), "sounds/hit.wav");
  // By name with startNow at music volume 4, only selected.
  m_Audio.SetMusicVolume(4);
  m_Manager.PlayMusic("gamma", true);
  EXPECT_TRUE(m_Manager.IsCurrentMusic("gamma"));
  EXPECT_NEAR(m_Manager.GetMusicPosition(), 0.0f, 0.01f);
}

TEST_F(ManagerTest, LoadTakesTheSavedVolumes) {
  // Set before Start because Load reads them. The music volume loses its fraction, 40.9 becoming
  // 40, and is not rounded to 41.
  m_Host.m_Music = 40.9f;
  m_Host.m_Sound = 55.0f;
  m_Host.m_Voice = 30.0f;
  testutil::LogCapture log;
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_Audio.GetMusicVolume(), 40.0f);
  EXPECT_EQ(m_Audio.GetSoundVolume(), 55.0f);
  EXPECT_EQ(m_Audio.GetVoiceVolume(), 30.0f);
  EXPECT_EQ(log.Count(util::MSG_INIT, "Audio Manager Init"), 1);
  EXPECT_FALSE(m_Manager.Load(nullptr, false, true));
}

// ---- voice-over ----

class VOTest : public ManagerTest {
 protected:
  // The amplitude marks the folder: 0.1 for vo, 0.2 for ce_vo, 0.3 for distro. Loudness alone then
  // tells which file was chosen for a name.
  void SetUp() override {
    ManagerTest::SetUp();
    Line("vo/intro.wav", 0.1f);
    Line("ce_vo/intro.wav", 0.2f);
    Line("distro/intro.wav", 0.3f);
    Line("vo/second.wav", 0.1f);
    Line("ce_vo/second.wav", 0.2f);
    Line("vo/third.wav", 0.1f);
  }
  void Line(const std::string& name, float amplitude, float seconds = 3.0f) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir + "/" + name).parent_path());
    WriteWav(name, soundwrite::Tone(330.0f, seconds, amplitude));
  }
  // The line's amplitude as heard through the voice volume 70.
  static float HeardLine() { return Peak(Render(0.03f)) / 0.7f; }
};

TEST_F(VOTest, EditionLinesReplaceBaseOnesAndDistributionLinesReplaceBoth) {
  testutil::LogCapture log;
  ASSERT_TRUE(Start());
  // HeardLine measures the peak of the whole mix, so music would spoil the reading.
  m_Manager.TurnMusicOff();
  // Six files lie in the three folders, but the count of 3 is logged once.
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Added 3 files!!"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "    + replaced intro (distro/intro.wav, "), 1);
  struct Case {
    const char* m_Line;
    float m_Heard;
  };
  for (const Case c : {Case{"intro", 0.3f}, Case{"second", 0.2f}, Case{"third", 0.1f}}) {
    SCOPED_TRACE(c.m_Line);
    uint32_t channel = 0;
    ASSERT_TRUE(m_Manager.PlayVO(c.m_Line, 1.0f, &channel));
    EXPECT_EQ(channel, m_Manager.GetVOChannel());
    EXPECT_NEAR(HeardLine(), c.m_Heard, 2e-3f);
    // Asked again while it plays: the same line goes on.
    EXPECT_TRUE(m_Manager.PlayVO(c.m_Line, 1.0f, &channel));
    // HeardLine has mixed 0.03 s by now, so a restarted line would stand at 0.
    EXPECT_GT(m_Audio.GetVoicePosition(), 0.02f);
  }
}

TEST_F(VOTest, OneLineAtATimeWithPauseAndResumeAtThePosition) {
  ASSERT_TRUE(Start());
  m_Manager.TurnMusicOff();
  audio::AudioVOHelper a, b;
  ASSERT_TRUE(a.Play("intro"));
  EXPECT_TRUE(a.IsStream());
  Frames(1.0f);
  a.Tick();
  EXPECT_NEAR(a.GetPosition(), 1.0f, 0.05f);

  testutil::LogCapture log;
  ASSERT_TRUE(b.Play("third"));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Another VO is currently playing... stopping it first!!"), 1);
  // Starting b stopped a and cleared its name: the helpers share one current line, whichever
  // object started it.
  EXPECT_FALSE(a.IsPlaying(true));
  EXPECT_EQ(a.GetName(), "");
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), &b);
  EXPECT_NEAR(HeardLine(), 0.1f, 2e-3f);

  Frames(0.8f);
  b.Tick();
  const float at = b.GetPosition();
  b.Pause(true);
  EXPECT_TRUE(b.IsPaused());
  // Pausing gives up the current place, and resuming takes it back. The 0.5 s in between must not
  // move the position.
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), nullptr);
  EXPECT_EQ(HeardLine(), 0.0f);
  Frames(0.5f);
  b.Tick();  // not current: the pause holds
  b.Pause(false);
  EXPECT_EQ(audio::AudioVOHelper::GetCurrent(), &b);
  EXPECT_NEAR(m_Audio.GetVoicePosition(), at, 0.02f);

  // A line that plays as a sound cannot be paused.
  ASSERT_TRUE(a.Play("shout"));
  EXPECT_FALSE(a.IsStream());
  a.Pause(true);
  EXPECT_FALSE(a.IsPaused());
  EXPECT_TRUE(a.IsPlaying(true));
}

TEST_F(VOTest, AMissingLineLogsOnceAndLeavesThePlayerIdle) {
  ASSERT_TRUE(Start());
  audio::AudioVOHelper player;
  testutil::LogCapture log;
  EXPECT_FALSE(player.Play("nothing"));
  EXPECT_FALSE(player.Play(""));
  // The unknown name accounts for the single warning; the empty name fails without logging.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Failed to play VO as event 'nothing' !!"), 1);
  EXPECT_EQ(log.Size(), 1u);
  EXPECT_EQ(player.GetName(), "");
  EXPECT_FALSE(player.IsPlaying(false));
}

TEST_F(VOTest, TheLevelMeterSettlesAndRefusesAReversalButNotADropToZero) {
  // Divided by the voice volume 0.7 so that the meter measures 0.45. Written before Start so that
  // the voice files are in place when the manager loads.
  Line("vo/steady.wav", 0.45f / 0.7f, 5.0f);
  WriteWav("vo/flat.wav", soundwrite::Constant(1.0f, 5.0f));
  ASSERT_TRUE(Start());
  m_Manager.TurnMusicOff();
  audio::VOLevelMeter meter;
  meter.m_Thresholds = {0.1f, 0.3f, 0.6f};
  struct Case {
    float m_Value;
    int32_t m_Index;
  };
  // 0.2 passes one threshold and gives 1, 0.45 passes two and gives 2. 0.9 passes all three but
  // stays at 2, the last index, and negative values give 0.
  for (const Case c : {Case{0.0f, 0}, Case{0.05f, 0}, Case{0.2f, 1}, Case{0.45f, 2}, Case{0.9f, 2}, Case{-1.0f, 0}})
    EXPECT_EQ(meter.LevelIndex(c.m_Value), c.m_Index) << c.m_Value;

  audio::AudioVOHelper player;
  ASSERT_TRUE(player.Play("steady"));
  // Asking about a line other than the one playing gives 0, whatever is being heard.
  EXPECT_EQ(meter.Update(1.0f / 60.0f, "other"), 0);
  int32_t index = -1;
  for (int i = 0; i < 60; ++i) {
    Render(1.0f / 60.0f);
    index = meter.Update(1.0f / 60.0f, "steady");
  }
  EXPECT_EQ(index, 2);
  EXPECT_NEAR(meter.m_Smoothed, 0.45f, 0.02f);

  // Just risen from 1 to 2: a step back to 1 within half a second is refused.
  ASSERT_TRUE(player.Play("flat"));
  // The file is a constant 1.0, so the channel volume times 0.7 is exactly the wanted level. The
  // render is needed for the meter to have fresh output to measure.
  const auto setLevel = [&](float level) {
    m_Audio.SetChannelVolume(m_Manager.GetVOChannel(), level / 0.7f);
    Render(0.05f);
  };
  // The state of a meter that has just stepped up to 2 is set by hand. The smoothed value equals
  // the new level, so smoothing does not blur the result.
  meter.m_Current = 2;
  meter.m_LastStep = 1;
  meter.m_LastChangeTime = meter.m_Time;
  meter.m_Smoothed = 0.2f;
  setLevel(0.2f);
  EXPECT_EQ(meter.Update(0.1f, "flat"), 2);
  // A drop to silence is taken at once.
  meter.m_Smoothed = 0.05f;
  setLevel(0.0f);
  EXPECT_EQ(meter.Update(0.1f, "flat"), 0);
  // Half a second on, a rise is accepted again.
  meter.m_Smoothed = 0.2f;
  setLevel(0.2f);
  // The drop was the last change, so going up is again a reversal. Moving the meter's clock by
  // half a second lets it through, and 0.2 gives index 1.
  meter.m_Time += 0.5f;
  EXPECT_EQ(meter.Update(0.05f, "flat"), 1);
}

}  // namespace
