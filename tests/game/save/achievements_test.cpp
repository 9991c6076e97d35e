// The game's achievements over the sample achievement files: what each game
// event counts, the progress level below which counters stand still, won
// levels and revealed regions that count always, the messages they leave in
// the save, unlocks announced as notifications by tier, and the special
// tokens' counts read from blocks on a hand-made board.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/app/achievement_data.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/num/param_set.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/block_fixture.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

// The achievements announcing into the test's own queue.
class TestAchievements : public KL3Achievements {
 public:
  // Each instance has its own queue, so a test sees the announcements of the object it works on
  // and no others.
  KL3NotificationManager notices;

 protected:
  KL3NotificationManager* Notices() override { return &notices; }
};

// CountersOf sees no counter beyond these names. A new counter has to be added here as well as to
// Events(), or a change to it by the wrong event goes unnoticed.
const char* const kCounters[] = {"max_match_length",     "match_count",          "slash_token_used",
                                 "bomb_token_used",      "wild_token_used",      "combo_slash_bomb",
                                 "combo_slash_wild",     "combo_slash_slash",    "combo_bomb_bomb",
                                 "combo_bomb_wild",      "combo_wild_wild",      "killed_critter_count",     "critters",
                                 "killed_wizard_boss_count", "killed_imp_boss_count", "killed_spider_boss_count",
                                 "killed_ooze_boss_count", "killed_yeti_boss_count", "race_won_count",
                                 "max_score",            "total_score",          "spell_frost_used"};

// Counters at zero are left out, so an untouched object gives an empty map and an expected map
// needs to name just what moved. After one CountMatch the result is {match_count: 1}.
std::map<std::string, int32_t> CountersOf(Achievements& a) {
  std::map<std::string, int32_t> values;
  for (const char* name : kCounters) {
    if (const int32_t v = a.GetCounter(name)) values[name] = v;
  }
  return values;
}

class KL3AchievementsTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The files have to be in the test's folder before the two LoadData calls below read them.
    for (const char* file : {"infos/achievements.lua", "infos/achievementtriggers.lua", "ui/achievement.ui"}) {
      WriteFile(file, testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/" + file));
    }
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    // The popup manager is a singleton, so TearDown turns this back on for the tests that follow.
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    ASSERT_TRUE(m_Store->AddProfile("player", "english", "here"));
    achievements = std::make_unique<TestAchievements>();
  }
  void TearDown() override {
    // The achievements go first, while the popup manager, the panels and the graphics they may
    // have used still exist.
    achievements.reset();
    // The engine's tick made its popup.
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    // The data sets outlive the test: leave them empty for the next one.
    for (const char* file : {"infos/achievements.lua", "infos/achievementtriggers.lua"}) std::filesystem::remove(m_Dir / file);
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    SaveTest::TearDown();
  }
  // Past the first eight levels, where the counters start to move.
  void ReachCountingLevel() {
    // One star on level 8 is enough to bring the progress to 9; levels 1 to 7 need no entry of
    // their own.
    Current().SetLevelState(Current().GetOrCreateLevelData(8), eLevelState::OneStar);
    ASSERT_EQ(KL3Utils::GetProgressLevel(), 9);
  }

  // Held by pointer so that SetUp can make it after the data is loaded and TearDown can destroy it
  // before the managers are cleared.
  std::unique_ptr<TestAchievements> achievements;
};

// Every operation of the board and the display, with what it changes.
struct Event {
  const char* what;
  std::function<void(KL3Achievements&)> call;
  // The complete set of counters expected to be non-zero on a fresh object, not just the one of
  // interest, so a side effect on another counter fails the comparison.
  std::map<std::string, int32_t> after;
};

