// Replies routed by (action, module script), notifications per request kind,
// the queue of requests made without a session, and what never reaches the
// log or the service's URLs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/web/social_server_fixture.h"

namespace {

using testweb::SocialServerTest;
using web::SocialServer;
using web::WebRequest;

// One route to try and the kind its reply must be heard on. Three outcomes are told apart by the
// number: above 0 is heard and logged on failure, 0 is only logged, and -1 leaves no trace.
struct RouteCase {
  const char* action;
  const char* module;
  int32_t kind;  // -1: no handler, the reply is dropped
};

// Some actions appear with more than one script: "get" is handled for messages and dropped for
// friends. A lookup by the action alone would therefore fail here.
const RouteCase kRoutes[] = {
    {"send", SocialServer::kMessageScript, SocialServer::REQUEST_SEND_MESSAGE},
    {"get", SocialServer::kMessageScript, SocialServer::REQUEST_GET_MESSAGES},
    {"register", SocialServer::kLoginScript, SocialServer::REQUEST_REGISTER},
    {"unreg", SocialServer::kLoginScript, SocialServer::REQUEST_UNREGISTER},
    {"change_pwd", SocialServer::kLoginScript, SocialServer::REQUEST_CHANGE_PASSWORD},
    {"reset_pwd", SocialServer::kLoginScript, SocialServer::REQUEST_RESET_PASSWORD},
    {"set_name", SocialServer::kAccountScript, SocialServer::REQUEST_SET_NAME},
    {"getxpinfo", SocialServer::kAccountScript, SocialServer::REQUEST_GET_XP_INFO},
    {"request", SocialServer::kFriendScript, SocialServer::REQUEST_FRIEND_REQUEST},
    {"confirm", SocialServer::kFriendScript, SocialServer::REQUEST_CONFIRM_FRIEND},
    {"reject", SocialServer::kFriendScript, SocialServer::REQUEST_REJECT_FRIEND},
    {"delete", SocialServer::kFriendScript, SocialServer::REQUEST_DELETE_FRIEND},
    {"invite", SocialServer::kFriendScript, SocialServer::REQUEST_INVITE},
    {"create", SocialServer::kPlayerRequestScript, SocialServer::REQUEST_CREATE_PLAYER_REQUEST},
    {"reply", SocialServer::kPlayerRequestScript, SocialServer::REQUEST_REPLY_REQUEST},
    {"accept", SocialServer::kPlayerRequestScript, SocialServer::REQUEST_ACCEPT_REQUEST},
    {"cancel", SocialServer::kPlayerRequestScript, SocialServer::REQUEST_CANCEL_REQUEST},
    {"change", SocialServer::kItemScript, SocialServer::REQUEST_CHANGE_ITEMS},
    {"lim_buy", SocialServer::kItemScript, SocialServer::REQUEST_LIMITED_BUY},
    {"create_auction", SocialServer::kItemScript, SocialServer::REQUEST_CREATE_AUCTION},
    {"make_bid", SocialServer::kItemScript, SocialServer::REQUEST_MAKE_BID},
    {"buyout", SocialServer::kItemScript, SocialServer::REQUEST_BUYOUT},
    // Kind 0: the outcome is logged when it failed, and nobody hears of it.
    {"logout", SocialServer::kLoginScript, SocialServer::REQUEST_NONE},
    {"add_rating", SocialServer::kAccountScript, SocialServer::REQUEST_NONE},
    {"get_currency", SocialServer::kAccountScript, SocialServer::REQUEST_NONE},
    {"set_log", SocialServer::kAccountScript, SocialServer::REQUEST_NONE},
    {"getrank", SocialServer::kUserStatsScript, SocialServer::REQUEST_NONE},
    {"setread", SocialServer::kMessageScript, SocialServer::REQUEST_NONE},
    {"trigger", SocialServer::kEventScript, SocialServer::REQUEST_NONE},
    // No handler: the right action at the wrong script, and actions nobody routes.
    {"get", SocialServer::kFriendScript, -1},
    {"heart_beat", SocialServer::kServerStatusScript, -1},
    {"no_such_action", SocialServer::kAccountScript, -1},
};

// Sends every route at once and compares the totals, first with succeeding and then with failing
// replies.
TEST_F(SocialServerTest, EachReplyReachesTheHandlerOfItsActionAndScript) {
  LogIn();
  // Succeeding replies first, then the same routes failing with a logic error.
  for (const char* mode : {"ok", "logic"}) {
    SCOPED_TRACE(mode);
    social->SetBaseUrl(Base(mode));
    notes.heard.clear();
    log.Clear();
    // The two calls take their arguments in opposite order: MakeRequest wants the script first,
    // SendRouted the action first. Both are strings, so a swap would compile.
    for (const RouteCase& r : kRoutes) social->SendRouted(social->MakeRequest(r.module, r.action, true), r.action, r.module);
    ASSERT_TRUE(Settle());
    const bool ok = std::string(mode) == "ok";

    // The replies may arrive in any order, so the kinds are compared as multisets, which still
    // notice a kind heard twice or not at all.
    std::multiset<int32_t> wantKinds;
    int wantErrors = 0;
    for (const RouteCase& r : kRoutes) {
      if (r.kind > 0) wantKinds.insert(r.kind);
      // Kind 0 counts here but not above. With the failing replies the 32 rows give 22 kinds heard
      // and 29 errors, as 7 rows are kind 0 and 3 have no handler.
      if (r.kind >= 0 && !ok) ++wantErrors;
    }
    std::multiset<int32_t> kinds;
    for (const auto& n : notes.heard) {
      kinds.insert(n.kind);
      EXPECT_EQ(n.success, ok ? 1 : 0) << n.kind;
      EXPECT_EQ(n.text, ok ? "" : "NOT_ALLOWED") << n.kind;
    }
    EXPECT_EQ(kinds, wantKinds);
    // One line from the result listener and one from the handler per routed
    // failure; the unrouted replies leave no line at all.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error: "), wantErrors);
    // The two patterns differ in what follows "error", a colon or a bracket, so each of the two
    // lines is counted by itself.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error ("), wantErrors);
    for (const RouteCase& r : kRoutes) {
      if (r.kind >= 0) continue;
      // "AID=get" is also the start of "AID=get_currency", which does have a route. The check thus
      // also demands that the lines of routed failures leave out the query.
      EXPECT_EQ(log.Find(std::string("AID=") + r.action), -1);
    }
    // A logic error keeps the session.
    EXPECT_TRUE(social->IsLoggedIn());
  }

  // A failed "logout" only logs.
  notes.heard.clear();
  // The base URL is still that of the failing replies from the last round of the loop, so this
  // logout fails.
  log.Clear();
  social->Logout();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(notes.heard.empty());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error (200): "), 1);
  // Two lines, from the listener and the handler. The script name is followed directly by the
  // result, with no parameters in between.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Source request: " + Base("logic") + "social_login.php Res: RESULT_FAILURE_LOGIC"), 2);
}

// Calls the notifier directly, without a request, so that kinds no reply could carry can be tried
// as well.
TEST_F(SocialServerTest, NotificationsGoToTheirOwnKindAndKindZeroToNobody) {
  struct Case {
    int32_t kind;
    int32_t success;
    const char* text;
    size_t want;
  };
  // The last two rows lie just outside the range of kinds, one past its end and one before its
  // start, and must be ignored like kind 0.
  const Case cases[] = {
      {SocialServer::REQUEST_NONE, 1, "", 0},
      {SocialServer::REQUEST_LOGIN, 1, "", 1},
      {SocialServer::REQUEST_CS_EVENTS, 0, "Offline", 1},
      {SocialServer::REQUEST_KIND_COUNT, 1, "", 0},
      {-1, 1, "", 0},
  };
  for (const Case& c : cases) {
    notes.heard.clear();
    social->NotifyResult(c.kind, c.success, c.text);
    ASSERT_EQ(notes.heard.size(), c.want) << c.kind;
    // Nothing was heard, so there is no first notice to read below.
    if (c.want == 0) continue;
    EXPECT_EQ(notes.heard[0].kind, c.kind);
    EXPECT_EQ(notes.heard[0].success, c.success);
    EXPECT_EQ(notes.heard[0].text, c.text);
  }

  // Without a session the session test says "Offline" on its kind, and the
  // empty-input test "Zero input" on the account-link kind.
  notes.heard.clear();
  social->SetOfflineMode(true);
  EXPECT_FALSE(social->CheckLoggedIn(SocialServer::REQUEST_LIST_FRIENDS));
  EXPECT_FALSE(social->CheckInputNotEmpty(0));
  EXPECT_TRUE(social->CheckInputNotEmpty(2));
  // The input check with 2 passes in silence, so the two notices come from the missing session and
  // the input of 0.
  ASSERT_EQ(notes.heard.size(), 2u);
  EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_LIST_FRIENDS);
  EXPECT_EQ(notes.heard[0].text, "Offline");
  EXPECT_EQ(notes.heard[1].kind, SocialServer::REQUEST_ASSOCIATE_SOCIAL);
  EXPECT_EQ(notes.heard[1].text, "Zero input");
  EXPECT_EQ(SeenRequests().size(), 0u);
}

