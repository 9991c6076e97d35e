// The player-message kinds: the registry's choice of class by exact type
// name, what each kind answers, the bodies made from the payload, and the
// answers that go through the server with their listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ui/ui_dropdown.h"
#include "engine/web/player_message.h"
#include "tests/web/message_ui_fixture.h"

namespace {

using web::PlayerMessage;
using web::SocialServer;

TEST(PlayerMessageKinds, EachRegisteredTypeMakesItsClassWithItsAnswers) {
  struct Case {
    const char* type;
    const std::type_info& kind;
    const char* title;
    const char* acceptLabel;
    bool request, friendship, accept, decline, archive;
    int32_t category;
  };
  const Case cases[] = {
      {"_DEFAULT_", typeid(PlayerMessage), "Message", "reply_txt", false, false, true, false, true, 1},
      {"FRIENDSHIP_REQUEST", typeid(web::FriendRequestMessage), "friendship_request_txt", "accept_txt", true, true,
       true, true, false, 2},
      {"FRIENDSHIP_ACCEPTED", typeid(web::FriendshipAcceptedMessage), "friendship_accepted_title_txt", "reply_txt",
       false, false, false, false, true, 2},
      {"FRIENDSHIP_REJECTED", typeid(web::FriendshipRejectedMessage), "friendship_rejected_title_txt", "reply_txt",
       false, false, false, false, true, 2},
      {"AUCTION_BUYOUT", typeid(web::AuctionBuyoutMessage), "auction_buyout_title_txt", "reply_txt", false, false,
       false, false, true, 3},
      {"AUCTION_CLOSED", typeid(web::AuctionClosedMessage), "auction_closed_title_txt", "reply_txt", false, false,
       false, false, true, 3},
      {"AUCTION_CLOSED_SELLER", typeid(web::AuctionClosedSoldSellerMessage), "auction_closed_seller_title_txt",
       "reply_txt", false, false, false, false, true, 3},
      {"AUCTION_CLOSED_BUYER", typeid(web::AuctionClosedSoldBuyerMessage), "auction_closed_buyer_title_txt",
       "reply_txt", false, false, false, false, true, 3},
      {"AUCTION_CLOSED_USER_RESET", typeid(web::AuctionClosedUserResetMessage),
       "auction_closed_user_reset_title_txt", "reply_txt", false, false, false, false, true, 3},
      {"WISHLIST_ITEM_AUCTIONED", typeid(web::WishlistItemAuctionedMessage), "wishlist_item_auctioned_title_txt",
       "reply_txt", false, false, false, false, true, 4},
      {"AUCTION_OUTBID", typeid(web::AuctionOutbidMessage), "auction_outbid_title_txt", "reply_txt", false, false,
       false, false, true, 3},
      {"PLAYER_REQUEST", typeid(web::PlayerRequestMessage), "player_request_title_txt", "give_help_txt", true, false,
       true, false, true, 1},
      {"REQUEST_REPLIED", typeid(web::PlayerAcceptHelpMessage), "player_request_title_txt", "reply_txt", false,
       false, false, false, true, 1},
      {"INVITE_ERROR", typeid(web::InviteErrorMessage), "invite_error_title_txt", "reply_txt", false, false, false,
       false, true, 1},
      // Letter case counts, and an unknown name falls back to the default kind.
      {"friendship_request", typeid(PlayerMessage), "Message", "reply_txt", false, false, true, false, true, 1},
      {"no such type", typeid(PlayerMessage), "Message", "reply_txt", false, false, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<PlayerMessage> m = PlayerMessage::CreateByType(c.type);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(typeid(*m), c.kind);
    EXPECT_EQ(m->GetTitleKey(), c.title);
    EXPECT_EQ(m->GetAcceptLabelKey(), c.acceptLabel);
    EXPECT_EQ(m->GetDeclineLabelKey(), "decline_txt");
    EXPECT_EQ(m->IsRequest(), c.request);
    EXPECT_EQ(m->IsFriendshipRequest(), c.friendship);
    EXPECT_EQ(m->HasAcceptButton(), c.accept);
    EXPECT_EQ(m->HasDeclineButton(), c.decline);
    EXPECT_EQ(m->CanArchive(), c.archive);
    EXPECT_EQ(m->GetCategory(), c.category);
    EXPECT_EQ(m->GetGroupName(), "guild_message");
    EXPECT_FALSE(m->IsImportant());
    EXPECT_EQ(m->m_MessageId, 0u);
    EXPECT_FALSE(m->m_Read);
  }
  std::unique_ptr<PlayerMessage> request = PlayerMessage::CreateByType("FRIENDSHIP_REQUEST");
  EXPECT_EQ(request->GetAcceptButtonImage(), "message_accept");
  EXPECT_EQ(request->GetDeclineButtonImage(), "message_decline");
  EXPECT_EQ(request->GetIconName(), "message_friend_invite");
  EXPECT_EQ(PlayerMessage::Create()->GetIconName(), "icon_troop");
  EXPECT_EQ(PlayerMessage::Create()->GetAcceptButtonImage(), "btn_social_accept");
}

TEST(PlayerMessageKinds, TheDefaultKindCanBeReplacedOrMissing) {
  PlayerMessage::Registry& registry = PlayerMessage::GetRegistry();
  const PlayerMessage::Creator original = registry.at("_DEFAULT_");
  EXPECT_TRUE(PlayerMessage::IsRegisteredType("AUCTION_OUTBID"));
  EXPECT_FALSE(PlayerMessage::IsRegisteredType("auction_outbid"));

  PlayerMessage::Register("_DEFAULT_", [] { return std::unique_ptr<PlayerMessage>(new web::InviteErrorMessage()); });
  EXPECT_EQ(typeid(*PlayerMessage::CreateByType("unknown")), typeid(web::InviteErrorMessage));
  registry.erase("_DEFAULT_");
  EXPECT_EQ(typeid(*PlayerMessage::CreateByType("unknown")), typeid(PlayerMessage));
  EXPECT_FALSE(PlayerMessage::IsRegisteredType("_DEFAULT_"));
  PlayerMessage::Register("_DEFAULT_", original);
}

class PlayerMessageTest : public messagetest::MessageUITest {
 protected:
  static std::unique_ptr<PlayerMessage> Make(const char* type, const std::string& payload,
                                             const std::string& sender = "Cy", uint64_t senderId = 9) {
    std::unique_ptr<PlayerMessage> m = PlayerMessage::CreateByType(type);
    m->m_Payload = payload;
    m->m_Text = type;
    m->m_SenderName = sender;
    m->m_SenderId = senderId;
    return m;
  }
  // Every answer heard, as "user:success".
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  static void Hear(int32_t user, PlayerMessage*, bool success) {
    Heard().push_back(std::to_string(user) + (success ? ":ok" : ":failed"));
  }
  void SetUp() override {
    MessageUITest::SetUp();
    Heard().clear();
  }
};

TEST_F(PlayerMessageTest, BodiesFillTheirTextsFromThePayloadOrStayEmptyWithTooFewParts) {
  struct Case {
    const char* type;
    const char* payload;
    const char* body;
  };
  const Case cases[] = {
      {"AUCTION_BUYOUT", "Di", ""},
      {"AUCTION_BUYOUT", "Di/gold", "Di bought your Gold coin"},
      {"AUCTION_BUYOUT", "Di/ruby", "Di bought your unknown item"},
      // A name that looks like a parameter stays text.
      {"AUCTION_BUYOUT", "%PARAM2%/gold", "%PARAM2% bought your Gold coin"},
      {"FRIENDSHIP_REQUEST", "", "Cy asks"},
      {"PLAYER_REQUEST", "txt/42", "txt"},
      {"PLAYER_REQUEST", "txt", ""},
      {"REQUEST_REPLIED", "", "PLAYER_REQUEST_REPLIED_MESSAGE_BODY"},
      {"INVITE_ERROR", "not_connected_txt/x", "T:not_connected_txt"},
      {"INVITE_ERROR", "only", ""},
      {"unknown", "a/b", "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.payload);
    EXPECT_EQ(Make(c.type, c.payload)->GetBody(), c.body);
  }
}

TEST_F(PlayerMessageTest, APlayerRequestTakesItsIdFromTheBody) {
  struct Case {
    const char* payload;
    int32_t id;
    const char* text;
  };
  const Case cases[] = {{"txt/42", 42, "txt"}, {"txt", 0, ""}, {"a/ -7x", -7, "a"}, {"a/x7", 0, "a"},
                        {"a/99999999999", 2147483647, "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    std::unique_ptr<PlayerMessage> m = Make("PLAYER_REQUEST", c.payload);
    auto* request = dynamic_cast<web::PlayerRequestMessage*>(m.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->m_RequestId, 0);  // nothing is taken before the body is asked for
    m->GetBody();
    EXPECT_EQ(request->m_RequestId, c.id);
    EXPECT_EQ(request->m_RequestText, c.text);
  }
}

TEST_F(PlayerMessageTest, AcceptAndDeclineBeforeTheFirstResultEachKeepTheirOwnListener) {
  web.LogIn();
  std::unique_ptr<PlayerMessage> m = Make("FRIENDSHIP_REQUEST", "", "Bo", 12345678901234u);
  // Whether the other answer was still waiting when the first result came.
  static bool otherWaiting = false;
  static PlayerMessage* watched = nullptr;
  watched = m.get();
  const auto hearFirst = [](int32_t user, PlayerMessage* message, bool success) {
    if (Heard().empty()) otherWaiting = watched->IsWaitingFor(user == 1 ? 17 : 16);
    Hear(user, message, success);
  };
  m->Accept(hearFirst, 1);
  m->Decline(hearFirst, 2);
  EXPECT_TRUE(m->IsWaitingFor(SocialServer::REQUEST_CONFIRM_FRIEND));
  EXPECT_TRUE(m->IsWaitingFor(SocialServer::REQUEST_REJECT_FRIEND));
  EXPECT_TRUE(Heard().empty());
  Settle();
  ASSERT_EQ(Heard().size(), 2u);
  EXPECT_TRUE(otherWaiting);
  EXPECT_FALSE(m->IsWaitingFor(SocialServer::REQUEST_CONFIRM_FRIEND));
  EXPECT_FALSE(m->IsWaitingFor(SocialServer::REQUEST_REJECT_FRIEND));
  std::vector<std::string> heard = Heard();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"1:ok", "2:ok"}));
  for (const std::string aid : {"confirm", "reject"}) {
    for (const testweb::Seen& s : web.SeenRequests()) {
      if (s.Param("AID") == aid) {
        EXPECT_EQ(s.Param("To"), "12345678901234") << aid;
      }
    }
  }
  EXPECT_EQ(web.SeenCount("confirm"), 1);
  EXPECT_EQ(web.SeenCount("reject"), 1);

  // Both listeners are gone from the events themselves.
  Social().NotifyResult(SocialServer::REQUEST_CONFIRM_FRIEND, 1, "");
  Social().NotifyResult(SocialServer::REQUEST_REJECT_FRIEND, 1, "");
  EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(PlayerMessageTest, ResultsTellThePlayerBySuccessFailureOrALostSession) {
  struct Case {
    const char* type;
    bool decline;
    const char* mode;
    const char* prompt;
    const char* heard;
  };
  const Case cases[] = {
      {"FRIENDSHIP_REQUEST", false, "ok", "T:accept_success_txt", "3:ok"},
      {"FRIENDSHIP_REQUEST", false, "logic", "T:accept_error_txt", "3:failed"},
      {"FRIENDSHIP_REQUEST", true, "ok", "T:decline_success_txt", "3:ok"},
      {"FRIENDSHIP_REQUEST", true, "logic", "T:decline_error_txt", "3:failed"},
      {"FRIENDSHIP_REQUEST", true, "invalid", "T:not_connected_txt", "3:failed"},
      {"PLAYER_REQUEST", false, "ok", "T:request_reply_success_txt", "3:ok"},
      {"FRIENDSHIP_REQUEST", false, "redirect", "T:accept_error_txt", "3:failed"},
      {"PLAYER_REQUEST", false, "status500", "T:request_reply_error_txt", "3:failed"},
      // A transfer cut short costs the session.
      {"PLAYER_REQUEST", false, "cut", "T:not_connected_txt", "3:failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mode);
    if (!Social().IsLoggedIn()) {
      Social().SetBaseUrl(web.Base("ok"));
      web.LogIn();
    }
    Heard().clear();
    ClearPrompt();
    std::unique_ptr<PlayerMessage> m = Make(c.type, "help me/42");
    m->GetBody();
    Social().SetBaseUrl(web.Base(c.mode));
    if (c.decline) {
      m->Decline(&Hear, 3);
    } else {
      m->Accept(&Hear, 3);
    }
    Settle();
    EXPECT_EQ(Prompted(), c.prompt);
    EXPECT_EQ(Heard(), (std::vector<std::string>{c.heard}));
  }
  const testweb::Seen last = web.Last();
  EXPECT_EQ(last.Param("AID"), "reply");
  EXPECT_EQ(last.Param("id"), "42");
}

TEST_F(PlayerMessageTest, WithoutASessionAnswersFailAtOnceAndNothingIsSent) {
  Social().SetOfflineMode(true);
  std::unique_ptr<PlayerMessage> friendship = Make("FRIENDSHIP_REQUEST", "");
  std::unique_ptr<PlayerMessage> request = Make("PLAYER_REQUEST", "t/5");
  friendship->Accept(&Hear, 1);
  EXPECT_EQ(Prompted(), "T:not_connected_txt");
  friendship->Decline(&Hear, 2);
  request->Accept(&Hear, 3);
  request->Decline(&Hear, 4);  // the base answer: told success at once
  EXPECT_EQ(Heard(), (std::vector<std::string>{"1:failed", "2:failed", "3:failed", "4:ok"}));
  EXPECT_FALSE(friendship->IsWaitingFor(SocialServer::REQUEST_CONFIRM_FRIEND));
  Settle();
  EXPECT_EQ(web.SeenCount("confirm") + web.SeenCount("reject") + web.SeenCount("reply"), 0);
  // No callback is fine too.
  friendship->Accept(nullptr, 0);
}

TEST_F(PlayerMessageTest, ReadingAnAuctionMessageAsksForTheCurrencyEachTime) {
  web.LogIn();
  std::unique_ptr<PlayerMessage> auction = Make("AUCTION_OUTBID", "a/b/c");
  std::unique_ptr<PlayerMessage> plain = Make("unknown", "");
  auction->MarkRead();
  auction->MarkRead();
  plain->MarkRead();
  Settle();
  EXPECT_TRUE(auction->m_Read);
  EXPECT_TRUE(plain->m_Read);
  EXPECT_EQ(web.SeenCount("get_currency"), 2);
}

TEST_F(PlayerMessageTest, AcceptingAPlainMessageOpensTheSendScreenOnItsSender) {
  web.LogIn();
  Social().SetBaseUrl(web.Base("friends_big"));
  std::unique_ptr<PlayerMessage> m = Make("unknown", "", "Bo");
  m->Accept(&Hear, 6);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"6:ok"}));  // at once
  auto* screen = dynamic_cast<web::SendMessageUI*>(web::PopupManager::Instance().GetPopup("send_message"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_Recipient, "Bo");
  Settle();
  auto* receiver = dynamic_cast<ui::UIDropDown*>(screen->GetRoot()->FindChild("message_receiver"));
  ASSERT_NE(receiver, nullptr);
  ASSERT_EQ(receiver->GetItemCount(), 2);
  EXPECT_EQ(receiver->m_SelectedIndex, 1);
  EXPECT_EQ(receiver->GetText(), "Bo");
  EXPECT_TRUE(Shown(screen->GetPopup()));
}

TEST_F(PlayerMessageTest, AMessageOrClientDeletedWhileAnAnswerWaitsIsNeverCalledBack) {
  web.LogIn();
  Social().SetBaseUrl(web.Base("slow"));
  std::unique_ptr<PlayerMessage> m = Make("FRIENDSHIP_REQUEST", "");
  m->Accept(&Hear, 1);
  m->Decline(&Hear, 2);
  m.reset();
  Settle();  // both replies arrive after the message has gone
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(web.SeenCount("confirm"), 1);

  // A message of the inbox goes with its client; one of the test's own outlives it.
  Social().SetBaseUrl(web.Base("mail"));
  Social().GetMessages();
  Settle();
  ASSERT_FALSE(Social().GetInbox().empty());
  Social().SetBaseUrl(web.Base("slow"));
  Social().GetInbox()[0]->Accept(&Hear, 3);
  std::unique_ptr<PlayerMessage> own = Make("PLAYER_REQUEST", "t/1");
  own->GetBody();
  own->Accept(&Hear, 4);
  web.social.reset();
  Settle();
  own.reset();
  EXPECT_TRUE(Heard().empty());
}

}  // namespace
