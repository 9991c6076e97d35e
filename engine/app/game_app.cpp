/*
 * Runs the program from start-up to exit: it reads the configuration, creates the window and
 * graphics, drives the frame loop and takes everything down again. RunGameApp is the outer path,
 * calling LoadConfig, Init, repeated Tick and then Shutdown. A reload stays inside that loop: Tick
 * calls UnloadAll and Init again while the window and graphics device live on. Most outside work
 * goes through the ports, and the window handler's flags for quit, focus and full screen steer the
 * frame loop. The save store m_RMS doubles as the mark that the configuration has been read.
 */
#include "engine/app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/app/achievements.h"
#include "engine/app/app_dialog.h"
#include "engine/app/config.h"
#include "engine/app/game_script.h"
#include "engine/app/game_settings.h"
#include "engine/app/ports/audio_port.h"
#include "engine/app/ports/game_flow_port.h"
#include "engine/app/ports/render_port.h"
#include "engine/app/ports/system_port.h"
#include "engine/app/ports/text_port.h"
#include "engine/app/ports/ui_port.h"
#include "engine/app/screen_offsets.h"
#include "engine/app/window_handler.h"
#include "engine/camera/fb_camera.h"
#include "engine/gameflow/game_state.h"
#include "engine/gameflow/ui_state.h"
#include "engine/input/keyboard.h"
#include "engine/render/display_rules.h"
#include "engine/render/freetype_font.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"
#include "engine/util/string_utils.h"
#include "engine/util/system_error.h"

namespace {

// The current application, set by the constructor and cleared by the destructor. Static functions
// and plain callbacks, which carry no object of their own, find it here.
GameApp* g_App = nullptr;

// Bounds for the time step of a loading frame, in seconds. A load step may block for long, and the
// upper bound keeps audio and window updates from seeing that as one huge step.
constexpr float kMinLoadingFrame = 0.000001f;
constexpr float kMaxLoadingFrame = 0.1f;
// The float nearest 4/3, by which a window's height gives its 4:3 width.
constexpr float kFourThirds = 1.3333334f;

void Sleep100() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

// Panels are fitted into what the window shows of the game area.
void WindowVisibleArea(math::Vec2* min, math::Vec2* max) {
  // Without an application or a window handler the caller's corners stay as they were passed in.
  WindowHandler* window = g_App ? g_App->GetWindowHandler() : nullptr;
  if (!window) return;
  window->GetVisibleArea(min->x, min->y, max->x, max->y);
}

}  // namespace

// Null without an application, and also between UnloadAll and the next Init, because the script
// object is deleted and made anew by a reload.
GameScript* GameScript::Instance() { return g_App ? g_App->GetScriptAPI() : nullptr; }

// Takes ownership of the window handler, which the destructor deletes. The ports are resolved in
// the initialiser list because the body already calls through them.
GameApp::GameApp(WindowHandler* windowHandler, const std::string& userScriptPath, const std::string& logPath,
                 const app::AppPorts* ports)
    : m_WindowHandler(windowHandler),
      m_Ports(app::AppPorts::Resolve(ports)),
      m_UserScriptPath(userScriptPath),
      m_Timer(&util::FrameTimer::Instance()),
      m_Clock(&util::ClockSeconds) {
  g_App = this;
  SetGameRMSHost(this);
  Audio().SetAudioHost(&m_AudioHost);
  GameFlow().AttachHost(&m_GameFlowHost);
  Render().CreateFontTextBuffer();
  util::Logger& log = util::Logger::Instance();
  log.Init(logPath, false);
  log.m_FlushEachMessage = true;
  log.m_ShowTags = true;
  KL3_LOG(MSG_INIT, "Logfile created");
}

GameApp::~GameApp() {
  // A newer application may have registered itself in the meantime; its pointer must survive the
  // end of this one. The save store's host below is treated the same way.
  if (g_App == this) g_App = nullptr;
  if (&GetGameRMSHost() == this) SetGameRMSHost(nullptr);
  // Both hosts are members of this object, so they are detached before the members are destroyed.
  Audio().SetAudioHost(nullptr);
  GameFlow().AttachHost(nullptr);
  delete m_Settings;
  delete m_WindowHandler;
  delete m_Dialog;
  // Whatever a failed or skipped shutdown left behind.
  delete m_Camera;
  delete m_ScriptAPI;
  delete m_Achievements;
  // Reached with a live store when Shutdown did not run, for example after the window could not be
  // created. The store is then let go without a Save call from here.
  if (m_RMS) m_RMS->Unload();
  delete m_RMS;
}

GameApp* GameApp::Instance() { return g_App; }

// Owns the application from here on and deletes it on each return path. The result is an exit
// code: 1 for a failed window, a failed start or a fault noted by the window handler, otherwise 0.
int32_t RunGameApp(GameApp* app, const std::string& className, const std::string& title, int32_t width,
                   int32_t height, int32_t frameLimit) {
  // While the window and the GL driver come up.
  FreetypeFont::ReadSystemFontsAhead();
  // Has to come before InitWindow: the configuration can name the save folder and it loads the
  // store and the string table that the later steps use.
  app->LoadConfig(app::kConfigFile);
  if (!app->GetWindowHandler()->InitWindow(className, title, 0, 0, width, height)) {
    KL3_LOG(MSG_FATAL, "The window could not be created; the program ends");
    delete app;
    return 1;
  }
  const bool started = app->Init();
  if (started) {
    int32_t frames = 0;
    while (app->Tick()) {
      // A limit of 0 or less means no limit. With a limit of 3, the third Tick that returns true
      // suspends the application and leaves the loop.
      if (frameLimit > 0 && ++frames >= frameLimit) {
        KL3_LOG(MSG_COMMENT, "Frame limit of ", frameLimit, " reached; closing");
        app->OnSuspend();
        break;
      }
    }
  } else {
    KL3_LOG(MSG_FATAL, "Start-up failed; shutting down");
  }
  // Runs after a failed start too, so it has to cope with parts that were not created.
  app->Shutdown();
  // Read after Shutdown, which can still report a fault when saving fails, and before the delete,
  // which destroys the window handler as well.
  const bool fault = !started || app->GetWindowHandler()->m_EndsOnFault;
  delete app;
  return fault ? 1 : 0;
}

