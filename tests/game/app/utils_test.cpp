// The progression look-ups: unlock tests, map regions and gates, store
// offers, spell choices, unlocking a level with its rewards, reloading the
// data sets, and the profile's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/social/utils_social.h"
#include "engine/wx/wx_block_data.h"
#include "tests/game/save/save_support.h"

namespace {

using kl3test::SaveTest;

// Regions 10..19 overlap 15..25; the last two reach equally far.
const char* const kRegions = R"(MapRegions = {
  { Name = "meadow", RegionID = 1, FirstLevelID = 1, LastLevelID = 9 },
  { Name = "marsh", RegionID = 2, FirstLevelID = 10, LastLevelID = 19, RequiredContentPak = "pack_b" },
  { Name = "moor", RegionID = 3, FirstLevelID = 15, LastLevelID = 25 },
  { Name = "mesa", RegionID = 5, FirstLevelID = 30, LastLevelID = 40 },
  { Name = "mire", RegionID = 4, FirstLevelID = 41, LastLevelID = 40 },
})";
// Gate 1 writes "Meadow" where the region is "meadow", and gate 2 names a region that does not
// exist, so it can never be reached. Quest -2 belongs to both gates to show which one a search
// answers.
const char* const kGates = R"(Gates = {
  { ID = 1, PreviousRegion = "Meadow", Quest1ID = -1, Quest2ID = -2, Quest3ID = -3 },
  { ID = 2, PreviousRegion = "nowhere", Quest1ID = -4, Quest2ID = -2 },
})";
// Red and blue have a default spell and a variant that unlocks later, at 3 and 8. Purple has only
// a default, which itself waits for level 5; green and yellow have none. "RED" checks that the
// colour's case does not matter.
const char* const kSpells = R"(Power = {
  { Name = "ember", Color = "red", IsDefault = true },
  { Name = "ember_row", Color = "RED", LevelUnlock = 3 },
  { Name = "tide", Color = "blue", IsDefault = true },
  { Name = "tide_late", Color = "blue", LevelUnlock = 8 },
  { Name = "dusk", Color = "purple", LevelUnlock = 5, IsDefault = true },
})";
// Offers 1 and 2 share the logic AddLives, so only their flags can tell them apart.
const char* const kOffers = R"(IAP = {
  { ID = 1, ProductID = "p.lives", Logic = "AddLives", IsValidSinglePurchase = true },
  { ID = 2, ProductID = "p.lives.reward", Logic = "AddLives", HasReward = true, IsValidChallengeReward = true },
  { ID = 3, ProductID = "p.bombs", Logic = "BombTokens", HasReward = true, IsValidDailyGameReward = true },
  { ID = 4, ProductID = "p.bundle", Logic = "Bundle3", IsValidFriendInviteReward = true },
})";
// Only a and b count for level 2: c has a reward but another type, and d has the right type but
// belongs to level 3.
const char* const kTutorials = R"(Tutorials = {
  { Name = "a", LevelID = 2, TutorialType = "AddReward", Reward = "BombTokens" },
  { Name = "b", LevelID = 2, TutorialType = "AddReward", Reward = "AddLives" },
  { Name = "c", LevelID = 2, TutorialType = "ShowDialog", Reward = "Bundle3" },
  { Name = "d", LevelID = 3, TutorialType = "AddReward", Reward = "AddLives" },
})";

