#pragma once
// A water pool of the board, filled and emptied by floor triggers. No level
// makes one yet; the board's list of them stays empty.

#include <cstdint>

#include "engine/math/vector.h"

class KL3Water {
 public:
  virtual ~KL3Water() = default;
  virtual void Tick(float /*dt*/) {}
  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderFront(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Trigger(int32_t /*colour*/) {}
  virtual bool IsFinished() const { return false; }
};
