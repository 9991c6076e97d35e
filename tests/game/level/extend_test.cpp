// The out-of-turns dialog over the game's layout, driven by clicks: the
// hero's crying head by gender, the price shown and the offer Play on buys,
// view-level mode from both of its buttons, other purchases leaving it open,
// ending the level, and a level run out of turns waiting for the answer.
#include <gtest/gtest.h>

#include <string>

#include "demos/bms/board/well.h"
#include "demos/bms/level/extend_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/lang/strman.h"
#include "tests/game/store/shop_fixture.h"

namespace {

class OutOfTurnsTest : public shoptest::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    if (HasFatalFailure()) return;
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    LoadEmptyLevel(3, 3, "turns[10]");
    PlayFromIntro();
    board->SetTurnsLeft(0);
  }
  void TearDown() override {
    lang::StrMan::Instance().Clear();
    ShopTest::TearDown();
  }
  KL3WellUIFX& Display() { return *board->GetUIFX(); }
  KL3ExtendUI& Dialog() { return *Display().GetExtendUI(); }
  gameflow::UIPopup* Shown() {
    KL3ExtendUI& dialog = Dialog();
    dialog.Show();
    Frames(2);
    EXPECT_TRUE(dialog.IsShown());
    return dialog.GetPopup();
  }
  ui::UIWidget* Screen(const char* name) { return Display().GetRoot()->FindChild(name); }
};

