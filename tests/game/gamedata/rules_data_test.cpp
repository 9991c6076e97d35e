// The spells, the scoring table, the store offers and the tutorial steps read
// from small fixture files: the records, their defaults, the exact-word codes
// and the position and point forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

using kl3test::GameDataTest;

// Name lookup must ignore letter case, and compound values must come apart into their members. The
// fireball entry fills nearly every field, while the heal entry shows what a record holds when
// little is written.
TEST_F(GameDataTest, SpellsAreKeyedByTheirLowerCasedNameAndSplitTheirValueForms) {
  KL3SpellData& spells = KL3SpellData::Instance();
  spells.LoadData();
  // The nameless entry goes without a word; the second fireball is a duplicate.
  EXPECT_EQ(spells.Count(), 2u);
  // A duplicate is reported as bad data and not as an error, so the error log must stay empty even
  // though one entry was dropped.
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry: fireball"), 1);

  // The same record is reached by three routes: small letters, mixed case and a ready-made
  // HashedName in capitals. Comparing the pointers shows that they lead to one record and not to
  // equal copies. The ASSERT ends the test before a null result could be read.
  const KL3SpellInfo* fire = spells.Find("fireball");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(spells.Find("FireBall"), fire);
  EXPECT_EQ(spells.FindByName(num::HashedName("FIREBALL")), fire);
  EXPECT_EQ(fire->m_Name.m_Name, "fireball");
  EXPECT_EQ(fire->m_Icon, "icon_fire");
  EXPECT_EQ(fire->m_DescTxt, "SPELL_FIRE_DESC");
  // The logic member keeps the capital of "Damage" in its text, yet its hash equals that of
  // "damage". Code that compares hashes therefore need not care about case, while code that
  // compares the text must. The value stays text, "2", and is not turned into a number.
  EXPECT_EQ(fire->m_Logic.m_Name, "Damage");
  EXPECT_EQ(fire->m_Logic.m_Hash, num::HashString("damage", true));
  EXPECT_EQ(fire->m_Logic.m_Value, "2");
  EXPECT_EQ(fire->m_Target.m_Name, "Block");
  EXPECT_EQ(fire->m_Size, 3);
  // Both the comma and the bar part the entries, so "tut_fire, tut_aim|tut_end" gives three, and
  // Contains finds them in either case. The hash covers the whole joined text with its separators,
  // so changing a comma to a bar changes the hash but not the entries.
  ASSERT_EQ(fire->m_Tutorial.m_Entries.size(), 3u);
  EXPECT_TRUE(fire->m_Tutorial.Contains("TUT_AIM"));
  EXPECT_TRUE(fire->m_Tutorial.Contains("tut_end"));
  EXPECT_EQ(fire->m_Tutorial.m_Hash, num::HashString("tut_fire, tut_aim|tut_end", true));
  EXPECT_EQ(fire->m_OverlaySprite, "fire_overlay");
  EXPECT_EQ(fire->m_TriggerSprite, "fire_trigger");
  EXPECT_EQ(fire->m_TriggerProjectile, "spark");
  EXPECT_EQ(fire->m_TriggerAnimation, "cast_fire");
  EXPECT_EQ(fire->m_TriggerVO, "vo_fire");
  // A video field holds a name and a number side by side. Here fx_x comes with 0.5, while
  // hero_cast has 0, the same number an empty video field shows on the heal record below.
  EXPECT_EQ(fire->m_TriggerVideo.m_Name, "fx_x");
  EXPECT_FLOAT_EQ(fire->m_TriggerVideo.m_Value, 0.5f);
  EXPECT_EQ(fire->m_PlayerVideo.m_Name, "hero_cast");
  EXPECT_EQ(fire->m_PlayerVideo.m_Value, 0.0f);
  EXPECT_FLOAT_EQ(fire->m_TriggerExplosion, 2.5f);
  EXPECT_EQ(fire->m_Color.m_Hash, num::HashString("red", true));
  EXPECT_EQ(fire->m_ActivationCost, 250);
  EXPECT_EQ(fire->m_PreCon.m_Name, "HasTarget");
  EXPECT_FLOAT_EQ(fire->m_Delay, 0.75f);
  EXPECT_EQ(fire->m_LevelUnlock, 4);
  EXPECT_EQ(fire->m_Range, 2);
  EXPECT_TRUE(fire->m_IsDefault);
  EXPECT_EQ(fire->m_Cursor, "cursor_fire");

  // The defaults are not uniformly zero: the cost is 100, while the range and the trigger
  // explosion are -1, which cannot be mistaken for a written 0. Code that reads these fields has
  // to allow for the negative value.
  const KL3SpellInfo* heal = spells.Find("HEAL");
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->m_ActivationCost, 100);
  EXPECT_EQ(heal->m_Range, -1);
  EXPECT_EQ(heal->m_TriggerExplosion, -1.0f);
  EXPECT_EQ(heal->m_Size + heal->m_LevelUnlock, 0);
  EXPECT_EQ(heal->m_Delay, 0.0f);
  EXPECT_FALSE(heal->m_IsDefault);
  // An empty word hashes to kEmptyHash, so a spell without logic, target or precondition can be
  // told by its hash alone.
  EXPECT_EQ(heal->m_Logic.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_TRUE(heal->m_Logic.m_Value.empty());
  EXPECT_TRUE(heal->m_TriggerVideo.m_Name.empty());
  EXPECT_EQ(heal->m_TriggerVideo.m_Value, 0.0f);
  EXPECT_TRUE(heal->m_Tutorial.m_Entries.empty());
  EXPECT_EQ(heal->m_Target.m_Hash, num::HashedName::kEmptyHash);
  EXPECT_EQ(heal->m_PreCon.m_Hash, num::HashedName::kEmptyHash);
}

