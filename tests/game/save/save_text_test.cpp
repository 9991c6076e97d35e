// The record's text form: a filled record against its golden bytes and back,
// the defaults of an empty table, the keys a server copy leaves out, the time
// stamp from the future, the earlier form, and framing or text that must
// leave the record alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/save/save.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

using kl3test::Framed;
using kl3test::LoadRecord;
using kl3test::RecordBytes;
using kl3test::SaveTest;

// Returns the whole file as one string, so the comparison with it is byte for byte: a change of
// key order, spacing or number format in the writer fails the golden test just as a wrong value
// does.
std::string Golden(const std::string& name) {
  return testutil::TempDir::Read(std::string(KL3_TEST_DATA_DIR) + "/save/" + name);
}

// Every kind of key holds something that tells it apart.
void Fill(KL3Save& s, int64_t now) {
  // The values differ from their neighbours wherever the type allows, so two fields swapped in the
  // writer or reader show up. RecordBytes of a record filled here is also what the bad-input test
  // compares against.
  s.m_ShouldReplayTutorials = true;
  s.m_ShouldAutoPath = false;
  s.m_IsBorderless = true;
  s.m_DesiredWith = 1600;
  s.m_DesiredHeight = 900;
  s.m_Suit = 3;
  s.m_ProfileImg = "profile_avatar07";
  s.CurrentLives = 2;
  s.MaxLives = 6;
  s.LastVisitedLevel = 12;
  s.PlayTime = 1234.5f;
  s.SpellChargeC = 4;
  s.RowBundleC = 5;
  s.BombBundleC = 6;
  s.WildBundleC = 7;
  s.TurnsBundleC = 8;
  s.CurrentDayDG = 3;
  s.TurnsLeftDG = 1;
  s.PlayerGender = 1;
  s.TimeAccumulator = 3 * 86400 + 17;
  s.LivesAccumulator = 42;
  // Cut to its low 32 bits this would come back as 705032704, so a narrow read or write can't pass
  // unnoticed.
  s.QuestAccumulator = 5000000000;  // past 32 bits
  s.LastIapAccumulator = -600;      // counts down below 0
  s.GiftsAccumulator = 9;
  s.LifeCacheAccumulator = 10;
  s.WasMailboxOpened = true;
  s.AgeGateActivated = true;
  // The string itself is dev "one"\two. Both the quotes and the backslash must be escaped in the
  // text form, or the string would end early or lose a character when the text is run.
  s.DeviceID = "dev \"one\"\\two";
  s.TotalLevelSuccesses = 11;
  s.TotalStars = 23;
  s.TotalLevelFails = 13;
  s.ContiniousLevelFails = 2;
  s.CsRequestCounter = 14;
  s.ActiveSpells = {{2, "ember_row"}, {0, "tide_wash"}};
  s.TutorialsState = {{"spells", 1}, {"intro", 513}};
  s.IsSyncronizedWithDB = false;
  s.AllowFacebook = true;
  s.AllowGpgs = true;
  s.ActivatedDG = false;
  s.AllowNotifications = true;
  s.RequiresResetDB = true;
  s.LogVerbose = true;
  s.ServerSaveTimestampFb = 15;
  s.ServerSaveTimestampId = 16;
  s.LastUpdate = now;  // a later stamp would count as time away on the way back in
  s.IsRated = true;
  s.WasIapMade = true;
  s.WasFacebookActivated = true;
  s.CanShowRating = true;
  s.RatingAccumulator = 950;
  s.InstallationGuid = "guid-1";
  s.LanguageOverride = "german";
  s.SessionCounter = 17;
  s.AdAccumulator = 18;
  s.CanPublishFacebook = false;
  s.NotifiedInstall = true;
  s.LifeReceiveCache = {3, 1};
  s.LifeSendCache = {-4};
  s.LifeRequestSendCache = {8};
  // Neighbouring kinds alternate, so an index that is off by one gives the opposite value.
  s.LocalNotification = {true, false, true, false, true};
  s.GateKeyCache = {{2, {"bob", "al"}}};
  // A negative level key and an empty name are both legal here and have to survive the way back.
  s.LevelOvertakeCache = {{5, {"cy"}}, {-3, {""}}};
  s.InviteFriendLivesCache = {12345678901234};
  s.ClaimedInviteRewards = {4};
  s.NotifiedInviteRewards = {5, 6};
  s.InviteLivesUnclaimed = {77};
  auto gate = std::make_unique<GateData>();
  gate->GateID = 1;
  gate->m_HasKey = true;
  // The empty slot sits between two names, so ben has to stay in slot 2 and must not move up to
  // slot 1.
  gate->m_FriendSlots = {"ann", "", "ben"};
  gate->IsSyncronizedWithDB = false;
  s.Gates.push_back(std::move(gate));
  auto bare = std::make_unique<GateData>();
  bare->GateID = 2;  // no key, no friends: not written
  s.Gates.push_back(std::move(bare));
  auto message = std::make_unique<MessageData>();
  message->Type = 0;
  message->Set.SetInt("level", 4, true);
  message->Set.SetInt("score", 900, true);
  message->Payload = "{\"a\":1}";
  message->Message = "well done";
  message->UserID = "u9";
  s.Messages.push_back(std::move(message));
  s.TriggeredCutscenes = {1, 3};
  s.TriggeredTutorials = {2};
  s.UnlockedRegions = {1};
  s.Rewards = {1, 4};
  s.MapOvertakeCache = {"dee"};
  // One row for each situation: level 1 is won, level 2 only failed, level 3 has nothing but its
  // ID and is dropped by the writer, and -1 is a negative ID with a score. Four go in and three
  // come back.
  const struct {
    int32_t id, state, score, fails, wins;
  } levels[] = {{1, 4, 900, 0, 1}, {2, 1, 0, 2, 0}, {3, 0, 0, 0, 0}, {-1, 2, 100, 0, 1}};
  for (const auto& l : levels) {
    auto level = std::make_unique<LevelData>();
    level->LevelID = l.id;
    level->State = l.state;
    level->Highscore = l.score;
    level->FailedAttemptsC = l.fails;
    level->SuccessAttemptsC = l.wins;
    level->IsSyncronizedWithDB = l.id != 2;
    s.Levels.push_back(std::move(level));
  }
  // The two cards lie far apart, so a card's slot number must be kept as well as its contents.
  s.CardsDG[0] = {3, true};
  s.CardsDG[23] = {5, false};
  s.UnclaimedBonusesDG = {2, 2, 5};
}

