#pragma once
// A window link whose answers a test sets, installed for its own lifetime.

#include "engine/input/window_link.h"

namespace inputtest {

class FakeWindow : public input::WindowLink {
 public:
  FakeWindow() { input::SetWindowLink(this); }
  ~FakeWindow() { input::SetWindowLink(nullptr); }
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;

  bool IsPausedWhileInactive() override { return m_Paused; }
  bool ReadFocusedPointer(float& x, float& y) override {
    if (!m_Focused) return false;
    x = m_X;
    y = m_Y;
    return true;
  }

  bool m_Paused = false;
  bool m_Focused = false;
  float m_X = 0.0f;
  float m_Y = 0.0f;
};

}  // namespace inputtest
