// The sound bank: variants at random, in turn and by level, bias and pitch,
// versions, localised files across a language change, and damaged banks.
#include <set>

#include "tests/audio/audio_host_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using testutil::HostedAudioTest;

class BankTest : public HostedAudioTest {
 protected:
  // Three files of one name with the given extra keys for each.
  void ThreeOf(const std::string& name, const std::string extra[3]) {
    std::string text = "SoundBank = {\n";
    for (int i = 1; i <= 3; ++i) {
      const std::string file = Tone(name + std::to_string(i) + ".wav", i);
      text += "  { Name = '" + name + "', Filename = '" + file + "', " + extra[i - 1] + " },\n";
    }
    LoadBank(text + "}\n");
  }
  int Play(const std::string& name, int32_t level) {
    sound::Mixer& mixer = Mixer();
    const int64_t channel = m_Audio.PlaySampleEx(name, 1.0f, level, 0.0f);
    const int heard = HeardTone();
    if (channel > 0) mixer.ChannelStop(static_cast<uint32_t>(channel));
    return heard;
  }
};

TEST_F(BankTest, SetsPlayTheirVariantsInTurnByLevelOrAtRandom) {
  const std::string cyclic[3] = {"", "Cyclic = true", ""};
  ThreeOf("turn", cyclic);
  for (int expected : {1, 2, 3, 1, 2}) EXPECT_EQ(Play("turn", -1), expected);

  const std::string levels[3] = {"Level = 1", "Level = 3", "Level = 5"};
  ThreeOf("hit", levels);
  struct Case {
    int32_t m_Level;
    int m_Heard;
  };
  for (const Case c : {Case{4, 2}, Case{0, 1}, Case{9, 3}, Case{1, 1}, Case{3, 2}, Case{5, 3}, Case{-1, 1}}) {
    SCOPED_TRACE(c.m_Level);
    EXPECT_EQ(Play("hit", c.m_Level), c.m_Heard);
  }

  // The mode of the last entry that sets one wins: levels, then a cyclic one.
  const std::string mixed[3] = {"Level = 1", "Level = 2", "Cyclic = true"};
  ThreeOf("mixed", mixed);
  EXPECT_EQ(m_Audio.FindSoundSet("MIXED")->m_Mode, audio::eSubsetMode::Cyclic);
  for (int expected : {1, 2, 3, 1}) EXPECT_EQ(Play("mixed", 9), expected);

  const std::string plain[3] = {"", "", ""};
  ThreeOf("click", plain);
  std::set<int> heard;
  for (int i = 0; i < 60; ++i) heard.insert(Play("click", -1));
  EXPECT_EQ(heard, (std::set<int>{1, 2, 3}));
}

TEST_F(BankTest, EntriesPlayWithTheirBiasAndPitch) {
  const std::string file = Tone("tone.wav", 5);
  LoadBank("SoundBank = {\n"
           "  { Name = 'soft', Filename = '" + file + "', SoundBias = 0.5 },\n"
           "  { Name = 'band', Filename = '" + file + "', PitchRandMin = 0.9, PitchRandMax = 1.1 },\n"
           "  { Name = 'spread', Filename = '" + file + "', PitchRand = 0.2 },\n"
           "}\n");
  const uint32_t soft = m_Audio.PlaySampleEx("soft", 1.0f, -1, 0.0f);
  EXPECT_NEAR(Gain(soft), 0.5f * 0.42f, 1e-5f);
  EXPECT_NEAR(Peak(Render(0.03f)), 0.5f * 0.5f * 0.42f, 1e-3f);
  m_Audio.StopChannel(soft);
  for (int i = 0; i < 20; ++i) {
    float freq = 0.0f;
    const uint32_t band = m_Audio.PlaySampleEx("band", 1.0f, -1, 0.0f);
    ASSERT_TRUE(Mixer().ChannelGetAttribute(band, sound::kAttribFreq, freq));
    EXPECT_GE(freq, 0.9f * 44100.0f - 1.0f);
    EXPECT_LE(freq, 1.1f * 44100.0f + 1.0f);
    // At most a fifth of the rate: raised to the output's floor when lower.
    const uint32_t spread = m_Audio.PlaySampleEx("spread", 1.0f, -1, 0.0f);
    ASSERT_TRUE(Mixer().ChannelGetAttribute(spread, sound::kAttribFreq, freq));
    EXPECT_GE(freq, static_cast<float>(sound::kMinRate));
    EXPECT_LE(freq, 0.2f * 44100.0f + 1.0f);
    m_Audio.StopChannel(band);
    m_Audio.StopChannel(spread);
  }
}

