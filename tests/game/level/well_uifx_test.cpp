// The in-level display: stars against the level's star scores, the scoring
// of matches and tiles, the star bar, the turns counter with its last-turns
// countdown, the level's end and the values the board hands over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/level_result_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/level/level_sound_recording.h"

namespace {

using tiletest::TilesTest;

// Calls the display as the board would and reads back score, stars, queue, widgets and popups.
// Plain rules are checked on a bare display over the fixture's board; WithScreen() adds panel
// files for tests that look at widgets. Score values and star scores are written and loaded in
// SetUp(), before any display exists. Time moves only through Frames(), so without it queued items
// and floating numbers stay where they were put. Tests that need a save or achievements attach
// local hosts and detach them before they end.
std::vector<std::string>& Played() { return kl3test::LevelSoundRecording::Names(); }

// The expected points below are products of these values: a swap that matches three blocks gives 3
// x 10 = 30.
constexpr const char* kScores = R"(Score = {
  { Event = "BlockDestroyed", Score = 10 }, { Event = "Match4Multiplier", Score = 1.5 },
  { Event = "Match5Multiplier", Score = 2 }, { Event = "Match6Multiplier", Score = 2.5 },
  { Event = "Match7Multiplier", Score = 3 }, { Event = "Match8Multiplier", Score = 3.5 },
  { Event = "Match9Multiplier", Score = 4 }, { Event = "ChainMultiplier", Score = 1.25 },
  { Event = "SpecialTokenMultiplier", Score = 2 }, { Event = "TurnsLeft", Score = 250 },
  { Event = "TileDestroyed", Score = 50 }, { Event = "IceDestroyed", Score = 40 },
  { Event = "WebDestroyed", Score = 30 }, { Event = "OozeDestroyed", Score = 60 },
})";

// The display's named children, the bar 0.5 high on a 1000 x 500 screen.
constexpr const char* kScreen = R"(Panel = { Name = "game_screen", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
  { Name = "score_progress", Type = "progress", Pos = { 0.02, 0.1 }, Size = { 0.03, 0.5 }, ProgressType = "vert",
    Children = {
      { Name = "score_1star_bg", Pos = { 0, 0 }, Size = { 0.04, 0.04 } },
      { Name = "score_2star_bg", Pos = { 0, 0 }, Size = { 0.04, 0.04 } },
      { Name = "Score_1Star", Pos = { 0, 0 }, Size = { 0.04, 0.04 } },
      { Name = "Score_2Star", Pos = { 0, 0 }, Size = { 0.04, 0.04 } },
      { Name = "Score_3Star", Pos = { 0, 0 }, Size = { 0.04, 0.04 } } } },
  { Name = "score_txt", Pos = { 0, 0 }, Size = { 0.2, 0.05 }, Text = "0", Localize = false },
  { Name = "turns_left", Type = "progress", Pos = { 0.8, 0 }, Size = { 0.1, 0.1 }, ProgressType = "fade" },
} })";

// One child for each of the last five turns. The countdown test gets nothing queued at 6 turns and
// one popup each at 5 and 4.
constexpr const char* kCountdown = R"(Panel = { Name = "countdown", Pos = { 0.3, 0.3 }, Size = { 0.3, 0.3 }, Children = {
  { Name = "1_turns", Pos = { 0, 0 }, Size = { 0.1, 0.1 } }, { Name = "2_turns", Pos = { 0, 0 }, Size = { 0.1, 0.1 } },
  { Name = "3_turns", Pos = { 0, 0 }, Size = { 0.1, 0.1 } }, { Name = "4_turns", Pos = { 0, 0 }, Size = { 0.1, 0.1 } },
  { Name = "5_turns", Pos = { 0, 0 }, Size = { 0.1, 0.1 } } } })";

constexpr const char* kDefeat =
    R"(Panel = { Name = "defeat", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
  { Name = "title", Pos = { 0.3, 0.3 }, Size = { 0.3, 0.1 } } } })";

