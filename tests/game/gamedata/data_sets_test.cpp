// The game's data sets read from small fixture files: which entries become
// records, each record's defaults and checks, the position and condition-list
// forms, and what a missing or broken file leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "demos/bms/base/coord.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

using kl3test::GameDataTest;

// Loads the game's data sets from Lua files in the fixture's folder and compares the records, and
// the messages logged on the way, with what those files say. Some tests use the files the fixture
// supplies, others replace one with WriteFile first; LoadData must follow either way, since it is
// what refills a set. IDs reduces a set to sorted numbers, so those checks do not depend on set
// order. The last tests run over AllSets, putting every set through the same faults and reloads.
template <typename Set>
std::vector<int32_t> IDs(const Set& set) {
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < set.Count(); ++i) ids.push_back(set.At(i)->m_ID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(GameDataTest, LevelEntriesAreWalkedUpToThePairCount) {
  // The walk is bounded by the number of pairs in the table and not by its highest index. In the
  // last case four pairs let it step over 5 and 'text' and still reach ID 2 at index 4.
  const struct {
    const char* source;
    std::vector<int32_t> ids;
  } cases[] = {
      // Three pairs: index 3 is empty and index 4 is never visited.
      {"LevelData = { {ID=1}, {ID=2}, [4] = {ID=4} }", {1, 2}},
      // The named key makes four pairs; index 4 holds nothing and is skipped.
      {"LevelData = { {ID=1}, {ID=2}, {ID=3}, Extra = {ID=9} }", {1, 2, 3}},
      {"LevelData = { {ID=1}, 5, 'text', {ID=2} }", {1, 2}},
  };
  KL3LevelData& levels = KL3LevelData::Instance();
  for (const auto& c : cases) {
    WriteFile("infos/leveldata.lua", c.source);
    levels.LoadData();
    EXPECT_EQ(IDs(levels), c.ids) << c.source;
    // No script state stays attached to the set once loading is over, even after a good load.
    EXPECT_EQ(levels.GetState(), nullptr);
  }
}

TEST_F(GameDataTest, LevelRecordReadsEveryFieldAndKeepsDefaultsForTheRest) {
  KL3LevelData& levels = KL3LevelData::Instance();
  levels.LoadData();
  // -1 is an ordinary level ID here and sorts to the front. 12 shows once although the file names
  // it twice.
  EXPECT_EQ(IDs(levels), (std::vector<int32_t>{-1, 1, 2, 12, 13}));
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set key: 12"), 1);
  // A turn limit that is no number is told; the level keeps having none.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "infos/leveldata.lua: MoveLimit is a string"), 1);
  // The two messages above must be the only ones at this severity, so a new warning for any other
  // entry in the file fails here.
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 2u);
  // An entry without ID goes without a word.
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());

  const KL3LevelInfo* full = levels.FindByID(1);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->m_PreQuestLevelID, 7);
  EXPECT_EQ(full->m_LevelName.m_Name, "Mossy Steps");
  // The hash of the upper-case text equals the one stored for "Mossy Steps": names are hashed
  // without regard to case while m_Name keeps the spelling of the file.
  EXPECT_EQ(full->m_LevelName.m_Hash, num::HashString("MOSSY STEPS", true));
  EXPECT_EQ(full->m_LevelFile, "levels/mossy_steps.lua");
  EXPECT_EQ(full->m_PsdLevelFile, "mossy_steps.psd");
  EXPECT_EQ(full->m_GoalTxt, "GOAL_MOSSY");
  EXPECT_EQ(full->m_PlayTxt, "PLAY_MOSSY");
  EXPECT_EQ(full->m_Logic.m_Name, "ScoreLogic");
  EXPECT_EQ(full->m_Background, "bg_meadow");
  EXPECT_EQ(full->m_Border, "border_stone");
  EXPECT_EQ(full->m_TileSet, "tiles_meadow");
  EXPECT_EQ(full->m_LevelNotCompleteIcon, "icon_open");
  EXPECT_EQ(full->m_LevelCompleteIcon, "icon_done");
  EXPECT_EQ(full->m_MoveLimit, 25);
  EXPECT_FLOAT_EQ(full->m_TimeLimit, 120.5f);
  EXPECT_EQ(full->m_Score3Star, 9000);
  EXPECT_EQ(full->m_Score2Star, 6000);
  EXPECT_EQ(full->m_Score1Star, 3000);
  EXPECT_TRUE(full->m_IsDark);
  EXPECT_EQ(full->m_GoalIcon, "goal_points");
  EXPECT_EQ(full->m_Pass.m_Name, "FirstPass");
  EXPECT_EQ(full->m_PathTexture, "path_a");
  EXPECT_EQ(full->m_NodeOpen, "node_open");
  EXPECT_EQ(full->m_NodeClosed, "node_closed");
  EXPECT_EQ(full->m_NodeCurrent, "node_current");
  EXPECT_EQ(full->m_OGImage, "og_mossy.png");
  EXPECT_EQ(full->m_OGDesc, "Cleared the mossy steps");
  EXPECT_TRUE(full->m_ForceRate);  // the number 1 is a flag too
  // Colour keys match exactly as written: "Green" is not "green".
  std::vector<int> colours;
  // Gathering the positions of the set flags makes a failure print which colours differ, not
  // merely that the arrays do.
  for (int i = 0; i < KL3LevelInfo::kColorCount; ++i) {
    if (full->m_Colors[i]) colours.push_back(i);
  }
  // 28 is the last slot of the 29 colours, so the end of the table is covered as well as its
  // start.
  EXPECT_EQ(colours, (std::vector<int>{0, 2, 6, 28}));

  const KL3LevelInfo* bare = levels.FindByID(2);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_PreQuestLevelID, 0);
  // An absent name carries the hash of the empty name, so code that compares hashes can still tell
  // that there is none.
  EXPECT_EQ(bare->m_LevelName.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_EQ(bare->m_Logic.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_EQ(bare->m_Pass.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_TRUE(bare->m_LevelFile.empty());
  // The two icons are the exception among the absent texts: they fall back to "debug" where the
  // level file stays empty.
  EXPECT_EQ(bare->m_LevelNotCompleteIcon, "debug");
  EXPECT_EQ(bare->m_LevelCompleteIcon, "debug");
  // -1 means no limit, for turns and for time alike. A default of 0 could be taken for a limit
  // already used up.
  EXPECT_EQ(bare->m_MoveLimit, -1);
  EXPECT_EQ(bare->m_TimeLimit, -1.0f);
  EXPECT_EQ(bare->m_Colors, (std::array<bool, KL3LevelInfo::kColorCount>{}));
  EXPECT_EQ(bare->m_Score3Star + bare->m_Score2Star + bare->m_Score1Star, 0);
  EXPECT_FALSE(bare->m_IsDark);
  EXPECT_FALSE(bare->m_ForceRate);
  EXPECT_TRUE(bare->m_WinCon.m_Entries.empty());
  EXPECT_TRUE(bare->m_LoseCon.m_Entries.empty());
  // A level without a PathTarget gets the origin in World space. That differs from a text with an
  // unknown word, which ends in space None.
  EXPECT_EQ(bare->m_PathTarget.m_Space, eCoordSpace::World);
  EXPECT_EQ(bare->m_PathTarget.m_X, 0.0f);
  EXPECT_EQ(bare->m_PathTarget.m_Y, 0.0f);

  // The first of two entries with one ID stays.
  const KL3LevelInfo* twelve = levels.FindByID(12);
  ASSERT_NE(twelve, nullptr);
  // The record belongs to the first entry with this ID; the later one neither replaces it nor
  // changes its file name.
  EXPECT_EQ(twelve->m_LevelFile, "first.lua");
  EXPECT_EQ(twelve->m_MoveLimit, -1);
  EXPECT_FLOAT_EQ(twelve->m_TimeLimit, 90.0f);

  // Values of the wrong Lua type read as absent.
  const KL3LevelInfo* wrongTypes = levels.FindByID(13);
  ASSERT_NE(wrongTypes, nullptr);
  EXPECT_EQ(wrongTypes->m_MoveLimit, -1);
  EXPECT_FALSE(wrongTypes->m_IsDark);

  // FindByID reports a missing level with null, so -1 can be looked up like any other ID and must
  // not be used as a "not found" value.
  ASSERT_NE(levels.FindByID(-1), nullptr);
  EXPECT_EQ(levels.FindByID(-1)->m_LevelFile, "levels/expert_one.lua");
  EXPECT_EQ(levels.FindByID(3), nullptr);
}

TEST_F(GameDataTest, LevelPositionsAndConditionListsComeFromTheirTexts) {
  KL3LevelData& levels = KL3LevelData::Instance();
  levels.LoadData();
  const struct {
    int32_t id;
    int32_t space;
    const char* widget;
    float x, y;
  } targets[] = {
      {1, eCoordSpace::Widget, "map_btn", 0.5f, 0.5f},
      {12, eCoordSpace::Block, "", 0.0f, 0.0f},
      {13, eCoordSpace::None, "", 1.0f, 2.0f},
  };
  // Level 13 shows that an unknown word still keeps its numbers: the space is None, yet the
  // position is 1, 2. Level 12 has a known space but stays at 0, 0, the default position.
  for (const auto& t : targets) {
    const KL3LevelInfo* level = levels.FindByID(t.id);
    ASSERT_NE(level, nullptr) << t.id;
    EXPECT_EQ(level->m_PathTarget.m_Space, t.space) << t.id;
    EXPECT_EQ(level->m_PathTarget.m_Widget, t.widget) << t.id;
    EXPECT_FLOAT_EQ(level->m_PathTarget.m_X, t.x) << t.id;
    EXPECT_FLOAT_EQ(level->m_PathTarget.m_Y, t.y) << t.id;
  }

  const KL3LevelInfo* level = levels.FindByID(1);
  ASSERT_NE(level, nullptr);
  // Flattens a condition list into name and value pairs in their order, so that a whole list can
  // be compared at once.
  const auto items = [](const util::NameValueList& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const util::NameValueEntry& e : list.m_Entries) out.emplace_back(e.m_Name, e.m_Value);
    return out;
  };
  using Items = std::vector<std::pair<std::string, std::string>>;
  // An item without brackets is kept with an empty value, so "kill" still counts as a condition.
  EXPECT_EQ(items(level->m_WinCon), (Items{{"points", "5000"}, {"kill", ""}}));
  EXPECT_EQ(level->m_WinCon.m_Entries[0].m_Hash, num::HashString("POINTS", true));
  // A '|' inside brackets does not split.
  EXPECT_EQ(items(level->m_LoseCon), (Items{{"a", "1|2"}, {"b", ""}}));
}

TEST_F(GameDataTest, LevelKeysAbsentFromAnEntryAreNamedWhileTheScriptLayerWarns) {
  WriteFile("infos/leveldata.lua", "LevelData = { {ID=5, MoveLimit=10, blue=true} }");
  // The switch is static and outlives the test. It is put back right after the load and before the
  // ASSERT below, because a failing ASSERT leaves the function at once and would leave the
  // warnings on for later tests.
  script::ScriptHelper::WarnMissingKeys = true;
  KL3LevelData::Instance().LoadData();
  script::ScriptHelper::WarnMissingKeys = false;
  ASSERT_NE(KL3LevelData::Instance().FindByID(5), nullptr);
  // 31 keys and 29 colours, less the three the entry has.
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 57u);
  // A missing key is reported as its name followed by the wanted type in brackets; one key of each
  // type is sampled here.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "TimeLimit[float]"), 1);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "PathTarget[string]"), 1);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "random[bool]"), 1);
  // Searching for the name with its opening bracket finds only the missing-key form of the
  // message. Keys that the entry has must not appear in it.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "MoveLimit["), 0);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "blue["), 0);

  // Off, as the game leaves it, nothing is said.
  log.Clear();
  // The same file is loaded again with the switch off, so the silence comes from the switch and
  // not from other content. The log had to be cleared first, or the 57 earlier messages would
  // still be counted.
  KL3LevelData::Instance().LoadData();
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
}

