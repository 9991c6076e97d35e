#pragma once
// The mailbox's answers and the web popups over popups of layout files on the
// recording device, with a social client of the test's own on the fake social
// service. The texts are a small table whose every text is "T:" and its key,
// so a test sees that a key was looked up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/web/player_message.h"
#include "engine/web/send_message_ui.h"
#include "engine/web/web_ui_popup.h"
#include "tests/gameflow/popup_flow_support.h"
#include "tests/lang/lang_fixture.h"
#include "tests/web/social_server_fixture.h"

namespace messagetest {

// The social fixture as a part of this one: both are tests of their own.
class SocialPart : public testweb::SocialServerTest {
 public:
  void TestBody() override {}
  using SocialServerTest::Base;
  using SocialServerTest::Last;
  using SocialServerTest::LogIn;
  using SocialServerTest::SeenCount;
  using SocialServerTest::SeenRequests;
  using SocialServerTest::SetUp;
  using SocialServerTest::Settle;
  using SocialServerTest::TearDown;
  using SocialServerTest::notes;
  using SocialServerTest::social;
};

class MessageUITest : public popuptest::PopupFlowTest {
 protected:
  void SetUp() override {
    PopupFlowTest::SetUp();
    web.SetUp();
    if (HasFatalFailure()) return;
    Popups().m_RefuseWhileBusy = false;
    PopupFile("ui/prompt.ui", "Prompt",
              Child("namebox") + Child("messagebox") + Child("btn_ok", ", Children = { " + Child("btn_ok_txt") + " }"));
    PopupFile("ui/send_message.ui", "send_message",
              Child("close_btn") + Child("email", ", CanEdit = true") + Child("message_subject", ", CanEdit = true") +
                  Child("message_body", ", CanEdit = true") + Child("message_receiver", ", Type = 'dropdown'") +
                  Child("send_txt") +
                  Child("bg_connection_status", ", Visible = 0, Children = { " + Child("connection_status") + " }"));
    langtest::Pairs pairs;
    for (const char* key : kKeys) {
      const std::string k = key;
      pairs.push_back({std::u16string(k.begin(), k.end()), u"T:" + std::u16string(k.begin(), k.end())});
    }
    pairs.push_back({u"BUYOUT_MESSAGE_BODY", u"%PARAM1% bought your %PARAM2%"});
    pairs.push_back({u"FRIEND_REQUEST_MESSAGE_BODY", u"%PARAM1% asks"});
    pairs.push_back({u"gold", u"Gold coin"});
    m_Dir.Write("strings.bin", langtest::Table(pairs));
    ASSERT_TRUE(lang::StrMan::Instance().LoadFile("strings.bin", true));
  }
  void TearDown() override {
    // The web popups go while the client they listen on is still there.
    web::PopupManager::Instance().DeletePopups();
    web.TearDown();
    lang::StrMan::Instance().Clear();
    PopupFlowTest::TearDown();
  }

  web::SocialServer& Social() { return *web.social; }
  // The text of the last prompt, "" when none was opened.
  static std::string Prompted() {
    gameflow::UIPopup* prompt = Popups().FindPopup("Prompt", false, false);
    return prompt && prompt->m_Root ? prompt->GetWidget("messagebox")->GetText() : std::string();
  }
  static void ClearPrompt() {
    if (gameflow::UIPopup* prompt = Popups().FindPopup("Prompt", false, false)) {
      prompt->GetWidget("messagebox")->SetText("");
    }
  }
  // Runs the popup queues and lets the replies in until nothing is pending.
  void Settle() {
    ASSERT_TRUE(web.Settle());
    Popups().Tick(0.05f);
  }

  static constexpr const char* kKeys[] = {
      "OK_TXT", "not_connected_txt", "feature_needs_internet_txt", "accept_success_txt", "accept_error_txt",
      "decline_success_txt", "decline_error_txt", "request_reply_success_txt", "request_reply_error_txt",
      "error_downloading_friends_txt", "please_enter_message_txt", "please_select_friend_txt",
      "send_message_internet_needed_txt", "message_send_success_txt", "message_send_error_txt"};

  SocialPart web;
};

}  // namespace messagetest
