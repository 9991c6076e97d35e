// The title screen on the sample content: play without a traveller asks for
// a hero and its confirmation starts level 1; a traveller who has won level 1
// goes to the map; the profile slot and the hero's pictures follow the
// profile; the edition's widgets and the change of outfit only in the
// collector's edition; the exit question; the expert levels; Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/app/branding.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/menus/character_select_ui.h"
#include "demos/bms/menus/expert_ui.h"
#include "demos/bms/menus/menu_character.h"
#include "demos/bms/save/save.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/app/recording_game_state.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"
#include "tests/util/log_capture.h"

namespace {

using kl3test::RecordingGameState;

// Enters the real title screen on the sample content and watches what it asks of its neighbours.
// "game" is a recording state that notes the levels it is handed, and "map" is an empty state that
// only has to exist as a target. The tests change the current profile or the edition flag, enter
// or tick the menu, fire widget events and then read the widgets, the recorded levels and the
// requested transition. The edition flag and the return level are shared by the whole program, so
// TearDown puts them back for the next test.
class MainMenuTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    m_Game = Add("game", new RecordingGameState);
    Add("map", new gameflow::UIState(nullptr, ""));
    m_Menu = Add(KL3MainMenuState::kName, new KL3MainMenuState(nullptr));
  }
  void TearDown() override {
    KL3Branding::Instance().EnableCE = false;
    KL3MainMenuState::SetReturnLevel(0);
    gameflow::UIPopupManager::Instance().Clear();
    StateContentTest::TearDown();
  }
  // Enters the menu, or leaves and enters it again.
  void Enter() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // When the menu is already the current state it is left and entered by hand, so that OnEnter
    // runs again and picks up whatever the test has changed since.
    if (flow.GetCurrentState() == m_Menu) {
      m_Menu->OnExit();
      m_Menu->OnEnter();
    } else {
      flow.JumpToState(KL3MainMenuState::kName);
    }
    // A tick of no length lets the widgets follow the profile before a test looks at them.
    m_Menu->Tick(0.0f);
  }
  ui::UIWidget* W(const std::string& name) const {
    ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(KL3MainMenuState::kPanelName);
    return panel ? panel->FindChild(name) : nullptr;
  }
  // False for a missing widget as well as a hidden one, so a check for false does not show that
  // the widget exists.
  bool Visible(const std::string& name) const { return W(name) && W(name)->IsVisible(); }
  // Sends the release straight to the widget, with no pointer position or visibility check; a
  // hidden button can be pressed this way.
  bool Press(const std::string& name) { return W(name) && W(name)->FireEvent(ui::eWidgetEvent::LmbRelease); }

  RecordingGameState* m_Game = nullptr;
  KL3MainMenuState* m_Menu = nullptr;
};

TEST_F(MainMenuTest, WithoutATravellerPlayAsksForAHeroWhoseChoiceStartsLevelOne) {
  m_Store->DeleteProfile(0);
  Enter();
  EXPECT_TRUE(Visible("play"));
  EXPECT_FALSE(Visible("profile_name_slot"));
  EXPECT_FALSE(Visible("vix_video"));
  EXPECT_FALSE(Visible("jorr_video"));
  ASSERT_NE(m_Menu->GetCharacter(), nullptr);
  EXPECT_EQ(m_Menu->GetCharacter()->GetParent(), W("character_video"));
  // Probes the middle of the parent widget, its position plus half its size.
  EXPECT_FALSE(m_Menu->GetCharacter()->HitTest(W("character_video")->GetPosition() + W("character_video")->GetSize() * 0.5f))
      << "no hero chosen: nothing to press";

  ASSERT_TRUE(Press("play"));
  EXPECT_EQ(m_Menu->GetCharacterSelect()->GetShowCount(), 1);
  // Pressing play has only opened the hero choice; no transition is asked for until the choice is
  // confirmed.
  EXPECT_EQ(TransitionTarget(), "");
  m_Menu->GetCharacterSelect()->m_OnConfirmed.Invoke();
  EXPECT_EQ(m_Game->m_Levels, std::vector<int32_t>{1});
  EXPECT_EQ(TransitionTarget(), "game");
}

