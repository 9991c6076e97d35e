#pragma once
// The out-of-turns dialog: buy more turns, or give up the level.
// Until it is built it only keeps whether it shows.

#include <cstdint>

class KL3ExtendUI {
 public:
  virtual ~KL3ExtendUI() = default;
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
