#pragma once
// The optional scripted logic of a level, made by the level record's Logic
// name. No logic is registered yet, so every level plays its opening flight.

#include <string>

#include "engine/math/vector.h"

class KL3Well;

class KL3WellLogic {
 public:
  virtual ~KL3WellLogic() = default;
  virtual void Start() {}
  virtual void Tick(float /*dt*/) {}
  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  // The hero reached the sibling.
  virtual void OnPowersCombined() {}
  virtual bool IsFinished() const { return false; }

  // Null: no logic of that name.
  static KL3WellLogic* Create(const std::string& /*name*/, KL3Well* /*well*/) { return nullptr; }
};
