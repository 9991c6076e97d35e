// The game's cheat board: nothing at all without cheats, its twelve groups
// in order, the level list (levels without a file left out, twins both
// listed, a choice started in play or from another screen, a refill after
// "reload scripts") and the commands, each checked through the save, the
// board, the display or the constants it changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/game_state.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/editor/game_cheats.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/script/script_constants.h"
#include "engine/ui/ui_manager.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/well_fixture.h"
#include "tests/gameflow/cheat_panel_support.h"
#include "tests/util/log_capture.h"

namespace {

using gameflow::GameCheatManager;

// A screen to start levels from.
class MenuState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void BeforeEnter() override {}
};

// Sets up a real game state, save store and key input over small level files, so a cheat runs from
// its label to its effect. A test calls Build, usually Play, then Press with a group and the label
// currently shown. Build is left to the test because some change the cheat permission or the data
// files first.
class CheatsTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    // The base fixture's fatal assertions do not leave this function by themselves.
    if (HasFatalFailure()) return;
    m_Keys = std::make_unique<cheattest::CheatSurroundings>();
    ASSERT_TRUE(m_Keys->m_WindowMade);
    m_Saves.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(m_Saves.m_Folder);
    m_Saves.m_FileName = "Player.Save";
    // The host keeps a pointer to the fixture's store, and loading the store then provides the
    // current save the assertion below needs.
    m_Saves.m_Store = &m_Store;
    m_Store.Load();
    ASSERT_NE(KL3Save::GetCurrent(), nullptr);

    WriteBoardFile("levels/plain.lua", 4, 4);
    WriteBoardFile("levels/twin.lua", 4, 4);
    // The file name is in lower case and ends in .luac, while level 4 names "levels/Compiled.lua".
    // Finding it takes both the compiled extension and a lookup that ignores case.
    m_Dir.Write("levels/compiled.luac", "-- compiled stand-in\n");
    // Level 1 has a limit of 5 turns and a first star at 500, which the turn and score tests count
    // on. Level 2 has a lose condition without turns. Level 3 names a file that is not written,
    // and levels 5 and 6 have names that differ only in case.
    WriteLevels(
        "{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", LoseCon = \"turns[5]\", "
        "Score1Star = 500, blue = true, green = true, red = true, yellow = true },\n"
        "{ ID = 2, LevelName = \"Free\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", LoseCon = \"rec_lose\", "
        "blue = true, green = true, red = true, yellow = true },\n"
        "{ ID = 3, LevelName = \"Lost\", LevelFile = \"levels/missing.lua\", WinCon = \"rec\" },\n"
        "{ ID = 4, LevelName = \"Compiled\", LevelFile = \"levels/Compiled.lua\", WinCon = \"rec\" },\n"
        "{ ID = 5, LevelName = \"Twin\", LevelFile = \"levels/twin.lua\", WinCon = \"rec\" },\n"
        "{ ID = 6, LevelName = \"twin\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\" },");
    // Level 2 names "rec_lose", so the factory has to know it before that level is loaded.
    m_Kinds.Set(KL3ConditionFactory::Instance(), "rec_lose", &MakeRecording);
    m_Dir.Write("infos/gates.lua", "Gates = { { ID = 10 }, { ID = 20 } }\n");
    KL3GateData::Instance().LoadData();

    gameflow::GameFlowManager& flow = Flow();
    // Clears whatever states the flow still holds, so the two added below are the ones it finds by
    // name.
    flow.Shutdown();
    m_Game = new KL3GameState(nullptr);
    ASSERT_NE(flow.AddTransitionState(KL3GameState::kName, m_Game), nullptr);
    ASSERT_NE(flow.AddTransitionState("menu", new MenuState()), nullptr);
  }
  void TearDown() override {
    // The cheat board goes first, while the game flow, the panels and the key host it works with
    // still exist.
    m_Cheats.reset();
    Flow().Shutdown();
    ui::UIManager::Instance().RemoveAllPanels();
    // m_Store is declared after m_Saves and so is destroyed before it; clearing the pointer keeps
    // the host from referring to a store that is gone.
    m_Saves.m_Store = nullptr;
    m_Keys.reset();
    // The flag is global and would carry over into the next test.
    KL3Utils::SetUnlockAll(false);
    KL3GateData::Instance().GetRecords().Clear();
    WellTest::TearDown();
  }

  static gameflow::GameFlowManager& Flow() { return gameflow::GameFlowManager::Instance(); }
  KL3Save& Save() { return *KL3Save::GetCurrent(); }
  KL3GameConstants& Constants() { return wellHost.m_Constants; }

  // Replaces the board of an earlier call and keeps the new one in the fixture, where Command and
  // Press look for it.
  KL3GameCheats& Build() {
    m_Cheats = std::make_unique<KL3GameCheats>();
    m_Cheats->Build();
    return *m_Cheats;
  }
  // Finds a command by the label it shows now, asking each label function with the press flag
  // false so that the search triggers nothing. Labels can change with state, so a test passes the
  // text valid at that moment. A failed search reports itself and returns the shared empty
  // command, which keeps the reference valid.
  GameCheatManager::CheatCommand& Command(const char* group, const std::string& label) {
    static GameCheatManager::CheatCommand s_None;
    const GameCheatManager::CheatGroup* found = m_Cheats ? m_Cheats->FindGroup(group) : nullptr;
    EXPECT_NE(found, nullptr) << group;
    if (!found) return s_None;
    for (const auto& command : found->m_Commands) {
      std::string text;
      if (command->m_LabelFunc && command->m_LabelFunc(text, false, command->m_UserData) == label) return *command;
    }
    ADD_FAILURE() << "no command \"" << label << "\" in " << group;
    return s_None;
  }
  // The label a press returns.
  std::string Press(const char* group, const std::string& label) {
    GameCheatManager::CheatCommand& command = Command(group, label);
    std::string text;
    // Calls the same label function with the press flag true, which runs the command. Some
    // commands return the label from before the change and others the new one, and the tests rely
    // on that difference. An empty command gives an empty text.
    return command.m_LabelFunc ? command.m_LabelFunc(text, true, command.m_UserData) : text;
  }
  // Loads the level and puts it straight into play, since a new board need not start there. To
  // change to another level, a test first calls OnExit on the game state, because a level loads at
  // once only while no board exists.
  KL3Well& Play(int32_t level) {
    m_Game->SetLevel(level);
    KL3Well* well = m_Game->GetWell();
    EXPECT_NE(well, nullptr);
    well->SetGameState(eWellState::Play);
    return *well;
  }
  std::vector<std::string> Listed() { return m_Cheats->GetLevelSelect().m_Entries; }

  std::unique_ptr<cheattest::CheatSurroundings> m_Keys;
  rmstest::TestHost m_Saves;
  KL3GameRMS m_Store;
  KL3GameState* m_Game = nullptr;
  std::unique_ptr<KL3GameCheats> m_Cheats;
};