// One row for each name in kCounters. Where an event takes a value, the row picks one that can be
// told from a plain count, such as 5, 700 or 40; the spell's name becomes part of its counter's
// name, so "frost" moves spell_frost_used.
std::vector<Event> Events() {
  return {
      {"match of 5", [](KL3Achievements& a) { a.CountMaxMatchLength(5); }, {{"max_match_length", 5}}},
      {"match", [](KL3Achievements& a) { a.CountMatch(); }, {{"match_count", 1}}},
      {"slash", [](KL3Achievements& a) { a.CountSlashTokenUsed(); }, {{"slash_token_used", 1}}},
      {"bomb", [](KL3Achievements& a) { a.CountBombTokenUsed(); }, {{"bomb_token_used", 1}}},
      {"wild", [](KL3Achievements& a) { a.CountWildTokenUsed(); }, {{"wild_token_used", 1}}},
      {"slash+bomb", [](KL3Achievements& a) { a.CountComboSlashBomb(); }, {{"combo_slash_bomb", 1}}},
      {"slash+wild", [](KL3Achievements& a) { a.CountComboSlashWild(); }, {{"combo_slash_wild", 1}}},
      {"slash+slash", [](KL3Achievements& a) { a.CountComboSlashSlash(); }, {{"combo_slash_slash", 1}}},
      {"bomb+bomb", [](KL3Achievements& a) { a.CountComboBombBomb(); }, {{"combo_bomb_bomb", 1}}},
      {"bomb+wild", [](KL3Achievements& a) { a.CountComboBombWild(); }, {{"combo_bomb_wild", 1}}},
      {"wild+wild", [](KL3Achievements& a) { a.CountComboWildWild(); }, {{"combo_wild_wild", 1}}},
      {"critter", [](KL3Achievements& a) { a.CountCritterKilled(); }, {{"killed_critter_count", 1}}},
      {"critter caught", [](KL3Achievements& a) { a.CountCritterCaught(); }, {{"critters", 1}}},
      {"wizard", [](KL3Achievements& a) { a.CountWizardBossKilled(); }, {{"killed_wizard_boss_count", 1}}},
      {"imp", [](KL3Achievements& a) { a.CountImpBossKilled(); }, {{"killed_imp_boss_count", 1}}},
      {"spider", [](KL3Achievements& a) { a.CountSpiderBossKilled(); }, {{"killed_spider_boss_count", 1}}},
      {"ooze", [](KL3Achievements& a) { a.CountOozeBossKilled(); }, {{"killed_ooze_boss_count", 1}}},
      {"yeti", [](KL3Achievements& a) { a.CountYetiBossKilled(); }, {{"killed_yeti_boss_count", 1}}},
      {"race", [](KL3Achievements& a) { a.CountRaceWon(); }, {{"race_won_count", 1}}},
      {"score 700", [](KL3Achievements& a) { a.CountMaxScore(700); }, {{"max_score", 700}}},
      {"points 40", [](KL3Achievements& a) { a.CountTotalScore(40); }, {{"total_score", 40}}},
      {"spell", [](KL3Achievements& a) { a.CountSpellUsed("frost"); }, {{"spell_frost_used", 1}}},
  };
}

TEST_F(KL3AchievementsTest, EachEventMovesItsOwnCounterOnceTheProgressAllows) {
  ASSERT_EQ(KL3Utils::GetProgressLevel(), 1);
  // All events go to the same object here: below the level nothing may build up, so the map has to
  // stay empty through the whole table.
  for (const Event& e : Events()) {
    e.call(*achievements);
    EXPECT_TRUE(CountersOf(*achievements).empty()) << e.what << " below UNLOCK_ACH_LEVEL";
  }
  ReachCountingLevel();
  for (const Event& e : Events()) {
    // A new object for each event keeps earlier counts out of the comparison with the row's map.
    TestAchievements fresh;
    e.call(fresh);
    EXPECT_EQ(CountersOf(fresh), e.after) << e.what;
  }
}

