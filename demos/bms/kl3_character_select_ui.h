#pragma once
// The hero select screen the main menu opens for a player without a profile
// and from the profile slot. Until the screen is built it only counts its
// openings; its confirmation list is what the menu listens to, raised once
// the player has chosen.

#include <cstdint>

#include "demos/bms/kl3_delegate_list.h"

class KL3CharacterSelectUI {
 public:
  void Show() { ++m_ShowCount; }
  int32_t GetShowCount() const { return m_ShowCount; }

  KL3DelegateList0 m_OnConfirmed;

 private:
  int32_t m_ShowCount = 0;
};
