// Achievements: triggers woken by keywords, counters, timers and other
// unlocks; the popup queue; the token, Lua and binary saved forms; resets.
#include "engine/app/achievements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/script/lua_state.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "tests/app/achievement_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

// Drives an Achievements object through its public calls and checks what ends up in its stores,
// its popup queue and its saved forms. SetUp moves into a temporary directory, writes the two data
// files and loads them into shared sets, which TearDown empties again. Setting a keyword or
// counter evaluates the triggers within the call, while timers are evaluated from Tick; an unlock
// is stored under its record, or as a hidden name when there is no record. Stores exist per
// profile and once globally, with -1 standing for the global one.
const char* const kAchievements = R"(
Achievements = {
  { Name = "killer", Header = "ACH_KILLER", Body = "ACH_KILLER_BODY", Icon = "killer[_off|_on]", Priority = 1 },
  { Name = "b", Header = "ACH_B", Body = "ACH_B_BODY", Icon = "bee", Priority = 3 },
  { Name = "big", Priority = 3 },
  { Name = "ex" },
  { Name = "chain1" }, { Name = "chain2" }, { Name = "chain3" },
  { Name = "after", Hidden = true, Icon = "after[_off]" },
  { Name = "timed" }, { Name = "short" },
  { Name = "twice" },
  { Name = "KILLER" },
}
)";

// "notk" and "secret" have no record above, so unlocking them goes to the hidden store. Commas in
// a condition require every part, and a bar separates alternatives.
const char* const kTriggers = R"(
AchievementTriggers = {
  { Name = "killer", CounterAbove = "kills[10]" },
  { Name = "b", CounterAbove = "hits[5]" },
  { Name = "b[2]", CounterAbove = "hits[10]" },
  { Name = "big", CounterAbove = "score[10]" },
  { Name = "ex", KeywordsEx = "k", KeywordsInc = "go" },
  { Name = "notk", KeywordsInc = "!k" },
  { Name = "chain1", KeywordsInc = "start", TriggerIncCounter = "links", TriggerSetKeyword = "done1" },
  { Name = "chain2", CounterAbove = "links[1]" },
  { Name = "chain3", KeywordsInc = "done1", Achievement = "chain2" },
  { Name = "secret", KeywordsInc = "found" },
  { Name = "after", Achievement = "secret" },
  { Name = "timed", TimerAbove = "t[5]" },
  { Name = "short", TimerBelow = "u[5]" },
  { Name = "twice", CounterAbove = "kills[10], kills[20]" },
  { Name = "twice", CounterAbove = "kills[20]|other[4]" },
}
)";

class AchievementsTest : public achtest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    m_Previous = std::filesystem::current_path();
    // The data files are read by relative path, so the working directory has to change before
    // LoadData and go back afterwards.
    std::filesystem::current_path(m_Dir.Path());
    std::filesystem::create_directories("infos");
    m_Dir.Write("infos/achievements.lua", kAchievements);
    m_Dir.Write("infos/achievementtriggers.lua", kTriggers);
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
  }
  void TearDown() override {
    // Going back first means the reloads below no longer find the test's files, and the process is
    // out of the temporary directory before m_Dir is destroyed.
    std::filesystem::current_path(m_Previous);
    // The data sets outlive the test: leave them empty for the next one.
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    StoreTest::TearDown();
  }

  static AchievementInfo* Record(const std::string& name) { return AchievementData::Instance().Find(name); }
  // Matches the bare name without its level and returns the first hit, so "b" would give the level
  // 1 trigger and never "b[2]".
  AchievementTriggerInfo* Trigger(const std::string& name) {
    const auto& set = AchievementTriggerData::Instance().GetRecords();
    for (uint32_t i = 0; i < set.Count(); ++i) {
      if (set.ValueAt(i)->m_Name.m_Name == name) return set.ValueAt(i);
    }
    return nullptr;
  }
  // Reads the profile's store only; an unlock kept globally or under a hidden name gives 0 here.
  int32_t Level(const std::string& name) { return m_A.GetAchievementsTriggered().GetValue(name, true, false); }
  // Lists the queue from front to back. Popups are taken from the back, so the last name is the
  // next one shown.
  std::string Pending() {
    std::string out;
    for (const AchievementInfo* r : m_A.GetPendingPopups()) out += r->m_Name + " ";
    return out;
  }
  std::string Export(int32_t profile) {
    std::string out;
    EXPECT_TRUE(m_A.ExportToString(out, profile, true));
    return out;
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_Previous;
  Achievements m_A;
};