TEST_F(KL3AchievementsTest, TheLargestMatchAndScoreStayWhileTheTotalGrowsByEveryAddition) {
  ReachCountingLevel();
  KL3Achievements& a = *achievements;
  // The largest value comes in the middle, so neither keeping the first nor keeping the last would
  // pass: 4, 7, 3 must give 7.
  for (int32_t n : {4, 7, 3}) a.CountMaxMatchLength(n);
  EXPECT_EQ(a.GetCounter("max_match_length"), 7);
  for (int32_t score : {900, 1500, 1200}) a.CountMaxScore(score);
  EXPECT_EQ(a.GetCounter("max_score"), 1500);
  // The same 60 twice has to count twice: 30 + 60 + 60 = 150.
  for (int32_t points : {30, 60, 60}) a.CountTotalScore(points);
  EXPECT_EQ(a.GetCounter("total_score"), 150);
}

TEST_F(KL3AchievementsTest, AWonLevelAndARevealedRegionCountBelowTheUnlockLevelAndLeaveTheirMessages) {
  KL3Achievements& a = *achievements;
  ASSERT_LT(KL3Utils::GetProgressLevel(), 9);
  // The exact list is compared at the end, so it has to start empty.
  Current().Messages.clear();
  a.OnLevelComplete(1, 0, 4200);
  // Winning level 1 again leaves the count of unique levels at 1, but it still leaves its two
  // messages with the new score.
  a.OnLevelComplete(1, 0, 5100);
  EXPECT_TRUE(a.IsKeywordSet("lvl_1_complete"));
  EXPECT_EQ(a.GetCounter(KL3Achievements::kUniqueLevels), 1) << "the same level twice";
  EXPECT_TRUE(a.IsTriggered("first_victory", 1));
  a.OnLevelComplete(2, 0, 300);
  EXPECT_EQ(a.GetCounter(KL3Achievements::kUniqueLevels), 2);
  // Level 0 sets no keyword and adds no unique level, yet its two messages are written all the
  // same and appear in the list below.
  a.OnLevelComplete(0, 0, 10);
  EXPECT_EQ(a.GetCounter(KL3Achievements::kUniqueLevels), 2) << "no level 0";
  EXPECT_FALSE(a.IsKeywordSet("lvl_0_complete"));

  // Fernhollow's gate leads into the Ashmire.
  a.OnRegionUnlocked("fernhollow");
  // The region's keyword is set and the achievement waiting for it is triggered within the same
  // call, with no tick in between.
  EXPECT_TRUE(a.IsKeywordSet("region_unlocked_fernhollow"));
  EXPECT_TRUE(a.IsTriggered("ashmire_reached", 1));

  // Two messages for each won level (the type 3 one with its score), one for
  // each unlock, whatever the progress.
  std::vector<std::string> messages;
  // Each message is flattened to type:achievement:level:score, with an empty name or -1 for a
  // field it lacks. "0::1:4200" is a type 0 message for level 1 with 4200 points, and "3::-1:4200"
  // is the type 3 one, which carries no level.
  for (const auto& m : Current().Messages) {
    const num::ParamSet::ParamSetData* name = m->Set.Find("achievement");
    messages.push_back(std::to_string(m->Type) + ":" + (name ? name->m_String : "") + ":" +
                       std::to_string(m->Set.GetInt("level", -1)) + ":" + std::to_string(m->Set.GetInt("score", -1)));
  }
  // The order matters too: the unlock of first_victory comes ahead of the two messages of the win
  // that caused it, so the triggers run before the win itself is noted.
  EXPECT_EQ(messages, (std::vector<std::string>{"2:first_victory:-1:-1", "0::1:4200", "3::-1:4200", "0::1:5100",
                                                "3::-1:5100", "0::2:300", "3::-1:300", "0::0:10", "3::-1:10",
                                                "2:ashmire_reached:-1:-1"}));
  EXPECT_TRUE(Current().SaveNeeded);
}

