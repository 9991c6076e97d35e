// The game's entry point: the user folder and its log, then the application
// object opens the window, runs the start-up, frames until the window is
// closed (an interrupt or terminate signal closes it too), and the shutdown.
// Without a display there is no window: the program ends with exit code 1.
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

#include "demos/bms/kl3_audio.h"
#include "demos/bms/kl3_game_rms.h"
#include "demos/bms/kl3_screens.h"
#include "demos/bms/kl3_version.h"
#include "demos/bms/kl3_win32_handler.h"
#include "engine/app/achievements.h"
#include "engine/app/game_app.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/app/ports/app_ports.h"
#include "engine/app/ports/game_flow_port.h"
#include "engine/app/ports/render_port.h"
#include "engine/app/ports/system_port.h"
#include "engine/console/console.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"
#include "engine/script/lua_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/platform/system/crash_reporter.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

namespace {

constexpr int32_t kReferenceWidth = 1366;
constexpr int32_t kReferenceHeight = 768;
constexpr const char* kArchive = "content/kl3.arc";
constexpr const char* kSoundMap = "infos/soundmap.lua";

KL3Win32Handler* g_Window = nullptr;

// Console commands of the start-up program: Quit() closes the program in
// order; Screenshot(path) saves the next drawn frame (".png" is added).
int ConsoleQuit(LuaPlus::LuaState*) {
  if (g_Window) g_Window->m_QuitRequested = true;
  return 0;
}

int ConsoleScreenshot(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  Graphics* graphics = Graphics::Instance();
  if (graphics && name.IsString()) graphics->QueueScreenshot(name.GetString(), 0, nullptr, 0);
  return 0;
}

// SetAchievementKeyword(name) and IncAchievementCounter(name) report a game
// event to the achievements, as the game's screens will.
template <void (Achievements::*Report)(const std::string&)>
int ConsoleAchievementEvent(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  GameApp* app = GameApp::Instance();
  Achievements* achievements = app ? app->GetAchievements() : nullptr;
  if (achievements && name.IsString()) (achievements->*Report)(name.GetString());
  return 0;
}

// Until the game's own application class exists: the engine's start-up with
// the game's archive and save-file name, and nothing of the game on top.
class StartupApp : public GameApp {
 public:
  using GameApp::GameApp;

  void OnInitFonts() override {}
  // The game's panels are the same in every version.
  bool UsesUIVersions() override { return false; }
#ifdef KL3_DEVELOPER_BUILD
  bool IsDeveloperBuild() override { return true; }
#endif
  // The game's sprite lists: the sample UI sprites, the particle pictures and
  // the video scenes' sprites.
  // The window's size is chosen by now, so vector animations take its
  // small-screen factors here, and a pack built at run time goes to the user
  // folder's cache (the program's own data are read-only).
  void OnInitSprites() override {
    Render().AddSpriteSet("ui_img/sprites.lua");
    Render().AddSpriteSet("effects/sprites.lua");
    Render().AddSpriteSet("ui_img/scene_sprites.lua");
    Render().AddSpriteSet("ui_img/achievement_sprites.lua");
    Render().AddSpriteSet("tokens/sprites.lua");
    if (WindowHandler* window = GetWindowHandler()) {
      bones::VAnimScreen::SetSmallScreenFactors(window->m_ScaleX, window->m_ScaleY);
    }
    bones::VAnimCache::SetBuildFolder(GetSaveFolder() + "cache/");
  }
  void OnInitConsole() override {
    if (LuaPlus::LuaState* state = console::Console::Instance().GetState()) {
      LuaPlus::LuaObject globals = state->GetGlobals();
      globals.Register("Quit", &ConsoleQuit);
      globals.Register("Screenshot", &ConsoleScreenshot);
      globals.Register("SetAchievementKeyword", &ConsoleAchievementEvent<&Achievements::SetKeyword>);
      globals.Register("IncAchievementCounter", &ConsoleAchievementEvent<&Achievements::IncCounter>);
      KL3RegisterScreenCommands(state);
    }
  }
  // The audio manager takes the game's sound map, opens the device on its
  // bank and starts the loading track; the menu's theme follows at once until
  // the loading state exists.
  void OnPostInit() override {
    audio::AudioManager& manager = audio::AudioManager::Instance();
    if (manager.Load(new KL3Audio(kSoundMap), true, true)) manager.PlayMusic("theme_main", true);
    ui::UIManager::Instance().AddPanel("ui/tips.ui");
    KL3StartScreens(GetCamera());
  }
  // The game's store, which keeps the achievements in its save.
  GameRMS* CreateRMS() override { return new KL3GameRMS(); }
  bool Tick() override {
    if (Achievements* achievements = GetAchievements()) achievements->Tick(util::FrameTimer::Instance().m_FrameTime);
    return GameApp::Tick();
  }
  bool Shutdown() override {
    const bool done = GameApp::Shutdown();
    audio::BassAudio::Instance().FreeDevice();
    return done;
  }
  // The game's name, then "_" and the configured name, then ".rms".
  std::string GetSaveFileName() override {
    const std::string& name = GetConfiguredSaveFileName();
    return std::string(kl3::SaveName()) + (name.empty() ? "" : "_" + name) + ".rms";
  }
  void MountArchives() override {
    if (!vfs::VFS::Instance().AddArchive(kArchive)) KL3_LOG(MSG_ERROR, "The game's archive did not mount: ", kArchive);
  }
};

// Queued console lines run one a frame, ahead of the game-flow loop.
class StartupGameFlowPort : public app::DefaultGameFlowPort {
 public:
  explicit StartupGameFlowPort(app::SystemPort& system) : m_System(system) {}

  std::deque<std::string> m_Lines;

  void RunGameLoop() override {
    if (!m_Lines.empty()) {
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
// console commands, one a frame from the first frame on.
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

}  // namespace

int main(int, char**) {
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
  CrashReporter::Install(kl3::GameTitle(), CrashReporter::RecipientSetting(), folder, false);
  static StartupGameFlowPort gameFlow(*app::AppPorts::Defaults().system);
  gameFlow.m_Lines = ConsoleLines();
  app::AppPorts ports;
  ports.gameFlow = &gameFlow;
  auto* app = new StartupApp(window, folder + kl3::SaveName() + ".lua", folder + kl3::LogFileName(), &ports);
  window->SetAppCallbacks(app);
  g_Window = window;
  KL3_LOG(MSG_INIT, kl3::GameTitle(), " starting");
  KL3_LOG(MSG_INIT, "User folder: ", folder);
  const int32_t code = RunGameApp(app, kl3::SaveName(), kl3::GameTitle(), kReferenceWidth, kReferenceHeight, FrameLimit());
  g_Window = nullptr;  // went with the application
  util::Logger::Instance().Close();
  return code;
}