TEST_F(AchievementsTest, DataFilesLoadWithIdsAndTheFirstOfANameStays) {
  testutil::LogCapture log;
  AchievementData::Instance().LoadData();
  const AchievementData& data = AchievementData::Instance();
  // Twelve entries are written, but "KILLER" differs from "killer" only in case and is dropped
  // with a message. SetUp has already loaded the same file once, so the count also shows that
  // loading replaces the old records.
  EXPECT_EQ(data.GetRecords().Count(), 11u);
  EXPECT_GE(log.Count(util::MSG_BADDATA, "KILLER"), 1);
  // Ids count from 0 in file order, so the eleven records end at 10.
  ASSERT_NE(data.GetById(10), nullptr);
  EXPECT_EQ(data.GetById(10)->m_Name, "twice");
  EXPECT_EQ(data.GetById(11), nullptr);
  EXPECT_EQ(Record("killer")->m_Priority, 1);
  // A record without a Priority gets -1, which places it below the ones that name 1 or 3.
  EXPECT_EQ(Record("ex")->m_Priority, -1);
  EXPECT_TRUE(Record("after")->m_Hidden);
  EXPECT_EQ(AchievementTriggerData::Instance().GetRecords().Count(), 15u);
  // A trigger name without brackets stands for level 1.
  EXPECT_EQ(Trigger("killer")->m_Name.m_Value, 1);
}

TEST_F(AchievementsTest, CountersUnlockOnTheirThresholdOnly) {
  std::vector<std::string> unlocked;
  m_A.OnUnlocked().Add(1, [](AchievementInfo* r, int32_t, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(r->m_Name);
  }, &unlocked);
  for (int i = 0; i < 9; ++i) m_A.IncCounter("kills");
  EXPECT_EQ(Level("killer"), 0);
  // The tenth kill reaches the threshold: CounterAbove holds from the number itself, not only
  // beyond it.
  m_A.IncCounter("kills");
  EXPECT_EQ(Level("killer"), 1);
  // An eleventh kill reports nothing new, and "twice" stays locked because it also needs 20 kills,
  // so the callback has seen one record.
  m_A.IncCounter("kills");
  EXPECT_EQ(unlocked, (std::vector<std::string>{"killer"}));

  // Two levels on one counter.
  for (int i = 0; i < 5; ++i) m_A.IncCounter("hits");
  EXPECT_EQ(Level("b"), 1);
  for (int i = 0; i < 4; ++i) m_A.IncCounter("hits");
  EXPECT_EQ(Level("b"), 1);
  m_A.IncCounter("hits");
  EXPECT_EQ(Level("b"), 2);

  m_A.SetCounter("score", 5);
  EXPECT_EQ(Level("big"), 0);
  // Going from 5 to 15 skips 10 itself, which shows that the condition compares with the threshold
  // rather than waiting for an exact hit.
  m_A.SetCounter("score", 15);
  EXPECT_EQ(Level("big"), 1);
  // Counters do not go below zero, whether by counting down a missing one or by setting a negative
  // value.
  m_A.DecCounter("nothing");
  EXPECT_EQ(m_A.GetCounter("nothing"), 0);
  m_A.SetCounter("neg", -4);
  EXPECT_EQ(m_A.GetCounter("neg"), 0);
}

