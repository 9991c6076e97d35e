#pragma once
// A social client of its own per test, pointed at the fake social service of
// the scripted server. The test drives the clock: Tick gets the seconds it is
// told, and Settle pumps the HTTP client alone until nothing runs.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/web/social_server.h"
#include "tests/web/web_fixture.h"

namespace testweb {

using web::SocialServer;

// Opens the protected request helpers to the tests.
class ProbeServer : public SocialServer {
 public:
  using SocialServer::SocialServer;
  using SocialServer::MakeRequest;
  using SocialServer::QueueUnsent;
  using SocialServer::SendRouted;
  const std::string& SessionId() const { return m_SessionID; }
};

// Every notification heard, on every kind.
struct Notes {
  struct Note {
    int32_t kind;
    int32_t success;
    std::string text;
  };
  static void Hear(SocialServer::ServerNotification* n, int32_t kind, void* user) {
    static_cast<Notes*>(user)->heard.push_back({kind, n->success, n->text});
  }
  void Listen(SocialServer& server) {
    for (int32_t k = 0; k < SocialServer::REQUEST_KIND_COUNT; ++k) {
      server.m_Notifications[static_cast<size_t>(k)].Add(k, &Hear, this);
    }
  }
  int Count(int32_t kind) const {
    int n = 0;
    for (const Note& note : heard) n += note.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<Note> heard;
};

inline std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool hex = text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                     std::isxdigit(static_cast<unsigned char>(text[i + 2]));
    if (hex) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
  }
  return out;
}

// One request as the fake service saw it.
struct Seen {
  std::string method;
  std::string target;  // path and query
  std::string body;
  // The value of a parameter of the query or the form body, "-" when absent.
  std::string Param(const std::string& name) const {
    for (const std::string* text : {&target, &body}) {
      size_t start = text == &target ? text->find('?') : 0;
      if (start == std::string::npos) continue;
      if (text == &target) ++start;
      while (start <= text->size()) {
        size_t end = text->find('&', start);
        if (end == std::string::npos) end = text->size();
        const std::string pair = text->substr(start, end - start);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? "" : pair.substr(eq + 1);
        start = end + 1;
      }
    }
    return "-";
  }
  std::string Path() const { return target.substr(0, target.find('?')); }
  // The names of the query's parameters, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const size_t q = target.find('?');
    if (q == std::string::npos) return names;
    size_t start = q + 1;
    while (start < target.size()) {
      size_t end = target.find('&', start);
      if (end == std::string::npos) end = target.size();
      const std::string pair = target.substr(start, end - start);
      names.push_back(pair.substr(0, pair.find('=')));
      start = end + 1;
    }
    return names;
  }
};

using ParamList = std::vector<std::pair<std::string, std::string>>;

// A GET of the script under the mode's folder carrying, after "SID" (when it
// has a session) and "AID", exactly these parameters in this order.
inline void ExpectGet(const Seen& s, const std::string& mode, const std::string& script, const std::string& aid,
                      const std::string* session, const ParamList& params) {
  EXPECT_EQ(s.method, "GET");
  EXPECT_EQ(s.Path(), "/social/" + mode + "/" + script);
  std::vector<std::string> want;
  if (session != nullptr) want.push_back("SID");
  want.push_back("AID");
  for (const auto& [name, value] : params) {
    want.push_back(name);
    EXPECT_EQ(PercentDecode(s.Param(name)), value) << name;
  }
  EXPECT_EQ(s.Names(), want) << s.target;
  EXPECT_EQ(s.Param("AID"), aid);
  if (session != nullptr) {
    EXPECT_EQ(s.Param("SID"), *session);
  }
}

class SocialServerTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    if (HasFatalFailure()) return;
    social = std::make_unique<ProbeServer>(*client);
    social->SetBaseUrl(Base("ok"));
    social->Enable();
    notes.Listen(*social);
  }
  void TearDown() override {
    social.reset();
    WebTest::TearDown();
  }

  std::string Base(const std::string& mode) const { return server.Url("/social/" + mode + "/"); }

  // Puts a client of a derived class, set up as the plain one, in its place.
  template <typename T>
  T* UseClient() {
    T* replacement = new T(*client);
    social.reset(replacement);
    replacement->SetBaseUrl(Base("ok"));
    replacement->Enable();
    notes.Listen(*replacement);
    return replacement;
  }
  // The call against the mode's service, run until its replies are in.
  void Run(const std::string& mode, const std::function<void()>& call) {
    social->SetBaseUrl(Base(mode));
    call();
    ASSERT_TRUE(Settle());
  }

  // Pumps without ticking the client, so no timer moves.
  bool Settle(int seconds = 20) {
    return Pump([&] { return client->PendingRequestCount() == 0; }, seconds);
  }
  // One tick of the test clock, then whatever it started runs to its end.
  void Step(float dt) {
    social->Tick(dt);
    ASSERT_TRUE(Settle());
  }

  std::vector<Seen> SeenRequests() const {
    std::vector<Seen> out;
    const std::string file = std::filesystem::path(server.CaFile()).parent_path() / "social_seen.log";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      Seen s;
      const size_t a = line.find(' ');
      const size_t b = line.find(' ', a + 1);
      s.method = line.substr(0, a);
      s.target = line.substr(a + 1, b - a - 1);
      s.body = b == std::string::npos ? "" : line.substr(b + 1);
      out.push_back(s);
    }
    return out;
  }
  // The last request the fake service saw, or an empty one.
  Seen Last() const {
    const std::vector<Seen> seen = SeenRequests();
    return seen.empty() ? Seen() : seen.back();
  }
  int SeenCount(const std::string& aid) const {
    int n = 0;
    for (const Seen& s : SeenRequests()) n += s.Param("AID") == aid ? 1 : 0;
    return n;
  }
  // Ticks of dt until the fake service has seen one more request of that
  // action; -1 when it did not come within maxTicks.
  int TicksUntil(const std::string& aid, float dt, int maxTicks) {
    const int before = SeenCount(aid);
    for (int i = 1; i <= maxTicks; ++i) {
      Step(dt);
      if (SeenCount(aid) > before) return i;
    }
    return -1;
  }
  // No logged line holds a secret, as it stands or percent-decoded, and
  // logged addresses end at their path.
  void ExpectLogHoldsNone(const std::vector<std::string>& secrets) const {
    ASSERT_GT(log.Size(), 0u);
    for (int32_t level = 0; level < util::Logger::kLevelCount; ++level) {
      for (const std::string& line : log.At(level)) {
        for (const std::string& secret : secrets) {
          EXPECT_EQ(line.find(secret), std::string::npos) << line;
          EXPECT_EQ(PercentDecode(line).find(secret), std::string::npos) << line;
        }
        const size_t url = line.find("https://");
        if (url != std::string::npos) {
          EXPECT_EQ(line.find('?', url), std::string::npos) << line;
        }
      }
    }
  }
  void LogIn() {
    const int before = SeenCount("login");
    social->SetOfflineMode(false);
    Step(0.01f);
    ASSERT_EQ(SeenCount("login"), before + 1);
    ASSERT_TRUE(social->IsLoggedIn());
  }

  std::unique_ptr<ProbeServer> social;
  Notes notes;
};

}  // namespace testweb
