// The pause menu over the sample levels on a test clock: it opens only while
// the board is in play, pauses the game state while open, counts a confirmed
// restart or quit as a failed attempt, builds a fresh board minimap at each
// show in the one "__MAP_POPUP" widget, hides its settings button while a
// tutorial step is shown, and works without level info. Its
// sound and music switches move the settings store and the audio together,
// kept across a restart of the store. The shuffle notice closes by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/level/pause_ui.h"
#include "demos/bms/level/shuffle_notice.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "demos/bms/tutorial/manager.h"
#include "tests/game/level/pause_fixture.h"
#include "tests/game/tutorial/support.h"
#include "tests/game/ui/popup_settle.h"

namespace {

class PauseMenuTest : public kl3test::LevelMenuTest {
 protected:
  KL3PauseUI& Pause() { return *m_Display->GetPauseUI(); }
  static ui::UIWidget* Item(const char* name) { return Widget(KL3PauseUI::kPopupName, name); }
  // Widgets of the map widget's name anywhere under the box.
  static int32_t MapWidgets(ui::UIWidget* box) {
    int32_t n = 0;
    std::vector<ui::UIWidget*> children;
    box->CollectChildren(children, true);
    for (ui::UIWidget* child : children) n += child->GetName() == KL3PauseUI::kMapWidgetName ? 1 : 0;
    return n;
  }
};

TEST_F(PauseMenuTest, ThePauseButtonOpensAndClosesTheMenuOnlyWhileTheBoardIsInPlay) {
  m_Game->SetLevel(1);
  m_Game->LoadLevel();
  KL3Well* board = m_Game->GetWell();
  ASSERT_NE(board, nullptr);
  m_Display = board->GetUIFX();
  ASSERT_EQ(board->GetGameState(), eWellState::Intro);
  ASSERT_TRUE(PressPauseButton());
  EXPECT_EQ(Shown(KL3PauseUI::kPopupName), nullptr) << "not during the intro";
  EXPECT_FALSE(m_Game->IsBoardPaused());

  board->StartPlay();
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(Pause().IsShown());
  EXPECT_TRUE(m_Game->IsBoardPaused());
  m_Game->Tick(kl3test::kFrame);
  EXPECT_TRUE(board->m_Paused) << "handed to the board every frame";
  // Only while no tutorial step runs may the player leave for the settings.
  EXPECT_TRUE(Widget(KL3PauseUI::kPopupName, "Settings_btn")->IsVisible());
  EXPECT_EQ(Widget(KL3PauseUI::kPopupName, "Level_counter")->GetSourceText(), "LEVELNAME_FERNHOLLOW_GATE");
  EXPECT_EQ(Widget(KL3PauseUI::kPopupName, "GoalRecap")->GetSourceText(), "GOAL_MATCH");

  ASSERT_TRUE(PressPauseButton());
  EXPECT_FALSE(Pause().IsShown());
  EXPECT_FALSE(m_Game->IsBoardPaused());

  board->SetGameState(eWellState::Won);
  ASSERT_TRUE(PressPauseButton());
  EXPECT_EQ(Shown(KL3PauseUI::kPopupName), nullptr) << "not once the level is decided";
}

TEST_F(PauseMenuTest, TheSettingsButtonIsHiddenWhileATutorialStepIsShownAndBackOnceTheTutorialIsOver) {
  // Level 1's own tutorial: a word of welcome, then a match.
  KL3TutorialData::Instance().LoadData();
  Play();
  KL3TutorialManager& tutorial = KL3TutorialManager::Instance();
  const auto shown = tutorialtest::ShownStep;
  for (int i = 0; i < 3; ++i) m_Game->Tick(kl3test::kFrame);
  ASSERT_EQ(shown(), "l1_welcome");
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(Pause().IsShown());
  EXPECT_FALSE(Widget(KL3PauseUI::kPopupName, "Settings_btn")->IsVisible()) << "a shown step is not left";
  ASSERT_TRUE(PressPauseButton());
  ASSERT_FALSE(Pause().IsShown());

  // The dialog lets go at a press once its guard is over, the match at the end of the move.
  KL3Well& board = *m_Game->GetWell();
  for (float t = 0.0f; t < 1.6f; t += kl3test::kFrame) m_Game->Tick(kl3test::kFrame);
  board.m_OnBoardPressed.Invoke();
  for (int i = 0; i < 3; ++i) m_Game->Tick(kl3test::kFrame);
  ASSERT_EQ(shown(), "l1_first_match");
  board.EndTurn();
  ASSERT_FALSE(tutorial.HoldsBlocks()) << "the tutorial is over";
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(Pause().IsShown());
  EXPECT_TRUE(Widget(KL3PauseUI::kPopupName, "Settings_btn")->IsVisible());
}

// However the menu goes, by its Settings (which open the settings in its
// place) or by Escape, the board is let go with it.
TEST_F(PauseMenuTest, SettingsOpenTheSettingsInTheMenusPlaceAndEscapeClosesItEitherWayTheBoardIsLetGo) {
  Play();
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(m_Game->IsBoardPaused());
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "Settings_btn"));
  EXPECT_NE(Shown("main_menu_settings"), nullptr);
  EXPECT_EQ(Shown(KL3PauseUI::kPopupName), nullptr);
  EXPECT_FALSE(m_Game->IsBoardPaused());
  ASSERT_TRUE(Press("main_menu_settings", "closebutton"));
  ASSERT_EQ(Shown("main_menu_settings"), nullptr);

  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(m_Game->IsBoardPaused());
  m_Display->OnEscapeKey();
  kl3test::SettlePopups();
  EXPECT_EQ(Shown(KL3PauseUI::kPopupName), nullptr);
  EXPECT_EQ(Shown("main_menu_settings"), nullptr) << "Escape answers the menu, it opens nothing over it";
  EXPECT_FALSE(m_Game->IsBoardPaused());
}

