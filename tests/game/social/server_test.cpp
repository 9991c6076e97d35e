// The game's server object against the fake customer-service tool, which
// checks every signature itself: byte-exact bodies in table order, one
// signature per body whatever the endpoint, nothing without the player's
// friend record, the purchase log's one accepted reply, the support-action
// replies, the poll's countdown, the save-data event and the cancelled
// requests of a server object that goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/gamedata/iap_data.h"
#include "engine/web/player_message.h"
#include "tests/game/social/server_fixture.h"

namespace {

using kl3test::ServerTest;
using kl3test::ToolRequest;

// The log test searches every captured line for this text, so it must stay distinctive enough not
// to turn up there by chance.
constexpr const char* kSession = "sess-secret-1";
// These are compared whole with ToolRequest::Endpoint(), so the trailing slash counts.
constexpr const char* kUserLog = "/webservice/cstool/client/userlog/brindlemoorwest/";
constexpr const char* kSalesLog = "/webservice/cstool/client/saleslog/brindlemoorwest/";
constexpr const char* kActions = "/webservice/cstool/client/consumeallcsaction/brindlemoorwest/";

// The values come back in the sales log body: 1.99f is written there as 1.990, and the product id
// becomes buy_name.
KL3IapInfo Offer() {
  KL3IapInfo offer;
  offer.m_ProductID = "lives_5";
  offer.m_CurrencyCode = "EUR";
  offer.m_LocalizedPriceValue = 1.99f;
  return offer;
}

// Forty digits spell 20 bytes. Uppercase hex is refused, so a change of letter case in the
// signature fails the test.
bool IsLowerHex40(const std::string& text) {
  return text.size() == 40 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct HeardActions {
  void On(std::string key, std::string data) { actions.emplace_back(std::move(key), std::move(data)); }
  std::vector<std::pair<std::string, std::string>> actions;
};

// Adds exact matching of log lines, the choice of reply mode by name and the lookup of a request
// by endpoint to the shared fixture.
class KL3ServerTest : public ServerTest {
 protected:
  // Comment lines of exactly that text after their tag.
  int Lines(const std::string& exact) const {
    int n = 0;
    // Each line is copied because its line ending is cut off before the comparison.
    for (std::string line : m_Log.At(util::MSG_COMMENT)) {
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      // Only the first mark ends the tag, so a later ")> " stays part of the text. A line without
      // a mark counts as 0, and longer text that merely contains the wanted words does not count
      // either.
      const size_t mark = line.find(")> ");
      n += mark != std::string::npos && line.substr(mark + 3) == exact ? 1 : 0;
    }
    return n;
  }
  // A fixture reply of the tool ("f_..."), or a failing mode of the fake service.
  void Use(const std::string& mode) {
    // rfind with position 0 can match only at the start, which makes this a prefix test:
    // "f_actions" goes to the tool, "status500" to the failing service.
    if (mode.rfind("f_", 0) == 0) {
      UseTool(mode);
    } else {
      UseFailure(mode);
    }
  }
  // Returns the first match, or nullptr if there is none. The pointer leads into the caller's
  // vector, so that vector must be a named one that outlives its use, not a temporary.
  const ToolRequest* SeenAt(const std::vector<ToolRequest>& seen, const std::string& endpoint) const {
    for (const ToolRequest& r : seen) {
      if (r.Endpoint() == endpoint) return &r;
    }
    return nullptr;
  }
};

TEST_F(KL3ServerTest, TheThreeCallsPostExactBodiesThatTheToolAccepts) {
  // The id is 2^53 + 1, which a double cannot hold: a detour through floating point would send
  // ...992. The quote and the backslash in the service id make the body's escaping visible.
  Me(9007199254740993, "svc\"7\\");
  Current().SessionCounter = 5;
  m_Server->SetSession(kSession);
  KL3IapInfo offer = Offer();
  m_Server->CsToolLogUser();
  m_Server->CsToolLogIap(&offer, "tx-1");
  m_Server->CsToolConsumeActionsAll();
  ASSERT_TRUE(Settle());

  const std::vector<ToolRequest> seen = Seen();
  ASSERT_EQ(seen.size(), 3u);
  // Entries are matched by endpoint, so requests may arrive in any order. The position still
  // matters once: want[1] is read again below as the sales log body.
  const struct {
    const char* endpoint;
    std::string body;
  } want[] = {
      {kUserLog,
       "{\"user_id\":\"9007199254740993\", \"session_key\":\"sess-secret-1\", \"platform\":\"pc\", \"os\":\"pc\", "
       "\"country_iso\":\"en\", \"session_play_time\":\"5\"}"},
      {kSalesLog,
       "{\"user_id\":\"9007199254740993\", \"service_user_id\":\"svc\\\"7\\\\\", \"platform\":\"pc\", "
       "\"price\":1.990, \"currency_iso\":\"EUR\", \"os\":\"pc\", \"country_iso\":\"en\", \"buy_no\":\"tx-1\", "
       "\"buy_name\":\"lives_5\"}"},
      {kActions, "{\"user_id\":\"9007199254740993\"}"},
  };
  for (const auto& w : want) {
    const ToolRequest* r = SeenAt(seen, w.endpoint);
    ASSERT_NE(r, nullptr) << w.endpoint;
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->body, w.body);
    EXPECT_TRUE(IsLowerHex40(r->Signature())) << r->path;
  }
  // The tool answered each one: it refuses a signature that does not match.
  EXPECT_EQ(Lines("OnCsToolLogUser success"), 1);
  EXPECT_EQ(Lines("CsToolLogIap successful"), 1);
  EXPECT_EQ(Lines("OnCsToolConsumeActionsAll success"), 1);

  // The user log's line leaves the session out; no line holds it.
  EXPECT_EQ(Lines("KL3Server::CsToolLogUser {\"user_id\":\"9007199254740993\", \"session_key\":\"\", "
                  "\"platform\":\"pc\", \"os\":\"pc\", \"country_iso\":\"en\", \"session_play_time\":\"5\"}"),
            1);
  // Unlike the user log's line, this one repeats the posted body unchanged.
  EXPECT_EQ(Lines(want[1].body), 1);
  EXPECT_EQ(m_Log.Find(kSession), -1);
  // The signing key must not reach the log either.
  EXPECT_EQ(m_Log.Find(kl3test::kTestCsToolKey), -1);
}

TEST_F(KL3ServerTest, OneBodyCarriesOneSignatureWhateverTheEndpoint) {
  Me(42);
  m_Server->CsToolConsumeActionsAll();
  // Only the URL changes between the two calls, so the second posts the same body to a different
  // path.
  m_Clock.m_Constants.CSTOOL_ACTIONS_URL.SetString(ToolUrl("f_actions_empty", "saleslog").c_str());
  m_Server->CsToolConsumeActionsAll();
  ASSERT_TRUE(Settle());
  const std::vector<ToolRequest> seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].path, seen[1].path);
  // Equal bodies come first: only then does the equal signature below show that the path has no
  // part in it.
  EXPECT_EQ(seen[0].body, "{\"user_id\":\"42\"}");
  EXPECT_EQ(seen[0].body, seen[1].body);
  EXPECT_EQ(seen[0].Signature(), seen[1].Signature());
  EXPECT_EQ(Lines("OnCsToolConsumeActionsAll success"), 2);
}

