#pragma once
// The spell selection screen the level start popup opens from a slot's add
// button. Until the screen is built it only remembers the level it was
// opened for; the choice it will store calls back the start popup's
// RefreshSpellSlots.

#include <cstdint>

class KL3SpellSelectUI {
 public:
  void Show(int32_t unlockLevel) {
    m_Level = unlockLevel;
    ++m_ShowCount;
  }
  int32_t GetLevel() const { return m_Level; }
  int32_t GetShowCount() const { return m_ShowCount; }

 private:
  int32_t m_Level = 0;
  int32_t m_ShowCount = 0;
};
