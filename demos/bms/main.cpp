// The game's entry point: the user folder and its log, then the game's
// application reads the command line, opens the window, runs the start-up,
// frames until the window is closed (an interrupt or terminate signal closes
// it too), and the shutdown.
// Without a display there is no window: the program ends with exit code 1.
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "demos/bms/app/app.h"
#include "demos/bms/app/win32_handler.h"
#include "demos/bms/base/version.h"
#include "demos/bms/menus/settings_advanced_ui.h"
#include "engine/app/ports/app_ports.h"
#include "engine/app/ports/game_flow_port.h"
#include "engine/app/ports/system_port.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/platform/system/crash_reporter.h"
#include "engine/platform/window/driver_warm_up.h"
#include "engine/util/logger.h"

namespace {

// Queued console lines run one a frame, ahead of the game-flow loop, once
// the loading state has handed over to the game's screens.
class TestLinesGameFlowPort : public app::DefaultGameFlowPort {
 public:
  explicit TestLinesGameFlowPort(app::SystemPort& system) : m_System(system) {}

  std::deque<std::string> m_Lines;

  void RunGameLoop() override {
    const gameflow::GameState* state = gameflow::GameFlowManager::Instance().GetCurrentState();
    if (!m_Lines.empty() && state && state->m_Name != "loading") {
      const std::string line = m_Lines.front();
      m_Lines.pop_front();
      m_System.ExecuteCommand(line);
    }
    DefaultGameFlowPort::RunGameLoop();
  }

 private:
  app::SystemPort& m_System;
};

// A test switch, not an option for players: KL3_EXIT_AFTER_FRAMES=N closes
// the program in order after N frames.
int32_t FrameLimit() {
  const char* text = std::getenv("KL3_EXIT_AFTER_FRAMES");
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long frames = std::strtol(text, &end, 10);
  return (*end == '\0' && frames > 0 && frames <= 1000000) ? static_cast<int32_t>(frames) : 0;
}

// A test switch as well: KL3_CONSOLE_LINES names a file whose lines run as
// console commands, one a frame from the first frame after loading on.
std::deque<std::string> ConsoleLines() {
  std::deque<std::string> lines;
  const char* path = std::getenv("KL3_CONSOLE_LINES");
  if (!path || !*path) return lines;
  std::ifstream in(path);
  if (!in) KL3_LOG(MSG_WARNING, "The console lines file cannot be read: ", path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A test switch too: KL3_VERBOSE_LOG=1 keeps every log level on, whatever
// the profile's choice of verbose logging.
bool KeepsLogLevels() {
  const char* text = std::getenv("KL3_VERBOSE_LOG");
  return text && std::string(text) == "1";
}

// The arguments as one list: "Scale[150] width[1024]" and
// "Scale[150],width[1024]" mean the same.
std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (line.empty() ? "" : ",") + std::string(argv[i]);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // A write to a pipe or socket whose reader has gone (standard error of a
  // closed launcher, a dropped connection) fails with EPIPE instead of ending
  // the game.
  std::signal(SIGPIPE, SIG_IGN);
  // The graphics driver loads on a thread of its own beside everything up to
  // the first context. However main ends, that thread ends first: an exit
  // while it still loads would unload what it runs.
  platform::StartDriverWarmUp();
  struct EndWarmUp {
    ~EndWarmUp() { platform::EndDriverWarmUp(); }
  } endWarmUp;
  // First, so that a crash anywhere after this leaves its cause in the log;
  // again once the user folder is known, which then receives the reports.
  CrashReporter::Install(kl3::GameTitle(), CrashReporter::RecipientSetting(), "", false);
  auto* window = new KL3Win32Handler();
  const std::string folder = window->GetSaveFolder();
  if (folder.empty()) {
    KL3_LOG(MSG_FATAL, "No user folder could be created");
    delete window;
    return 1;
  }
  // Before any file of the user folder is opened: a second copy would empty
  // the running one's log.
  if (!window->ClaimInstance(kl3::SaveName())) {
    delete window;
    return 1;
  }
  CrashReporter::Install(kl3::GameTitle(), CrashReporter::RecipientSetting(), folder, false);
  static TestLinesGameFlowPort gameFlow(*app::AppPorts::Defaults().system);
  gameFlow.m_Lines = ConsoleLines();
  app::AppPorts ports;
  ports.gameFlow = &gameFlow;
  auto* app = new KL3App(window, folder + kl3::SaveName() + ".lua", folder + kl3::LogFileName(), &ports);
  window->SetAppCallbacks(app);
  app->KeepLogLevels(KeepsLogLevels());
  KL3_LOG(MSG_INIT, kl3::GameTitle(), " starting");
  KL3_LOG(MSG_INIT, "User folder: ", folder);
  const int32_t code = KL3App::Run(app, CommandLine(argc, argv), FrameLimit());
  util::Logger::Instance().Close();
  // A new window size was chosen: the program starts anew in place of this one.
  if (KL3MainMenuAdvancedUI::IsRestartRequested()) {
    KL3MainMenuAdvancedUI::RestartNow(std::vector<std::string>(argv + 1, argv + argc));
  }
  return code;
}