// Checks the writer against fixed bytes first, then the reader by writing the loaded copy again.
// The LastUpdate value comes from the fixture's clock, so the golden file depends on the time that
// clock starts with.
TEST_F(SaveTest, AFilledRecordWritesItsGoldenTextAndReadsBackEqual) {
  KL3Save& filled = Current();
  Fill(filled, m_Clock.m_Now);
  const std::string written = RecordBytes(filled);
  const std::string golden = Golden("filled_record.klii");
  EXPECT_EQ(written, golden);

  // A fresh record takes the text, so nothing set by Fill can be left over and hide a key that was
  // not read.
  KL3Save copy;
  ASSERT_TRUE(LoadRecord(copy, written));
  // Comparing the rewritten text covers each written key at once, but it can't show a field the
  // writer leaves out.
  EXPECT_EQ(RecordBytes(copy), written);
  // Read as it was written: the fields a reader could get wrong.
  EXPECT_EQ(copy.QuestAccumulator, 5000000000);
  EXPECT_EQ(copy.LastIapAccumulator, -600);
  EXPECT_EQ(copy.DeviceID, "dev \"one\"\\two");
  EXPECT_EQ(copy.Levels.size(), 3u) << "a level with nothing in it is not written";
  EXPECT_EQ(copy.Gates.size(), 1u);
  EXPECT_EQ(copy.Messages.size(), 1u);
  EXPECT_EQ(copy.Messages[0]->Set.GetInt("score", 0), 900);
  // Looking up a key that is missing would give an empty set, so the expected set with one empty
  // name proves that the entry was read.
  EXPECT_EQ(copy.LevelOvertakeCache[-3], std::set<std::string>{""});
  // Level 1 is passed, which makes 2 the next one. Level 2 in state 1 does not move progress on to
  // 3, and neither does level -1.
  EXPECT_EQ(copy.GetProgressLevel(), 2);
  // Loading is not a change of its own, so it must not ask for another save.
  EXPECT_FALSE(copy.SaveNeeded);
}

TEST_F(SaveTest, AnEmptyTableGivesTheDefaults) {
  KL3Save save;
  // Set to the opposite of the expected value, so the false checked below can only come from the
  // read.
  save.IsSyncronizedWithDB = true;
  save.CurrentDayDG = 2;
  ASSERT_TRUE(LoadRecord(save, Framed("UserData = {}")));
  EXPECT_EQ(save.CurrentLives, 3);
  EXPECT_EQ(save.MaxLives, 5);
  EXPECT_EQ(save.m_ProfileImg, "profile_avatar01");
  EXPECT_TRUE(save.CanPublishFacebook);
  for (int i = 0; i < KL3Save::kNotificationKinds; ++i) EXPECT_TRUE(save.GetLocalNotification(i)) << i;
  EXPECT_TRUE(save.Levels.empty());
  EXPECT_TRUE(save.Gates.empty());
  EXPECT_EQ(save.LastVisitedLevel, KL3Save::kNoLevel);
  EXPECT_FALSE(save.IsSyncronizedWithDB);
  // Without the key the field holds 2, which is neither of the two values that a read accepts.
  EXPECT_EQ(save.PlayerGender, 2);
  EXPECT_EQ(save.m_DesiredWith, 1366) << "keys without a default keep what the record had";
}

