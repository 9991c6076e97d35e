// The web popups and the send-message screen, driven by clicks on their
// widgets: made once per name, the friend list filling the recipients, what
// sending takes and sends, and what the player is told on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/ui_dropdown.h"
#include "engine/web/send_message_ui.h"
#include "engine/web/web_ui_popup.h"
#include "tests/web/message_ui_fixture.h"

namespace {

using web::PopupManager;
using web::SendMessageUI;
using web::SocialServer;
using web::WEBUIPopup;

// Counts what the popup base runs.
class CountingScreen : public SendMessageUI {
 public:
  using SendMessageUI::SendMessageUI;
  // Counts first, then runs the real Init, so the counted popup still gets the widgets and
  // handlers that the test clicks afterwards.
  void Init() override {
    ++inits;
    SendMessageUI::Init();
  }
  // Goes up on each show, unlike inits, and still hands on to the real screen.
  void OnShow() override {
    ++shows;
    SendMessageUI::OnShow();
  }
  int inits = 0;
  int shows = 0;
};

// Both creators are plain functions, so their address can be registered. The manager passes in the
// name and receives ownership through the unique_ptr.
std::unique_ptr<WEBUIPopup> MakeCounting(const std::string& name) { return std::make_unique<CountingScreen>(name); }
std::unique_ptr<WEBUIPopup> MakeScreen(const std::string& name) { return std::make_unique<SendMessageUI>(name); }

class SendMessageTest : public messagetest::MessageUITest {
 protected:
  // The popup manager is shared by the whole test program, so a test that put MakeCounting in
  // place must not leave it there. The true argument lets this replace whatever creator is
  // registered.
  void TearDown() override {
    PopupManager::Instance().RegisterPopup("send_message", &MakeScreen, true);
    MessageUITest::TearDown();
  }
  // The screen opened for the recipient on the friend list of the mode, the
  // list arrived.
  SendMessageUI* Open(const std::string& recipient, const std::string& mode = "friends_big") {
    // The order matters. Showing the screen starts the friend list request, so the session and the
    // mode have to be in place before it. Settle lets the list arrive, and the switch back to "ok"
    // makes later requests, such as a send, succeed.
    web.LogIn();
    Social().SetBaseUrl(web.Base(mode));
    SendMessageUI* screen = SendMessageUI::ShowForRecipient(recipient);
    Settle();
    Social().SetBaseUrl(web.Base("ok"));
    return screen;
  }
  // The callers use the result without testing it for null, so the name has to be that of a widget
  // in the screen's layout.
  static ui::UIWidget* Child(SendMessageUI* screen, const std::string& name) {
    return screen->GetRoot()->FindChild(name);
  }
  // Null if the widget is not a drop-down; the tests dereference it directly.
  static ui::UIDropDown* Receiver(SendMessageUI* screen) {
    return dynamic_cast<ui::UIDropDown*>(Child(screen, "message_receiver"));
  }
  // Returns what FireEvent returns, and the tests assert that before they look at the effects of
  // the click.
  static bool Click(SendMessageUI* screen, const std::string& name) {
    return Child(screen, name)->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  // The status panel is up while a request is running: visible right after a show or a send,
  // hidden once Settle has let the reply in.
  bool StatusShown(SendMessageUI* screen) { return Child(screen, "bg_connection_status")->IsVisible(); }
};

TEST_F(SendMessageTest, APopupIsMadeOnceAndInitialisedOnceButShownEachTime) {
  // The name already has a creator when the test starts, so registering without the replace flag
  // is refused and with it succeeds.
  EXPECT_FALSE(PopupManager::Instance().RegisterPopup("send_message", &MakeCounting, false));
  EXPECT_TRUE(PopupManager::Instance().RegisterPopup("send_message", &MakeCounting, true));
  WEBUIPopup* first = PopupManager::Instance().ShowPopup("send_message");
  WEBUIPopup* second = PopupManager::Instance().ShowPopup("send_message");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The cast succeeds only if the replacing creator made the popup; MakeScreen would have given a
  // plain SendMessageUI.
  auto* counting = dynamic_cast<CountingScreen*>(first);
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->inits, 1);
  EXPECT_EQ(counting->shows, 2);
  Settle();
  EXPECT_TRUE(Shown(first->GetPopup()));
  // Offline, the screen says so and stays open.
  EXPECT_EQ(Prompted(), "T:feature_needs_internet_txt");

