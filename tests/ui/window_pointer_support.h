#pragma once
// Hands the window layer's pointer and wheel events to the program's mouse, with pixel
// positions of a window of the given size turned into screen units.

#include "engine/input/mouse.h"
#include "engine/platform/window/window.h"

namespace widgettest {

inline void PumpPointer(platform::Window& window, int32_t width, int32_t height) {
  input::Mouse& mouse = input::Mouse::Instance();
  platform::WindowEvent ev;
  while (window.PollEvent(ev)) {
    switch (ev.m_Kind) {
      case platform::eWindowEvent::MouseMove:
        mouse.OnMouseMove(math::Vec2(float(ev.m_X) / float(width), float(ev.m_Y) / float(height)), 0);
        break;
      case platform::eWindowEvent::MouseButtonDown: mouse.OnMousePress(ev.m_Button, 0); break;
      case platform::eWindowEvent::MouseButtonUp: mouse.OnMouseRelease(ev.m_Button, 0); break;
      case platform::eWindowEvent::MouseWheel: mouse.OnMouseWheel(ev.m_WheelDelta, 0); break;
      default: break;
    }
  }
}

}  // namespace widgettest
