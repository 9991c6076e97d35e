#pragma once
// The real executable run from the test: in its build folder, with a user
// folder of the test's own, console lines from a file and every log level on.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/platform/system/unattended.h"
#include "tests/support/temp_sweep.h"

namespace programtest {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string log;
  std::string err;  // the game's standard error, also at the end of log
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : m_Home(testsupport::TestTempPath("program")) {
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
  }
  ~ProgramTest() override { fs::remove_all(m_Home); }

  // Runs the game in its folder with the user folder under our own, with the
  // environment changes given in front of the command.
  // With ownDisplay the game gets an X server of its own when xvfb-run is
  // there, so that no other window takes its focus (and pauses it) meanwhile.
  // The screen is the own display's size.
  // The run is unattended (KL3_UNATTENDED=1, which the environment given may
  // clear): a message box becomes a line on the game's standard error, and a
  // box the test does not expect (ExpectBox) ends the run and fails the test
  // at once, naming the box.
  Outcome Start(const std::string& environment, int frames, bool ownDisplay = false,
                const std::string& screen = "1920x1080") {
    const std::string exe = (m_GameDir / "brindlemoorsaga").string();
    const bool own = ownDisplay && std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string server = own ? "xvfb-run -a -s '-noreset -screen 0 " + screen + "x24' " : "";
    // Every log level stays on, so the steps below can be read in the log.
    // A chooser of the desktop would wait for a person under the test's X
    // server: unless the test sets PATH itself, the run's PATH leaves its
    // program out.
    const std::string path =
        environment.find("PATH=") == std::string::npos ? " PATH='" + PathWithoutDesktopChooser() + "'" : "";
    // The run's standard error goes to a file of its own (m_ErrorName), or
    // where m_ErrorTarget says; m_Launcher goes in front of the game.
    const fs::path errorFile = ErrorFile();
    const std::string errorTarget = m_ErrorTarget.empty() ? "2>'" + errorFile.string() + "'" : m_ErrorTarget;
    const std::string cmd = "cd '" + m_GameDir.string() + "' && export KL3_UNATTENDED=1 && exec " + server + "env " +
                            environment + path + " KL3_VERBOSE_LOG=1" + " XDG_DATA_HOME='" + m_Home.string() +
                            "' KL3_EXIT_AFTER_FRAMES=" + std::to_string(frames) + " " + m_Launcher + "'" + exe +
                            "' >/dev/null " + errorTarget;
    std::error_code ignored;
    fs::remove(errorFile, ignored);
    return Finish(RunWatchingBoxes(cmd, errorFile), errorFile);
  }

  // A launcher under which even root is held to the folders' permission bits
  // (the capabilities that override them left out); for anyone else they
  // hold anyway.
  static std::string BoundByPermissions() {
    if (geteuid() != 0) return std::string();
    return "setpriv --bounding-set=-dac_override,-dac_read_search ";
  }

  // A box the runs may meet, named by a piece of its caption or text.
  void ExpectBox(const std::string& piece) { m_ExpectedBoxes.push_back(piece); }

  // The first box on the game's standard error that no ExpectBox names;
  // empty when there is none.
  std::string UnexpectedBox(const fs::path& errorFile) const {
    std::ifstream err(errorFile);
    for (std::string line; std::getline(err, line);) {
      const size_t at = line.find(platform::kUnattendedBoxPrefix);
      if (at == std::string::npos) continue;
      bool expected = false;
      for (const std::string& piece : m_ExpectedBoxes) expected = expected || line.find(piece, at) != std::string::npos;
      if (!expected) return line.substr(at);
    }
    return {};
  }

  // Runs the command in a process group of its own and waits for it; the
  // whole group ends as soon as the game meets a box the test does not expect.
  int RunWatchingBoxes(const std::string& cmd, const fs::path& errorFile) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      setpgid(0, 0);
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(pid, pid);
    int status = 0;
    for (;;) {
      // Whether the game is still running is asked before its output is
      // read, so a box written just before it ended is still read.
      const bool ended = waitpid(pid, &status, WNOHANG) != 0;
      const std::string box = UnexpectedBox(errorFile);
      if (!box.empty()) {
        ADD_FAILURE() << "The game met a desktop box the test does not expect: " << box;
        if (ended) break;
        kill(-pid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      if (ended) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return status;
  }

  // The run's exit code and its log; what the game wrote to its standard
  // error (a sanitizer's report, a message before the log opened) follows
  // the log, so a failing check shows it.
  Outcome Finish(int status, const fs::path& errorFile) const {
    Outcome run;
    if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
    std::ifstream in(Folder() / "brindlemoor_saga.log");
    std::stringstream ss;
    ss << in.rdbuf();
    run.log = ss.str();
    std::ifstream err(errorFile);
    std::stringstream es;
    es << err.rdbuf();
    run.err = es.str();
    if (!run.err.empty()) run.log += "\n--- standard error of the game ---\n" + run.err;
    return run;
  }
  fs::path ErrorFile() const { return m_Home / m_ErrorName; }

  // A saved screenshot, decoded; false when it is missing or unreadable.
  static bool Decode(const std::string& path, gpu::DecodedImage* image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return gpu::DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), path, image);
  }

  // The board's middle part of a saved screenshot holds more than one colour.
  static ::testing::AssertionResult ShowsABoard(const std::string& path) {
    gpu::DecodedImage image;
    if (!Decode(path, &image)) return ::testing::AssertionFailure() << "no screenshot " << path;
    const uint32_t* texels = image.m_Levels[0].Texels();
    std::set<uint32_t> colours;
    for (uint32_t y = image.m_Height * 3 / 10; y < image.m_Height * 7 / 10; y += 7)
      for (uint32_t x = image.m_Width * 3 / 10; x < image.m_Width * 7 / 10; x += 7)
        colours.insert(texels[y * image.m_Width + x] & 0xFFFFFFu);
    if (colours.size() < 2) return ::testing::AssertionFailure() << path << " shows a uniform board area";
    return ::testing::AssertionSuccess();
  }

