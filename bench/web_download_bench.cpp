// A 256 MiB download over TLS from the loopback test server: our client,
// pumped as fast as frames could come, against Debian's curl command on the
// same file in the same run. bench/web_download_vs_curl.sh installs curl when
// it is missing and runs this.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/web/social_connection.h"
#include "tests/web/https_test_server.h"

namespace {

constexpr uint32_t kFileSize = 256u << 20;

testweb::HttpsTestServer g_Server;
// Seconds over all iterations of each side, for the closing ratio.
double g_OursSeconds = 0.0;
double g_CurlSeconds = 0.0;
int g_OursRounds = 0;
int g_CurlRounds = 0;

// Counts the bytes and keeps none, as curl's -o /dev/null does.
class CountingFile : public util::AbstractFile {
 public:
  void Close() override {}
  uint32_t Size() override { return m_Count; }
  uint32_t Tell() override { return m_Count; }
  bool Write(const void*, uint32_t count) override {
    m_Count += count;
    return true;
  }
  bool WriteString(const std::string& text) override { return Write(text.data(), static_cast<uint32_t>(text.size())); }
  bool Read(void*, uint32_t) override { return false; }
  bool SetPos(uint32_t) override { return true; }
  uint32_t m_Count = 0;
};

struct Done {
  void OnDone(int32_t c, web::SocialConnection::PendingDownload* d) {
    code = c;
    bytes = d->m_Output->Size();
    finished = true;
  }
  bool finished = false;
  int32_t code = -1;
  uint32_t bytes = 0;
};

std::string FileUrl() { return g_Server.Url("/file?size=" + std::to_string(kFileSize) + "&chunk=1048576"); }

// One download by our client; its seconds from the request to the last byte
// (connecting and the handshake included), or a negative number on failure.
double OurDownload(web::SocialConnection& client) {
  Done done;
  const auto start = std::chrono::steady_clock::now();
  client.DownloadFile(FileUrl(), {&done, &Done::OnDone}, {}, std::make_unique<CountingFile>(), 0, 0);
  const auto limit = start + std::chrono::seconds(120);
  while (!done.finished && std::chrono::steady_clock::now() < limit) client.Update();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return done.code == 0 && done.bytes == kFileSize ? seconds : -1.0;
}

// One download by the curl command, timed by curl itself from its request to
// the last byte (connecting and the handshake included, as ours), so the
// start of its process is not counted; negative on failure.
double CurlDownload() {
  const std::string command = "curl -s --fail --cacert '" + g_Server.CaFile() +
                              "' -o /dev/null -w '%{size_download} %{time_total}' '" + FileUrl() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1.0;
  char out[128] = {};
  const size_t n = std::fread(out, 1, sizeof(out) - 1, pipe);
  const int status = ::pclose(pipe);
  unsigned long long bytes = 0;
  double seconds = -1.0;
  if (status != 0 || std::sscanf(std::string(out, n).c_str(), "%llu %lf", &bytes, &seconds) != 2 ||
      bytes != kFileSize) {
    return -1.0;
  }
  return seconds;
}

// Each round downloads once with each side, the side that goes first
// alternating, so neither always runs on a warmer machine.
void BM_Interleaved(benchmark::State& state) {
  web::SocialConnection client;
  client.SetExtraCaFile(g_Server.CaFile());
  bool curlFirst = true;
  for (auto _ : state) {
    double ours = 0.0, curl = 0.0;
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == curlFirst) curl = CurlDownload();
      else ours = OurDownload(client);
    }
    curlFirst = !curlFirst;
    if (ours < 0.0 || curl < 0.0) {
      state.SkipWithError(ours < 0.0 ? "download failed" : "curl failed");
      return;
    }
    state.SetIterationTime(ours + curl);
    g_OursSeconds += ours;
    g_CurlSeconds += curl;
    ++g_OursRounds;
    ++g_CurlRounds;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kFileSize);
}

}  // namespace

BENCHMARK(BM_Interleaved)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!g_Server.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/https_server.py", 600)) {
    std::fprintf(stderr, "web_download_bench: the test server did not start\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_Server.Stop();
  if (g_OursRounds > 0 && g_CurlRounds > 0) {
    const double ours = g_OursRounds * double(kFileSize) / g_OursSeconds;
    const double curl = g_CurlRounds * double(kFileSize) / g_CurlSeconds;
    std::printf("ours %.1f MiB/s, curl %.1f MiB/s, ours/curl %.1f %%\n", ours / (1 << 20), curl / (1 << 20), 100.0 * ours / curl);
  }
  return 0;
}
