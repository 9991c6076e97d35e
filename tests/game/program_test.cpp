// The real executable starts on the sample content, opens its window, draws a
// few frames, shuts down in order and leaves its log and its save in the user
// folder; without a window or a device to draw with it ends with exit code 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"

namespace {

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
  Outcome Start(const std::string& environment, int frames) {
    const std::string exe = std::string(KL3_BINARY_DIR) + "/demos/bms/brindlemoorsaga";
    // Every log level stays on, so the steps below can be read in the log.
    const std::string cmd = "cd '" + std::string(KL3_BINARY_DIR) + "/demos/bms' && env " + environment + " KL3_VERBOSE_LOG=1" +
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

  fs::path Folder() const { return m_Home / "vendrel" / "brindlemoorsaga"; }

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

TEST_F(ProgramTest, OpensItsWindowDrawsFramesAndShutsDownInOrder) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const Outcome run = Start("", 30);
  EXPECT_EQ(run.code, 0) << run.log;
  ASSERT_FALSE(run.log.empty());

  // What was logged before the log opened (the desktop found by the window
  // handler) comes ahead of the session banner; the session follows it.
  EXPECT_TRUE(InOrder(run.log, {"Using base system resolution: ",
                                "--------------------------- SESSION STARTING -------------------------\nBuilt on ",
                                "Logfile created", "Brindlemoor Saga starting"}))
      << run.log;
  // The start-up with the window and its device at the default size, thirty
  // frames, and the shutdown, step by step in this order.
  EXPECT_TRUE(InOrder(run.log, {"Logfile created", "LUA Script loaded from config.ini",
                                "Starting up application brindlemoorsaga", "Window created",
                                "DX9 found: trying to initialize!", "Init successful with size 1366 x 768 windowed!",
                                "DirectX9 initialized successfully!", "Input initializes", "Console initialized",
                                "Frame limit of 30 reached", "Server connection shutdown",
                                "Gameflow manager shutdown", "Font manager shutdown", "Console shutdown",
                                "StateCache shutdown", "UI shutdown", "Graphics shutdown"}))
      << run.log;
  // Every frame began, cleared and presented without a complaint of the device.
  // Nor did loading the sample content leave a script handle behind or find bad data.
  for (const char* fault : {"[MSG_FATAL]", "Failed D3D device", "Error in clearing target", "cannot be made current",
                            "still bound when their state closed", "[MSG_BADDATA]"}) {
    EXPECT_EQ(run.log.find(fault), std::string::npos) << fault << "\n" << run.log;
  }
  // The shutdown wrote the save it started with.
  EXPECT_TRUE(fs::exists(Folder() / "brindlemoorsaga_vendrel.rms"));
}

TEST_F(ProgramTest, ConsoleLinesFromTheTestSwitchTakeAScreenshotAndQuit) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const fs::path lines = m_Home / "lines.txt";
  const fs::path shot = m_Home / "shot";
  std::ofstream(lines) << "Screenshot('" << shot.string() << "')\n\nQuit()\n";
  // The frame limit is only a safety net: the quit comes first. The lines run
  // once the loading state has handed over to the menu.
  const Outcome run = Start("KL3_CONSOLE_LINES='" + lines.string() + "'", 5000);
  EXPECT_EQ(run.code, 0) << run.log;
  // Loading comes first, then the menu, and the shot is of the menu's frame.
  EXPECT_TRUE(InOrder(run.log, {"Font manager initialized", "Console initialized", "Entering game state loading",
                                "Exiting game state loading", "Entering game state menu",
                                "Saving screenshot at " + shot.string() + ".png", "Exiting game state menu",
                                "Gameflow manager shutdown", "Graphics shutdown"}))
      << run.log;
  EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;

  std::ifstream in(shot.string() + ".png", std::ios::binary);
  ASSERT_TRUE(in) << run.log;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gpu::DecodedImage image;
  ASSERT_TRUE(gpu::DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), "shot.png", &image));
  EXPECT_EQ(image.m_Width, 1366u);
  EXPECT_EQ(image.m_Height, 768u);
  // The menu panel's blue backdrop stands in the middle of the cleared screen.
  const uint32_t* texels = image.m_Levels[0].Texels();
  const auto at = [&](uint32_t x, uint32_t y) { return texels[y * image.m_Width + x]; };
  const uint32_t backdrop = at(683, 650);  // below the buttons, inside the backdrop
  EXPECT_GT(backdrop & 0xFFu, 0x30u) << std::hex << backdrop;
  EXPECT_LT((backdrop >> 16) & 0xFFu, 0x20u) << std::hex << backdrop;
  EXPECT_EQ(at(60, 384) & 0xFFFFFFu, 0u) << "left of the backdrop";
}

TEST_F(ProgramTest, WithoutAWindowOrADeviceTheProgramEndsWithCodeOne) {
  struct Case {
    const char* environment;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      // No display: no window, and nothing after it.
      {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
       {"No video output", "Logfile created", "Starting up application brindlemoorsaga", "Unable to create window!",
        "The window could not be created; the program ends"}},
      // A window that cannot be drawn into: the device fails and the start-up
      // is shut down in order.
      {"SDL_VIDEODRIVER=dummy",
       {"Window created", "DX9 found: trying to initialize!", "DirectX9 failed to initialized!",
        "Failed to initialize graphics system", "Start-up failed; shutting down", "Server connection shutdown",
        "Graphics shutdown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const Outcome run = Start(c.environment, 30);
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_TRUE(InOrder(run.log, c.steps)) << run.log;
    EXPECT_EQ(run.log.find("Frame limit"), std::string::npos) << run.log;
  }
}

}  // namespace
