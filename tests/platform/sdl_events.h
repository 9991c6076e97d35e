#pragma once
// Puts synthetic toolkit events on the queue, as the system would, so the
// window layer and the window procedure run on them unchanged.

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace testutil {

// Headless video for every test of the window layer; must run before the
// layer first starts the toolkit.
inline void UseDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

inline void PushWindowEvent(uint8_t kind, int32_t data1 = 0, int32_t data2 = 0) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = kind;
  ev.window.data1 = data1;
  ev.window.data2 = data2;
  SDL_PushEvent(&ev);
}

inline void PushMotion(int32_t x, int32_t y) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = x;
  ev.motion.y = y;
  SDL_PushEvent(&ev);
}

// At the window's corner unless a place is given, as a button event is stamped.
inline void PushButton(uint8_t button, bool down, int32_t x = 0, int32_t y = 0) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = button;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

inline void PushWheel(int32_t y, bool flipped = false) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEWHEEL;
  ev.wheel.y = y;
  ev.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&ev);
}

inline void PushKey(SDL_Keycode sym, bool down, uint16_t mod = KMOD_NONE) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = sym;
  ev.key.keysym.mod = mod;
  SDL_PushEvent(&ev);
}

inline void PushText(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  std::strncpy(ev.text.text, utf8, sizeof(ev.text.text) - 1);
  SDL_PushEvent(&ev);
}

}  // namespace testutil