TEST_F(KL3ServerTest, WithoutThePlayersFriendRecordNothingIsSentOrLogged) {
  m_Server->SetSession(kSession);
  KL3IapInfo offer = Offer();
  m_Server->CsToolLogUser();
  m_Server->CsToolLogIap(&offer, "tx-1");
  m_Server->CsToolConsumeActionsAll();
  // With a session set and the countdown below zero the poll would be due, so the absent friend
  // record is all that holds it back.
  m_Server->Countdown().m_Remaining = -1.0f;
  m_Server->UpdateSessionTimer();
  // Nor without an offer, once the record exists.
  Me();
  m_Server->CsToolLogIap(nullptr, "tx-2");
  // Checked without settling first: the calls must not even have queued a request.
  EXPECT_EQ(m_Client->PendingRequestCount(), 0u);
  // The bare prefix catches the log lines of all three calls, with or without "On" in front.
  EXPECT_EQ(m_Log.Find("CsTool"), -1);
  EXPECT_TRUE(Seen().empty());
}

TEST_F(KL3ServerTest, ThePurchaseLogSucceedsOnlyOnTheQuotedSentence) {
  Me();
  KL3IapInfo offer = Offer();
  const struct {
    const char* mode;
    bool logged;
  } cases[] = {
      {"f_sales_logged", true},  {"f_sales_unquoted", false}, {"f_sales_trailing_space", false},
      {"f_user_logged", false},  {"status500", false},        {"redirect", false},
      {"cut", false},
  };
  for (const auto& c : cases) {
    // Without this, lines of earlier cases would add to the counts below.
    m_Log.Clear();
    Use(c.mode);
    m_Server->CsToolLogIap(&offer, "tx-9");
    ASSERT_TRUE(Settle()) << c.mode;
    // Each call must end in exactly one of the two lines: 1 and 0 when logged, 0 and 1 otherwise.
    EXPECT_EQ(Lines("CsToolLogIap successful"), c.logged ? 1 : 0) << c.mode;
    EXPECT_EQ(Lines("CsToolLogIap failure"), c.logged ? 0 : 1) << c.mode;
  }
}