TEST_F(CheatsTest, WithoutCheatsCtrlCNeverOpensAndNoLabelIsAsked) {
  // Has to come before Build, which decides on the panel from this permission.
  m_Keys->m_Host.m_Allowed = false;
  KL3GameCheats& cheats = Build();
  EXPECT_EQ(cheats.GetPanel(), nullptr);
  m_Keys->CtrlC();
  // Five frames of 0.2 give a full second with the keys held, so a delayed opening would show as
  // well.
  for (int frame = 0; frame < 5; ++frame) cheats.Tick(0.2f);
  m_Keys->Release();
  EXPECT_FALSE(cheats.m_IsOpen);
  EXPECT_EQ(ui::UIManager::Instance().FindPanel(GameCheatManager::kPanelName), nullptr);
  for (const auto& group : cheats.GetGroups()) {
    // A label still at its initial text shows that the label function was not asked.
    for (const auto& command : group->m_Commands) EXPECT_EQ(command->m_Label, GameCheatManager::kNothingYet);
  }
}

TEST_F(CheatsTest, TwelveGroupsOf85CommandsInOrderOnAClosedBoard) {
  KL3GameCheats& cheats = Build();
  ASSERT_NE(cheats.GetPanel(), nullptr);
  EXPECT_FALSE(cheats.m_IsOpen);
  EXPECT_FALSE(cheats.GetPanel()->IsShown());
  EXPECT_EQ(cheats.GetPanel()->GetButtonImage(), "framework/dark.png");
  EXPECT_EQ(cheats.GetRows().size(), 10u);
  const std::vector<std::pair<std::string, size_t>> wanted = {
      {"language", 6}, {"profile", 15},        {"game", 14}, {"levels", 3},     {"debug", 12},    {"content", 7},
      {"character skins", 4}, {"server", 7}, {"ads", 7},   {"daily game", 3}, {"map tools", 3}, {"constants", 4}};
  // Fatal, because the loop below indexes the groups by the expected list.
  ASSERT_EQ(cheats.GetGroups().size(), wanted.size());
  size_t total = 0;
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(cheats.GetGroups()[i]->m_Name, wanted[i].first);
    EXPECT_EQ(cheats.GetGroups()[i]->m_Commands.size(), wanted[i].second) << wanted[i].first;
    total += cheats.GetGroups()[i]->m_Commands.size();
  }
  EXPECT_EQ(total, 85u);

  // Opened, the rows list the groups; the level list hides while it shows.
  cheats.GetLevelSelect().Show();
  m_Keys->CtrlC();
  // The key press is taken in by a tick without elapsed time; the later tick of 0.2 brings the
  // rows up to date.
  cheats.Tick(0.0f);
  m_Keys->Release();
  cheats.Tick(0.2f);
  EXPECT_TRUE(cheats.GetPanel()->IsShown());
  EXPECT_FALSE(cheats.GetLevelSelect().IsShown());
  EXPECT_EQ(cheattest::RowTexts(cheats)[0], "language");
  // Row 0 is the "language" group. Its six commands take the first of the ten rows, and the other
  // four must be blank rather than keep group names.
  cheattest::PressRow(cheats, 0);
  cheats.Tick(0.2f);
  EXPECT_EQ(cheattest::RowTexts(cheats),
            (std::vector<std::string>{"English", "French", "German", "Italian", "Spanish", "BRAZILIAN_PORTUGUESE", "",
                                      "", "", ""}));
}

