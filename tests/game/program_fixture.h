#pragma once
// The real executable run from the test: in its build folder, with a user
// folder of the test's own, console lines from a file and every log level on.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"

namespace programtest {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string log;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : m_Home(fs::temp_directory_path() / ("kl3_program_" + std::to_string(::getpid()))) {
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
  }
  ~ProgramTest() override { fs::remove_all(m_Home); }

  // Runs the game in its folder with the user folder under our own, with the
  // environment changes given in front of the command.
  // With ownDisplay the game gets an X server of its own when xvfb-run is
  // there, so that no other window takes its focus (and pauses it) meanwhile.
  // The screen is the own display's size.
  Outcome Start(const std::string& environment, int frames, bool ownDisplay = false,
                const std::string& screen = "1920x1080") {
    const std::string exe = std::string(KL3_BINARY_DIR) + "/demos/bms/brindlemoorsaga";
    const bool own = ownDisplay && std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string server = own ? "xvfb-run -a -s '-screen 0 " + screen + "x24' " : "";
    // Every log level stays on, so the steps below can be read in the log.
    const std::string cmd = "cd '" + std::string(KL3_BINARY_DIR) + "/demos/bms' && " + server + "env " + environment +
                            " KL3_VERBOSE_LOG=1" +
                            " XDG_DATA_HOME='" + m_Home.string() + "' KL3_EXIT_AFTER_FRAMES=" +
                            std::to_string(frames) + " '" + exe + "' >/dev/null 2>&1";
    Outcome run;
    const int status = std::system(cmd.c_str());
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    std::ifstream in(Folder() / "brindlemoor_saga.log");
    std::stringstream ss;
    ss << in.rdbuf();
    run.log = ss.str();
    return run;
  }

  // A saved screenshot, decoded; false when it is missing or unreadable.
  static bool Decode(const std::string& path, gpu::DecodedImage* image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return gpu::DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), path, image);
  }

  fs::path Folder() const { return m_Home / "vendrel" / "brindlemoorsaga"; }

  // Console lines for the new-traveller form: Wren is the profile from about 2.5 s on.
  static void NewTraveller(std::ofstream& out) {
    out << "Later(1.0, \"ShowPopup('CreateProfile')\")\n";
    out << "Later(1.8, 'Click(0.555, 0.42)')\n";
    out << "Later(2.0, \"Type('Wren')\")\n";
    out << "Later(2.2, 'Click(0.41, 0.615)')\n";
  }
  // The new traveller, then the menu's first button, then the opening
  // storyboard's skip button: level 1 runs from about 6 s on.
  static void NewTravellerIntoLevelOne(std::ofstream& out) {
    NewTraveller(out);
    out << "Later(3.2, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(5.0, \"LOG('skipping') Click(0.50, 0.94)\")\n";
  }

  static ::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const std::string& step : steps) {
      const size_t found = log.find(step, at);
      if (found == std::string::npos) return ::testing::AssertionFailure() << "missing or out of order: " << step;
      at = found + step.size();
    }
    return ::testing::AssertionSuccess();
  }

  fs::path m_Home;
};

}  // namespace programtest
