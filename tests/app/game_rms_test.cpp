// The store's records and profile handling: exact byte layout and reset values,
// adding, validating, selecting and deleting profiles, options and volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "rms_support.h"
#include "tests/util/log_capture.h"

namespace {

using rmstest::TestChunk;
using rmstest::TestHost;
using rmstest::TestStore;

// Each test starts from a freshly reset store with one recording chunk attached, changes it
// through its calls or directly through its fields, and then compares the raw header and records,
// the chunk's event list and the captured log. Tests that need their own host or chunk list use
// plain TEST and build the objects themselves.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Store.m_Chunks.push_back(&m_Chunk);
    m_Store.Reset();
    // Stands in for a load; GetCurrentProfile answers null while this is 0.
    m_Store.m_Ready = 1;
  }
  // Members die in reverse order, so m_Chunk goes before m_Store; emptying the list keeps a
  // pointer to a dead chunk out of the store's destructor.
  void TearDown() override { m_Store.m_Chunks.clear(); }

  // Copies the header and then the whole record array, including records beyond the profile count,
  // so comparing two snapshots shows a change to a single byte.
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> bytes(sizeof(m_Store.m_Header) + sizeof(m_Store.m_Profiles));
    std::memcpy(bytes.data(), &m_Store.m_Header, sizeof(m_Store.m_Header));
    std::memcpy(bytes.data() + sizeof(m_Store.m_Header), m_Store.m_Profiles, sizeof(m_Store.m_Profiles));
    return bytes;
  }
  void Add(const std::string& name) { ASSERT_TRUE(m_Store.AddProfile(name, "english", "here")); }
  // Needs no null check, as GetProfile gives a blank record for an index without a profile.
  std::string Name(int32_t i) { return m_Store.GetProfile(i)->m_Name; }

  TestHost m_Host;  // installed before the store asks it for the save path
  TestStore m_Store;
  TestChunk m_Chunk{0x1234};
};

// memcpy reads at a raw offset without the alignment and aliasing trouble of a cast pointer.
template <typename T>
T At(const void* base, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
  return value;
}

TEST_F(StoreTest, ResetGivesTheDocumentedBytesInEitherLayout) {
  struct Case {
    bool newFormat;
    uint32_t magic;
    uint32_t version;
  };
  for (const Case c : {Case{false, 0x64666C74u, 135}, Case{true, 0x56575346u, 136}}) {
    m_Store.m_NewFormat = c.newFormat;
    // The filler is neither zero nor a default, so a byte that Reset leaves alone shows up in the
    // checks below.
    std::memset(&m_Store.m_Header, 0xEE, sizeof(m_Store.m_Header));
    std::memset(m_Store.m_Profiles, 0xEE, sizeof(m_Store.m_Profiles));
    m_Store.Reset();
    const uint8_t* h = reinterpret_cast<const uint8_t*>(&m_Store.m_Header);
    EXPECT_EQ(At<uint32_t>(h, 0), c.magic);
    // Compares the magic as stored: 0x56575346 is 46 53 57 56 in little-endian order, which reads
    // FSWV. A big-endian build would fail here.
    EXPECT_EQ(std::memcmp(h, c.newFormat ? "FSWV" : "\x74\x6C\x66\x64", 4), 0);
    EXPECT_EQ(At<uint32_t>(h, 4), c.version);
    EXPECT_EQ(At<uint32_t>(h, 12), 0u);
    EXPECT_EQ(At<uint32_t>(h, 16), 0x0Au);
    EXPECT_EQ(At<float>(h, 36), 100.0f);
    EXPECT_EQ(At<float>(h, 40), 100.0f);
    EXPECT_EQ(At<float>(h, 44), 100.0f);
    EXPECT_EQ(h[48], 0);
    EXPECT_EQ(At<int32_t>(h, 300), 0);
    EXPECT_EQ(At<int32_t>(h, 304), 0);
    for (size_t reserved : {8u, 20u, 35u, 298u, 299u}) EXPECT_EQ(h[reserved], 0) << reserved;
    for (const GameRMSProfile& p : m_Store.m_Profiles) {
      const uint8_t* r = reinterpret_cast<const uint8_t*>(&p);
      // This is the third int of the first 12-byte entry. The last entry starts 1999 entries on,
      // at 752 + 23988 = 24740, and its third int must hold the same 10000.
      EXPECT_EQ(At<int32_t>(r, 752 + 8), 10000);
      EXPECT_EQ(At<int32_t>(r, 24752 - 12), 0);
      EXPECT_EQ(At<int32_t>(r, 24752 - 4), 10000);
      // 40771 is the last byte of a record: 7 records of 40772 bytes make the 285404 that
      // ProfileAreaSize reports.
      for (size_t zero : {0u, 749u, 751u, 24752u, 36751u, 40751u, 40752u, 40771u}) EXPECT_EQ(r[zero], 0) << zero;
    }
  }
}