TEST_F(SaveTest, AServerCopyLeavesOutWhatTheDeviceKeeps) {
  KL3Save save;
  Fill(save, m_Clock.m_Now);
  // The mode belongs to the record and works both ways: it drops the device's keys when writing,
  // and on the reading side the record below keeps its own values for them.
  save.SetServerCopyMode(true);
  const std::string copy = RecordBytes(save);
  for (const char* key : {"IsSyncronizedWithDB", "AllowFacebook", "LastUpdate", "LanguageOverride", "LifeSendCache",
                          "LocalNotification_0", "CanPublishFacebook", "AdAccumulator"}) {
    // The line break and single tab limit the search to keys at the top level. IsSyncronizedWithDB
    // is also a key inside a gate, so searching for the bare name could find that one.
    EXPECT_EQ(copy.find(std::string("\n\t") + key + " ="), std::string::npos) << key;
  }
  // These keys must still be there, otherwise an empty text would pass the loop above.
  for (const char* key : {"CurrentLives", "TutorialsState", "GateKeyCache", "Levels", "CardsDG"}) {
    EXPECT_NE(copy.find(std::string("\n\t") + key + " ="), std::string::npos) << key;
  }
  KL3Save device;
  device.SetServerCopyMode(true);
  // These three differ from what Fill sets (german, 18 and -4), so a value taken over from the
  // other record would be seen.
  device.LanguageOverride = "french";
  device.AdAccumulator = 99;
  device.LifeSendCache = {1};
  ASSERT_TRUE(LoadRecord(device, RecordBytes(save)));
  EXPECT_EQ(device.LanguageOverride, "french");
  EXPECT_EQ(device.AdAccumulator, 99);
  EXPECT_EQ(device.LifeSendCache, std::set<int32_t>{1});
  // Shows that the load really took place and did not just leave the whole record alone.
  EXPECT_EQ(device.TotalStars, 23);
}

TEST_F(SaveTest, ATimeStampFromTheFutureBecomesNow) {
  const struct {
    // Both columns are relative to the clock. A stamp one before now is also read as now, while
    // two before now is kept, so the limit lies just behind the clock and not exactly on it. The
    // last case is far past 32 bits.
    int64_t offset;
    int64_t expected;
  } cases[] = {{1, 0}, {-1, 0}, {-2, -2}, {-5, -5}, {400000000000, 0}};
  for (const auto& c : cases) {
    KL3Save save;
    const std::string text = "UserData = { LastUpdate = " + std::to_string(m_Clock.m_Now + c.offset) + " }";
    ASSERT_TRUE(LoadRecord(save, Framed(text)));
    EXPECT_EQ(save.LastUpdate, m_Clock.m_Now + c.expected) << c.offset;
  }
}

TEST_F(SaveTest, ValuesOfOtherFormsReadAsMeant) {
  KL3Save save;
  // Starts at 0 so that the 2 in the text, which is not accepted, can be seen to leave the field
  // alone.
  save.PlayerGender = 0;
  ASSERT_TRUE(LoadRecord(save, Framed("UserData = {\n"
                                      "\tm_IsBorderless = true, m_ShouldAutoPath = 2, IsRated = false,\n"
                                      "\tLastIapAccumulator = 4294966696, LivesAccumulator = 2147483647,\n"
                                      "\tLastUpdate = -5, PlayerGender = 2, DeviceID = 7,\n"
                                      "\tCardsDG = { { Type = 4, Turned = 1 } },\n"
                                      "\tTriggeredCutscenes = { { ID = -2 }, { ID = 6 }, 5 },\n"
                                      "\tMapOvertakeCache = { { ID = \"\" }, { ID = \"eve\" } },\n"
                                      "\tGates = { { GateID = 3, IsSyncronizedWithDB = 1, Friend1 = \"x\" } },\n"
                                      "}\n")));
  EXPECT_TRUE(save.m_IsBorderless);
  EXPECT_TRUE(save.m_ShouldAutoPath) << "a number other than 0 is true";
  EXPECT_FALSE(save.IsRated);
  // 4294966696 is 4294967296 - 600, so as a signed 32-bit number it is -600. The largest positive
  // one, 2147483647 in the next check, must stay as it is.
  EXPECT_EQ(save.LastIapAccumulator, -600) << "a span's low 32 bits as the earlier form wrote them";
  EXPECT_EQ(save.LivesAccumulator, 2147483647);
  EXPECT_EQ(save.LastUpdate, -5);
  EXPECT_EQ(save.PlayerGender, 0) << "only 0 and 1 are read";
  EXPECT_EQ(save.DeviceID, "7");
  // The first entry of the list in the text goes to slot 0.
  EXPECT_EQ(save.CardsDG[0].Type, 4);
  EXPECT_TRUE(save.CardsDG[0].Turned);
  // The negative ID and the bare 5, which is not a table with an ID, are both skipped without
  // failing the load.
  EXPECT_EQ(save.TriggeredCutscenes, std::set<int32_t>{6});
  // An empty name is dropped here, while LevelOvertakeCache keeps one.
  EXPECT_EQ(save.MapOvertakeCache, std::set<std::string>{"eve"});
  ASSERT_EQ(save.Gates.size(), 1u);
  EXPECT_FALSE(save.Gates[0]->IsSyncronizedWithDB) << "a friend slot on the way in marks the gate as changed";
  EXPECT_EQ(save.Gates[0]->GetFriendSlot(1), "x");
}

