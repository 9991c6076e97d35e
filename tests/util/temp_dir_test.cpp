#include "tests/util/temp_dir.h"

#include <sys/wait.h>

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

}  // namespace
