// Parsing a 1 MB server reply into a tree and freeing it, against RapidJSON's
// DOM parser on the same text when its headers are installed.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/util/json_node.h"

#if __has_include(<rapidjson/document.h>)
#include <rapidjson/document.h>
// Builds one synthetic JSON reply and times how long each parser takes to turn it into a tree and
// free it. Both benchmarks read the same cached text from Reply, so their byte rates compare
// directly. This macro is set only when the RapidJSON header is found; otherwise that benchmark is
// left out and the file still builds.
#define KL3_BENCH_RAPIDJSON 1
#endif

namespace {

// Friends, levels and messages in the shape the web services send them.
std::string MakeReply(size_t minBytes) {
  std::mt19937 rng(1);
  std::string s = "{\"Result\":true,\"Time\":1700000000123,\"Friends\":[";
  // The size is checked between friends, so the last one is always whole and the text ends a
  // little above minBytes.
  for (int i = 0; s.size() < minBytes; ++i) {
    if (i > 0) s += ',';
    // These ids need more than 32 bits but stay below 2^53, so a double can hold them exactly.
    s += "{\"UserID\":" + std::to_string(1000000000000000ull + rng() % 1000000000ull);
    s += ",\"Name\":\"Friend " + std::to_string(i) + " \\u00e9\\\"q\\\"\"";
    s += ",\"Level\":" + std::to_string(rng() % 200);
    s += ",\"Score\":" + std::to_string(rng() % 10000000);
    s += ",\"Ratio\":0." + std::to_string(rng() % 1000);
    s += ",\"Online\":" + std::string(rng() % 2 ? "true" : "false");
    s += ",\"Avatar\":\"https://img.example/avatars/" + std::to_string(rng()) + ".png\"";
    s += ",\"Gates\":[";
    for (int g = 0; g < 6; ++g) s += (g ? "," : "") + std::to_string(rng() % 50);
    s += "],\"Extra\":{\"Gift\":null,\"Note\":\"Sent you a life!\",\"Stars\":[3,2,3,1]}}";
  }
  s += "]}";
  return s;
}

const std::string& Reply() {
  static const std::string reply = MakeReply(1 << 20);
  return reply;
}

void BM_JsonNodeParse(benchmark::State& state) {
  const std::string& text = Reply();
  for (auto _ : state) {
    util::JsonNode* root = util::JsonNode::Parse(text.c_str());
    benchmark::DoNotOptimize(root);
    if (!root) state.SkipWithError("parse failed");
    // Freeing the tree is inside the timed loop, as is the destruction of the RapidJSON document
    // at the end of each pass.
    util::JsonNode::Delete(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonNodeParse)->Unit(benchmark::kMillisecond);

#ifdef KL3_BENCH_RAPIDJSON
void BM_RapidJsonDomParse(benchmark::State& state) {
  const std::string& text = Reply();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