// Checks the static look-ups of KL3Utils against small data sets. SetUp writes the tables above as
// Lua files into the fixture's directory and has ReloadAllData read them into the shared data
// sets, so files must be written before the reload to have an effect. The look-ups then combine
// those records with the current profile, whose progress the tests move with Pass. As the data
// sets outlive a test, TearDown empties the ones filled here.
class UtilsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteFile("infos/mapregions.lua", kRegions);
    WriteFile("infos/gates.lua", kGates);
    WriteFile("infos/power.lua", kSpells);
    WriteFile("infos/iap.lua", kOffers);
    WriteFile("infos/tutorials.lua", kTutorials);
    KL3Utils::ReloadAllData();
  }
  void TearDown() override {
    KL3MapRegionData::Instance().GetRecords().Clear();
    KL3GateData::Instance().GetRecords().Clear();
    KL3SpellData::Instance().GetRecords().Clear();
    KL3IapData::Instance().GetRecords().Clear();
    KL3TutorialData::Instance().GetRecords().Clear();
    SaveTest::TearDown();
  }
  // Marks the level as won, which moves the progress level to the one after it: Pass(11) gives
  // progress 12.
  void Pass(int32_t level) { Current().SetLevelState(Current().GetOrCreateLevelData(level), 2); }
  // Turns a missing region into a readable name, so a failed look-up shows as a text difference
  // and not as a crash.
  static std::string RegionName(const KL3MapRegionInfo* region) { return region ? region->m_Name.m_Name : "(none)"; }
};

TEST_F(UtilsTest, UnlockTestsFollowTheProgressLevel) {
  using Test = bool (*)();
  const Test tests[] = {&KL3Utils::IsTurnsBundleUnlocked, &KL3Utils::IsSetPathUnlocked,
                        &KL3Utils::IsWildTokenUnlocked,   &KL3Utils::IsBombTokenUnlocked,
                        &KL3Utils::IsSlashTokenUnlocked,  &KL3Utils::IsSpellChargeUnlocked,
                        &KL3Utils::IsCameraScrollUnlocked};
  ASSERT_EQ(KL3Utils::GetProgressLevel(), 1);
  // At progress level 1 only the first entry, the turns bundle, is unlocked.
  for (size_t i = 0; i < std::size(tests); ++i) EXPECT_EQ(tests[i](), i == 0) << "new profile, test " << i;
  KL3Utils::SetUnlockAll(true);
  for (size_t i = 0; i < std::size(tests); ++i) EXPECT_TRUE(tests[i]()) << "unlock-all, test " << i;
  // Switched off again before level 1 is passed, so the last loop shows the effect of progress
  // alone.
  KL3Utils::SetUnlockAll(false);
  Pass(1);
  for (size_t i = 0; i < std::size(tests); ++i) EXPECT_TRUE(tests[i]()) << "after level 1, test " << i;
}

TEST_F(UtilsTest, RegionsAndGatesAreFoundByLevelNameAndPack) {
  // Level 17 lies in marsh and moor, and the region listed first wins. Levels 27, 99, 0 and -3 lie
  // in none and fall back to the region that reaches furthest: mesa and mire both end at 40, and
  // again the first is taken. The range of mire, 41 to 40, holds no level at all.
  const struct {
    int32_t level;
    const char* region;
  } byLevel[] = {{1, "meadow"}, {9, "meadow"}, {12, "marsh"}, {17, "marsh"}, {22, "moor"},
                 {27, "mesa"},  {99, "mesa"},  {0, "mesa"},   {-3, "mesa"}};
  for (const auto& c : byLevel) {
    EXPECT_EQ(RegionName(KL3Utils::FindMapRegionForLevel(c.level)), c.region) << c.level;
  }
  // Region names match in any case, but the content pack below must match exactly.
  EXPECT_EQ(RegionName(KL3Utils::FindMapRegionInfo("MOOR")), "moor");
  EXPECT_EQ(KL3Utils::FindMapRegionInfo("fen"), nullptr);
  EXPECT_EQ(RegionName(KL3Utils::FindMapRegionByContentPak("pack_b")), "marsh");
  EXPECT_EQ(KL3Utils::FindMapRegionByContentPak("PACK_B"), nullptr);
  // The highest ID and not the last entry: mire comes last in the list but has ID 4.
  EXPECT_EQ(KL3Utils::GetMaxOfferedRegionId(), 5);

  // At progress level 1 the next region is the one after level 1's.
  EXPECT_EQ(RegionName(KL3Utils::FindNextMapRegion()), "marsh");
  Pass(11);  // progress 12: level 11 lies in marsh
  EXPECT_EQ(RegionName(KL3Utils::FindNextMapRegion()), "moor");
  Pass(40);  // progress 41: mesa, and no region 6
  // The step goes by RegionID and not by place in the list: after mesa, 5, it looks for 6 and does
  // not take mire, which is listed next with ID 4.
  EXPECT_EQ(KL3Utils::FindNextMapRegion(), nullptr);

  const struct {
    // The first gate in the list answers for the shared quest -2, and gate 0 here means that none
    // was found.
    int32_t quest;
    int32_t gate;
  } byQuest[] = {{-1, 1}, {-2, 1}, {-4, 2}, {-5, 0}};
  for (const auto& c : byQuest) {
    const KL3GateInfo* gate = KL3Utils::FindGateInfoByQuestLevel(c.quest);
    EXPECT_EQ(gate ? gate->m_ID : 0, c.gate) << c.quest;
  }
  // The fallback for levels outside all regions needs at least one record, so an empty set gives
  // null.
  KL3MapRegionData::Instance().GetRecords().Clear();
  EXPECT_EQ(KL3Utils::FindMapRegionForLevel(3), nullptr);
}

