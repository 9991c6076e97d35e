// A writer killed at random moments: after every kill the save loads without
// help from the backup, and it holds either the generation before the kill or
// the one being written, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "rms_support.h"
#include "tests/util/temp_dir.h"

namespace {

using rmstest::TestHost;
using rmstest::TestStore;

constexpr int32_t kProfiles = 3;

void Configure(TestStore& store, bool compress) {
  store.m_NewFormat = true;
  store.m_Compress = compress;
}

// The generation a store holds: its records must be exactly what that
// generation wrote, or the answer is "torn".
constexpr uint32_t kTorn = 0xFFFFFFFFu;
uint32_t GenerationOf(TestStore& store) {
  if (store.m_Header.m_ProfileCount == 0) return 0;
  const uint32_t seed = static_cast<uint32_t>(store.m_Profiles[0].m_Entries[0].m_First);
  TestStore expected;
  expected.m_NewFormat = true;
  expected.Reset();
  rmstest::FillProfiles(expected, kProfiles, seed);
  const bool whole = store.m_Header.m_ProfileCount == kProfiles &&
                     std::memcmp(store.m_Profiles, expected.m_Profiles, sizeof(expected.m_Profiles)) == 0;
  return whole ? seed : kTorn;
}

// The child: saves generation after generation and reports each one whose Save returned.
[[noreturn]] void WriteForever(const std::string& folder, int reportFd, bool compress) {
  TestHost host;
  host.m_Folder = folder;
  TestStore store;
  Configure(store, compress);
  store.Load();
  uint32_t generation = GenerationOf(store);
  for (;;) {
    ++generation;
    store.Reset();
    rmstest::FillProfiles(store, kProfiles, generation);
    store.Save();
    if (::write(reportFd, &generation, sizeof(generation)) != sizeof(generation)) ::_exit(3);
  }
}

// A forked writer and the read end of the pipe it reports on; pid < 0 when it could not start.
struct Writer {
  pid_t pid = -1;
  int reports = -1;
};

Writer StartWriter(const std::string& folder, bool compress) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    WriteForever(folder, pipeFds[1], compress);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    return {};
  }
  return {pid, pipeFds[0]};
}

// How long a forked writer takes here to report its first save, and each one
// after: measured on the real child, since fork, start-up and the page copies
// it causes cost more than a save made in this process.
struct WriterTiming {
  int64_t firstMicros = 0;
  int64_t cycleMicros = 0;
  int64_t WindowMicros() const { return firstMicros + 3 * cycleMicros; }
};

WriterTiming TimeWriter(const std::string& folder, bool compress) {
  std::filesystem::create_directories(folder);
  const auto start = std::chrono::steady_clock::now();
  const Writer writer = StartWriter(folder, compress);
  if (writer.pid < 0) return {};
  auto since = [&] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  };
  int64_t first = 0;
  int64_t last = 0;
  uint32_t value = 0;
  for (int saves = 0; saves < 4 && ::read(writer.reports, &value, sizeof(value)) == sizeof(value); ++saves) {
    last = since();
    if (saves == 0) first = last;
  }
  ::kill(writer.pid, SIGKILL);
  int status = 0;
  ::waitpid(writer.pid, &status, 0);
  ::close(writer.reports);
  WriterTiming timing;
  timing.firstMicros = std::max<int64_t>(first, 200);
  timing.cycleMicros = std::max<int64_t>((last - first) / 3, 200);
  return timing;
}

TEST(SaveCrash, KilledWriterLeavesThePreviousOrTheNewSave) {
  testutil::TempDir dir;
  // Kill anywhere from before the first save to a few saves in, whatever this disk's speed.
  const WriterTiming plain = TimeWriter(dir.Path() + "/timing-plain/", false);
  const WriterTiming packed = TimeWriter(dir.Path() + "/timing-packed/", true);
  ASSERT_GT(plain.cycleMicros, 0);
  ASSERT_GT(packed.cycleMicros, 0);
  const std::string folder = dir.Path() + "/";
  TestHost host;
  host.m_Folder = folder;
  std::mt19937 rng(20240607);
  const auto started = std::chrono::steady_clock::now();
  uint32_t known = 0;  // the generation the last check found
  int kills = 0;
  int ahead = 0;  // rounds killed after the new save was in place but before it was reported
  for (int round = 0; round < 240; ++round) {
    // Packed saves take tens of milliseconds, so one round in four keeps the test short.
    const bool compress = round % 4 == 3;
    const WriterTiming& timing = compress ? packed : plain;
    const Writer writer = StartWriter(folder, compress);
    ASSERT_GE(writer.pid, 0);
    const pid_t pid = writer.pid;
    ::usleep(static_cast<useconds_t>(rng() % static_cast<uint32_t>(timing.WindowMicros())));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
    ++kills;

    uint32_t reported = known;
    uint32_t value = 0;
    while (::read(writer.reports, &value, sizeof(value)) == sizeof(value)) reported = value;
    ::close(writer.reports);

    TestStore check;
    Configure(check, false);
    check.Load();
    const uint32_t found = GenerationOf(check);
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "round " << round << ": found generation " << found << ", last reported " << reported;
    ASSERT_TRUE(host.m_Boxes.empty()) << "round " << round << " needed the backup";
    if (found != 0) {
      ASSERT_FALSE(check.IsReset()) << round;
    }
    if (found == reported + 1) ++ahead;
    known = found;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(kills, 200);
  EXPECT_GT(known, static_cast<uint32_t>(kills / 4)) << "the writer got to save in most rounds";
  std::printf("%d kills, %d ahead of the report, %u generations, first save %lld / %lld us, one cycle %lld / %lld us "
              "(plain / packed), %.1f s\n",
              kills, ahead, known, static_cast<long long>(plain.firstMicros), static_cast<long long>(packed.firstMicros),
              static_cast<long long>(plain.cycleMicros), static_cast<long long>(packed.cycleMicros), seconds);
}

}  // namespace
