// The real executable starts on the sample content and leaves its log in the user folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Program, StartsAndLeavesALogThatBeginsWithTheBanner) {
  const fs::path home = fs::temp_directory_path() / ("kl3_program_" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const std::string exe = std::string(KL3_BINARY_DIR) + "/demos/bms/brindlemoorsaga";
  const std::string cmd = "cd '" + std::string(KL3_BINARY_DIR) + "/demos/bms' && XDG_DATA_HOME='" + home.string() +
                          "' KL3_EXIT_AFTER_FRAMES=3 '" + exe + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(home / "vendrel" / "brindlemoorsaga" / "brindlemoor_saga.log");
  ASSERT_TRUE(in.good());
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string log = ss.str();
  EXPECT_EQ(log.rfind("--------------------------- SESSION STARTING -------------------------\nBuilt on ", 0), 0u) << log;
  EXPECT_NE(log.find("Brindlemoor Saga starting"), std::string::npos) << log;
  fs::remove_all(home);
}

}  // namespace
