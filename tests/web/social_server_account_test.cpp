// The social client's account and login actions against the fake social
// service: what each request carries, how the login replies are taken, the
// saved login, linked accounts, customer-service events, the heart beat, and
// what never reaches the log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/saved_login.h"
#include "engine/web/social_protocol.h"
#include "tests/web/fake_social_protocol.h"
#include "tests/web/social_server_fixture.h"

namespace {

using testweb::FakeProtocol;
using testweb::Seen;
using web::SavedLogin;
using web::SocialProtocolManager;
using web::SocialServer;

// Counts the hooks the replies reach.
class HookServer : public testweb::ProbeServer {
 public:
  using ProbeServer::ProbeServer;
  // The overrides only record and do not call the base, so the tests see exactly which hook a
  // reply reached and how often.
  void OnLoggedIn(const web::SocialJSON&) override { ++loggedIn; }
  // The codes are kept, not just counted, because a failed login can arrive with the code Ok.
  void OnLoginFailed(int32_t code, PendingRequest*) override { failedCodes.push_back(code); }
  void OnMultipleAccounts(PendingRequest*) override { ++multiple; }
  void OnAccountOfAnotherUser(PendingRequest*) override { ++anotherUser; }
  // Joined with "=", so the action "grant" with the data "lives=5" is stored as "grant=lives=5".
  void OnCsEvent(const std::string& action, const std::string& data) override {
    events.push_back(action + "=" + data);
  }
  int loggedIn = 0;
  std::vector<int32_t> failedCodes;
  int multiple = 0;
  int anotherUser = 0;
  std::vector<std::string> events;
};

class SocialAccountTest : public testweb::SocialServerTest {
 protected:
  // A failed ASSERT in the base SetUp returns only from that function, so it has to be looked for
  // here before a client is made.
  void SetUp() override {
    SocialServerTest::SetUp();
    if (HasFatalFailure()) return;
    hooks = UseClient<HookServer>();
  }
  // The registry and the saved login are shared by the whole program. The protocols are taken out
  // while the fixture still owns them, since the registry holds plain pointers to them.
  void TearDown() override {
    for (FakeProtocol* p : registered) SocialProtocolManager::Instance().Unregister(p);
    SavedLogin::Install(nullptr);
    SocialServerTest::TearDown();
  }
  // A ready protocol is started and waited for by a sign-in of all protocols; a logged-in one has
  // its account sent with the login. The two are independent. The fake lives in a unique_ptr, so
  // the returned reference and the registry's pointer stay valid when the vector grows.
  FakeProtocol& AddProtocol(const std::string& name, bool ready, bool loggedIn, bool available = true) {
    protocols.push_back(std::make_unique<FakeProtocol>(name, ready, loggedIn, available));
    registered.push_back(protocols.back().get());
    SocialProtocolManager::Instance().Register(protocols.back().get());
    return *protocols.back();
  }
  const Seen* Find(const std::vector<Seen>& seen, const std::string& aid) const {
    for (const Seen& s : seen) {
      if (s.Param("AID") == aid) return &s;
    }
    return nullptr;
  }