TEST_F(OutOfTurnsTest, TheHeadCriesForTheHeroThePlayerChose) {
  for (const auto& [gender, clip] : {std::pair{0, "char2_head_cry"}, std::pair{1, "char1_head_cry"}}) {
    Save().SetPlayerGender(gender);
    gameflow::UIPopup* popup = Shown();
    auto* head = dynamic_cast<ui::UIVideoWidget*>(popup->m_Root->FindVideoWidget("head"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_StateVideos[0], clip) << "gender " << gender;
    Dialog().Close();
    Frames(20);
  }
}

TEST_F(OutOfTurnsTest, PlayOnShowsThePriceOfWhatItBuysAndBuysIt) {
  struct Case {
    float turnTokens;
    const char* text;
    int32_t bought;
  };
  // 6 adds turns, 5 is the turn-bundle offer.
  for (const Case& c : {Case{0.0f, "More turns for $0.49", 6}, Case{1.0f, "More turns for $1.49", 5}}) {
    shopHost.m_Constants.ENABLE_TURN_TOKENS.SetFloat(c.turnTokens);
    UseTestStore();
    succeeded.m_Offers.clear();
    gameflow::UIPopup* popup = Shown();
    EXPECT_EQ(popup->GetWidget("play_more_text")->GetText(), c.text);
    ASSERT_TRUE(Click(popup, "PlayOn_btn"));
    EXPECT_EQ(succeeded.m_Offers, (std::vector<int32_t>{c.bought}));
    Frames(20);
    EXPECT_FALSE(Dialog().IsShown());
  }
  EXPECT_EQ(board->GetTurnsLeft(), 5) << "the AddTurns purchase";
  EXPECT_EQ(Save().GetTurnsBundles(), 2) << "the turn-bundle purchase";
}

TEST_F(OutOfTurnsTest, WithoutAnAddTurnsOfferPlayOnOnlyCloses) {
  m_Dir.Write("infos/iap.lua", "IAP = {}\n");
  KL3IapData::Instance().LoadData();
  UseTestStore();
  gameflow::UIPopup* popup = Shown();
  EXPECT_EQ(popup->GetWidget("play_more_text")->GetText(), "More turns for ");
  ASSERT_TRUE(Click(popup, "PlayOn_btn"));
  EXPECT_TRUE(succeeded.m_Offers.empty());
  EXPECT_TRUE(failed.m_Offers.empty());
  Frames(20);
  EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(OutOfTurnsTest, CloseAndResumeBothEnterViewLevelModeWhoseButtonBringsTheDialogBack) {
  for (const char* button : {"ResumeLevel_btn", "closebutton"}) {
    gameflow::UIPopup* popup = Shown();
    EXPECT_FALSE(Display().IsViewLevelMode());
    EXPECT_TRUE(Screen("pause_settings")->IsVisible());
    ASSERT_TRUE(Click(popup, button));
    Frames(20);
    EXPECT_FALSE(Dialog().IsShown()) << button;
    EXPECT_TRUE(Display().IsViewLevelMode()) << button;
    EXPECT_FALSE(Screen("pause_settings")->IsVisible()) << button;
    EXPECT_TRUE(Screen("exit_view_level")->IsVisible()) << button;
    EXPECT_EQ(shopHost.m_Notices.GetQueue().back().m_Kind, 29) << button;
    // The view-level button reopens the dialog and leaves the mode.
    ASSERT_TRUE(Click(Screen("exit_view_level")));
    Frames(20);
    EXPECT_TRUE(Dialog().IsShown()) << button;
    EXPECT_FALSE(Display().IsViewLevelMode());
    EXPECT_FALSE(Screen("exit_view_level")->IsVisible());
    Dialog().Close();
    Frames(20);
  }
}

TEST_F(OutOfTurnsTest, OnlyACompletedAddTurnsPurchaseClosesTheDialog) {
  UseTestStore();
  Shown();
  iap->BuyOffer(Offer(1));  // wild tokens
  Frames(20);
  EXPECT_TRUE(Dialog().IsShown()) << "another offer leaves it open";
  iap->BuyOffer(Offer(6));
  Frames(20);
  EXPECT_FALSE(Dialog().IsShown());
  EXPECT_EQ(board->GetTurnsLeft(), 5);
}

TEST_F(OutOfTurnsTest, EndLevelLosesTheLevel) {
  gameflow::UIPopup* popup = Shown();
  ASSERT_TRUE(Click(popup, "EndLevel_btn"));
  EXPECT_EQ(board->GetGameState(), eWellState::Lost);
  Frames(20);
  EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(OutOfTurnsTest, ALevelOutOfTurnsWaitsForTheAnswerAndBoughtTurnsPlayOn) {
  // The board at rest, out of turns: the dialog opens once and the level stays in play.
  for (int i = 0; i < 240; ++i) {
    Step(1.0f / 60.0f);
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_EQ(board->GetGameState(), eWellState::Play) << board->GetGameState();
  ASSERT_TRUE(Dialog().IsShown());
  // Declined: the dialog has closed and nothing holds the level any longer.
  ASSERT_TRUE(Click(Dialog().GetPopup(), "PlayOn_btn"));
  for (int i = 0; i < 240 && board->GetGameState() == eWellState::Play; ++i) {
    Step(1.0f / 60.0f);
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_EQ(failed.m_Offers, (std::vector<int32_t>{6}));
  EXPECT_EQ(board->GetGameState(), eWellState::Lost);
}

// Another dialog the player has open is answered first: the offer, and the
// loss after it, wait behind it; Escape answers that dialog and opens nothing.
TEST_F(OutOfTurnsTest, TheOfferWaitsWhileAnotherDialogIsOpen) {
  m_Dir.Write("ui/other_dialog.ui", "Panel = { Name = \"other_dialog\", Pos = { 0, 0 }, Size = { 1, 1 } }\n");
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  ASSERT_TRUE(popups.ShowPopup("other_dialog"));
  Frames(2);
  for (int i = 0; i < 240; ++i) {
    Step(1.0f / 60.0f);
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_FALSE(Dialog().IsShown());
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  Display().OnEscapeKey();
  Frames(30, 1.0f / 60.0f);
  ASSERT_NE(Display().GetSettingsUI(), nullptr);
  EXPECT_FALSE(Display().GetSettingsUI()->IsShown());
  for (int i = 0; i < 240 && !Dialog().IsShown(); ++i) {
    Step(1.0f / 60.0f);
    Frames(1, 1.0f / 60.0f);
  }
  EXPECT_TRUE(Dialog().IsShown()) << "offered once the other dialog closed";
}

}  // namespace