// Neither object is owned. Tick uses the timer and RenderLoadingFrame the clock, both without a
// null check, so a replacement must be valid and stay alive as long as the application uses it.
void GameApp::SetTimeSources(util::FrameTimer* timer, util::FrameTimer::ClockFunc clock) {
  m_Timer = timer;
  m_Clock = clock;
}

// Used for the first start and for each reload. It returns false as soon as graphics start-up
// fails, before the scripts run. m_Initialising stays set after a successful return too, until
// CheckDisplayRequests clears it.
bool GameApp::Init() {
  m_Initialising = true;
  CreateScriptAPI();
  // The first tag added here replaces the whole set, including tags an earlier LoadConfig
  // registered; BuildVersionTags therefore adds the configured ones again at its end.
  if (UsesVersionTags()) BuildVersionTags();
  if (!InitGraphics()) return false;
  if (IsDeveloperBuild()) {
    System().EnableAutoReload();
    System().EnableEditors(GetSaveFolder());
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  UI().SetVisibleAreaSource(&WindowVisibleArea);
  UI().SetVersionReplacement(UsesUIVersions());
  // The hooks and the widget kinds go in before the ReloadGame() script command below, so they are
  // in place for whatever UI it loads.
  GameFlow().InstallUIHooks();
  UI().InstallWidgetKinds();
  System().ExecuteCommand("ReloadGame()");
  OnInitConsole();
  // UpdateLoadingScreen works through this callback. The application travels as the user pointer
  // and LoadingScreenCallback casts it back.
  UI().SetLoadingCallback(&GameApp::LoadingScreenCallback, this);
  OnPostInit();
  // The panel is looked up by the first loading frame that gets drawn, so it is null when no such
  // frame came or no panel has that name.
  if (m_LoadingPanel) UI().SetWidgetVisible(m_LoadingPanel, false);
  m_Initialised = true;
  m_ShuttingDown = false;
  return true;
}

// Shared by the first start and a reload. False means that the device or window could not be set
// up, or that the user asked to quit meanwhile.
bool GameApp::InitGraphics() {
  // On the first start RunGameApp has read the configuration already, and an existing store makes
  // this call return at once. After UnloadAll there is no store, so the file is read again.
  LoadConfig(app::kConfigFile);
  // The saved choice must be in place before SetupWindow, which starts from m_FullScreen and may
  // override it.
  if (m_RMS) m_FullScreen = m_RMS->IsFullScreen();
  // UnloadAll leaves the graphics device alive, so a reload skips window and device creation here.
  if (!Render().HasGraphics()) {
    if (!m_WindowHandler->InitGraphics()) return false;
    if (!SetupWindow()) return false;
    m_WindowHandler->AfterDeviceCreated();
  }
  // The flag is still up at this point because Tick lowers it only after Init has returned.
  if (m_ReloadRequested) Render().NotifyGraphicsReload();
  SystemErrorManager::Update();
  std::string language = m_WindowHandler->GetSystemLanguage();
  if (m_RMS) {
    language = m_RMS->GetLanguage();
    if (language.empty()) language = "english";
    System().ExecuteCommand("OnStartUp()");
    // The language travels as a value: a name from the save or the
    // configuration never becomes script text.
    System().CallScript("SetupLanguage", language);
  }
  System().InitCursors();
  KL3_LOG(MSG_INIT, "Input initializes");
  OnInitSprites();
  // Stops before fonts, console and camera are built when a quit request has arrived by now. Init
  // then returns false and skips its remaining steps.
  if (m_WindowHandler->m_QuitRequested) return false;
  OnInitFonts();
  System().InitConsole("scripts/console.lua", "verdana");
  // 0, the default, leaves the console's own key in place.
  if (const int32_t key = GetConfigInt("RemapConsole", 0); key != 0) System().SetConsoleKey(key);
  KL3_LOG(MSG_INIT, "Console initialized");
  Text().CreateSwearFilter();
  GameFlow().StartGameLinks(ForcesGameLinks());
  Render().AddSpriteSet("ui_img/loadingsprites.lua");
  // A reload comes through here again; the camera of the previous start goes.
  delete m_Camera;
  m_Camera = new camera::FbCamera(math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 0.0f, 1.0f),
                                  math::Vec3(0.0f, 1.0f, 0.0f), 60.0f, 1.0f, 1.0f, 5000.0f);
  m_Camera->m_ClearColor = 0xFF000000u;
  m_Camera->LookAt(math::Vec3(0.0f, 20.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 1.0f, 0.0f));
  m_Camera->SetPerspective(30.0f, 1.3333334f, 5.0f, 4000.0f);
  m_Camera->Clear(true, true, true, 1.0f, 0);
  return true;
}

// Runs one frame and returns false once a quit is requested, which ends the loop in RunGameApp.
bool GameApp::Tick() {
  if (m_ReloadRequested) {
    // The reload takes a whole tick for itself, so it happens outside RunGameLoop and no game code
    // is still running on objects that are about to be deleted.
    UnloadAll();
    Init();
    m_ReloadRequested = false;
    return true;
  }
  // This is the length of the previous frame, since the timer is advanced further down.
  const float frameTime = m_Timer->m_FrameTime;
  // Ticked before the quit test below, so a close request that arrives here keeps the game loop
  // from running once more.
  m_WindowHandler->Tick(frameTime);
  Audio().SetAudioFocus(m_WindowHandler->m_HasFocus, m_WindowHandler->m_ForcedInactive);
  const GameRMS* rms = GetRMS();
  // Video sound follows focus as well as volume. The stored volume is a percentage, so 80 becomes
  // 0.8; without a store the factor is 1.
  Render().SetVideoSoundState(m_WindowHandler->m_HasFocus && !m_WindowHandler->m_PausedWhileInactive,
                              rms ? rms->GetSoundVolume() * 0.01f : 1.0f);
  if (!m_WindowHandler->m_QuitRequested) {
    util::ProfilingGroups& profiling = util::ProfilingGroups::Instance();
    profiling.FrameBegin();
    m_Timer->Tick();
    GameFlow().RunGameLoop();
    // The cursor is left alone while the pointer is outside a windowed game, but in full screen it
    // is updated in either case.
    if (m_Initialised && (m_WindowHandler->m_MouseInside || m_WindowHandler->m_Fullscreen)) {
      System().UpdateCursor(frameTime);
    }
    profiling.FrameEnd();
  }
  m_WindowHandler->EndFrame();
  return !IsQuitRequested();
}