  // Points to the client that the fixture's social holds, so it is not valid after social is
  // reset.
  HookServer* hooks = nullptr;
  std::vector<std::unique_ptr<FakeProtocol>> protocols;
  std::vector<FakeProtocol*> registered;
};

TEST_F(SocialAccountTest, EachActionCarriesItsParametersAndOnlyTheAccountActionsTheSession) {
  // Not ready, so the tick's login does not wait for their sign-in.
  FakeProtocol& on = AddProtocol("alpha", false, true);
  FakeProtocol& off = AddProtocol("beta", false, false);
  // The ampersand and the spaces show that values are encoded: sent raw, "Al & Co" would end the
  // parameter at the ampersand.
  on.displayName = "Al & Co";
  LogIn();
  ASSERT_EQ(social->SessionId(), "sess-1");

  using P = std::vector<std::pair<std::string, std::string>>;
  // One row is one call and the single request it has to produce. The lambdas capture the fixture
  // and the protocols by reference and run only in the loop below.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* aid;
    const char* script;
    bool withSession;
    P params;  // every parameter after SID and AID, in order
  };
  // The login rows show what is left out of a list: {&off, nullptr} sends no account at all, and
  // {&off, &on} only that of "alpha". An account is the id under the protocol's name and the
  // display name under the name with "_dn"; RewriteSocial sends only the id. The logins by name
  // and with all protocols ask for create=1.
  const std::vector<Case> cases = {
      {"empty list", [&] { social->Login({}, true); }, "login", "social_login.php", false, {{"create", "1"}}},
      {"none logged in", [&] { social->Login({&off, nullptr}, false); }, "login", "social_login.php", false,
       {{"create", "0"}}},
      {"one logged in", [&] { social->Login({&off, &on}, true); }, "login", "social_login.php", false,
       {{"create", "1"}, {"alpha", "alpha-id"}, {"alpha_dn", "Al & Co"}}},
      {"all protocols", [&] { social->LoginWithAllProtocols(); }, "login", "social_login.php", false,
       {{"create", "1"}, {"alpha", "alpha-id"}, {"alpha_dn", "Al & Co"}}},
      {"by name", [&] { social->LoginByProtocolName("alpha"); }, "login", "social_login.php", false,
       {{"create", "1"}, {"alpha", "alpha-id"}, {"alpha_dn", "Al & Co"}}},
      {"one network", [&] { social->FacebookLogin("fb-7", "Fay", false); }, "login", "social_login.php", false,
       {{"create", "0"}, {"facebook", "fb-7"}, {"facebook_dn", "Fay"}}},
      {"email", [&] { social->EmailLogin("jo@example.com", "pw 1"); }, "email_login", "social_login.php", false,
       {{"email", "jo@example.com"}, {"pwd", "pw 1"}}},
      {"hashed", [&] { social->EmailLoginHashed("jo@example.com", "h4sh"); }, "email_loginh", "social_login.php",
       false, {{"email", "jo@example.com"}, {"pwd", "h4sh"}}},
      {"register", [&] { social->Register("jo@example.com", "pw"); }, "register", "social_login.php", true,
       {{"email", "jo@example.com"}, {"pwd", "pw"}}},
      {"unreg", [&] { social->Unregister(); }, "unreg", "social_login.php", true, {}},
      {"change", [&] { social->ChangePassword("o1", "n2"); }, "change_pwd", "social_login.php", true,
       {{"old", "o1"}, {"new", "n2"}}},
      {"reset", [&] { social->ResetPassword("jo@example.com"); }, "reset_pwd", "social_login.php", true,
       {{"email", "jo@example.com"}}},
      {"name", [&] { social->SetName("Jo"); }, "set_name", "social_account_imp.php", true, {{"name", "Jo"}}},
      {"avatar", [&] { social->SetAvatar("cat"); }, "set_avatar", "social_account_imp.php", true, {{"avatar", "cat"}}},
      {"reset user", [&] { social->ResetUser(); }, "resetuser", "social_account_imp.php", true, {}},
      {"linked", [&] { social->ListLinkedAccounts(); }, "list", "social_account_imp.php", true, {}},
      {"associate", [&] { social->AssociateSocial({&on, &off}); }, "associate_social", "social_account_imp.php",
       true, {{"alpha", "alpha-id"}, {"alpha_dn", "Al & Co"}}},
      {"associate one", [&] { social->AssociateProtocol(&on); }, "associate_social", "social_account_imp.php", true,
       {{"alpha", "alpha-id"}, {"alpha_dn", "Al & Co"}}},
      {"rewrite", [&] { social->RewriteSocial(&on); }, "rewrite_social", "social_account_imp.php", true,
       {{"alpha", "alpha-id"}}},
      {"cs events", [&] { social->GetCsEvents(); }, "get_csevents", "social_account_imp.php", true, {}},
      {"heart beat", [&] { social->HeartBeat(); }, "heart_beat", "server_status_imp.php", true, {}},
      {"import", [&] { social->ImportFriends("alpha", "f-1"); }, "import", "social_friend_imp.php", true,
       {{"acctype", "alpha"}, {"accid", "f-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The logins open a new session; the account actions carry the latest.
    const std::string session = social->SessionId();
    // One more request and no other is allowed per call, so a retry or an extra login would fail
    // the row.
    const size_t before = SeenRequests().size();
    c.call();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(SeenRequests().size(), before + 1);
    testweb::ExpectGet(Last(), "ok", c.script, c.aid, c.withSession ? &session : nullptr, c.params);
  }

  // Without a session the account actions send nothing and say "Offline" on
  // their kind; the logins need none.
  social->SetOfflineMode(true);
  // Cleared so that the list compared below holds only what the offline calls say.
  notes.heard.clear();
  const size_t before = SeenRequests().size();
  social->Register("jo@example.com", "pw");
  social->Unregister();
  social->ChangePassword("a", "b");
  social->ResetPassword("jo@example.com");
  social->ListLinkedAccounts();
  social->GetCsEvents();
  social->SetName("x");
  social->AssociateSocial({});  // empty input is refused before the session test
  social->AssociateSocial({&on});
  social->RewriteSocial(&off);  // not logged in to its network: nothing at all
  social->HeartBeat();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenRequests().size(), before);
  std::vector<std::pair<int32_t, std::string>> heard;
  for (const auto& n : notes.heard) {
    // Each of these notes is a failure, whatever its text.
    EXPECT_EQ(n.success, 0);
    heard.push_back({n.kind, n.text});
  }
  // Eleven calls leave eight notes, in call order. AssociateSocial with a logged-in protocol,
  // RewriteSocial and HeartBeat are silent, while the empty AssociateSocial reports its input and
  // not the missing session.
  const std::vector<std::pair<int32_t, std::string>> want = {
      {SocialServer::REQUEST_REGISTER, "Offline"},         {SocialServer::REQUEST_UNREGISTER, "Offline"},
      {SocialServer::REQUEST_CHANGE_PASSWORD, "Offline"},  {SocialServer::REQUEST_RESET_PASSWORD, "Offline"},
      {SocialServer::REQUEST_LINKED_ACCOUNTS, "Offline"},  {SocialServer::REQUEST_CS_EVENTS, "Offline"},
      {SocialServer::REQUEST_SET_NAME, "Offline"},         {SocialServer::REQUEST_ASSOCIATE_SOCIAL, "Zero input"},
  };
  EXPECT_EQ(heard, want);
  social->Login({}, true);
  social->LoginByProtocolName("beta");   // not logged in: nothing
  social->LoginByProtocolName("nobody");  // unknown: nothing
  ASSERT_TRUE(Settle());
  // Of the three logins only the first sends anything, even though the client is offline.
  EXPECT_EQ(SeenRequests().size(), before + 1);
  // A login sent without a session carries "-" in place of a session id.
  EXPECT_EQ(Last().Param("SID"), "-");
}

TEST_F(SocialAccountTest, DefaultLoginTakesTheSavedLoginOnlyWhenItHoldsBothValues) {
  struct Case {
    const char* what;
    bool install;
    const char* email;
    const char* password;
    const char* wantAid;
  };
  const Case cases[] = {
      {"no holder", false, "", "", "login"},
      {"empty holder", true, "", "", "login"},
      {"e-mail only", true, "jo.smith@example.com", "", "login"},
      {"both", true, "jo.smith@example.com", "h4sh", "email_loginh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedLogin saved;
    saved.Store(c.email, c.password);
    // Null stands for a program that has no saved login holder, which is a different case from a
    // holder with empty values.
    SavedLogin::Install(c.install ? &saved : nullptr);
    log.Clear();
    // No protocol is registered here, so without a usable saved login there is no sign-in to wait
    // for and a plain login goes out.
    social->DefaultLogin();
    ASSERT_TRUE(Settle());
    const Seen s = Last();
    EXPECT_EQ(s.Param("AID"), c.wantAid);
    const bool hashed = std::string(c.wantAid) == "email_loginh";
    // The line appears only when the saved login is used, and it shows the address masked.
    EXPECT_EQ(log.Count(util::MSG_INIT,
                        "Found saved user login info, trying to log in with Email: j***@example.com"),
              hashed ? 1 : 0);
    if (hashed) {
      // The address is compared after decoding, as it travels encoded. The stored password goes
      // out as it is, because the hashed login takes it in that form.
      EXPECT_EQ(testweb::PercentDecode(s.Param("email")), c.email);
      EXPECT_EQ(s.Param("pwd"), c.password);
    } else {
      // The saved address on its own is not sent along with the plain login.
      EXPECT_EQ(s.Names(), (std::vector<std::string>{"AID", "create"}));
    }
    EXPECT_TRUE(social->IsLoggedIn());
    SavedLogin::Install(nullptr);
  }
}

TEST_F(SocialAccountTest, DefaultLoginWaitsForEveryReadyProtocolThenSendsTheLoggedInOnes) {
  FakeProtocol& a = AddProtocol("alpha", true, true);
  FakeProtocol& b = AddProtocol("beta", true, false);
  // Logged in but not ready: the sign-in neither starts it nor waits for it, yet its account is
  // sent at the end.
  FakeProtocol& idle = AddProtocol("gamma", false, true);
  social->DefaultLogin();
  ASSERT_TRUE(Settle());
  // Both ready protocols have been started but neither has finished, so the login is held back.
  EXPECT_EQ(SeenCount("login"), 0);
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 1);
  EXPECT_EQ(idle.starts, 0);
  a.Finish();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenCount("login"), 0);
  // Set before Finish, because the last Finish sets off the login, which then reads who is logged
  // in.
  b.loggedIn = true;  // signed in during its own sign-in
  b.Finish();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(SeenCount("login"), 1);
  // Every logged-in protocol of the registry, ready or not, in name order.
  EXPECT_EQ(Last().Names(),
            (std::vector<std::string>{"AID", "create", "alpha", "alpha_dn", "beta", "beta_dn", "gamma", "gamma_dn"}));
  EXPECT_TRUE(social->IsLoggedIn());

  // A client that went away before its sign-in ended is not called back.
  SocialProtocolManager::Instance().LoginAll(
      SocialProtocolManager::Completion(static_cast<SocialServer*>(hooks), &SocialServer::LoginWithAllProtocols));
  // Destroying the client has to withdraw its completion from the registry. Otherwise the second
  // Finish below would call LoginWithAllProtocols on an object that is gone. The count of logins
  // stays at 1.
  social.reset();
  a.Finish();
  b.Finish();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenCount("login"), 1);
}