TEST_F(AchievementsTest, KeywordRulesActionsAndHiddenNames) {
  m_A.SetKeyword("k");
  m_A.SetKeyword("go");
  EXPECT_EQ(Level("ex"), 0);  // excluded while k is set
  EXPECT_TRUE(m_A.IsKeywordSet("!nothing"));
  EXPECT_FALSE(m_A.EvaluateTrigger(Trigger("notk")));
  // Writing to the store directly wakes no trigger, so "notk" has to be evaluated by hand on the
  // next line and "ex" stays locked.
  m_A.GetKeywords().SetValue("k", true, 0, false);
  EXPECT_TRUE(m_A.EvaluateTrigger(Trigger("notk")));
  EXPECT_TRUE(m_A.IsTriggered("notk", 1));  // no record: a hidden name
  EXPECT_FALSE(m_A.EvaluateTrigger(Trigger("notk")));  // already done

  // Actions chain: one keyword unlocks all three within the call.
  m_A.SetKeyword("start");
  EXPECT_EQ(Level("chain1"), 1);
  EXPECT_EQ(Level("chain2"), 1);
  EXPECT_EQ(Level("chain3"), 1);

  // "secret" goes to the hidden store and so reads 0 as a level, but it still satisfies the
  // Achievement condition of "after". Hidden names are not queued, so neither it nor "notk"
  // appears among the pending popups.
  m_A.SetKeyword("found");
  EXPECT_EQ(m_A.GetHiddenAchievementsTriggered().GetValue("secret", true, false), 1);
  EXPECT_EQ(Level("secret"), 0);
  EXPECT_EQ(Level("after"), 1);
  EXPECT_EQ(Pending(), "chain1 chain2 chain3 after ");
}

TEST_F(AchievementsTest, TimersCountWhileTickingAndHoldStrictBounds) {
  // Importing fills the timer without evaluating it. Tick adds up the time: 0.5 and 0.6 make 1.1,
  // so t gains one second and 0.1 is left over.
  ASSERT_TRUE(m_A.ImportFromString("ActiveTimers|t[4]", 0, false));
  m_A.Tick(0.5f);
  m_A.Tick(0.6f);  // above one second: t becomes 5
  EXPECT_EQ(m_A.GetActiveTimers().GetValue("t", true, false), 5);
  // TimerAbove is strict, unlike CounterAbove: t at 5 does not unlock "timed", and 6 does.
  EXPECT_EQ(Level("timed"), 0);
  m_A.Tick(1.0f);  // 0.1 carried over
  EXPECT_EQ(m_A.GetActiveTimers().GetValue("t", true, false), 6);
  EXPECT_EQ(Level("timed"), 1);

  // TimerBelow holds for 1 to 4. The limit of 5 is excluded, and so is 0, which is the same as no
  // timer at all.
  for (int32_t u = 0; u <= 6; ++u) {
    m_A.GetInactiveTimers().SetValue("u", true, u, false);
    // An unlocked trigger does not fire again, so each round clears the record first; otherwise
    // every value after the first success would fail.
    m_A.ClearAchievement("short", true);
    EXPECT_EQ(m_A.EvaluateTrigger(Trigger("short")), u >= 1 && u <= 4) << u;
  }
  // A stopped timer does not count up.
  m_A.Tick(1.5f);
  EXPECT_EQ(m_A.GetInactiveTimers().GetValue("u", true, false), 6);
}

TEST_F(AchievementsTest, PopupQueueByPriorityAndNotificationsOff) {
  m_A.UnlockAchievement(Record("killer"), 1);
  m_A.UnlockAchievement(Record("b"), 1);
  m_A.UnlockAchievement(Record("big"), 1);
  // A null record is ignored and leaves the queue unchanged.
  m_A.UnlockAchievement(nullptr, 1);
  // Shown from the back: the second 3, the first 3, then 1.
  EXPECT_EQ(Pending(), "killer b big ");

  int events = 0;
  m_A.OnUnlocked().Add(1, [](AchievementInfo*, int32_t, void* user) { ++*static_cast<int*>(user); }, &events);
  // Turning notifications off affects the queue alone: the unlock is still stored and the callback
  // still runs.
  m_A.m_Notifications = false;
  m_A.UnlockAchievement(Record("ex"), 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Level("ex"), 1);
  EXPECT_EQ(Pending(), "killer b big ");
}

