#include "demos/bms/app/app.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "demos/bms/app/branding.h"
#include "demos/bms/app/credits_state.h"
#include "demos/bms/app/cutscene_edit_state.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/game_state.h"
#include "demos/bms/app/loading_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/app/rules_ports.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/audio.h"
#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/online_settings.h"
#include "demos/bms/base/port.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/base/version.h"
#include "demos/bms/board/well.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/editor/game_cheats.h"
#include "demos/bms/editor/split_tool.h"
#include "demos/bms/editor/test_state.h"
#include "demos/bms/gamedata/app_parameters.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/menus/screens.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/data_conflict_ui.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/download_manager_ui.h"
#include "demos/bms/social/rating_ui.h"
#include "demos/bms/social/server.h"
#include "demos/bms/store/ads.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/ui/ui_base.h"
#include "engine/app/achievements.h"
#include "engine/app/config.h"
#include "engine/app/download_save_link.h"
#include "engine/app/game_settings.h"
#include "engine/app/window_cursor.h"
#include "engine/app/window_handler.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/console/console.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/editor/base/editor_main.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/tex_mem_overlay.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/input/mouse.h"
#include "engine/lang/strman.h"
#include "engine/platform/window/window.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"
#include "engine/script/lua_state.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/name_list.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/archive.h"
#include "engine/vfs/vfs.h"
#include "engine/web/social_connection.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_well.h"