TEST_F(SocialServerTest, QueuedRequestsGoOutAfterTheNextLoginOneASecondOldestFirstWithTheCurrentSession) {
  LogIn();
  Step(0.01f);  // the first poll
  // One built while the first session was open, two made without a session.
  WebRequest stale = social->MakeRequest(SocialServer::kAccountScript, "add_rating", true);
  stale.AddIntParam("c", 7);
  // This request carries the first session's id. It is queued by hand to see whether the id is
  // renewed when it finally goes out.
  social->QueueUnsent(stale);
  // Ends the session, so the two ratings below are queued behind the stale request instead of
  // being sent.
  social->SetOfflineMode(true);
  social->AddRating(8);
  social->AddRating(9);
  ASSERT_EQ(social->GetUnsentRequests().size(), 3u);
  EXPECT_EQ(SeenCount("add_rating"), 0);

  LogIn();
  EXPECT_EQ(social->SessionId(), "sess-2");
  // Steps of 0.25 are exact in binary, so the sums and their differences carry no rounding and can
  // be compared with 1.0 directly.
  float clock = 0.0f;
  std::vector<float> sentAt;
  while (sentAt.size() < 3 && clock < 10.0f) {
    const int before = SeenCount("add_rating");
    Step(0.25f);
    clock += 0.25f;
    // At most one time is noted per step. If two requests left in the same step, fewer than three
    // times would be found and the assertion below would fail.
    if (SeenCount("add_rating") > before) sentAt.push_back(clock);
  }
  ASSERT_EQ(sentAt.size(), 3u);
  EXPECT_GE(sentAt[1] - sentAt[0], 1.0f);
  EXPECT_GE(sentAt[2] - sentAt[1], 1.0f);
  EXPECT_TRUE(social->GetUnsentRequests().empty());

  std::vector<std::string> values;
  for (const testweb::Seen& s : SeenRequests()) {
    if (s.Param("AID") != "add_rating") continue;
    values.push_back(s.Param("c"));
    // Holds for the stale request too: the session is filled in when a request leaves the queue,
    // not kept from when it was built.
    EXPECT_EQ(s.Param("SID"), "sess-2");
    EXPECT_EQ(s.Path(), "/social/ok/social_account_imp.php");
  }
  // The requests are listed as the service saw them, so this is the order of sending, oldest
  // first.
  EXPECT_EQ(values, (std::vector<std::string>{"7", "8", "9"}));
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_NONE), 0);
}