TEST_F(UtilsTest, AGateIsReachedPastItsPreviousRegionAndGetsItsRecordEitherWay) {
  KL3GateInfo* first = KL3GateData::Instance().FindByID(1);
  KL3GateInfo* second = KL3GateData::Instance().FindByID(2);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(KL3Utils::IsGateReached(nullptr));
  // The second gate is asked first on purpose: its record then stands at index 0, which shows that
  // asking creates the record and that the order is that of the questions. The null gate before it
  // leaves none.
  EXPECT_FALSE(KL3Utils::IsGateReached(second));
  EXPECT_FALSE(KL3Utils::IsGateReached(first));
  ASSERT_EQ(Current().Gates.size(), 2u) << "both gates have their record";
  EXPECT_EQ(Current().Gates[0]->GetGateId(), 2);
  // Level 9 is the last of meadow, so progress 10 is past the region that gate 1 names.
  Pass(9);
  EXPECT_TRUE(KL3Utils::IsGateReached(first));
  // Asking again finds the existing record and does not add a third.
  EXPECT_EQ(Current().Gates.size(), 2u);
}

TEST_F(UtilsTest, OffersAreFoundByLogicFlagAndProduct) {
  // An id of 0 means no offer is found: nothing has the logic TurnsBonus, and the bombs offer
  // lacks the single purchase flag. AddLives gives offer 1 or 2 depending on the flag each search
  // looks for.
  const struct {
    const char* what;
    KL3IapInfo* (*find)(int32_t);
    int32_t logic;
    int32_t id;
  } cases[] = {
      {"reward lives", &KL3Utils::FindRewardIap, eIapLogic::AddLives, 2},
      {"reward bombs", &KL3Utils::FindRewardIap, eIapLogic::BombTokens, 3},
      {"reward turns", &KL3Utils::FindRewardIap, eIapLogic::TurnsBonus, 0},
      {"daily game", &KL3Utils::FindDailyGameRewardIap, eIapLogic::BombTokens, 3},
      {"friend invite", &KL3Utils::FindFriendInviteRewardIap, eIapLogic::Bundle3, 4},
      {"challenge", &KL3Utils::FindChallengeRewardIap, eIapLogic::AddLives, 2},
      {"single purchase", &KL3Utils::FindSinglePurchaseIap, eIapLogic::AddLives, 1},
      {"single purchase of bombs", &KL3Utils::FindSinglePurchaseIap, eIapLogic::BombTokens, 0},
  };
  for (const auto& c : cases) {
    const KL3IapInfo* offer = c.find(c.logic);
    EXPECT_EQ(offer ? offer->m_ID : 0, c.id) << c.what;
  }
  EXPECT_EQ(KL3Utils::FindRewardIapByLogicName("BombTokens")->m_ID, 3);
  // Logic names must match in case, unlike region names.
  EXPECT_EQ(KL3Utils::FindRewardIapByLogicName("bombtokens"), nullptr);
  EXPECT_EQ(KL3Utils::FindIapByProductId("p.bundle")->m_ID, 4);
  // A beginning of a product ID is not enough; the whole ID must match.
  EXPECT_EQ(KL3Utils::FindIapByProductId("p.bundl"), nullptr);
  EXPECT_TRUE(KL3Utils::IsBundleLogic(eIapLogic::Bundle2));
  EXPECT_TRUE(KL3Utils::IsBundleLogic(eIapLogic::Bundle3));
  EXPECT_FALSE(KL3Utils::IsBundleLogic(eIapLogic::GateUnlock));
}

