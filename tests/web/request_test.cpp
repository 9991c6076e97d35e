// API requests against the scripted server: what goes on the wire for each
// method, and how replies become result codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/web/web_fixture.h"

namespace {

using testweb::Heard;
using testweb::WebTest;
using web::SocialConnection;
using web::eWebMethod;
using web::WebRequest;

TEST_F(WebTest, EachMethodPutsParametersAndBodyWhereTheServerExpectsThem) {
  struct Case {
    const char* label;
    int32_t method;
    std::vector<std::pair<const char*, const char*>> params;
    const char* body;
    const char* wantMethod;
    const char* wantTarget;
    const char* wantBody;
    const char* wantXTest;  // the extra header line, "-" when not sent
  };
  const std::vector<Case> cases = {
      {"get bare", eWebMethod::Get, {}, "", "GET", "/echo", "", "-"},
      {"get params", eWebMethod::Get, {{"a", "1"}, {"b", "2"}}, "", "GET", "/echo?a=1&b=2", "", "-"},
      {"post form", eWebMethod::Post, {{"a", "1"}, {"b", "2"}}, "", "POST", "/echo", "a=1&b=2", "-"},
      {"post body", eWebMethod::Post, {{"a", "1"}, {"b", "2"}}, "{\"x\":1}", "POST", "/echo?a=1&b=2", "{\"x\":1}", "yes"},
      {"post body only", eWebMethod::Post, {}, "raw", "POST", "/echo?", "raw", "yes"},
      {"delete", eWebMethod::Delete, {{"id", "7"}}, "", "DELETE", "/echo?id=7", "", "-"},
      {"put", eWebMethod::Put, {{"k", "v"}}, "uploaded bytes", "PUT", "/echo?k=v", "uploaded bytes", "-"},
      {"set twice, any case", eWebMethod::Get, {{"a", "1"}, {"b", "2"}, {"A", "3"}}, "", "GET", "/echo?a=3&b=2", "", "-"},
      {"nameless", eWebMethod::Get, {{"", "flag"}, {"", "other"}}, "", "GET", "/echo?flag&other", "", "-"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    WebRequest request(server.Url("/echo"));
    request.SetMethod(c.method);
    request.SetBody(c.body);
    request.SetHeaderLines({"X-Test: yes"});
    for (const auto& [name, value] : c.params) request.AddParam(name, value, false);
    ASSERT_TRUE(client->SendRequest(request, ReplyListener(), static_cast<int32_t>(i), true)) << c.label;
  }
  // All of them at once: the multi handle carries them side by side.
  ASSERT_TRUE(PumpReplies(cases.size()));
  EXPECT_EQ(client->PendingRequestCount(), 0u);
  for (const auto& r : heard.replies) {
    const Case& c = cases[static_cast<size_t>(r.tag)];
    EXPECT_EQ(r.code, web::eWebResult::Ok) << c.label;
    EXPECT_EQ(r.method, c.wantMethod) << c.label;
    EXPECT_EQ(r.target, c.wantTarget) << c.label;
    EXPECT_EQ(r.body, c.wantBody) << c.label;
    ASSERT_EQ(r.headers.size(), 4u) << c.label;
    EXPECT_EQ(r.headers[0], c.wantXTest) << c.label;
  }
}

TEST_F(WebTest, EscapedValuesUserAgentAndDebugKeyReachTheServer) {
  client->SetUserAgent("KL3 test agent");
  client->SetDebugKey("dev key");
  struct Case {
    bool developerBuild;
    bool debugFlag;
    const char* wantTarget;
  };
  const Case cases[] = {
      {false, true, "/echo?q=a%20b%26c%3Dd"},
      {true, false, "/echo?q=a%20b%26c%3Dd"},
      {true, true, "/echo?q=a%20b%26c%3Dd&XDEBUG_SESSION_START=dev%20key"},
  };
  const bool wasDeveloper = SocialConnection::s_DeveloperBuild;
  for (const Case& c : cases) {
    heard.replies.clear();
    SocialConnection::s_DeveloperBuild = c.developerBuild;
    WebRequest request(server.Url("/echo"));
    request.AddParam("q", "a b&c=d", true);
    request.SetDebug(c.debugFlag);
    ASSERT_TRUE(client->SendRequest(request, ReplyListener(), 0, true));
    ASSERT_TRUE(PumpReplies(1));
    EXPECT_EQ(heard.replies[0].target, c.wantTarget);
    EXPECT_EQ(heard.replies[0].headers.at(1), "KL3 test agent");
  }
  SocialConnection::s_DeveloperBuild = wasDeveloper;
}

TEST_F(WebTest, RepliesBoilDownToResultCodes) {
  struct Case {
    int status;
    const char* body;
    int32_t code;
    int resultA;  // "a" of the result node (-1 without one), kNoResult when none is handed out
    bool parsed;  // a document kept
  };
  constexpr int kNoResult = -2;
  const Case cases[] = {
      {200, "{\"Result\":{\"a\":4}}", 0, 4, true},
      {200, "{\"Result\":[1,2]}", 0, -1, true},
      {200, "{\"Result\":5}", 0, kNoResult, true},
      {200, "{\"Error\":{\"title\":\"INVALID_SESSION\"}}", 6, kNoResult, true},
      {200, "{\"error\":{\"title\":\"INVALID_SESSION\"}}", 6, kNoResult, true},
      {200, "{\"ERROR\":{\"title\":\"INVALID_SESSION\"}}", 6, kNoResult, true},
      {200, "{\"Error\":{\"title\":\"invalid_session\"}}", 5, kNoResult, true},
      {200, "{\"Error\":{\"title\":\"SESSION_FORCE_CLOSED\"}}", 7, kNoResult, true},
      {200, "{\"Error\":{\"title\":\"NOT_ENOUGH_GOLD\"}}", 5, kNoResult, true},
      {200, "{\"Error\":{\"code\":3}}", 5, kNoResult, true},
      {200, "{\"Error\":\"just text\",\"Result\":{\"a\":1}}", 0, 1, true},
      {404, "{\"Result\":{\"a\":1}}", 1, kNoResult, false},
      {500, "", 1, kNoResult, false},
      {200, "", 0, kNoResult, false},
      {200, "this is no JSON", 4, kNoResult, false},
      {200, "'{\"Result\":{\"a\":2}}", 0, 2, true},
      // Blank lines before and a banner after the JSON line are not part of it.
      {200, "\r\n\r\n\r\n\r\n{\"Result\":{\"a\":3}}\r\ntrailing text", 0, 3, true},
  };
  int expectedFailures = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    WebRequest request(server.Url("/say"));
    request.AddIntParam("status", cases[i].status);
    request.AddParam("body", cases[i].body, true);
    ASSERT_TRUE(client->SendRequest(request, ReplyListener(), static_cast<int32_t>(i), true));
    expectedFailures += cases[i].code != 0 ? 1 : 0;
  }
  client->m_ResultListener = {&heard, &Heard::OnFailure};
  ASSERT_TRUE(PumpReplies(std::size(cases)));
  for (const auto& r : heard.replies) {
    const Case& c = cases[static_cast<size_t>(r.tag)];
    EXPECT_EQ(r.code, c.code) << c.body;
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(r.hasResult, c.resultA != kNoResult) << c.body;
    if (r.hasResult) {
      EXPECT_EQ(r.resultA, c.resultA) << c.body;
    }
    EXPECT_EQ(r.hasDocument, c.parsed) << c.body;
  }
  EXPECT_EQ(static_cast<int>(heard.failures.size()), expectedFailures);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to parse JSON data"), 1);
  // The error status keeps its body, unparsed, for the listener.
  for (const auto& r : heard.replies) {
    if (r.tag == 11) {
      EXPECT_EQ(r.reply, "{\"Result\":{\"a\":1}}");
    }
    if (r.tag == 16) {
      EXPECT_EQ(r.reply, "{\"Result\":{\"a\":3}}");
    }
  }
}

TEST_F(WebTest, ReplyNotExpectedAsJsonIsAcceptedAndUnboundRequestsVanishQuietly) {
  client->m_ResultListener = {&heard, &Heard::OnFailure};
  WebRequest plain(server.Url("/say"));
  plain.AddParam("body", "plain words", true);
  ASSERT_TRUE(client->SendRequest(plain, ReplyListener(), 1, false));
  // No listener and a failing status: dropped without telling anyone.
  WebRequest silent(server.Url("/say"));
  silent.AddIntParam("status", 500);
  ASSERT_TRUE(client->SendRequest(silent, SocialConnection::RequestListener(), 2, true));
  ASSERT_TRUE(Pump([&] { return client->PendingRequestCount() == 0; }));
  ASSERT_EQ(heard.replies.size(), 1u);
  EXPECT_EQ(heard.replies[0].code, 0);
  EXPECT_EQ(heard.replies[0].reply, "plain words");
  EXPECT_FALSE(heard.replies[0].hasDocument);
  EXPECT_TRUE(heard.failures.empty());

  WebRequest odd(server.Url("/echo"));
  odd.SetMethod(4);
  EXPECT_FALSE(client->SendRequest(odd, ReplyListener(), 0, true));
  EXPECT_EQ(client->PendingRequestCount(), 0u);
}

TEST_F(WebTest, TransmissionFailuresReachTheResultListenerFirst) {
  SocialConnection untrusting;  // the system store knows nothing of the test CA
  untrusting.SetTimeouts(5, 2);
  struct Case {
    SocialConnection* via;
    std::string url;
  };
  const std::vector<Case> cases = {
      {client.get(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/echo"},
      {client.get(), "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/echo"},
      {&untrusting, server.Url("/echo")},
  };
  for (const Case& c : cases) {
    heard = Heard();
    c.via->m_ResultListener = {&heard, &Heard::OnFailure};
    WebRequest request(c.url);
    request.AddParam("SID", "secret-session", false);
    ASSERT_TRUE(c.via->SendRequest(request, {&heard, &Heard::OnReplyOrdered}, 0, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heard.replies.empty() && std::chrono::steady_clock::now() < deadline) {
      c.via->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(heard.replies.size(), 1u) << c.url;
    EXPECT_EQ(heard.replies[0].code, web::eWebResult::FailureTransmission) << c.url;
    EXPECT_EQ(heard.order, (std::vector<std::string>{"result", "own"})) << c.url;
  }
  // Failures are logged, but never with the session id of the query.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "failed"), 3);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "secret-session"), 0);
}

TEST_F(WebTest, StalledReplyFailsAfterTheStallLimit) {
  WebRequest request(server.Url("/file"));
  request.AddIntParam("size", 100000);
  request.AddIntParam("stall", 10);
  ASSERT_TRUE(client->SendRequest(request, ReplyListener(), 0, false));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpReplies(1));
  EXPECT_EQ(heard.replies[0].code, web::eWebResult::FailureTransmission);
  // The server would hold it for 20 s; the rate is averaged over a few seconds,
  // so the limit strikes some seconds after the stall limit itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(14));
}

}  // namespace
