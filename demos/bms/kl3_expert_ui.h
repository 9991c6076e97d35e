#pragma once
// The expert levels screen. Until it is built it only remembers the level it
// was last opened at (0 for none preselected).

#include <cstdint>

class KL3ExpertUI {
 public:
  void Show(int32_t levelID) {
    m_LevelID = levelID;
    ++m_ShowCount;
  }
  int32_t GetLevelID() const { return m_LevelID; }
  int32_t GetShowCount() const { return m_ShowCount; }

 private:
  int32_t m_LevelID = 0;
  int32_t m_ShowCount = 0;
};