// Unlike the other sets, this one makes no record per entry. An entry names an event, and its
// score goes into the field of that event on the single shared record.
TEST_F(GameDataTest, ScoringEntriesFillOneRecordByExactEventName) {
  KL3ScoringData& scoring = KL3ScoringData::Instance();
  scoring.LoadData();
  ASSERT_EQ(scoring.Count(), 1u);
  const KL3ScoringInfo* score = scoring.Get();
  ASSERT_NE(score, nullptr);
  // The single record answers to ID 0, and Get returns that same pointer.
  EXPECT_EQ(scoring.FindByID(0), score);
  EXPECT_EQ(score->m_BlockDestroyed, 12);  // truncated, and the small-letter entry refused
  EXPECT_EQ(score->m_Match4Multiplier, 1.0f);
  // Multipliers are floats and keep their fraction, so 2.5 stays 2.5, while the point fields are
  // whole numbers and lose theirs.
  EXPECT_FLOAT_EQ(score->m_Match5Multiplier, 2.5f);
  EXPECT_EQ(score->m_TurnsLeft, 75);  // the later entry wins
  // Cutting toward zero matters for negative points: a value such as -3.7 becomes -3, where
  // rounding down would give -4.
  EXPECT_EQ(score->m_CritterDestroyed, -3);  // toward zero
  EXPECT_EQ(Logged(util::MSG_ERROR, "Invalid scoring event name"), 1);
  // Together with the line above, this shows that the refused event name is the sole error. The
  // repeated TurnsLeft entry overwrites the earlier one without an error line.
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u);
  // The set holds no script state once the load is over, so the record has to stand on its own and
  // nothing can be read back from the script through the set.
  EXPECT_EQ(scoring.GetState(), nullptr);
}