  // A creator registered later makes only the popups not made yet.
  EXPECT_TRUE(PopupManager::Instance().RegisterPopup("send_message", &MakeScreen, true));
  EXPECT_EQ(PopupManager::Instance().GetPopup("send_message"), first);

  // The close button hides it.
  ASSERT_TRUE(first->GetRoot()->FindChild("close_btn")->FireEvent(ui::eWidgetEvent::LmbRelease));
  Settle();
  EXPECT_FALSE(Shown(first->GetPopup()));

  // An unknown name gives null and one error line, and no popup is made up for it.
  EXPECT_EQ(PopupManager::Instance().ShowPopup("no_such_popup"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unregistered web popup: no_such_popup"), 1);
  // The empty name has a plain popup of its own.
  WEBUIPopup* plain = PopupManager::Instance().GetPopup("");
  ASSERT_NE(plain, nullptr);
  // typeid compares the exact type, where a dynamic_cast would also accept a derived screen.
  EXPECT_EQ(typeid(*plain), typeid(WEBUIPopup));
}

TEST_F(SendMessageTest, TheFriendListFillsTheRecipientsAndChoosesTheOneAskedFor) {
  SendMessageUI* screen = Open("Ann");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(StatusShown(screen));
  ui::UIDropDown* receiver = Receiver(screen);
  // The "friends_big" list holds two friends, Ann at index 0 and Bo at index 1; the indexes below
  // rest on that order.
  ASSERT_EQ(receiver->GetItemCount(), 2);
  EXPECT_EQ(receiver->m_SelectedIndex, 0);
  EXPECT_EQ(receiver->GetText(), "Ann");
  // The address box is edited without the swear filter.
  EXPECT_FALSE(Child(screen, "email")->m_Text.m_SwearFilter);

  // Opening again empties the fields and fills the list anew.
  Child(screen, "message_body")->SetText("draft");
  Social().SetBaseUrl(web.Base("friends_big"));
  SendMessageUI::ShowForRecipient("Bo");
  // Read before Settle: the show itself empties the fields, without waiting for the list.
  EXPECT_EQ(Child(screen, "message_body")->GetSourceText(), "");
  EXPECT_TRUE(StatusShown(screen));
  Settle();
  // Still 2 and not 4, so the new list replaces the old entries instead of being added to them.
  EXPECT_EQ(receiver->GetItemCount(), 2);
  EXPECT_EQ(receiver->m_SelectedIndex, 1);

  // A failed list leaves the drop-down as it was.
  Social().SetBaseUrl(web.Base("status500"));
  SendMessageUI::ShowForRecipient("Ann");
  Settle();
  EXPECT_EQ(Prompted(), "T:error_downloading_friends_txt");
  EXPECT_EQ(receiver->GetItemCount(), 2);
  // Ann was asked for, but without a new list the selection stays on Bo at index 1.
  EXPECT_EQ(receiver->m_SelectedIndex, 1);
}

TEST_F(SendMessageTest, ARecipientNotAmongTheFriendsLeavesNoSelectionAndSendAsksForOne) {
  SendMessageUI* screen = Open("Zed");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Receiver(screen)->GetItemCount(), 2);
  EXPECT_EQ(Receiver(screen)->m_SelectedIndex, -1);
  // The body is filled in so that the missing recipient is the only thing that can stop the send.
  Child(screen, "message_body")->SetText("hello");
  ASSERT_TRUE(Click(screen, "send_txt"));
  Settle();
  EXPECT_EQ(Prompted(), "T:please_select_friend_txt");
  EXPECT_EQ(web.SeenCount("send"), 0);

  // Now both body and recipient are missing, and the prompt is about the message: the body is
  // checked before the recipient.
  Child(screen, "message_body")->SetText("");
  ASSERT_TRUE(Click(screen, "send_txt"));
  EXPECT_EQ(Prompted(), "T:please_enter_message_txt");
}

TEST_F(SendMessageTest, SendingTakesTheWholeUserIdAndABodyOfSpaces) {
  SendMessageUI* screen = Open("Ann");
  ASSERT_NE(screen, nullptr);
  // A subject is typed only to show that it stays behind; its encoded form is searched for in the
  // request body below.
  Child(screen, "message_subject")->SetText("not sent");
  // Three spaces are not an empty body, so they pass the check, and they arrive untrimmed.
  Child(screen, "message_body")->SetText("   ");
  ASSERT_TRUE(Click(screen, "send_txt"));
  EXPECT_TRUE(StatusShown(screen));
  Settle();
  ASSERT_EQ(web.SeenCount("send"), 1);
  const testweb::Seen sent = web.Last();
  // This id is larger than 4294967295, so it would arrive changed if it went through 32 bits on
  // the way.
  EXPECT_EQ(sent.Param("To"), "12345678901234");
  EXPECT_EQ(testweb::PercentDecode(sent.Param("Msg")), "   ");
  EXPECT_EQ(sent.Param("Payload"), "");
  EXPECT_EQ(sent.Param("ExpiresIn"), "-1");
  EXPECT_EQ(sent.body.find("not%20sent"), std::string::npos);
  EXPECT_EQ(Prompted(), "T:message_send_success_txt");
  EXPECT_FALSE(StatusShown(screen));
  EXPECT_FALSE(Shown(screen->GetPopup()));
  // The send listener is gone with its step.
  ClearPrompt();
  // A made-up failure of the same request kind: a listener still attached would answer it with a
  // prompt.
  Social().NotifyResult(SocialServer::REQUEST_SEND_MESSAGE, 0, "");
  EXPECT_EQ(Prompted(), "");
}

TEST_F(SendMessageTest, AForbiddenTextOrALostSessionIsToldAndNothingIsSent) {
  SendMessageUI* screen = Open("Bo");
  ASSERT_NE(screen, nullptr);
  // This text is refused as a message body, although a recipient is selected.
  Child(screen, "message_body")->SetText("FRIENDSHIP_REQUEST");
  ASSERT_TRUE(Click(screen, "send_txt"));
  Settle();
  EXPECT_EQ(Prompted(), "T:message_send_error_txt");
  EXPECT_FALSE(Shown(screen->GetPopup()));

  SendMessageUI::ShowForRecipient("Bo");
  Settle();
  // The session is dropped only after the friend list has arrived, so Bo is selected and the lost
  // session alone stops the send.
  Social().SetOfflineMode(true);
  Child(screen, "message_body")->SetText("hello");
  ASSERT_TRUE(Click(screen, "send_txt"));
  Settle();
  EXPECT_EQ(Prompted(), "T:send_message_internet_needed_txt");
  EXPECT_FALSE(Shown(screen->GetPopup()));
  // Counted over the whole test, so it covers both attempts.
  EXPECT_EQ(web.SeenCount("send"), 0);
}

TEST_F(SendMessageTest, TheScreenSurvivesItsGameFlowPopupBeingDeleted) {
  SendMessageUI* screen = Open("Ann");
  ASSERT_NE(screen, nullptr);
  // Takes away the popups and panels under the screen while the screen object itself lives on in
  // the popup manager.
  Popups().Clear();
  ui::UIManager::Instance().RemoveAllPanels();
  Social().SetBaseUrl(web.Base("friends_big"));
  // The same screen object comes back, so it has to get itself a new popup instead of using the
  // old pointer.
  ASSERT_EQ(SendMessageUI::ShowForRecipient("Bo"), screen);
  Settle();
  ASSERT_NE(screen->GetPopup(), nullptr);
  EXPECT_TRUE(Popups().Contains(screen->GetPopup()));
  EXPECT_EQ(Receiver(screen)->m_SelectedIndex, 1);
  // The widgets are looked up again by name, and the click shows that the new close button has its
  // handler too.
  ASSERT_TRUE(Click(screen, "close_btn"));
  Settle();
  EXPECT_FALSE(Shown(screen->GetPopup()));
}

}  // namespace