TEST_F(AchievementsTest, LocalAndGlobalStores) {
  m_A.SetLocal(false);
  m_A.SetKeyword("g");
  EXPECT_EQ(m_A.GetKeywords().GetValue("g", false, true), 1);
  EXPECT_EQ(m_A.GetKeywords().GetValue("g", true, false), 0);
  m_A.SetLocal(true);
  EXPECT_FALSE(m_A.IsKeywordSet("g"));  // reads use one of the two sets, never both
  // Without a current profile a local write has nowhere to go and is dropped, and the counter
  // reads as 0.
  UseProfile(-1);
  m_A.IncCounter("kills");
  EXPECT_EQ(m_A.GetCounter("kills"), 0);
  UseProfile(0);
  // Records and hidden names each have a switch of their own, apart from the one for keywords and
  // counters, so the two can be kept in different places.
  m_A.SetAchievementsLocal(false);
  m_A.UnlockAchievement(Record("b"), 2);
  EXPECT_EQ(m_A.GetAchievementsTriggered().GetValue("b", false, true), 2);
  m_A.SetHiddenLocal(true);
  m_A.UnlockByName("h");
  EXPECT_EQ(m_A.GetHiddenAchievementsTriggered().GetValue("h", true, false), 1);
}

TEST_F(AchievementsTest, TokenStringExportAndImport) {
  EXPECT_EQ(Export(0), "");
  EXPECT_TRUE(m_A.ImportFromString("", 0, true));
  m_A.SetKeyword("b");
  // A value of 1 is exported as the bare name and other values in brackets, so "b" becomes "b[3]"
  // while "a" stays plain. Names come out sorted although "b" was set first.
  m_A.GetKeywords().SetValue("b", true, 3, false);
  m_A.SetKeyword("a");
  m_A.SetCounter("c", 2);
  EXPECT_EQ(Export(0), "Keywords|a,b[3]|Counters|c[2]");
  std::string out;
  // Profile 7 is out of range and is refused, where an unused but valid profile exports as an
  // empty string.
  EXPECT_FALSE(m_A.ExportToString(out, 7, true));

  testutil::LogCapture log;
  // Three tokens do not form pairs. The refusal comes before the clearing asked for by the last
  // argument, so the profile keeps its contents.
  EXPECT_FALSE(m_A.ImportFromString("Keywords|a|Counters", 0, true));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Imported achievement tokens not formatted in pairs!!"), 1);
  EXPECT_EQ(Export(0), "Keywords|a,b[3]|Counters|c[2]");

  // Store names are matched without regard to case on import and written in their usual form on
  // export.
  EXPECT_TRUE(m_A.ImportFromString("keywords|z", 1, false));
  EXPECT_EQ(Export(1), "Keywords|z");
  EXPECT_FALSE(m_A.ImportFromString("Flags|a", 1, false));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Unknown TokenID: Flags"), 1);
  // An unknown store makes the call return false, but the pairs before and after it are still
  // applied. The export follows its own fixed store order, not the order of the import.
  EXPECT_FALSE(m_A.ImportFromString("Counters|c[2]|Bogus|x|Keywords|k", 2, true));
  EXPECT_EQ(Export(2), "Keywords|k|Counters|c[2]");

  // Export then import with clear reproduces a profile elsewhere.
  m_A.ImportFromString("ActiveTimers|t[4]|AchievementsTriggered|b[2]|HiddenAchievementsTriggered|h|InactiveTimers|u[9[1]]",
                       0, false);
  const std::string whole = Export(0);
  ASSERT_TRUE(m_A.ImportFromString(whole, 3, true));
  EXPECT_EQ(Export(3), whole);
  // With clearing on, the import replaces everything in the profile, including stores that the
  // text does not mention.
  ASSERT_TRUE(m_A.ImportFromString("Keywords|q", 3, true));
  EXPECT_EQ(Export(3), "Keywords|q");
  // Importing replays nothing.
  EXPECT_EQ(Pending(), "");
}