TEST_F(KL3ServerTest, SupportActionsAnnounceEachObjectElementOfData) {
  Me();
  HeardActions heard;
  // The handler is bound to the address of heard, which is declared first and therefore outlives
  // the connection.
  const auto connection = m_Server->SupportAction.Connect({&heard, &HeardActions::On});
  using Actions = std::vector<std::pair<std::string, std::string>>;
  // Data that is empty, a string or absent still gives success, just with nothing announced.
  // Failure is expected only for the last two modes. The order of the announced pairs is checked
  // too.
  const struct {
    const char* mode;
    Actions actions;
    const char* verdict;
  } cases[] = {
      // A string element is skipped; one without a key is announced with an empty key.
      {"f_actions", {{"AddLives", "3"}, {"", "no key"}, {"GateUnlock", "4"}}, "OnCsToolConsumeActionsAll success"},
      {"f_actions_empty", {}, "OnCsToolConsumeActionsAll success"},
      {"f_actions_string", {}, "OnCsToolConsumeActionsAll success"},
      {"f_actions_absent", {}, "OnCsToolConsumeActionsAll success"},
      {"garbage", {}, "OnCsToolConsumeActionsAll failure"},
      {"status500", {}, "OnCsToolConsumeActionsAll failure"},
  };
  for (const auto& c : cases) {
    heard.actions.clear();
    m_Log.Clear();
    Use(c.mode);
    m_Server->CsToolConsumeActionsAll();
    ASSERT_TRUE(Settle()) << c.mode;
    EXPECT_EQ(heard.actions, c.actions) << c.mode;
    EXPECT_EQ(Lines(c.verdict), 1) << c.mode;
  }
}

TEST_F(KL3ServerTest, ThePollFallsDueOnlyWithASessionAndACountdownBelowZero) {
  Me(7);
  // Below zero but without a session: not due.
  m_Server->Countdown().m_Remaining = -1.0f;
  m_Server->UpdateSessionTimer();
  EXPECT_EQ(m_Client->PendingRequestCount(), 0u);

  m_Server->SetSession(kSession);
  // Exactly zero is not yet due; the comparison is strict.
  m_Server->Countdown().m_Remaining = 0.0f;
  m_Server->UpdateSessionTimer();
  EXPECT_EQ(m_Client->PendingRequestCount(), 0u);

  // The first call sends the request and restarts the countdown at 3600, so the second finds it
  // positive and sends nothing. That is why one request is seen below.
  m_Server->Countdown().m_Remaining = -0.01f;
  m_Server->UpdateSessionTimer();
  m_Server->UpdateSessionTimer();
  EXPECT_FLOAT_EQ(m_Server->Countdown().m_Duration, 3600.0f);
  EXPECT_FLOAT_EQ(m_Server->Countdown().m_Remaining, 3600.0f);
  ASSERT_TRUE(Settle());
  const std::vector<ToolRequest> seen = Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Endpoint(), kActions);
  EXPECT_EQ(seen[0].body, "{\"user_id\":\"7\"}");
}

