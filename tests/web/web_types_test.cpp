// Request building and the reply wrapper, without a server.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/web/social_connection.h"
#include "engine/web/social_json.h"
#include "engine/web/web_request.h"
#include "tests/util/log_capture.h"

namespace {

using web::eWebMethod;
using web::SocialConnection;
using web::SocialJSON;
using web::WebRequest;

TEST(WebRequestTest, UrlQueryAndTransferUrlByMethod) {
  struct Case {
    int32_t method;
    bool params;
    const char* query;
    const char* transfer;
  };
  const Case cases[] = {
      {eWebMethod::Get, false, "https://h/p", "https://h/p"},
      {eWebMethod::Get, true, "https://h/p?a=1&n=-5&big=18446744073709551615&solo", "https://h/p?a=1&n=-5&big=18446744073709551615&solo"},
      {eWebMethod::Delete, true, "https://h/p?a=1&n=-5&big=18446744073709551615&solo", "https://h/p?a=1&n=-5&big=18446744073709551615&solo"},
      {eWebMethod::Put, false, "https://h/p", "https://h/p"},
      {eWebMethod::Post, true, "a=1&n=-5&big=18446744073709551615&solo", "https://h/p"},
      {eWebMethod::Post, false, "", "https://h/p"},
      {7, true, "", ""},
  };
  for (const Case& c : cases) {
    WebRequest r("p");
    r.SetMethod(c.method);
    if (c.params) {
      r.AddParam("a", "1", false);
      r.AddIntParam("n", -5);
      r.AddUInt64Param("big", std::numeric_limits<uint64_t>::max());
      r.AddParam("", "solo", false);
    }
    EXPECT_EQ(r.GetQuery("https://h/"), c.query) << c.method;
    EXPECT_EQ(r.GetTransferUrl("https://h/"), c.transfer) << c.method;
  }
  // A request's own base URL wins over the client's default.
  WebRequest own(WebRequest::BaseUrlTag{}, "https://own/endpoint");
  EXPECT_EQ(own.GetUrl("https://default/"), "https://own/endpoint");
  EXPECT_EQ(WebRequest("x").GetUrl(""), "x");
}

TEST(WebRequestTest, ParametersAreFoundIgnoringCaseAndNamelessOnesNever) {
  WebRequest r("p");
  r.AddParam("Token", "a", false);
  r.AddParam("TOKEN", "b c", true);
  r.AddParam("", "x", false);
  r.AddParam("", "y", false);
  ASSERT_EQ(r.GetParams().size(), 3u);
  ASSERT_NE(r.FindParam("token"), nullptr);
  EXPECT_EQ(r.FindParam("token")->first, "Token");
  EXPECT_EQ(r.FindParam("token")->second, "b%20c");
  EXPECT_EQ(r.FindParam(""), nullptr);
  EXPECT_EQ(r.FindParam("other"), nullptr);
}

TEST(SocialJsonTest, GettersReadOnlyWhatTheTypeAndTextAllow) {
  SocialJSON json;
  ASSERT_TRUE(json.Set(
      "{\"n\":42,\"neg\":-3,\"big\":9007199254740993,\"s\":\"17\",\"sneg\":\"-1\",\"sbad\":\"12a\",\"sempty\":\"\","
      "\"shuge\":\"99999999999\",\"u64\":\"18446744073709551615\",\"t\":true,\"f\":false,\"z\":null,\"zero\":0,"
      "\"obj\":{\"k\":1},\"arr\":[{\"i\":0},{\"i\":1},2]}",
      true));
  struct IntCase {
    const char* name;
    int32_t value;
    int64_t value64;
  };
  const IntCase ints[] = {
      {"n", 42, 42},
      {"neg", -3, -3},
      {"big", 1, 9007199254740993LL},  // low 32 bits
      {"s", 17, 17},
      {"sneg", -1, -9},  // a signed int, but never a negative unsigned id
      {"sbad", -9, -9},
      {"sempty", -9, -9},
      {"shuge", -9, 99999999999LL},
      {"u64", -9, -1},  // the top id keeps its bits
      {"t", -9, -9},
      {"obj", -9, -9},
      {"missing", -9, -9},
  };
  for (const IntCase& c : ints) {
    EXPECT_EQ(json.GetInt(c.name, -9), c.value) << c.name;
    EXPECT_EQ(json.GetInt64(c.name, -9), c.value64) << c.name;
  }
  const struct {
    const char* name;
    bool value;
  } bools[] = {{"t", true}, {"f", false}, {"z", false}, {"zero", false}, {"n", true}, {"s", true}, {"missing", true}};
  for (const auto& c : bools) EXPECT_EQ(json.GetBool(c.name, true), c.value) << c.name;
  EXPECT_EQ(json.GetString("S", "d"), "17");
  EXPECT_EQ(json.GetString("sempty", "d"), "");
  EXPECT_EQ(json.GetString("n", "d"), "d");

  EXPECT_EQ(json.GetObject("n"), nullptr);
  auto obj = json.GetObject("OBJ");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetInt("k", 0), 1);
  auto arr = json.GetObject("arr");
  ASSERT_NE(arr, nullptr);
  EXPECT_EQ(arr->GetCount(), 3);
  ASSERT_NE(arr->GetChild(1), nullptr);
  EXPECT_EQ(arr->GetChild(1)->GetInt("i", -1), 1);
  EXPECT_EQ(arr->GetChild(2), nullptr);  // a number is no container
  EXPECT_EQ(arr->GetChild(3), nullptr);
  EXPECT_EQ(arr->GetChild(-1), nullptr);
}

