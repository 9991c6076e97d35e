#pragma once
// The common part of the in-level screens that are not built yet: they only
// keep whether they show and how often they were opened.

#include <cstdint>

class KL3ShownScreen {
 public:
  virtual ~KL3ShownScreen() = default;
  virtual void Show() {
    m_Shown = true;
    ++m_ShowCount;
  }
  virtual void Close() { m_Shown = false; }
  bool IsShown() const { return m_Shown; }
  int32_t GetShowCount() const { return m_ShowCount; }

 private:
  bool m_Shown = false;
  int32_t m_ShowCount = 0;
};