TEST_F(PauseMenuTest, AConfirmedRestartCountsAFailedAttemptAndReloadsTheLevel) {
  Play();
  ASSERT_EQ(LevelOne().GetState(), 0) << "never played";
  int32_t closed = 0;
  struct Counter {
    int32_t* n;
    void Count() { ++*n; }
  } counter{&closed};
  const KL3DelegateList0::Connection connection = Pause().m_OnClosed.Connect(util::Delegate<void()>(&counter, &Counter::Count));
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "Restart"));
  EXPECT_TRUE(Pause().IsShown()) << "only asked so far";
  ASSERT_TRUE(AnswerYes("RESTART_LEVEL_TXT"));
  EXPECT_FALSE(Pause().IsShown());
  EXPECT_FALSE(m_Game->IsBoardPaused());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(LevelOne().GetState(), 1);
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 1);
  EXPECT_EQ(m_Game->GetPendingLevel(), 1) << "reloaded on the state's next frame";
  m_Game->Tick(kl3test::kFrame);
  EXPECT_EQ(m_Game->GetPendingLevel(), KL3GameState::kNoLevel);
  ASSERT_NE(m_Game->GetWell(), nullptr);
  EXPECT_EQ(m_Game->GetWell()->GetGameState(), eWellState::Intro) << "from its start";
}

TEST_F(PauseMenuTest, AConfirmedQuitCountsAFailedAttemptAndLeavesForTheMapWhileNoOnlyCloses) {
  Play();
  ASSERT_TRUE(PressPauseButton());
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "QuitLevel"));
  ASSERT_NE(Shown("YesNo"), nullptr);
  ASSERT_TRUE(Press("YesNo", "NoWidget"));
  EXPECT_EQ(TransitionTarget(), "");
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 0);
  EXPECT_TRUE(Pause().IsShown());

  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "QuitLevel"));
  ASSERT_TRUE(AnswerYes("exit_confirm_txt"));
  EXPECT_EQ(TransitionTarget(), "map");
  EXPECT_EQ(LevelOne().GetFailedAttempts(), 1);
  EXPECT_EQ(LevelOne().GetState(), 1);
}

TEST_F(PauseMenuTest, EveryShowBuildsAFreshBoardMapInTheOneMapWidget) {
  Play();
  ASSERT_TRUE(PressPauseButton());
  ui::UIWidget* box = Widget(KL3PauseUI::kPopupName, "minimap_box");
  ASSERT_NE(box, nullptr);
  auto* widget = dynamic_cast<KL3MapWidget*>(box->FindChild(KL3PauseUI::kMapWidgetName));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->GetSize().x, box->GetSize().x);
  KL3WellMap* first = Pause().GetBoardMap();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->m_Enabled);
  EXPECT_EQ(widget->GetWellMap(), first);

  // An outside press only closes; the map stays but leaves the widget.
  Pause().OnClickedOutside();
  kl3test::SettlePopups();
  EXPECT_FALSE(Pause().IsShown());
  EXPECT_EQ(Pause().GetBoardMap(), first);
  EXPECT_EQ(widget->GetWellMap(), nullptr);

  ASSERT_TRUE(PressPauseButton());
  EXPECT_EQ(MapWidgets(box), 1) << "made once";
  EXPECT_EQ(box->FindChild(KL3PauseUI::kMapWidgetName), widget);
  ASSERT_NE(Pause().GetBoardMap(), nullptr);
  EXPECT_EQ(widget->GetWellMap(), Pause().GetBoardMap());

  // The close button drops the map with the menu.
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "closebutton"));
  EXPECT_FALSE(Pause().IsShown());
  EXPECT_EQ(Pause().GetBoardMap(), nullptr);
  EXPECT_EQ(widget->GetWellMap(), nullptr);
  ASSERT_TRUE(PressPauseButton());
  EXPECT_NE(Pause().GetBoardMap(), nullptr);
  EXPECT_EQ(MapWidgets(box), 1);
}

