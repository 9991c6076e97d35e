// The social client's handling of a 50,000-friend list reply (about 1.3 MB
// of JSON): parsed, then merged into a client that knows none of them, and
// again into one that knows them all, and the whole frame (parse and merge).
// The frame that handles such a reply should stay under 50 ms.
#include <benchmark/benchmark.h>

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

// A finished request as the HTTP client hands it to the handler.
std::unique_ptr<web::SocialConnection::PendingRequest> Finished() {
  auto request = std::make_unique<web::SocialConnection::PendingRequest>();
  request->m_Reply = Reply();
  request->m_Document = std::make_unique<web::SocialJSON>();
  request->m_Document->Set(request->m_Reply, true);
  request->m_Result = request->m_Document->GetObject("Result");
  return request;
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
      server->OnReceiveFriends(web::eWebResult::Ok, first.get());
    }
    auto request = Finished();
    state.ResumeTiming();
    server->OnReceiveFriends(web::eWebResult::Ok, request.get());
    state.PauseTiming();
    if (server->GetFriendList().size() != static_cast<size_t>(kFriends)) state.SkipWithError("friends missing");
    server.reset();
    state.ResumeTiming();
  }
  state.counters["friends"] = kFriends;
}

void BM_NewFriends(benchmark::State& state) { HandleReply(state, false); }

// What the frame that completes the request does: parse, then merge.
void BM_WholeFrame(benchmark::State& state) {
  web::SocialConnection connection;
  for (auto _ : state) {
    state.PauseTiming();
    auto server = std::make_unique<web::SocialServer>(connection);
    state.ResumeTiming();
    auto request = Finished();
    server->OnReceiveFriends(web::eWebResult::Ok, request.get());
    state.PauseTiming();
    server.reset();
    request.reset();
    state.ResumeTiming();
  }
  state.counters["reply_bytes"] = static_cast<double>(Reply().size());
}
void BM_KnownFriends(benchmark::State& state) { HandleReply(state, true); }

}  // namespace

BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewFriends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnownFriends)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
