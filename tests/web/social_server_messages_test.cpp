// The social client's mailbox, server events and public player requests
// against the fake social service: what each request carries, what a fetch
// adds to the inbox and to the poll interval, and what archiving and the
// request listing keep.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/player_message.h"
#include "tests/web/social_server_fixture.h"

namespace {

using testweb::ParamList;
using testweb::Seen;
using web::PlayerMessage;
using web::SocialServer;

// Stands in for the plain client so that a test can see how many messages a fetch added, through
// the overridden hook, and can put the poll interval at a value the client itself would not
// choose. The inherited constructors let the fixture build it like its base.
class MailServer : public testweb::ProbeServer {
 public:
  using ProbeServer::ProbeServer;
  void OnMessagesReceived(int32_t count) override { counts.push_back(count); }
  void SetPollInterval(float seconds) { m_PollInterval = seconds; }
  // One entry per call of the hook, in order. A fetch that adds nothing still leaves a 0 here, so
  // the length tells how often the hook ran.
  std::vector<int32_t> counts;
};

class SocialMessagesTest : public testweb::SocialServerTest {
 protected:
  // A fatal assertion in the base SetUp returns only from that function, so the failure has to be
  // asked for here before a client is put on a fixture that did not start. The tests then drive
  // the same client through both "social" and "mail".
  void SetUp() override {
    SocialServerTest::SetUp();
    if (HasFatalFailure()) return;
    mail = UseClient<MailServer>();
  }
  // Finds a message by id with a walk through the list. The pointer is borrowed from the list's
  // owner and is null when the id is not held.
  const PlayerMessage* Held(const SocialServer::MessageList& list, uint64_t id) const {
    for (const auto& m : list) {
      if (m->m_MessageId == id) return m.get();
    }
    return nullptr;
  }

  MailServer* mail = nullptr;
};

// The processor time the calling thread spent in f: what a frame does, not
// what the rest of a busy machine takes from it.
template <typename F>
std::chrono::nanoseconds ThreadTimeOf(F&& f) {
  timespec a{};
  timespec b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  // The nanosecond part may be negative and the sum still comes out right: from 1 s 900,000,000 ns
  // to 2 s 100,000,000 ns gives 1 s minus 800,000,000 ns, which is 200 ms.
  return std::chrono::seconds(b.tv_sec - a.tv_sec) + std::chrono::nanoseconds(b.tv_nsec - a.tv_nsec);
}

// Puts two very large replies in flight at once and times each tick by itself, so a client that
// handled a whole reply in one frame would show up as one long frame even if the total were small.
TEST_F(SocialMessagesTest, FiftyThousandMessagesAndFriendsArriveWithoutAFrameOverItsBudget) {
  LogIn();
  // The first tick with a session polls; that poll is answered empty.
  Step(0.01f);
  // The login may already have filled the friend list, so the check further down counts from this
  // size and not from zero.
  const size_t friendsBefore = social->GetFriendList().size();
  notes.heard.clear();
  // The address changes only after the login and the first poll are done, so that just the two
  // requests below get the bulk replies.
  social->SetBaseUrl(Base("bulk"));
  social->GetMessages();
  social->GetFriends();
  std::chrono::nanoseconds longest{0};
  int frames = 0;
  // The deadline keeps a lost reply from hanging the run. The loop can therefore end in two ways,
  // and the assertion on the pending count after it tells them apart.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (client->PendingRequestCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    // The tick advances the client's clock by only 1 ms, so 5,000 frames are 5 s to its timers and
    // no further poll mixes with the fetch being measured.
    longest = std::max(longest, ThreadTimeOf([&] { social->Tick(0.001f); }));
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(client->PendingRequestCount(), 0u);
  std::printf("longest frame of 50,000 messages and 50,000 friends: %.2f ms (%d frames)\n",
              std::chrono::duration<double, std::milli>(longest).count(), frames);
  RecordProperty("longest_frame_us", static_cast<int>(longest.count() / 1000));
  // The loop stopped as soon as no request was pending, so these sizes also demand that a request
  // stays pending until its last entry is merged.
  EXPECT_EQ(social->GetInbox().size(), 50000u);
  EXPECT_EQ(social->GetFriendList().size(), friendsBefore + 50000u);
  // The hook hears the total for the reply. A reply spread over many frames must not be reported
  // piece by piece, or the last count would be smaller.
  EXPECT_EQ(mail->counts.back(), 50000);
  // Newest first, as a reply merged in one go would leave it.
  EXPECT_EQ(social->GetInbox().front()->m_SentTime, 49999);
  EXPECT_EQ(social->GetInbox().back()->m_SentTime, 0);
  // However many frames a reply takes, its listener hears of it once, and the loop below checks
  // that every outcome heard was a success.
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_GET_MESSAGES), 1);
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_LIST_FRIENDS), 1);
  for (const auto& heard : notes.heard) EXPECT_EQ(heard.success, 1);
