// The game's sound map built from fixture files on the null output: which
// names become sounds, loops, tracks and stings, their flags and the special
// tracks, what a missing file leaves, and the audio manager playing through it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demos/bms/base/audio.h"
#include "engine/audio/audio_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/audio/audio_host_fixture.h"
#include "tests/util/log_capture.h"

namespace {

// Builds KL3Audio from a Lua sound map, a sound bank and generated streams, then checks the
// indexed lists and lookups it offers. The fixture fills m_Dir before a test starts; a test then
// deletes or rewrites files before constructing KL3Audio, because the files are read during
// construction. Problems found while loading show only as log lines, so the fixture's log capture
// is the second thing checked. The manager test sends the same map through the playback path, and
// the last test loads the packed content instead, for which it changes the working directory and
// the mounted archives and puts both back.
constexpr const char* kSoundMap = "infos/soundmap.lua";

class KL3AudioTest : public testutil::HostedAudioTest {
 protected:
  void SetUp() override {
    HostedAudioTest::SetUp();
    // An archive left mounted by an earlier test could otherwise answer for the same relative
    // names as the fixture files.
    vfs::VFS::Instance().UnmountAll();
    for (const char* folder : {"infos", "sounds"}) {
      std::filesystem::copy(std::string(KL3_TEST_DATA_DIR) + "/" + folder, m_Dir + "/" + folder,
                            std::filesystem::copy_options::recursive);
    }
    // The file stems differ from most names the tests look up (wild against fx_wild, portal
    // against portal_open), so a sound's name has to come from the bank and not from its file.
    for (const char* name : {"clear_a", "clear_b", "rain", "wild", "portal"}) Tone("sounds/" + std::string(name) + ".wav", 1);
    std::filesystem::create_directories(m_Dir + "/music");
    // The fixture map names four of these streams: two as tracks, two as stings. Only forest is
    // left for the pass that adds unmapped streams.
    for (const char* name : {"theme_main", "theme_loading", "fanfare", "hush", "forest"}) {
      Write("music/" + std::string(name) + ".ogg", soundwrite::EncodeOgg(soundwrite::Tone(220.0f, 3.0f, 0.4f)));
    }
  }
  void WriteText(const std::string& name, const std::string& text) {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Collects a list through its index accessor, so one comparison covers content, order and
  // duplicates.
  static std::vector<std::string> ListOf(int32_t count, const std::function<std::string(int32_t)>& nameAt) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) names.push_back(nameAt(i));
    return names;
  }
  // Counts lines, not occurrences: a line holding the text twice adds one. Only the given level is
  // searched.
  int Logged(int32_t level, const std::string& text) const {
    int n = 0;
    for (const std::string& line : log.At(level)) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  // Lines pile up for the whole test, so a test that loads twice has to call Clear before it
  // counts again.
  testutil::LogCapture log;
};

using Names = std::vector<std::string>;

TEST_F(KL3AudioTest, BankAndMapSortNamesIntoSoundsLoopsTracksAndStings) {
  KL3Audio data(kSoundMap);
  // Named tracks in map order, a name met again listed again, then the streams the map does not name.
  EXPECT_EQ(ListOf(data.GetMusicCount(), [&](int32_t i) { return data.GetMusicName(i); }),
            (Names{"theme_main", "theme_loading", "Theme_Main", "forest"}));
  EXPECT_EQ(Logged(util::MSG_COMMENT, "Adding unmapped music streams:"), 1);
  EXPECT_EQ(Logged(util::MSG_COMMENT, "    + forest"), 1);
  // The bare prefix matches any added stream. One match in total means the stings, which also have
  // files in music/, were not added as tracks.
  EXPECT_EQ(Logged(util::MSG_COMMENT, "    + "), 1);
  // Lookup ignores case, so entries 0 and 2 both match this name.
  EXPECT_EQ(data.FindMusic("THEME_MAIN"), 0);  // the map keeps the first
  EXPECT_EQ(data.FindMusic("forest"), 3);

  // Each list has its own numbering: fanfare is sting 0 and leaves the music running, hush is
  // sting 1 and pauses it.
  EXPECT_EQ(ListOf(data.GetStingCount(), [&](int32_t i) { return data.GetStingName(i); }), (Names{"fanfare", "hush"}));
  EXPECT_FALSE(data.StingPausesMusic(0));
  EXPECT_TRUE(data.StingPausesMusic(1));

  // A bank sound mapped as a loop is a loop only; the loop outside the bank is skipped.
  EXPECT_EQ(ListOf(data.GetLoopCount(), [&](int32_t i) { return data.GetLoopName(i); }), (Names{"rain"}));
  EXPECT_EQ(Logged(util::MSG_WARNING, "Loop sound wind does not exist in SoundBank!!!"), 1);
  EXPECT_EQ(ListOf(data.GetSoundCount(), [&](int32_t i) { return data.GetSoundName(i); }),
            (Names{"token_clear_1", "fx_wild", "portal_open"}));
  // Being mapped as a loop takes rain out of the plain sounds, although the bank defines it.
  EXPECT_EQ(data.FindSound("rain"), -1);
  EXPECT_EQ(data.FindLoop("RAIN"), 0);
  EXPECT_EQ(data.FindSound("Portal_Open"), 2);
  EXPECT_EQ(data.FindSting("nothing"), -1);

  // Rows follow the sound list: 0 token_clear_1, 1 fx_wild, 2 portal_open. Index 3 is one past the
  // end and -1 is what a failed FindSound returns; both read as unflagged, so a lookup result can
  // be passed on unchecked.
  const struct {
    int32_t sound;
    bool unique, interrupt;
  } flags[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
  for (const auto& f : flags) {
    EXPECT_EQ(data.IsSingleInstance(f.sound), f.unique) << f.sound;
    EXPECT_EQ(data.RestartsOnPlay(f.sound), f.interrupt) << f.sound;
  }
  // The entry with the unknown type is dropped after the warning: thunder is in none of the exact
  // lists above.
  EXPECT_EQ(Logged(util::MSG_WARNING, "Unknown type boom for sound thunder !!!"), 1);
  // Names that would leave the audio folders never become entries.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "../secret"), 1);
  // An absolute path and a drive prefix are refused just like the parent step above, with one line
  // each.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "/etc/passwd"), 1);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "c:drive"), 1);
  // Skipped entries count as warnings or bad data. The error level is where an unreadable script
  // shows up, as the missing-file test checks.
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());

  EXPECT_EQ(data.GetDefaultMusicIndex(), 0);
  EXPECT_EQ(data.GetStartMusicIndex(), 1);
  EXPECT_EQ(data.GetMusicFolder(), "music/");
  EXPECT_EQ(data.GetSoundFolder(), "sounds/");
  EXPECT_EQ(data.GetVOFolder(), "vo/");
  EXPECT_EQ(data.GetSoundBankFile(), "soundbank.lua");
  EXPECT_EQ(data.GetAudioExtension(), ".ogg");
  // No playlist is selected: the current track stays.
  int32_t track = 1;
  // The index goes in by reference and may be rewritten, hence the variable.
  data.PickNextMusic(track);
  EXPECT_EQ(track, 1);
}

TEST_F(KL3AudioTest, IndicesPastAListsEndGiveNoNameAndNoFlag) {
  KL3Audio data(kSoundMap);
  // With four tracks the valid indices are 0 to 3, so 4 is the first one past the end; the other
  // lists are shorter still.
  for (int32_t index : {-1, 4, 1000}) {
    EXPECT_EQ(data.GetMusicName(index), "") << index;
    EXPECT_EQ(data.GetStingName(index), "") << index;
    EXPECT_EQ(data.GetSoundName(index), "") << index;
    EXPECT_EQ(data.GetLoopName(index), "") << index;
    EXPECT_FALSE(data.IsSingleInstance(index)) << index;
    EXPECT_FALSE(data.RestartsOnPlay(index)) << index;
    EXPECT_FALSE(data.StingPausesMusic(index)) << index;
  }
}

TEST_F(KL3AudioTest, SpecialTracksFallBackToTheDefaultAndThenToTheFirst) {
  // With the streams in place, theme_main would join the list as an unmapped stream, and the maps
  // that leave it out could no longer show the fallback.
  std::filesystem::remove_all(m_Dir + "/music");
  // Row one has no theme_loading, so the start track takes the default, 1. Row two has no
  // theme_main, so the default is the first track, 0. Row three has neither and both give 0. Row
  // four finds each at its own index.
  const struct {
    const char* map;
    int32_t defaultTrack, loadingTrack;
  } cases[] = {
      {"SoundMap = { {Name='a', Type='music'}, {Name='theme_main', Type='music'} }", 1, 1},
      {"SoundMap = { {Name='theme_loading', Type='music'}, {Name='a', Type='music'} }", 0, 0},
      {"SoundMap = { {Name='a', Type='music'}, {Name='b', Type='music'} }", 0, 0},
      {"SoundMap = { {Name='a', Type='music'}, {Name='theme_main', Type='music'}, {Name='theme_loading', Type='music'} }",
       1, 2},
  };
  for (const auto& c : cases) {
    WriteText(kSoundMap, c.map);
    KL3Audio data(kSoundMap);
    EXPECT_EQ(data.GetDefaultMusicIndex(), c.defaultTrack) << c.map;
    EXPECT_EQ(data.GetStartMusicIndex(), c.loadingTrack) << c.map;
  }
}

TEST_F(KL3AudioTest, MissingFilesLeaveTheirPartEmpty) {
  std::filesystem::remove(m_Dir + "/" + kSoundMap);
  {
    KL3Audio data(kSoundMap);
    EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load script infos/soundmap.lua!"), 1);
    // Without the map nothing is listed at all, not even the bank's sounds or the streams lying in
    // music/.
    EXPECT_EQ(data.GetMusicCount() + data.GetStingCount() + data.GetSoundCount() + data.GetLoopCount(), 0);
    // Index 0 is returned for an empty list too, so it does not prove that a track exists.
    EXPECT_EQ(data.GetDefaultMusicIndex(), 0);
  }
  std::filesystem::copy(std::string(KL3_TEST_DATA_DIR) + "/" + kSoundMap, m_Dir + "/" + kSoundMap);
  std::filesystem::remove(m_Dir + "/sounds/soundbank.lua");
  // Drops the first load's messages, so the counts below belong to the second load alone.
  log.Clear();
  KL3Audio data(kSoundMap);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load script sounds/soundbank.lua!"), 1);
  EXPECT_EQ(data.GetSoundCount() + data.GetLoopCount(), 0);
  // rain is in the map but now has no bank entry behind it, so it gets the warning that wind gets
  // with the full fixture.
  EXPECT_EQ(Logged(util::MSG_WARNING, "Loop sound rain does not exist in SoundBank!!!"), 1);
  // Tracks do not depend on the bank: the count is the same four as with every file present.
  EXPECT_EQ(data.GetMusicCount(), 4);
}

TEST_F(KL3AudioTest, TheAudioManagerPlaysTracksAndSamplesByTheirMappedNames) {
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // The manager is shared by the whole process while m_Audio belongs to this fixture, so the
  // device set here has to be replaced before the test ends.
  manager.SetDevice(m_Audio);
  manager.SetWindowFocus(true, false);
  m_Audio.FreeDevice();  // the manager brings the device up with the bank
  ASSERT_TRUE(manager.Load(new KL3Audio(kSoundMap), true, true));
  // The loading track starts first.
  EXPECT_EQ(manager.GetCurrentMusic(), 1);
  // Kept to show further down that the change of track opened another channel.
  const uint32_t loading = m_Audio.m_MusicChannel;
  EXPECT_NE(loading, 0u);
  manager.PlayMusic("theme_main", true);
  EXPECT_EQ(manager.GetCurrentMusic(), 0);
  EXPECT_TRUE(manager.IsCurrentMusic("THEME_MAIN"));
  ASSERT_NE(m_Audio.m_MusicChannel, 0u);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(m_Audio.m_MusicChannel));
  // A stream of its own, not the loading track's.
  EXPECT_NE(m_Audio.m_MusicChannel, loading);

