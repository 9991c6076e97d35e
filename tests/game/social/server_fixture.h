#pragma once
// The game's server object over a client of its own, talking to the scripted
// HTTPS server with its fake customer-service tool (tests/web/data/
// cstool_server.py) and fake social service, on the save store of the test's
// folder. The customer-service key setting is the test key, which the fake
// tool inherits with the environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/server.h"
#include "engine/util/memory_file.h"
#include "engine/web/social_connection.h"
#include "engine/web/social_json.h"
#include "tests/game/save/save_support.h"
#include "tests/util/log_capture.h"
#include "tests/web/https_test_server.h"

namespace kl3test {

// Base64 of the 30 bytes "brindlemoor-cstool-test-key-30".
inline constexpr const char* kTestCsToolKey = "YnJpbmRsZW1vb3ItY3N0b29sLXRlc3Qta2V5LTMw";

// Opens the session and the poll countdown to the tests.
class TestServer : public KL3Server {
 public:
  using KL3Server::KL3Server;
  void SetSession(const std::string& id) { m_SessionID = id; }
  math::Counter& Countdown() { return m_SupportActionTimer; }
};

// A server object with a summary and a received copy of the save the test
// sets; its requests for the copy are only counted.
class CopyServer : public KL3Server {
 public:
  using KL3Server::KL3Server;
  int32_t GetRemoteSaveLevel() const override { return remoteLevel; }
  int32_t GetRemoteSavePlayTime() const override { return remotePlayed; }
  int32_t GetRemoteSaveAge() const override { return remoteAge; }
  void GetRMS() override { ++requests; }
  void Hold(const std::vector<uint8_t>& image) {
    m_RMSData.reset(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), m_RMSData.get());
    m_RMSSize = static_cast<uint32_t>(image.size());
  }

  int32_t remoteLevel = 0;
  int32_t remotePlayed = 0;
  int32_t remoteAge = 0;
  int requests = 0;
};

// The test's clock and constants, and the server object the test puts in.
class ServerHost : public KL3UtilsHost {
 public:
  explicit ServerHost(ClockHost& clock) : m_Clock(clock) {}
  KL3GameConstants* GetGameConstants() override { return &m_Clock.m_Constants; }
  int64_t GetTime() override { return m_Clock.m_Now; }
  KL3Server* GetServer() override { return m_Server; }

  ClockHost& m_Clock;
  KL3Server* m_Server = nullptr;
};

// The current save image as the server would hold it, with a good checksum.
inline std::vector<uint8_t> SaveImage(KL3GameRMS& store) {
  util::MemoryFile file;
  file.Open(std::string(), 0);
  EXPECT_TRUE(store.WriteImage(file));
  EXPECT_TRUE(store.UpdateChecksum(file));
  return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

// One request as the fake tool saw it.
struct ToolRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string Signature() const { return path.substr(path.rfind('/') + 1); }
  // The path without the mode folder and the signature.
  std::string Endpoint() const {
    const size_t mode = path.find('/', std::string("/cstool/").size());
    return path.substr(mode, path.rfind('/') + 1 - mode);
  }
};

class ServerTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ::setenv(KL3Server::kCsToolKeySetting, kTestCsToolKey, 1);
    ASSERT_TRUE(m_Web.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/cstool_server.py", 120))
        << "test server did not start";
    m_Client = std::make_unique<web::SocialConnection>();
    m_Client->SetExtraCaFile(m_Web.CaFile());
    m_Client->SetTimeouts(5, 2);
    m_Server = std::make_unique<TestServer>(*m_Client);
    UseTool("ok");
  }
  void TearDown() override {
    m_Server.reset();
    m_Client.reset();
    m_Web.Stop();
    SaveTest::TearDown();
  }

  // All three endpoints under the tool's mode folder.
  void UseTool(const std::string& mode) {
    SetEndpoints([&](const std::string& kind) { return ToolUrl(mode, kind); });
  }
  // All three endpoints at the fake social service's failing mode (status500,
  // redirect, cut, garbage), which answers whatever follows it.
  void UseFailure(const std::string& mode) {
    SetEndpoints([&](const std::string&) { return m_Web.Url("/social/" + mode + "/"); });
  }
  void SetEndpoints(const std::function<std::string(const std::string&)>& url) {
    KL3GameConstants& c = m_Clock.m_Constants;
    c.CSTOOL_USER_LOG_URL.SetString(url("userlog").c_str());
    c.CSTOOL_IAP_LOG_URL.SetString(url("saleslog").c_str());
    c.CSTOOL_ACTIONS_URL.SetString(url("consumeallcsaction").c_str());
  }
  std::string ToolUrl(const std::string& mode, const std::string& kind) const {
    return m_Web.Url("/cstool/" + mode + "/webservice/cstool/client/" + kind + "/brindlemoorwest/");
  }

  // The player's own friend record on the current profile.
  FriendData& Me(int64_t userId = 9007199254740993, const std::string& serviceId = "svc-77") {
    auto me = std::make_unique<FriendData>();
    me->m_UserId = userId;
    me->m_ServiceUserId = serviceId;
    me->SetIsMe(true);
    Current().MyFriendData = std::move(me);
    return *Current().MyFriendData;
  }

  // Frames of about a millisecond until nothing runs; false when time ran out.
  bool Settle(int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (m_Client->PendingRequestCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m_Client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<ToolRequest> Seen() const {
    std::vector<ToolRequest> out;
    std::ifstream in(std::filesystem::path(m_Web.CaFile()).parent_path() / "cstool_seen.log");
    std::string line;
    while (std::getline(in, line)) {
      web::SocialJSON json;
      if (!json.Set(line, false)) continue;
      out.push_back({json.GetString("method", ""), json.GetString("path", ""), json.GetString("body", "")});
    }
    return out;
  }

  testutil::LogCapture m_Log;
  testweb::HttpsTestServer m_Web;
  std::unique_ptr<web::SocialConnection> m_Client;
  std::unique_ptr<TestServer> m_Server;
};

}  // namespace kl3test
