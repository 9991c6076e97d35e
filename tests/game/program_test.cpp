// The real executable starts on the sample content, runs a few frames, shuts
// down in order and leaves its log and its save in the user folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Program, StartsRunsFramesAndShutsDownInOrder) {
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

  // The start-up, three frames and the shutdown, step by step in this order.
  const char* steps[] = {"Logfile created", "Brindlemoor Saga starting", "LUA Script loaded from config.ini",
                         "Input initializes", "Console initialized", "Frame limit of 3 reached",
                         "Server connection shutdown", "Gameflow manager shutdown", "Font manager shutdown",
                         "Console shutdown", "StateCache shutdown", "UI shutdown", "Graphics shutdown"};
  size_t at = 0;
  for (const char* step : steps) {
    const size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << log;
    at = found;
  }
  EXPECT_EQ(log.find("[MSG_FATAL]"), std::string::npos) << log;
  // The shutdown wrote the save it started with.
  EXPECT_TRUE(fs::exists(home / "vendrel" / "brindlemoorsaga" / "brindlemoorsaga_vendrel.rms"));
  fs::remove_all(home);
}

}  // namespace