TEST_F(AchievementsTest, LuaTablesRoundTripAndDamagedTextIsRefused) {
  m_A.ImportFromString("Keywords|a|Counters|c[2]|InactiveTimers|u[3]", 4, false);
  m_A.SetLocal(false);
  m_A.SetKeyword("global");
  script::WriteLua w;
  w.OpenMemory();
  w.BeginTable("Save");
  ASSERT_TRUE(m_A.SaveState(w));
  w.EndTable(false);
  auto* file = static_cast<util::MemoryFile*>(w.GetFile());

  Achievements back;
  script::ReadLua reader;
  ASSERT_TRUE(reader.OpenMemory(file, 0));
  // A single saved table carries the profiles and the global stores together, so both are checked
  // in the object read back.
  ASSERT_TRUE(back.LoadState(reader.GetState()->GetGlobal("Save")));
  std::string text;
  back.ExportToString(text, 4, true);
  EXPECT_EQ(text, "Keywords|a|Counters|c[2]|InactiveTimers|u[3]");
  back.ExportToString(text, -1, true);
  EXPECT_EQ(text, "Keywords|global");

  EXPECT_FALSE(back.LoadState(reader.GetState()->GetGlobal("Nothing")));
  util::MemoryFile damaged;
  damaged.Open("", 0);
  damaged.WriteString(std::string(reinterpret_cast<const char*>(file->Data()), file->Size() / 2));
  script::ReadLua broken;
  // Half of the text may fail while it is being opened or while it is being loaded, and either is
  // accepted. The && also keeps LoadState from running on a reader that did not open.
  const bool opened = broken.OpenMemory(&damaged, 0);
  EXPECT_FALSE(opened && back.LoadState(broken.GetState()->GetGlobal("Save")));
}

