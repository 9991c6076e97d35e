#pragma once
// The in-level pause menu: resume, restart, quit to the map.
// Until it is built it only keeps whether it shows.

#include <cstdint>

class KL3PauseUI {
 public:
  virtual ~KL3PauseUI() = default;
  virtual void Show() {
    m_Shown = true;
    ++m_ShowCount;
  }
  virtual void Close() { m_Shown = false; }
  bool IsShown() const { return m_Shown; }
  int32_t GetShowCount() const { return m_ShowCount; }

 protected:
  bool m_Shown = false;
  int32_t m_ShowCount = 0;
};