TEST_F(MainMenuTest, PlayGoesIntoLevelOneUntilItIsWonThenToTheMap) {
  const struct {
    int32_t state;
    const char* target;
    size_t handed;
  } cases[] = {{0, "game", 1}, {1, "game", 2}, {2, "map", 2}, {4, "map", 2}};
  // The recording state is kept over the loop, so handed is a running total: states 0 and 1 each
  // hand over level 1, giving 1 and then 2, and the won states 2 and 4 add nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Current().GetOrCreateLevelData(1)->State = c.state;
    // Drops the transition left by the round before, so the target read below comes from this
    // press.
    gameflow::GameFlowManager::Instance().m_Transitions.Clear();
    Enter();
    ASSERT_TRUE(Press("play"));
    EXPECT_EQ(TransitionTarget(), c.target);
    EXPECT_EQ(m_Game->m_Levels.size(), c.handed);
  }
  EXPECT_EQ(m_Menu->GetCharacterSelect()->GetShowCount(), 0);
}

TEST_F(MainMenuTest, TheProfileSlotAndTheHeroFollowTheProfile) {
  // Gender 2 stands for no choice: both cards are hidden and the rider cannot be hit, yet it still
  // carries the first vix picture.
  const struct {
    int32_t gender;
    bool vix, jorr, rider;
    const char* sprite;
  } cases[] = {{1, true, false, true, "main_vix_broom0"}, {0, false, true, true, "main_jorr_broom0"},
               {2, false, false, false, "main_vix_broom0"}};
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gender);
    Current().PlayerGender = c.gender;
    // The profile is changed while the menu is open, and a tick is enough for it to follow; the
    // menu is not entered again.
    m_Menu->Tick(0.0f);
    EXPECT_TRUE(Visible("profile_name_slot"));
    EXPECT_EQ(W("profile_name")->GetText(), "Wren");
    EXPECT_EQ(Visible("vix_video"), c.vix);
    EXPECT_EQ(Visible("jorr_video"), c.jorr);
    const KL3MenuCharacter* rider = m_Menu->GetCharacter();
    EXPECT_EQ(rider->GetGender(), c.gender);
    EXPECT_EQ(rider->GetSprite().GetName(), c.sprite);
    EXPECT_TRUE(rider->GetSprite().HoldsImage());
    m_Menu->Render();
    // Probes the sprite's own position, so the miss for gender 2 comes from the missing choice and
    // not from a probe beside the picture.
    EXPECT_EQ(rider->HitTest(rider->GetSprite().m_Position), c.rider);
  }
}

TEST_F(MainMenuTest, TheTravellersCardShowsALoopingClipOfTheChosenHero) {
  testutil::LogCapture log;
  // Registered before the menu is entered, so that the cards can be made as video widgets.
  ui::RegisterVideoWidget();
  Enter();
  const struct {
    int32_t gender;
    const char* widget;
  } cases[] = {{1, "vix_video"}, {0, "jorr_video"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget);
    Current().PlayerGender = c.gender;
    m_Menu->Tick(0.0f);
    // Null both for a missing widget and for one of another class, so the assertion below covers
    // both.
    auto* card = dynamic_cast<ui::UIVideoWidget*>(W(c.widget));
    ASSERT_NE(card, nullptr) << "a clip, not a still picture";
    EXPECT_TRUE(card->IsVisible());
    card->Tick(0.0f);
    cutscene::Video* video = card->GetVideo();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->m_Looping);
    video->Rebuild(false, false, true);
    EXPECT_GT(video->m_FrameCount, 1);
    ASSERT_FALSE(video->m_Objects.empty());
    for (const cutscene::VidObjBase* o : video->m_Objects) {
      ASSERT_NE(o->m_Visual, nullptr) << o->m_Name;
      EXPECT_TRUE(o->m_Visual->IsLoaded()) << o->m_Name;
    }
  }
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
}

