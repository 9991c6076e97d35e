#include "tests/util/temp_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_sweep.h"

namespace {

// A test process that dies holding its folder runs no destructor: the next
// test program removes the folder when it starts.
TEST(TempDirTest, TheFolderOfATestThatDiedIsSweptAway) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* held = new testutil::TempDir();  // never destroyed: the process ends first
    held->Write("left.txt", "x");
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  const std::filesystem::path left =
      std::filesystem::temp_directory_path() / ("kl3_" + std::to_string(child) + "_TheFolderOfATestThatDiedIsSweptAway");
  ASSERT_TRUE(std::filesystem::exists(left / "left.txt"));
  testutil::TempDir mine;
  testsupport::SweepDeadTestFolders();
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::is_directory(mine.Path())) << "a live process keeps its folder";
}

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer report ends the process at once: its own folders go with it, so
// even the last test program of a run leaves none behind.
TEST(TempDirTest, ASanitizerReportTakesTheDyingProcesssFoldersWithIt) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The report itself is not this test's output.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 2);
    auto* held = new testutil::TempDir();
    held->Write("left.txt", "x");
    int* freed = new int(7);
    delete freed;
    volatile int read = *freed;  // use after free: the address sanitizer ends the process here
    ::_exit(read == 7 ? 4 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFEXITED(status) && (WEXITSTATUS(status) == 4 || WEXITSTATUS(status) == 5))
      << "the child was not stopped by the sanitizer";
  const std::filesystem::path left = std::filesystem::temp_directory_path() /
                                     ("kl3_" + std::to_string(child) + "_ASanitizerReportTakesTheDyingProcesssFoldersWithIt");
  EXPECT_FALSE(std::filesystem::exists(left));
}
#endif

}  // namespace
