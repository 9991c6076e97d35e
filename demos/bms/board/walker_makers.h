#pragma once
// What the board makes of the walkers area, which stands above it: the enemy
// and boss kinds its level files name and the brushes that steer the hero.
// That area installs the makers here before the first board is made.

#include <cstdint>
#include <string>

class KL3Well;
namespace wx {
class WXGameBrush;
}

struct KL3WalkerMakers {
  // Registers the walker kinds by their keys; the first board runs it once.
  void (*m_RegisterKinds)() = nullptr;
  // A drag from the hero that draws where it walks.
  wx::WXGameBrush* (*m_DragBrush)(KL3Well* board, int32_t pointerId) = nullptr;
  // Aims the named spell for the hero.
  wx::WXGameBrush* (*m_SpellBrush)(KL3Well* board, int32_t pointerId, const std::string& spellName) = nullptr;

  static KL3WalkerMakers& Installed() {
    static KL3WalkerMakers makers;
    return makers;
  }
};