// Tears down what Init builds again, but leaves the window, the graphics device and the settings
// object alone. The order runs from users to what they use: popups and game flow first, then
// panels, then sprites and other resources.
void GameApp::UnloadAll() {
  // LoadConfig tests the same switch before it creates the achievements again, so the two places
  // have to agree.
  if (!KeepsAchievementsOnReload()) {
    delete m_Achievements;
    m_Achievements = nullptr;
  }
  if (m_RMS) {
    m_RMS->Unload();
    delete m_RMS;
    // The null matters beyond cleanliness: LoadConfig returns at once while a store exists, and
    // the reload would then keep the old configuration.
    m_RMS = nullptr;
  }
  GameFlow().DeleteAllPopups();
  GameFlow().ResetGameFlow();
  System().ReleaseCursors();
  System().ClearCursorRequests();
  UI().DeleteAllPanels();
  // The loading panel went with the panels.
  m_LoadingPanel = nullptr;
  // Both pointers are cleared together, because RenderLoadingFrame searches for the panel again
  // only while the progress pointer is null.
  m_LoadingProgress = nullptr;
  Audio().ClearCutsceneEffects();
  GameFlow().ClearParticleCache();
  Render().ClearAtlas();
  Render().ClearSprites();
  Render().ReleaseAllResources();
  Render().DeleteAllResources();
  Text().ClearStringTable();
  if (Audio().HasAudioManager()) {
    Audio().ReleaseAudioManagerData();
    Audio().DestroyAudioManager();
  }
  Audio().StopAllSounds();
  Audio().ResetSamples();
  Audio().ClearStreams();
  delete m_ScriptAPI;
  m_ScriptAPI = nullptr;
  // The configuration is read anew, with its tags.
  m_ConfigVersionTags.clear();
}

// Takes the parts down in a fixed order and returns true in each case. Cursors, game flow and UI
// go while the graphics still exist, the script object follows the graphics, and the store comes
// near the end so that the earlier steps can still change what it saves.
bool GameApp::Shutdown() {
  m_Initialised = false;
  m_ShuttingDown = true;
  GameFlow().ReleaseScreenScaleCache();
  // Early callbacks run while game flow, UI, graphics and store are still in place; a callback
  // that needs any of them has to be registered as early.
  RunShutdownCallbacks(true);
  SendEvent(kShutdownStartEvent);
  System().ShutdownCursors();
  m_WindowHandler->ReleaseResources();
  Audio().StopAllSounds();
  if (Audio().HasAudioManager()) Audio().DestroyAudioManager();
  KL3_LOG(MSG_INIT, "Server connection shutdown");
  // The sounds were stopped and the audio manager destroyed above, so code that runs during this
  // step must not count on them.
  GameFlow().ShutdownGameFlow();
  KL3_LOG(MSG_INIT, "Gameflow manager shutdown");
  Render().ClearFontCustomDraws();
  Render().ShutdownFonts();
  KL3_LOG(MSG_INIT, "Font manager shutdown");
  System().ShutdownConsole();
  KL3_LOG(MSG_INIT, "Console shutdown");
  System().ShutdownStateCache();
  KL3_LOG(MSG_INIT, "StateCache shutdown");
  delete m_Camera;
  m_Camera = nullptr;
  UI().ShutdownUI();
  m_LoadingPanel = nullptr;
  m_LoadingProgress = nullptr;
  KL3_LOG(MSG_INIT, "UI shutdown");
  // Cached cutscene effects hand their particle systems back to the particle
  // cache, so both go here, while the two still exist, rather than at exit.
  Audio().ClearCutsceneEffects();
  GameFlow().ClearParticleCache();
  Render().ReleaseAllResources();
  Render().ClearAlphaMasks();
  Render().DestroyGraphics();
  KL3_LOG(MSG_INIT, "Graphics shutdown");
  // Kept until game flow and UI are gone, because GameScript::Instance() returns this object and
  // would answer null afterwards.
  delete m_ScriptAPI;
  m_ScriptAPI = nullptr;
  if (m_RMS) {
    // Whatever it holds is written; a store whose load never completed is only let go.
    if (m_RMS->IsReady() && SavesOnShutdown()) {
      m_RMS->Save();
      // The last chance is gone: the player learns what this session loses,
      // and the run counts as failed.
      const std::string unsaved = m_RMS->DescribeUnsaved();
      if (!unsaved.empty()) {
        KL3_LOG(MSG_ERROR, unsaved);
        std::fprintf(stderr, "%s\n", unsaved.c_str());
        // RunGameApp reads the handler's fault flag after Shutdown returns, so the failure is
        // reported here, while the handler still exists.
        m_WindowHandler->QuitOnFault();
      }
    }
    m_RMS->Unload();
    delete m_RMS;
    m_RMS = nullptr;
  }
  // By now graphics, UI, script object and store are gone, so late callbacks must not reach for
  // them.
  RunShutdownCallbacks(false);
  m_ShutdownCallbacks.clear();
  SendEvent(kShutdownEndEvent);
  // Cleared last, so that listeners still receive the end event just sent.
  m_Listeners.clear();
  return true;
}