TEST_F(BankTest, VersionedEntriesLoadOnlyWhenOneOfTheirVersionsIsActive) {
  const std::string file = Tone("v.wav", 2);
  const std::string text = "SoundBank = {\n"
                           "  { Name = 'gold', Filename = '" + file + "', Version = 'ce; premium' },\n"
                           "  { Name = 'any', Filename = '" + file + "', Version = 'ce|std + web' },\n"
                           "}\n";
  LoadBank(text);
  EXPECT_EQ(m_Audio.FindSoundSet("gold"), nullptr);
  EXPECT_EQ(m_Audio.FindSoundSet("any"), nullptr);
  m_Host.m_Versions = {"premium"};
  LoadBank(text);
  EXPECT_NE(m_Audio.FindSoundSet("gold"), nullptr);
  EXPECT_EQ(m_Audio.FindSoundSet("any"), nullptr);
  m_Host.m_Versions = {"web"};
  LoadBank(text);
  EXPECT_EQ(m_Audio.FindSoundSet("gold"), nullptr);
  EXPECT_NE(m_Audio.FindSoundSet("any"), nullptr);
  // Without an application no version is active.
  audio::SetAudioHost(nullptr);
  LoadBank(text);
  EXPECT_EQ(m_Audio.FindSoundSet("any"), nullptr);
}

TEST_F(BankTest, LocalisedEntriesReadTheCurrentLanguageAfterAChange) {
  Tone("sounds/english/hello.wav", 1);
  Tone("sounds/german/hello.wav", 2);
  Tone("sounds/hello.wav", 3);
  LoadBank("SoundBank = { { Name = 'hello', Filename = 'sounds/hello.wav', Localized = true } }\n");
  m_Host.m_Language = "german";
  const uint32_t german = m_Audio.PlaySampleEx("hello", 1.0f, -1, 0.0f);
  EXPECT_EQ(HeardTone(), 2);

  // The change stops the old language's channel and frees its sample.
  m_Host.m_Language = "english";
  m_Audio.StopSampleStreams();
  EXPECT_FALSE(m_Audio.IsChannelPlaying(german));
  EXPECT_EQ(HeardTone(), 0);
  const uint32_t english = m_Audio.PlaySampleEx("hello", 1.0f, -1, 0.0f);
  EXPECT_EQ(HeardTone(), 1);
  m_Audio.StopChannel(english);

  // A saved name that is not an offered language never becomes a folder.
  m_Host.m_Language = "../german";
  m_Audio.StopSampleStreams();
  m_Audio.PlaySampleEx("hello", 1.0f, -1, 0.0f);
  EXPECT_EQ(HeardTone(), 3);
}

TEST_F(BankTest, BadBanksAndMissingFilesNeverStopTheGame) {
  testutil::LogCapture log;
  const std::string file = Tone("ok.wav", 1);
  // A bank that does not run: one error line and an empty bank; paths still play.
  LoadBank("SoundBank = { { Name = 'x', Filename = '" + file + "' }\n");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load audio-set "), 1);
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u);
  EXPECT_EQ(m_Audio.FindSoundSet("x"), nullptr);
  EXPECT_NE(m_Audio.PlaySampleEx(file, 1.0f, -1, 0.0f), 0u);
  // A bank without its table, and entries that are not tables: empty, no error.
  LoadBank("Other = {}\n");
  LoadBank("SoundBank = { 1, 'two' }\n");
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u);

  // A forced file that fails: logged at load, tried again at its first play,
  // then missing for good and logged once.
  log.Clear();
  LoadBank("SoundBank = {\n"
           "  { Name = 'gone', Filename = 'nowhere.wav', ForceCache = 1 },\n"
           "  { Name = 'ok', Filename = '" + file + "', ForceCache = 1 },\n"
           "}\n");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "SFX: error loading sample nowhere.wav"), 1);
  uint32_t entries = 0;
  uint64_t bytes = 0;
  m_Audio.GetSoundBankStats(entries, bytes);
  EXPECT_EQ(entries, 2u);
  EXPECT_EQ(bytes, 44100u * sound::kBytesPerFrame);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Audio files 2(" + std::to_string(bytes / 1024) + "kb)"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_Audio.PlaySampleEx("gone", 1.0f, -1, 0.0f), 0u);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "SFX: error playing sample gone, couldn't find file nowhere.wav"), 1);
  EXPECT_TRUE(m_Audio.FindSoundSet("gone")->m_Entries[0].m_Missing);

  // An unknown name: nothing, and nothing logged.
  const size_t before = log.Size();
  audio::AudioSet bank(&m_Audio);
  EXPECT_EQ(bank.PlayEffect("unknown", -1, 1.0f), -1);
  EXPECT_EQ(m_Audio.PlaySampleEx("unknown", 1.0f, -1, 0.0f), 0u);
  EXPECT_EQ(log.Size(), before);
}

}  // namespace
