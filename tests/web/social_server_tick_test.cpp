// The social client's tick on a test clock: automatic login, polling, the
// session lost and found again, and what stops the tick's own requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/web/social_server_fixture.h"

namespace {

using testweb::SocialServerTest;
using web::SocialServer;
using web::WebRequest;

TEST_F(SocialServerTest, DisabledTickDoesNotEvenPumpTheHttpClient) {
  auto idle = std::make_unique<testweb::ProbeServer>(*client);
  idle->SetBaseUrl(Base("ok"));
  social.reset();  // only the disabled client is left to pump
  ASSERT_TRUE(client->SendRequest(WebRequest(server.Url("/echo")), ReplyListener(), 0, true));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) {
    idle->Tick(1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(heard.replies.empty());
  EXPECT_EQ(client->PendingRequestCount(), 1u);
  EXPECT_EQ(SeenCount("login"), 0);

  idle->Enable();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (heard.replies.empty() && std::chrono::steady_clock::now() < deadline) {
    idle->Tick(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(heard.replies.size(), 1u);
  EXPECT_EQ(heard.replies[0].code, web::eWebResult::Ok);
}

TEST_F(SocialServerTest, LoginsFollowFifteenSecondsOfTicksAndOnlyARunningLoginHoldsTheTimer) {
  // The service answers every login with an error page, so no session opens.
  social->SetBaseUrl(Base("status500"));
  EXPECT_EQ(TicksUntil("login", 0.01f, 1), 1);
  EXPECT_FALSE(social->IsLoggedIn());
  // However the 15 s are cut into ticks.
  EXPECT_EQ(TicksUntil("login", 1.0f, 20), 15);
  EXPECT_EQ(TicksUntil("login", 0.5f, 40), 30);

  // A stalled login of its own keeps the tick from counting down...
  social->SetBaseUrl(Base("stall"));
  for (int i = 0; i < 15; ++i) social->Tick(1.0f);
  ASSERT_EQ(client->PendingRequestCount(), 1u);
  ASSERT_TRUE(Pump([&] { return SeenCount("login") == 4; }));
  social->SetBaseUrl(Base("status500"));
  for (int i = 0; i < 10; ++i) social->Tick(5.0f);
  ASSERT_EQ(client->PendingRequestCount(), 1u) << "a second login went while the first was pending";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(TicksUntil("login", 1.0f, 20), 15);
  // ...a stalled request of anyone else's does not.
  ASSERT_TRUE(client->SendRequest(WebRequest(server.Url("/social/stall/x")), ReplyListener(), 0, true));
  for (int i = 0; i < 15; ++i) social->Tick(1.0f);
  ASSERT_EQ(client->PendingRequestCount(), 2u) << "the login waited for the stalled request";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenCount("login"), 6);

  // Offline mode holds every login back; leaving it logs in at once.
  social->SetOfflineMode(true);
  for (int i = 0; i < 5; ++i) Step(100.0f);
  EXPECT_EQ(SeenCount("login"), 6);
  social->SetOfflineMode(false);
  EXPECT_EQ(TicksUntil("login", 0.01f, 1), 1);
}

TEST_F(SocialServerTest, APollThatTricklesHoldsBackNeitherTheResendsNorTheNextLogin) {
  // Slow enough to fall under no limit while the test runs.
  web::SocialConnection::Limits limits = client->GetLimits();
  limits.m_RequestLowSpeedBytes = 1;
  limits.m_RequestLowSpeedSeconds = 60;
  limits.m_RequestSeconds = 90;
  client->SetLimits(limits);
  LogIn();
  // Every "get" trickles; the rest answers at once.
  social->SetBaseUrl(Base("trickle_get"));
  social->Tick(1.0f);
  ASSERT_TRUE(Pump([&] { return SeenCount("get") == 1; }));
  ASSERT_EQ(client->PendingRequestCount(), 1u);

  // Kept for want of a session, then resent a second apart while the poll trickles.
  social->QueueUnsent(social->MakeRequest(SocialServer::kAccountScript, "add_rating", false));
  social->QueueUnsent(social->MakeRequest(SocialServer::kAccountScript, "set_log", false));
  for (int i = 0; i < 3; ++i) {
    social->Tick(1.1f);
    ASSERT_TRUE(Pump([&] { return client->PendingRequestCount() == 1; }));
  }
  EXPECT_EQ(SeenCount("add_rating"), 1);
  EXPECT_EQ(SeenCount("set_log"), 1);
  EXPECT_TRUE(social->GetUnsentRequests().empty());
  // The next poll waits for the one still open, without piling up.
  for (int i = 0; i < 70; ++i) social->Tick(1.0f);
  EXPECT_EQ(client->PendingRequestCount(), 1u);
  EXPECT_EQ(SeenCount("get"), 1);

  // A session lost meanwhile is found again.
  social->SetOfflineMode(true);
  social->SetOfflineMode(false);
  social->Tick(0.01f);
  ASSERT_TRUE(Pump([&] { return social->IsLoggedIn(); }));
  EXPECT_EQ(SeenCount("login"), 2);
  EXPECT_EQ(client->PendingRequestCount(), 1u) << "the trickling poll ended too early for this check";
}

TEST_F(SocialServerTest, PollsEverySixtySecondsAndAfterASentMessageFromTenUpToSixty) {
  LogIn();
  EXPECT_EQ(TicksUntil("get", 1.0f, 1), 1) << "the first tick with a session polls";
  EXPECT_EQ(TicksUntil("get", 1.0f, 100), 60);
  EXPECT_EQ(TicksUntil("get", 1.0f, 100), 60);

  social->SendMessage("7", "hello there", "", 3600);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(SeenCount("send"), 1);
  std::vector<int> gaps;
  for (int i = 0; i < 13; ++i) gaps.push_back(TicksUntil("get", 1.0f, 100));
  const std::vector<int> want = {60, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 60};
  EXPECT_EQ(gaps, want);
  EXPECT_EQ(social->GetPollInterval(), 60.0f);
}

TEST_F(SocialServerTest, ATransmissionFailureLogsOutLocallyAndTheLoginTimerLogsInAgain) {
  LogIn();
  EXPECT_EQ(social->SessionId(), "sess-1");
  social->SetBaseUrl(Base("cut"));
  EXPECT_EQ(TicksUntil("get", 1.0f, 1), 1);
  EXPECT_FALSE(social->IsLoggedIn());
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_GET_MESSAGES), 1);
  EXPECT_EQ(notes.heard.back().success, 0);

  social->SetBaseUrl(Base("ok"));
  // The login timer was set to 15 by the last login and has not run since.
  EXPECT_EQ(TicksUntil("login", 1.0f, 20), 15);
  EXPECT_TRUE(social->IsLoggedIn());
  EXPECT_EQ(social->SessionId(), "sess-2");
}

TEST_F(SocialServerTest, ServerErrorsDecideWhetherTheSessionAndTheTicksGoOn) {
  struct Case {
    const char* mode;
    bool loggedIn;
    bool forceClosed;
    const char* lastError;  // part of the reply body kept
    const char* title;      // what the listener is told
  };
  const Case cases[] = {
      {"invalid", false, false, "INVALID_SESSION", "INVALID_SESSION"},
      {"closed", false, true, "SESSION_FORCE_CLOSED", "SESSION_FORCE_CLOSED"},
      {"logic", true, false, "NOT_ALLOWED", "NOT_ALLOWED"},
      {"status500", true, false, "error-page", ""},
      {"garbage", true, false, "not json", ""},
      // Not followed, let alone to plain http: the answer is not JSON.
      {"redirect", true, false, "moved", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    social = std::make_unique<testweb::ProbeServer>(*client);
    social->SetBaseUrl(Base("ok"));
    social->Enable();
    notes.heard.clear();
    notes.Listen(*social);
    LogIn();
    social->SetBaseUrl(Base(c.mode));
    const std::string session = social->SessionId();
    const int logins = SeenCount("login");
    const int gets = SeenCount("get");
    const int ratings = SeenCount("add_rating");
    Step(1.0f);
    ASSERT_EQ(SeenCount("get"), gets + 1);
    EXPECT_EQ(social->IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(social->IsSessionForceClosed(), c.forceClosed);
    EXPECT_NE(social->GetLastError().find(c.lastError), std::string::npos);
    ASSERT_EQ(notes.Count(SocialServer::REQUEST_GET_MESSAGES), 1);
    EXPECT_EQ(notes.heard.back().success, 0);
    EXPECT_EQ(notes.heard.back().text, c.title);

    // A request for later, then two minutes of ticks.
    social->AddRating(5);
    for (int i = 0; i < 120; ++i) Step(1.0f);
    if (c.forceClosed) {
      EXPECT_EQ(SeenCount("login"), logins);
      EXPECT_EQ(SeenCount("get"), gets + 1);
      EXPECT_EQ(SeenCount("add_rating"), ratings);
      EXPECT_EQ(social->GetUnsentRequests().size(), 1u);
    } else if (!c.loggedIn) {
      EXPECT_GT(SeenCount("login"), logins);
    } else {
      EXPECT_EQ(SeenCount("login"), logins);
      EXPECT_EQ(social->SessionId(), session);
    }
  }
}

TEST_F(SocialServerTest, GoneStalledOrBrokenServiceEndsEveryRequestWithinTheTimeOut) {
  // A port with nothing listening on it.
  std::string refused;
  {
    testweb::HttpsTestServer probe;
    ASSERT_TRUE(probe.Start(std::string(KL3_TEST_DATA_DIR) + "/https_server.py", 30));
    refused = probe.Url("/social/ok/");
  }
  struct Case {
    const char* label;
    std::string base;
    bool stopServer;
  };
  const std::vector<Case> cases = {
      {"refused", refused, false},
      {"stall", Base("stall"), false},
      {"cut", Base("cut"), false},
      {"stopped", Base("ok"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.stopServer) server.Stop();
    social = std::make_unique<testweb::ProbeServer>(*client);
    social->SetBaseUrl(c.base);
    social->Enable();
    notes.heard.clear();
    notes.Listen(*social);

    const auto start = std::chrono::steady_clock::now();
    social->Tick(0.01f);  // logs in
    social->GetMessages();
    social->Logout();
    social->SendMessage("1", "hi", "", 10);
    ASSERT_TRUE(Pump([&] { social->Tick(0.0f); return client->PendingRequestCount() == 0; }, 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));

    EXPECT_FALSE(social->IsLoggedIn());
    ASSERT_EQ(notes.heard.size(), 2u);
    EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_GET_MESSAGES);
    EXPECT_EQ(notes.heard[0].text, "Offline");
    EXPECT_EQ(notes.heard[1].kind, SocialServer::REQUEST_LOGIN);
    EXPECT_EQ(notes.heard[1].success, 0);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "RESULT_FAILURE_TRANSMISSION"), 2) << "OnError and the handler";
    log.Clear();
  }
}

}  // namespace
