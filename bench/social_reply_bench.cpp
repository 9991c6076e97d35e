// The social client's handling of a 50,000-friend list reply (about 1.3 MB
// of JSON) and a 50,000-message mailbox: parsed (off the frame's thread in
// the client), then merged into a client that knows none of them, and again
// into one that knows them all. The merge goes in slices, one a frame; the
// longest slice is the frame's share and should stay well under 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/web/social_connection.h"
#include "engine/web/social_server.h"

namespace {

constexpr int kFriends = 50000;

const std::string& Reply() {
  static const std::string text = [] {
    std::string out = "{\"Result\":[";
    for (int i = 0; i < kFriends; ++i) {
      if (i > 0) out += ',';
      // An id and a rating: about 26 bytes a friend.
      out += "{\"ID\":\"" + std::to_string(100000 + i) + "\",\"Rating\":" + std::to_string(i % 10) + "}";
    }
    out += "]}";
    return out;
  }();
  return text;
}

const std::string& Mailbox() {
  static const std::string text = [] {
    std::string out = "{\"Result\":[";
    for (int i = 0; i < kFriends; ++i) {
      if (i > 0) out += ',';
      out += "{\"MessageID\":\"" + std::to_string(1000 + i) + "\",\"FromID\":\"7\",\"Message\":\"m%20" +
             std::to_string(i % 10) + "\",\"Sent\":" + std::to_string(i) + "}";
    }
    out += "]}";
    return out;
  }();
  return text;
}

// A finished request as the HTTP client hands it to the handler.
std::unique_ptr<web::SocialConnection::PendingRequest> Finished(const std::string& reply = Reply()) {
  auto request = std::make_unique<web::SocialConnection::PendingRequest>();
  request->m_Reply = reply;
  request->m_Document = std::make_unique<web::SocialJSON>();
  request->m_Document->Set(request->m_Reply, true);
  request->m_Result = request->m_Document->GetObject("Result");
  return request;
}

using Handler = void (web::SocialServer::*)(int32_t, web::SocialConnection::PendingRequest*);

// The handler's first call, then the slices the client's frames would call,
// to the end; gives the longest of them in milliseconds.
double Merge(web::SocialServer& server, Handler handler, web::SocialConnection::PendingRequest& request) {
  double longest = 0.0;
  const auto timed = [&](const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    longest = std::max(longest,
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  };
  timed([&] { (server.*handler)(web::eWebResult::Ok, &request); });
  while (request.m_Continue.IsBound()) timed([&] { request.m_Continue(web::eWebResult::Ok, &request); });
  return longest;
}

void BM_ParseReply(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Finished());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Reply().size()));
}

// known: whether the client holds every friend already.
void HandleReply(benchmark::State& state, bool known) {
  web::SocialConnection connection;
  for (auto _ : state) {
    state.PauseTiming();
    auto server = std::make_unique<web::SocialServer>(connection);
    if (known) {
      auto first = Finished();
      Merge(*server, &web::SocialServer::OnReceiveFriends, *first);
    }
    auto request = Finished();
    state.ResumeTiming();
    Merge(*server, &web::SocialServer::OnReceiveFriends, *request);
    state.PauseTiming();
    if (server->GetFriendList().size() != static_cast<size_t>(kFriends)) state.SkipWithError("friends missing");
    server.reset();
    state.ResumeTiming();
  }
  state.counters["friends"] = kFriends;
}

void BM_NewFriends(benchmark::State& state) { HandleReply(state, false); }

// The longest frame of merging 50,000 friends and 50,000 messages that
// arrive together: the client's frame calls both handlers' slices.
void BM_LongestFrame(benchmark::State& state) {
  web::SocialConnection connection;
  double longest = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto server = std::make_unique<web::SocialServer>(connection);
    auto friends = Finished();
    auto mail = Finished(Mailbox());
    state.ResumeTiming();
    longest = std::max(longest, Merge(*server, &web::SocialServer::OnReceiveFriends, *friends));
    longest = std::max(longest, Merge(*server, &web::SocialServer::OnReceiveMsgs, *mail));
    state.PauseTiming();
    if (server->GetInbox().size() != static_cast<size_t>(kFriends)) state.SkipWithError("messages missing");
    server.reset();
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["reply_bytes"] = static_cast<double>(Reply().size() + Mailbox().size());
}
void BM_KnownFriends(benchmark::State& state) { HandleReply(state, true); }

}  // namespace

BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewFriends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnownFriends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
