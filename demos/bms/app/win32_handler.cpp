/*
 * Handles the Windows side of the game: it applies cursor files, brings up the DirectX 9 device on
 * the handler's window, releases it on suspend and finds the save folder. The graphics object gets
 * the native window and the device host before Init, so the window has to exist by then. A failed
 * device or save folder is reported to the player in a message box.
 */
#include "demos/bms/app/win32_handler.h"

#include "engine/app/game_app.h"
#include "engine/app/win32_functions.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/util/logger.h"

KL3Win32Handler::KL3Win32Handler() : m_DeviceHost(*this) {
  m_CursorFiles.m_OwnsValues = 1;
  m_CursorFiles.m_IgnoreCase = 1;
}

KL3Win32Handler::~KL3Win32Handler() { m_CursorFiles.Clear(); }

// A file is loaded on its first use and found in the map afterwards. A failed load is not
// remembered, so the next call tries the file again, and the cursor in use stays as it was.
bool KL3Win32Handler::SetCursorFile(const std::string& path) {
  platform::HardwareCursor* cursor = m_CursorFiles.Find(path);
  if (!cursor) {
    std::unique_ptr<platform::HardwareCursor> loaded = Win32Functions::LoadCursorFile(path);
    if (!loaded) return false;
    // Ownership passes to the map, which the constructor set to own its values, so the cursor
    // outlives this call.
    cursor = loaded.release();
    m_CursorFiles.Add(path, cursor);
  }
  platform::ApplyCursor(cursor);
  return true;
}

bool KL3Win32Handler::InitGraphics() {
  KL3_LOG(MSG_INIT, "DX9 found: trying to initialize!");
  // The only device the program makes.
  auto* graphics = dynamic_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
  if (graphics) {
    graphics->SetWindow(m_Window.GetNative());
    graphics->SetHost(&m_DeviceHost);
  }
  // The chain stops at the first failure, so InitWindow runs only after Init has succeeded. All
  // failures share one exit, which destroys the instance; graphics must not be used after that.
  if (!graphics || !graphics->Init() || !graphics->InitWindow(m_WindowWidth, m_WindowHeight, m_Fullscreen)) {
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

bool KL3Win32Handler::OnSuspend() {
  // Its drawing context needs the window to be released in; the device itself
  // stays until the shutdown deletes it.
  if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseDevice();
  return WindowHandlerWin32::OnSuspend();
}

// An empty path means failure. The player is told, with English texts if there is no application
// or its strings are empty, and the empty path is still returned, so the caller must handle it.
std::string KL3Win32Handler::GetSaveFolder() {
  const std::string folder = Win32Functions::GetSaveFolder(GetCompanyName(), GetName());
  if (!folder.empty()) return folder;
  OnLooseFocus();
  GameApp* app = GameApp::Instance();
  std::u16string caption = app ? app->GetString("SAVE_GAME_ERROR_HEADER") : std::u16string();
  std::u16string text = app ? app->GetString("SAVE_GAME_ERROR_MSG") : std::u16string();
  if (caption.empty()) caption = u"Savegame Error";
  if (text.empty()) text = u"Error creating savegame folder!";
  ShowMessageBox(caption, text);
  return folder;
}