TEST_F(SocialAccountTest, LoginRepliesThatOpenNoSessionAreHeardAsFailures) {
  // The success field is what the listener is told, which is not the same as having a session:
  // "multi" reports 1 while the session stays as it was.
  struct Case {
    const char* mode;
    bool loggedInBefore;
    bool loggedInAfter;
    int32_t success;
    int multiple;
    size_t failed;  // calls of the login-failed hook
  };
  const Case cases[] = {
      // The previous session stays, empty or not, and only the hook hears.
      {"multi", true, true, 1, 1, 0},
      {"multi", false, false, 1, 1, 0},
      {"nosession", true, false, 0, 0, 0},
      {"noresult", true, true, 0, 0, 1},
      {"status500", true, true, 0, 0, 1},
      {"ok", false, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    social->SetBaseUrl(Base("ok"));
    // Each row sets up its own starting state on the "ok" service, since the row before may have
    // opened or ended a session.
    if (c.loggedInBefore && !social->IsLoggedIn()) LogIn();
    // Going offline drops the session, and a login may still be sent from there.
    if (!c.loggedInBefore) social->SetOfflineMode(true);
    const std::string session = social->SessionId();
    const uint64_t user = social->GetLoginUserId();
    hooks->multiple = 0;
    hooks->loggedIn = 0;
    hooks->failedCodes.clear();
    notes.heard.clear();
    log.Clear();
    social->SetBaseUrl(Base(c.mode));
    social->Login({}, true);
    ASSERT_TRUE(Settle());

    EXPECT_EQ(social->IsLoggedIn(), c.loggedInAfter);
    // Several accounts or a failed login leave the old session and user untouched. The "nosession"
    // row is in neither group: its reply counts as a login result and ends the session that was
    // there.
    if (c.multiple || c.failed) {
      EXPECT_EQ(social->SessionId(), session);
      EXPECT_EQ(social->GetLoginUserId(), user);
    }
    EXPECT_EQ(hooks->multiple, c.multiple);
    EXPECT_EQ(hooks->failedCodes.size(), c.failed);
    EXPECT_EQ(hooks->loggedIn, std::string(c.mode) == "ok" ? 1 : 0);
    // Only failures that reach the hook write this line, so "nosession" fails without it.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "*********************** Login failed ************************"),
              static_cast<int>(c.failed));
    // One login gives one note, whichever way it ends.
    ASSERT_EQ(notes.heard.size(), 1u);
    EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_LOGIN);
    EXPECT_EQ(notes.heard[0].success, c.success);
    social->SetOfflineMode(false);
  }
  // The reply without "Result" reaches the hook with the code it came with.
  social->SetBaseUrl(Base("noresult"));
  hooks->failedCodes.clear();
  social->Login({}, true);
  ASSERT_TRUE(Settle());
  // The transfer went well, so the hook gets Ok: the code alone does not tell that the login
  // worked.
  EXPECT_EQ(hooks->failedCodes, (std::vector<int32_t>{web::eWebResult::Ok}));
}