TEST_F(PauseMenuTest, WithoutLevelInfoTheMenuShowsNoNameOrGoalAndTheRestWorks) {
  m_Orphan = std::make_unique<KL3Well>();  // no level loaded
  m_Orphan->m_Tiles.Create(6, 6, true);
  m_Orphan->CreateEmpty(6, 6, 0, m_Orphan->m_Tiles.m_CellSize);
  KL3WellUIFX* display = m_Orphan->GetUIFX();
  ASSERT_NE(display, nullptr);
  display->m_LevelInfo = nullptr;  // a level without a record
  KL3PauseUI& pause = *display->GetPauseUI();
  m_Store->SetSoundVolume(50.0f);
  pause.Show();
  kl3test::SettlePopups();
  ASSERT_TRUE(pause.IsShown());
  EXPECT_EQ(Widget(KL3PauseUI::kPopupName, "Level_counter")->GetSourceText(), "");
  EXPECT_EQ(Widget(KL3PauseUI::kPopupName, "GoalRecap")->GetSourceText(), "");
  EXPECT_NE(pause.GetBoardMap(), nullptr);
  ASSERT_TRUE(Flip(Item("Sound_OnOff")));
  EXPECT_EQ(m_Store->GetSoundVolume(), 0.0f);
  pause.Close();
  kl3test::SettlePopups();
  EXPECT_FALSE(pause.IsShown());

  // No display at all: nothing to name and no board to map.
  KL3PauseUI bare(nullptr);
  bare.Show();
  kl3test::SettlePopups();
  EXPECT_TRUE(bare.IsShown());
  EXPECT_EQ(bare.GetBoardMap(), nullptr);
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "Settings_btn"));
  bare.Close();
}

TEST_F(PauseMenuTest, SoundAtSixtyMutesToZeroWithTheVoiceAndComesBackAtOneHundred) {
  Play();
  m_Store->SetSoundVolume(60.0f);
  m_Store->SetVoiceVolume(60.0f);
  ASSERT_TRUE(PressPauseButton());
  EXPECT_FALSE(Checked(Item("Sound_OnOff")));
  ASSERT_TRUE(Flip(Item("Sound_OnOff")));
  EXPECT_TRUE(Checked(Item("Sound_OnOff")));
  EXPECT_EQ(m_Store->GetSoundVolume(), 0.0f);
  EXPECT_EQ(m_Store->GetVoiceVolume(), 0.0f);
  EXPECT_EQ(m_Audio.GetSoundVolume(), 0.0f);
  EXPECT_EQ(m_Audio.GetVoiceVolume(), 0.0f);
  ASSERT_TRUE(Flip(Item("Sound_OnOff")));
  EXPECT_FALSE(Checked(Item("Sound_OnOff")));
  // The default, not the 60 from before.
  EXPECT_EQ(m_Store->GetSoundVolume(), 100.0f);
  EXPECT_EQ(m_Store->GetVoiceVolume(), 100.0f);
  EXPECT_EQ(m_Audio.GetSoundVolume(), 100.0f);
  EXPECT_EQ(m_Audio.GetVoiceVolume(), 100.0f);
  EXPECT_EQ(m_Store->GetMusicVolume(), 100.0f) << "the music is left alone";
}

TEST_F(PauseMenuTest, MusicAtZeroOpensMutedTogglesToOneHundredAndTheStoreKeepsItAcrossARestart) {
  Play();
  m_Store->SetMusicVolume(0.0f);
  ASSERT_TRUE(PressPauseButton());
  EXPECT_TRUE(Checked(Item("Music_OnOff")));
  EXPECT_TRUE(Pause().GetToggles().IsMusicMuted());
  ASSERT_TRUE(Flip(Item("Music_OnOff")));
  EXPECT_FALSE(Checked(Item("Music_OnOff")));
  EXPECT_EQ(m_Store->GetMusicVolume(), 100.0f);
  EXPECT_EQ(m_Audio.GetMusicVolume(), 100.0f);
  ASSERT_TRUE(Flip(Item("Sound_OnOff")));
  ASSERT_TRUE(Press(KL3PauseUI::kPopupName, "closebutton"));

  m_Store->Save();
  gameflow::GameFlowManager::Instance().Shutdown();
  NewStore();
  EXPECT_EQ(m_Store->GetMusicVolume(), 100.0f);
  EXPECT_EQ(m_Store->GetSoundVolume(), 0.0f);
  EXPECT_EQ(m_Store->GetVoiceVolume(), 0.0f);
}

TEST_F(PauseMenuTest, TheShuffleNoticeClosesTwoAndAHalfSecondsAfterItShows) {
  KL3WellUIFX& display = Play();
  // Frames of the display with the popups and the panels.
  const auto frames = [&display](int n) {
    for (int i = 0; i < n; ++i) {
      display.Tick(kl3test::kFrame);
      kl3test::SettlePopups(1);
    }
  };
  display.ShowShuffleNotice();
  frames(48);  // 2.4 s
  EXPECT_NE(Shown(KL3ShuffleNotice::kPopupName), nullptr);
  frames(3);
  kl3test::SettlePopups();
  EXPECT_EQ(Shown(KL3ShuffleNotice::kPopupName), nullptr);
  EXPECT_FLOAT_EQ(display.GetShuffleNotice()->GetCountdown().m_Duration, 2.5f);
  EXPECT_GT(display.GetShuffleNotice()->GetCountdown().m_Remaining, 2.0f) << "the countdown starts over";
}

}  // namespace
