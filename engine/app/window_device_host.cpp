/*
 * Answers the graphics device's questions from the window handler's stored fields and passes its
 * requests on. Requests go to the handler itself, to its AppCallbacks or to GameApp, and those for
 * an application that does not exist are dropped.
 */
#include "engine/app/window_device_host.h"

#include "engine/app/game_app.h"
#include "engine/app/window_handler_win32.h"
#include "engine/util/utf8.h"

void WindowDeviceHost::GetClientSize(int32_t* width, int32_t* height) {
  *width = m_Handler.m_WindowWidth;
  *height = m_Handler.m_WindowHeight;
}
int32_t WindowDeviceHost::GetGameWidth() { return m_Handler.GetReferenceWidth(); }
int32_t WindowDeviceHost::GetGameHeight() { return m_Handler.GetReferenceHeight(); }
// The stored desktop size, not a fresh query, so it stays the same while the game runs in another
// display mode.
void WindowDeviceHost::GetDesktopSize(int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(m_Handler.m_DesktopWidth);
  *height = static_cast<int32_t>(m_Handler.m_DesktopHeight);
}
void WindowDeviceHost::GetWindowScale(float* x, float* y) {
  *x = m_Handler.m_ScaleX;
  *y = m_Handler.m_ScaleY;
}
bool WindowDeviceHost::IsPausedInBackground() { return m_Handler.m_PausedWhileInactive; }
// Goes through the handler's virtual IsActive, so the device also sees the window as inactive
// during a mode switch or a pending orientation change.
bool WindowDeviceHost::IsActive() { return m_Handler.IsActive(); }
bool WindowDeviceHost::IsMinimised() { return m_Handler.m_Minimized; }
bool WindowDeviceHost::IsBorderless() { return m_Handler.IsBorderless(); }
bool WindowDeviceHost::IsWidescreen() { return m_Handler.m_DesktopWidescreen; }
bool WindowDeviceHost::IsWideResolutionChosen() { return m_Handler.m_WidescreenModeChosen; }
// The flag steers the handler too: while it is set, losing focus in full screen does not restore
// the desktop resolution.
void WindowDeviceHost::SetWideResolutionChosen(bool chosen) { m_Handler.m_WidescreenModeChosen = chosen; }
bool WindowDeviceHost::IsWideAspectAtStart() { return m_Handler.m_WindowAspectUnusual; }
bool WindowDeviceHost::StartedPortrait() { return m_Handler.m_PortraitAtStart; }
bool WindowDeviceHost::IsPortrait() { return m_Handler.m_Portrait; }
// OnSuspend does more than end the window: it also releases the device and requests that the
// program quit.
void WindowDeviceHost::DestroyWindow() { m_Handler.OnSuspend(); }
// The device is about to be made again: nothing made by the old one may be used after it.
void WindowDeviceHost::ReleaseAllResources() {
  if (app::AppCallbacks* app = m_Handler.GetAppCallbacks()) app->ReleaseGraphicsResources();
}
void WindowDeviceHost::RefreshPixelOffsets(bool fullscreen) {
  if (app::AppCallbacks* app = m_Handler.GetAppCallbacks()) app->RefreshPixelOffsets(fullscreen);
}
void WindowDeviceHost::AddWarning(int32_t code) {
  if (GameApp* app = GameApp::Instance()) app->QueueWarning(code);
}
void WindowDeviceHost::ShowMessage(const char* title, const char* text) {
  m_Handler.ShowMessageBox(util::Utf8ToWide(title), util::Utf8ToWide(text));
}
