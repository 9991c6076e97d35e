/*
 * Runs the game's window: creates it, turns its events into input and focus changes, and switches
 * between windowed and full-screen modes. Tick drains the event queue into WindowProc, then
 * compares the focus with the last frame's and calls OnGainFocus or OnLooseFocus. Work that should
 * not happen inside an event, such as an orientation change or an audio device swap, is flagged
 * there and done by Tick. Size changes go through SetFullscreenSize or SetWindowedSize, which set
 * the fields that ModeSwitch then applies to window and device. OnSuspend ends the window and
 * requests the quit.
 */
#include "engine/app/window_handler_win32.h"

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/app_callbacks.h"
#include "engine/app/game_app.h"
#include "engine/app/screen_offsets.h"
#include "engine/app/win32_functions.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/screen_metrics.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/platform/system/open_url.h"
#include "engine/platform/window/desktop.h"
#include "engine/platform/window/display.h"
#include "engine/platform/window/driver_warm_up.h"
#include "engine/render/display_rules.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/disk.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

WindowHandlerWin32* WindowHandlerWin32::s_Current = nullptr;

WindowHandler* GetActiveWindowHandler() { return WindowHandlerWin32::GetCurrent(); }

// The input system's link follows the current handler, so it is detached in the same step and
// cannot outlast the handler it points into.
void WindowHandlerWin32::SetCurrent(WindowHandlerWin32* handler) {
  s_Current = handler;
  input::SetWindowLink(handler ? &handler->m_InputLink : nullptr);
}