#if !defined(__SANITIZE_ADDRESS__)
  // A sanitized build runs several times slower; the budget is the game's.
  EXPECT_LT(longest, std::chrono::milliseconds(16));
#endif
}

TEST_F(SocialMessagesTest, AFetchMakesMessagesOfTheirKindNewestFirstAndUnreadOnesShortenThePoll) {
  LogIn();
  // Pins the starting interval, so that the 10 seconds found after the fetch can only come from
  // the unread messages in it.
  ASSERT_FLOAT_EQ(social->GetPollInterval(), 60.0f);
  Run("mail", [&] { social->GetMessages(); });
  const SocialServer::MessageList& inbox = social->GetInbox();
  ASSERT_EQ(inbox.size(), 4u);  // the bare text is skipped
  std::vector<uint64_t> order;
  for (const auto& m : inbox) order.push_back(m->m_MessageId);
  // Ids play no part in the order: 5 stands before 9 but behind 6 and 8, because the list goes by
  // sent time.
  EXPECT_EQ(order, (std::vector<uint64_t>{6, 8, 5, 9}));
  // The skipped entry is not counted either, and the single element shows that the hook ran once
  // for the reply.
  EXPECT_EQ(mail->counts, (std::vector<int32_t>{4}));
  EXPECT_FLOAT_EQ(social->GetPollInterval(), 10.0f);
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_GET_MESSAGES);
  EXPECT_EQ(notes.heard.back().success, 1);

  const PlayerMessage* plain = Held(inbox, 5);
  // typeid asks for exactly the base class. A dynamic_cast to PlayerMessage would succeed for the
  // derived kinds too and prove nothing here.
  EXPECT_EQ(typeid(*plain), typeid(PlayerMessage));
  // The text holds both a space and a plus sign, so a decoder that turned every plus into a space
  // at the end would be caught.
  EXPECT_EQ(plain->m_Text, "hello there+you");
  EXPECT_EQ(plain->m_SenderId, 7u);
  EXPECT_EQ(plain->m_SenderName, "Ann");
  EXPECT_EQ(plain->m_SentTime, 100);
  EXPECT_TRUE(plain->m_Read);

  const PlayerMessage* friendship = Held(inbox, 6);
  EXPECT_NE(dynamic_cast<const web::FriendRequestMessage*>(friendship), nullptr);
  // The id is beyond 4,294,967,295, the largest 32-bit value, so a parse through a 32-bit integer
  // would cut it.
  EXPECT_EQ(friendship->m_SenderId, 12345678901234u);
  EXPECT_FALSE(friendship->m_Read);  // no ReadTime at all

  const PlayerMessage* buyout = Held(inbox, 8);
  EXPECT_NE(dynamic_cast<const web::AuctionBuyoutMessage*>(buyout), nullptr);
  EXPECT_EQ(buyout->m_Payload, "Cy/gold");
  EXPECT_FALSE(buyout->m_Read);  // ReadTime 0

  // The type was looked up as sent; only the text the player reads is decoded.
  const PlayerMessage* escaped = Held(inbox, 9);
  EXPECT_EQ(typeid(*escaped), typeid(PlayerMessage));
  EXPECT_EQ(escaped->m_Text, "FRIENDSHIP_REQUEST");
}