// Callers may read the scoring record without asking whether its file was found or could be
// parsed, because a failed load still leaves one record with usable values.
TEST_F(GameDataTest, ScoringRecordExistsWithItsDefaultsWhateverTheFile) {
  KL3ScoringData& scoring = KL3ScoringData::Instance();
  const struct {
    const char* what;
    const char* source;  // null: no file at all
  } cases[] = {{"missing", nullptr}, {"syntax error", "Score = {"}, {"no table", "Other = {}"}, {"empty", "Score = {}"}};
  for (const auto& c : cases) {
    if (c.source) {
      WriteFile("infos/data_scores.lua", c.source);
    } else {
      // The first case has to delete the copy that SetUp placed here. The cases after it write the
      // file anew under the same name.
      std::filesystem::remove(m_Dir / "infos/data_scores.lua");
    }
    // Loaded twice: the reload replaces the record, never adds a second one.
    scoring.LoadData();
    scoring.LoadData();
    // The case name is added to the messages because the loop runs the same checks for four
    // sources. A failed ASSERT leaves the whole test, so the later cases are then not tried.
    ASSERT_EQ(scoring.Count(), 1u) << c.what;
    const KL3ScoringInfo* score = scoring.Get();
    ASSERT_NE(score, nullptr) << c.what;
    // Among the fields checked here, this is the one that starts at 0; the other points start at
    // 1. The set is a singleton, so a value left from an earlier load, such as the 12 in the test
    // above, would show up here if a reload kept the old record.
    EXPECT_EQ(score->m_BlockDestroyed, 0) << c.what;
    // A multiplier of 1 leaves a score unchanged, so an event missing from the file has no effect
    // on the product.
    for (float m : {score->m_Match4Multiplier, score->m_Match5Multiplier, score->m_Match6Multiplier,
                    score->m_Match7Multiplier, score->m_Match8Multiplier, score->m_Match9Multiplier,
                    score->m_ChainMultiplier, score->m_SpecialTokenMultiplier}) {
      EXPECT_EQ(m, 1.0f) << c.what;
    }
    for (int32_t points : {score->m_TurnsLeft, score->m_TileDestroyed, score->m_IceDestroyed, score->m_WebDestroyed,
                           score->m_OozeDestroyed, score->m_BossDefeat, score->m_CritterDestroyed}) {
      EXPECT_EQ(points, 1) << c.what;
    }
  }
}

// An offer needs an ID of its own to be stored. Its price text is built from the numeric price,
// and its category and logic words become enum values.
TEST_F(GameDataTest, OffersNeedAnIDAndBuildTheirPriceText) {
  KL3IapData& offers = KL3IapData::Instance();
  offers.LoadData();
  ASSERT_EQ(offers.Count(), 4u);
  // No ID and ID -1 are the same fault.
  EXPECT_EQ(Logged(util::MSG_ERROR, "IAP invalid id."), 2);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set key: 4"), 1);
  // The first entry with ID 4 stays and the later one is dropped. The scoring table works the
  // other way round, where a repeated event takes the later value.
  EXPECT_EQ(offers.FindByID(4)->m_ProductID, "first.four");

  const KL3IapInfo* lives = offers.FindByID(1);
  ASSERT_NE(lives, nullptr);
  EXPECT_EQ(lives->m_ProductID, "com.example.lives5");
  EXPECT_EQ(lives->m_Category, eIapCategory::Lives);
  EXPECT_EQ(lives->m_Logic, eIapLogic::AddLives);
  EXPECT_EQ(lives->m_LogicParameter, 5.0f);
  EXPECT_EQ(lives->m_LocalizedTitle, "Five lives");
  EXPECT_EQ(lives->m_LocalizedDesc, "Back in the game");
  EXPECT_EQ(lives->m_Icon, "icon_lives");
  // The file's own price text is not used.
  EXPECT_EQ(lives->m_LocalizedPrice, "$0.99");
  EXPECT_EQ(lives->m_CurrencyCode, "USD");
  for (bool flag : {lives->m_HasReward, lives->m_IsValidDailyGameReward, lives->m_IsValidFriendInviteReward,
                    lives->m_IsValidChallengeReward, lives->m_IsValidIAP, lives->m_IsValidSinglePurchase,
                    lives->m_ShowTopPerformer}) {
    EXPECT_TRUE(flag);
  }
  // This flag is true on the bare offer below, so an offer has to switch it off explicitly to stay
  // out of the full list.
  EXPECT_FALSE(lives->m_ListInAllCategory);
  EXPECT_EQ(lives->m_DisplayPriority, 3);

  const KL3IapInfo* bundle = offers.FindByID(2);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->m_Category, eIapCategory::Other);  // "lives" is not "Lives"
  // The two words of one offer are judged separately: the category falls back to Other, while the
  // logic word is still accepted.
  EXPECT_EQ(bundle->m_Logic, eIapLogic::Bundle3);
  EXPECT_EQ(bundle->m_LogicParameter, 0.0f);
  EXPECT_EQ(bundle->m_LocalizedPrice, "$4.50");

  const KL3IapInfo* bare = offers.FindByID(3);
  ASSERT_NE(bare, nullptr);
  // An offer without a price still gets text, because the text is formatted from the number and
  // that number is 0.
  EXPECT_EQ(bare->m_LocalizedPrice, "$0.00");
  EXPECT_EQ(bare->m_Category, eIapCategory::Other);
  EXPECT_EQ(bare->m_Logic, eIapLogic::None);
  EXPECT_TRUE(bare->m_ListInAllCategory);
  EXPECT_FALSE(bare->m_HasReward || bare->m_IsValidIAP || bare->m_IsServerOffer || bare->m_ShowTopPerformer);
  EXPECT_EQ(bare->m_DisplayPriority, 0);
  // A bundle item that the file does not fill has logic None and amount 0, so code walking the
  // items can skip it by its logic.
  for (const KL3IapInfo::BundleItem& item : bare->m_BundleItems) {
    EXPECT_EQ(item.m_Logic, eIapLogic::None);
    EXPECT_EQ(item.m_Amount, 0.0f);
  }
  EXPECT_EQ(offers.FindByID(4)->m_Category, eIapCategory::Spells);
  EXPECT_EQ(offers.FindByID(4)->m_Logic, eIapLogic::SpellCharge);
}