TEST(KL3CoordTest, WordNamesTheSpaceAndTwoNumbersThePosition) {
  // Only Widget positions are scaled, by 1366 across and 768 down: [683,384] becomes 683/1366 =
  // 0.5 and 384/768 = 0.5, while tile[5,6] stays 5, 6. The name is what follows a leading
  // "widget_"; "mywidget" merely contains the word, so it gets the space but no name. Comma and
  // '|' both separate the numbers.
  const struct {
    const char* text;
    int32_t space;
    const char* widget;
    float x, y;
  } cases[] = {
      {"world[3,4]", eCoordSpace::World, "", 3, 4},
      {"SCREEN[0.25|0.75]", eCoordSpace::Screen, "", 0.25f, 0.75f},
      {"block[3]", eCoordSpace::Block, "", 9, 9},
      {"blocktl[1,2]", eCoordSpace::BlockTL, "", 1, 2},
      {"tile[5,6]", eCoordSpace::Tile, "", 5, 6},
      {"TileTL[7,8]", eCoordSpace::TileTL, "", 7, 8},
      {"widget_map_btn[683,384]", eCoordSpace::Widget, "map_btn", 0.5f, 0.5f},
      {"widget_goals_panel[0,768]", eCoordSpace::Widget, "goals_panel", 0.0f, 1.0f},
      {"mywidget[1366,0]", eCoordSpace::Widget, "", 1.0f, 0.0f},
      {"widget_[1366,0]", eCoordSpace::Widget, "", 1.0f, 0.0f},
      // The widget test is case-sensitive, unlike the fixed words.
      {"WIDGET_x[1,2]", eCoordSpace::None, "", 1, 2},
      {"banner[1,2]", eCoordSpace::None, "", 1, 2},
      {"world[1,2,3]", eCoordSpace::World, "", 9, 9},
      {"world", eCoordSpace::World, "", 9, 9},
  };
  for (const auto& c : cases) {
    // Kept numbers show as the 9s put in beforehand.
    KL3Coord coord;
    // 9 is in none of the texts, so it can only come from here. It survives where the brackets are
    // missing or hold one or three numbers; the position changes only for exactly two.
    coord.m_X = 9;
    coord.m_Y = 9;
    // The space is set from the word even when the numbers are rejected: "world[1,2,3]" still
    // gives World.
    KL3Coord::ParseText(c.text, coord);
    EXPECT_EQ(coord.m_Space, c.space) << c.text;
    EXPECT_EQ(coord.m_Widget, c.widget) << c.text;
    EXPECT_FLOAT_EQ(coord.m_X, c.x) << c.text;
    EXPECT_FLOAT_EQ(coord.m_Y, c.y) << c.text;
  }
}

