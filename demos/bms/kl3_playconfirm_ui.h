#pragma once
// The level start screen the map opens for a picked level. Until the screen
// itself is built it only remembers which level it was opened for.

#include <cstdint>

class KL3PlayconfirmUI {
 public:
  void Init(int32_t levelID) {
    m_LevelID = levelID;
    m_Shown = true;
  }
  void Tick(float /*dt*/) {}
  void Close() { m_Shown = false; }

  bool IsShown() const { return m_Shown; }
  int32_t GetLevelID() const { return m_LevelID; }

 private:
  int32_t m_LevelID = 0;
  bool m_Shown = false;
};