namespace {

// The face of the font made before the language's fonts exist; the game
// ships it (the desktop systems' usual face is not on every machine).
// The packed content lies beside the program.
constexpr const char* kContentFolder = "content/";

constexpr const char* kDefaultFace = "dejavusans";

void SleepMilliseconds(int32_t ms) { ::usleep(static_cast<useconds_t>(ms) * 1000u); }

// The logger's hooks for fatal and bad-data messages: shown to developers,
// silent for players.
void ShowLogHook(const char* caption, const char* text) {
  KL3App* app = KL3Utils::GetApp();
  if (!app || !app->IsDeveloperBuild() || !app->GetWindowHandler() || !text) return;
  app->GetWindowHandler()->ShowMessageBox(util::Utf8ToWide(caption), util::Utf8ToWide(text));
}
int ConsoleQuit(LuaPlus::LuaState*) {
  if (GameApp* app = GameApp::Instance()) app->GetWindowHandler()->m_QuitRequested = true;
  return 0;
}

int ConsoleScreenshot(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  Graphics* graphics = Graphics::Instance();
  if (graphics && name.IsString()) graphics->QueueScreenshot(name.GetString(), 0, nullptr, 0);
  return 0;
}

// Key(code, down) presses or releases a virtual key as the keyboard would.
int ConsoleKey(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot code = state->Stack(1);
  const LuaPlus::LuaStackSlot down = state->Stack(2);
  if (code.IsNumber()) platform::PostKey(static_cast<int32_t>(code.GetNumber()), !down.IsBoolean() || down.GetBoolean());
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

#ifdef KL3_DEVELOPER_BUILD
// BoardOverlay(coords, path) switches the running level's developer texts:
// the pointer's screen and world position with the block and tile under it,
// and the hero's planned route.
int ConsoleBoardOverlay(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot coords = state->Stack(1);
  const LuaPlus::LuaStackSlot path = state->Stack(2);
  if (KL3Well* board = KL3Utils::GetWell()) {
    board->m_ShowCoords = coords.IsBoolean() && coords.GetBoolean();
    board->m_ShowPathInfo = path.IsBoolean() && path.GetBoolean();
  }
  return 0;
}

// TexMemOverlay(on) shows or hides the texture-memory panel over every screen.
int ConsoleTexMemOverlay(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot on = state->Stack(1);
  if (!(on.IsBoolean() && on.GetBoolean())) {
    gameflow::TexMemOverlay::Show(nullptr);
    return 0;
  }
  gameflow::TexMemOverlay::Show(std::make_unique<gameflow::TexMemOverlay>(
      gameflow::TexMemOverlay::kDefaultPeriod, [](int32_t& used, int32_t& free) {
        cutscene::VFXEntryCacheSet::Instance().GetCounts(free, used);
      }));
  return 0;
}
#endif

void FatalHook(const char* text) { ShowLogHook("CODE ASSERT", text); }
void BadDataHook(const char* text) { ShowLogHook("BAD DATA", text); }

}  // namespace

KL3CommandLine KL3ParseCommandLine(const std::string& text, int32_t width, int32_t height) {
  KL3CommandLine line;
  line.m_Width = width;
  line.m_Height = height;
  util::NameIntList items;
  items.Parse(text);
  for (const util::NameIntEntry& item : items.m_Entries) {
    if (util::EqualsIgnoreCase(item.m_Name, "Scale")) {
      line.m_Scale = std::max(static_cast<float>(item.m_Value) / 100.0f, 0.2f);
      line.m_HasScale = true;
    } else if (util::EqualsIgnoreCase(item.m_Name, "width")) {
      line.m_Width = item.m_Value;
      line.m_HasSize = true;
    } else if (util::EqualsIgnoreCase(item.m_Name, "height")) {
      line.m_Height = item.m_Value;
      line.m_HasSize = true;
    }
  }
  util::NameValueList texts;
  texts.Parse(text);
  for (size_t i = 0; i < texts.m_Entries.size(); ++i) {
    const util::NameValueEntry& item = texts.m_Entries[i];
    if (i == 0 && util::EqualsIgnoreCase(item.m_Name, "split_tool")) {
      line.m_RunSplitTool = true;
      line.m_SplitToolConfig = item.m_Value;
    } else if (util::EqualsIgnoreCase(item.m_Name, "split_output")) {
      line.m_SplitToolOutput = item.m_Value;
    }
  }
  return line;
}

KL3App::KL3App(WindowHandler* windowHandler, const std::string& userScriptPath, const std::string& logPath,
               const app::AppPorts* ports)
    : GameApp(windowHandler, userScriptPath, logPath, ports),
      m_UIManager(std::make_unique<KL3UIManager>()),
      m_Constants(std::make_unique<KL3GameConstants>()),
      m_Parameters(std::make_unique<KL3AppParameters>()),
      m_Ads(std::make_unique<KL3Ads>()),
      m_Sleep(&SleepMilliseconds) {
  KL3Utils::SetHost(this);
  KL3RulesPorts::Install();
#ifdef KL3_DEVELOPER_BUILD
  // A port left at its defaults drops what the lower areas ask of it without a word until asked.
  const int32_t missing = KL3Ports::LogMissing();
  KL3_LOG(MSG_INIT, "Ports checked: ", KL3Ports::ListedCount() - missing, " of ", KL3Ports::ListedCount(),
          " installed");
#endif
}

KL3App::~KL3App() {
  m_Cheats.reset();
  AttachServerToRecords(nullptr);
  m_Server.reset();
  m_Iap.reset();
  m_CutscenePlayer.reset();
  m_DownloadScreen.reset();
  SetDownloadManager(nullptr);
  m_EventTracker.reset();
  m_Constants.reset();
  m_Parameters.reset();
  m_Notifications.reset();
  m_DataConflict.reset();
  m_UIManager.reset();
  m_Rating.reset();
  if (KL3Utils::GetHost() == this) KL3Utils::SetHost(nullptr);
}

int32_t KL3App::Run(KL3App* app, const std::string& commandLine, int32_t frameLimit) {
  const KL3CommandLine line = KL3ParseCommandLine(commandLine, kReferenceWidth, kReferenceHeight);
  app->SetCommandLine(line);
  gameflow::ScreenScale::Instance().SetReferenceSize(static_cast<float>(line.m_Width),
                                                     static_cast<float>(line.m_Height));
  // The configuration first, so the window opens at the profile's size.
  app->LoadConfig(app::kConfigFile);
  if (!app->HasContent()) {
    // Nothing of the game can be shown without its content: one message, and no window.
    const std::string message = std::string("The game's archive ") + kContentFolder + kArchive +
                                " is missing or damaged; reinstall the game. The program ends.";
    KL3_LOG(MSG_FATAL, message);
    std::fprintf(stderr, "%s\n", message.c_str());
    delete app;
    return 1;
  }
  int32_t width = line.m_Width, height = line.m_Height;
  if (const KL3Save* save = KL3Save::GetCurrent()) {
    width = save->m_DesiredWith;
    height = save->m_DesiredHeight;
  }
  return RunGameApp(app, kl3::SaveName(), kl3::GameTitle(), width, height, frameLimit);
}

bool KL3App::Init() {
  // At start-up the first splash page's picture decodes on a worker while the
  // device, the fonts and the sound come up (a reload keeps its device). Not
  // before the window: beside the loading of the GL driver the decode slowed
  // the window by nearly what it saved later.
  const std::vector<std::string>& pages = KL3Branding::Instance().m_PageNames;
  if (!Graphics::Instance() && !pages.empty()) Graphics::DecodeImageAhead(pages.front());
  WindowHandler* window = GetWindowHandler();
  // What the run does once the window exists and before the start-up.
  if (const KL3Save* save = KL3Save::GetCurrent()) window->SwitchBorderlessWindow(save->m_IsBorderless);
  Graphics::SetWindowSize(window->m_WindowWidth, window->m_WindowHeight);
  if (!m_CommandLine.m_HasScale) {
    window->m_WindowWidth = m_CommandLine.m_Width;
    window->m_WindowHeight = m_CommandLine.m_Height;
  }
  web::SocialConnection::s_Pipelining = true;
  // A developer's board edits are backed up in the user folder.
  if (IsDeveloperBuild()) {
    wx::WXWell::SetEditorBackupFolder(GetSaveFolder());
    KL3Well::SetEditorKeys(true);
  }
  // An archive hands an entry's bytes over and keeps no copy.
  vfs::Archive::KeepCache = 0;
  audio::BassAudio::Instance().SetStreamFromMemory(true);
  // Popups open even while a screen changes.
  gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
  const bool started = GameApp::Init();
  if (started && m_CommandLine.m_HasScale) {
    const float w = m_CommandLine.m_Scale * static_cast<float>(m_CommandLine.m_Width);
    const float h = m_CommandLine.m_Scale * static_cast<float>(m_CommandLine.m_Height);
    gameflow::ScreenScale::Instance().Init(static_cast<int32_t>(w), static_cast<int32_t>(h), m_CommandLine.m_Width,
                                           m_CommandLine.m_Height);
  }
  return started;
}

bool KL3App::IsCollectorsEdition() { return KL3Branding::Instance().EnableCE; }

bool KL3App::AreCheatsEnabled() {
#ifdef KL3_DEVELOPER_BUILD
  return true;
#else
  return false;
#endif
}

void KL3App::UpdateWindowTitle(const std::string& /*key*/) {
  const std::u16string title = KL3Branding::Instance().GetTitle();
  if (WindowHandler* window = GetWindowHandler()) window->SetTitle(title);
}

void KL3App::OnInitFonts() {
  FontManager::Instance().Init(kDefaultFace, 10, 14);
  KL3Utils::ApplyLanguage();
  KL3_LOG(MSG_INIT, "Font manager initialized");
}

void KL3App::OnInitSprites() {
  Graphics::Screen().m_SnapToPixels = false;
  ui::SpriteSet::Instance().m_LoadOnDemand = true;
  // Vector animations take the window's small-screen factors, and a pack
  // built at run time goes to the user folder's cache (the program's own
  // data are read-only).
  if (WindowHandler* window = GetWindowHandler()) {
    bones::VAnimScreen::SetSmallScreenFactors(window->m_ScaleX, window->m_ScaleY);
  }
  bones::VAnimCache::SetBuildFolder(GetSaveFolder() + "cache/");
}

void KL3App::OnInitConsole() {
  console::Console& console = console::Console::Instance();
  console.SetDisabled(true);
  console.m_Echo = false;
  // The test switches' commands: Quit() closes the program in order;
  // Screenshot(path) saves the next drawn frame (".png" is added).
  if (LuaPlus::LuaState* state = console.GetState()) {
    LuaPlus::LuaObject globals = state->GetGlobals();
    globals.Register("Quit", &ConsoleQuit);
    globals.Register("Screenshot", &ConsoleScreenshot);
    globals.Register("Key", &ConsoleKey);
    globals.Register("SetAchievementKeyword", &ConsoleAchievementEvent<&Achievements::SetKeyword>);
    globals.Register("IncAchievementCounter", &ConsoleAchievementEvent<&Achievements::IncCounter>);
    KL3RegisterScreenCommands(state);
#ifdef KL3_DEVELOPER_BUILD
    KL3CutsceneEditState::RegisterCommand(state);
    globals.Register("BoardOverlay", &ConsoleBoardOverlay);
    globals.Register("TexMemOverlay", &ConsoleTexMemOverlay);
#endif
  }
}

void KL3App::OnPostInit() {
  if (GetWindowHandler()->m_QuitRequested) return;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  ui::UIManager::Instance().m_LoadingCallback = nullptr;
  flow.AddTransitionState("loading", new KL3LoadingState(GetCamera()));
  Graphics::Screen().m_SnapToPixels = false;
  if (!m_Notifications) m_Notifications = std::make_unique<KL3NotificationManager>();
  m_Notifications->Reset();
  m_Running = true;
  audio::AudioManager::Instance().Load(new KL3Audio(kSoundMap), true, true);
  flow.GoToState("", "loading", "", nullptr, nullptr);
}

std::string KL3App::GetSaveFileName() {
  const std::string& name = GetConfiguredSaveFileName();
  return std::string(kl3::SaveName()) + (name.empty() ? "" : "_" + name) + ".rms";
}

bool KL3App::MountArchive(const std::string& path) { return vfs::VFS::Instance().AddArchive(path) != nullptr; }

void KL3App::MountArchives() {
  m_ContentMounted = MountArchive(std::string(kContentFolder) + kArchive);
  // Run stops the program with its message; none of the game's data can be read.
  if (!m_ContentMounted) return;
  // The edition's switches come with the game's archive; only the
  // collector's edition has an archive of its own to look for.
  KL3Branding::Instance().Reload();
  if (IsCollectorsEdition()) MountArchive(std::string(kContentFolder) + kExtraArchive);
  vfs::VFS::Instance().MountLocalizationArchives(".arc");
  KL3Utils::ReloadAllData();
  if (m_Constants) m_Constants->RegisterDefaults();
}

GameRMS* KL3App::CreateRMS() { return new KL3GameRMS(); }

Achievements* KL3App::CreateAchievements() { return new KL3Achievements(); }

std::string KL3App::GetSystemLanguage() {
  WindowHandler* window = GetWindowHandler();
  return window ? window->GetSystemLanguage() : std::string();
}

void KL3App::OpenMainMenu() {
  util::Logger& log = util::Logger::Instance();
  log.m_FatalCallback = &FatalHook;
  log.m_BadDataCallback = &BadDataHook;
  m_DataConflict = std::make_unique<KL3DataConflictUI>();
}

void KL3App::CreateServices() {
  if (GetWindowHandler()->m_QuitRequested) return;
  if (!m_Iap) m_Iap = std::make_unique<KL3Iap>();
  DX9Surface::s_ForceMipmaps = true;
  m_Iap->CreateScreens();
  m_Iap->RefreshProducts();
  m_Iap->Tick(0.0f);
  if (KL3Save* current = KL3Save::GetCurrent()) current->SetSessionCounter(current->SessionCounter + 1);
  if (!m_EventTracker) {
    m_EventTracker = std::make_unique<KL3EventTracker>();
    m_EventTracker->ReportSessionStart();
  }
  const KL3Save* save = KL3Save::GetCurrent();
  if (save && !m_KeepLogLevels) SetVerboseLogging(save->GetLogVerbose());
  m_CutscenePlayer = std::make_unique<KL3CutscenePlayer>();
  m_DownloadScreen = std::make_unique<KL3DownloadManagerUI>();
  m_Rating = std::make_unique<KL3RatingUI>();
  StartOnlineServices();
}

void KL3App::StartOnlineServices() {
  const KL3OnlineSettings online =
      KL3OnlineSettings::Read([this](const char* field) { return GetConfigString(field, ""); });
  // The release names no address: nothing online is made, as before.
  if (!online.IsOnline()) return;
  online.ApplyTo(web::SocialConnection::Instance());
  if (!online.m_ContentUrl.empty() && !m_DownloadManager) {
    auto manager = std::make_unique<KL3DownloadManager>(GetSaveFolder());
    manager->SetContentUrl(online.m_ContentUrl);
    manager->SetListBaseUrl(online.m_DownloadListUrl);
    manager->SetDownloadEnabled(true);
    SetDownloadManager(std::move(manager));
    KL3_LOG(MSG_INIT, "Content downloads from ", web::SocialConnection::LoggableUrl(online.m_ContentUrl));
  }
  if (!online.m_SocialUrl.empty() && !m_Server) {
    m_Server = std::make_unique<KL3Server>();
    m_Server->SetBaseUrl(online.m_SocialUrl);
    m_Server->Enable();
    KL3_LOG(MSG_INIT, "Social service at ", web::SocialConnection::LoggableUrl(online.m_SocialUrl));
  }
  // Also the records of a store made again since the server was.
  if (m_Server) AttachServerToRecords(m_Server.get());
}

void KL3App::AttachServerToRecords(KL3Server* server) {
  // The records report to the server and hear its replies; none outlives it attached.
  KL3GameRMS* store = KL3GameRMS::Instance();
  for (int32_t i = 0; store && i < kRMSMaxProfiles; ++i) store->GetRecord(i)->AttachServer(server);
}

void KL3App::SetDownloadManager(std::unique_ptr<KL3DownloadManager> manager) {
  KL3GameRMS* store = KL3GameRMS::Instance();
  // The store lets go of the old queue before the queue goes.
  if (store) store->AttachDownloads(nullptr);
  m_DownloadSaveLink.reset();
  m_DownloadManager = std::move(manager);
  if (!m_DownloadManager) return;
  m_DownloadManager->Init();
  m_DownloadSaveLink = std::make_unique<DownloadSaveLink>(*m_DownloadManager);
  if (store) store->AttachDownloads(m_DownloadSaveLink.get());
}

void KL3App::RegisterStates() {
  m_ServicesStarted = true;
  // A release is stamped with the press's time while this is positive.
  input::Mouse::Instance().m_DoubleClickTime = 0.5f;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  camera::AbstractCamera* camera = GetCamera();
  // The manager refuses a name it has, and the first registration stays.
  const auto add = [&flow](const char* name, gameflow::GameState* state) {
    if (!flow.AddTransitionState(name, state)) delete state;
  };
  if (!flow.FindState("game")) add("game", new KL3GameState(camera));
  if (!flow.FindState("menu")) add("menu", new KL3MainMenuState(camera));
  if (!flow.FindState("map")) add("map", new KL3MapState(camera));
  if (!flow.FindState("test")) add("test", new KL3TestState(camera));
  if (!flow.FindState("cutscene")) add("cutscene", new KL3CutsceneState(camera));
  if (!flow.FindState("credits")) add("credits", new KL3CreditsState(camera));
#ifdef KL3_DEVELOPER_BUILD
  // The cutscene entries' editors open on a file named to the console.
  if (!flow.FindState(KL3CutsceneEditState::kName))
    add(KL3CutsceneEditState::kName, new KL3CutsceneEditState(camera));
#endif
  // The sample backdrop, reached from the menu's first button.
  if (!flow.FindState(KL3BackdropState::kName)) add(KL3BackdropState::kName, new KL3BackdropState(camera));
  if (GetWindowHandler()->m_QuitRequested) return;
  // The settings object's dialogs take the panels the loading state opened.
  if (!m_Settings) {
    m_Settings = CreateSettings();
    if (m_Settings) m_Settings->Init();
  }
  OpenMainMenu();
  if (CheatsAllowed() && !m_Cheats) {
    m_Cheats = std::make_unique<KL3GameCheats>();
    m_Cheats->Build();
  }
  SetVersion(0, 0);
  ui::UIManager::Instance().m_LoadingCallback = nullptr;
  m_Running = true;
  flow.TransitionToState("menu", 0.0f);
  if (m_CommandLine.m_RunSplitTool) RunSplitToolAndQuit();
}

void KL3App::RunSplitToolAndQuit() {
  const std::string& folder = m_CommandLine.m_SplitToolOutput;
  if (!KL3ResourceSplitTool::RunConfig(m_CommandLine.m_SplitToolConfig,
                                       folder.empty() ? GetSaveFolder() + "split/" : folder)) {
    KL3_LOG(MSG_ERROR, "The resource split tool did not run: ", m_CommandLine.m_SplitToolConfig);
    GetWindowHandler()->QuitOnFault();
  }
  GetWindowHandler()->m_QuitRequested = true;
}

int32_t KL3App::PacingSleep(float dt) {
  if (dt >= 0.01f) return 0;
  return dt < 0.008f ? 4 : 2;
}

bool KL3App::Tick() {
  if (!m_Running) return false;
  const bool running = GameApp::Tick();
  const float dt = GetFrameTimer().m_FrameTime;
  if (const int32_t ms = PacingSleep(dt); ms > 0 && m_Sleep) m_Sleep(ms);
  if (KL3Save* save = KL3Save::GetCurrent()) save->Tick(dt);
  if (m_ServicesStarted) {
    if (Achievements* achievements = GetAchievements()) achievements->Tick(dt);
  }
  if (m_Cheats) m_Cheats->Tick(dt);
  if (m_Iap) m_Iap->Tick(dt);
  if (m_Server) m_Server->Tick(dt);
  if (!m_ServicesStarted) return running;
  ShowPendingNotices();
  if (m_DataConflict) m_DataConflict->Tick(dt);
  if (m_Notifications) m_Notifications->Tick(dt);
  if (m_DownloadManager) m_DownloadManager->Tick(dt);
  if (m_DownloadScreen) m_DownloadScreen->Update(dt);
  m_ElapsedTime += dt;
  if (!m_AdvertisingStarted && m_ElapsedTime > 2.0f) {
    m_AdvertisingStarted = true;
    if (m_Ads) m_Ads->OnAppStarted();
  }
  return running;
}

void KL3App::PostNotice(const std::u16string& title, const std::u16string& text) {
  m_Notices.emplace_back(title, text);
}

void KL3App::ShowPendingNotices() {
  // What went wrong before a screen could show it (a damaged save found before
  // any window existed, a level that did not load) is shown on the title or
  // the map once that screen has settled in, one notice at a time.
  if (KL3GameRMS* store = KL3GameRMS::Instance()) {
    bool recovered = false;
    if (store->TakeCorruptSaveMessage(recovered)) {
      std::u16string title;
      std::u16string text;
      GameRMS::GetCorruptSaveTexts(recovered, title, text);
      PostNotice(title, text);
    }
    // The file and the system's reason follow the message, so the player
    // knows which folder to free or unlock.
    if (std::string failure; store->TakeWriteFailureMessage(failure)) {
      const lang::StrMan& strings = lang::StrMan::Instance();
      PostNotice(strings.GetTextOr("SAVE_WRITE_FAILED_HEADER", "Progress not saved"),
                 strings.GetTextOr("SAVE_WRITE_FAILED", "Your progress cannot be saved: the game's folder cannot be "
                                                        "written to. The game keeps trying.") +
                     u"\n" + util::Utf8ToWide(failure));
    }
  }
  if (m_Notices.empty()) return;
  gameflow::GameState* state = gameflow::GameFlowManager::Instance().GetCurrentState();
  if (!state || (state != KL3Utils::GetMainMenuState() && state != KL3Utils::GetMapState())) return;
  const auto* screen = dynamic_cast<const gameflow::UIState*>(state);
  if (screen && !screen->m_FirstTickDone) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (KL3Utils::IsPopupShown(m_NoticePopup, false)) return;
  const auto [title, text] = m_Notices.front();
  m_Notices.pop_front();
  KL3_LOG(MSG_COMMENT, "Showing the notice: ", util::WideToUtf8(title), " ", util::WideToUtf8(text));
  m_NoticePopup =
      popups.StartPrompt(title, text, lang::StrMan::Instance().GetTextOr("OK_TXT", "OK"), {}, false, true, true);
}

bool KL3App::Shutdown() {
  // A level left before it was won counts as a failed attempt; the board and
  // its display record it once they exist.
  if (m_EventTracker) m_EventTracker->ReportShutdown();
  // Closing editors leave the sprite pictures alone, and the pooled block
  // visuals let go of theirs while the pictures still exist.
  editor::EditorMain::SetShuttingDown(true);
  wx::WXBlockVis::ClearPool();
  KL3Branding::Instance().ReleasePictures();
  // A notification on screen closes its popup while the panels still exist;
  // the engine's shutdown removes every panel.
  m_Notifications.reset();
  // So does the rating page, which closes its popup as it goes.
  m_Rating.reset();
  m_Cheats.reset();
  const bool done = GameApp::Shutdown();
  audio::BassAudio::Instance().FreeDevice();
  return done;
}

void KL3App::UnloadAll() {
  m_Cheats.reset();
  m_Iap.reset();
  m_Notifications.reset();
  m_DownloadScreen.reset();
  SetDownloadManager(nullptr);
  m_DataConflict.reset();
  m_Rating.reset();
  GameApp::UnloadAll();
  m_Running = false;
  m_ServicesStarted = false;
  if (m_Constants) m_Constants->RegisterDefaults();
}

void KL3App::SetVersion(int32_t /*major*/, int32_t /*minor*/) {
  // The game shows no version label.
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const char* name : {"main_menu", "settings", "credits"}) {
    ui::UIWidget* panel = manager.FindPanel(name);
    ui::UIWidget* version = panel ? panel->FindChild("version") : nullptr;
    if (!version) continue;
    version->SetTextW(u"");
    version->SetVisible(false);
  }
}

void KL3App::SetVerboseLogging(bool verbose) {
  util::Logger& log = util::Logger::Instance();
  if (verbose) {
    log.SetLevelMask(util::MSG_BADDATA, 0x4A);
    log.SetLevelMask(util::MSG_FATAL, 0x2A);
    for (int32_t level = util::MSG_ERROR; level <= util::MSG_SECURE; ++level) log.SetLevelMask(level, 0x0A);
  } else {
    for (int32_t level : {util::MSG_INIT, util::MSG_LOAD, util::MSG_COMMENT}) log.SetLevelMask(level, 1);
  }
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLogVerbose(verbose);
}

bool KL3App::IsSocialEnabled() {
  const KL3Save* save = KL3Save::GetCurrent();
  return save && save->IsSocialEnabled();
}