// Level 2 is the one level with info, its stars at 100, 200 and 400 points. Tests use 9 as a level
// without info.
class WellUIFXTest : public TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "ui");
    m_Dir.Write("infos/leveldata.lua",
                "LevelData = { { ID = 2, Score1Star = 100, Score2Star = 200, Score3Star = 400 } }");
    KL3LevelData::Instance().LoadData();
    m_Dir.Write("infos/data_scores.lua", kScores);
    KL3ScoringData::Instance().LoadData();
    m_Sounds = std::make_unique<kl3test::LevelSoundRecording>();
    MakeBoard(3, 3);
  }
  void TearDown() override {
    // The blocks' visuals hold pictures of the resources, which the base lets go of.
    m_Blocks.clear();
    // The display holds widgets of the panels, so it goes before the panels are removed.
    display.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    m_Sounds.reset();
    TilesTest::TearDown();
  }

  // The display with the named children of the in-level screen and its two popups.
  KL3WellUIFX& WithScreen(int32_t level) {
    m_Dir.Write("ui/game_screen.ui", kScreen);
    m_Dir.Write("ui/countdown.ui", kCountdown);
    m_Dir.Write("ui/defeat.ui", kDefeat);
    // Set before the display is built: the star bar is already placed, or hidden, when the
    // constructor returns.
    board->m_LevelID = level;
    display = std::make_unique<KL3WellUIFX>(board.get());
    EXPECT_NE(display->GetRoot(), nullptr);
    return *display;
  }
  // n blocks of red, marked as the player's swap or as cleared by a special token.
  std::vector<wx::WXBlock*> Blocks(int32_t n, bool swapped, int32_t bySpecial) {
    std::vector<wx::WXBlock*> out;
    for (int32_t i = 0; i < n; ++i) {
      auto* block = static_cast<KL3Block*>(Block("token_red"));
      block->m_Position = math::Vec2(static_cast<float>(i) * 10.0f, 0.0f);
      // The swap mark goes to the first block alone, while the special mark covers the first
      // bySpecial blocks: Blocks(4, true, 2) marks block 0 with both and block 1 as cleared by a
      // special.
      block->m_IsSwapSource = swapped && i == 0;
      block->m_ClearedBySpecial = i < bySpecial;
      // The fixture keeps ownership; the returned pointers stay valid until TearDown() empties the
      // list.
      m_Blocks.emplace_back(block);
      out.push_back(block);
    }
    return out;
  }
  // The display runs first and the popup manager second in each frame, so a popup the display
  // starts is ticked in the same frame.
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
      display->Tick(1.0f / 60.0f);
      gameflow::UIPopupManager::Instance().Tick(1.0f / 60.0f);
    }
  }
  ui::UIWidget* Child(const char* name) { return display->GetRoot()->FindChild(name); }
  // A save in the test's folder loaded through the store; the caller clears the host's store.
  KL3Save* OpenSave(rmstest::TestHost& saves, KL3GameRMS& store) {
    saves.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(saves.m_Folder);
    saves.m_FileName = "Player.Save";
    saves.m_Store = &store;
    // The host has folder, file name and store by now; the current save is asked for after this
    // call.
    store.Load();
    return KL3Save::GetCurrent();
  }

  // Members are destroyed after TearDown() has run, too late for the base's cleanup, so TearDown()
  // resets these three itself.
  std::unique_ptr<KL3WellUIFX> display;
  std::vector<std::unique_ptr<wx::WXBlock>> m_Blocks;
  std::unique_ptr<kl3test::LevelSoundRecording> m_Sounds;
};

TEST_F(WellUIFXTest, StarsCountFromEachThreshold) {
  board->m_LevelID = 2;
  KL3WellUIFX plain(board.get());
  // Both sides of each threshold: one point below still gives the lower count, the exact score
  // gives the star.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 0},   {99, 0},  {100, 1}, {199, 1},
                                                          {200, 2}, {399, 2}, {400, 3}, {5000, 3}};
  for (const auto& [score, stars] : cases) {
    // AddScore() adds to the running score, so each case has to start from 0 again.
    plain.m_Score = 0;
    plain.AddScore(score, false);
    EXPECT_EQ(plain.GetStarCount(), stars) << score;
  }
  // The new level is set before the second display is made, which then finds no star scores to
  // compare with.
  board->m_LevelID = 9;
  KL3WellUIFX unknown(board.get());
  unknown.AddScore(1000, true);
  EXPECT_EQ(unknown.GetStarCount(), 0) << "no level info";
}