TEST_F(SocialAccountTest, AFailedSavedLoginIsClearedUnlessTheTransferItselfFailed) {
  // The kept field says whether the stored values survive. They are dropped when the service
  // answered and refused, but not when the answer was lost, since that says nothing about the
  // password.
  struct Case {
    const char* mode;
    bool kept;
    bool loggedIn;
  };
  const Case cases[] = {
      {"cut", true, false},         // transmission failure
      {"badlogin", false, false},   // INVALID_SESSION
      {"status500", false, false},  // HTTP error
      {"logic", true, true},        // the hashed login answered with a session
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SavedLogin saved;
    saved.Store("jo@example.com", "h4sh");
    SavedLogin::Install(&saved);
    // Going offline and back ends a session left by an earlier row, so IsLoggedIn below speaks of
    // this login alone.
    social->SetOfflineMode(true);
    social->SetOfflineMode(false);
    log.Clear();
    notes.heard.clear();
    social->SetBaseUrl(Base(c.mode));
    social->DefaultLogin();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SeenCount("email_loginh") > 0, true);
    EXPECT_EQ(saved.HasLogin(), c.kept);
    // The log line goes with the clearing: none for a login that is kept, one for a login that is
    // dropped.
    EXPECT_EQ(log.Count(util::MSG_INIT, "Incorrect saved login info, invalidating"), c.kept ? 0 : 1);
    EXPECT_EQ(social->IsLoggedIn(), c.loggedIn);
    // The hashed login reports under REQUEST_LOGIN, the same kind as the protocol login.
    EXPECT_EQ(notes.Count(SocialServer::REQUEST_LOGIN), 1);
    SavedLogin::Install(nullptr);
  }

  // Invalidated, the next automatic login falls back to the protocols.
  SavedLogin saved;
  // Stored again, since this holder is a new one; the "badlogin" reply below empties it.
  saved.Store("jo@example.com", "h4sh");
  SavedLogin::Install(&saved);
  social->SetBaseUrl(Base("badlogin"));
  social->SetOfflineMode(true);
  social->SetOfflineMode(false);
  social->DefaultLogin();
  ASSERT_TRUE(Settle());
  social->SetBaseUrl(Base("ok"));
  // Taken after the refused login. If the number stays the same, the second DefaultLogin did not
  // try the saved login again.
  const int hashed = SeenCount("email_loginh");
  social->DefaultLogin();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenCount("email_loginh"), hashed);
  EXPECT_EQ(Last().Param("AID"), "login");
}