TEST_F(StoreTest, AddProfileFillsTheNextRecordAndSelectsIt) {
  // Leaves a 3 at offset 752 + 8 that must read 0 after the add. Reset puts 10000 there, so an
  // added record differs from a reset one.
  m_Store.m_Profiles[0].m_Entries[0] = {1, 2, 3};
  testutil::LogCapture log;
  ASSERT_TRUE(m_Store.AddProfile("Alice", "french", "Lyon"));
  const uint8_t* r = reinterpret_cast<const uint8_t*>(&m_Store.m_Profiles[0]);
  EXPECT_STREQ(reinterpret_cast<const char*>(r), "Alice");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 250), "french");
  EXPECT_STREQ(reinterpret_cast<const char*>(r + 500), "Lyon");
  EXPECT_EQ(At<int32_t>(r, 752 + 8), 0) << "an added record is cleared whole";
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 1);
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 0);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Adding profile Alice [ french] to index 0"), 1);
  Add("Bob");
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 1);
  EXPECT_EQ(m_Store.GetCurrentProfile(), &m_Store.m_Profiles[1]);
  // Adding also selects the profile, yet the chunk hears only "added", with no "selected" event.
  EXPECT_EQ(m_Chunk.m_Events, (std::vector<std::string>{"added 0", "added 1"}));
}

TEST_F(StoreTest, RefusedAddProfileChangesNothing) {
  for (int i = 0; i < 3; ++i) Add("p" + std::to_string(i));
  // Moves the current index off the last profile, so a refused add that still selected something
  // would alter the snapshot.
  m_Store.SetProfile(1);
  // With its terminator this needs 251 bytes, one more than the 250 between the starts of the text
  // fields (0, 250, 500).
  const std::string tooLong(250, 'x');
  struct Case {
    std::string name, language, location;
  };
  for (const Case& c : {Case{tooLong, "en", "x"}, Case{"ok", tooLong, "x"}, Case{"ok", "en", tooLong}}) {
    const std::vector<uint8_t> before = Snapshot();
    EXPECT_FALSE(m_Store.AddProfile(c.name, c.language, c.location));
    EXPECT_EQ(Snapshot(), before);
  }
  for (int i = 3; i < 7; ++i) Add("p" + std::to_string(i));
  testutil::LogCapture log;
  const std::vector<uint8_t> before = Snapshot();
  EXPECT_FALSE(m_Store.AddProfile("eighth", "en", ""));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Unable to add a profile.. delete one first!"), 1);
}

// The match ignores case, must be at the start of the name and needs the whole prefix:
// "cheat_profile" is one underscore short. An empty prefix marks nothing, although any name begins
// with it.
TEST_F(StoreTest, CheatPrefixMarksNewProfiles) {
  struct Case {
    const char* prefix;
    const char* name;
    bool cheat;
  };
  const Case cases[] = {
      {"cheat_profile_", "CHEAT_PROFILE_", true},  {"cheat_profile_", "cheat_profile_bob", true},
      {"cheat_profile_", "Cheat_Profile_Ann", true}, {"cheat_profile_", "cheat_profile", false},
      {"cheat_profile_", "bob_cheat_profile_", false}, {"", "cheat_profile_", false},
  };
  for (const Case& c : cases) {
    m_Store.Reset();
    m_Host.m_Prefix = c.prefix;
    ASSERT_TRUE(m_Store.AddProfile(c.name, "en", ""));
    EXPECT_EQ(m_Store.IsCheatProfile(), c.cheat) << c.prefix << " / " << c.name;
    EXPECT_EQ(m_Store.m_Profiles[0].m_Flags & 1u, c.cheat ? 1u : 0u);
  }
}

