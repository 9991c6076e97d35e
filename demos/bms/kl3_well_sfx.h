#pragma once
// The game board's effect holder: everything the framework's holder plays,
// plus the running spells, spark streams and block rings of the game. The
// game's own effects are not drawn yet: adding one does nothing.

#include "engine/math/vector.h"
#include "engine/wx/wx_vfx.h"

class KL3Block;
class KL3Spell;

class KL3WellSFX : public wx::WXVFX {
 public:
  using WXVFX::WXVFX;

  virtual void Clear() {}

  void AddSpell(KL3Spell* spell);
  void AddSparkToPoint(KL3Block* block, const math::Vec2& point);
  void AddSparkToBlock(KL3Block* block, KL3Block* bottleneck);
  // A ring where the block was removed.
  void AddBlockRing(KL3Block* block);
};