TEST_F(WellUIFXTest, MatchesScoreBySizeCascadeAndSpecials) {
  struct Case {
    int32_t n;
    bool swapped;
    int32_t bySpecial;
    bool special;
    int32_t points;
    std::string sound;  // a prefix for the random combo sounds
    size_t words;
  };
  // The base is blocks x 10 x the size's multiplier: 4 give 4 x 10 x 1.5 = 60, 6 give 6 x 10 x 2.5
  // = 150 and 12 give 12 x 10 x 4 = 480. The cascade factor applies to the unswapped match alone:
  // 30 x 1.25 = 37.5 becomes 37.
  const std::vector<Case> cases = {
      {3, true, 0, false, 30, "token_clear_1", 0},    // the player's swap
      {3, false, 0, false, 37, "token_combo_", 0},    // a cascade: x 1.25, truncated
      {4, true, 2, false, 90, "token_clear_2", 1},    // 60 + (2 - 1) x 15 x 2, "awesome"
      {12, true, 0, false, 480, "token_clear_5", 1},  // 9 and more: Match9Multiplier, "superfresh"
      {6, true, 0, true, 150, "token_combo_", 0},     // made by a special token: no word
  };
  KL3WellUIFX& hud = WithScreen(2);
  for (const Case& c : cases) {
    // One display serves the whole table, so score and queue are compared with their values before
    // the match.
    const int32_t before = hud.GetScore();
    const size_t queued = hud.GetTimedQueue().GetWaitingCount();
    Played().clear();
    hud.OnMatch(Blocks(c.n, c.swapped, c.bySpecial), c.special);
    EXPECT_EQ(hud.GetScore() - before, c.points) << c.n;
    ASSERT_EQ(Played().size(), 1u) << c.n;
    // rfind() from position 0 is a starts-with test, as the combo sounds end in a random number.
    EXPECT_EQ(Played()[0].rfind(c.sound, 0), 0u) << Played()[0];
    if (c.sound == "token_combo_") {
      // Reads the number behind the prefix; a name without one would give 0 and fail the range.
      const int32_t pick = std::atoi(Played()[0].c_str() + c.sound.size());
      EXPECT_TRUE(pick >= 1 && pick <= 5) << Played()[0];
    }
    EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount() - queued, c.words) << c.n;
  }
  ASSERT_NE(hud.GetEffectMan(), nullptr);
  // The display was never ticked, so no number has left the waiting list.
  EXPECT_EQ(hud.GetEffectMan()->GetWaitingCount(), cases.size()) << "one floating number a match";
}

TEST_F(WellUIFXTest, ClearedTilesScoreByTheirCover) {
  KL3WellUIFX hud(board.get());
  KL3Tile& tile = Tile(0, 0);
  wx::WXBlock* block = Blocks(1, true, 0)[0];
  // Gives the points of a single clear, whatever the score was before.
  const auto scored = [&](KL3Tile* t) {
    const int32_t before = hud.GetScore();
    hud.OnTileCleared(t, block);
    return hud.GetScore() - before;
  };
  EXPECT_EQ(scored(&tile), 50);
  // The cover's score replaces the plain 50 and is not added to it: ice gives 40, not 90.
  tile.SetIce(true);
  EXPECT_EQ(scored(&tile), 40);
  // Each cover comes off before the next goes on, so a result belongs to a single cover.
  tile.SetIce(false);
  tile.SetWeb(true);
  EXPECT_EQ(scored(&tile), 30);
  tile.SetWeb(false);
  tile.SetOoze(true);
  EXPECT_EQ(scored(&tile), 60);
  // A null tile is accepted and scores nothing.
  EXPECT_EQ(scored(nullptr), 0);
}