TEST_F(CheatsTest, TheLevelListHoldsLevelsWithAFileOrItsCompiledFormOnceEach) {
  KL3GameCheats& cheats = Build();
  // The order is that of the level table. "Lost" is left out for want of a file, and both twins
  // stay because their entries differ.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Plain", "Free", "Compiled", "Twin", "twin"}));
  // The lookup ignores case and the first entry wins, so "TWIN" gives level 5 and not 6.
  EXPECT_EQ(cheats.GetLevelSelect().m_Levels.Find("TWIN")->m_ID, 5) << "either twin starts the first";
  ASSERT_EQ(cheats.GetLevelSelect().GetRows().size(), static_cast<size_t>(KL3LevelSelect::kRows));
  EXPECT_EQ(cheats.GetLevelSelect().GetRows()[0].m_Widget->GetText(), "Plain");
  EXPECT_FALSE(cheats.GetLevelSelect().IsShown());

  // Reloading the scripts with a board refills the list, each level once.
  Play(1);
  // Replaces the table while the old list is showing. Level 8 has no file, so two of the three new
  // entries must remain, and "Plain" must not appear twice.
  m_Dir.Write("infos/leveldata.lua",
              "LevelData = {\n"
              "{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\" },\n"
              "{ ID = 7, LevelName = \"Seventh\", LevelFile = \"levels/twin.lua\", WinCon = \"rec\" },\n"
              "{ ID = 8, LevelName = \"Gone\", LevelFile = \"levels/gone.lua\", WinCon = \"rec\" },\n}\n");
  EXPECT_EQ(Press("game", "reload scripts"), "reload scripts");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Plain", "Seventh"}));
  EXPECT_EQ(m_Game->GetPendingLevel(), 1) << "the level loads again on the next tick";
}

TEST_F(CheatsTest, ALevelChosenInPlayWaitsForTheNextTickAndFromTheMenuFadesToTheGame) {
  KL3GameCheats& cheats = Build();
  KL3LevelSelect& list = cheats.GetLevelSelect();
  // Sets the current state directly, without a transition, so the later check that none is running
  // says something about the choice alone.
  Flow().m_CurrentState = m_Game;
  KL3Well* first = &Play(1);
  list.Show();
  // The text matches level 6 exactly, yet level 5 is chosen, because the lookup ignores case and
  // meets "Twin" first.
  list.OnItemSelected("twin");
  EXPECT_EQ(m_Game->GetPendingLevel(), 5);
  EXPECT_EQ(m_Game->GetWell(), first) << "the board changes on the state's next tick";
  EXPECT_FALSE(Flow().m_Transitions.IsRunning());
  EXPECT_FALSE(list.IsShown());

  list.Show();
  // The list stays open and the pending level stays 5, so a bad name cannot undo an earlier
  // choice.
  list.OnItemSelected("Nowhere");
  EXPECT_TRUE(list.IsShown()) << "an unknown name changes nothing";
  EXPECT_EQ(m_Game->GetPendingLevel(), 5);

  Flow().m_CurrentState = Flow().FindState("menu");
  // Leaving the game state drops the board. With the menu as current state, this is the case where
  // a choice has to load the level itself and start the fade.
  m_Game->OnExit();
  ASSERT_EQ(m_Game->GetWell(), nullptr);
  list.OnItemSelected("Free");
  ASSERT_NE(m_Game->GetWell(), nullptr) << "without a board the level loads at once";
  EXPECT_EQ(m_Game->GetCurrentLevel(), 2);
  EXPECT_TRUE(Flow().m_Transitions.IsRunning());
  EXPECT_EQ(Flow().m_Transitions.m_Target, KL3GameState::kName);
}