TEST_F(GameDataTest, GatesNeedAnIDAndDefaultToNoQuestLevels) {
  KL3GateData& gates = KL3GateData::Instance();
  gates.LoadData();
  EXPECT_EQ(IDs(gates), (std::vector<int32_t>{1, 3}));
  // A gate without an ID is reported as an error, unlike a level entry without one, which is
  // skipped silently.
  EXPECT_EQ(Logged(util::MSG_ERROR, "Gate invalid id."), 1);

  const KL3GateInfo* bare = gates.FindByID(3);
  ASSERT_NE(bare, nullptr);
  // -1000 marks an unused quest slot. -1 would be ambiguous, since it is the ID of a real level in
  // the level file.
  EXPECT_EQ(bare->m_QuestIDs, (std::array<int32_t, 3>{-1000, -1000, -1000}));
  // Going through pointers to the members lets one loop check all six texts.
  for (const std::string* text : {&bare->m_PathTexture, &bare->m_GateLocked, &bare->m_GateUnlocked,
                                  &bare->m_GateSelected, &bare->m_PreviousRegion, &bare->m_NextRegion}) {
    EXPECT_TRUE(text->empty());
  }

  const KL3GateInfo* full = gates.FindByID(1);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->m_PathTexture, "gate_path");
  EXPECT_EQ(full->m_GateLocked, "gate_locked");
  EXPECT_EQ(full->m_GateUnlocked, "gate_open");
  EXPECT_EQ(full->m_GateSelected, "gate_selected");
  EXPECT_EQ(full->m_PreviousRegion, "Meadow");
  EXPECT_EQ(full->m_NextRegion, "Fen");
  // The three IDs keep their order, each in its own slot.
  EXPECT_EQ(full->m_QuestIDs, (std::array<int32_t, 3>{101, 102, 103}));
}