TEST_F(WellUIFXTest, StarBarPlacesThresholdsAndShowsStarsFromTheirScore) {
  KL3WellUIFX& hud = WithScreen(2);
  auto* bar = dynamic_cast<ui::UIProgress*>(Child("score_progress"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  const float height = bar->GetSize().y;
  const ui::UIWidget* one = Child("score_1star_bg");
  const ui::UIWidget* two = Child("score_2star_bg");
  // A mark sits at its share of the three-star score, measured from the bottom: 100 / 400 = 0.25
  // up is 0.75 of the height from the top, and 200 / 400 is the middle. Half the icon's height is
  // taken off to centre it there.
  EXPECT_NEAR(one->GetLocalPos().y, 0.75f * height - one->GetSize().y * 0.5f, 0.01f);
  EXPECT_NEAR(two->GetLocalPos().y, 0.5f * height - two->GetSize().y * 0.5f, 0.01f);
  // With a score of 0 the progress is 1 and not 0.
  EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);

  hud.IncreaseScore(200);
  EXPECT_TRUE(Child("Score_1Star")->IsVisible());
  EXPECT_TRUE(Child("Score_2Star")->IsVisible()) << "a score equal to the threshold shows its star";
  EXPECT_FALSE(Child("Score_3Star")->IsVisible());
  EXPECT_EQ(hud.GetStarCount(), 2) << "and counts it";

  // Destroyed first, because the assignment in WithScreen() would otherwise build the new display
  // while the old one still exists.
  display.reset();
  WithScreen(9);
  EXPECT_FALSE(Child("score_progress")->IsVisible()) << "a level without info hides the bar";
}

TEST_F(WellUIFXTest, LastTurnsQueueCountdownsShownOneAfterAnother) {
  KL3WellUIFX& hud = WithScreen(2);
  auto* turns = dynamic_cast<ui::UIProgress*>(Child("turns_left"));
  ASSERT_NE(turns, nullptr);
  hud.SetTurnsLeft(6, 20, false);
  EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount(), 0u);
  hud.SetTurnsLeft(5, 20, true);
  hud.SetTurnsLeft(4, 20, true);
  // Both wait, since the queue takes up an item only when the display ticks.
  EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount(), 2u);
  Frames(0.1f);
  ASSERT_NE(hud.GetTimedQueue().GetCurrentPopup(), nullptr);
  EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount(), 1u) << "the second waits for the first";
  // At 1.6 s in all the first countdown still holds the queue; the next second brings 2.6 s, by
  // which time the second has been taken up.
  Frames(1.5f);
  EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount(), 1u);
  Frames(1.0f);
  EXPECT_EQ(hud.GetTimedQueue().GetWaitingCount(), 0u) << "shown once the first's time ran out";
  EXPECT_TRUE(hud.IsTurnsPulsing()) << "below MOVES_LEFT_BOUNCE the counter keeps pulsing";

  // The stored count is clamped to 0, but the bar is worked out from the raw value: 1 - (-3 / 20)
  // = 1.15, which the bar limits to 1.
  hud.SetTurnsLeft(-3, 20, false);
  EXPECT_EQ(hud.GetTurnsLeft(), 0);
  EXPECT_FLOAT_EQ(hud.GetTurnsCounter().m_Value, 0.0f) << "shown as 0";
  EXPECT_FLOAT_EQ(turns->GetProgress(), 1.0f) << "from the value as given, 1.15, held full by the bar";
  hud.SetTurnsLeft(3, 0, false);
  EXPECT_FLOAT_EQ(turns->GetProgress(), 0.0f) << "no total: no division";
}

TEST_F(WellUIFXTest, DefeatShowsItsPopupOnceAndAClickOpensTheResultScreenOnce) {
  rmstest::TestHost host;
  KL3GameRMS store;
  KL3Save* save = OpenSave(host, store);
  ASSERT_NE(save, nullptr);
  // Makes sure that level 2 has a record in the save before the defeat is counted in it.
  save->GetOrCreateLevelData(2);

  KL3WellUIFX& hud = WithScreen(2);
  hud.ShowDefeat();
  EXPECT_EQ(hud.GetResultKind(), KL3WellUIFX::kResultDefeat);
  ASSERT_NE(hud.GetResultPopup(), nullptr);
  EXPECT_TRUE(hud.IsInputBlocked());
  // The popup of the first call is still up, so this one must change neither the popup nor the
  // attempts.
  hud.ShowDefeat();
  LevelData* level = save->GetOrCreateLevelData(2);
  EXPECT_EQ(level->GetFailedAttempts(), 1) << "a second defeat while the popup shows is ignored";
  EXPECT_EQ(level->GetState(), static_cast<int32_t>(eLevelState::Played));

  Frames(0.5f);
  hud.CloseResultPopup();  // the player's click
  EXPECT_EQ(hud.GetLevelResultUI()->GetShowCount(), 1);
  EXPECT_FALSE(hud.GetLevelResultUI()->WasVictory());
  // Long enough for the defeat popup's own timer to run out; the click has already opened the
  // result screen, and it must not open twice.
  Frames(4.0f);
  EXPECT_EQ(hud.GetLevelResultUI()->GetShowCount(), 1) << "the timer then finds no popup";
  EXPECT_FALSE(hud.IsInputBlocked());

  // 250 lies between 200 and 400, hence two stars. The victory goes to the same record as the
  // defeat, whose Played state of 1 rises to 3.
  hud.IncreaseScore(250);
  hud.ShowVictory();
  EXPECT_EQ(level->GetSuccessAttempts(), 1);
  EXPECT_EQ(level->GetState(), 1 + 2) << "played, raised by two stars";
  EXPECT_EQ(level->GetHighscore(), 250);
  EXPECT_TRUE(hud.GetLevelResultUI()->WasVictory());
  // The store was declared after the host and is destroyed before it, so the host has to let go of
  // the pointer here.
  host.m_Store = nullptr;
}

