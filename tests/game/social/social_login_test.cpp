// The social login popup on the sample layout: without a server object it
// never shows and says there is no connection; offline every connect press says there is no connection and
// leaves the profile as it was; online a press allows the network once and a
// second press while the login is pending does nothing; a failed login says
// so and keeps the popup, a successful one closes it; an outside press closes
// like the close button; showing twice keeps one connection to the server's
// login results, and closing drops it.
#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/social/facebook_login_ui.h"
#include "tests/game/social/social_screens_support.h"
#include "tests/util/log_capture.h"

namespace {

constexpr const char* kLogin = KL3FacebookLoginUI::kPopupName;

class SocialLoginTest : public kl3test::SocialScreenTest {
 protected:
  void SetUp() override {
    SocialScreenTest::SetUp();
    if (HasFatalFailure()) return;
    m_Screen = std::make_unique<KL3FacebookLoginUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    SocialScreenTest::TearDown();
  }
  void Open() { ASSERT_TRUE(ShowSettled(*m_Screen)); }
  // Whether the message prompt is up (or on its way) with that text; it is
  // then put away so that the next message can be told apart.
  bool TakeMessage(const std::string& text) {
    kl3test::SettlePopups();
    const bool shown = PopupShown("Prompt") && PromptText() == text && PromptText("namebox") == "Facebook";
    gameflow::UIPopupManager::Instance().HidePopup("Prompt", 0, 0, true);
    kl3test::SettlePopups();
    return shown;
  }
  void Finish(bool success) { m_Server->LoginFinished.Invoke(success, eKL3SocialLoginProtocol::Social); }

  std::unique_ptr<KL3FacebookLoginUI> m_Screen;
};

TEST_F(SocialLoginTest, WithoutAServerObjectShowSaysThereIsNoConnection) {
  m_Host.m_Server = nullptr;
  m_Screen->Show();
  EXPECT_TRUE(TakeMessage("NO_INTERNET_ACCESS"));
  EXPECT_FALSE(m_Screen->IsShown());
  EXPECT_FALSE(Queued(kLogin));
  EXPECT_FALSE(PopupShown(kLogin));
  EXPECT_FALSE(m_Screen->IsConnected());
}

TEST_F(SocialLoginTest, OfflineEveryConnectSaysThereIsNoConnectionAndLeavesTheProfile) {
  Open();
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(Press(kLogin, "ConnectBtn"));
    EXPECT_TRUE(TakeMessage("NO_INTERNET_ACCESS"));
    EXPECT_FALSE(Current().GetAllowFacebook());
    EXPECT_FALSE(m_Screen->IsLoginPending());
    EXPECT_TRUE(m_Screen->IsShown());
  }
}

TEST_F(SocialLoginTest, OnlineASecondPressWhileTheLoginIsPendingChangesNothing) {
  m_Host.m_Online = true;
  Open();
  ASSERT_TRUE(Press(kLogin, "ConnectBtn"));
  EXPECT_TRUE(Current().GetAllowFacebook());
  EXPECT_TRUE(m_Screen->IsLoginPending());
  // Allowing the network empties the friend list: a friend added now shows
  // whether the second press allowed it again.
  AddFriend("Marl", true, 7);
  ASSERT_TRUE(Press(kLogin, "ConnectBtn"));
  EXPECT_EQ(Current().GetFriendCount(), 1);
  EXPECT_TRUE(m_Screen->IsLoginPending());
  EXPECT_FALSE(TakeMessage("NO_INTERNET_ACCESS"));
  EXPECT_TRUE(m_Screen->IsShown());
}

TEST_F(SocialLoginTest, AFailedLoginSaysSoAndKeepsThePopupASuccessfulOneClosesIt) {
  m_Host.m_Online = true;
  Open();
  ASSERT_TRUE(Press(kLogin, "ConnectBtn"));
  Finish(false);
  EXPECT_FALSE(m_Screen->IsLoginPending());
  EXPECT_TRUE(TakeMessage("FB_LOGIN_FAIL"));
  EXPECT_TRUE(m_Screen->IsShown());

  // Connect may be pressed again.
  AddFriend("Marl", true, 7);
  ASSERT_TRUE(Press(kLogin, "ConnectBtn"));
  EXPECT_EQ(Current().GetFriendCount(), 0);
  EXPECT_TRUE(m_Screen->IsLoginPending());
  Finish(true);
  EXPECT_TRUE(TakeMessage("FB_LOGIN_SUCCESS"));
  EXPECT_FALSE(m_Screen->IsShown());
  EXPECT_FALSE(m_Screen->IsConnected());
}

TEST_F(SocialLoginTest, AnOutsidePressClosesLikeTheCloseButtonAndALateResultIsNotHandled) {
  for (bool outside : {false, true}) {
    SCOPED_TRACE(outside);
    Open();
    EXPECT_TRUE(m_Screen->IsConnected());
    CloseBy(outside, *m_Screen, kLogin);
    EXPECT_FALSE(m_Screen->IsShown());
    EXPECT_FALSE(PopupShown(kLogin));
    EXPECT_FALSE(m_Screen->IsConnected());
    Finish(false);
    EXPECT_FALSE(TakeMessage("FB_LOGIN_FAIL"));
  }
}

TEST_F(SocialLoginTest, ShowingTwiceLeavesOneConnectionToTheLoginResults) {
  m_Screen->Show();
  m_Screen->Show();
  kl3test::SettlePopups();
  testutil::LogCapture log;
  Finish(false);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "[FB] Login finished"), 1);
  // The screen going away removes its handler.
  m_Screen.reset();
  Finish(false);
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "[FB] Login finished"), 1);
}

}  // namespace
