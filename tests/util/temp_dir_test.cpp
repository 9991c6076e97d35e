#include "tests/util/temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_sweep.h"

namespace {

// A test process that dies holding its folder runs no destructor: the next
// test program removes the folder when it starts. The folder is looked at
// while the child still lives, since any test program starting beside this
// one may sweep it the moment the child is gone.
TEST(TempDirTest, TheFolderOfATestThatDiedIsSweptAway) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    auto* held = new testutil::TempDir();  // never destroyed: the process ends first
    held->Write("left.txt", "x");
    const char done = 1;
    if (::write(ready[1], &done, 1) != 1) ::_exit(4);
    ::pause();  // killed by the parent
    ::_exit(5);
  }
  ::close(ready[1]);
  char done = 0;
  const bool wrote = ::read(ready[0], &done, 1) == 1;
  ::close(ready[0]);
  const std::filesystem::path left =
      std::filesystem::temp_directory_path() / ("kl3_" + std::to_string(child) + "_TheFolderOfATestThatDiedIsSweptAway");
  const bool there = std::filesystem::exists(left / "left.txt");
  testutil::TempDir mine;
  testsupport::SweepDeadTestFolders();
  const bool kept_while_alive = std::filesystem::exists(left / "left.txt");
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(wrote);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(there);
  EXPECT_TRUE(kept_while_alive) << "a live process keeps its folder";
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
