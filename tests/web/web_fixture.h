#pragma once
// A client of its own per test, talking to the scripted server with the
// server's CA; Pump runs frames until a condition holds or the time is up.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/memory_file.h"
#include "engine/web/social_connection.h"
#include "tests/util/log_capture.h"
#include "tests/web/https_test_server.h"

namespace testweb {

using web::SocialConnection;

// What the listeners heard, copied out since their records die after the call.
struct Heard {
  struct Reply {
    int32_t code = -1;
    int32_t tag = 0;
    long status = 0;
    std::string reply;
    bool hasDocument = false;
    bool hasResult = false;
    int32_t resultA = 0;
    // From /echo's JSON line.
    std::string method, target, body;
    std::vector<std::string> headers;
  };
  struct Download {
    int32_t code = -1;
    int32_t tag = 0;
    long fileTime = 0;
    std::string bytes;
  };

  void OnReply(int32_t code, SocialConnection::PendingRequest* r) {
    Reply out;
    out.code = code;
    out.tag = r->m_Tag;
    out.status = r->m_HttpStatus;
    out.reply = r->m_Reply;
    out.hasDocument = r->m_Document != nullptr;
    out.hasResult = r->m_Result != nullptr;
    if (r->m_Result) out.resultA = r->m_Result->GetInt("a", -1);
    if (r->m_Document) {
      out.method = r->m_Document->GetString("method", "");
      out.target = r->m_Document->GetString("target", "");
      out.body = r->m_Document->GetString("body", "");
      if (auto h = r->m_Document->GetObject("headers")) {
        for (const char* name : {"x-test", "user-agent", "content-type", "expect"}) {
          out.headers.push_back(h->GetString(name, "-"));
        }
      }
    }
    replies.push_back(out);
  }
  void OnFailure(int32_t code, SocialConnection::PendingRequest* r) {
    failures.push_back(code);
    order.push_back("result");
    (void)r;
  }
  void OnReplyOrdered(int32_t code, SocialConnection::PendingRequest* r) {
    order.push_back("own");
    OnReply(code, r);
  }
  void OnDownload(int32_t code, SocialConnection::PendingDownload* d) {
    Download out;
    out.code = code;
    out.tag = d->m_Tag;
    out.fileTime = SocialConnection::GetFileTime(d);
    if (auto* mem = dynamic_cast<util::MemoryFile*>(d->m_Output.get())) {
      out.bytes.assign(reinterpret_cast<const char*>(mem->Data()), mem->Size());
    }
    downloads.push_back(out);
  }
  void OnProgress(float fraction, SocialConnection::PendingDownload*) { progress.push_back(fraction); }

  std::vector<Reply> replies;
  std::vector<int32_t> failures;
  std::vector<std::string> order;
  std::vector<Download> downloads;
  std::vector<float> progress;
};

// Byte i of every served file.
inline std::string Pattern(size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out.push_back(static_cast<char>(i % 251));
  return out;
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(std::string(KL3_TEST_DATA_DIR) + "/https_server.py", 120)) << "test server did not start";
    client = std::make_unique<SocialConnection>();
    client->SetExtraCaFile(server.CaFile());
    client->SetTimeouts(5, 2);
  }
  void TearDown() override {
    client.reset();
    server.Stop();
  }

  // Frames of about a millisecond until done() holds; false when time ran out.
  bool Pump(const std::function<bool()>& done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool PumpReplies(size_t n) { return Pump([&] { return heard.replies.size() >= n; }); }
  bool PumpDownloads(size_t n) { return Pump([&] { return heard.downloads.size() >= n; }); }

  SocialConnection::RequestListener ReplyListener() { return {&heard, &Heard::OnReply}; }
  SocialConnection::DownloadListener DownloadListener() { return {&heard, &Heard::OnDownload}; }
  SocialConnection::ProgressListener ProgressListener() { return {&heard, &Heard::OnProgress}; }

  testutil::LogCapture log;
  HttpsTestServer server;
  std::unique_ptr<SocialConnection> client;
  Heard heard;
};

}  // namespace testweb