TEST(SocialJsonTest, SetFailsQuietlyOnEmptyTextAndLoudlyOnBadText) {
  testutil::LogCapture log;
  SocialJSON json;
  ASSERT_TRUE(json.Set("{\"a\":1}", true));
  EXPECT_FALSE(json.Set("", true));
  EXPECT_FALSE(json.IsSet());
  EXPECT_FALSE(json.Set("'", true));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to parse JSON data"), 0);
  EXPECT_FALSE(json.Set("{\"a\":", false));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to parse JSON data"), 0);
  EXPECT_FALSE(json.Set("{\"a\":", true));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to parse JSON data"), 1);
  EXPECT_TRUE(json.Set("'[1,2]", true));
  EXPECT_EQ(json.GetCount(), 2);
  EXPECT_EQ(SocialJSON().GetCount(), 0);
}

TEST(SocialConnectionNamesTest, ResultNamesAndLoggableUrls) {
  const char* const names[] = {"RESULT_OK", "RESULT_FAILURE_GENERIC", "RESULT_FAILURE_TRANSMISSION",
                               "RESULT_FAILURE_DENIED", "RESULT_FAILURE_JSON", "RESULT_FAILURE_LOGIC",
                               "RESULT_FAILURE_INVALID_SESSION", "RESULT_FAILURE_SESSION_FORCE_CLOSED"};
  for (int32_t code = 0; code < 8; ++code) {
    ASSERT_NE(SocialConnection::GetResultName(code), nullptr);
    EXPECT_STREQ(SocialConnection::GetResultName(code), names[code]);
  }
  EXPECT_EQ(SocialConnection::GetResultName(8), nullptr);
  EXPECT_EQ(SocialConnection::GetResultName(-1), nullptr);

  const struct {
    const char* url;
    const char* logged;
  } urls[] = {
      {"https://h.example/api/x.php?SID=abc&AID=1", "https://h.example/api/x.php"},
      {"https://user:pass@h.example/p#frag", "https://h.example/p"},
      {"https://h.example", "https://h.example"},
      {"https://h.example/a@b", "https://h.example/a@b"},
  };
  for (const auto& u : urls) EXPECT_EQ(SocialConnection::LoggableUrl(u.url), u.logged) << u.url;
}

}  // namespace
