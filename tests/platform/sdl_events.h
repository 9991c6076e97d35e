#pragma once
// Puts synthetic toolkit events on the queue, as the system would, so the
// window layer and the window procedure run on them unchanged.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testutil {

// At the end of the test that asked for headless video, the driver setting
// it found comes back and a toolkit started under it stops, so later tests of
// the same program open real windows again.
class DummyVideoRestorer : public testing::EmptyTestEventListener {
 public:
  void Arm() {
    if (m_Armed) return;
    m_Armed = true;
    const char* old = std::getenv("SDL_VIDEODRIVER");
    m_Had = old != nullptr;
    m_Old = old != nullptr ? old : "";
  }
  void OnTestEnd(const testing::TestInfo& /*info*/) override {
    if (!m_Armed) return;
    m_Armed = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (m_Had) setenv("SDL_VIDEODRIVER", m_Old.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }

 private:
  bool m_Armed = false;
  bool m_Had = false;
  std::string m_Old;
};

// Headless video for a test of the window layer, until the test ends; must
// run before the test first starts the toolkit.
inline void UseDummyVideo() {
  static DummyVideoRestorer* const restorer = [] {
    auto* listener = new DummyVideoRestorer();  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
  }();
  restorer->Arm();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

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