// The queued request keeps the full URL it was built with. Once the base URL has changed, no
// script name can be cut from it, so no route is found for its reply.
TEST_F(SocialServerTest, AQueuedRequestOutsideTheBaseUrlIsSentWithoutARoute) {
  social->SetOfflineMode(true);
  social->SetBaseUrl(Base("logic"));
  social->AddRating(3);  // to a script whose every answer is an error
  social->SetBaseUrl(Base("ok"));
  LogIn();
  // Cleared after the login, so that the count of errors below covers only the resent request.
  log.Clear();
  // Goes on for at most 8 steps, 4 seconds, and stops once the queue is empty.
  for (int i = 0; i < 8 && !social->GetUnsentRequests().empty(); ++i) Step(0.5f);
  ASSERT_TRUE(social->GetUnsentRequests().empty());
  ASSERT_EQ(SeenCount("add_rating"), 1);
  // Its error reply reached neither a handler nor the result listener.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error"), 0);
  EXPECT_TRUE(social->GetLastError().empty());
  EXPECT_TRUE(social->IsLoggedIn());
}

TEST_F(SocialServerTest, TheUnsentQueueKeepsTheNewestTwoHundred) {
  social->SetOfflineMode(true);
  for (int32_t i = 0; i < 205; ++i) social->AddRating(i);
  const auto& queue = social->GetUnsentRequests();
  ASSERT_EQ(queue.size(), SocialServer::kMaxUnsentRequests);
  // The ratings run from 0 to 204 and 200 fit, so 0 to 4 are dropped from the front, each with a
  // warning of its own, and 5 is the oldest left.
  EXPECT_EQ(queue.front().FindParam("c")->second, "5");
  EXPECT_EQ(queue.back().FindParam("c")->second, "204");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "dropping the oldest (add_rating)"), 5);
}