// The parsers are static and read no file, so a plain TEST is enough. The codes are written as
// numbers and not as enum names, so renumbering an enum value fails here. Matching is exact:
// "bundle3" and "AddLives " with its trailing space both give 0.
TEST(KL3IapDataTest, WordsGiveTheirCodesOnlyWhenWrittenExactly) {
  const struct {
    const char* word;
    int32_t code;
  } logic[] = {{"AddLives", 1},   {"SpellCharge", 2}, {"WildTokens", 3}, {"RowTokens", 4},  {"BombTokens", 5},
               {"TurnsBonus", 7}, {"AddTurns", 8},    {"GateUnlock", 9}, {"AddMaxLives", 10}, {"Bundle2", 11},
               {"Bundle3", 12},   {"bundle3", 0},     {"", 0},           {"AddLives ", 0}};
  for (const auto& c : logic) EXPECT_EQ(KL3IapData::ParseLogic(c.word), c.code) << c.word;
  // An unknown category gives 5, the code of Other, and not 0 as an unknown logic word does. A
  // caller therefore cannot tell a misspelt category from a written "Other".
  const struct {
    const char* word;
    int32_t code;
  } categories[] = {{"Lives", 1}, {"Tokens", 2}, {"Powerups", 3}, {"Turns", 4},
                    {"Spells", 6}, {"lives", 5}, {"", 5},         {"Other", 5}};
  for (const auto& c : categories) EXPECT_EQ(KL3IapData::ParseCategory(c.word), c.code) << c.word;
  // Prices get two rounded decimals and no thousands separator: 19.999 becomes $20.00 and 1234.5
  // becomes $1234.50.
  const struct {
    float value;
    const char* text;
  } prices[] = {{0.99f, "$0.99"}, {4.5f, "$4.50"}, {0.0f, "$0.00"}, {19.999f, "$20.00"}, {1234.5f, "$1234.50"}};
  for (const auto& c : prices) EXPECT_EQ(KL3IapData::FormatPrice(c.value), c.text) << c.value;
}

