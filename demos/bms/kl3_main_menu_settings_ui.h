#pragma once
// The settings screen opened from the menu and, in a level, with Escape.
// Until it is built it only keeps whether it shows.

#include <cstdint>

class KL3MainMenuSettingsUI {
 public:
  virtual ~KL3MainMenuSettingsUI() = default;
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