TEST_F(UtilsTest, SpellChoicesDependOnTheLevel) {
  // Case does not matter, and a name that is no colour, or an empty one, gives 2, the same as red.
  const struct {
    const char* name;
    int32_t color;
  } colors[] = {{"BLUE", 0}, {"green", 1}, {"red", 2}, {"random", 28}, {"BC_COUNT", 2}, {"", 2}};
  for (const auto& c : colors) EXPECT_EQ(KL3Utils::BlockColorFromName(c.name), c.color) << c.name;

  // A variant counts from its unlock level on: red has none at 2 and ember_row at 3, blue none at
  // 7 and tide_late at 8. Colour 4 has none even at 9, as only red and blue list a second spell.
  const struct {
    int32_t level, color;
    bool variants;
  } variants[] = {{2, 2, false}, {3, 2, true}, {7, 0, false}, {8, 0, true}, {9, 4, false}};
  for (const auto& v : variants) {
    EXPECT_EQ(KL3Utils::HasSpellVariantsOfColor(v.level, v.color), v.variants) << v.level << "/" << v.color;
  }
  EXPECT_FALSE(KL3Utils::HasSpellChoiceAtLevel(2));
  // The choice at level 3 comes from ember_row, the first variant to unlock.
  EXPECT_TRUE(KL3Utils::HasSpellChoiceAtLevel(3));

  auto names = [](int32_t level) {
    std::vector<KL3SpellInfo*> spells;
    KL3Utils::CollectActiveSpells(spells, level);
    std::vector<std::string> out;
    for (const KL3SpellInfo* s : spells) out.push_back(s->m_Name.m_Name);
    return out;
  };
  // Display order: green, red, purple, yellow, blue.
  EXPECT_EQ(names(1), (std::vector<std::string>{"ember", "tide"}));
  // Being the default does not lift a level limit: dusk is missing at level 1 and joins at 5,
  // between red and blue.
  EXPECT_EQ(names(5), (std::vector<std::string>{"ember", "dusk", "tide"}));
  Current().SetActiveSpell(KL3SpellData::Instance().FindByName(num::HashedName("ember_row")));
  // Choices are kept by colour number, so red's lands under 2. It is stored although the profile
  // has not reached level 3; the limit is applied when the spells are collected.
  EXPECT_EQ(Current().ActiveSpells.at(2), "ember_row");
  EXPECT_EQ(names(2), (std::vector<std::string>{"ember", "tide"})) << "a chosen spell still locked gives the default";
  EXPECT_EQ(names(3), (std::vector<std::string>{"ember_row", "tide"}));
}