TEST_F(WellUIFXTest, TurnsClampAtZeroAndACastEmptiesTheFirstSlotHoldingItsSpell) {
  KL3WellUIFX plain(board.get());
  EXPECT_EQ(plain.GetTurnsLeft(), 10);
  plain.SetTurnsLeft(-3, 20, false);
  EXPECT_EQ(plain.GetTurnsLeft(), 0);

  KL3SpellInfo ember, tide;
  // Ember sits in slots 1 and 3 and tide in slot 0, so the test can tell the first holder of a
  // spell from the armed slot.
  KL3SpellInfo* held[KL3WellUIFX::kSpellSlots] = {&tide, &ember, nullptr, &ember, nullptr, nullptr};
  for (size_t i = 0; i < plain.m_SpellSlots.size(); ++i) {
    plain.m_SpellSlots[i].m_Spell = held[i];
    plain.m_SpellSlots[i].m_Charge = plain.m_SpellSlots[i].m_ShownCharge = 100.0f;
  }
  // Slot 3 is armed, yet the cast looks its spell up from the front and empties slot 1.
  plain.m_SelectedSlot = 3;
  plain.OnSpellCast(&ember);
  EXPECT_FALSE(plain.HasSelectedSpell());
  EXPECT_EQ(plain.m_SpellSlots[1].m_Charge, 0.0f);
  EXPECT_EQ(plain.m_SpellSlots[1].m_ShownCharge, 0.0f);
  EXPECT_EQ(plain.m_SpellSlots[1].m_Spell, &ember) << "the slot keeps its spell to charge again";
  EXPECT_EQ(plain.m_SpellSlots[3].m_Charge, 100.0f) << "only the first slot holding it";
  plain.m_SelectedSlot = 0;
  EXPECT_EQ(plain.GetSelectedSpell(), &tide);
  KL3SpellInfo other;
  // No slot matches this address, so no charge changes; the armed slot 0 is dropped all the same.
  plain.OnSpellCast(&other);
  EXPECT_FALSE(plain.HasSelectedSpell()) << "a spell no slot holds only drops the armed slot";
  EXPECT_EQ(plain.m_SpellSlots[0].m_Charge, 100.0f);
}

}  // namespace

namespace {

// The board's constants with game counters that move from the first level on.
class StatsHost : public tiletest::ConstantsHost {
 public:
  // A threshold of 1 lets the counters move on level 2, which the test plays.
  StatsHost() { m_Constants.UNLOCK_ACH_LEVEL.SetFloat(1.0f); }
  Achievements* GetStandInAchievements() override { return &m_Achievements; }
  KL3Achievements m_Achievements;
};

}  // namespace

TEST_F(WellUIFXTest, ScoreAndVictoryFeedTheGameCounters) {
  // The counters are kept per profile of the save.
  rmstest::TestHost saves;
  KL3GameRMS store;
  ASSERT_NE(OpenSave(saves, store), nullptr);
  StatsHost stats;
  // Replaces the fixture's own host; KL3Achievements::Get() then finds the object inside stats, as
  // the next line confirms.
  KL3Utils::SetHost(&stats);
  ASSERT_EQ(KL3Achievements::Get(), &stats.m_Achievements);
  KL3WellUIFX& hud = WithScreen(2);
  hud.IncreaseScore(120);
  hud.IncreaseScore(30);
  // The best follows the running score, 120 + 30 = 150, and not the largest single gain.
  EXPECT_EQ(stats.m_Achievements.GetCounter("max_score"), 150);
  EXPECT_EQ(stats.m_Achievements.GetCounter("total_score"), 150);

  // A later, lower level run keeps the best and adds to the total.
  display.reset();
  KL3WellUIFX& again = WithScreen(2);
  // 40 stays below the best of 150, while the total grows to 150 + 40 = 190 across the two
  // displays.
  again.IncreaseScore(40);
  EXPECT_EQ(stats.m_Achievements.GetCounter("max_score"), 150);
  EXPECT_EQ(stats.m_Achievements.GetCounter("total_score"), 190);

  EXPECT_FALSE(stats.m_Achievements.IsKeywordSet("lvl_2_complete"));
  again.ShowVictory();
  EXPECT_TRUE(stats.m_Achievements.IsKeywordSet("lvl_2_complete"));
  // The win on level 2 is the first one in this save, so one level is counted.
  EXPECT_EQ(stats.m_Achievements.GetCounter(KL3Achievements::kUniqueLevels), 1);
  display.reset();
  // stats is local to this test, so the fixture's host goes back in before it is destroyed; the
  // display is already gone by then.
  KL3Utils::SetHost(&host);
  saves.m_Store = nullptr;
}
