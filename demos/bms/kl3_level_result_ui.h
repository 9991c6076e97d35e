#pragma once
// The level result screen after a won or lost level.
// Until it is built it only keeps whether it shows.

#include <cstdint>

class KL3LevelResultUI {
 public:
  virtual ~KL3LevelResultUI() = default;
  // Victory or defeat; the last one shown is kept.
  virtual void Show(bool victory) {
    m_Victory = victory;
    m_Shown = true;
    ++m_ShowCount;
  }
  bool WasVictory() const { return m_Victory; }
  // Settled: shown and no longer sliding in.
  bool IsSettled() const { return m_Shown; }
  virtual void Close() { m_Shown = false; }
  bool IsShown() const { return m_Shown; }
  int32_t GetShowCount() const { return m_ShowCount; }

 protected:
  bool m_Shown = false;
  int32_t m_ShowCount = 0;
  bool m_Victory = false;
};