TEST_F(CheatsTest, SelectLevelShowsTheListAndClosesTheBoard) {
  KL3GameCheats& cheats = Build();
  // Opened by hand, because only the closing is under test.
  cheats.m_IsOpen = true;
  EXPECT_EQ(Press("levels", "select level"), "select level");
  EXPECT_TRUE(cheats.GetLevelSelect().IsShown());
  EXPECT_FALSE(cheats.m_IsOpen);
  testutil::LogCapture log;
  EXPECT_EQ(Press("levels", "Big Bad level"), "Big Bad level");
  EXPECT_EQ(m_Game->GetWell(), nullptr) << "the sample has no level 221";
}

TEST_F(CheatsTest, ScoreCommandsActOnlyWhileTheLevelIsUndecided) {
  Build();
  // The reference belongs to the board in play and is good only as long as that board exists.
  KL3WellUIFX& display = *Play(1).GetUIFX();
  // A score other than 0 is needed for "remove score" to show an effect; "add score" then starts
  // from 0 and gives exactly 100000.
  display.IncreaseScore(700);
  EXPECT_EQ(Press("game", "remove score"), "remove score");
  EXPECT_EQ(display.GetScore(), 0);
  Press("game", "add score");
  EXPECT_EQ(display.GetScore(), 100000);

  // From here both commands must do nothing. Had either acted, the score would be 0, 100000 more,
  // or a mix of both.
  m_Game->GetWell()->SetGameState(eWellState::Won);
  Press("game", "remove score");
  Press("game", "add score");
  EXPECT_EQ(display.GetScore(), 100000) << "a finished level keeps its score";
}

TEST_F(CheatsTest, RefillSpellsFillsTheSlotsOfTheSixLogicsForFree) {
  m_Dir.Write("infos/power.lua",
              "Power = {\n"
              "  { Name = \"blaze\", Logic = \"Damage[2]\", Target = \"TILE\", Color = \"red\", ActivationCost = 100,"
              " IsDefault = true },\n"
              "  { Name = \"tide\", Logic = \"SwapBlocks\", Target = \"TILE\", Color = \"blue\", ActivationCost = 40,"
              " IsDefault = true },\n"
              "  { Name = \"oddity\", Logic = \"Glimmer\", Target = \"TILE\", Color = \"green\", ActivationCost = 10,"
              " IsDefault = true },\n"
              "}\n");
  // The spells have to be loaded before the level is played, so that its display has slots for
  // them.
  KL3SpellData::Instance().LoadData();
  Build();
  KL3WellUIFX& display = *Play(1).GetUIFX();
  struct Case {
    const char* spell;
    // A refilled slot holds its spell's activation cost: 100 for "blaze", 40 for "tide". The logic
    // "Glimmer" of "oddity" is not among those the cheat fills, so its slot stays at 0.
    float after;  // the charge once the cheat has run
  } cases[] = {{"blaze", 100.0f}, {"tide", 40.0f}, {"oddity", 0.0f}};
  for (const Case& c : cases) {
    const int32_t slot = display.FindSpellSlot(c.spell);
    ASSERT_NE(slot, -1) << c.spell;
    // Casting empties the slot, which gives the three spells the same starting point of 0 before
    // the cheat runs.
    display.OnSpellCast(display.GetSpellSlot(slot).m_Spell);
    ASSERT_EQ(display.GetSpellSlot(slot).m_Charge, 0.0f) << c.spell;
  }
  // A known count of 3 shows afterwards whether the refill was paid for with a charge.
  Save().SetSpellCharges(3);
  testutil::LogCapture log;
  EXPECT_EQ(Press("game", "refill spells"), "refill spells");
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(display.GetSpellSlot(display.FindSpellSlot(c.spell)).m_Charge, c.after) << c.spell;
  EXPECT_EQ(Save().GetSpellCharges(), 3) << "the cheat spends no spell charge";
  EXPECT_EQ(log.Count(util::MSG_WARNING, "is not part of this build"), 0);
}

TEST_F(CheatsTest, TurnCommandsReachOnlyATurnsLimit) {
  Build();
  KL3Well& limited = Play(1);
  Press("game", "add turns");
  // Level 1 starts with 5 turns and the command adds 10.
  EXPECT_EQ(limited.GetTurnsLeft(), 15);
  Press("game", "last turn");
  // "last turn" sets the count rather than subtracting from it: 15 becomes 1.
  EXPECT_EQ(limited.GetTurnsLeft(), 1);

  // The board of level 1 must go first, or level 2 would not load at once.
  m_Game->OnExit();
  KL3Well& free = Play(2);
  // The recorded condition has no turns, so its progress is compared before and after to show that
  // neither command touched it.
  const int32_t progress = free.GetLoseConditions()[0]->m_Progress;
  Press("game", "last turn");
  Press("game", "add turns");
  EXPECT_EQ(free.GetLoseConditions()[0]->m_Progress, progress);
  EXPECT_FALSE(free.HasTurnLimit());
}

