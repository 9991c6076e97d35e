// The frames of a 128 MiB content pack fetched from the loopback test server
// by the download queue, ticked as the game ticks it: the longest frame while
// it arrives and the frame that finishes it (checksum, rename, mount), which
// should stay under 16 ms. Then the move into the install folder, by rename,
// against the copy it replaced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/social/download_manager.h"
#include "engine/util/disk.h"
#include "engine/vfs/vfs.h"
#include "engine/web/download_curl.h"
#include "engine/web/download_file_data.h"
#include "tests/web/https_test_server.h"

namespace {

namespace fs = std::filesystem;
constexpr uint32_t kPackSize = 128u << 20;

testweb::HttpsTestServer g_Server;
fs::path g_Root;

void WritePack(const fs::path& path) {
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131) % 251);
  std::ofstream out(path, std::ios::binary);
  for (uint32_t done = 0; done < kPackSize; done += static_cast<uint32_t>(block.size())) {
    block[0] = static_cast<char>(done >> 20);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// range(0): 1 paces the frames at 60 a second, as the game does, so each
// frame meets what arrived meanwhile; 0 ticks as fast as it can.
void BM_PackFrames(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  web::SocialConnection client;
  client.SetExtraCaFile(g_Server.CaFile());
  double longest = 0.0, finishing = 0.0, p99 = 0.0, over = 0.0, count = 0.0;
  for (auto _ : state) {
    const fs::path save = g_Root / "save";
    fs::remove_all(save);
    fs::create_directories(save);
    web::DownloadFileData list;
    web::DownloadCURL queue(save.string(), client);
    queue.SetDownloadList(&list);
    web::DownloadRequest request;
    request.m_URL = g_Server.Url("/files/-/pack.arc");
    request.m_ExpectedSize = kPackSize;
    queue.AddDownload(request);
    std::vector<double> frames;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!queue.IsDone("pack.arc") && queue.GetStatus("pack.arc") != web::eDownloadStatus::Error &&
           std::chrono::steady_clock::now() < limit) {
      const auto start = std::chrono::steady_clock::now();
      queue.Tick(1.0f / 60.0f);
      const double ms = Ms(std::chrono::steady_clock::now() - start);
      frames.push_back(ms);
      if (queue.IsDone("pack.arc")) finishing = std::max(finishing, ms);
      if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    vfs::VFS::Instance().UnmountAll();
    if (!queue.IsDone("pack.arc")) {
      state.SkipWithError("the pack did not arrive");
      return;
    }
    longest = std::max(longest, *std::max_element(frames.begin(), frames.end()));
    over += static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.0; }));
    count += static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    p99 = std::max(p99, frames[frames.size() * 99 / 100]);
    state.SetIterationTime(frames.back() / 1000.0);  // sorted: the longest
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["finishing_frame_ms"] = finishing;
  state.counters["p99_frame_ms"] = p99;
  state.counters["frames"] = count;
  state.counters["frames_over_16ms"] = over;
}

// The archive moved from the download folder into the install folder.
void Install(benchmark::State& state, bool copy) {
  const fs::path save = g_Root / "install_bench";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(save);
    fs::create_directories(save);
    KL3DownloadManager manager(save.string());
    fs::create_directories(manager.GetInstallDir());
    fs::copy_file(g_Root / "served" / "pack.arc", manager.GetDownloadDir() + "pack.arc");
    state.ResumeTiming();
    if (copy) {
      util::CopyFile(manager.GetDownloadDir() + "pack.arc", manager.GetInstallDir() + "pack.arc");
    } else if (!manager.InstallVerifiedArchive("pack.arc", 1, kPackSize)) {
      state.SkipWithError("install failed");
    }
    state.PauseTiming();
    vfs::VFS::Instance().UnmountAll();
    state.ResumeTiming();
  }
}

void BM_InstallByRename(benchmark::State& state) { Install(state, false); }
void BM_InstallByCopy(benchmark::State& state) { Install(state, true); }

}  // namespace

// The time column is a run's longest frame; the counters are over both runs:
// the longest frame, the longest finishing frame, the 99th percentile and how
// many frames took more than 16 ms.
BENCHMARK(BM_PackFrames)->Arg(1)->Arg(0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallByRename)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallByCopy)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  char folder[] = "/tmp/kl3_pack_bench_XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  g_Root = folder;
  fs::create_directories(g_Root / "served");
  WritePack(g_Root / "served" / "pack.arc");
  uint32_t sum = 0, size = 0;
  web::DownloadBase::ChecksumPath((g_Root / "served" / "pack.arc").string(), sum, size);
  std::ofstream(g_Root / "served" / "pack.arc.crc") << sum;
  g_Server.SetServedFolder((g_Root / "served").string());
  if (!g_Server.Start(std::string(KL3_SOURCE_DIR) + "/tests/web/data/https_server.py", 900)) {
    std::fprintf(stderr, "pack_finish_bench: the test server did not start\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_Server.Stop();
  fs::remove_all(g_Root);
  return 0;
}