// Fetches the same reply twice with an archived message in between. Duplicates have to be looked
// for in both lists, or the archived message would come back to the inbox.
TEST_F(SocialMessagesTest, MessagesAlreadyHeldOrArchivedAreNotAddedAgainNorTouchThePoll) {
  LogIn();
  Run("mail", [&] { social->GetMessages(); });
  // The address is taken before archiving and compared afterwards, which shows that the message
  // object itself moved to the archive and was not copied.
  PlayerMessage* first = social->GetInbox()[0].get();
  Run("ok", [&] { social->ArchiveMessage(first); });
  EXPECT_EQ(Last().Param("AID"), "archive");
  EXPECT_EQ(Last().Param("msgid"), "6");
  ASSERT_EQ(social->GetArchived().size(), 1u);
  EXPECT_EQ(social->GetArchived()[0].get(), first);
  EXPECT_EQ(social->GetInbox().size(), 3u);

  // 45 is neither the usual 60 nor the shortened 10, so a reset and a shortening would both be
  // visible.
  mail->SetPollInterval(45.0f);
  Run("mail", [&] { social->GetMessages(); });
  EXPECT_EQ(social->GetInbox().size(), 3u);
  EXPECT_EQ(social->GetArchived().size(), 1u);
  // The second reply brings the same four ids: three are in the inbox and 6 is in the archive, so
  // 0 are added. Message 8 is still unread but not new, which is why the interval stays.
  EXPECT_EQ(mail->counts, (std::vector<int32_t>{4, 0}));
  EXPECT_FLOAT_EQ(social->GetPollInterval(), 45.0f);

  // A failed fetch logs the reply and keeps the inbox.
  Run("garbage", [&] { social->GetMessages(); });
  EXPECT_EQ(social->GetInbox().size(), 3u);
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_GET_MESSAGES);
  EXPECT_EQ(notes.heard.back().success, 0);
  EXPECT_GE(log.Count(util::MSG_ERROR, "not json"), 1);
}

TEST_F(SocialMessagesTest, ArchivingOrMarkingAMessageNeverFetchedSendsButChangesNoList) {
  LogIn();
  Run("mail", [&] { social->GetMessages(); });
  std::unique_ptr<PlayerMessage> stranger = PlayerMessage::Create();
  // The largest 64-bit unsigned value. Written through a signed type it would go out as -1.
  stranger->m_MessageId = 18446744073709551615ull;
  // The message belongs to the unique_ptr of this test. If the client put it into its archive, two
  // owners would delete it.
  Run("ok", [&] { social->ArchiveMessage(stranger.get()); });
  EXPECT_EQ(Last().Param("AID"), "archive");
  EXPECT_EQ(Last().Param("msgid"), "18446744073709551615");
  EXPECT_EQ(social->GetInbox().size(), 4u);
  EXPECT_TRUE(social->GetArchived().empty());

  Run("ok", [&] { social->SetMessageRead(stranger.get()); });
  EXPECT_EQ(Last().Param("AID"), "setread");
  EXPECT_EQ(Last().Param("msgid"), "18446744073709551615");
  EXPECT_FALSE(stranger->m_Read);  // the flag is the message's own

  // Counts what was sent so far, since a null message is ignored without a request and the total
  // must stay the same.
  const size_t before = SeenRequests().size();
  Run("ok", [&] {
    social->ArchiveMessage(nullptr);
    social->SetMessageRead(nullptr);
  });
  EXPECT_EQ(SeenRequests().size(), before);
}

