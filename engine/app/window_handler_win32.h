#pragma once
// The window handler on the desktop's windowing system: the single game
// window, its message pump and window procedure (which turn window events into
// the program's input), focus, sleep and lock handling, display modes, and the
// default-audio-device notification, the graphics device over the window, the
// user folder and the cursor files. A game's handler adds its names and icon.

#include <cstdint>
#include <string>

#include "engine/app/window_device_host.h"
#include "engine/app/window_handler.h"
#include "engine/input/window_link.h"
#include "engine/num/named_set.h"
#include "engine/platform/system/instance_lock.h"
#include "engine/platform/window/cursor.h"
#include "engine/platform/window/window.h"

namespace app {
class AppCallbacks;
}

class WindowHandlerWin32 : public WindowHandler {
 public:
  WindowHandlerWin32();
  ~WindowHandlerWin32() override;

  // The application object hands itself over once it exists (null to detach).
  void SetAppCallbacks(app::AppCallbacks* app) { m_App = app; }
  app::AppCallbacks* GetAppCallbacks() const { return m_App; }

  bool InitWindow(const std::string& className, const std::string& title, int32_t, int32_t, int32_t width,
                  int32_t height) override;
  // The one-copy lock of the class name in the user folder, taken before any
  // file there is opened (InitWindow takes it otherwise). False when another
  // copy holds it: that copy is asked to come to the front, and standard error
  // says why this one ends.
  bool ClaimInstance(const std::string& className);
  // The one graphics device, over this window. On failure the player is told
  // (when there is a display to tell them on), the device is gone and the
  // start-up ends.
  bool InitGraphics() override;
  // Ends the window for good; the graphics device lets go of what it holds in
  // the window first.
  bool OnSuspend() override;
  bool Tick(float frameTime) override;
  void OnResume() override;
  bool OnGainFocus() override;
  bool OnLooseFocus() override;
  bool EndFrame() override;
  void GetWindowFrameSize(int32_t& width, int32_t& height) override;
  bool Minimize() override;
  bool Show() override;
  bool Restore() override;
  void SetFullscreenSize(int32_t width, int32_t height) override;
  void SetWindowedSize(int32_t width, int32_t height) override;
  void SwitchBorderlessWindow(bool borderless) override;
  bool IsBorderless() override { return m_Borderless; }
  bool CanSwitchBorderless(bool current) override { return true; }
  std::string GetSystemLanguage() override;
  // The company's folder and in it the game's, under the user's data folder;
  // empty when it cannot be made, after telling the player.
  std::string GetSaveFolder() override;
  // Loads the cursor file once (later calls with the same path, case
  // ignored, reuse it) and makes it the pointer's. A file that does not load
  // leaves the pointer as it is and answers false.
  bool SetCursorFile(const std::string& path) override;
  bool QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) override;
  bool GetDesktopWorkArea(uint32_t& width, uint32_t& height) override;
  bool SetResolution(int32_t width, int32_t height, int32_t bits) override;
  bool RestoreDesktopResolution() override;
  bool DetectWidescreenMode() override;
  void GetVisibleArea(float& x0, float& y0, float& x1, float& y1) override;
  bool IsActive() override;
  float GetRefreshRate() override;
  void SetTitle(const std::u16string& title) override;
  void SetTitle(const std::string& utf8) override;
  void OpenLink(const std::string& text) override;
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override;
  bool SetWallpaper(const std::string& path, std::string& shownPath) override;
  bool ReadPointerPosition(float& x, float& y) override;

  // Whether the desktop turned since the last look; keeps the portrait flag.
  bool CheckOrientation();
  void UpdateWindowOrientation();
  // Client pixels to game-area units (0..1 across the game area, letterbox
  // and pillarbox bars outside it).
  void GetNormalizedMousePosition(int32_t pixelX, int32_t pixelY, float& x, float& y);
  // Everything the window says happened, one event at a time.
  void WindowProc(const platform::WindowEvent& ev);

  // The handler the window procedure reaches; null while there is none.
  static WindowHandlerWin32* GetCurrent() { return s_Current; }

  platform::Window m_Window;
  bool m_Borderless = false;
  bool m_WakeOnInput = false;
  bool m_MouseTracking = false;
  bool m_ModeSwitch = false;
  bool m_LostFocusBeforeLock = false;
  bool m_RestorePending = false;
  bool m_DesktopRestored = true;
  float m_RestoreTimer = 0.0f;
  int32_t m_RestoreTries = 0;
  int32_t m_GameModeWidth = 0;
  int32_t m_GameModeHeight = 0;
  // The window as it was when the full screen took over: its client size and
  // the game size it was made for (0 while it never was).
  int32_t m_WindowedWidth = 0;
  int32_t m_WindowedHeight = 0;
  int32_t m_WindowedReferenceWidth = 0;
  int32_t m_WindowedReferenceHeight = 0;
  uint32_t m_MouseButtons = 0;  // bit i: button i held
  bool m_SizeMove = false;
  bool m_OrientationPending = false;
  bool m_AudioDevicePending = false;
  std::string m_AudioDeviceId;
  platform::ScreenRect m_ClientRect;

 protected:
  // The screen size right now and the display change; tests stand in for the display here.
  virtual bool GetScreenMetrics(int32_t& width, int32_t& height);
  virtual platform::eDisplayChange::Val ChangeDisplaySettings(int32_t width, int32_t height, int32_t bits);

  app::AppCallbacks* m_App = nullptr;

 private:
  void UpdateClientRect();
  void ApplyIcon();
  void ReportSystemError();
  void ModeSwitch();
  void ButtonDown(int32_t button);
  void ButtonUp(int32_t button);
  void ReleaseAllButtons();
  void OnMouseMove(int32_t x, int32_t y);
  // The pointer moved to a button event's place first, where that differs.
  void FollowButtonEvent(const platform::WindowEvent& ev);
  void OnSysKeyDown(const platform::WindowEvent& ev);

  // What input reads of this window while it is the current one.
  class InputLink : public input::WindowLink {
   public:
    explicit InputLink(WindowHandler& handler) : m_Handler(handler) {}
    bool IsPausedWhileInactive() override { return m_Handler.m_PausedWhileInactive; }
    bool ReadFocusedPointer(float& x, float& y) override {
      return m_Handler.HasFocus() && m_Handler.ReadPointerPosition(x, y);
    }

   private:
    WindowHandler& m_Handler;
  };

  // The window procedure and input both follow the current handler.
  static void SetCurrent(WindowHandlerWin32* handler);

  platform::InstanceLock m_InstanceLock;
  bool m_InstanceClaimed = false;
  InputLink m_InputLink{*this};
  WindowDeviceHost m_DeviceHost{*this};
  // The cursors SetCursorFile loaded, by path; owned.
  num::NamedSet<platform::HardwareCursor*> m_CursorFiles;
  static WindowHandlerWin32* s_Current;
};