// Each refusal reports exactly one code: 12 for an empty name, 13 for 249 characters, 14 for
// whitespace alone or for bytes that are not UTF-8, 15 for a name already taken. Outer whitespace
// and case are ignored in the last check, so " aLICE\t" clashes with Alice, while the inner space
// keeps "Al ice" distinct.
TEST_F(StoreTest, ValidateProfileNameReportsWhyItRefuses) {
  Add("Alice");
  struct Case {
    std::string name;
    int32_t error;  // 0: accepted
  };
  const Case cases[] = {
      {"", 12},
      {std::string(248, 'a'), 0},
      {std::string(249, 'a'), 13},
      {"   ", 14},
      {" \t\r\n\v\f", 14},
      {"\xFF\xFF", 14},
      {" aLICE\t", 15},
      {"Alicia", 0},
      {"Al ice", 0},
  };
  for (const Case& c : cases) {
    m_Store.m_Errors.clear();
    EXPECT_EQ(m_Store.ValidateProfileName(c.name), c.error == 0) << '"' << c.name << '"';
    EXPECT_EQ(m_Store.m_Errors, c.error ? std::vector<int32_t>{c.error} : std::vector<int32_t>{}) << c.name;
  }
  m_Store.m_Errors.clear();
  EXPECT_FALSE(m_Store.ValidateProfileNameW(u"  ALICE "));
  EXPECT_EQ(m_Store.m_Errors, std::vector<int32_t>{15});
  // The second argument asks for an exact-case match: false lets "alice" find Alice, true does
  // not.
  EXPECT_TRUE(m_Store.ProfileNameExistsW(u"alice", false));
  EXPECT_FALSE(m_Store.ProfileNameExists("alice", true));
  EXPECT_TRUE(m_Store.ProfileNameExists("Alice", true));
}

// U+1F600 takes two UTF-16 units, D83D DE00, which must be joined into the four bytes F0 9F 98 80;
// converting each unit alone would give other bytes and no match.
TEST_F(StoreTest, WideNamesAreComparedAsUtf8) {
  Add("J\xC3\xB6rg \xF0\x9F\x98\x80");  // U+00F6 and U+1F600
  EXPECT_TRUE(m_Store.ProfileNameExistsW(u"J\u00F6rg \U0001F600", true));
  EXPECT_FALSE(m_Store.ProfileNameExistsW(u"J\u00F6rg", true));
}

// Deleting 1 of A, B, C while 2 is current moves C to 1 and the current index with it. Deleting
// the current profile itself leaves -1 instead of picking a neighbour.
TEST_F(StoreTest, DeleteProfileShiftsLaterRecordsAndTheCurrentIndex) {
  Add("A");
  Add("B");
  Add("C");
  m_Store.SetProfile(2);
  m_Store.DeleteProfile(1);
  EXPECT_EQ(m_Store.m_Header.m_ProfileCount, 2);
  EXPECT_EQ(Name(1), "C");
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, 1) << "the current player stays current";
  EXPECT_STREQ(m_Store.m_Profiles[2].m_Name, "C") << "the former last record stays beyond the count";

  m_Store.SetProfile(0);
  m_Store.DeleteProfile(0);
  EXPECT_EQ(m_Store.m_Header.m_CurrentProfile, -1);
  EXPECT_EQ(m_Store.GetCurrentProfile(), nullptr);
  EXPECT_EQ(Name(0), "C");

  testutil::LogCapture log;
  const std::vector<uint8_t> before = Snapshot();
  m_Store.DeleteProfile(1);
  m_Store.DeleteProfile(-1);
  m_Store.SetProfile(5);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid profile ID 1"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid profile ID -1"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid profile ID 5"), 1);
  // The three refused calls reach the log but not the chunk.
  EXPECT_EQ(m_Chunk.m_Events.back(), "deleted 0");
}

// The count in the message is taken after the removal: two profiles less one gives "1 profiles
// left".
TEST_F(StoreTest, DeleteLogsWhatIsLeftAndSelectTellsTheChunks) {
  Add("A");
  Add("B");
  testutil::LogCapture log;
  m_Store.SetProfile(0);
  m_Store.DeleteProfile(1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Setting profile 0"), 1);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Deleting profile 1, 1 profiles left"), 1);
  EXPECT_EQ(m_Chunk.m_Events, (std::vector<std::string>{"added 0", "added 1", "selected 0", "deleted 1"}));
}