TEST_F(MainMenuTest, EditionWidgetsAndTheOutfitChangeOnlyInTheCollectorsEdition) {
  Current().PlayerGender = 0;
  Enter();
  for (const char* name : {"CE_LOGO", "ce_btn", "expert_levels", "CLICK_TO_CHANGE_BG"}) EXPECT_FALSE(Visible(name)) << name;
  // Called directly and not through the hidden button, which shows that ChangeOutfit itself does
  // nothing outside the edition.
  m_Menu->ChangeOutfit();
  EXPECT_EQ(Current().m_Suit, 0);

  KL3Branding::Instance().EnableCE = true;
  Enter();
  for (const char* name : {"CE_LOGO", "ce_btn", "expert_levels", "CLICK_TO_CHANGE_BG"}) EXPECT_TRUE(Visible(name)) << name;
  // Four presses on the hero go through the outfits and back to the first.
  std::vector<std::string> sprites;
  // The suit starts at 0, so the presses give 1, 2, 3 and then wrap to 0; the sprite's last digit
  // is the suit, and main_jorr goes with gender 0.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(m_Menu->GetCharacter()->FireEvent(ui::eWidgetEvent::LmbRelease));
    sprites.push_back(m_Menu->GetCharacter()->GetSprite().GetName());
  }
  EXPECT_EQ(sprites, (std::vector<std::string>{"main_jorr_broom1", "main_jorr_broom2", "main_jorr_broom3",
                                               "main_jorr_broom0"}));
  EXPECT_EQ(Current().m_Suit, 0);
  // The label beside the hero takes the same step as a press on the hero: from suit 0 to 1.
  ASSERT_TRUE(Press("CLICK_TO_CHANGE_BG"));
  EXPECT_EQ(Current().m_Suit, 1);
}

TEST_F(MainMenuTest, ExitAsksTheQuitQuestionWhichEscapeCancels) {
  Enter();
  // A framed window has its own close box.
  EXPECT_FALSE(Visible("exit_btn"));
  // The button is hidden in a window with a frame, but its handler still answers the event.
  ASSERT_TRUE(Press("exit_btn"));
  gameflow::UIPopup* question = gameflow::UIPopupManager::Instance().FindPopup("Yesno", false, false);
  ASSERT_NE(question, nullptr);
  // The source text is the string key, so the check does not hang on the wording of a language.
  EXPECT_EQ(question->GetWidget("YesNoText")->GetSourceText(), "QUIT_YESNO");
  EXPECT_EQ(question->GetWidget("YesWidget")->GetSourceText(), "YES_TXT");
  EXPECT_EQ(question->GetWidget("NoWidget")->GetSourceText(), "NO_TXT");
  // Popups do not reach their shown or hidden state at once, so each visibility check comes after
  // settling.
  kl3test::SettlePopups();
  ASSERT_TRUE(question->m_Root->IsVisible());
  input::KeyState other;
  // Code 13 is Enter: a key other than Escape must leave the question open.
  other.m_Code = 13;
  m_Menu->KeyDown(other);
  kl3test::SettlePopups();
  EXPECT_TRUE(question->m_Root->IsVisible());
  input::KeyState escape;
  escape.m_Code = 27;
  m_Menu->KeyDown(escape);
  kl3test::SettlePopups();
  EXPECT_FALSE(question->m_Root->IsVisible());
}

TEST_F(MainMenuTest, ExpertLevelsOpenFromLevelOneHundredAndOnReturnFromOne) {
  Enter();
  m_Menu->OnExpertLevels();
  EXPECT_EQ(m_Menu->GetExpertScreen(), nullptr) << "below level 100 only the notice";
  // One star on level 100 is what opens the expert levels; the same call above gave only the
  // notice.
  Current().SetLevelState(Current().GetOrCreateLevelData(100), eLevelState::OneStar);
  m_Menu->OnExpertLevels();
  ASSERT_NE(m_Menu->GetExpertScreen(), nullptr);
  EXPECT_EQ(m_Menu->GetExpertScreen()->GetLevelID(), 0);

  // Must be set before Enter, which then opens the expert screen without a press: the show count
  // goes from 1 to 2 and the screen takes over the level -1.
  KL3MainMenuState::SetReturnLevel(-1);
  Enter();
  EXPECT_EQ(m_Menu->GetExpertScreen()->GetShowCount(), 2);
  EXPECT_EQ(m_Menu->GetExpertScreen()->GetLevelID(), -1);
}

}  // namespace