TEST_F(GameDataTest, RegionsAreKeyedByNameAndKeepTheirCloudsInOrder) {
  KL3MapRegionData& regions = KL3MapRegionData::Instance();
  regions.LoadData();
  // The nameless region goes without a word.
  EXPECT_EQ(regions.Count(), 2u);
  // Regions skip a nameless entry without an error, so a mistyped key in that file shows only as a
  // region that cannot be found.
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());

  const KL3MapRegionInfo* meadow = regions.Find("MEADOW");
  ASSERT_NE(meadow, nullptr);
  EXPECT_EQ(meadow->m_Clouds, (std::vector<std::string>{"cloud_a", "cloud_b", "cloud_c"}));
  EXPECT_EQ(meadow->m_CloudsPrefix, "meadow_cloud_");
  EXPECT_EQ(meadow->m_MapMusicTheme, "map_meadow");
  EXPECT_EQ(meadow->m_IngameMusicTheme, "game_meadow");
  EXPECT_EQ(meadow->m_RequiredContentPak, "pak_one");
  EXPECT_EQ(meadow->m_WalkableTileWellFx, "effect_moss");
  EXPECT_EQ(meadow->m_FirstLevelID, 1);
  EXPECT_EQ(meadow->m_LastLevelID, 10);
  // Looking up by text and by a ready-made HashedName must lead to the same record, again whatever
  // the case.
  EXPECT_EQ(regions.FindByName(num::HashedName("meadow")), meadow);

  const KL3MapRegionInfo* fen = regions.Find("fen");
  ASSERT_NE(fen, nullptr);
  EXPECT_TRUE(fen->m_Clouds.empty());
  // The well effect has a default that is not empty, so a region that names none still gets one.
  // The level range below falls back to -1 at both ends.
  EXPECT_EQ(fen->m_WalkableTileWellFx, "effect_magic_path");
  EXPECT_EQ(fen->m_FirstLevelID, -1);
  EXPECT_EQ(fen->m_LastLevelID, -1);

  // Both share region 1: the first in set order answers.
  const KL3MapRegionInfo* first = regions.At(0)->m_RegionID == 1 ? regions.At(0) : regions.At(1);
  // The order of the set is not taken for granted: the expected record is position 0 if that one
  // has region 1, otherwise position 1. Where regions share an ID, callers get just one of them.
  EXPECT_EQ(regions.FindByRegionID(1), first);
  EXPECT_EQ(regions.FindByRegionID(2), nullptr);
}