// What matters here is the queue of unsent requests: the e-mail login empties it, while the other
// two logins keep it.
TEST_F(SocialAccountTest, OnlyTheEmailLoginStartsTheOnlineStateAfresh) {
  struct Case {
    const char* what;
    std::function<void()> login;
    int32_t kind;
    bool emptied;
  };
  const std::vector<Case> cases = {
      {"email", [&] { social->EmailLogin("jo@example.com", "pw"); }, SocialServer::REQUEST_EMAIL_LOGIN, true},
      {"social", [&] { social->Login({}, true); }, SocialServer::REQUEST_LOGIN, false},
      {"hashed", [&] { social->EmailLoginHashed("jo@example.com", "h"); }, SocialServer::REQUEST_LOGIN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Offline, the ratings cannot be sent and wait in the queue, which gives the login something
    // to empty or keep.
    social->SetOfflineMode(true);
    social->AddRating(1);
    social->AddRating(2);
    // At least two and not exactly two, because a row that keeps the queue may leave its ratings
    // to the next one.
    ASSERT_GE(social->GetUnsentRequests().size(), 2u);
    notes.heard.clear();
    hooks->loggedIn = 0;
    c.login();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(social->IsLoggedIn());
    EXPECT_EQ(hooks->loggedIn, 1);
    EXPECT_EQ(social->GetLoginUserId(), 42u);
    EXPECT_EQ(social->GetUnsentRequests().empty(), c.emptied);
    ASSERT_EQ(notes.heard.size(), 1u);
    // The e-mail login has a kind of its own, while the hashed one is heard as a plain login.
    EXPECT_EQ(notes.heard[0].kind, c.kind);
    EXPECT_EQ(notes.heard[0].success, 1);
    social->SetOfflineMode(false);
  }

  // An e-mail login that opens no session is a failure and empties nothing
  // but what a reply with "Result" empties.
  social->SetOfflineMode(true);
  // One waiting rating serves all three modes below, so the order of the modes matters:
  // "nosession" empties the queue and has to come last.
  social->AddRating(3);
  for (const char* mode : {"noresult", "badlogin", "nosession"}) {
    SCOPED_TRACE(mode);
    social->SetBaseUrl(Base(mode));
    notes.heard.clear();
    social->EmailLogin("jo@example.com", "pw");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(social->IsLoggedIn());
    ASSERT_EQ(notes.heard.size(), 1u);
    EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_EMAIL_LOGIN);
    EXPECT_EQ(notes.heard[0].success, 0);
    // With "noresult" and "badlogin" the rating is still waiting. With "nosession" it is gone,
    // although that login too is reported as failed.
    EXPECT_EQ(social->GetUnsentRequests().empty(), std::string(mode) == "nosession");
  }
}