TEST_F(CheatsTest, ForcedEndsCompleteTheirConditionsAndCloseTheBoard) {
  KL3GameCheats& cheats = Build();
  KL3Well& well = Play(1);
  cheats.m_IsOpen = true;
  EXPECT_EQ(Press("game", "force win"), "force win");
  for (const auto& goal : well.GetGoals()) EXPECT_TRUE(goal->IsComplete());
  // Level 1 asks 500 points for its first star, and the cheat goes 100 beyond: 600.
  EXPECT_EQ(well.GetUIFX()->GetScore(), 600) << "the first star's score and 100";
  // The win reaches the save too, as one star.
  EXPECT_EQ(Save().GetOrCreateLevelData(1)->GetState(), static_cast<int32_t>(eLevelState::OneStar));
  // The open flag is read after a tick, so the test holds whether the board closes at the press or
  // on its next update.
  cheats.Tick(0.0f);
  EXPECT_FALSE(cheats.m_IsOpen);

  cheats.m_IsOpen = true;
  // Runs on the board that was just won: the lose conditions complete regardless of the earlier
  // end.
  Press("game", "force lose");
  for (const auto& condition : well.GetLoseConditions()) EXPECT_TRUE(condition->IsComplete());
  cheats.Tick(0.0f);
  EXPECT_FALSE(cheats.m_IsOpen);
}

TEST_F(CheatsTest, ClearTilesLabelsFollowTheModeAndTheBoard) {
  Build();
  EXPECT_EQ(Press("game", "clear tiles works only inside a level"), "clear tiles works only inside a level");
  KL3Well& well = Play(1);
  // The label is made before the mode changes, so the press still returns "enable" although the
  // mode is now on. The next lookup has to use "disable".
  EXPECT_EQ(Press("game", "clear tiles enable"), "clear tiles enable") << "the label of the state before";
  EXPECT_TRUE(well.m_TileClearMode);
  Press("game", "clear tiles disable");
  EXPECT_FALSE(well.m_TileClearMode);

  // Every tile under a block goes back to layer 0; the rest stay.
  well.m_Tiles.GetTile(0, 0)->SetLayer(2, false);
  well.m_Tiles.GetTile(1, 0)->SetLayer(2, false);
  // Leaves the tile at (1, 0) bare; a cell that is already empty needs no removal.
  if (wx::WXBlock* block = well.GetBlock(1, 0)) well.RemoveBlock(block, true);
  ASSERT_NE(well.GetBlock(0, 0), nullptr);
  Press("game", "clear all tiles");
  EXPECT_EQ(well.m_Tiles.GetTile(0, 0)->m_Layer, 0);
  EXPECT_EQ(well.m_Tiles.GetTile(1, 0)->m_Layer, 2);
}

// One row per command whose effect is on the save: what it is given and what it leaves.
struct SaveCase {
  const char* group;
  // Serves both to find the command and as the text the press must return.
  const char* label;
  std::function<void(KL3Save&)> given;
  std::function<void(KL3Save&)> check;
};