// A step is refused when its name is empty, its level is missing or negative, or its type word is
// not matched exactly. A refused step logs an error and the load goes on to the rest.
TEST_F(GameDataTest, TutorialStepsNeedANameALevelAndAnExactType) {
  KL3TutorialData& steps = KL3TutorialData::Instance();
  steps.LoadData();
  ASSERT_EQ(steps.Count(), 2u);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unknown tutorial type."), 2);  // showdialog, and none at all
  EXPECT_EQ(Logged(util::MSG_ERROR, "Tutorial name cannot be empty."), 1);
  EXPECT_EQ(Logged(util::MSG_ERROR, "negative_level"), 1);
  EXPECT_EQ(Logged(util::MSG_ERROR, "no_level"), 1);
  // The counts above add up to 2 + 1 + 1 + 1 = 5, which leaves no room for a further error line.
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 5u);

  const KL3TutorialInfo* first = steps.Find("FIRST_MATCH");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_LevelID, 1);
  EXPECT_EQ(first->m_Type, eTutorialType::MatchBlocks);
  // The chained step is stored as a name and looked up through the set when needed, so the link
  // holds no pointer that a reload could leave behind.
  EXPECT_EQ(steps.FindByName(first->m_ChainedTutorial)->m_Type, eTutorialType::CastSpell);
  EXPECT_EQ(first->m_LocText, "TUT_MATCH");
  // A position carries its coordinate space along with its numbers. The same pair means different
  // places in Screen and in Block space, so the two must be read together.
  EXPECT_EQ(first->m_TextPosition.m_Space, eCoordSpace::Screen);
  EXPECT_FLOAT_EQ(first->m_TextPosition.m_Y, 0.25f);
  EXPECT_EQ(first->m_CenterCamera.m_Space, eCoordSpace::Block);
  EXPECT_FLOAT_EQ(first->m_CenterCamera.m_X, 3.0f);
  // Points are read in x, y order and keep their order in the list, here (1,2) and then (4,5).
  ASSERT_EQ(first->m_UnlockedBlocks.size(), 2u);
  EXPECT_EQ(first->m_UnlockedBlocks[0].x, 1.0f);
  EXPECT_EQ(first->m_UnlockedBlocks[0].y, 2.0f);
  EXPECT_EQ(first->m_UnlockedBlocks[1].x, 4.0f);
  EXPECT_EQ(first->m_UnlockedBlocks[1].y, 5.0f);
  EXPECT_EQ(first->m_GoToBlock.x, 3.0f);
  EXPECT_EQ(first->m_GoToBlock.y, 4.0f);
  EXPECT_EQ(first->m_ArriveToBlock.x, 6.0f);
  EXPECT_EQ(first->m_ArriveToBlock.y, 7.0f);
  EXPECT_EQ(first->m_LightName, "light_round");
  ASSERT_EQ(first->m_LightPositions.size(), 1u);
  EXPECT_EQ(first->m_LightPositions[0].m_Space, eCoordSpace::Tile);
  EXPECT_EQ(first->m_ArrowName, "arrow_down");
  ASSERT_EQ(first->m_PathWaypoints.size(), 2u);
  EXPECT_EQ(first->m_PathWaypoints[1].m_X, 2.0f);
  EXPECT_TRUE(first->m_DrawPath);
  // Rewards use the logic words of the store offers, so a new word there is a matter for the
  // tutorial steps too.
  EXPECT_EQ(first->m_Reward, eIapLogic::AddLives);
  for (bool flag : {first->m_ShowTapToClose, first->m_DisallowNewPath, first->m_DisableTutorial,
                    first->m_NotifyObjectives}) {
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(first->m_OneShotID, 7);
  EXPECT_FLOAT_EQ(first->m_StartDelay, 1.5f);
  EXPECT_EQ(first->m_SpellToCast, "fireball");

  // Level 0 is a level; [3] is no point.
  const KL3TutorialInfo* second = steps.Find("second_cast");
  ASSERT_NE(second, nullptr);
  // Level 0 passes the check that refuses negative levels, so 0 must not be taken to mean that no
  // level was given.
  EXPECT_EQ(second->m_LevelID, 0);
  EXPECT_EQ(second->m_GoToBlock.x, 0.0f);
  EXPECT_EQ(second->m_GoToBlock.y, 0.0f);
  EXPECT_EQ(second->m_Reward, eIapLogic::Bundle3);
  EXPECT_EQ(second->m_ChainedTutorial.m_Hash, num::HashedName::kEmptyHash);
  // World is the space of a position that was not set, so the space alone does not show whether
  // the file gave one.
  EXPECT_EQ(second->m_TextPosition.m_Space, eCoordSpace::World);
  EXPECT_EQ(second->m_CenterCamera.m_Space, eCoordSpace::World);
  EXPECT_TRUE(second->m_UnlockedBlocks.empty());
  EXPECT_TRUE(second->m_ArrowPositions.empty());
  EXPECT_FALSE(second->m_DrawPath || second->m_ShowTapToClose || second->m_DisableTutorial);
  // The one-shot ID is -1 when the step has none; the first step above carries 7.
  EXPECT_EQ(second->m_OneShotID, -1);
  EXPECT_EQ(second->m_StartDelay, 0.0f);
  EXPECT_TRUE(second->m_SpellToCast.empty());
}

