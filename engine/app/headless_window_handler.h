#pragma once
// A window handler for running the program without a window: no window, no
// graphics device and no input. Frames run and are paced as with a window
// that keeps the focus; a close request (the program turns its stop signals
// into one) ends the window the way closing it would.

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/app/window_handler.h"

namespace app {
class AppCallbacks;
}

class HeadlessWindowHandler : public WindowHandler {
 public:
  HeadlessWindowHandler() = default;

  // The application hands itself over once it exists (null to detach).
  void SetAppCallbacks(app::AppCallbacks* app) { m_App = app; }
  // Safe to call from a signal handler; the next Tick acts on it.
  static void RequestClose() { s_CloseRequested = true; }

  bool InitWindow(const std::string& className, const std::string& title, int32_t, int32_t, int32_t width,
                  int32_t height) override;
  bool InitGraphics() override;
  bool OnSuspend() override;
  bool Tick(float frameTime) override;
  void OnResume() override {}
  bool OnGainFocus() override { return true; }
  bool OnLooseFocus() override { return true; }
  bool EndFrame() override;
  bool Minimize() override { return true; }
  bool Show() override { return true; }
  void SetFullscreenSize(int32_t width, int32_t height) override;
  void SetWindowedSize(int32_t width, int32_t height) override;
  std::string GetSystemLanguage() override;
  // $XDG_DATA_HOME (default ~/.local/share), the company's folder, then the
  // application's, created when missing; ends in '/'. Empty when it cannot be made.
  std::string GetSaveFolder() override;
  bool SetCursorFile(const std::string&) override { return false; }
  bool QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) override;
  bool SetResolution(int32_t, int32_t, int32_t) override { return false; }
  bool RestoreDesktopResolution() override { return true; }
  bool DetectWidescreenMode() override { return false; }

  // How long EndFrame sleeps; tests shorten it.
  int32_t m_ActiveSleepMs = 1;
  int32_t m_InactiveSleepMs = 100;

 private:
  app::AppCallbacks* m_App = nullptr;
  static inline std::atomic<bool> s_CloseRequested{false};
};