TEST_F(CheatsTest, ProfileCommandsChangeTheSave) {
  Build();
  // The rows run in order on one save, and a later row may build on an earlier one: "facebook
  // unlink" has something to undo because "facebook link" ran just before it.
  const SaveCase cases[] = {
      {"profile", "reset cutscenes", [](KL3Save& s) { s.TriggeredCutscenes = {1, 2}; },
       [](KL3Save& s) { EXPECT_TRUE(s.TriggeredCutscenes.empty()); }},
      {"profile", "reset tutorials",
       [](KL3Save& s) {
         s.TriggeredTutorials = {3};
         s.TutorialsState["intro"] = 257;
         s.Rewards = {4};
       },
       [](KL3Save& s) {
         EXPECT_TRUE(s.TriggeredTutorials.empty());
         EXPECT_TRUE(s.TutorialsState.empty());
         // Resetting the tutorials clears the rewards as well, unlike the reset of rewards alone
         // in the next row.
         EXPECT_TRUE(s.Rewards.empty());
       }},
      {"profile", "reset rewards", [](KL3Save& s) { s.Rewards = {4, 5}; },
       [](KL3Save& s) { EXPECT_TRUE(s.Rewards.empty()); }},
      {"profile", "reset invite rewards",
       [](KL3Save& s) {
         s.NotifiedInviteRewards = {1};
         s.InviteLivesUnclaimed = {2};
         s.InviteFriendLivesCache = {3};
         s.ClaimedInviteRewards = {4};
         // Cleared here so that a true value in the check can only come from the command.
         s.SaveNeeded = false;
       },
       [](KL3Save& s) {
         EXPECT_TRUE(s.NotifiedInviteRewards.empty() && s.InviteLivesUnclaimed.empty() &&
                     s.InviteFriendLivesCache.empty() && s.ClaimedInviteRewards.empty());
         EXPECT_TRUE(s.SaveNeeded);
       }},
      {"profile", "unlock all gates", [](KL3Save&) {},
       [](KL3Save& s) {
         // The two records come from gates 10 and 20 of the gate table; the row itself creates
         // none.
         ASSERT_EQ(s.Gates.size(), 2u);
         for (const auto& gate : s.Gates) EXPECT_TRUE(gate->HasKey());
       }},
      {"profile", "reset quest timer", [](KL3Save& s) { s.QuestAccumulator = 0; },
       [](KL3Save& s) { EXPECT_EQ(s.QuestAccumulator, static_cast<int64_t>(s.GetQuestRechargeTime())); }},
      {"profile", "reset profile", [](KL3Save& s) { s.TotalStars = 9; },
       [](KL3Save& s) {
         EXPECT_EQ(s.TotalStars, 0);
         // Besides clearing the stars, the reset leaves a request for the database to be reset
         // too.
         EXPECT_TRUE(s.RequiresResetDB);
       }},
      {"profile", "reset lifes", [](KL3Save& s) { s.CurrentLives = 2; },
       [](KL3Save& s) { EXPECT_EQ(s.CurrentLives, 2) << "lives change only through the recharge"; }},
      {"game", "add powerups", [](KL3Save&) {},
       [](KL3Save& s) {
         EXPECT_EQ(s.GetBombBundles(), 100);
         EXPECT_EQ(s.GetSpellCharges(), 100);
         EXPECT_EQ(s.GetWildBundles(), 100);
         EXPECT_EQ(s.GetRowBundles(), 100);
       }},
      {"server", "reset gifts", [](KL3Save& s) { s.GiftsAccumulator = 5; },
       [](KL3Save& s) { EXPECT_EQ(s.GiftsAccumulator, 86400); }},
      {"server", "facebook link", [](KL3Save&) {}, [](KL3Save& s) { EXPECT_TRUE(s.GetAllowFacebook()); }},
      {"server", "facebook unlink", [](KL3Save&) {}, [](KL3Save& s) { EXPECT_FALSE(s.GetAllowFacebook()); }},
      {"ads", "reset ads", [](KL3Save& s) { s.AdAccumulator = 0; },
       [](KL3Save& s) { EXPECT_EQ(s.AdAccumulator, 1800); }},
      {"daily game", "advance day", [](KL3Save& s) { s.TimeAccumulator = 100; },
       [](KL3Save& s) { EXPECT_EQ(s.TimeAccumulator, 100 + 86400); }},
      {"daily game", "reset bonuses", [](KL3Save& s) { s.UnclaimedBonusesDG = {1, 2}; },
       [](KL3Save& s) { EXPECT_TRUE(s.UnclaimedBonusesDG.empty()); }},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The starting values are set right before the press, so leftovers from earlier rows do not
    // decide the result.
    c.given(Save());
    EXPECT_EQ(Press(c.group, c.label), c.label);
    c.check(Save());
  }
}

TEST_F(CheatsTest, UnlockAllLevelsKeysEveryGateButUnlocksOnlyRecordedLevels) {
  Build();
  // Of the two gates in the table, one gets a record. The command gives keys to recorded gates and
  // adds none, so the count below stays 1.
  Save().GetOrCreateGateData(10);
  Press("profile", "unlock all levels");
  EXPECT_TRUE(Save().Levels.empty()) << "a new profile has no level to unlock";
  ASSERT_EQ(Save().Gates.size(), 1u);
  EXPECT_TRUE(Save().Gates[0]->HasKey());

  Save().GetOrCreateLevelData(2);
  // Level 0 is recorded but not a level to unlock: it must stay never played while level 2 gets
  // one star.
  Save().GetOrCreateLevelData(0);
  Press("profile", "unlock all levels");
  EXPECT_EQ(Save().GetOrCreateLevelData(2)->GetState(), static_cast<int32_t>(eLevelState::OneStar));
  EXPECT_EQ(Save().GetOrCreateLevelData(0)->GetState(), static_cast<int32_t>(eLevelState::NeverPlayed));
}