TEST_F(SocialMessagesTest, SendingASystemTypeIsForbiddenAndOtherTextsGoWithASessionOnly) {
  LogIn();
  notes.heard.clear();
  // The text is what makes it a system type. The refusal happens in the client: no request is
  // seen, yet the listener of the send kind hears a failure.
  Run("ok", [&] { social->SendMessage("7", "FRIENDSHIP_REQUEST", "", -1); });
  EXPECT_EQ(SeenCount("send"), 0);
  ASSERT_EQ(notes.heard.size(), 1u);
  EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_SEND_MESSAGE);
  EXPECT_EQ(notes.heard[0].success, 0);
  EXPECT_EQ(notes.heard[0].text, "Forbidden");

  // Another letter case is no system type.
  Run("ok", [&] { social->SendMessage("12345678901234", "friendship_request", "a/b", -1); });
  ASSERT_EQ(SeenCount("send"), 1);
  const Seen sent = Last();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.Path(), "/social/ok/social_msg_imp.php");
  // Compared after decoding, so the check holds whichever characters the client chooses to escape.
  EXPECT_EQ(testweb::PercentDecode(sent.Param("To")), "12345678901234");
  EXPECT_EQ(testweb::PercentDecode(sent.Param("Msg")), "friendship_request");
  EXPECT_EQ(testweb::PercentDecode(sent.Param("Payload")), "a/b");
  EXPECT_EQ(sent.Param("ExpiresIn"), "-1");
  // A message that was sent shortens the poll as an unread one does, so that an answer is fetched
  // soon.
  EXPECT_FLOAT_EQ(social->GetPollInterval(), 10.0f);
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_SEND_MESSAGE);
  EXPECT_EQ(notes.heard.back().success, 1);

  social->SetOfflineMode(true);
  notes.heard.clear();
  Run("ok", [&] { social->SendMessage("7", "hi", "", -1); });
  // Still the one request from above: without a session the text is not sent.
  EXPECT_EQ(SeenCount("send"), 1);
  EXPECT_TRUE(notes.heard.empty());  // kind 0 is heard by nobody
}

TEST_F(SocialMessagesTest, EventsAndPlayerRequestsCarryTheirParametersAndReachTheirKinds) {
  LogIn();
  const std::string session = social->SessionId();
  // One call and what it must produce. The lambdas capture the fixture by reference and run within
  // this test, while the client they use exists.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* aid;
    const char* script;
    ParamList params;
    int32_t kind;  // the kind the reply is heard on, 0 for none
  };
  // The two ways to create a request share one action and differ in "to": a public request is
  // addressed to 0. The extreme and negative numbers check that each parameter keeps its sign and
  // width.
  const std::vector<Case> cases = {
      {"trigger", [&] { social->TriggerEvent("spring fair"); }, "trigger", "social_event_imp.php",
       {{"EventID", "spring fair"}}, 0},
      {"trigger value", [&] { social->TriggerEventValue("fair", -7); }, "trigger_val", "social_event_imp.php",
       {{"EventID", "fair"}, {"Value", "-7"}}, 0},
      {"create", [&] { social->CreatePlayerRequest("wood", 18446744073709551615ull, "need & want", "x/y", 3); },
       "create", "social_player_requests_imp.php",
       {{"id", "wood"}, {"to", "18446744073709551615"}, {"txt", "need & want"}, {"pyld", "x/y"}, {"cnt", "3"}},
       SocialServer::REQUEST_CREATE_PLAYER_REQUEST},
      {"public", [&] { social->CreatePublicRequest("stone", "t", "", 2); }, "create",
       "social_player_requests_imp.php", {{"id", "stone"}, {"to", "0"}, {"txt", "t"}, {"pyld", ""}, {"cnt", "2"}},
       SocialServer::REQUEST_CREATE_PLAYER_REQUEST},
      {"list", [&] { social->ListPublicRequests(12345678901234ull); }, "listpub", "social_player_requests_imp.php",
       {{"usr", "12345678901234"}}, SocialServer::REQUEST_LIST_PUBLIC_REQUESTS},
      {"reply", [&] { social->ReplyToRequest(-4); }, "reply", "social_player_requests_imp.php", {{"id", "-4"}},
       SocialServer::REQUEST_REPLY_REQUEST},
      {"accept", [&] { social->AcceptRequest(4); }, "accept", "social_player_requests_imp.php", {{"id", "4"}},
       SocialServer::REQUEST_ACCEPT_REQUEST},
      {"cancel", [&] { social->CancelRequest(4); }, "cancel", "social_player_requests_imp.php", {{"id", "4"}},
       SocialServer::REQUEST_CANCEL_REQUEST},
      {"get", [&] { social->GetMessages(); }, "get", "social_msg_imp.php", {}, SocialServer::REQUEST_GET_MESSAGES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Requests add up over the cases, so each one is checked by growth: exactly one more than
    // before its call.
    const size_t before = SeenRequests().size();
    notes.heard.clear();
    c.call();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(SeenRequests().size(), before + 1);
    testweb::ExpectGet(Last(), "ok", c.script, c.aid, &session, c.params);
    if (c.kind == 0) {
      EXPECT_TRUE(notes.heard.empty());
    } else {
      ASSERT_EQ(notes.heard.size(), 1u);
      EXPECT_EQ(notes.heard[0].kind, c.kind);
    }
  }

  // Without a session nothing goes, and the kinds that test the session hear "Offline".
  social->SetOfflineMode(true);
  notes.heard.clear();
  const size_t before = SeenRequests().size();
  social->TriggerEvent("fair");
  social->ReplyToRequest(1);
  social->ListPublicRequests(1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenRequests().size(), before);
  // Three calls but two notices: TriggerEvent reports on kind 0 and so stays silent.
  ASSERT_EQ(notes.heard.size(), 2u);
  EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_REPLY_REQUEST);
  EXPECT_EQ(notes.heard[1].kind, SocialServer::REQUEST_LIST_PUBLIC_REQUESTS);
  EXPECT_EQ(notes.heard[1].text, "Offline");
}

