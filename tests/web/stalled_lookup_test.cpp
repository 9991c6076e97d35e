// A name server that never answers must not hold the frame: removing,
// cancelling and shutting down return at once while the lookup is still
// waiting, and the program ends within a second of its last frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/web/download_curl.h"
#include "engine/web/social_connection.h"
#include "tests/support/temp_sweep.h"
#include "tests/util/temp_dir.h"
#include "tests/web/stalled_resolver.h"

namespace {

using Clock = std::chrono::steady_clock;
using testweb::StalledResolver;
using web::DownloadCURL;
using web::SocialConnection;
using web::WebRequest;

// Far below the stall: a call that waited for the lookup takes seconds.
constexpr auto kAtOnce = std::chrono::milliseconds(250);

std::string StalledUrl(const std::string& path) { return std::string("https://content") + testweb::kStalledDomain + path; }

struct Silent {
  int heard = 0;
  void OnReply(int32_t, SocialConnection::PendingRequest*) { ++heard; }
  void OnDownload(int32_t, SocialConnection::PendingDownload*) { ++heard; }
};

// Frames of the client until `more` further lookups are being held.
bool FramesUntilLookups(SocialConnection& client, int before, int more, const std::function<void()>& frame = {}) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (StalledResolver::Started() < before + more) {
    if (Clock::now() > deadline) return false;
    if (frame) frame();
    else client.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

template <typename F>
Clock::duration Timed(F&& f) {
  const auto start = Clock::now();
  f();
  return Clock::now() - start;
}

class StalledLookupTest : public ::testing::Test {
 protected:
  void TearDown() override { StalledResolver::Release(); }
};

TEST_F(StalledLookupTest, LettingGoOfATransferWhoseLookupHangsReturnsAtOnce) {
  struct Case {
    const char* what;
    std::function<void(SocialConnection&)> letGo;
  };
  const Case cases[] = {
      {"remove a download", [](SocialConnection& c) { c.RemoveDownload(c.FindDownload(StalledUrl("/a.arc"))); }},
      {"cancel the requests", [](SocialConnection& c) { c.CancelAllRequests(); }},
      {"cancel the downloads", [](SocialConnection& c) { c.CancelAllDownloads(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = std::make_unique<SocialConnection>();
    Silent silent;
    const int before = StalledResolver::Started();
    ASSERT_TRUE(client->SendRequest(WebRequest(StalledUrl("/social/login.php")), {&silent, &Silent::OnReply}, 0, true));
    ASSERT_TRUE(client->DownloadFile(StalledUrl("/a.arc"), {&silent, &Silent::OnDownload}, {}, nullptr, 0, 0));
    ASSERT_TRUE(FramesUntilLookups(*client, before, 2));
    EXPECT_LT(Timed([&] { c.letGo(*client); }), kAtOnce);
    // Frames go on, the rest is still waiting for its name, and nothing of
    // what was let go is heard of.
    for (int i = 0; i < 20; ++i) {
      EXPECT_LT(Timed([&] { client->Update(); }), kAtOnce);
    }
    EXPECT_EQ(silent.heard, 0);
    // Shutting the client down with the rest still waiting.
    EXPECT_LT(Timed([&] { client.reset(); }), kAtOnce);
  }
}

TEST_F(StalledLookupTest, TheDownloadQueueRemovesAndShutsDownAtOnce) {
  testutil::TempDir save;
  SocialConnection client;
  auto queue = std::make_unique<DownloadCURL>(save.Path(), client);
  const auto frame = [&] { queue->Tick(0.016f); };
  for (const char* name : {"first.arc", "second.arc"}) {
    web::DownloadRequest r;
    r.m_URL = StalledUrl(std::string("/") + name);
    r.m_Filename = name;
    const int before = StalledResolver::Started();
    queue->AddDownload(r);
    // The checksum companion starts at once.
    ASSERT_TRUE(FramesUntilLookups(client, before, 1, frame));
  }
  EXPECT_LT(Timed([&] { queue->RemoveDownload("first.arc.crc"); }), kAtOnce);
  EXPECT_EQ(client.PendingDownloadCount(), 1u);
  EXPECT_LT(Timed([&] { queue.reset(); }), kAtOnce);
  EXPECT_EQ(client.PendingDownloadCount(), 0u);
}

TEST_F(StalledLookupTest, TheProgramEndsWithinASecondOfItsLastFrame) {
  // The child writes the time of its last frame here; the clock is the
  // machine's monotonic one, the same in both processes.
  const std::string stamp = testsupport::TestTempPath("last_frame_").string();
  const auto stampOf = [&](pid_t parent) { return stamp + std::to_string(parent); };
  std::remove(stampOf(getpid()).c_str());
  EXPECT_EXIT(
      {
        [&] {
          SocialConnection client;
          testutil::TempDir save;
          DownloadCURL queue(save.Path(), client);
          web::DownloadRequest r;
          r.m_URL = StalledUrl("/pack.arc");
          r.m_Filename = "pack.arc";
          const int before = StalledResolver::Started();
          queue.AddDownload(r);
          client.SendRequest(WebRequest(StalledUrl("/social/poll.php")), {}, 0, true);
          if (!FramesUntilLookups(client, before, 2, [&] { queue.Tick(0.016f); })) std::_Exit(3);
          std::ofstream(stampOf(getppid())) << Clock::now().time_since_epoch().count();
        }();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto ended = Clock::now().time_since_epoch().count();
  std::ifstream in(stampOf(getpid()));
  Clock::rep lastFrame = 0;
  ASSERT_TRUE(in >> lastFrame) << "the child wrote no frame time";
  EXPECT_LT(Clock::duration(ended - lastFrame), std::chrono::seconds(1));
  std::remove(stampOf(getpid()).c_str());
}

}  // namespace