TEST_F(StoreTest, AbsentProfilesReadAsEmptyNames) {
  Add("A");
  Add("B");
  Add("C");
  // 3 is the first index past the count, 7 the first past the record array.
  for (int32_t index : {7, 3, -1, 1000}) EXPECT_STREQ(m_Store.GetProfile(index)->m_Name, "") << index;
  m_Store.GetProfile(7)->m_Name[0] = 'X';
  EXPECT_STREQ(m_Store.GetProfile(9)->m_Name, "") << "a write into the blank record does not stick";
  m_Store.m_Ready = 0;
  EXPECT_EQ(m_Store.GetCurrentProfile(), nullptr) << "nothing is current before a load";
}

// NaN needs its own handling: it compares false with both bounds, so a plain pair of range tests
// would let it through. It must be stored as 0.
TEST_F(StoreTest, VolumesAreHeldInRange) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{-5.0f, 0.0f}, {250.0f, 100.0f}, {42.5f, 42.5f}, {0.0f, 0.0f}, {100.0f, 100.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    m_Store.SetSoundVolume(c.in);
    m_Store.SetMusicVolume(c.in);
    m_Store.SetVoiceVolume(c.in);
    EXPECT_EQ(m_Store.m_Header.m_SoundVolume, c.out) << c.in;
    EXPECT_EQ(m_Store.m_Header.m_MusicVolume, c.out) << c.in;
    EXPECT_EQ(m_Store.m_Header.m_VoiceVolume, c.out) << c.in;
  }
}

// Setting starts from 0 and clearing from all ones, so a setter that touches another bit fails
// either way; clearing 0x4, for example, must leave 0xFFFFFFFB. Bit 0x2 is left to the full-screen
// test, since that option can also live in the profile.
TEST_F(StoreTest, OptionSettersOwnOneBitEach) {
  struct Case {
    void (GameRMS::*set)(bool);
    bool (GameRMS::*get)() const;
    uint32_t bit;
  };
  const Case cases[] = {{&GameRMS::SetSystemCursor, &GameRMS::IsSystemCursor, 0x1},
                        {&GameRMS::SetHintsOn, &GameRMS::IsHintsOn, 0x4},
                        {&GameRMS::SetNotificationOn, &GameRMS::IsNotificationOn, 0x8}};
  for (const Case& c : cases) {
    m_Store.m_Header.m_OptionFlags = 0;
    (m_Store.*c.set)(true);
    EXPECT_EQ(m_Store.m_Header.m_OptionFlags, c.bit);
    EXPECT_TRUE((m_Store.*c.get)());
    m_Store.m_Header.m_OptionFlags = 0xFFFFFFFFu;
    (m_Store.*c.set)(false);
    EXPECT_EQ(m_Store.m_Header.m_OptionFlags, ~c.bit);
  }
}

TEST_F(StoreTest, FullScreenFollowsTheProfileOnlyWithProfileSettings) {
  Add("A");
  m_Store.SetFullScreen(false);
  EXPECT_EQ(m_Store.m_Header.m_OptionFlags & 0x2u, 0u);
  EXPECT_EQ(m_Store.m_Profiles[0].m_Flags & 0x2u, 0u);
  // The profile bit is set by hand while the header bit stays clear, so the two disagree and
  // IsFullScreen reveals which one it reads.
  m_Store.m_Profiles[0].m_Flags |= 0x2u;
  EXPECT_FALSE(m_Store.IsFullScreen()) << "without profile settings the header decides";
  m_Store.m_ProfileSettings = true;
  EXPECT_TRUE(m_Store.IsFullScreen());
  m_Store.SetFullScreen(false);
  EXPECT_EQ(m_Store.m_Profiles[0].m_Flags & 0x2u, 0u);
  m_Store.SetFullScreen(true);
  EXPECT_EQ(m_Store.m_Header.m_OptionFlags & 0x2u, 0x2u);
  EXPECT_EQ(m_Store.m_Profiles[0].m_Flags & 0x2u, 0x2u);
}