TEST_F(KL3AchievementsTest, UnlocksAreAnnouncedByTierAndNeverThroughTheEnginesPopup) {
  ReachCountingLevel();
  KL3NotificationManager& notices = achievements->notices;
  // The tenth match reaches the first tier, which must queue exactly one notice.
  for (int i = 0; i < 10; ++i) achievements->CountMatch();
  ASSERT_EQ(notices.GetQueue().size(), 1u);
  const KL3NotificationDesc& first = notices.GetQueue().back();
  EXPECT_EQ(first.m_Kind, 4);
  EXPECT_EQ(first.m_HeaderKey, "ACH_MATCH_MAKER");
  EXPECT_EQ(first.m_BodyKey, "ACH_MATCH_MAKER_BODY");
  EXPECT_EQ(first.m_Icon, "ach_match");
  EXPECT_FALSE(first.m_Unique);

  // Counting on from 10 to 500 passes two more tiers, so the queue grows from one notice to three.
  // The first tier uses the plain text keys and icon, while the third adds its number to the
  // header, the body and the icon.
  for (int i = 10; i < 500; ++i) achievements->CountMatch();
  ASSERT_EQ(notices.GetQueue().size(), 3u);
  EXPECT_EQ(notices.GetQueue()[1].m_HeaderKey, "ACH_MATCH_MAKER_2");
  const KL3NotificationDesc& third = notices.GetQueue().back();
  EXPECT_EQ(third.m_HeaderKey, "ACH_MATCH_MAKER_3");
  EXPECT_EQ(third.m_BodyKey, "ACH_MATCH_MAKER_BODY_3");
  EXPECT_EQ(third.m_Icon, "ach_match_3");

  // An icon with variants names its unlocked picture.
  achievements->SetKeyword("played");
  // This achievement's icon comes out with "_on" at its end, unlike the tier numbers above.
  EXPECT_EQ(notices.GetQueue().back().m_Icon, "ach_steps_on");

  // The engine's popup stays closed however long the game runs.
  for (int i = 0; i < 30; ++i) {
    achievements->Tick(0.1f);
    gameflow::UIPopupManager::Instance().Tick(0.1f);
  }
  ASSERT_NE(achievements->GetUnlockPopup(), nullptr);
  EXPECT_FALSE(achievements->GetUnlockPopup()->IsOnScreen());
  // The unlock level is the highest tier reached, 3 after 500 matches.
  EXPECT_EQ(achievements->GetUnlockLevel(AchievementData::Instance().Find("match_maker"), nullptr), 3);
}

// ---- the special tokens, read from blocks ----

class HorLine : public KL3Block {
 public:
  using KL3Block::KL3Block;
  // Each of the four block classes answers yes to one query of its own, so the counting code sees
  // a single special kind in each token.
  bool IsClearHorLine() const override { return true; }
};
class VertLine : public KL3Block {
 public:
  using KL3Block::KL3Block;
  // A vertical line counts as a slash just like a horizontal one; having both lets the pairs below
  // mix the two directions.
  bool IsClearVertLine() const override { return true; }
};
class Bomb : public KL3Block {
 public:
  using KL3Block::KL3Block;
  bool IsColorBomb() const override { return true; }
};
class Wild : public KL3Block {
 public:
  using KL3Block::KL3Block;
  bool IsWildcard() const override { return true; }
};

