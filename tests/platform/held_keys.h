#pragma once
// Modifier keys held as the window layer sees them (input::IsCtrlDown and
// IsShiftDown read its state): a hidden window on the dummy video driver
// takes synthetic key events, and every key still held is let go at the end.

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "engine/platform/window/window.h"
#include "tests/platform/sdl_events.h"

namespace testutil {

class HeldKeys {
 public:
  HeldKeys() = default;
  ~HeldKeys() {
    if (!m_Open) return;
    for (SDL_Keycode sym : std::set<SDL_Keycode>(m_Held)) Hold(sym, false);
    m_Window.Destroy();
  }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

  void Hold(SDL_Keycode sym, bool down) {
    if (!m_Open) {
      UseDummyVideo();
      ASSERT_TRUE(m_Window.Create("held keys", 0, 0, 200, 100, false)) << platform::Window::LastError();
      m_Open = true;
    }
    PushKey(sym, down);
    platform::WindowEvent ev;
    while (m_Window.PollEvent(ev)) {
    }
    if (down)
      m_Held.insert(sym);
    else
      m_Held.erase(sym);
  }

 private:
  platform::Window m_Window;
  bool m_Open = false;
  std::set<SDL_Keycode> m_Held;
};

}  // namespace testutil