TEST_F(CheatsTest, LockAllGatesClearsKeysAndResetsTheFirstThreeLevelRecords) {
  Build();
  // The pointer is kept across the command, so the checks below show that the same record was
  // emptied and not replaced.
  GateData* gate = Save().GetOrCreateGateData(10);
  gate->SetHasKey(true);
  gate->SetFriendSlot(1, "Ann");
  Save().UnlockedRegions = {1, 2};
  Save().SetLastVisitedLevel(9, true);
  LevelData* second = Save().GetOrCreateLevelData(1);
  second->Highscore = 900;
  // Both fields are set away from the values a reset record has, 0 and true, so the loop below can
  // tell that level 1 was reset.
  second->IsSyncronizedWithDB = false;
  Press("profile", "lock all gates");
  EXPECT_FALSE(gate->HasKey());
  EXPECT_EQ(gate->GetFriendSlot(1), "");
  EXPECT_TRUE(Save().UnlockedRegions.empty());
  EXPECT_EQ(Save().GetLastVisitedLevel(), 1);
  ASSERT_NE(Save().GetOrCreateGateData(20), nullptr);
  for (int32_t id = 0; id <= 2; ++id) {
    const auto& levels = Save().Levels;
    // Searches the list itself, because GetOrCreateLevelData would make an absent record and hide
    // that the command had not.
    const auto found = std::find_if(levels.begin(), levels.end(), [id](const auto& l) { return l->LevelID == id; });
    ASSERT_NE(found, levels.end()) << "a record of level " << id;
    EXPECT_EQ((*found)->Highscore, 0);
    EXPECT_TRUE((*found)->IsSyncronizedWithDB);
  }
}

TEST_F(CheatsTest, UnlockAllFeaturesFlipsTheFlagEveryPress) {
  Build();
  EXPECT_FALSE(KL3Utils::IsUnlockAll());
  Press("profile", "unlock all features");
  EXPECT_TRUE(KL3Utils::IsUnlockAll());
  // The set path has no switch of its own here; it opens with the same flag.
  EXPECT_TRUE(KL3Utils::IsSetPathUnlocked());
  Press("profile", "unlock all features");
  EXPECT_FALSE(KL3Utils::IsUnlockAll());
}

TEST_F(CheatsTest, TheServerSwitchChoosesOnlyBetweenTheTwoHttpsSetsAndComesBack) {
  Build();
  // Copied into a string, since the constant's text changes with the switch and is compared again
  // at the end.
  const std::string first = Constants().BASE_URL.GetString();
  Save().InstallationGuid = "guid";
  Save().SetAllowFacebook(true, 1);
  // The reference is kept because the label changes with the press, and a second search by the old
  // text could fail.
  GameCheatManager::CheatCommand& sw = Command("server", "switch server to vendrel");
  std::string text;
  // Without development services the first press stays with production and returns the unchanged
  // label, so both kinds of build pass this test.
  const bool development = KL3GameConstants::kHasDevelopmentServices;
  EXPECT_EQ(sw.m_LabelFunc(text, true, nullptr),
            development ? "switch server to brindlemoorwest" : "switch server to vendrel");
  EXPECT_EQ(Constants().GetServiceMode(), development ? KL3GameConstants::eServiceMode::Development
                                                      : KL3GameConstants::eServiceMode::Production);
  // The installation's identity and the Facebook permission are dropped on a switch, so neither
  // carries over to the other set of services.
  EXPECT_TRUE(Save().InstallationGuid.empty());
  EXPECT_FALSE(Save().GetAllowFacebook());
  for (const KL3GameConstant* address : {&Constants().BASE_URL, &Constants().CSTOOL_ACTIONS_URL,
                                         &Constants().CSTOOL_USER_LOG_URL, &Constants().CSTOOL_IAP_LOG_URL}) {
    // A position of 0 means the address begins with the scheme; merely containing it somewhere
    // would not do.
    EXPECT_EQ(std::string(address->GetString()).rfind("https://", 0), 0u) << address->GetString();
  }
  // The second press ends in production in either build: it switches back, or it never left.
  EXPECT_EQ(sw.m_LabelFunc(text, true, nullptr), "switch server to vendrel");
  EXPECT_EQ(Constants().GetServiceMode(), KL3GameConstants::eServiceMode::Production);
  EXPECT_EQ(Constants().BASE_URL.GetString(), first);

  // Without a host there are no constants to read, and the command answers with a text instead of
  // failing. The host is put back below, before TearDown runs.
  KL3Utils::SetHost(nullptr);
  EXPECT_EQ(sw.m_LabelFunc(text, true, nullptr), "no const");
  KL3Utils::SetHost(&wellHost);
}