  const uint32_t channel = m_Audio.PlaySampleByName("token_clear_1", 1.0f, 0.0f);
  EXPECT_NE(channel, 0u);
  EXPECT_TRUE(m_Audio.IsChannelPlaying(channel));
  manager.PlaySound("fx_wild", true);
  EXPECT_TRUE(manager.IsSoundPlaying("fx_wild"));
  // A loop is not a plain sound.
  EXPECT_FALSE(manager.HasSound("rain"));

  // Destroy comes first, while the manager still points at the fixture's device. Only then is it
  // given the shared device, so it keeps no pointer to m_Audio once the fixture is gone.
  manager.Destroy();
  manager.SetDevice(audio::BassAudio::Instance());
}

// The sample content as the game starts with it: the bank and the map from the
// packed archive, the tracks from music/ beside the executable.
TEST(KL3AudioSampleTest, TheSampleSoundMapNamesEverySoundTheGamePlays) {
  // The archive path and music/ are both relative, and the working directory belongs to the
  // process, so later tests need the old one back.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::string(KL3_BINARY_DIR) + "/demos/bms");
  vfs::VFS::Instance().UnmountAll();
  ASSERT_NE(vfs::VFS::Instance().AddArchive("content/kl3.arc"), nullptr);
  testutil::LogCapture log;
  {
    // The inner block ends this object's life before the archive is unmounted.
    KL3Audio data(kSoundMap);
    for (int32_t level : {util::MSG_WARNING, util::MSG_ERROR, util::MSG_BADDATA}) {
      // The streamed part is evaluated only on failure, when the list has at least one line, so
      // [0] does not read an empty list.
      EXPECT_TRUE(log.At(level).empty()) << log.At(level)[0];
    }
    std::vector<std::string> sounds = {"portal_open", "mage_appear", "fx_wild", "shop_open", "button_press",
                                       "win_fireball_hit", "power_recharge_full", "map_level_complete",
                                       "map_level_unlock", "map_avatar_move", "map_avatar_stop", "map_gate_unlock"};
    // Adds token_clear_1 to token_clear_5 and token_combo_1 to token_combo_5, giving 22 names with
    // the twelve above.
    for (int i = 1; i <= 5; ++i) {
      sounds.push_back("token_clear_" + std::to_string(i));
      sounds.push_back("token_combo_" + std::to_string(i));
    }
    for (const std::string& name : sounds) EXPECT_NE(data.FindSound(name), -1) << name;
    EXPECT_TRUE(data.IsSingleInstance(data.FindSound("portal_open")));
    EXPECT_NE(data.FindLoop("lantern_hum"), -1);
    EXPECT_EQ(data.GetDefaultMusicIndex(), 0);
    // A start index that differs from the default means theme_loading itself was found; the
    // fallback would have given 0.
    EXPECT_EQ(data.GetStartMusicIndex(), 1);
    for (const char* track : {"theme_main", "theme_loading", "theme_level_win", "theme_level_lose", "map_fernhollow",
                              "map_ashmire"}) {
      EXPECT_NE(data.FindMusic(track), -1) << track;
      // A map entry becomes a track even without a stream behind it, so the file needs its own
      // check.
      EXPECT_TRUE(std::filesystem::exists(std::string("music/") + track + ".ogg")) << track;
    }
    EXPECT_NE(data.FindSting("sting_level_lose"), -1);
    // A missing sting would give -1, which reads as not pausing, so this line checks both the
    // entry and its flag.
    EXPECT_TRUE(data.StingPausesMusic(data.FindSting("sting_hush")));
  }
  vfs::VFS::Instance().UnmountAll();
  std::filesystem::current_path(previous);
}

}  // namespace
