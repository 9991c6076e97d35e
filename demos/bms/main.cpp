// The game's entry point: the user folder and its log, then the application
// object runs the start-up, frames until the window is closed, and the
// shutdown. There is no window yet: the program runs headless, and an
// interrupt or terminate signal closes it as closing the window would.
#include <csignal>
#include <cstdlib>
#include <string>

#include "demos/bms/kl3_version.h"
#include "engine/app/game_app.h"
#include "engine/app/headless_window_handler.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

namespace {

constexpr int32_t kReferenceWidth = 1366;
constexpr int32_t kReferenceHeight = 768;
constexpr const char* kArchive = "content/kl3.arc";

// Until the game's own application class exists: the engine's start-up with
// the game's archive and save-file name, and nothing of the game on top.
class StartupApp : public GameApp {
 public:
  using GameApp::GameApp;

  void OnInitFonts() override {}
  void OnInitSprites() override {}
  void OnInitConsole() override {}
  void OnPostInit() override {}
  // The game's name, then "_" and the configured name, then ".rms".
  std::string GetSaveFileName() override {
    const std::string& name = GetConfiguredSaveFileName();
    return std::string(kl3::SaveName()) + (name.empty() ? "" : "_" + name) + ".rms";
  }
  void MountArchives() override {
    if (!vfs::VFS::Instance().AddArchive(kArchive)) KL3_LOG(MSG_ERROR, "The game's archive did not mount: ", kArchive);
  }
};

void OnStopSignal(int) { HeadlessWindowHandler::RequestClose(); }

// A test switch, not an option for players: KL3_EXIT_AFTER_FRAMES=N closes
// the program in order after N frames.
int32_t FrameLimit() {
  const char* text = std::getenv("KL3_EXIT_AFTER_FRAMES");
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long frames = std::strtol(text, &end, 10);
  return (*end == '\0' && frames > 0 && frames <= 1000000) ? static_cast<int32_t>(frames) : 0;
}

}  // namespace

int main(int, char**) {
  auto* window = new HeadlessWindowHandler();
  window->SetName(kl3::SaveName());
  const std::string folder = window->GetSaveFolder();
  if (folder.empty()) {
    KL3_LOG(MSG_FATAL, "No user folder could be created");
    delete window;
    return 1;
  }
  auto* app = new StartupApp(window, folder + kl3::SaveName() + ".lua", folder + kl3::LogFileName());
  window->SetAppCallbacks(app);
  KL3_LOG(MSG_INIT, kl3::GameTitle(), " starting");
  KL3_LOG(MSG_INIT, "User folder: ", folder);
  std::signal(SIGINT, &OnStopSignal);
  std::signal(SIGTERM, &OnStopSignal);
  const int32_t code = RunGameApp(app, kl3::SaveName(), kl3::GameTitle(), kReferenceWidth, kReferenceHeight, FrameLimit());
  util::Logger::Instance().Close();
  return code;
}
