// The rating prompt on the sample layout under the game's title screen: rate
// opens the localised rating page once through the desktop's opener, marks
// the profile rated (to be saved) and hides the menu's rating button; a
// profile that has rated never sees the prompt, even forced; closing by the
// button or by a press outside keeps the menu's button and the profile's
// flags, and showing clears the due flag whatever the player does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/main_menu.h"
#include "demos/bms/social/rating_ui.h"
#include "engine/lang/strman.h"
#include "tests/game/social/social_screens_support.h"
#include "tests/util/log_capture.h"

namespace {

constexpr const char* kRating = KL3RatingUI::kPopupName;

class RatingTest : public kl3test::SocialScreenTest {
 protected:
  void SetUp() override {
    SocialScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) +
                                                    "/demos/bms/generated/localization/english.bin"));
    m_Screen = std::make_unique<KL3RatingUI>();
    m_MainMenu = dynamic_cast<KL3MainMenuState*>(m_Menu);
    ASSERT_NE(m_MainMenu, nullptr);
  }
  void TearDown() override {
    m_Screen.reset();
    SocialScreenTest::TearDown();
  }
  gameflow::UIState* MakeScreenMenu() override {
    Add("map", new gameflow::UIState(nullptr, ""));
    return new KL3MainMenuState(nullptr);
  }
  bool MenuButtonShown() const { return Shown(m_MainMenu->GetRatingButton()); }
  void Offer(bool force) {
    KL3RatingHelper::ShowRating(force, m_Screen.get());
    kl3test::SettlePopups();
  }

  std::unique_ptr<KL3RatingUI> m_Screen;
  KL3MainMenuState* m_MainMenu = nullptr;
};

TEST_F(RatingTest, RateOpensTheRatingPageOnceMarksTheProfileAndHidesTheMenusButton) {
  ASSERT_TRUE(MenuButtonShown());
  Current().CanShowRating = true;
  testutil::LogCapture log;
  Offer(true);
  ASSERT_TRUE(PopupShown(kRating));
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "[RATING] Rating Shown"), 1);
  EXPECT_FALSE(Current().CanShowRating);
  Current().SaveNeeded = false;

  ASSERT_TRUE(Press(kRating, "rate_btn"));
  EXPECT_EQ(m_Opener.WaitForRecords(1), std::vector<std::string>{"https://example.org/brindlemoor/rate"});
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "User Rated"), 1);
  EXPECT_TRUE(Current().IsRated);
  EXPECT_FALSE(Current().CanShowRating);
  EXPECT_TRUE(Current().SaveNeeded);
  EXPECT_FALSE(MenuButtonShown());
  kl3test::SettlePopups();
  EXPECT_FALSE(PopupShown(kRating));
  EXPECT_EQ(m_Opener.RecordsAfterAWhile().size(), 1u);

  // Entering the menu again keeps the button away.
  m_Menu->OnExit();
  m_Menu->OnEnter();
  EXPECT_FALSE(MenuButtonShown());
}

TEST_F(RatingTest, AProfileThatHasRatedNeverSeesThePromptEvenForced) {
  Current().IsRated = true;
  for (bool force : {true, false}) {
    Offer(force);
    EXPECT_FALSE(Queued(kRating)) << force;
    EXPECT_FALSE(PopupShown(kRating)) << force;
  }
  // Unrated, the prompt waits for force while it is not due.
  Current().IsRated = false;
  Offer(false);
  EXPECT_FALSE(PopupShown(kRating));
  Offer(true);
  EXPECT_TRUE(PopupShown(kRating));
}

TEST_F(RatingTest, ClosingByTheButtonOrOutsideKeepsTheMenusButtonButClearsTheDueFlag) {
  for (bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    Current().CanShowRating = true;
    testutil::LogCapture log;
    Offer(true);
    ASSERT_TRUE(PopupShown(kRating));
    CloseBy(outside, *m_Screen, kRating);
    EXPECT_FALSE(PopupShown(kRating));
    EXPECT_EQ(log.Count(util::MSG_COMMENT, "[RATING] Rate Later"), 1);
    EXPECT_FALSE(Current().CanShowRating);
    EXPECT_FALSE(Current().IsRated);
    EXPECT_TRUE(MenuButtonShown());
  }
  EXPECT_TRUE(m_Opener.RecordsAfterAWhile().empty());
}

}  // namespace
