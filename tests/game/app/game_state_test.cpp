// The state "game": when a requested level loads, restarting replaces the
// board, a level that does not load leaves none, leaving the state drops the
// board, and Escape reaches the display only in play.

#include <gtest/gtest.h>

#include <filesystem>

#include "demos/bms/app/game_state.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"

namespace {

// Drives the in-level state by hand: level requests, frame ticks and keys go straight to a
// KL3GameState, and the tests then look at the board it holds. Level 1 has a board file and level
// 3 names one that is never written, so SetLevel can reach both outcomes. Without a board a
// request is carried out at once; with one it stays pending until the next TransitionTick, so a
// restart needs both calls.
class GameStateTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    WriteBoardFile("levels/plain.lua", 4, 4);
    WriteLevels(
        "{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", blue = true, "
        "green = true, red = true, yellow = true },\n"
        "{ ID = 3, LevelName = \"Lost\", LevelFile = \"levels/missing.lua\", WinCon = \"rec\" },");
    // The in-level settings show the game's own layout.
    std::filesystem::create_directories(m_Dir / "ui");
    m_Dir.Write("ui/main_menu_settings.ui",
                testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui/main_menu_settings.ui"));
  }
  // The state goes first, and its board with it, while the popups, the panels and the base
  // fixture's data are still there.
  void TearDown() override {
    state.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    WellTest::TearDown();
  }
  static input::KeyState Key(int32_t code) {
    input::KeyState key;
    key.m_Code = code;
    key.m_Down = true;
    return key;
  }

  std::unique_ptr<KL3GameState> state = std::make_unique<KL3GameState>(nullptr);
};

TEST_F(GameStateTest, ALevelLoadsAtOnceWithoutABoardAndOnTheNextTickWithOne) {
  state->SetLevel(1);
  KL3Well* first = state->GetWell();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(state->GetCurrentLevel(), 1);
  EXPECT_EQ(state->GetPendingLevel(), KL3GameState::kNoLevel);
  EXPECT_EQ(state->GetLevelName().m_Name, "Plain");
  // A new board starts at 0 points, so the mark tells the old board from the new one even if both
  // were to get the same address.
  first->m_PointsValue = 77;  // marks this board

  state->SetLevel(1);  // a restart
  EXPECT_EQ(state->GetWell()->m_PointsValue, 77) << "not before the next frame";
  EXPECT_EQ(state->GetPendingLevel(), 1);
  state->TransitionTick(1.0f / 60.0f);
  ASSERT_NE(state->GetWell(), nullptr);
  EXPECT_EQ(state->GetWell()->m_PointsValue, 0) << "a new board";
  EXPECT_EQ(state->GetPendingLevel(), KL3GameState::kNoLevel);
  EXPECT_EQ(KL3Utils::GetWell(), state->GetWell());
}

TEST_F(GameStateTest, ALevelThatFailsToLoadLeavesNoBoard) {
  state->SetLevel(1);
  testutil::LogCapture log;
  // Level 1's board is still there, so this request waits for the tick, which drops that board and
  // then has nothing to put in its place.
  state->SetLevel(3);
  state->TransitionTick(1.0f / 60.0f);
  EXPECT_EQ(state->GetWell(), nullptr);
  EXPECT_EQ(state->GetCurrentLevel(), 3) << "the current level still changes";
  EXPECT_EQ(state->GetLevelName().m_Name, "Lost");
  state->TransitionTick(1.0f / 60.0f);  // no board: nothing to tick or draw
  state->RenderBackHook();
  state->KeyDown(Key(27));
}

TEST_F(GameStateTest, EscapeOpensTheSettingsOnlyInPlayAndLeavingDropsTheBoard) {
  state->SetLevel(1);
  KL3Well* well = state->GetWell();
  ASSERT_NE(well, nullptr);
  KL3MainMenuSettingsUI* settings = well->GetUIFX()->GetSettingsUI();
  // Code 27 is Escape. SetLevel alone does not bring the board to Play, so the key finds it in the
  // intro.
  state->KeyDown(Key(27));
  EXPECT_FALSE(settings->IsShown()) << "not during the intro";
  well->SetGameState(eWellState::Play);
  state->KeyDown(Key(65));
  EXPECT_FALSE(settings->IsShown()) << "other keys are ignored";
  state->KeyDown(Key(27));
  EXPECT_TRUE(settings->IsShown());
  // Closed by hand so that the last check starts from hidden settings.
  settings->Close();
  well->SetGameState(eWellState::Won);
  state->KeyDown(Key(27));
  EXPECT_FALSE(settings->IsShown());

  // Set before leaving, so the check below shows that OnExit clears the pause too.
  state->SetBoardPaused(true);
  state->OnExit();
  EXPECT_EQ(state->GetWell(), nullptr);
  EXPECT_FALSE(state->IsBoardPaused());
}

}  // namespace