// Sends requests with a session through several kinds of failing reply, then searches the log and
// the request targets for every session id seen and for the marked texts in those replies.
TEST_F(SocialServerTest, NoSessionPasswordOrKeyReachesTheLogOrAUrlPath) {
  LogIn();
  Step(0.01f);
  social->SendMessage("3", "a note", "p", 60);
  social->AddRating(4);
  ASSERT_TRUE(Settle());
  // Failing replies that echo the session and carry a password and a key,
  // or quote the whole request.
  for (const char* mode : {"logic", "status500", "quote", "invalid"}) {
    social->SetBaseUrl(Base(mode));
    social->AddRating(1);
    social->Logout();
    ASSERT_TRUE(Settle());
    // A reply may have ended the session. Logging in again lets the next round send one too, and
    // brings a second session id into the search.
    if (!social->IsLoggedIn()) {
      social->SetBaseUrl(Base("ok"));
      LogIn();
    }
  }
  social->GetMessages();  // with the session opened last
  ASSERT_TRUE(Settle());
  // The login reply itself, failing.
  social->SetBaseUrl(Base("status500"));
  social->SetOfflineMode(true);
  // Going offline drops the session, and coming back makes the next tick log in at once, now
  // against a service that answers with an error page.
  social->SetOfflineMode(false);
  Step(0.01f);
  ASSERT_GE(log.Count(util::MSG_ERROR, "Login failed"), 1);

  const std::vector<testweb::Seen> seen = SeenRequests();
  std::set<std::string> sessions;
  for (const testweb::Seen& s : seen) {
    const std::string sid = s.Param("SID");
    if (sid != "-" && !sid.empty()) sessions.insert(sid);
  }
  // Guards against an empty search: if no session had been used, the checks below would pass
  // without having looked for anything.
  ASSERT_GE(sessions.size(), 2u) << "the test should have seen sessions in use";
  std::vector<std::string> secrets(sessions.begin(), sessions.end());
  for (const char* s : {"pass-in-reply", "key-in-reply", "sess-in-error-page", "pass-in-error-page"}) secrets.push_back(s);

  ExpectLogHoldsNone(secrets);
  // The session travels only as the value of "SID", never in a path.
  for (const testweb::Seen& s : seen) {
    for (const std::string& secret : secrets) EXPECT_EQ(s.Path().find(secret), std::string::npos) << s.target;
    // Looks at the whole target and not only the path. A session id may stand in the query, but a
    // password or key may not stand there either. The short prefixes cover all the marked texts.
    EXPECT_EQ(s.target.find("pass-"), std::string::npos);
    EXPECT_EQ(s.target.find("key-"), std::string::npos);
  }
}