TEST_F(SocialAccountTest, LinkedAccountsSetEveryProtocolLinkedOrUnlinked) {
  FakeProtocol& alpha = AddProtocol("alpha", false, true);
  FakeProtocol& beta = AddProtocol("beta", false, true);                         // empty id in the reply
  FakeProtocol& gamma = AddProtocol("gamma", false, true, /*available=*/false);  // not usable here
  FakeProtocol& delta = AddProtocol("delta", false, true);                       // not in the reply
  LogIn();
  // All four start out linked, which is the first SetLinked call of each. A protocol that the
  // reply passed over would keep "old" and a count of 1.
  for (FakeProtocol* p : {&alpha, &beta, &gamma, &delta}) p->SetLinked(true, "old", "Old");
  social->SetBaseUrl(Base("linked"));
  social->ListLinkedAccounts();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(alpha.linked);
  EXPECT_EQ(alpha.linkedId, "a-1");
  EXPECT_EQ(alpha.linkedName, "Alpha One");
  // Three different reasons, one outcome: an empty id, a protocol not available and a name missing
  // from the reply all unlink.
  for (FakeProtocol* p : {&beta, &gamma, &delta}) {
    EXPECT_FALSE(p->linked) << p->name;
    EXPECT_EQ(p->linkedId, "") << p->name;
    EXPECT_EQ(p->linkedName, "") << p->name;
    // One call from the set-up above and one from the reply, so the unlinking is an explicit call
    // for each protocol.
    EXPECT_EQ(p->linkCalls, 2) << p->name;
  }
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_LINKED_ACCOUNTS), 1);

  // A failed list changes no link.
  social->SetBaseUrl(Base("logic"));
  social->ListLinkedAccounts();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(alpha.linked);
  // Still the two calls from before, so the failed reply did not touch the link at all.
  EXPECT_EQ(alpha.linkCalls, 2);
}