TEST_F(CheatsTest, ConstantCommandsShowTheirValues) {
  Build();
  script::ScriptConstants::ValueSet* pan = script::ScriptConstants::Instance().Find("TWO_FINGER_PAN_SPEED_MULT");
  ASSERT_NE(pan, nullptr);
  // The value is part of the label, so it must be known exactly for the search to match. One step
  // is 0.001: 1.00000 becomes 1.00100, and the next search uses that new text.
  pan->m_Data = 1.0f;
  EXPECT_EQ(Press("constants", "Inc TWO_FINGER_PAN_SPEED_MULT = 1.00000"), "Inc TWO_FINGER_PAN_SPEED_MULT = 1.00100");
  EXPECT_EQ(Press("constants", "Dec TWO_FINGER_PAN_SPEED_MULT = 1.00100"), "Dec TWO_FINGER_PAN_SPEED_MULT = 1.00000");

  // These switches return the label after the change, unlike the turn token switch further down.
  EXPECT_EQ(Press("constants", "enable xmas"), "disable xmas");
  EXPECT_EQ(Constants().XMAS_EVENT_STATE.GetInt(), 1);
  EXPECT_EQ(Press("constants", "disable xmas"), "enable xmas");
  EXPECT_EQ(Press("constants", "enable new year"), "disable new year");
  EXPECT_EQ(Constants().NEW_YEAR_EVENT_STATE.GetInt(), 1);

  EXPECT_EQ(Press("game", "enable turn tokens"), "enable turn tokens") << "the label of the state before";
  EXPECT_EQ(Constants().ENABLE_TURN_TOKENS.GetInt(), 1);
  // The press before returned the old text, but the command is now listed as "disable turn
  // tokens".
  Press("game", "disable turn tokens");
  EXPECT_EQ(Constants().ENABLE_TURN_TOKENS.GetInt(), 0);

  Press("ads", "switch to test zone");
  EXPECT_STREQ(Constants().TEST_OFFERS_ZONE_ID.GetString(), "t108255");
  Press("ads", "switch to default zone");
  EXPECT_STREQ(Constants().TEST_OFFERS_ZONE_ID.GetString(), "");

  EXPECT_EQ(m_Cheats->FindGroup("character skins")->m_Commands.size(), 4u);
  // Looked up without being pressed; Command reports a failure if the label is not in the group.
  Command("character skins", "char1_");
  Command("character skins", "char4_");
}

TEST_F(CheatsTest, TestNotifyQueuesATestNoticeWithThePlayersAvatar) {
  Build();
  EXPECT_EQ(Press("debug", "test notify"), "test notify");
  // A player record without an avatar image is a case of its own: it gives the general "userimg"
  // instead of the icon of the notice kind.
  Save().MyFriendData = std::make_unique<FriendData>();
  Press("debug", "test notify");
  Save().MyFriendData->m_AvatarImage = "me.png";
  Press("debug", "test notify");
  // The notices stay queued in the order of the presses, so index 0, 1 and 2 stand for no record,
  // a record without an image, and a record with one.
  const auto& queue = wellHost.m_Notices.GetQueue();
  ASSERT_EQ(queue.size(), 3u);
  for (const KL3NotificationDesc& desc : queue) {
    EXPECT_EQ(desc.m_Kind, 34);
    EXPECT_EQ(desc.m_HeaderKey, "Test");
    EXPECT_EQ(desc.m_BodyKey, "Test");
  }
  EXPECT_EQ(queue[0].m_Icon, KL3NotificationDesc(34).m_Icon) << "without the player's record the kind's own icon";
  EXPECT_EQ(queue[1].m_Icon, "userimg");
  EXPECT_EQ(queue[2].m_Icon, "me.png");
}

TEST_F(CheatsTest, CommandsWithoutTheirTargetDoNothingAndSaySo) {
  Build();
  testutil::LogCapture log;
  // No level is played in this test, so there are no spell slots. The command must still return
  // its label, and it adds no warning to the count below.
  EXPECT_EQ(Press("game", "refill spells"), "refill spells") << "without a level there is nothing to fill";
  EXPECT_EQ(Press("game", "open minimap"), "open minimap");
  EXPECT_EQ(Press("debug", "show rating"), "show rating");
  const auto& warnings = log.At(util::MSG_WARNING);
  // The two warnings belong to "open minimap" and "show rating"; a third would mean that the spell
  // refill had complained too.
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& line) { return line.find("is not part of this build") != std::string::npos; }),
            2);
  // Without a download manager or a server these only name themselves.
  for (const char* label : {"request pak2", "request pak3", "erase pak2", "erase pak3", "erase metadata",
                            "download all content", "erase content"}) {
    EXPECT_EQ(Press("content", label), label);
  }
  EXPECT_EQ(Press("server", "get cs actions"), "get cs actions");
  // Also pressed without a level, so returning the label is all it can do.
  EXPECT_EQ(Press("game", "kill all critters"), "kill all critters");
}

}  // namespace
