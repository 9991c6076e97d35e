#pragma once
// A cast spell as the board's effect holder runs it until it finishes; the
// spells themselves live with the walkers, above the board.

#include "engine/math/vector.h"

class KL3RunningSpell {
 public:
  virtual ~KL3RunningSpell() = default;
  virtual void Tick(float dt) = 0;
  virtual void Render(const math::Vec2& camera, float zoom) = 0;
  virtual bool IsFinished() const = 0;
};