TEST_F(KL3ServerTest, TheServerCopyOfTheSaveIsAnnouncedArrivedOrMissing) {
  // Keeps one entry per announcement, so a doubled or lost event shows as well as a wrong value.
  std::vector<bool> heard;
  struct Listener {
    std::vector<bool>* heard;
    void On(bool received) { heard->push_back(received); }
  } listener{&heard};
  const auto connection = m_Server->ServerSaveData.Connect({&listener, &Listener::On});

  // The base URL picks the reply, so it has to be set before each fetch.
  m_Server->SetBaseUrl(m_Web.Url("/social/rms_ok/"));
  m_Server->SetSession(kSession);
  m_Server->GetRMS();
  ASSERT_TRUE(Settle());
  uint32_t size = 0;
  // A received copy is handed out as a pointer, with its length written through the argument.
  EXPECT_NE(m_Server->GetRMSData(&size), nullptr);
  EXPECT_EQ(size, 100u);

  m_Server->SetBaseUrl(m_Web.Url("/social/rms_damaged/"));
  m_Server->GetRMS();
  ASSERT_TRUE(Settle());
  // An error reply is missing data as well.
  m_Server->SetBaseUrl(m_Web.Url("/social/badlogin/"));
  m_Server->GetRMS();
  ASSERT_TRUE(Settle());
  // Three fetches give three announcements in order: arrived, damaged, error reply.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
  // Setting a session does not by itself log the object in, and neither did the fetches.
  EXPECT_FALSE(m_Server->IsLoggedIn());
}

TEST_F(KL3ServerTest, AServerObjectThatGoesCancelsWhatIsStillOnItsWay) {
  Me();
  // A slow reply keeps the request pending, so there is something left to cancel when the object
  // goes.
  UseTool("slow");
  KL3IapInfo offer = Offer();
  m_Server->CsToolLogIap(&offer, "tx-3");
  EXPECT_EQ(m_Client->PendingRequestCount(), 1u);
  m_Server.reset();
  EXPECT_EQ(m_Client->PendingRequestCount(), 0u);
  // Lets the client run once more after the server object is gone; a request that was still held
  // could report back here.
  m_Client->Update();
  EXPECT_EQ(m_Log.Find("CsToolLogIap successful"), -1);
}

// Records each archived message and moves it as a logged-in client does, so
// the inbox shrinks while the archiving walks it.
class InboxServer : public KL3Server {
 public:
  using KL3Server::KL3Server;
  void Hold(uint64_t id) {
    std::unique_ptr<web::PlayerMessage> message = web::PlayerMessage::Create();
    message->m_MessageId = id;
    m_Inbox.push_back(std::move(message));
  }
  void HoldEmpty() { m_Inbox.push_back(nullptr); }
  // Expects a message that m_Inbox holds, since the search result is used directly. The id is
  // noted first, while the message is certainly in place.
  void ArchiveMessage(web::PlayerMessage* message) override {
    archived.push_back(message->m_MessageId);
    const auto held = std::find_if(m_Inbox.begin(), m_Inbox.end(),
                                   [message](const auto& m) { return m.get() == message; });
    // Ownership moves out before the erase. Erasing first would destroy the message instead of
    // archiving it.
    m_Archived.push_back(std::move(*held));
    m_Inbox.erase(held);
  }
  std::vector<uint64_t> archived;
};

TEST_F(KL3ServerTest, ArchivingAllTakesEveryHeldMessageOnceInInboxOrderAndSkipsEmptyEntries) {
  InboxServer server(*m_Client);
  server.Hold(7);
  server.HoldEmpty();
  server.Hold(3);
  server.Hold(9);
  // The inbox starts as 7, empty, 3, 9. Archiving 7 shifts the rest down to empty, 3, 9, so a walk
  // that always stepped on by one index would miss entries. Only the empty one may remain.
  server.ArchiveAllMessages();
  EXPECT_EQ(server.archived, (std::vector<uint64_t>{7, 3, 9}));
  ASSERT_EQ(server.GetInbox().size(), 1u);
  EXPECT_EQ(server.GetInbox()[0], nullptr);
  EXPECT_EQ(server.GetArchived().size(), 3u);
  // With just the empty entry left, a second run must archive nothing more.
  server.ArchiveAllMessages();
  EXPECT_EQ(server.archived.size(), 3u);
}

}  // namespace