// One text can hold several coordinates, parted by spaces, commas or semicolons. A comma inside
// brackets parts the two numbers and does not end the item.
TEST(KL3TutorialDataTest, CoordListsKeepEveryItemInOrder) {
  // The expected coordinates are given as x, y, space and widget name. An item with too few
  // numbers is kept as (0,0) in its space, so world[5] still takes its place between its
  // neighbours. The widget pair 683,384 comes out as 0.5,0.5 with the name "map", while screen and
  // block numbers stay as written.
  const struct {
    const char* text;
    std::vector<KL3Coord> coords;
  } cases[] = {
      {"screen[100,200] world[5] widget_map[683,384]",
       {{100, 200, eCoordSpace::Screen, ""}, {0, 0, eCoordSpace::World, ""}, {0.5f, 0.5f, eCoordSpace::Widget, "map"}}},
      {"block[1,2];tile[3,4], blocktl[5,6]",
       {{1, 2, eCoordSpace::Block, ""}, {3, 4, eCoordSpace::Tile, ""}, {5, 6, eCoordSpace::BlockTL, ""}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // What the vector held before is replaced.
    std::vector<KL3Coord> coords(5);
    KL3TutorialData::ParseCoordList(c.text, coords);
    // The sizes must agree before the loop indexes both lists. For the empty text this is the
    // whole check: the five old items must be gone.
    ASSERT_EQ(coords.size(), c.coords.size()) << c.text;
    for (size_t i = 0; i < coords.size(); ++i) {
      EXPECT_EQ(coords[i].m_Space, c.coords[i].m_Space) << c.text << " #" << i;
      EXPECT_EQ(coords[i].m_Widget, c.coords[i].m_Widget) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(coords[i].m_X, c.coords[i].m_X) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(coords[i].m_Y, c.coords[i].m_Y) << c.text << " #" << i;
    }
  }
  // Type codes run from 1 to 11, and 0 stands for a word that is not matched, such as "showdialog"
  // in small letters.
  const struct {
    const char* word;
    int32_t type;
  } types[] = {{"MatchBlocks", 1},   {"MoveCamera", 2},    {"ShowDialog", 3},  {"GoToBlock", 4},
               {"ArriveToBlock", 5}, {"CastSpell", 6},     {"AddReward", 7},   {"SetPath", 8},
               {"OpenMinimap", 9},   {"ActivateWalker", 10}, {"CameraFlyby", 11}, {"showdialog", 0}, {"", 0}};
  for (const auto& t : types) EXPECT_EQ(KL3TutorialData::ParseType(t.word), t.type) << t.word;
}

}  // namespace