// Needs no server or client, since the masking works on text alone. It also has to cope with text
// that is not valid JSON, because error replies are logged as they come.
TEST(SocialServerMask, SecretMembersAreMaskedAndTheRestKept) {
  struct Case {
    const char* in;
    const char* want;
  };
  // Strings keep their quotes and other values become bare stars, so the result need not be JSON.
  // An escaped quote does not end a value, and a string cut off is masked to its end. Names match
  // in any letter case. A name that appears as a value or in a list is kept, as is "TokenType".
  const Case cases[] = {
      {R"({"Result":{"SessionID":"abc","UserID":"42"}})", R"({"Result":{"SessionID":"***","UserID":"42"}})"},
      {R"({"sid" : "a\"b", "pwd":12, "Key":true})", R"({"sid" : "***", "pwd":***, "Key":***})"},
      {R"({"Error":{"title":"SID"},"list":["SID","key"]})", R"({"Error":{"title":"SID"},"list":["SID","key"]})"},
      {R"({"token":"cut off)", R"({"token":"***")"},
      {R"({"Error":{"title":"NOT_ALLOWED","email":"jo@example.com"}})", R"({"Error":{"title":"NOT_ALLOWED","email":"***"}})"},
      {R"({"password":)", R"({"password":)"},
      // Every spelling of a token, a session key or a secret.
      {R"({"Token":"t1","RefreshToken":"r1","refresh_token":"r2","Access-Token":"a1","id_token":7})",
       R"({"Token":"***","RefreshToken":"***","refresh_token":"***","Access-Token":"***","id_token":***})"},
      {R"({"SessionKey":"k","client_secret":"c","NewPassword":"n","TokenType":"Bearer"})",
       R"({"SessionKey":"***","client_secret":"***","NewPassword":"***","TokenType":"Bearer"})"},
      {"not json at all", "not json at all"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SocialServer::MaskSecrets(c.in), c.want) << c.in;
}

TEST_F(SocialServerTest, BaseUrlMustBeHttps) {
  struct Case {
    const char* url;
    bool taken;
  };
  // The order matters: the last row must be one that is taken, as the checks after the loop build
  // on its address.
  const Case cases[] = {
      {"http://127.0.0.1/social/", false},
      {"ftp://127.0.0.1/", false},
      {"https:/", false},
      {"", false},
      {"HTTPS://127.0.0.1/a/", true},
      {"https://127.0.0.1/b/", true},
  };
  for (const Case& c : cases) {
    const std::string before = social->GetBaseUrl();
    social->SetBaseUrl(c.url);
    // A refused address leaves the earlier one in place, and a taken one is kept as spelled, with
    // its capital letters.
    EXPECT_EQ(social->GetBaseUrl(), c.taken ? std::string(c.url) : before) << c.url;
  }
  EXPECT_EQ(social->BuildUrl("x.php"), "https://127.0.0.1/b/x.php");
  EXPECT_EQ(social->StripBaseUrl("https://127.0.0.1/b/x.php"), "x.php");
  // An address under another base gives an empty string, not the full URL.
  EXPECT_EQ(social->StripBaseUrl("https://127.0.0.1/a/x.php"), "");
}

TEST_F(SocialServerTest, ADestroyedClientHearsNothingMoreAndOnErrorTakesAMissingTransfer) {
  EXPECT_EQ(SocialServer::GetInstance(), social.get());
  // The slow replies keep the login open long enough for the client to be destroyed while it is
  // pending.
  social->SetBaseUrl(Base("slow"));
  social->Tick(0.01f);  // a login is on its way
  ASSERT_EQ(client->PendingRequestCount(), 1u);
  social.reset();
  EXPECT_EQ(SocialServer::GetInstance(), nullptr);
  // The HTTP client outlives the social client, so the listener must be unbound on destruction, or
  // the late reply would call into a deleted object.
  EXPECT_FALSE(client->m_ResultListener.IsBound());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(notes.heard.empty());

  SocialServer alone(*client);
  log.Clear();
  // With no transfer there is no URL to name, so the line goes straight from the error to the
  // result.
  alone.OnError(web::eWebResult::FailureTransmission, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error: Res: RESULT_FAILURE_TRANSMISSION"), 1);
  alone.OnError(99, nullptr);
  // The count includes the line from the first call, so the unusual code 99 added exactly one.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error:"), 2);
}

}  // namespace