// The reply links the account and then sets off one import request per friend of that protocol; in
// the other cases neither happens.
TEST_F(SocialAccountTest, AnAssociatedAccountIsLinkedAndItsFriendsImported) {
  struct Case {
    const char* mode;
    bool linked;
    int anotherUser;
  };
  const Case cases[] = {
      {"assoc", true, 0},
      {"assoc_unknown", false, 0},  // an account type no protocol has
      {"another", false, 1},        // the account belongs to another user
      {"logic", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Made anew for each row, so that its link state and call count start from nothing.
    FakeProtocol alpha("alpha", /*ready=*/false);
    alpha.friends = {"f-1", "f-2"};
    SocialProtocolManager::Instance().Register(&alpha);
    social->SetBaseUrl(Base("ok"));
    // Associating needs a session, so the login is made on the "ok" service before the row's mode
    // is set.
    if (!social->IsLoggedIn()) LogIn();
    hooks->anotherUser = 0;
    notes.heard.clear();
    // The fake service counts over the whole test, so the rows without a link compare with the
    // number from before.
    const int imports = SeenCount("import");
    social->SetBaseUrl(Base(c.mode));
    social->AssociateProtocol(&alpha);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(alpha.linked, c.linked);
    // Without a link there must be no call at all, not even one that unlinks.
    EXPECT_EQ(alpha.linkCalls, c.linked ? 1 : 0);
    EXPECT_EQ(hooks->anotherUser, c.anotherUser);
    // The result is told once in every case, also when the account belongs to another user.
    EXPECT_EQ(notes.Count(SocialServer::REQUEST_ASSOCIATE_SOCIAL), 1);
    if (c.linked) {
      // The id and the name are those in the reply, not the ones the protocol itself holds.
      EXPECT_EQ(alpha.linkedId, "a-9");
      EXPECT_EQ(alpha.linkedName, "Al");
      std::vector<std::string> friends;
      // This goes through all requests of the test, which works because the linking row is the
      // first: the imports seen so far are its own two, in the order of the friend list.
      for (const Seen& s : SeenRequests()) {
        if (s.Param("AID") != "import") continue;
        EXPECT_EQ(s.Param("acctype"), "alpha");
        friends.push_back(s.Param("accid"));
      }
      EXPECT_EQ(friends, (std::vector<std::string>{"f-1", "f-2"}));
    } else {
      EXPECT_EQ(SeenCount("import"), imports);
    }
    // The registry keeps a plain pointer, so the fake has to be taken out before it goes out of
    // scope. It also frees the name for the next row.
    SocialProtocolManager::Instance().Unregister(&alpha);
  }
}

TEST_F(SocialAccountTest, CustomerServiceEventsWithAnActionReachTheHook) {
  LogIn();
  social->SetBaseUrl(Base("csevents"));
  social->GetCsEvents();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hooks->events, (std::vector<std::string>{"grant=lives=5", "unlock=gate"}));
  // Two events reach the hook, but the listener gets a single note for the whole request.
  ASSERT_EQ(notes.Count(SocialServer::REQUEST_CS_EVENTS), 1);
  EXPECT_EQ(notes.heard.back().success, 1);

  social->SetBaseUrl(Base("logic"));
  social->GetCsEvents();
  ASSERT_TRUE(Settle());
  // Still the two events of the first reply; the failed one adds none.
  EXPECT_EQ(hooks->events.size(), 2u);
  EXPECT_EQ(notes.heard.back().success, 0);
}

TEST_F(SocialAccountTest, TheHeartBeatsReplyReachesNoHandlerOnlyATransmissionFailureReachesOnError) {
  LogIn();
  for (const char* mode : {"ok", "logic", "status500"}) {
    SCOPED_TRACE(mode);
    social->SetBaseUrl(Base(mode));
    notes.heard.clear();
    log.Clear();
    social->HeartBeat();
    ASSERT_TRUE(Settle());
    // The result of a heart beat is not told to listeners, whether it is good, refused or an HTTP
    // error.
    EXPECT_TRUE(notes.heard.empty());
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error"), 0);
    // Neither a refusal nor an HTTP error on a heart beat costs the player the session.
    EXPECT_TRUE(social->IsLoggedIn());
  }
  social->SetBaseUrl(Base("cut"));
  log.Clear();
  social->HeartBeat();
  ASSERT_TRUE(Settle());
  // Even a lost transfer gives no note; it shows only in the log and in the ended session.
  EXPECT_TRUE(notes.heard.empty());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Server error: "), 1);
  EXPECT_FALSE(social->IsLoggedIn()) << "a transmission failure ends the session";
}

TEST_F(SocialAccountTest, TokensALoginHandsOutNeverReachTheLogWhereverTheyAreQuoted) {
  const std::vector<std::string> tokens = {"tok-Q7w2e9Lx", "rtk-M4n8b1Zp"};
  social->SetBaseUrl(Base("tokens"));
  // Online again, the next tick logs in by itself. The address was set first, so it is this
  // login's reply that hands out the tokens.
  social->SetOfflineMode(false);
  Step(0.01f);
  ASSERT_TRUE(social->IsLoggedIn());
  // An error text quoting them, a 401 page quoting them, and a second login
  // refused with them as members of its own, at every level the log has.
  struct Case {
    const char* mode;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"tokens", [&] { social->GetCsEvents(); }},
      {"tokens401", [&] { social->GetCsEvents(); }},
      {"tokens_relogin", [&] { social->EmailLogin("jo@example.com", "pw-secret"); }},
      {"tokens_relogin", [&] { social->Login({}, true); }},
  };
  int errors = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The log is not cleared between rows, so growth is measured from here and the check at the
    // end still covers everything.
    const size_t before = log.At(util::MSG_ERROR).size();
    Run(c.mode, c.call);
    // The replies were logged, masked.
    EXPECT_GT(log.At(util::MSG_ERROR).size(), before);
    errors += static_cast<int>(log.At(util::MSG_ERROR).size() - before);
  }
  // One error line or more from each of the four rows. Without that, the search for the tokens
  // could pass simply because nothing was logged.
  EXPECT_GE(errors, 4);
  ExpectLogHoldsNone(tokens);
}