TEST_F(UtilsTest, UnlockingALevelGrantsItsRewardsOnce) {
  KL3Save& save = Current();
  save.AddReward(2);  // the lives reward is owned already
  // Cleared after the set-up above, so a true value below can only come from UnlockLevel.
  save.SaveNeeded = false;
  EXPECT_TRUE(KL3Utils::UnlockLevel(2));
  // Rewards are offer IDs: level 2's tutorials name BombTokens, offer 3, and AddLives, offer 2,
  // which was owned already and is not added twice.
  EXPECT_EQ(save.Rewards, (std::set<int32_t>{2, 3}));
  EXPECT_EQ(save.GetOrCreateLevelData(2)->GetState(), 2);
  EXPECT_EQ(save.GetProgressLevel(), 3);
  EXPECT_TRUE(save.SaveNeeded);
  // A level that is already unlocked still answers true, but the rewards stay as they were.
  EXPECT_TRUE(KL3Utils::UnlockLevel(2));
  EXPECT_EQ(save.Rewards, (std::set<int32_t>{2, 3}));
  EXPECT_EQ(save.TotalStars, 2);
}

TEST_F(UtilsTest, ReloadingReadsEverySetAgain) {
  EXPECT_EQ(KL3MapRegionData::Instance().Count(), 5u);
  for (const kl3test::AnySet& set : kl3test::AllSets()) EXPECT_EQ(set.set->GetState(), nullptr) << set.file;
  // Five regions become one, and "meadow" must be gone afterwards: a reload replaces the records
  // and does not add to them.
  WriteFile("infos/mapregions.lua", "MapRegions = { { Name = \"only\", RegionID = 9 } }");
  WriteFile("infos/leveldata.lua", "LevelData = { { ID = 3 }, { ID = 4 } }");
  // The block sets, read before the files changed, are read again too.
  wx::WXBlockData::Instance().LoadData();
  wx::WXBlockEffectData::Instance().LoadData();
  WriteFile("infos/wxblock.lua", "WXBlock = { { Name = \"pebble\", Color = \"red\" } }");
  WriteFile("infos/wxblockeffect.lua", "WXBlockEffect = { { Name = \"puff\", SoundFX = \"snd_puff\" } }");
  KL3Utils::ReloadAllData();
  EXPECT_NE(wx::WXBlockData::Instance().Find("pebble"), nullptr);
  EXPECT_NE(wx::WXBlockEffectData::Instance().Find("puff"), nullptr);
  EXPECT_EQ(KL3MapRegionData::Instance().Count(), 1u);
  EXPECT_EQ(KL3Utils::FindMapRegionInfo("meadow"), nullptr);
  EXPECT_EQ(KL3LevelData::Instance().Count(), 2u);
  // This file was not rewritten, so the reload must also fill the sets whose files stayed the
  // same.
  EXPECT_GT(KL3WalkerData::Instance().Count(), 0u) << "the fixture's walkers";
}

TEST_F(UtilsTest, TheLanguageComesFromTheProfileOrTheSystem) {
  // An empty override leaves the choice to the system, german here. A saved name is taken only if
  // it is exactly one of the offered ones; any other, even "French" with a capital, gives english
  // and one bad-data message.
  const struct {
    const char* saved;
    const char* language;
    int badData;
  } cases[] = {
      {"", "german", 0},
      {"french", "french", 0},
      {"brazilian_portuguese", "brazilian_portuguese", 0},
      {"../../etc/passwd", "english", 1},
      {"French", "english", 1},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the message count belongs to this saved name alone.
    log.Clear();
    Current().SetLanguageOverride(c.saved);
    EXPECT_EQ(KL3Utils::GetLanguage(), c.language) << c.saved;
    EXPECT_EQ(Logged(util::MSG_BADDATA, "not one the game offers"), c.badData) << c.saved;
  }
  EXPECT_EQ(KL3Utils::GetOfferedLanguages().size(), 18u);
  KL3Utils::SetHost(nullptr);
  EXPECT_EQ(KL3Utils::GetLanguage(), "english") << "without an application";
  // The fixture's own host goes back in, so that teardown runs with the one the test started with.
  KL3Utils::SetHost(&m_Clock);
}

}  // namespace