  fs::path Folder() const { return m_Home / "vendrel" / "brindlemoorsaga"; }

  // Console lines for the new-traveller form opened at the time given: Wren
  // (or the name given) is the profile from about 1.5 s later on.
  static void NewTraveller(std::ofstream& out, const std::string& name = "Wren", double at = 1.0) {
    out << "Later(" << at << ", \"ShowPopup('CreateProfile')\")\n";
    out << "Later(" << at + 0.8 << ", 'Click(0.555, 0.42)')\n";
    out << "Later(" << at + 1.0 << ", \"Type('" << name << "')\")\n";
    out << "Later(" << at + 1.2 << ", 'Click(0.41, 0.615)')\n";
  }
  // The new traveller, then the menu's first button, then the opening
  // storyboard's skip button: level 1 runs from about 6 s on.
  static void NewTravellerIntoLevelOne(std::ofstream& out) {
    NewTraveller(out);
    out << "Later(3.2, \"LOG('playing') Click(0.40, 0.30)\")\n";
    out << "Later(5.0, \"LOG('skipping') Click(0.50, 0.94)\")\n";
  }

  // With level 1 playing from about 8 s: F1 (112) opens the editor, A (65)
  // adds a row, 1 (49) takes the token brush, whose first tick picks a token;
  // the top row's fillers went with the opening, so three tokens go there.
  static void EditLevelOne(std::ofstream& out) {
    out << "Later(8.5, \"LOG('open editor') Key(112, true)\")\n";
    out << "Later(8.6, 'Key(112, false)')\n";
    out << "Later(8.9, \"LOG('add row') Key(65, true)\")\n";
    out << "Later(9.0, 'Key(65, false)')\n";
    out << "Later(9.3, 'Key(49, true)')\n";
    out << "Later(9.4, 'Key(49, false)')\n";
    out << "Later(9.7, \"LOG('place tokens') DragCells(2, 0, 2, 0)\")\n";
    out << "Later(9.9, 'DragCells(3, 0, 3, 0)')\n";
    out << "Later(10.1, 'DragCells(4, 0, 4, 0)')\n";
  }
  // The tokens a saved level file puts into its top row; -1 without tokens.
  static int TopRowTokens(const std::string& file) {
    const size_t tokens = file.find("Tokens =");
    if (tokens == std::string::npos) return -1;
    int topRow = 0;
    for (size_t at = file.find("Y = 0,", tokens); at != std::string::npos; at = file.find("Y = 0,", at + 1)) ++topRow;
    return topRow;
  }

  // PATH without any folder that holds the desktop's file chooser, as on a
  // fresh machine: the editors then ask through their own dialog.
  static std::string PathWithoutDesktopChooser() {
    std::string path;
    std::stringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
      if (folder.empty() || fs::exists(fs::path(folder) / "zenity")) continue;
      path += (path.empty() ? "" : ":") + folder;
    }
    return path;
  }
  // The editor's own dialog has the keyboard as it opens: the whole path is
  // typed at the time given and Return (13) confirms it.
  static void AnswerDialog(std::ofstream& out, double at, const fs::path& file) {
    out << "Later(" << at << ", \"Type('" << file.string() << "')\")\n";
    out << "Later(" << at + 0.3 << ", 'Key(13, true)')\n";
    out << "Later(" << at + 0.4 << ", 'Key(13, false)')\n";
  }
  // A key pressed at the time given and let go a tenth of a second later,
  // with a log line to find the step by.
  static void Press(std::ofstream& out, double at, int key, const std::string& step = "") {
    const std::string log = step.empty() ? "" : "LOG('" + step + "') ";
    out << "Later(" << at << ", \"" << log << "Key(" << key << ", true)\")\n";
    out << "Later(" << at + 0.1 << ", 'Key(" << key << ", false)')\n";
  }
  static std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

  // A game folder of the test's own: everything of the built game's folder
  // linked in but its content folder, which the test fills; the runs start
  // there from now on.
  fs::path MakeGameFolder() {
    const fs::path built = fs::path(KL3_BINARY_DIR) / "demos" / "bms";
    const fs::path folder = m_Home / "game";
    fs::create_directories(folder / "content");
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.path().filename() != "content") fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    m_GameDir = folder;
    return folder / "content";
  }
  // The game's archive packed again from the built game's staged content, the
  // given files replaced, into a game folder of the test's own.
  ::testing::AssertionResult RepackWith(const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path content = MakeGameFolder();
    const fs::path staged = m_Home / "staged";
    fs::copy(fs::path(KL3_BINARY_DIR) / "demos" / "bms" / "staged", staged, fs::copy_options::recursive);
    for (const auto& [path, bytes] : files) {
      std::ofstream(staged / path, std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string cmd = "'" + std::string(KL3_BINARY_DIR) + "/tools/arcpack' '" + staged.string() + "' '" +
                            (content / "kl3.arc").string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) return ::testing::AssertionFailure() << "arcpack failed: " << cmd;
    return ::testing::AssertionSuccess();
  }

  fs::path m_Home;
  fs::path m_GameDir = fs::path(KL3_BINARY_DIR) / "demos" / "bms";
  std::vector<std::string> m_ExpectedBoxes;
  std::string m_Launcher;
  std::string m_ErrorName = "stderr.txt";
  std::string m_ErrorTarget;
};

}  // namespace programtest