TEST_F(SocialAccountTest, CredentialsReachOnlyTheServiceNeverTheLogOrALoggedUrl) {
  // The address and both passwords contain characters that have a meaning in a URL or get encoded,
  // such as the plus, the at sign and the question mark, so the values arrive whole only if they
  // are encoded.
  const std::string email = "jo.secret+games@example.com";
  const std::string pwd = "Pw-0ne!secret";
  const std::string fresh = "Pw-Tw0?secret";
  struct Case {
    const char* aid;
    std::function<void()> call;
    std::vector<std::pair<const char*, std::string>> params;
  };
  const std::vector<Case> cases = {
      {"email_login", [&] { social->EmailLogin(email, pwd); }, {{"email", email}, {"pwd", pwd}}},
      {"email_loginh", [&] { social->EmailLoginHashed(email, pwd); }, {{"email", email}, {"pwd", pwd}}},
      {"register", [&] { social->Register(email, pwd); }, {{"email", email}, {"pwd", pwd}}},
      {"change_pwd", [&] { social->ChangePassword(pwd, fresh); }, {{"old", pwd}, {"new", fresh}}},
      {"reset_pwd", [&] { social->ResetPassword(email); }, {{"email", email}}},
  };
  // Answered, refused with the secrets repeated back, as an error page, an
  // error page quoting the request, cut off and redirected to plain http.
  const char* modes[] = {"ok", "echo", "status500", "quote", "cut", "redirect"};
  // Each action is run in each mode, five times six requests, because every kind of reply takes
  // its own way to the log.
  for (const Case& c : cases) {
    for (const char* mode : modes) {
      SCOPED_TRACE(std::string(c.aid) + " " + mode);
      social->SetBaseUrl(Base("ok"));
      // Some modes end the session, such as "cut", and register, change_pwd and reset_pwd need
      // one, so it is restored on the "ok" service before each call.
      if (!social->IsLoggedIn()) LogIn();
      social->SetBaseUrl(Base(mode));
      const int before = SeenCount(c.aid);
      c.call();
      ASSERT_TRUE(Settle());
      // Exactly one more request with this action: the secrets are not sent a second time after a
      // cut transfer or a redirect.
      ASSERT_EQ(SeenCount(c.aid), before + 1);
      const Seen s = Last();
      for (const auto& [name, value] : c.params) EXPECT_EQ(testweb::PercentDecode(s.Param(name)), value) << name;
    }
  }
  // The saved login names the address masked.
  SavedLogin saved;
  saved.Store(email, pwd);
  SavedLogin::Install(&saved);
  // The "echo" reply repeats the secrets, so the saved login is also tried with the answer most
  // likely to carry them into the log.
  social->SetBaseUrl(Base("echo"));
  social->DefaultLogin();
  ASSERT_TRUE(Settle());
  // Counted over the whole test: the hashed logins called directly above do not write this line,
  // only DefaultLogin does.
  EXPECT_EQ(log.Count(util::MSG_INIT, "trying to log in with Email: j***@example.com"), 1);

  // Every request went to the TLS-only fake service with its secrets in the
  // query's values, never in the path.
  const std::vector<std::string> secrets = {email, pwd, fresh, "jo.secret", "Pw-0ne", "Pw-Tw0"};
  // The fragments in the list, such as "jo.secret" and "Pw-0ne", have no character that encoding
  // would change, so they also find a secret written in its encoded form.
  for (const Seen& s : SeenRequests()) {
    for (const std::string& secret : secrets) EXPECT_EQ(testweb::PercentDecode(s.Path()).find(secret), std::string::npos);
  }
  // Checked once at the end, over the log of all the calls above.
  ExpectLogHoldsNone(secrets);
}

TEST(SocialServerMaskEmail, KeepsTheFirstLetterAndTheDomain) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"jo.smith@example.com", "j***@example.com"},
      {"a@b", "a***@b"},
      {"no-at-sign", "n***"},
      {"odd@name@host.org", "o***@host.org"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SocialServer::MaskEmail(c.in), c.want) << c.in;
}

}  // namespace