TEST_F(GameDataTest, TriggerLogicGivesKindAndParameter) {
  KL3CutsceneTriggerData& triggers = KL3CutsceneTriggerData::Instance();
  triggers.LoadData();
  // Triggers of kind None are still records: 6 and 8 are in the set although their logic gives no
  // kind.
  EXPECT_EQ(IDs(triggers), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // ID -1 and no ID are the same fault.
  EXPECT_EQ(Logged(util::MSG_ERROR, "Cutscene trigger invalid id."), 2);

  const struct {
    int32_t id;
    int32_t kind;
    int32_t param;
    const char* returnTo;
  } cases[] = {
      {1, eCutsceneTrigger::LevelFinished, 12, "menu"}, {2, eCutsceneTrigger::LevelStarted, 4, "map"},
      {3, eCutsceneTrigger::NewGame, -1, "map"},        {4, eCutsceneTrigger::Gate, 2, "map"},
      {5, eCutsceneTrigger::GameComplete, -1, "map"},   {6, eCutsceneTrigger::None, -1, "map"},
      {7, eCutsceneTrigger::Gate, 0, "map"},            {8, eCutsceneTrigger::None, -1, "map"},
  };
  // Kinds without a parameter hold -1, and trigger 7 shows that 0 is distinct from that. The state
  // to return to is "map" in every row but the first, which has "menu".
  for (const auto& c : cases) {
    const KL3CutsceneTriggerInfo* trigger = triggers.FindByID(c.id);
    ASSERT_NE(trigger, nullptr) << c.id;
    EXPECT_EQ(trigger->m_Kind, c.kind) << c.id;
    EXPECT_EQ(trigger->m_Param, c.param) << c.id;
    EXPECT_EQ(trigger->m_ReturnToState, c.returnTo) << c.id;
  }
  EXPECT_EQ(triggers.FindByID(1)->m_CutsceneName, "after_twelve");
  // The argument is matched with the parameter and not with the ID: 4 finds trigger 2, a
  // LevelStarted with parameter 4, and not trigger 4, whose parameter is 2.
  EXPECT_EQ(triggers.FindByParam(4), triggers.FindByID(2));
  EXPECT_EQ(triggers.FindByParam(99), nullptr);
}

TEST_F(GameDataTest, WalkersNeedNameAndBaseType) {
  KL3WalkerData& walkers = KL3WalkerData::Instance();
  walkers.LoadData();
  EXPECT_EQ(walkers.Count(), 2u);
  // A walker that fails the check is absent altogether, not present with defaults, and no error is
  // logged for it.
  EXPECT_EQ(walkers.Find("hermit"), nullptr);
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());

  // Names are hashed without regard to case.
  const KL3WalkerInfo* beetle = walkers.Find("BEETLE");
  ASSERT_NE(beetle, nullptr);
  EXPECT_EQ(beetle->m_BaseType.m_Name, "walker_beetle");
  // From here on the values are the defaults that game code sees when a walker gives only the
  // required keys. Changing one alters every walker in the data that relies on it.
  EXPECT_EQ(beetle->m_MaxMove, 1);
  EXPECT_EQ(beetle->m_MoveDelay, 1);
  EXPECT_EQ(beetle->m_StunDuration, 0);
  EXPECT_EQ(beetle->m_Power, 1);
  EXPECT_EQ(beetle->m_HP, 10);
  EXPECT_EQ(beetle->m_Score, 10);
  EXPECT_EQ(beetle->m_Scale, 1.0f);
  EXPECT_EQ(beetle->m_WalkSpeedMult, 1.0f);
  // CanAdd starts out true, so a walker has to opt out; the toad below does.
  EXPECT_TRUE(beetle->m_CanAdd);
  EXPECT_TRUE(beetle->m_Waypoints.empty());
  EXPECT_EQ(beetle->m_WidthP + beetle->m_HeightP + beetle->m_WidthN + beetle->m_HeightN, 0);
  for (const std::string* text : {&beetle->m_AnimBase, &beetle->m_SpriteBase, &beetle->m_PostCat, &beetle->m_OnDie,
                                  &beetle->m_MagicVideo}) {
    EXPECT_TRUE(text->empty());
  }

  const KL3WalkerInfo* toad = walkers.Find("toad");
  ASSERT_NE(toad, nullptr);
  // The size has to be asserted before the elements are indexed.
  ASSERT_EQ(toad->m_Waypoints.size(), 2u);
  EXPECT_EQ(toad->m_Waypoints[0].x, 1.0f);
  EXPECT_EQ(toad->m_Waypoints[0].y, 2.0f);
  EXPECT_EQ(toad->m_Waypoints[1].x, 4.0f);
  EXPECT_EQ(toad->m_Waypoints[1].y, 5.0f);
  EXPECT_EQ(toad->m_MaxMove, 3);
  EXPECT_EQ(toad->m_MoveDelay, 2);
  EXPECT_EQ(toad->m_StunDuration, 4);
  EXPECT_EQ(toad->m_Power, 5);
  EXPECT_EQ(toad->m_HP, 40);
  EXPECT_EQ(toad->m_AnimBase, "toad_");
  EXPECT_EQ(toad->m_SpriteBase, "toad_sprite");
  EXPECT_EQ(toad->m_PostCat, "swamp");
  EXPECT_FLOAT_EQ(toad->m_Scale, 1.5f);
  EXPECT_FLOAT_EQ(toad->m_WalkSpeedMult, 0.5f);
  EXPECT_FALSE(toad->m_CanAdd);
  EXPECT_EQ(toad->m_Score, 250);
  // Comparing the four extents as one list catches swapped keys, because each has a different
  // value.
  EXPECT_EQ((std::vector<int32_t>{toad->m_WidthP, toad->m_HeightP, toad->m_WidthN, toad->m_HeightN}),
            (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(toad->m_OnDie, "toad_burst");
  EXPECT_EQ(toad->m_MagicVideo, "toad_magic");
}

TEST_F(GameDataTest, ProjectilesSpawnersAndEffectsKeepTheirDefaults) {
  KL3ProjectileData& projectiles = KL3ProjectileData::Instance();
  KL3SpawnerData& spawners = KL3SpawnerData::Instance();
  KL3GameEffectData& effects = KL3GameEffectData::Instance();
  projectiles.LoadData();
  spawners.LoadData();
  effects.LoadData();
  // Each file holds one bare entry for the defaults and one full entry for the fields. The counts
  // also show that nothing else slipped in.
  EXPECT_EQ(projectiles.Count(), 2u);
  EXPECT_EQ(spawners.Count(), 2u);
  EXPECT_EQ(effects.Count(), 2u);

  const KL3ProjectileInfo* pebble = projectiles.Find("Pebble");
  ASSERT_NE(pebble, nullptr);
  // Rotates defaults to true, so only the false of "spark" below proves that the key is read at
  // all.
  EXPECT_TRUE(pebble->m_Rotates);
  EXPECT_EQ(pebble->m_Particles.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_EQ(pebble->m_GenRate, 0.0f);
  // Speed defaults to 1 while the rate, curve and delay around it default to 0.
  EXPECT_EQ(pebble->m_Speed, 1.0f);
  EXPECT_EQ(pebble->m_ParabolicCurve, 0.0f);
  EXPECT_EQ(pebble->m_Delay, 0.0f);
  const KL3ProjectileInfo* spark = projectiles.Find("spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->m_PlayVideo, "spark_video");
  EXPECT_EQ(spark->m_PlayAnim, "spin");
  EXPECT_EQ(spark->m_Sprite, "spark.png");
  EXPECT_FALSE(spark->m_Rotates);
  EXPECT_EQ(spark->m_Particles.m_Name, "sparkle");
  EXPECT_FLOAT_EQ(spark->m_GenRate, 20.0f);
  EXPECT_FLOAT_EQ(spark->m_Speed, 3.5f);
  EXPECT_FLOAT_EQ(spark->m_ParabolicCurve, 0.25f);
  EXPECT_EQ(spark->m_StartSFX, "whoosh");
  EXPECT_EQ(spark->m_LoopSFX, "hum");
  EXPECT_EQ(spark->m_ArriveSFX, "pop");
  EXPECT_FLOAT_EQ(spark->m_Delay, 0.1f);

  const KL3SpawnerInfo* nest = spawners.Find("NEST");
  ASSERT_NE(nest, nullptr);
  // A spawner may name nothing to spawn and still be a valid record; code using m_Spawn has to
  // expect an empty text.
  EXPECT_TRUE(nest->m_Spawn.empty());
  EXPECT_EQ(nest->m_SpawnC, 1);
  EXPECT_EQ(nest->m_SpawnInterval, 1.0f);
  EXPECT_EQ(nest->m_SpawnRange, 5.0f);
  EXPECT_EQ(nest->m_Width, 1);
  EXPECT_EQ(nest->m_Height, 1);
  EXPECT_FALSE(nest->m_IsEgg);
  const KL3SpawnerInfo* burrow = spawners.Find("burrow");
  ASSERT_NE(burrow, nullptr);
  EXPECT_EQ(burrow->m_Spawn, "beetle");
  EXPECT_EQ(burrow->m_SpawnC, 3);
  EXPECT_FLOAT_EQ(burrow->m_SpawnInterval, 2.5f);
  EXPECT_FLOAT_EQ(burrow->m_SpawnRange, 7.0f);
  EXPECT_EQ(burrow->m_IdleImg, "burrow_idle");
  EXPECT_EQ(burrow->m_LaunchImg, "burrow_launch");
  EXPECT_EQ(burrow->m_BusyImg, "burrow_busy");
  EXPECT_EQ(burrow->m_SpawnSFX, "dig");
  EXPECT_EQ(burrow->m_SpawnVideo, "dig_video");
  EXPECT_EQ(burrow->m_Width, 2);
  EXPECT_EQ(burrow->m_Height, 3);
  EXPECT_TRUE(burrow->m_IsEgg);

  const KL3GameEffectInfo* slow = effects.Find("slow");
  ASSERT_NE(slow, nullptr);
  // An effect without logic is kept too, with the empty hash in place of a name.
  EXPECT_EQ(slow->m_Logic.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_EQ(slow->m_Strength, 1.0f);
  EXPECT_EQ(slow->m_Duration, 1.0f);
  EXPECT_TRUE(slow->m_Param.empty());
  EXPECT_TRUE(slow->m_Sprite.empty());
  const KL3GameEffectInfo* freeze = effects.Find("Freeze");
  ASSERT_NE(freeze, nullptr);
  // The logic is compared by its case-blind hash, so the spelling used in the file does not
  // matter.
  EXPECT_EQ(freeze->m_Logic.m_Hash, num::HashString("freezewalkers", true));
  EXPECT_FLOAT_EQ(freeze->m_Strength, 2.0f);
  EXPECT_FLOAT_EQ(freeze->m_Duration, 4.5f);
  // The parameter stays raw text, brackets included. Unlike the condition lists of a level, it is
  // not split while loading.
  EXPECT_EQ(freeze->m_Param, "turns[2]");
  EXPECT_EQ(freeze->m_Sprite, "ice.png");
}

TEST_F(GameDataTest, NamedSetsLogTheDuplicateNameAndKeepTheFirst) {
  // The second entry repeats the first name in another case. The third repeats it exactly but has
  // no BaseType.
  WriteFile("infos/walker.lua",
            "Walker = { {Name='imp', BaseType='first'}, {Name='IMP', BaseType='second'}, {Name='imp'} }");
  KL3WalkerData& walkers = KL3WalkerData::Instance();
  walkers.LoadData();
  ASSERT_EQ(walkers.Count(), 1u);
  // The first entry wins, as with the numbered sets.
  EXPECT_EQ(walkers.Find("imp")->m_BaseType.m_Name, "first");
  // The message gives the spelling of the rejected entry, IMP, and not that of the kept one, which
  // helps to find it in the file.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry: IMP"), 1);
  // The one without a base type is dropped before it could be a duplicate.
  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 1u);
}

TEST_F(GameDataTest, MissingOrBrokenFilesLeaveTheirSetsEmpty) {
  // Every set must hold something first, otherwise the zero counts after the faults would prove
  // nothing about clearing.
  for (const kl3test::AnySet& s : kl3test::AllSets()) {
    s.set->LoadData();
    ASSERT_GT(s.count(), 0u) << s.file;
  }
  // The three faults fail at different stages: the file cannot be found, the text does not parse
  // because its braces are never closed, or the script parses and then raises an error while
  // running.
  const struct {
    const char* what;
    const char* source;  // null: no file at all
  } faults[] = {{"missing", nullptr}, {"syntax error", "Entries = { {Name = 'x'"}, {"runtime error", "error('no')"}};
  for (const auto& fault : faults) {
    for (const kl3test::AnySet& s : kl3test::AllSets()) {
      if (fault.source) {
        WriteFile(s.file, fault.source);
      } else {
        std::filesystem::remove(m_Dir / s.file);
      }
      // Cleared for each set and fault, so that the single message expected below can come only
      // from this load.
      log.Clear();
      s.set->LoadData();
      EXPECT_EQ(s.count(), 0u) << s.file << ", " << fault.what;
      // All three faults give the same message with the set's own file name, so the text tells
      // which file failed but not why.
      EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load Script from " + s.file + "!"), 1) << s.file << ", " << fault.what;
      // A failed load must not leave a script state behind either.
      EXPECT_EQ(s.set->GetState(), nullptr);
    }
  }
  // A file whose table is missing or no table: empty, with nothing more to say.
  for (const char* source : {"Other = {}", "LevelData = 5"}) {
    // Here the script itself runs without trouble and only the LevelData table is absent or a
    // number, which counts as an empty set and not as an error.
    WriteFile("infos/leveldata.lua", source);
    log.Clear();
    KL3LevelData::Instance().LoadData();
    EXPECT_EQ(KL3LevelData::Instance().Count(), 0u) << source;
    EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << source;
  }
}

TEST_F(GameDataTest, ReloadingEverySetKeepsItsCounts) {
  // The counts are kept in the order of AllSets, so comparing whole lists matches each set with
  // itself.
  std::vector<uint32_t> counts;
  for (const kl3test::AnySet& s : kl3test::AllSets()) {
    s.set->LoadData();
    counts.push_back(s.count());
  }
  // Two rounds after the first load make three loads in all, which is where the 3 expected below
  // comes from. If a reload kept old records, the counts would grow or every entry would be
  // reported as a duplicate.
  for (int round = 0; round < 2; ++round) {
    std::vector<uint32_t> again;
    for (const kl3test::AnySet& s : kl3test::AllSets()) {
      s.set->LoadData();
      again.push_back(s.count());
    }
    EXPECT_EQ(again, counts) << "round " << round;
  }
  // Duplicates are logged once per load, so a reload finds no leftovers.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set key: 12"), 3);
}

}  // namespace
