#pragma once
// The program's link to the windowing system, independent of the system: the
// window's sizes, the desktop mode, focus and activity flags and the title,
// and the operations the rest of the program calls. WindowHandlerWin32 runs it.

#include <cstdint>
#include <string>

class WindowHandler {
 public:
  WindowHandler() = default;
  virtual ~WindowHandler() = default;
  WindowHandler(const WindowHandler&) = delete;
  WindowHandler& operator=(const WindowHandler&) = delete;

  virtual std::string GetDeviceName() { return "unknown"; }
  // Class name, title, two unused values, client width and height.
  virtual bool InitWindow(const std::string& className, const std::string& title, int32_t, int32_t,
                          int32_t width, int32_t height) = 0;
  virtual bool InitGraphics() = 0;
  // Ends the window for good; the program stops after the current frame.
  virtual bool OnSuspend() = 0;
  // The frame's window work, at the start of every frame.
  virtual bool Tick(float frameTime) = 0;
  // Resets the graphics device to the window size and mode.
  virtual void OnResume() = 0;
  virtual bool OnGainFocus() = 0;
  virtual bool OnLooseFocus() = 0;
  virtual bool EndFrame() = 0;
  virtual bool ReleaseResources() { return true; }
  virtual void AfterDeviceCreated() { SetTitle(m_Title); }
  virtual void GetWindowFrameSize(int32_t& width, int32_t& height) {}
  virtual bool Minimize() = 0;
  virtual bool Show() = 0;
  virtual bool Restore() { return Show(); }
  virtual void SetFullscreenSize(int32_t width, int32_t height) = 0;
  virtual void SetWindowedSize(int32_t width, int32_t height) = 0;
  virtual void SwitchBorderlessWindow(bool borderless) {}
  virtual bool AllowsMultipleInstances() { return false; }
  virtual bool IsBorderless() { return false; }
  virtual bool CanSwitchBorderless(bool current) { return false; }
  virtual std::string GetSystemLanguage() = 0;
  virtual std::string GetSaveFolder() = 0;
  virtual std::string GetCompanyName() { return "vendrel"; }
  virtual std::string GetDocumentsFolderName() { return std::string(); }
  virtual void SetName(const std::string& name) { m_Name = name; }
  virtual bool SetCursorFile(const std::string& path) = 0;
  // The two-letter code of the system language.
  virtual std::string GetLanguageISO6391();
  // The desktop mode found at start-up.
  virtual bool GetDesktopResolution(uint32_t& width, uint32_t& height, uint32_t& bits);
  // The area a window may cover; the whole desktop unless the handler knows better.
  virtual bool GetDesktopWorkArea(uint32_t& width, uint32_t& height);
  // The desktop mode right now.
  virtual bool QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) = 0;
  virtual bool SetResolution(int32_t width, int32_t height, int32_t bits) = 0;
  virtual bool RestoreDesktopResolution() = 0;
  virtual bool DetectWidescreenMode() = 0;
  // The part of the game area that is on the screen, in game-area units.
  virtual void GetVisibleArea(float& x0, float& y0, float& x1, float& y1);
  virtual bool IsActive();
  virtual float GetRefreshRate() { return m_RefreshRate; }
  virtual void SetTitle(const std::u16string& title);
  virtual void SetTitle(const std::string& utf8);
  virtual int32_t GetReferenceWidth() { return m_ReferenceWidth; }
  virtual int32_t GetReferenceHeight() { return m_ReferenceHeight; }
  virtual void SetForcedSize(int32_t width, int32_t height);
  virtual bool AllowsDisplayChange() { return true; }
  // Neither the keyboard nor the mouse has been touched for longer than that.
  virtual bool IsIdleFor(float seconds);
  virtual void OpenLink(const std::string& text) {}
  virtual void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {}
  // Shows the image as the desktop wallpaper; shownPath receives the path to
  // tell the player. False when the wallpaper did not change.
  virtual bool SetWallpaper(const std::string& path, std::string& shownPath) { return false; }
  virtual std::string GetOSName() { return "UNKNOWN"; }
  // The content's picture the window shows as its icon; empty leaves the
  // desktop's own.
  virtual std::string GetIcon() { return {}; }
  virtual std::u16string GetQuitMessageKey() { return u"QUIT_YES_NO"; }
  virtual std::string GetName() { return m_Name; }
  virtual bool ConfirmsQuit() { return false; }
  virtual bool ShouldFitWindowToDesktop() { return false; }
  // Shrinks a window that does not fit the desktop; false when nothing changed.
  virtual bool FitWindowToDesktop(int32_t& width, int32_t& height, int32_t desktopWidth, int32_t desktopHeight);
  virtual bool HasWindowFrame() { return !IsBorderless(); }
  virtual bool HasFocus() { return m_HasFocus; }
  virtual bool UsesBackBufferRes() { return true; }
  virtual void OnQuitConfirmed(int32_t, int32_t) { OnSuspend(); }
  // The pointer's position in game-area units, clamped to 0..1, while the
  // window has the focus and the pointer can be read.
  virtual bool ReadPointerPosition(float& x, float& y) { return false; }

  // Read and written directly by the application and the graphics device.
  std::string m_Name;
  std::string m_ClassName;
  std::string m_Title;  // UTF-8
  int32_t m_WindowWidth = 0;
  int32_t m_WindowHeight = 0;
  int32_t m_ReferenceWidth = 0;
  int32_t m_ReferenceHeight = 0;
  uint32_t m_DesktopWidth = 0;
  uint32_t m_DesktopHeight = 0;
  uint32_t m_DesktopBits = 0;
  int32_t m_ForcedWidth = 0;
  int32_t m_ForcedHeight = 0;
  float m_ScaleX = 1.0f;
  float m_ScaleY = 1.0f;
  int32_t m_WindowX = 0;
  int32_t m_WindowY = 0;
  bool m_PausedWhileInactive = false;
  bool m_QuitRequested = false;
  // The run ends on a fault (the program's exit code is then not 0).
  bool m_EndsOnFault = false;
  void QuitOnFault() {
    m_QuitRequested = true;
    m_EndsOnFault = true;
  }
  bool m_Fullscreen = false;
  bool m_DesktopWidescreen = false;
  bool m_WidescreenModeChosen = false;
  bool m_DesktopChanged = false;
  bool m_WindowAspectUnusual = false;
  bool m_Portrait = false;
  bool m_PortraitAtStart = false;
  bool m_HasFocus = false;
  bool m_Minimized = false;
  bool m_ForcedInactive = false;
  float m_MouseX = 0.0f;  // game-area units
  float m_MouseY = 0.0f;
  int32_t m_MousePixelX = 0;
  int32_t m_MousePixelY = 0;
  bool m_MouseInside = true;
  float m_RefreshRate = 60.0f;
};

// The handler whose window receives the messages; none before it is made and
// after its window has ended.
WindowHandler* GetActiveWindowHandler();