// Runs one group of callbacks in reverse order of registration and removes each after its call.
// With A early, B late and C early, the early pass runs C, then A, and leaves B for the late pass.
void GameApp::RunShutdownCallbacks(bool early) {
  for (size_t i = m_ShutdownCallbacks.size(); i-- > 0;) {
    if (m_ShutdownCallbacks[i].early != early) continue;
    // Copied out of the vector first, because the callback may register another one and make the
    // vector reallocate.
    const ShutdownCallback callback = m_ShutdownCallbacks[i].callback;
    callback();
    // An addition made by the callback goes to the end, so index i still names the entry that just
    // ran. The walk moves downwards and does not reach such an addition in this pass.
    m_ShutdownCallbacks.erase(m_ShutdownCallbacks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void GameApp::SendEvent(int32_t event) {
  // On a copy: a listener may add to the list.
  const std::vector<Listener> listeners = m_Listeners;
  // A listener added during this loop hears of the next event, not of this one.
  for (const Listener& listener : listeners) listener(event, 0);
}

void GameApp::AddShutdownCallback(ShutdownCallback callback, bool early) {
  if (callback) m_ShutdownCallbacks.push_back({callback, early});
}

void GameApp::AddListener(const Listener& listener) { m_Listeners.push_back(listener); }

void GameApp::UpdateLoadingScreen(int32_t) { UI().CallLoadingCallback(); }

void GameApp::LoadingScreenCallback(void* app) { static_cast<GameApp*>(app)->RenderLoadingFrame(); }

// Draws one complete frame from inside a long load, when the normal loop cannot run. Clearing,
// drawing, presenting and window handling therefore all happen here. Without focus, or with the
// loading screen switched off, the call does nothing.
void GameApp::RenderLoadingFrame() {
  if (m_LoadingScreenOff || !m_WindowHandler->m_HasFocus) return;
  Render().SetRenderFlag(true);
  Render().SetDefaultRenderStates();
  Render().ClearScreen(0xFFFFFFFFu, 1.0f, 0, true, true, true);
  if (!Render().BeginScene()) return;
  // Only frames that get this far count as progress; one skipped for lack of focus or a failed
  // BeginScene does not. With a total of 50, the tenth counted frame shows 10 / 50 = 0.2.
  ++m_LoadingCount;
  const float progress = static_cast<float>(m_LoadingCount) / static_cast<float>(m_LoadingTotal);
  // Tried again on later frames until it succeeds, since the panel may not be loaded when the
  // first frames are drawn.
  if (!m_LoadingProgress) {
    m_LoadingPanel = UI().FindPanel("loading");
    if (m_LoadingPanel) m_LoadingProgress = UI().FindProgress(m_LoadingPanel, "LoadingProgress");
  }
  if (m_LoadingProgress) UI().SetProgress(m_LoadingProgress, progress, false);
  if (m_LoadingPanel) {
    // Hidden so the UI manager's own drawing skips it; drawn here by force.
    UI().SetWidgetVisible(m_LoadingPanel, false);
    UI().RenderWidget(m_LoadingPanel, true);
  }
  // Measured with the clock, not the frame timer, because the timer advances only in Tick and
  // stands still during a load.
  const double now = m_Clock();
  // A negative value marks the first loading frame. Its elapsed time is then 0, which the clamp
  // raises to 0.000001; a step that blocked for 2 seconds is cut to 0.1.
  if (m_LastLoadingFrame < 0.0) m_LastLoadingFrame = now;
  const float frameTime =
      std::clamp(static_cast<float>(now - m_LastLoadingFrame), kMinLoadingFrame, kMaxLoadingFrame);
  m_LastLoadingFrame = now;
  Render().RenderQueuedTexts();
  Render().RenderDebugShapes();
  Audio().UpdateAudio(frameTime);
  System().RenderCursor();
  Render().EndScene();
  Render().Present();
  Render().SetRenderFlag(true);
  m_WindowHandler->EndFrame();
  // Lets the window handler do its work while loading keeps the main loop waiting. It may raise
  // the quit flag, which the next line answers at once.
  m_WindowHandler->Tick(frameTime);
  if (m_WindowHandler->m_QuitRequested) m_WindowHandler->ReleaseResources();
}

// The dialog is closed first, so none stays open behind a suspended window. RunGameApp also comes
// this way when its frame limit is reached.
bool GameApp::OnSuspend() {
  CloseDialog();
  m_WindowHandler->OnSuspend();
  return true;
}

bool GameApp::OnResume() {
  m_WindowHandler->OnResume();
  return true;
}

// Only sets the flag. The caller may be a script or widget that the reload would destroy, so the
// work waits for the start of the next Tick.
void GameApp::RequestReload() { m_ReloadRequested = true; }

bool GameApp::IsQuitRequested() { return m_WindowHandler->m_QuitRequested; }

// Has to be called after the panels are loaded: a missing panel or label is skipped and not filled
// in later. Version 1, 5 gives "Build version 1.5".
void GameApp::SetVersion(int32_t major, int32_t minor) {
  KL3_LOG(MSG_INIT, "SetVersion");
  const std::string text = util::Format("Build version %i.%i", major, minor);
  for (const char* name : {"main_menu", "credits", "settings"}) {
    ui::UIWidget* panel = UI().FindPanel(name);
    if (!panel) continue;
    if (ui::UIWidget* version = UI().FindChild(panel, "Version")) UI().SetWidgetText(version, text);
  }
}

// Tries the edition's own title, then the general one, then the text of the given key, and last
// the key itself. An empty key stops after the first two and leaves the title unchanged, which is
// how LoadConfig calls it.
void GameApp::UpdateWindowTitle(const std::string& key) {
  std::u16string title = Text().GetString(GetTitleKey() + (IsCollectorsEdition() ? "_CE" : "_SE"));
  if (title.empty()) title = Text().GetString(GetTitleKey());
  if (!title.empty()) {
    m_WindowHandler->SetTitle(title);
    return;
  }
  if (key.empty()) return;
  const std::u16string text = Text().GetString(key);
  if (!text.empty()) {
    m_WindowHandler->SetTitle(text);
  } else {
    m_WindowHandler->SetTitle(key);
  }
}

// Without a store the answer is true; with a store but no current profile it is false.
bool GameApp::IsCheatProfile() {
  if (!m_RMS) return true;
  if (!m_RMS->GetCurrentProfile()) return false;
  return m_RMS->IsCheatProfile();
}

std::string GameApp::GetLanguageFilePath(const std::string& language) { return "localization/" + language + ".bin"; }

void GameApp::ToggleFullscreen() {
  if (!m_Initialised) return;
  // With a settings object the decision is entirely its own; a refusal there does not fall through
  // to the window-only switch below.
  if (m_Settings) {
    if (m_Settings->CanToggleFullScreen()) m_Settings->ToggleFullScreen(nullptr, true);
    return;
  }
  // Without a settings object the switch is the window's alone: full screen,
  // or back to a window of the reference size.
  if (!AllowsFullscreen() || IsQuitRequested() || !m_WindowHandler->AllowsDisplayChange() ||
      !m_WindowHandler->IsActive() || !Render().HasGraphics() || Render().IsGraphicsSwitchingWindow()) {
    return;
  }
  // Flipped first, since the size, the stored choice and the pixel offsets below all follow the
  // new value.
  m_FullScreen = !m_FullScreen;
  if (m_FullScreen) {
    uint32_t width = 0, height = 0, bits = 0;
    m_WindowHandler->GetDesktopResolution(width, height, bits);
    m_WindowHandler->SetFullscreenSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
  } else {
    m_WindowHandler->SetWindowedSize(m_WindowHandler->GetReferenceWidth(), m_WindowHandler->GetReferenceHeight());
  }
  if (m_RMS) m_RMS->SetFullScreen(m_FullScreen);
  // The window size has just changed, so the offsets that centre the game area are worked out
  // again.
  RefreshPixelOffsets(m_FullScreen);
}

void GameApp::RefreshSettingsPopup() {
  if (!m_Settings) return;
  gameflow::UIPopup* popup = GameFlow().FindPopup("Settings");
  // A popup that exists but is not on screen is left alone, so whoever opens it has to fill it or
  // call this afterwards.
  if (popup && GameFlow().IsPopupOnScreen(popup)) m_Settings->FillSettingsPanel(popup, false);
}

// Puts the language into the name of the last folder: "ui/title.png" becomes "ui_german/title.png"
// when the UI language is "german". English paths stay as they are.
void GameApp::LocalizePath(std::string& path) {
  if (!UsesLocalizedFolders()) return;
  const std::string language = UI().GetUILanguage();
  if (util::EqualsIgnoreCase(language, "english")) return;
  // Accepts either kind of slash; the one before the file name is written back as a forward slash.
  const size_t slash = path.find_last_of("/\\");
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  path = directory + "_" + language + "/" + file;
}

// At most one dialog exists at a time. CreateDialog may return null for a kind it does not offer,
// and a dialog that is done right after Start is closed again before this returns.
void GameApp::OpenDialog(int32_t kind) {
  CloseDialog();
  m_Dialog = CreateDialog(kind);
  if (!m_Dialog) return;
  m_Dialog->Start();
  if (m_Dialog->m_Done) CloseDialog();
}

// May be called with no dialog open. The pointer is nulled after the delete, so a second call does
// nothing.
void GameApp::CloseDialog() {
  if (!m_Dialog) return;
  m_Dialog->Close();
  delete m_Dialog;
  m_Dialog = nullptr;
}

void GameApp::CreateScriptAPI() {
  delete m_ScriptAPI;
  m_ScriptAPI = new GameScript();
}

GameRMS* GameApp::CreateRMS() { return new GameRMS(); }

Achievements* GameApp::CreateAchievements() { return new Achievements(); }

GameSettings* GameApp::CreateSettings() { return new GameSettings(); }

// A kind waits in the queue at most once, in order of arrival; after it has been taken out it can
// be queued again.
void GameApp::QueueWarning(int32_t kind) {
  if (std::find(m_Warnings.begin(), m_Warnings.end(), kind) == m_Warnings.end()) m_Warnings.push_back(kind);
}

// The numbers are those given to QueueWarning. SetupWindow's findings become 0 and 1 in
// CheckDisplayRequests, and missing sound becomes 2.
std::string GameApp::GetWarningKey(int32_t kind) {
  switch (kind) {
    case 0: return "RESOLUTION_TOO_SMALL_TXT";
    case 1: return "PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT";
    case 2: return "NO_SOUND_DETECTED_TXT";
    case 3: return "LOW_HARDWARE_SPEC_TXT";
    default: return "UNKNOWN_APPWARNING_ERROR";
  }
}

// Answers whether a window of this size may be opened on the screen, its frame included. It sets
// narrow when only the 4:3 width fits, and the caller then has to call NarrowWindow. False is
// returned only where narrow windows are not allowed.
bool GameApp::CanSupportWindowedMode(uint32_t width, uint32_t height, uint32_t screenWidth, uint32_t screenHeight,
                                     bool& narrow) {
  narrow = false;
  int32_t fx = 0, fy = 0;
  if (HasWindowFrame()) m_WindowHandler->GetWindowFrameSize(fx, fy);
  // Widened to signed 64 bits, so that adding the signed frame size neither wraps nor mixes signed
  // and unsigned values.
  const int64_t w = width, h = height, sw = screenWidth, sh = screenHeight;
  if (w + fx <= sw && h + fy <= sh) return true;
  if (!AllowsNarrowWindow()) {
    KL3_LOG(MSG_WARNING, " Cannot support windowed mode:");
    KL3_LOG(MSG_WARNING, " Width = ", width, " X =  ", fx, " Height = ", height, " Y = ", fy);
    KL3_LOG(MSG_WARNING, " ScreenWidth = ", screenWidth, " ScreenHeight = ", screenHeight);
    return false;
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The factor lies slightly above 4/3 and is multiplied as a double, so cutting off the fraction
  // gives 1024 for a height of 768, not 1023.
  const int64_t narrowWidth = static_cast<int64_t>(static_cast<double>(height) * static_cast<double>(kFourThirds));
  // Example: 1280x720 with a 16x39 frame on a 1280x800 screen is too wide at 1296. The 4:3 width
  // is 960, and 976x759 fits, so narrow is set if IsUnusualAspect accepts 1.78.
  if (IsUnusualAspect(aspect) && narrowWidth + fx <= sw && h + fy <= sh) {
    KL3_LOG(MSG_WARNING, " Cannot support widescreen windowed mode, but can switch to 4x3:");
    KL3_LOG(MSG_WARNING, " Width = ", width, " X =  ", fx, " Height = ", height, " Y = ", fy);
    KL3_LOG(MSG_WARNING, " NewWidth = ", narrowWidth);
    KL3_LOG(MSG_WARNING, " ScreenWidth = ", screenWidth, " ScreenHeight = ", screenHeight);
    narrow = true;
  }
  return true;
}

void GameApp::NarrowWindow() {
  KL3_LOG(MSG_WARNING, "Computer unable to support 16x9 windowed mode, resolution too low! Changing to 4x3");
  m_WindowHandler->m_WindowWidth = static_cast<int32_t>(static_cast<double>(m_WindowHandler->m_WindowHeight) *
                                                        static_cast<double>(kFourThirds));
}

// Shrinks a size to fit the area with its proportions kept, and never enlarges it. True means that
// width and height were changed; on false they are untouched.
bool GameApp::FitWindowInArea(int32_t& width, int32_t& height, int32_t areaWidth, int32_t areaHeight) {
  if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return false;
  if (width <= areaWidth && height <= areaHeight) return false;
  // The smaller of the two ratios, kept in integers so the result never overshoots.
  int64_t w = 0, h = 0;
  // Compares the two ratios by cross-multiplying in 64 bits. For 1280x800 in 1264x721 the height
  // is the tighter limit: h becomes 721 and w becomes 721 * 1280 / 800 = 1153, rounded down.
  if (int64_t{areaWidth} * height <= int64_t{areaHeight} * width) {
    w = areaWidth;
    h = int64_t{areaWidth} * height / width;
  } else {
    h = areaHeight;
    w = int64_t{areaHeight} * width / height;
  }
  // A very flat size can round to nothing: 1000x1 in 500x500 gives a height of 0, and the original
  // is then kept.
  if (w <= 0 || h <= 0) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// Shrinks the planned window so that it fits the desktop's work area together with its frame. It
// only changes the stored size, so it has to run before the window is created from it.
void GameApp::FitWindowToWorkArea() {
  WindowHandler& window = *m_WindowHandler;
  int32_t fx = 0, fy = 0;
  if (HasWindowFrame() && !window.IsBorderless()) {
    window.GetWindowFrameSize(fx, fy);
    // Falls back to assumed measures when the handler reports no frame, so that some room is still
    // kept free for it.
    if (fx <= 0 && fy <= 0) {
      fx = kUnknownFrameWidth;
      fy = kUnknownFrameHeight;
    }
  }
  uint32_t aw = 0, ah = 0, sw = 0, sh = 0, bits = 0;
  // If either query fails there is nothing to measure against, and the planned size stays.
  if (!window.GetDesktopWorkArea(aw, ah) || !window.GetDesktopResolution(sw, sh, bits)) return;
  int32_t w = window.m_WindowWidth, h = window.m_WindowHeight;
  // A window larger than the desktop itself is the full screen's case.
  if (int64_t{w} > int64_t{sw} || int64_t{h} > int64_t{sh}) return;
  // The frame is taken off the area, because the stored size covers only the inside of the window.
  // Copies are passed in, so the log line below can still show the old size.
  if (!FitWindowInArea(w, h, static_cast<int32_t>(aw) - fx, static_cast<int32_t>(ah) - fy)) return;
  KL3_LOG(MSG_COMMENT, "A ", window.m_WindowWidth, "x", window.m_WindowHeight, " window with its frame does not fit the ",
          aw, "x", ah, " work area; opening at ", w, "x", h);
  window.m_WindowWidth = w;
  window.m_WindowHeight = h;
}

// Settles window size and mode, then creates the graphics window. Each later rule can overrule an
// earlier one: saved or forced full screen, fit to the desktop, portrait limits, best display mode
// and finally a forced size. False ends the start-up, after a message to the player.
bool GameApp::SetupWindow() {
  WindowHandler& window = *m_WindowHandler;
  KL3_LOG(MSG_COMMENT, "Setting up window");
  if (StartsFullscreen()) m_FullScreen = true;
  // No window system makes a window larger than this; asking for one only fails the start.
  constexpr int32_t kLargestWindow = 16384;
  // An out-of-range value comes back as 0 and counts as not set: ForceWidth = 20000 is logged and
  // ignored. The size is forced only when both values are given.
  const int32_t forcedWidth = GetConfigIntInRange("ForceWidth", 0, 1, kLargestWindow);
  const int32_t forcedHeight = GetConfigIntInRange("ForceHeight", 0, 1, kLargestWindow);
  // A forced size is taken as it is, below.
  const bool forced =
      (window.m_ForcedWidth != 0 && window.m_ForcedHeight != 0) || (forcedWidth > 0 && forcedHeight > 0);
  if (!m_FullScreen && !forced && FitsWindowToWorkArea()) FitWindowToWorkArea();
  // A negative size is raised to 0 first, since the cast to unsigned would turn it into a huge
  // one.
  const uint32_t width = static_cast<uint32_t>(std::max(window.m_WindowWidth, 0));
  const uint32_t height = static_cast<uint32_t>(std::max(window.m_WindowHeight, 0));
  uint32_t sw = 0, sh = 0, bits = 0;
  window.GetDesktopResolution(sw, sh, bits);
  bool narrow = false;
  if (!m_FullScreen) {
    KL3_LOG(MSG_COMMENT, "Setting up windowed mode");
    if (!CanSupportWindowedMode(width, height, sw, sh, narrow)) {
      KL3_LOG(MSG_WARNING, "Computer unable to support windowed mode, resolution too low! Changing to fullscreen");
      m_FullScreen = true;
      // Remembered only when full screen is allowed. CheckDisplayRequests later turns it into a
      // warning and a saved full-screen choice.
      m_WindowTooBig = AllowsFullscreen();
    } else if (narrow) {
      NarrowWindow();
    }
  }
  // Comes after the tests above, so it also undoes a full screen that was saved or chosen because
  // the window did not fit.
  if (!AllowsFullscreen()) m_FullScreen = false;
  // A desktop taller than wide, such as 1080x1920, gets a window unless the renderer supports
  // portrait full screen. If a window does not fit either, no mode is left and the start fails.
  if (sw < sh && !Render().SupportsPortraitFullscreen()) {
    m_Portrait = true;
    m_FullScreen = false;
    if (!m_WindowTooBig) {
      if (!CanSupportWindowedMode(width, height, sw, sh, narrow)) {
        m_WindowTooBig = true;
      } else if (narrow) {
        NarrowWindow();
      }
    }
    if (m_WindowTooBig) {
      KL3_LOG(MSG_ERROR, "Resolution is too small to support portrait mode in both fullscreen and windowed modes");
      window.ShowMessageBox(u"", Text().GetString("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT"));
      return false;
    }
  }
  if (m_FullScreen) {
    int32_t w = window.m_WindowWidth, h = window.m_WindowHeight;
    // A wide desktop asks for the best wide mode, any other for the best 4:3 one.
    const bool found = window.m_DesktopWidescreen ? Render().GetBestWideScreenRes(w, h, true)
                                                  : Render().GetBest43ScreenRes(w, h, true);
    // Without a matching mode the planned window size is kept for full screen.
    if (found) {
      window.m_WindowWidth = w;
      window.m_WindowHeight = h;
    }
  }
  RefreshPixelOffsets(m_FullScreen);
  // The handler's own forced size goes before the one from the configuration, and both turn full
  // screen off.
  if (window.m_ForcedWidth != 0 && window.m_ForcedHeight != 0) {
    m_FullScreen = false;
    window.m_WindowWidth = window.m_ForcedWidth;
    window.m_WindowHeight = window.m_ForcedHeight;
  } else if (forcedWidth > 0 && forcedHeight > 0) {
    m_FullScreen = false;
    window.SetForcedSize(forcedWidth, forcedHeight);
    window.m_WindowWidth = forcedWidth;
    window.m_WindowHeight = forcedHeight;
  }
  bool created = Render().InitGraphicsWindow(window.m_WindowWidth, window.m_WindowHeight, m_FullScreen);
  // Only a failed full screen gets a second try, this time as a window of the reference size with
  // the screen offsets reset to 0.
  if (!created && m_FullScreen) {
    KL3_LOG(MSG_ERROR, "**** UNABLE TO START FULLSCREEN ****");
    KL3_LOG(MSG_ERROR, "**** Forcing windowed mode ****");
    m_FullScreen = false;
    // A desktop mode changed for full screen is put back before the fallback window is made.
    if (window.m_DesktopChanged) window.RestoreDesktopResolution();
    app::g_ScreenOffsetX = 0;
    app::g_ScreenOffsetY = 0;
    Render().SetPixelOffsets(0, 0);
    window.m_WindowWidth = window.GetReferenceWidth();
    window.m_WindowHeight = window.GetReferenceHeight();
    created = Render().InitGraphicsWindow(window.m_WindowWidth, window.m_WindowHeight, false);
  }
  if (!created) {
    KL3_LOG(MSG_ERROR, "Failed again. I'm giving up");
    // Flushed before the message box, which waits for the player, so the reason is written even if
    // the program is ended there.
    util::Logger::Instance().Flush(true);
    window.ShowMessageBox(u"Unable to init graphics",
                          u"We had a problem initializing the graphics system. It looks like we won't be able to "
                          u"start the game. ");
    return false;
  }
  Render().RegisterImageFormats();
  Render().SetRenderFlag(Render().GetGraphicsClass() >= 1);
  // Set only after the window exists. Tick, SleepWhileInactive and TryResume read this flag, so it
  // must name the mode really in use.
  window.m_Fullscreen = m_FullScreen;
  return true;
}

// Centres the game area in the window and publishes the result to the drawing code. It must run
// again whenever window size, mode or scale changes, and it also stores the mode passed in.
void GameApp::RefreshPixelOffsets(bool fullscreen) {
  if (!m_WindowHandler) return;
  m_FullScreen = fullscreen;
  WindowHandler& window = *m_WindowHandler;
  int32_t refWidth = window.GetReferenceWidth(), refHeight = window.GetReferenceHeight();
  const float scale = Render().GetGraphicsScale();
  // The reference size is scaled up to window pixels first. With a 1920x1080 window, a 1024x768
  // game and a scale of 1.25 the area is 1280x960, which leaves margins of 320 and 60.
  if (scale > 0.0f && scale != 1.0f) {
    refWidth = static_cast<int32_t>(static_cast<float>(refWidth) * scale);
    refHeight = static_cast<int32_t>(static_cast<float>(refHeight) * scale);
  }
  int32_t x = (window.m_WindowWidth - refWidth) / 2;
  int32_t y = (window.m_WindowHeight - refHeight) / 2;
  app::g_DrawScale = scale;
  // A scale of 0 would divide by nothing: the offsets then stay unscaled.
  if (scale > 0.0f) {
    // Turned back into unscaled game units: the margins 320 and 60 become 256 and 48.
    x = static_cast<int32_t>(static_cast<float>(x) / scale);
    y = static_cast<int32_t>(static_cast<float>(y) / scale);
  }
  // A negative offset means that the game area is taller than the window. It is logged once,
  // though this function may run many times.
  if (y < 0 && !m_SmallScreenLogged) {
    m_SmallScreenLogged = true;
    KL3_LOG(MSG_COMMENT, "Small screen detected; performing correction for ", window.m_WindowWidth, "x",
            window.m_WindowHeight, " on a ", refWidth, "x", refHeight, " game!!");
    KL3_LOG(MSG_COMMENT, "Final offsets result: ", x, ", ", y);
  }
  app::g_ScreenOffsetX = x;
  app::g_ScreenOffsetY = y;
  Render().SetPixelOffsets(x, y);
}

// Turns what SetupWindow found out into warnings and saved settings, once the game can show
// popups. Each flag is lowered after use, so a later call does not repeat it.
void GameApp::CheckDisplayRequests() {
  if (m_WindowTooBig) {
    QueueWarning(0);
    if (m_RMS) m_RMS->SetFullScreen(true);
    m_WindowTooBig = false;
  } else if (m_Portrait) {
    QueueWarning(1);
    if (m_RMS) m_RMS->SetFullScreen(false);
    m_Portrait = false;
  }
  if (WarnsWithoutSound() && !Audio().IsAudioReady()) QueueWarning(2);
  if (!DefersWarnings()) ShowNextWarning();
  // Ends the phase that Init opened.
  m_Initialising = false;
}

// Shows at most one warning per call and waits while any popup is up, so it has to be called again
// for the rest.
void GameApp::ShowNextWarning() {
  if (m_Warnings.empty() || GameFlow().IsAnyPopupShown()) return;
  const int32_t kind = m_Warnings.front();
  // Removed before the text is looked up, so a warning that is dropped for want of a text does not
  // block those behind it.
  m_Warnings.erase(m_Warnings.begin());
  const std::string key = GetWarningKey(kind);
  // The display and sound warnings show even without their text; the others are dropped.
  if (kind >= 3 && Text().GetString(key).empty()) return;
  GameFlow().StartPrompt("", key, "OK_TXT");
}

void GameApp::CreateDefaultStates() {
  // A reload keeps the old settings object, so it is replaced here when the states are made again.
  delete m_Settings;
  m_Settings = CreateSettings();
  if (m_Settings) m_Settings->Init();
  if (HasMainMenu()) {
    // A menu the game has registered itself is kept and only gets the callbacks.
    gameflow::GameState* menu = GameFlow().FindState("MainMenu");
    if (!menu) {
      menu = new gameflow::UIState(m_Camera, "ui/main_menu.ui");
      // A refused state must not be used any further; null makes the cast below fail and skips the
      // callbacks.
      if (!GameFlow().RegisterState("MainMenu", menu)) menu = nullptr;
    }
    // A state of the game's own making under that name takes no callbacks.
    if (auto* state = dynamic_cast<gameflow::UIState*>(menu)) {
      state->SetWidgetCallback("HIGHSCORE", [this](int32_t, int32_t) { GameFlow().ShowPopup("createprofile"); });
      if (m_Settings) {
        state->SetWidgetCallback("SETTINGS", [this](int32_t, int32_t) {
          // Looked up again at the click, because the settings object may have been replaced or
          // removed since the callback was set.
          if (m_Settings) m_Settings->Open();
        });
      }
      state->SetWidgetCallback("CHANGE_USER", [this](int32_t, int32_t) {
        if (m_Settings) m_Settings->ChangeUser();
      });
      state->SetWidgetCallback("QUIT_GAME", [this](int32_t a, int32_t b) {
        // The default confirmation opens only when OnQuitPressed returns false, that is, when the
        // game did not deal with the click itself.
        if (!OnQuitPressed(a, b) && m_Settings) m_Settings->ConfirmQuit();
      });
      state->SetWidgetCallback("ACHIEVEMENTS", [this](int32_t, int32_t) {
        if (m_Achievements) m_Achievements->OpenScreen();
      });
      state->SetWidgetCallback("MORE_GAMES", [this](int32_t, int32_t) { GameFlow().ShowGameLink(GetMoreGamesName()); });
    }
  }
  auto* credits = new gameflow::UIState(m_Camera, "scripts/credits.lua");
  if (GameFlow().RegisterState("credits", credits)) {
    // The credits are opened from the settings, which come back with the menu.
    credits->SetWidgetCallback("ReturnWidget", [this](int32_t, int32_t) {
      GameFlow().SwitchState("MainMenu", "");
      GameFlow().ShowPopup("Settings");
      // Comes after ShowPopup, because the refresh fills the settings only while their popup is on
      // screen.
      RefreshSettingsPopup();
    });
  }
  GameFlow().LoadGameLinkPanels();
}

// Gives processor time back while the game need not run. True tells the caller that it slept;
// without an application it returns false at once.
bool GameApp::SleepWhileInactive() {
  const GameApp* app = g_App;
  if (!app || !app->m_WindowHandler) return false;
  const WindowHandler& window = *app->m_WindowHandler;
  // A window without focus keeps running unless it is forced inactive; full screen stops as soon
  // as it loses focus or is minimised.
  if (window.m_ForcedInactive || (window.m_Fullscreen && (!window.m_HasFocus || window.m_Minimized))) {
    Sleep100();
    return true;
  }
  return false;
}

// Meant to be called repeatedly while suspended; each call waits 100 ms before it looks at the
// window again.
void GameApp::TryResume() {
  Sleep100();
  const WindowHandler& window = *m_WindowHandler;
  if (window.m_PausedWhileInactive) return;
  // A held Alt key counts as still switching between programs, so full screen does not resume in
  // the middle of Alt+Tab.
  if (window.m_Fullscreen && (!window.m_HasFocus || window.m_Minimized || input::IsAltDown())) return;
  OnResume();
}

// The window handler's requests.
bool GameApp::ReapplyFullscreenSetting() { return m_Settings && m_Settings->SetupFullscreenMode(); }
void GameApp::SetFocusReturnTime(float time) { GameFlow().SetFocusReturnTime(time); }
bool GameApp::HasGameState() { return GameFlow().GetCurrentState() != nullptr; }
// With no current state the answer is yes, so audio also comes back on focus before the first
// state exists. StatePausesOnFocusLoss has the same default.
bool GameApp::StateResumesAudioOnFocus() {
  gameflow::GameState* state = GameFlow().GetCurrentState();
  return !state || state->ResumesAudioOnFocus();
}
bool GameApp::StatePausesOnFocusLoss(bool fullscreen) {
  gameflow::GameState* state = GameFlow().GetCurrentState();
  return !state || state->PausesOnFocusLoss(fullscreen);
}
void GameApp::NotifyStateFocusGained() {
  if (gameflow::GameState* state = GameFlow().GetCurrentState()) state->OnGainFocus();
}
void GameApp::NotifyStateFocusLost() {
  if (gameflow::GameState* state = GameFlow().GetCurrentState()) state->OnLoseFocus();
}
bool GameApp::IsAudioPaused() { return Audio().IsAudioPaused(); }
void GameApp::PauseAudio() {
  Audio().SuspendVoiceOver(true);
  Audio().PauseAudio();
}
void GameApp::ResumeAudio() { Audio().ResumeAudio(); }
void GameApp::SwapAudioDevice(const std::string& deviceId) { Audio().SwapAudioDevice(deviceId); }
bool GameApp::IsGraphicsSwitchingWindow() { return Render().IsGraphicsSwitchingWindow(); }
bool GameApp::TestGraphicsCooperativeLevel() { return Render().TestGraphicsCooperativeLevel(); }
void GameApp::SetGraphicsWindowSize(int32_t width, int32_t height) { Render().SetGraphicsWindowSize(width, height); }
void GameApp::ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) {
  Render().ResetGraphicsDevice(width, height, fullscreen);
}
void GameApp::ReleaseGraphicsResources() { Render().ReleaseAllResources(); }
bool GameApp::GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  return Render().GetBestWideScreenRes(width, height, backBuffer);
}
bool GameApp::GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  return Render().GetBest43ScreenRes(width, height, backBuffer);
}
void GameApp::ForbidPortraitFullscreen() { Render().ForbidPortraitFullscreen(); }
bool GameApp::ShowQuitConfirmation(const std::u16string& messageKey) {
  return GameFlow().ShowQuitConfirmation(messageKey);
}

// The save store's requests.
std::string GameApp::GetSaveFolder() {
  // The configured folder wins and already ends in a slash, which LoadConfig adds. LoadConfig sets
  // it before the store is created, so the store can ask for it while loading.
  return m_ConfiguredSaveFolder.empty() ? m_WindowHandler->GetSaveFolder() : m_ConfiguredSaveFolder;
}
std::u16string GameApp::GetString(const std::string& key) { return Text().GetString(key); }
void GameApp::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  m_WindowHandler->ShowMessageBox(caption, text);
}
void GameApp::SetLanguageRules(const std::string& language) {
  Text().SetLanguageRules(language);
  // Told after the text rules have changed, so audio code that reads the language then finds the
  // new one.
  Audio().OnAudioLanguageChanged();
}
