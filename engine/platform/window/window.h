#pragma once
// The single game window and its message queue. Each operation stands for one
// call the window handler makes of the windowing system; events come out as
// platform::WindowEvent records in the program's own terms.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/platform/system/toolkit_window.h"
#include "engine/platform/window/session_bus.h"
#include "engine/platform/window/window_event.h"

union SDL_Event;

namespace platform {

struct eDisplayChange {
  enum Val : int32_t { Successful, BadMode, Failed };
};

struct ScreenRect {
  int32_t m_Left = 0;
  int32_t m_Top = 0;
  int32_t m_Right = 0;
  int32_t m_Bottom = 0;
  int32_t Width() const { return m_Right - m_Left; }
  int32_t Height() const { return m_Bottom - m_Top; }
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Created hidden at (x, y) with the given client size; false with the reason
  // in LastError when the windowing system refuses.
  bool Create(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height, bool borderless);
  void Destroy();
  bool Exists() const { return m_Window != nullptr; }
  // The window for the graphics device to draw into; null without one.
  NativeWindow* GetNative() const { return FromToolkitWindow(m_Window); }

  void SetTitle(const std::string& utf8);
  // The window manager's icon from texels 0xAARRGGBB, row by row; false when
  // the toolkit refused them.
  bool SetIcon(const uint32_t* texels, int32_t width, int32_t height);
  void Show();
  void Hide();
  void Minimize();
  // Shown at its normal size (also out of the minimised state).
  void Restore();
  // Asks the window manager to raise the window and give it the keyboard.
  void BringToFront();

  bool IsMinimized() const { return m_Minimized; }
  // The window holds the keyboard focus.
  bool IsForeground() const { return m_Foreground; }

  // Caption and border on or off; false when the window system refused.
  bool SetBorderless(bool borderless);
  // Windowed: client size. Full screen: the display mode the window takes over.
  void SetClientSize(int32_t width, int32_t height);
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  // Switches the display to a mode of exactly that size while the window is in
  // full screen, and remembers it for the next switch to full screen.
  eDisplayChange::Val ChangeDisplayMode(int32_t width, int32_t height, int32_t bits);

  // Windowed: the client area in screen coordinates. Full screen: the bounds of
  // the window's display.
  bool GetClientRect(ScreenRect& out) const;
  // Total width and height of the decorations the window manager adds.
  void GetFrameSize(int32_t& width, int32_t& height) const;
  // The pointer in client pixels, while this window has the pointer focus.
  bool GetPointerPosition(int32_t& x, int32_t& y) const;
  // Keeps pointer events coming while buttons are held outside the window.
  void SetCapture(bool capture);
  // Queues a Close event, as if the user had closed the window.
  void PostClose();

  // The next event of the queue, then of the message bus; false when both are empty.
  bool PollEvent(WindowEvent& out);

  static std::string LastError();

 private:
  void Translate(const SDL_Event& ev);
  void TranslateKey(const SDL_Event& ev, bool down);
  void Push(const WindowEvent& ev) { m_Pending.push_back(ev); }

  SDL_Window* m_Window = nullptr;
  uint32_t m_WindowId = 0;
  bool m_Minimized = false;
  bool m_Foreground = false;
  std::deque<WindowEvent> m_Pending;
  // Sleep, lock and the screen saver, while the window exists.
  SessionBus m_Bus;
};

// GetKeyState's answer for a virtual-key code: held now, as far as the events
// taken from the queue tell. The side-specific codes (left/right Shift, Control,
// Alt) are kept apart from the generic ones.
bool IsKeyHeld(int32_t virtualKey);
// Puts a key press or release of a virtual-key code on the toolkit's queue,
// as the system would; the console's test switches type through it. False
// for a code without a toolkit key or before the toolkit's events run.
bool PostKey(int32_t virtualKey, bool down);

}  // namespace platform