TEST_F(AchievementsTest, BinaryBlocksRoundTripAndDamageFails) {
  for (bool newFormat : {true, false}) {
    SCOPED_TRACE(newFormat ? "new layout" : "legacy layout");
    UseLayout(newFormat);
    Achievements a;
    a.ImportFromString("Keywords|a|Counters|c[2]|ActiveTimers|t[1]|AchievementsTriggered|b[2]|"
                       "HiddenAchievementsTriggered|h|InactiveTimers|u[5]", 1, false);
    a.ImportFromString("Keywords|g", -1, false);
    // The main block carries the global stores and the profile block one profile, so a full round
    // trip needs both.
    const auto main = Bytes([&](util::AbstractFile& f) { return a.SaveBinary(f); });
    const auto profile = Bytes([&](util::AbstractFile& f) { return a.SaveProfileBinary(f, 1); });
    EXPECT_EQ(main[0], 0x01);
    EXPECT_EQ(main[3], 0x61);

    Achievements back;
    ASSERT_TRUE(ReadAll(main, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
    ASSERT_TRUE(ReadAll(profile, [&](util::MemoryReader& r) { return back.LoadProfileBinary(r, 1); }));
    std::string a1, b1;
    a.ExportToString(a1, 1, true);
    back.ExportToString(b1, 1, true);
    EXPECT_EQ(b1, a1);
    back.ExportToString(b1, -1, true);
    EXPECT_EQ(b1, "Keywords|g");

    // Every shorter length of both blocks has to fail, from no bytes up to all but the last. A
    // fresh object is used for each, so no cut builds on what an earlier one loaded.
    for (const auto* block : {&main, &profile}) {
      for (size_t n = 0; n < block->size(); ++n) {
        Achievements cut;
        const std::vector<uint8_t> bytes(block->begin(), block->begin() + static_cast<long>(n));
        const bool ok = ReadAll(bytes, [&](util::MemoryReader& r) {
          return block == &main ? cut.LoadBinary(r) : cut.LoadProfileBinary(r, 1);
        });
        EXPECT_FALSE(ok) << n;
      }
    }
    auto closing = main;
    // Changing one bit of the last byte must be noticed, which shows that the end of the block is
    // checked and not just read past.
    closing.back() ^= 1;
    EXPECT_FALSE(ReadAll(closing, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
    auto newer = main;
    // The first byte is the version, 1 in what is written now, and a higher one is refused.
    newer[0] = 2;
    EXPECT_FALSE(ReadAll(newer, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
  }
}

TEST_F(AchievementsTest, VersionZeroBlockHasNoStoppedTimers) {
  UseLayout(true);
  Achievements a;
  a.ImportFromString("Keywords|g", -1, false);
  auto main = Bytes([&](util::AbstractFile& f) { return a.SaveBinary(f); });
  // Drop the last keyword block (an empty one: header, count, trailer) and mark version 0.
  main.erase(main.end() - 16, main.end() - 4);
  main[0] = 0;
  Achievements back;
  // Filled beforehand to show that loading a version 0 block leaves the stopped timers as they
  // were instead of emptying them.
  back.ImportFromString("InactiveTimers|keep[2]", -1, false);
  ASSERT_TRUE(ReadAll(main, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
  std::string text;
  back.ExportToString(text, -1, true);
  EXPECT_EQ(text, "Keywords|g|InactiveTimers|keep[2]");
}

TEST_F(AchievementsTest, ResetsAndProfileDeletion) {
  for (int32_t p = 0; p < 4; ++p) m_A.ImportFromString("Counters|c" + std::to_string(p) + "[2]", p, false);
  m_A.UnlockAchievement(Record("b"), 1);
  // Clears the stored values but not the popup queue. Resetting profile 0, the current one,
  // empties the queue as well.
  m_A.ResetAll();
  EXPECT_EQ(Export(0), "");
  EXPECT_EQ(Pending(), "b ");  // ResetAll keeps the queue
  m_A.ResetProfile(0);
  EXPECT_EQ(Pending(), "");

  for (int32_t p = 0; p < 4; ++p) m_A.ImportFromString("Counters|c" + std::to_string(p) + "[2]", p, false);
  m_A.ImportFromString("Keywords|g", -1, false);
  m_A.UnlockAchievement(Record("b"), 1);
  m_A.ResetProfile(1);
  EXPECT_EQ(Export(1), "");
  EXPECT_EQ(Export(2), "Counters|c2[2]");
  m_A.UnlockAchievement(Record("b"), 1);
  // Profiles above the deleted one move down, so what was in 3 is now in 2. Profile 0 and the
  // global stores stay as they are, and the queue is emptied even though the current profile is
  // not the one deleted.
  m_A.DeleteProfile(2);
  EXPECT_EQ(Pending(), "");
  EXPECT_EQ(Export(0), "Counters|c0[2]|AchievementsTriggered|b");
  EXPECT_EQ(Export(2), "Counters|c3[2]");
  EXPECT_EQ(Export(6), "");
  EXPECT_EQ(Export(-1), "Keywords|g");
}

TEST_F(AchievementsTest, LogDumpHasABannerPerStore) {
  testutil::LogCapture log;
  m_A.OutputLog();
  // There are six stores, each logged under its own start banner, with the stopped timers ahead of
  // the unlocked achievements.
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "= START LOGGING KEYWORDS"), 6);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "======================= ACHIEVEMENT INACTIVE TIMERS ======================="), 1);
  EXPECT_LT(log.Find("ACHIEVEMENT INACTIVE TIMERS"), log.Find("ACHIEVEMENTS TRIGGERED"));
}

}  // namespace