namespace {

// Returns null for results without a name here; SetResolution then logs only its general failure
// line.
const char* DisplayChangeName(platform::eDisplayChange::Val result) {
  switch (result) {
    case platform::eDisplayChange::BadMode: return "DISP_CHANGE_BADMODE";
    case platform::eDisplayChange::Failed: return "DISP_CHANGE_FAILED";
    default: return nullptr;
  }
}

void SleepMilliseconds(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Detecting the desktop mode here fills the desktop size and the portrait flags before InitWindow
// needs them.
WindowHandlerWin32::WindowHandlerWin32() {
  SetCurrent(this);
  m_Fullscreen = false;
  m_DesktopWidescreen = DetectWidescreenMode();
  m_CursorFiles.m_OwnsValues = 1;
  m_CursorFiles.m_IgnoreCase = 1;
}

WindowHandlerWin32::~WindowHandlerWin32() {
  m_CursorFiles.Clear();
  // OnSuspend may already have cleared the current handler, or another one may have taken its
  // place; that one must stay registered.
  if (s_Current == this) SetCurrent(nullptr);
}

// The instance check comes first, so a second copy ends before it makes a window. The desktop mode
// is read next because both the fitting and the centring depend on it, and the centring uses the
// size that the fitting may have changed.
bool WindowHandlerWin32::InitWindow(const std::string& className, const std::string& title, int32_t, int32_t,
                                    int32_t width, int32_t height) {
  m_Title = title;
  m_ClassName = className;
  KL3_LOG(MSG_COMMENT, "Starting up application ", className);

  if (!AllowsMultipleInstances() && !m_InstanceClaimed && !ClaimInstance(className)) return false;

  uint32_t desktopWidth = 0;
  uint32_t desktopHeight = 0;
  uint32_t desktopBits = 0;
  // If the query fails, the values found by the constructor stay in use.
  if (QueryDesktopMode(desktopWidth, desktopHeight, desktopBits)) {
    m_DesktopWidth = desktopWidth;
    m_DesktopHeight = desktopHeight;
    m_DesktopBits = desktopBits;
  }
  if (ShouldFitWindowToDesktop()) {
    FitWindowToDesktop(width, height, static_cast<int32_t>(m_DesktopWidth), static_cast<int32_t>(m_DesktopHeight));
  }

  int32_t x = 0;
  int32_t y = 0;
  CenterOnDesktop(static_cast<int32_t>(m_DesktopWidth), static_cast<int32_t>(m_DesktopHeight), width, height, x, y);
  // The client size and the game's reference size start out equal; forced sizes and full screen
  // can make them differ later.
  m_WindowWidth = m_ReferenceWidth = width;
  m_WindowHeight = m_ReferenceHeight = height;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  m_WindowAspectUnusual = IsUnusualAspect(aspect);

  if (width > 0 && height > 0) math::SetScreenMetrics(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  if (m_App) m_App->SetGraphicsWindowSize(width, height);

  // The window manager adds the frame around the client area itself.
  if (!m_Window.Create(title, x, y, width, height, IsBorderless())) {
    KL3_LOG(MSG_FATAL, "Unable to create window!");
    ReportSystemError();
    return false;
  }
  KL3_LOG(MSG_COMMENT, "Window created");
  ApplyIcon();
  UpdateClientRect();
  return true;
}

bool WindowHandlerWin32::ClaimInstance(const std::string& className) {
  // Set before the outcome is known, so InitWindow asks for the lock at most once per handler.
  m_InstanceClaimed = true;
  const std::string folder = GetSaveFolder();
  // The lock file lives in the save folder, so without one there is nothing to lock and the game
  // starts anyway.
  if (folder.empty()) {
    KL3_LOG(MSG_WARNING, "No user folder: other running copies are not looked for");
    return true;
  }
  if (m_InstanceLock.Acquire(folder + "/" + className + ".lock")) return true;
  KL3_LOG(MSG_FATAL, "Already one instance of game running!");
  const bool asked = m_InstanceLock.SignalOwner();
  // This copy opens no log (it would be the running copy's): standard error tells.
  std::fprintf(stderr, "Another copy of the game is running on the user folder %s; %s This one ends.\n",
               folder.c_str(),
               asked ? "it was asked to bring its window to the front." : "it could not be asked to come to the front.");
  return false;
}

// The icon is optional: every failure ends in a warning and start-up goes on. Only the two 32-bit
// formats are accepted, because the texels are copied as whole uint32_t values.
void WindowHandlerWin32::ApplyIcon() {
  const std::string path = GetIcon();
  if (path.empty()) return;
  util::MemoryReader file;
  gpu::DecodedImage image;
  const bool read = vfs::VFS::Instance().GetFile(path, file) &&
                    gpu::DecodeImage(file.m_Data, file.m_Size, path, &image) && !image.m_Levels.empty() &&
                    (image.m_Format == gpu::eImageFormat::A8R8G8B8 || image.m_Format == gpu::eImageFormat::X8R8G8B8);
  if (!read) {
    KL3_LOG(MSG_WARNING, "The window icon ", path, " could not be read; the desktop's own stays");
    return;
  }
  const gpu::ImageLevel& level = image.m_Levels[0];
  // Copied because the alpha may be filled in below; only the first, largest level is used.
  std::vector<uint32_t> texels(level.Texels(), level.Texels() + size_t(level.m_Width) * level.m_Height);
  // A picture without alpha is opaque.
  if (image.m_Format == gpu::eImageFormat::X8R8G8B8) {
    // Sets the top byte and keeps the colour: 0x00FF8040 becomes 0xFFFF8040.
    for (uint32_t& t : texels) t |= 0xFF000000u;
  }
  if (!m_Window.SetIcon(texels.data(), static_cast<int32_t>(level.m_Width), static_cast<int32_t>(level.m_Height))) {
    KL3_LOG(MSG_WARNING, "The window icon could not be set: ", platform::Window::LastError());
  }
}

void WindowHandlerWin32::ReportSystemError() {
  const std::string text = platform::Window::LastError();
  if (text.empty()) return;
  const std::string line = "Windows Error: " + text;
  KL3_LOG(MSG_ERROR, line);
  platform::ShowMessageBox(line, text, platform::eMessageIcon::Information);
}

// Success requires the device object, its Init and its window set-up, tried in that order and
// stopping at the first failure. A failure destroys the graphics instance before the message box
// appears.
bool WindowHandlerWin32::InitGraphics() {
  KL3_LOG(MSG_INIT, "DX9 found: trying to initialize!");
  // The only device the program makes.
  auto* graphics = dynamic_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
  if (graphics) {
    // The window and the host are handed over before Init, so the device has both from its first
    // step.
    graphics->SetWindow(m_Window.GetNative());
    graphics->SetHost(&m_DeviceHost);
  }
  const bool made = graphics && graphics->Init() && graphics->InitWindow(m_WindowWidth, m_WindowHeight, m_Fullscreen);
  // Runs whether or not the device was made, so the warm-up also ends on the failure path.
  platform::EndDriverWarmUp();
  if (!made) {
    KL3_LOG(MSG_ERROR, "DirectX9 failed to initialized!");
    Graphics::DestroyInstance();
    KL3_LOG(MSG_ERROR, "Failed to initialize graphics system");
    ShowMessageBox(u"Failed to init graphics. Exiting",
                   u"Unable to initialize graphics. Is DX9 installed? If it's not, you can download the latest from "
                   u"your graphics card maker's website.");
    return false;
  }
  KL3_LOG(MSG_INIT, "DirectX9 initialized successfully!");
  GameApp* app = GameApp::Instance();
  if (app && app->GetConfigBool("DisableRenderTargets", false)) {
    graphics->SetRenderTargetsDisabled(true);
    KL3_LOG(MSG_COMMENT, "Disabling the use of render targets via config!!");
  }
  return true;
}

bool WindowHandlerWin32::OnSuspend() {
  // Its drawing context needs the window to be released in; the device itself
  // stays until the shutdown deletes it.
  if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseDevice();
  // The window goes only after the device has been released. Clearing the current handler then
  // stops Tick from passing on events still in the queue.
  m_Window.Destroy();
  if (s_Current == this) SetCurrent(nullptr);
  m_PausedWhileInactive = true;
  m_QuitRequested = true;
  return true;
}

// The order matters: events come first because they can change the flags that decide the focus. A
// focus change ends the Tick early, so a pending orientation change or resolution restore waits
// for a later frame.
bool WindowHandlerWin32::Tick(float frameTime) {
  // A later copy of the program asked for this window.
  if (platform::InstanceLock::TakeRaiseRequest() && m_Window.Exists()) {
    KL3_LOG(MSG_COMMENT, "A later copy of the game asked for this window: it comes to the front");
    m_Window.Restore();
    m_Window.BringToFront();
  }

  if (m_AudioDevicePending) {
    // Done outside the event loop, and once per frame at most: if several device changes arrive
    // together, only the last id is used.
    if (m_App) m_App->SwapAudioDevice(m_AudioDeviceId);
    m_AudioDevicePending = false;
  }

  platform::WindowEvent ev;
  while (m_Window.PollEvent(ev)) {
    // Checked for every event, because a close event handled in this loop can end the window and
    // clear the current handler.
    if (s_Current) s_Current->WindowProc(ev);
  }

  m_Minimized = Win32Functions::IsMinimised(&m_Window);
  // After the monitor went dark the focus waits for the next input, which
  // wakes it in the window procedure.
  const bool focus =
      !m_WakeOnInput && !m_Minimized && !m_ForcedInactive && m_Window.Exists() && m_Window.IsForeground();
  const bool hadFocus = m_HasFocus;
  // Stored before the callbacks run, so code called from them already sees the new state.
  m_HasFocus = focus;
  if (focus && !hadFocus) {
    KL3_LOG(MSG_COMMENT, "GAIN_FOCUS in WindowHandlerWin32::Tick");
    OnGainFocus();
    return true;
  }
  if (!focus && hadFocus) {
    KL3_LOG(MSG_COMMENT, "LOST_FOCUS in WindowHandlerWin32::Tick");
    OnLooseFocus();
    return true;
  }

  // An orientation change goes first; the restore timer does not run down in that frame.
  if (m_OrientationPending) {
    UpdateWindowOrientation();
  } else if (m_RestorePending) {
    m_RestoreTimer -= frameTime;
    if (m_RestoreTimer < 0.0f) {
      KL3_LOG(MSG_COMMENT, "HasFocus = ", m_HasFocus ? 1 : 0);
      ++m_RestoreTries;
      KL3_LOG(MSG_COMMENT, "Try to restore resolution after sleep/lock #", m_RestoreTries);
      // Repeats the focus-loss handling, which is what minimises the window and restores the
      // desktop resolution.
      OnLooseFocus();
      // Tries stop once the desktop is restored or after the sixth one, when the counter reaches
      // 6. Until then the next try comes about 0.3 seconds later, and IsActive stays false
      // throughout.
      if (m_DesktopRestored || m_RestoreTries > 5) m_RestorePending = false;
      else m_RestoreTimer = 0.3f;
    }
  }
  return true;
}

// Sleeping 100 ms holds an unfocused, pausing game to fewer than ten frames a second; otherwise
// each frame gives up about 1 ms. The flag set here is what the graphics device reads as being
// paused in the background.
bool WindowHandlerWin32::EndFrame() {
  if (!m_HasFocus && m_App && m_App->PausesWhenInactive()) {
    SleepMilliseconds(100);
    m_PausedWhileInactive = true;
  } else {
    SleepMilliseconds(1);
    m_PausedWhileInactive = false;
  }
  return true;
}

// Reached from Tick when the window comes to the front and from WindowProc when input wakes it
// after the monitor was off.
bool WindowHandlerWin32::OnGainFocus() {
  KL3_LOG(MSG_WARNING, "GAINED FOCUS");
  if (m_App) {
    m_App->SetFocusReturnTime(util::FrameTimer::Instance().m_TotalTime);
    const bool state = m_App->HasGameState();
    // Paused audio resumes unless a game state exists that does not want it back on focus; such a
    // state keeps it paused.
    if (m_App->IsAudioPaused() && !(state && !m_App->StateResumesAudioOnFocus())) m_App->ResumeAudio();
    if (state) m_App->NotifyStateFocusGained();
  }
  // Needed for the wake-up path, where Tick has not set it: the event that woke the window then
  // passes the focus checks in WindowProc.
  m_HasFocus = true;
  m_WakeOnInput = false;
  if (m_Fullscreen) {
    // Returns to the mode that OnLooseFocus saved when it restored the desktop, before the window
    // is shown again. Zero sizes mean nothing was saved.
    if (m_GameModeWidth != 0 && m_GameModeHeight != 0) {
      SetResolution(m_GameModeWidth, m_GameModeHeight, static_cast<int32_t>(m_DesktopBits));
    }
    m_Window.Restore();
    m_Window.BringToFront();
    if (m_App && !m_App->TestGraphicsCooperativeLevel()) {
      KL3_LOG(MSG_COMMENT, "Device is no longer valid after regaining focus... reset will occur later");
    }
  }
  // Cleared so that a saved mode is used for one return only.
  m_GameModeWidth = m_GameModeHeight = 0;
  return true;
}

// Does not change m_HasFocus; callers other than Tick must clear it themselves, or Tick would
// report the same loss again.
bool WindowHandlerWin32::OnLooseFocus() {
  // A borderless window stays as it is behind other windows.
  if (IsBorderless()) return true;
  if (m_App) {
    const bool state = m_App->HasGameState();
    if (!state || m_App->StatePausesOnFocusLoss(m_Fullscreen)) m_App->PauseAudio();
    if (state) m_App->NotifyStateFocusLost();
  }
  // A mode switch hides the window, which can itself take the focus away. Minimising here would
  // interfere with the switch.
  if (m_ModeSwitch || (m_App && m_App->IsGraphicsSwitchingWindow())) return true;
  // The desktop mode is put back only if this handler changed it. During sleep or a locked session
  // m_ForcedInactive holds this back, and the unlock event may schedule it for later.
  if (m_DesktopWidescreen && m_Fullscreen && !m_WidescreenModeChosen && m_DesktopChanged && !m_ForcedInactive) {
    KL3_LOG(MSG_COMMENT, "Resolution was changed. Restoring...");
    // Remembers the game's mode while it is still active, so OnGainFocus can set it again.
    GetScreenMetrics(m_GameModeWidth, m_GameModeHeight);
    m_Window.Minimize();
    m_DesktopRestored = RestoreDesktopResolution();
    return true;
  }
  if (m_Fullscreen && !m_ForcedInactive) m_Window.Minimize();
  return true;
}

// Adds the handler's passing states to the base test, so the game counts as inactive while its
// window is being moved, switched or restored.
bool WindowHandlerWin32::IsActive() {
  if (m_OrientationPending || m_SizeMove || m_ModeSwitch || m_RestorePending) return false;
  return WindowHandler::IsActive();
}

void WindowHandlerWin32::OnResume() {
  if (m_App) m_App->ResetGraphicsDevice(m_WindowWidth, m_WindowHeight, m_Fullscreen);
}

void WindowHandlerWin32::GetWindowFrameSize(int32_t& width, int32_t& height) {
  if (m_Borderless) {
    width = height = 0;
    return;
  }
  m_Window.GetFrameSize(width, height);
}

bool WindowHandlerWin32::Minimize() {
  m_Window.Minimize();
  return true;
}

bool WindowHandlerWin32::Show() {
  m_Window.Show();
  return true;
}

bool WindowHandlerWin32::Restore() {
  m_Window.Restore();
  m_Window.BringToFront();
  return true;
}

// The fields must already hold the wanted mode and size. The window is hidden while it changes,
// the device is reset to match it, and only then is it shown again.
void WindowHandlerWin32::ModeSwitch() {
  // The former value is put back at the end, so a nested call does not clear the flag for the
  // outer one.
  const bool was = m_ModeSwitch;
  m_ModeSwitch = true;
  m_Window.Hide();
  // The window itself changes here; the device reset that follows only has to
  // match it.
  if (m_Fullscreen) {
    // The display mode changes before the window goes full screen, so the window covers the new
    // mode.
    m_Window.ChangeDisplayMode(m_WindowWidth, m_WindowHeight, static_cast<int32_t>(m_DesktopBits));
    m_Window.SetFullscreen(true);
  } else {
    // Full screen is left first, so the border and client size are set on an ordinary window.
    m_Window.SetFullscreen(false);
    m_Window.SetBorderless(m_Borderless);
    m_Window.SetClientSize(m_WindowWidth, m_WindowHeight);
  }
  OnResume();
  m_Window.Show();
  m_ModeSwitch = was;
}

void WindowHandlerWin32::SetFullscreenSize(int32_t width, int32_t height) {
  // Saved only when coming from windowed mode; a change from one full-screen size to another would
  // otherwise overwrite the window to return to.
  if (!m_Fullscreen) {
    m_WindowedWidth = m_WindowWidth;
    m_WindowedHeight = m_WindowHeight;
    m_WindowedReferenceWidth = m_ReferenceWidth;
    m_WindowedReferenceHeight = m_ReferenceHeight;
  }
  if (m_App) {
    int32_t w = width;
    int32_t h = height;
    // The requested size is only a wish: the application picks a mode near it for the desktop's
    // shape. If it finds none, or if neither case applies, the window keeps its current size.
    if (m_DesktopWidescreen) {
      if (m_App->GetBestWideScreenRes(w, h, UsesBackBufferRes())) {
        m_WindowWidth = w;
        m_WindowHeight = h;
      }
    } else if (m_WindowAspectUnusual) {
      if (m_App->GetBest43ScreenRes(w, h, true)) {
        m_WindowWidth = w;
        m_WindowHeight = h;
      }
    }
    m_App->RefreshPixelOffsets(m_App->IsFullscreen());
  }
  m_Fullscreen = true;
  ModeSwitch();
}

void WindowHandlerWin32::SetWindowedSize(int32_t width, int32_t height) {
  int32_t w = width;
  int32_t h = height;
  // A forced size applies to the window only; the reference size below still takes the requested
  // one. Both sides must be set for it to count.
  if (m_ForcedWidth != 0 && m_ForcedHeight != 0) {
    w = m_ForcedWidth;
    h = m_ForcedHeight;
  } else {
    app::g_ScreenOffsetX = 0;
    // Back from the full screen for the same game: the window it left, which
    // may differ from the game's size (given at start-up, or fitted to the desktop).
    if (m_Fullscreen && m_WindowedWidth > 0 && m_WindowedHeight > 0 && width == m_WindowedReferenceWidth &&
        height == m_WindowedReferenceHeight) {
      // For example, a window of 800x600 was left while the reference size was 1024x768. Asking
      // for 1024x768 again brings back the 800x600 window, while any other size is taken as given.
      w = m_WindowedWidth;
      h = m_WindowedHeight;
    }
  }
  app::g_ScreenOffsetY = 0;
  m_WindowWidth = w;
  m_WindowHeight = h;
  m_ReferenceWidth = width;
  m_ReferenceHeight = height;
  if (m_App) m_App->SetGraphicsWindowSize(w, h);
  // Cleared only now, because the test above needs to know whether full screen is being left.
  m_Fullscreen = false;
  ModeSwitch();
}

void WindowHandlerWin32::SwitchBorderlessWindow(bool borderless) {
  if (m_Fullscreen) {
    // Takes effect with the next switch to windowed mode.
    m_Borderless = borderless;
    return;
  }
  if (borderless == m_Borderless) return;
  m_Borderless = borderless;
  if (!m_Window.SetBorderless(borderless)) {
    KL3_LOG(MSG_ERROR, "Unable to setup draw style : !", platform::Window::LastError());
  }
  // Changing the border can alter the client area, so the current size is applied again, with a
  // device reset to match.
  SetWindowedSize(m_WindowWidth, m_WindowHeight);
}

std::string WindowHandlerWin32::GetSystemLanguage() {
  std::string language = "english";
  // The low ten bits of a Windows language identifier hold the primary language and the rest the
  // region: 0x0407 (Germany) and 0x0807 (Switzerland) both give 7, German.
  switch (platform::GetUserDefaultUILanguage() & 0x3FF) {
    case 4: language = "chinese"; break;
    case 7: language = "german"; break;
    case 9: language = "english"; break;
    case 10: language = "spanish"; break;
    case 12: language = "french"; break;
    case 16: language = "italian"; break;
    case 17: language = "japanese"; break;
    case 18: language = "korean"; break;
    case 19: language = "dutch"; break;
    case 22: language = "portuguese"; break;
    case 25: language = "russian"; break;
    case 29: language = "swedish"; break;
    default:
      if (m_App) language = m_App->GetDefaultLanguage();
      break;
  }
  // A language without a file in the game falls back to the default one, so the result can be used
  // for loading text.
  if (m_App && !util::FileExists(m_App->GetLanguageFilePath(language))) language = m_App->GetDefaultLanguage();
  return language;
}

std::string WindowHandlerWin32::GetSaveFolder() {
  const std::string folder = Win32Functions::GetSaveFolder(GetCompanyName(), GetName());
  if (!folder.empty()) return folder;
  // Pauses the audio and, in full screen, minimises the window, so the message box is not hidden
  // behind it.
  OnLooseFocus();
  GameApp* app = GameApp::Instance();
  std::u16string caption = app ? app->GetString("SAVE_GAME_ERROR_HEADER") : std::u16string();
  std::u16string text = app ? app->GetString("SAVE_GAME_ERROR_MSG") : std::u16string();
  // The built-in texts cover a failure that comes before the application or its string table is
  // ready.
  if (caption.empty()) caption = u"Savegame Error";
  if (text.empty()) text = u"Error creating savegame folder!";
  ShowMessageBox(caption, text);
  // Empty at this point, and callers must expect that; ClaimInstance does and skips the lock.
  return folder;
}

// Loaded cursors are kept by path, so each file is read once. A failed load is not remembered and
// is tried again on the next call.
bool WindowHandlerWin32::SetCursorFile(const std::string& path) {
  platform::HardwareCursor* cursor = m_CursorFiles.Find(path);
  if (!cursor) {
    std::unique_ptr<platform::HardwareCursor> loaded = Win32Functions::LoadCursorFile(path);
    if (!loaded) return false;
    // Ownership passes to the set, which deletes its values.
    cursor = loaded.release();
    m_CursorFiles.Add(path, cursor);
  }
  platform::ApplyCursor(cursor);
  return true;
}

// Leaves the outputs untouched on failure, so callers give them starting values first.
bool WindowHandlerWin32::QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) {
  platform::DisplayMode mode;
  if (!platform::GetDesktopMode(mode)) return false;
  width = mode.m_Width;
  height = mode.m_Height;
  bits = mode.m_Bits;
  return true;
}

bool WindowHandlerWin32::GetDesktopWorkArea(uint32_t& width, uint32_t& height) {
  int32_t w = 0, h = 0;
  if (!platform::GetWorkArea(w, h)) return WindowHandler::GetDesktopWorkArea(width, height);
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(h);
  return true;
}

bool WindowHandlerWin32::GetScreenMetrics(int32_t& width, int32_t& height) {
  return platform::GetScreenSize(width, height);
}

platform::eDisplayChange::Val WindowHandlerWin32::ChangeDisplaySettings(int32_t width, int32_t height, int32_t bits) {
  return m_Window.ChangeDisplayMode(width, height, bits);
}

bool WindowHandlerWin32::SetResolution(int32_t width, int32_t height, int32_t bits) {
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  GetScreenMetrics(screenWidth, screenHeight);
  // Done before the comparison, so a size given for the other orientation is not taken for a
  // change of mode.
  MatchOrientation(width, height, screenWidth, screenHeight);
  // Already in this mode: success without touching the display or m_DesktopChanged. The colour
  // depth is not compared.
  if (screenWidth == width && screenHeight == height) return true;
  const platform::eDisplayChange::Val result = ChangeDisplaySettings(width, height, bits);
  if (result == platform::eDisplayChange::Successful) {
    KL3_LOG(MSG_COMMENT, "Successfully switched desktop resolution to ", width, " x ", height);
    // Measured against the stored desktop mode, not the previous one: with a 1920x1080 desktop,
    // going to 1280x720 sets the flag and going back clears it. OnLooseFocus relies on this to
    // know whether there is anything to restore.
    m_DesktopChanged = static_cast<uint32_t>(width) != m_DesktopWidth ||
                       static_cast<uint32_t>(height) != m_DesktopHeight || static_cast<uint32_t>(bits) != m_DesktopBits;
    return true;
  }
  if (const char* name = DisplayChangeName(result)) KL3_LOG(MSG_WARNING, name);
  KL3_LOG(MSG_WARNING, "Failed to change desktop resolution to ", width, " x ", height, " x ", bits);
  return false;
}

bool WindowHandlerWin32::RestoreDesktopResolution() {
  int32_t width = static_cast<int32_t>(m_DesktopWidth);
  int32_t height = static_cast<int32_t>(m_DesktopHeight);
  // If the screen has been turned since start-up, the stored sides are exchanged: 1920x1080 is
  // restored as 1080x1920.
  if (m_Portrait != m_PortraitAtStart) std::swap(width, height);
  return SetResolution(width, height, static_cast<int32_t>(m_DesktopBits));
}

bool WindowHandlerWin32::DetectWidescreenMode() {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 0;
  // A failed query leaves zeros, which are stored as the desktop mode and count as landscape.
  QueryDesktopMode(width, height, bits);
  m_DesktopWidth = width;
  m_DesktopHeight = height;
  m_DesktopBits = bits;
  KL3_LOG(MSG_INIT, "Using base system resolution: ", width, " x ", height, " x ", bits);
  m_Portrait = m_PortraitAtStart = width < height;
  if (m_Portrait) KL3_LOG(MSG_INIT, "Portrait mode Detected !");
  if (IsWidescreenDesktop(width, height)) {
    KL3_LOG(MSG_INIT, "Wide screen Detected !");
    return true;
  }
  KL3_LOG(MSG_INIT, "Regular screen Detected !");
  return false;
}

// Compares with the last known orientation, not the one at start-up, and stores the new one, so a
// repeated event for the same orientation reports no change. A square desktop counts as landscape.
bool WindowHandlerWin32::CheckOrientation() {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bits = 0;
  QueryDesktopMode(width, height, bits);
  const bool portrait = width < height;
  const bool changed = portrait != m_Portrait;
  m_Portrait = portrait;
  return changed;
}

void WindowHandlerWin32::UpdateWindowOrientation() {
  KL3_LOG(MSG_COMMENT, "Updating window orientation...");
  // Cleared before any work, since IsActive stays false while it is set and the early returns
  // below must not leave it behind.
  m_OrientationPending = false;
  if (m_QuitRequested || (m_App && m_App->IsShuttingDown())) return;
  if (m_Fullscreen) {
    if (m_App) {
      m_App->ForbidPortraitFullscreen();
      m_App->ReapplyFullscreenSetting();
    }
    return;
  }
  // The window is always laid out in landscape, whichever way the screen turned: 720x1280 becomes
  // 1280x720.
  SetWindowedSize(std::max(m_WindowWidth, m_WindowHeight), std::min(m_WindowWidth, m_WindowHeight));
}

// A negative offset means part of the game area lies beyond the screen edge, equally on both
// sides. With an offset of -64 and a render width of 1280, x0 is 0.05 and x1 is 0.95; zero or
// positive offsets leave the full range of 0 to 1.
void WindowHandlerWin32::GetVisibleArea(float& x0, float& y0, float& x1, float& y1) {
  const math::ScreenMetrics& render = math::GetScreenMetrics();
  const float perPixelX = render.m_Width > 0 ? 1.0f / static_cast<float>(render.m_Width) : 0.0f;
  const float perPixelY = render.m_Height > 0 ? 1.0f / static_cast<float>(render.m_Height) : 0.0f;
  x0 = app::g_ScreenOffsetX < 0 ? -static_cast<float>(app::g_ScreenOffsetX) * perPixelX : 0.0f;
  y0 = app::g_ScreenOffsetY < 0 ? -static_cast<float>(app::g_ScreenOffsetY) * perPixelY : 0.0f;
  x1 = 1.0f - x0;
  y1 = 1.0f - y0;
}

// Asks for the current mode on each call and falls back to the stored rate when the system reports
// none.
float WindowHandlerWin32::GetRefreshRate() {
  platform::DisplayMode mode;
  if (platform::GetDesktopMode(mode) && mode.m_RefreshRate > 0.0f) return mode.m_RefreshRate;
  return m_RefreshRate;
}

void WindowHandlerWin32::SetTitle(const std::u16string& title) { SetTitle(util::WideToUtf8(title)); }

void WindowHandlerWin32::SetTitle(const std::string& utf8) {
  // Kept as well as shown, because AfterDeviceCreated sets the title again from this field.
  m_Title = utf8;
  m_Window.SetTitle(utf8);
}

void WindowHandlerWin32::OpenLink(const std::string& text) { platform::OpenUrl(text); }

void WindowHandlerWin32::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  Win32Functions::ShowMessage(caption, text);
}

bool WindowHandlerWin32::SetWallpaper(const std::string& path, std::string& shownPath) {
  return Win32Functions::SetWallpaper(this, path, shownPath);
}

void WindowHandlerWin32::UpdateClientRect() {
  // On failure the last known rectangle and position stay in use.
  if (!m_Window.GetClientRect(m_ClientRect)) return;
  m_WindowX = m_ClientRect.m_Left;
  m_WindowY = m_ClientRect.m_Top;
}

// The result is not clamped: values outside 0 to 1 mean the pointer is off the game area, which
// OnMouseMove needs to know.
void WindowHandlerWin32::GetNormalizedMousePosition(int32_t pixelX, int32_t pixelY, float& x, float& y) {
  UpdateClientRect();
  // At least 1, so an empty client area does not divide by zero.
  const float width = static_cast<float>(std::max(1, m_ClientRect.Width()));
  const float height = static_cast<float>(std::max(1, m_ClientRect.Height()));
  x = static_cast<float>(pixelX) / width;
  y = static_cast<float>(pixelY) / height;
  if (app::g_ScreenOffsetX != 0 || app::g_ScreenOffsetY != 0) {
    const float s = app::g_DrawScale;
    // The bar's share of the window, taken off both sides. With a width of 1000, an offset of 100
    // and a draw scale of 1, hx is 0.1: pixel 100 maps to 0, 500 to 0.5 and 900 to 1.
    const float hx = s * static_cast<float>(app::g_ScreenOffsetX) / width;
    const float hy = s * static_cast<float>(app::g_ScreenOffsetY) / height;
    // Bars as wide as half the window would leave no game area to map to.
    if (1.0f - 2.0f * hx > 0.0f) x = (x - hx) / (1.0f - 2.0f * hx);
    if (1.0f - 2.0f * hy > 0.0f) y = (y - hy) / (1.0f - 2.0f * hy);
  }
}

bool WindowHandlerWin32::ReadPointerPosition(float& x, float& y) {
  int32_t px = 0;
  int32_t py = 0;
  if (!m_Window.GetPointerPosition(px, py)) return false;
  GetNormalizedMousePosition(px, py, x, y);
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  return true;
}

// One bit per held button. The first press captures the mouse, so a drag that leaves the window
// still delivers its release.
void WindowHandlerWin32::ButtonDown(int32_t button) {
  const bool none = m_MouseButtons == 0;
  m_MouseButtons |= 1u << button;
  if (none) m_Window.SetCapture(true);
  input::Mouse::Instance().OnMousePress(button, 0);
}

void WindowHandlerWin32::ButtonUp(int32_t button) {
  const bool any = m_MouseButtons != 0;
  m_MouseButtons &= ~(1u << button);
  input::Mouse::Instance().OnMouseRelease(button, 0);
  // The capture ends with the last held button, not the first one released. A release without a
  // known press leaves it alone.
  if (any && m_MouseButtons == 0) m_Window.SetCapture(false);
}

// Losing the capture means later releases may not arrive, so each held button is released here.
// After an ordinary ButtonUp the mask is already empty and nothing is sent twice.
void WindowHandlerWin32::ReleaseAllButtons() {
  if (!m_Window.Exists() || m_MouseButtons == 0) return;
  const uint32_t held = m_MouseButtons;
  // Emptied before the releases are reported, so the handler's state is already settled when they
  // arrive. A mask of 5 releases buttons 0 and 2.
  m_MouseButtons = 0;
  for (int32_t b = 0; b < 3; ++b) {
    if (held & (1u << b)) input::Mouse::Instance().OnMouseRelease(b, 0);
  }
}

void WindowHandlerWin32::OnMouseMove(int32_t x, int32_t y) {
  const bool wasInside = m_MouseInside;
  m_MousePixelX = x;
  m_MousePixelY = y;
  m_MouseInside = true;
  GetNormalizedMousePosition(x, y, m_MouseX, m_MouseY);
  // The edges 0 and 1 still count as inside. A pointer over the bars around the game area is
  // outside even though it is within the window, and its position is held at the nearest edge.
  if (m_MouseX < 0.0f || m_MouseX > 1.0f || m_MouseY < 0.0f || m_MouseY > 1.0f) {
    m_MouseInside = false;
    m_MouseX = std::clamp(m_MouseX, 0.0f, 1.0f);
    m_MouseY = std::clamp(m_MouseY, 0.0f, 1.0f);
  }
  input::Mouse& mouse = input::Mouse::Instance();
  // The move is reported before any enter or leave, so those find the mouse at its new position.
  mouse.OnMouseMove(math::Vec2(m_MouseX, m_MouseY), 0);
  if (m_MouseInside && !wasInside) mouse.OnMouseEnter(0);
  if (!m_MouseInside && wasInside) mouse.OnMouseLeave(0);
  // The window layer reports every leave by itself; nothing to request.
  if (m_MouseInside) m_MouseTracking = true;
}

void WindowHandlerWin32::FollowButtonEvent(const platform::WindowEvent& ev) {
  // A button event says where it happened: a press that comes before the
  // motion that led there (or with none at all) lands where the pointer is.
  if (ev.m_X != m_MousePixelX || ev.m_Y != m_MousePixelY) OnMouseMove(ev.m_X, ev.m_Y);
}

// Handles keys that arrive as system keys; those not listed are dropped and do not reach the
// keyboard.
void WindowHandlerWin32::OnSysKeyDown(const platform::WindowEvent& ev) {
  switch (ev.m_Key) {
    case input::kKeyAlt:
      // Alt alone opens no menu here.
      break;
    case input::kKeyReturn:
      if (input::IsAltDown() && m_App) m_App->ToggleFullscreen();
      break;
    case input::kKeyF10:
      // Windows treats F10 as a system key; it is passed on here so the game receives it like any
      // other key.
      if (HasFocus()) input::Keyboard::Instance().KeyDown(input::kKeyF10);
      break;
    case input::kKeyF4:
      // Posts a close request instead of ending the window here, so it takes the same path as the
      // close button, with any quit confirmation.
      if (HasFocus()) m_Window.PostClose();
      break;
    default:
      break;
  }
}

void WindowHandlerWin32::WindowProc(const platform::WindowEvent& ev) {
  using platform::eWindowEvent;
  // Comes before the switch, so the event that wakes the window is also handled as input below.
  if (m_WakeOnInput) {
    const bool wakes = ev.m_Kind == eWindowEvent::MouseMove || ev.m_Kind == eWindowEvent::MouseWheel ||
                       ev.m_Kind == eWindowEvent::KeyDown ||
                       (ev.m_Kind == eWindowEvent::MouseButtonDown && (ev.m_Button == 0 || ev.m_Button == 2));
    if (wakes) OnGainFocus();
  }
  input::Keyboard& keyboard = input::Keyboard::Instance();
  switch (ev.m_Kind) {
    case eWindowEvent::Size:
      m_Minimized = ev.m_SizeKind == platform::eSizeKind::Minimized;
      if (ev.m_SizeKind != platform::eSizeKind::Restored && ev.m_SizeKind != platform::eSizeKind::Maximized &&
          (ev.m_X > 0 || ev.m_Y > 0) && m_App) {
        m_App->SetGraphicsWindowSize(ev.m_X, ev.m_Y);
      }
      break;
    case eWindowEvent::Close:
      if (ConfirmsQuit()) {
        // The window ends directly when there is no application or the confirmation could not be
        // shown, so a close request is not lost.
        if (!m_App || !m_App->ShowQuitConfirmation(GetQuitMessageKey())) OnSuspend();
      } else {
        OnQuitConfirmed(8, 0);
      }
      break;
    case eWindowEvent::OrientationChanged:
      if (CheckOrientation()) {
        KL3_LOG(MSG_COMMENT, "Orientation has changed!!");
        // Only flagged: the window is resized by Tick, after the event loop.
        m_OrientationPending = true;
      }
      break;
    case eWindowEvent::MouseLeave: {
      const bool wasInside = m_MouseInside;
      m_MouseInside = false;
      m_MouseTracking = false;
      if (wasInside) input::Mouse::Instance().OnMouseLeave(0);
      break;
    }
    case eWindowEvent::KeyDown:
      if (HasFocus()) keyboard.KeyDown(ev.m_Key);
      break;
    case eWindowEvent::KeyUp:
      if (HasFocus()) keyboard.KeyUp(ev.m_Key);
      break;
    case eWindowEvent::Char:
      if (HasFocus()) keyboard.CharEntered(ev.m_Key);
      break;
    case eWindowEvent::SysKeyDown:
      OnSysKeyDown(ev);
      break;
    case eWindowEvent::SysKeyUp:
      // Every release goes to the keyboard: a key pressed before Alt and let go
      // while Alt is held must not stay down. A key the keyboard never saw go
      // down sends nothing.
      if (HasFocus()) keyboard.KeyUp(ev.m_Key);
      break;
    case eWindowEvent::MonitorPowerOff:
      if (m_App && m_App->IsFullscreen()) break;  // refused in full screen
      if (HasFocus()) {
        KL3_LOG(MSG_WARNING, "SCREENSAVER\\SLEEP STARTS. LOST_FOCUS");
        OnLooseFocus();
        // Cleared here so Tick does not report the loss a second time. m_WakeOnInput then keeps
        // Tick from taking the focus back while the window is still in front.
        m_HasFocus = false;
        m_WakeOnInput = true;
      }
      break;
    case eWindowEvent::MouseMove:
      OnMouseMove(ev.m_X, ev.m_Y);
      break;
    case eWindowEvent::MouseButtonDown:
      if (!HasFocus()) break;
      FollowButtonEvent(ev);
      ButtonDown(ev.m_Button);
      break;
    case eWindowEvent::MouseButtonUp:
      if (!HasFocus()) break;
      FollowButtonEvent(ev);
      ButtonUp(ev.m_Button);
      break;
    case eWindowEvent::MouseWheel:
      if (HasFocus()) input::Mouse::Instance().OnMouseWheel(ev.m_WheelDelta, 0);
      break;
    case eWindowEvent::CaptureLost:
      ReleaseAllButtons();
      break;
    case eWindowEvent::PowerSuspend:
      // Set before OnLooseFocus, which then pauses the audio but neither minimises the window nor
      // changes the resolution. Tick gives no focus until the flag is cleared.
      m_ForcedInactive = true;
      if (HasFocus()) {
        KL3_LOG(MSG_WARNING, "LOST_FOCUS from PBT_APMSUSPEND");
        OnLooseFocus();
        m_HasFocus = false;
      }
      KL3_LOG(MSG_WARNING, "SLEEP MODE START");
      break;
    case eWindowEvent::PowerResume:
      m_ForcedInactive = false;
      KL3_LOG(MSG_WARNING, "SLEEP MODE END");
      break;
    case eWindowEvent::SessionLock:
      KL3_LOG(MSG_WARNING, "WTS_SESSION_LOCK");
      m_ForcedInactive = true;
      // Worked out before the focus is cleared below: true only when a full-screen game had
      // already lost the focus and the desktop resolution was not yet back.
      m_LostFocusBeforeLock = !m_HasFocus && m_Fullscreen && !m_DesktopRestored;
      if (m_LostFocusBeforeLock) KL3_LOG(MSG_WARNING, "Lost focus before lock, try to restore resolution later");
      if (HasFocus()) {
        KL3_LOG(MSG_WARNING, "LOST_FOCUS due to WTS_SESSION_LOCK");
        OnLooseFocus();
        m_HasFocus = false;
      }
      break;
    case eWindowEvent::SessionUnlock:
      m_ForcedInactive = false;
      KL3_LOG(MSG_WARNING, "WTS_SESSION_UNLOCK");
      m_RestoreTimer = 0.1f;
      // The first restore attempt follows about 0.1 seconds after the unlock, and only if the lock
      // event found one was needed.
      m_RestorePending = m_LostFocusBeforeLock;
      m_RestoreTries = 0;
      if (m_RestorePending) KL3_LOG(MSG_WARNING, "Try to restore resolution now");
      break;
    case eWindowEvent::AudioDeviceChanged:
      // Handed to the audio device at the start of the next Tick.
      m_AudioDeviceId = ev.m_DeviceId;
      KL3_LOG(MSG_COMMENT, "Default device changed to ", m_AudioDeviceId);
      m_AudioDevicePending = true;
      break;
  }
}