TEST_F(SaveTest, SetsThatAreAddedToGrowOverTwoReads) {
  KL3Save save;
  ASSERT_TRUE(LoadRecord(save, Framed("UserData = { LifeSendCache = { { ID = 1 }, { ID = 2 } }, "
                                      "InviteLivesUnclaimed = { { ID = 9007199254740992 } }, "
                                      "Rewards = { { ID = 1 } } }")));
  // Reads into the same record again. InviteLivesUnclaimed is missing this time, and its earlier
  // entry must remain.
  ASSERT_TRUE(LoadRecord(save, Framed("UserData = { LifeSendCache = { { ID = 2 }, { ID = 3 } }, "
                                      "Rewards = { { ID = 2 } } }")));
  EXPECT_EQ(save.LifeSendCache, (std::set<int32_t>{1, 2, 3}));
  // This is 2 to the power of 53, up to which a double holds each whole number exactly.
  EXPECT_EQ(save.InviteLivesUnclaimed, std::set<int64_t>{9007199254740992});
  EXPECT_EQ(save.Rewards, std::set<int32_t>{2}) << "emptied before each read";
}

TEST_F(SaveTest, BadFramingOrTextChangesNothing) {
  KL3Save source;
  Fill(source, m_Clock.m_Now);
  const std::string good = RecordBytes(source);
  // The first four fail on the framing, the last three on the text. The version case names the tag
  // only to reach the argument after it. In the case that calls, a valid table comes before the
  // call, so nothing may be taken over until the whole text has run.
  const struct {
    const char* what;
    std::string bytes;
    bool result;
  } cases[] = {
      {"short of the framing", good.substr(0, 11), false},
      {"another tag", Framed("UserData = {}", 0x6969696Bu), false},
      {"another version", Framed("UserData = {}", 0x69696C6Bu, 2), false},
      {"a length past the data", good.substr(0, good.size() - 1), false},
      {"text that does not run", Framed("UserData = {"), false},
      {"text that calls", Framed("UserData = {} os.exit(1)"), false},
      {"precompiled text", Framed(kl3test::Compile("UserData = { TotalStars = 1 }")), false},
  };
  for (const auto& c : cases) {
    KL3Save save;
    Fill(save, m_Clock.m_Now);
    // Set so that a failed load that cleared the flag would be noticed.
    save.SaveNeeded = true;
    EXPECT_EQ(LoadRecord(save, c.bytes), c.result) << c.what;
    EXPECT_EQ(RecordBytes(save), good) << c.what;
    EXPECT_TRUE(save.SaveNeeded) << c.what;
  }
  // One message for each of the three text cases. The framing cases are turned away before any
  // text is run and don't log this.
  EXPECT_EQ(Logged(util::MSG_ERROR, "Error loading savegame chunk"), 3);
}

TEST_F(SaveTest, AnOverLongStringIsLoggedAndLeftOut) {
  KL3Save save;
  // Long enough to be refused. The key is left out whole, not cut short, and the other keys are
  // still written.
  save.DeviceID = std::string(14951, 'x');
  save.InstallationGuid = "kept";
  const std::string text = RecordBytes(save);
  EXPECT_EQ(text.find("DeviceID"), std::string::npos);
  EXPECT_NE(text.find("InstallationGuid = \"kept\""), std::string::npos);
  EXPECT_EQ(Logged(util::MSG_ERROR, "too long: DeviceID"), 1);
}

}  // namespace