class TokenCountTest : public blocktest::BlockBoardTest {
 protected:
  void SetUp() override {
    BlockBoardTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // code would go on with a board that was not built.
    if (HasFatalFailure()) return;
    for (const char* file : {"infos/achievements.lua", "infos/achievementtriggers.lua"}) {
      m_Dir.Write(file, testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/" + file));
    }
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    // The engine's plain test store stands in for the game's save here, which is why no game
    // progress is available to the counters.
    m_Host.m_Store = &m_Store;
    m_Store.m_Header.m_CurrentProfile = 0;
    // Without a save the progress is 1: the counters move from there.
    host.m_Constants.UNLOCK_ACH_LEVEL.SetFloat(1.0f);
    // Row 0: a horizontal and a vertical line, a bomb, a wildcard and a plain token.
    MakeRows({"bgryp", "bgryp"});
    // The keys are the letters used in the tables below: h and v for the lines, b for the bomb, w
    // for the wildcard and a dot for the plain token, each in its own column of row 0.
    tokens['h'] = PutKind<HorLine>("clear_hor_line_blue", 0, 0);
    tokens['v'] = PutKind<VertLine>("clear_vert_line_green", 1, 0);
    tokens['b'] = PutKind<Bomb>("color_bomb_red", 2, 0);
    tokens['w'] = PutKind<Wild>("wild", 3, 0);
    tokens['.'] = At(4, 0);
  }

  void TearDown() override {
    // The host must let go of the store before the fixture's members are destroyed, since m_Store,
    // declared last, goes before m_Host.
    m_Host.m_Store = nullptr;
    for (const char* file : {"infos/achievements.lua", "infos/achievementtriggers.lua"}) std::filesystem::remove(m_Dir / file);
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    BlockBoardTest::TearDown();
  }

  // Looked up with operator[], which adds a null pointer for an unknown letter, so the tables may
  // use no letter that SetUp has not filled.
  std::map<char, KL3Block*> tokens;
  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
};

TEST_F(TokenCountTest, EachFiredTokenAndEachPairRaisesItsOwnCounters) {
  // The plain token is the one taken from the board rather than placed by PutKind, so it is
  // checked before the loops dereference it.
  ASSERT_TRUE(tokens['.'] != nullptr);
  struct Fired {
    char token;
    std::map<std::string, int32_t> after;
  };
  for (const Fired& f : std::vector<Fired>{{'h', {{"slash_token_used", 1}}},
                                           {'v', {{"slash_token_used", 1}}},
                                           {'b', {{"bomb_token_used", 1}}},
                                           {'w', {{"wild_token_used", 1}}},
                                           {'.', {}}}) {
    KL3Achievements a;
    a.CountTokenFired(*tokens[f.token]);
    EXPECT_EQ(CountersOf(a), f.after) << f.token;
  }

  // A token triggered by the special it met.
  struct Pair {
    char token;
    char by;
    std::map<std::string, int32_t> after;
  };
  // The first letter is the token triggered, the second the one that triggered it. A pair of
  // different kinds counts from one side: b by h raises combo_slash_bomb but h by b nothing, and w
  // by b raises combo_bomb_wild but b by w nothing. So two specials that set each other off are
  // not counted twice. A triggered wildcard also counts as used, even when a plain token triggers
  // it; lines and bombs do not.
  const std::vector<Pair> pairs = {
      {'h', 'v', {{"combo_slash_slash", 1}}},
      {'v', 'h', {{"combo_slash_slash", 1}}},
      {'h', 'b', {}},
      {'b', 'h', {{"combo_slash_bomb", 1}}},
      {'b', 'v', {{"combo_slash_bomb", 1}}},
      {'b', 'b', {{"combo_bomb_bomb", 1}}},
      {'b', 'w', {}},
      {'w', 'h', {{"wild_token_used", 1}, {"combo_slash_wild", 1}}},
      {'w', 'b', {{"wild_token_used", 1}, {"combo_bomb_wild", 1}}},
      {'w', 'w', {{"wild_token_used", 1}, {"combo_wild_wild", 1}}},
      {'w', '.', {{"wild_token_used", 1}}},
      {'.', 'b', {}},
  };
  for (const Pair& p : pairs) {
    KL3Achievements a;
    a.CountTokenTriggered(*tokens[p.token], *tokens[p.by]);
    EXPECT_EQ(CountersOf(a), p.after) << p.token << " by " << p.by;
  }
}

TEST_F(TokenCountTest, EveryPairOnceUnlocksTheComboArtist) {
  KL3Achievements a;
  // These five pairs cover slash with slash, bomb and wildcard, then bomb with bomb and wildcard.
  // The two wildcards are held back, so the achievement must stay locked until that sixth
  // combination arrives.
  const std::vector<std::pair<char, char>> pairs = {{'h', 'v'}, {'b', 'h'}, {'w', 'v'}, {'b', 'b'}, {'w', 'b'}};
  for (const auto& [token, by] : pairs) a.CountTokenTriggered(*tokens[token], *tokens[by]);
  EXPECT_FALSE(a.IsTriggered("combo_artist", 1));
  a.CountTokenTriggered(*tokens['w'], *tokens['w']);
  EXPECT_TRUE(a.IsTriggered("combo_artist", 1));
}

}  // namespace
