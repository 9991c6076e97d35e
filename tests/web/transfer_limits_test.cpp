// What bounds a transfer: peers that trickle, fall silent or never stop end
// within the client's limits, replies past the cap and downloads past their
// listed size or the client's cap fail with one line, and only a 2xx answer
// is a success.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/memory_file.h"
#include "tests/web/web_fixture.h"

namespace {

using testweb::WebTest;
using web::eWebResult;
using web::SocialConnection;
using web::WebRequest;

// Short limits, so every case ends within seconds.
SocialConnection::Limits ShortLimits() {
  SocialConnection::Limits limits;
  limits.m_ConnectSeconds = 5;
  limits.m_RequestSeconds = 6;
  limits.m_RequestLowSpeedBytes = 64;
  limits.m_RequestLowSpeedSeconds = 2;
  limits.m_DownloadSeconds = 6;
  limits.m_DownloadLowSpeedBytes = 64;
  limits.m_DownloadLowSpeedSeconds = 2;
  limits.m_MaxReplyBytes = 64 * 1024;
  return limits;
}

TEST_F(WebTest, TricklingSilentAndEndlessPeersEndWithinTheLimits) {
  SocialConnection::Limits limits = ShortLimits();
  // Room for every reply, so only the time limits can end them.
  limits.m_MaxReplyBytes = 64u << 20;
  client->SetLimits(limits);
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      // 4 bytes a second: below the low-speed rate.
      {"trickle", "/file?size=100000&chunk=4&delay=1000"},
      // The headers, then nothing.
      {"silent", "/file?size=100000&stall=0"},
      // 20 KB a second, fast enough, but for longer than the whole limit.
      {"endless", "/file?size=10000000&chunk=2000&delay=100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard = testweb::Heard();
    ASSERT_TRUE(client->SendRequest(WebRequest(server.Url(c.path)), ReplyListener(), 0, false));
    ASSERT_TRUE(client->DownloadFile(server.Url(c.path), DownloadListener(), {}, nullptr, 0, 0));
    // The pump's own deadline is well past the limits: reaching it means a
    // transfer did not end by itself.
    ASSERT_TRUE(Pump([&] { return heard.replies.size() == 1 && heard.downloads.size() == 1; }, 25));
    EXPECT_EQ(heard.replies[0].code, eWebResult::FailureTransmission);
    EXPECT_EQ(heard.downloads[0].code, eWebResult::FailureTransmission);
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Timeout was reached"), 6);
}

TEST_F(WebTest, AReplyPastTheCapFailsTheRequestWithOneLine) {
  client->SetLimits(ShortLimits());
  // Announced by its length, and streamed without one.
  for (const char* path : {"/file?size=4000000", "/file?size=4000000&nolength=1"}) {
    SCOPED_TRACE(path);
    heard = testweb::Heard();
    log.Clear();
    ASSERT_TRUE(client->SendRequest(WebRequest(server.Url(path)), ReplyListener(), 0, true));
    ASSERT_TRUE(PumpReplies(1));
    EXPECT_EQ(heard.replies[0].code, eWebResult::FailureTransmission);
    EXPECT_TRUE(heard.replies[0].reply.empty());
    EXPECT_EQ(log.At(util::MSG_ERROR).size(), 1u);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "is larger than 65536 bytes; the request failed"), 1);
  }
  // Up to the cap a reply is taken whole.
  heard = testweb::Heard();
  ASSERT_TRUE(client->SendRequest(WebRequest(server.Url("/file?size=65536")), ReplyListener(), 0, false));
  ASSERT_TRUE(PumpReplies(1));
  EXPECT_EQ(heard.replies[0].code, eWebResult::Ok);
}

TEST_F(WebTest, ADownloadStopsAtItsListedSizeOrTheClientsCap) {
  SocialConnection::Limits limits = ShortLimits();
  limits.m_MaxDownloadBytes = 65536;
  client->SetLimits(limits);
  struct Case {
    const char* path;
    int64_t listed;  // 0: none
    int32_t code;
    size_t most;  // bytes kept at most
  };
  const Case cases[] = {
      {"/file?size=1048576", 4096, eWebResult::FailureGeneric, 4096},
      {"/file?size=1048576&nolength=1", 4096, eWebResult::FailureGeneric, 4096},
      {"/file?size=4096", 4096, eWebResult::Ok, 4096},
      {"/file?size=4000", 4096, eWebResult::Ok, 4096},
      // Unlisted, or listed larger: the client's own cap holds.
      {"/file?size=100000000&nolength=1", 0, eWebResult::FailureGeneric, 65536},
      {"/file?size=100000000", 1 << 30, eWebResult::FailureGeneric, 65536},
      {"/file?size=65536", 0, eWebResult::Ok, 65536},
      // An error page that never ends is dropped, and is still the error.
      {"/file?status=404&forever=1", 0, eWebResult::FailureGeneric, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    heard = testweb::Heard();
    ASSERT_TRUE(client->DownloadFile(server.Url(c.path), DownloadListener(), {}, nullptr, 0, 0, c.listed));
    ASSERT_TRUE(PumpDownloads(1));
    EXPECT_EQ(heard.downloads[0].code, c.code);
    EXPECT_LE(heard.downloads[0].bytes.size(), c.most);
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "ran past its cap of 4096 bytes; stopped and dropped"), 2);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "ran past its cap of 65536 bytes; stopped and dropped"), 2);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "answered 404"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Timeout was reached"), 0);
}

TEST_F(WebTest, OnlyA2xxAnswerIsASuccess) {
  struct Case {
    const char* path;
    int32_t code;
  };
  const Case cases[] = {
      // Redirects are not followed for requests, so they answer nothing.
      {"/say?status=302", eWebResult::FailureGeneric},
      {"/say?status=301", eWebResult::FailureGeneric},
      {"/say?status=304", eWebResult::FailureGeneric},
      {"/redirect?to=/echo", eWebResult::FailureGeneric},
      {"/say?status=204", eWebResult::Ok},
      {"/say?status=200", eWebResult::Ok},
      {"/say?status=201&body=%7B%7D", eWebResult::Ok},
  };
  int failures = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    heard = testweb::Heard();
    client->m_ResultListener = {&heard, &testweb::Heard::OnFailure};
    ASSERT_TRUE(client->SendRequest(WebRequest(server.Url(c.path)), ReplyListener(), 0, true));
    ASSERT_TRUE(PumpReplies(1));
    EXPECT_EQ(heard.replies[0].code, c.code);
    failures += c.code == eWebResult::Ok ? 0 : 1;
    // The result listener hears the failures, and only them.
    EXPECT_EQ(heard.failures.size(), c.code == eWebResult::Ok ? 0u : 1u);
  }
  EXPECT_GT(failures, 0);
}

TEST_F(WebTest, AReplyHoldingANulByteIsMalformedAndSaysSo) {
  for (const char* body : {"%00%7B%7D", "%7B%7D%00trailing"}) {
    SCOPED_TRACE(body);
    heard = testweb::Heard();
    log.Clear();
    ASSERT_TRUE(client->SendRequest(WebRequest(server.Url(std::string("/say?body=") + body)), ReplyListener(), 0,
                                    true));
    ASSERT_TRUE(PumpReplies(1));
    EXPECT_EQ(heard.replies[0].code, eWebResult::FailureJson);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to parse JSON data"), 1);
  }
}

}  // namespace