TEST_F(SocialMessagesTest, PublicRequestsAreKeptByInfoIdUntilTheNextListingThatSucceeds) {
  LogIn();
  Run("pubreq", [&] { social->ListPublicRequests(7); });
  // A reference to the client's own map, so every check on it below sees the state after the
  // latest listing without asking again.
  const SocialServer::PlayerRequestMap& kept = social->GetPublicRequests();
  ASSERT_EQ(kept.size(), 2u);
  // Refers to an entry that a later successful listing replaces, so all checks on it come before
  // the next request.
  const SocialServer::PlayerRequest& wood = *kept.at("wood");
  EXPECT_EQ(wood.m_RequestId, 9);  // the later entry of the same info id
  EXPECT_EQ(wood.m_Text, "more wood");
  EXPECT_EQ(wood.m_RepliesNeeded, 0);
  EXPECT_EQ(wood.m_Status, "");
  EXPECT_EQ(kept.at("stone")->m_RequestId, 2);

  Run("pubreq", [&] { social->ListPublicRequests(7); });
  // The same two entries again and not four, as a listing replaces what was kept.
  EXPECT_EQ(kept.size(), 2u);
  Run("status500", [&] { social->ListPublicRequests(7); });
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_LIST_PUBLIC_REQUESTS);
  EXPECT_EQ(notes.heard.back().success, 0);
  Run("pub_empty", [&] { social->ListPublicRequests(7); });
  // An empty listing is still a success, so unlike the failed one above it clears the map.
  EXPECT_TRUE(kept.empty());
}

TEST_F(SocialMessagesTest, AnEmailLoginStartsWithAnEmptyMailbox) {
  LogIn();
  Run("mail", [&] { social->GetMessages(); });
  // Moves one message over so that both lists hold something before the second login, and finding
  // them empty afterwards means something.
  Run("ok", [&] { social->ArchiveMessage(social->GetInbox()[0].get()); });
  ASSERT_FALSE(social->GetInbox().empty());
  Run("ok", [&] { social->EmailLogin("a@b.c", "pw"); });
  ASSERT_TRUE(social->IsLoggedIn());
  EXPECT_TRUE(social->GetInbox().empty());
  EXPECT_TRUE(social->GetArchived().empty());
}

}  // namespace
