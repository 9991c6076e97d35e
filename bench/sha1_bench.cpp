// SHA-1 over 1 MB, against OpenSSL's in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/util/sha1.h"

#ifdef KL3_BENCH_OPENSSL
#include <openssl/sha.h>
#endif

namespace {

// Built on the first call and then kept, so filling the buffer stays outside the timed loops and
// both hashes read the same 1 << 20 = 1,048,576 bytes. The fixed seed repeats them on each run.
const std::vector<uint8_t>& Data() {
  static const std::vector<uint8_t> data = [] {
    std::mt19937 rng(2);
    std::vector<uint8_t> v(1 << 20);
    for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
    return v;
  }();
  return data;
}

void BM_Sha1(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  uint8_t digest[20];
  for (auto _ : state) {
    // A new object each time, since Final ends a digest and the next one must start from the
    // initial state.
    util::Sha1 sha;
    sha.Update(data.data(), data.size());
    sha.Final();
    sha.GetHash(digest);
    // Keeps the compiler from dropping a digest nobody reads.
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Sha1);

#ifdef KL3_BENCH_OPENSSL
void BM_OpenSslSha1(benchmark::State& state) {
  const std::vector<uint8_t>& data = Data();
  uint8_t digest[SHA_DIGEST_LENGTH];
  for (auto _ : state) {
    SHA1(data.data(), data.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_OpenSslSha1);
#endif

}  // namespace

BENCHMARK_MAIN();
