// The sample design files as the game reads them, from the packed archive:
// every set loads without a bad-data line, and the files agree with each
// other where one names a record of another.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "engine/cutscene/dialog_data.h"
#include "engine/cutscene/stream_storyboard.h"
#include "engine/cutscene/video_storyboard.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

class SampleDataTest : public kl3test::ScriptFileTest {};

TEST_F(SampleDataTest, DesignFilesLoadFromTheArchiveAndAgree) {
  ASSERT_NE(vfs::VFS::Instance().AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
  for (const auto& s : kl3test::AllSets()) {
    s.set->LoadData();
    EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from " + s.file), 1) << s.file;
  }
  KL3GameConstants constants;
  constants.RegisterDefaults();
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA)[0];
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR)[0];
  EXPECT_EQ(constants.LIFE_RECHARGE_SPEED.GetInt(), 1200);

  // Every cutscene trigger names a storyboard of the sample, of either kind,
  // and plays the game's own scenes along its whole chain, never a test clip.
  const KL3CutsceneTriggerData& triggers = KL3CutsceneTriggerData::Instance();
  ASSERT_EQ(triggers.Count(), 6u);
  cutscene::StoryboardDataHolder::Instance().LoadData();
  cutscene::StreamStoryboardDataHolder::Instance().LoadData();
  const auto findStep = [](const std::string& name) -> const cutscene::StoryboardStep* {
    if (const auto* video = cutscene::StoryboardDataHolder::Instance().Find(name)) return video;
    return cutscene::StreamStoryboardDataHolder::Instance().Find(name);
  };
  for (uint32_t i = 0; i < triggers.Count(); ++i) {
    const std::string& name = triggers.At(i)->m_CutsceneName;
    EXPECT_NE(findStep(name), nullptr) << name;
    std::set<std::string> seen;
    for (const cutscene::StoryboardStep* step = findStep(name); step && seen.insert(step->m_Name).second;
         step = step->m_Next.empty() ? nullptr : findStep(step->m_Next)) {
      EXPECT_NE(step->m_Video.rfind("test_", 0), 0u) << name << " plays the test clip " << step->m_Video;
    }
  }
  // The road ends with the final level's scene and the credits.
  const KL3CutsceneTriggerInfo* finale = triggers.FindByParam(8);
  ASSERT_NE(finale, nullptr);
  EXPECT_EQ(finale->m_ReturnToState, "credits");
  // The dialog sets load with the game's data.
  cutscene::DialogSceneData& dialogs = cutscene::DialogSceneData::Instance();
  dialogs.LoadData();
  EXPECT_EQ(dialogs.GetSettings().m_SlotCount, 2);
  EXPECT_EQ(dialogs.GetRecords().Count(), 2u);
  ASSERT_NE(dialogs.Find("ferry_landing"), nullptr);
  EXPECT_EQ(dialogs.Find("ferry_landing")->m_SpeakingSlot, 0);
  EXPECT_EQ(dialogs.Find("toad_alone")->m_SpeakingSlot, 1);
  dialogs.GetRecords().Clear();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR)[0];
  const KL3LevelData& levels = KL3LevelData::Instance();
  bool hasExpert = false;
  for (uint32_t i = 0; i < levels.Count(); ++i) {
    const KL3LevelInfo* level = levels.At(i);
    hasExpert = hasExpert || level->m_ID < 0;
    EXPECT_FALSE(level->m_LevelFile.empty()) << level->m_ID;
    EXPECT_TRUE(level->m_MoveLimit > 0 || level->m_TimeLimit > 0.0f) << level->m_ID;
    EXPECT_GE(level->m_Score3Star, level->m_Score2Star) << level->m_ID;
    EXPECT_GE(level->m_Score2Star, level->m_Score1Star) << level->m_ID;
  }
  EXPECT_TRUE(hasExpert);

  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  ASSERT_EQ(regions.Count(), 5u);
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    const KL3MapRegionInfo* region = regions.At(i);
    EXPECT_FALSE(region->m_MapMusicTheme.empty()) << region->m_Name.m_Name;
    EXPECT_FALSE(region->m_CloudsPrefix.empty()) << region->m_Name.m_Name;
    for (int32_t id = region->m_FirstLevelID; id <= region->m_LastLevelID; ++id) {
      EXPECT_NE(levels.FindByID(id), nullptr) << region->m_Name.m_Name << " level " << id;
    }
  }
  const KL3GateData& gates = KL3GateData::Instance();
  ASSERT_EQ(gates.Count(), 3u);
  for (uint32_t i = 0; i < gates.Count(); ++i) {
    EXPECT_NE(regions.Find(gates.At(i)->m_PreviousRegion), nullptr) << i;
    EXPECT_NE(regions.Find(gates.At(i)->m_NextRegion), nullptr) << i;
  }

  // The beetle, one record for each enemy kind, the last level's big bad, the
  // hero, the racer, the sibling and the summon.
  EXPECT_EQ(KL3WalkerData::Instance().Count(), 19u);
  for (const char* name :
       {"spider", "sandworm", "blockerbot_boss", "bigbad", "BigBad1", "player", "racer", "Sibling1", "summon"})
    EXPECT_NE(KL3WalkerData::Instance().Find(name), nullptr) << name;
  for (const auto& s : {kl3test::Of(KL3ProjectileData::Instance()), kl3test::Of(KL3GameEffectData::Instance())}) {
    EXPECT_EQ(s.count(), 1u) << s.file;
  }
  // The beetle burrow, the imp nest, the imp egg and the spider egg, each spawning a known walker.
  ASSERT_EQ(KL3SpawnerData::Instance().Count(), 4u);
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_NE(KL3WalkerData::Instance().Find(KL3SpawnerData::Instance().At(i)->m_Spawn), nullptr) << i;

  // One default spell for each block colour, and a choice for one of them.
  const KL3SpellData& spells = KL3SpellData::Instance();
  std::map<uint32_t, int> defaults, perColour;
  for (uint32_t i = 0; i < spells.Count(); ++i) {
    const KL3SpellInfo* spell = spells.At(i);
    perColour[spell->m_Color.m_Hash] += 1;
    if (spell->m_IsDefault) defaults[spell->m_Color.m_Hash] += 1;
    if (spell->m_TriggerProjectile.empty()) continue;
    EXPECT_NE(KL3ProjectileData::Instance().Find(spell->m_TriggerProjectile), nullptr) << spell->m_Name.m_Name;
  }
  for (const char* colour : {"blue", "green", "red", "yellow", "purple"}) {
    EXPECT_EQ(defaults[num::HashString(colour, true)], 1) << colour;
  }
  EXPECT_EQ(perColour[num::HashString("red", true)], 2);

  // Every event is in the file: no field keeps its default.
  KL3ScoringData& scoring = KL3ScoringData::Instance();
  scoring.LoadData();
  ASSERT_NE(scoring.Get(), nullptr);
  EXPECT_GT(scoring.Get()->m_BlockDestroyed, 0);
  EXPECT_NE(scoring.Get()->m_Match9Multiplier, 1.0f);
  EXPECT_GT(scoring.Get()->m_CritterDestroyed, 1);

  std::set<int32_t> logic;
  for (uint32_t i = 0; i < KL3IapData::Instance().Count(); ++i) logic.insert(KL3IapData::Instance().At(i)->m_Logic);
  // An offer of every logic the store grants.
  EXPECT_EQ(logic, (std::set<int32_t>{eIapLogic::AddLives, eIapLogic::SpellCharge, eIapLogic::WildTokens,
                                      eIapLogic::RowTokens, eIapLogic::BombTokens, eIapLogic::TurnsBonus,
                                      eIapLogic::AddTurns, eIapLogic::GateUnlock, eIapLogic::AddMaxLives,
                                      eIapLogic::Bundle2, eIapLogic::Bundle3}));

  const KL3TutorialData& steps = KL3TutorialData::Instance();
  ASSERT_EQ(steps.Count(), 11u);
  for (uint32_t i = 0; i < steps.Count(); ++i) {
    const KL3TutorialInfo* step = steps.At(i);
    EXPECT_NE(levels.FindByID(step->m_LevelID), nullptr) << step->m_Name.m_Name;
    if (!step->m_ChainedTutorial.m_Name.empty()) {
      EXPECT_NE(steps.FindByName(step->m_ChainedTutorial), nullptr) << step->m_Name.m_Name;
    }
    if (!step->m_SpellToCast.empty()) {
      EXPECT_NE(spells.Find(step->m_SpellToCast), nullptr) << step->m_SpellToCast;
    }
  }
}

}  // namespace