// SetCheatProfile returns whether the change was made, which takes both a profile and
// m_CanSetCheat. Reset leaves the current index at 0 with no profiles, so an index of 0 alone does
// not prove that one exists.
TEST_F(StoreTest, CheatFlagChangesOnlyWhenTheStoreAllowsIt) {
  EXPECT_FALSE(m_Store.SetCheatProfile(true)) << "no profile";
  Add("A");
  EXPECT_FALSE(m_Store.SetCheatProfile(true));
  EXPECT_FALSE(m_Store.IsCheatProfile());
  m_Store.m_CanSetCheat = true;
  EXPECT_TRUE(m_Store.SetCheatProfile(true));
  EXPECT_TRUE(m_Store.IsCheatProfile());
  EXPECT_TRUE(m_Store.SetCheatProfile(false));
  EXPECT_EQ(m_Store.m_Profiles[0].m_Flags, 0u);
}

// The 300 characters are cut to 249, which leaves index 249 for the terminator.
TEST_F(StoreTest, SetLanguageStoresAtMost249Characters) {
  const std::string longName(300, 'q');
  m_Store.SetLanguage(longName);
  EXPECT_EQ(std::string(m_Store.GetLanguage()), std::string(249, 'q'));
  EXPECT_EQ(m_Store.m_Header.m_Language[249], '\0');
  EXPECT_EQ(m_Host.m_Rules, std::vector<std::string>{longName}) << "the rules get the whole name";
  m_Store.SetLanguage("german");
  EXPECT_STREQ(m_Store.GetLanguage(), "german");
}

TEST(GameRMS, PathsComeFromTheHostAndInstanceFromTheApplication) {
  EXPECT_EQ(GameRMS::Instance(), nullptr) << "no application, no store";
  TestHost host;
  host.m_Folder = "/home/Someone/Saves/";
  host.m_FileName = "Game.RMS";
  TestStore store;
  host.m_Store = &store;
  EXPECT_EQ(GameRMS::Instance(), &store);
  EXPECT_EQ(store.GetSavePath(), "/home/Someone/Saves/Game.RMS");
  EXPECT_EQ(store.GetBackupName(), "/home/Someone/Saves/Game.RMS_");
  // The extension is replaced here, whereas the backup name above only gains an underscore.
  EXPECT_EQ(store.GetSiblingName(".tmp"), "/home/Someone/Saves/Game.tmp");
  EXPECT_TRUE(store.IsLegacyImage());
  EXPECT_FALSE(store.IsReady());
  EXPECT_EQ(GameRMS::HeaderSize(), 308u);
  EXPECT_EQ(GameRMS::ProfileAreaSize(), 285404u);
}

// Only the last dot of the file name counts: Save.Game.rms loses just .rms, and "save" under
// .local gains .tmp with its folder untouched.
TEST(GameRMS, SiblingNamesIgnoreDotsInFolders) {
  struct Case {
    const char* folder;
    const char* file;
    const char* tmp;
  };
  const Case cases[] = {{"/home/u/.local/share/", "save", "/home/u/.local/share/save.tmp"},
                        {"/a.b/", "Save.Game.rms", "/a.b/Save.Game.tmp"},
                        {"", "plain", "plain.tmp"}};
  for (const Case& c : cases) {
    TestHost host;
    host.m_Folder = c.folder;
    host.m_FileName = c.file;
    TestStore store;
    EXPECT_EQ(store.GetSiblingName(".tmp"), c.tmp);
  }
}

// The counter lives outside the chunk, which is gone by the time it is checked. The other chunk is
// on the stack, so deleting it would be an invalid free.
TEST(GameRMS, UnloadDeletesOnlyTheChunksItOwns) {
  struct Owned : TestChunk {
    explicit Owned(int* deleted) : TestChunk(1), m_Deleted(deleted) {}
    ~Owned() override { ++*m_Deleted; }
    bool IsExternallyOwned() override { return false; }
    int* m_Deleted;
  };
  TestHost host;
  TestStore store;
  int deleted = 0;
  TestChunk kept(2);
  store.m_Chunks = {new Owned(&deleted), &kept};
  store.m_Ready = 1;
  store.Unload();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(store.m_Chunks.empty());
  EXPECT_FALSE(store.IsReady());
}

}  // namespace
