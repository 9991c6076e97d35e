#pragma once
// What the board and its walkers ask of the running level's tutorial (the
// tutorial manager implements it), so that the rules reach the tutorial
// without including it.

#include <cstdint>

#include "engine/math/vector.h"

class KL3Well;

class KL3WellTutorial {
 public:
  // The tutorial manager's one instance; defined with the manager.
  static KL3WellTutorial& Instance();

  virtual ~KL3WellTutorial() = default;

  virtual void Clear() = 0;
  virtual void Tick(float dt) = 0;
  virtual void Render(const math::Vec2& offset, float zoom) = 0;
  virtual bool HasPendingStep() const = 0;
  virtual bool HasObjectiveNotifyStep() const = 0;
  virtual bool AllowsCameraControl() const = 0;
  virtual bool AllowsSpellCell(int32_t x, int32_t y) const = 0;
  virtual bool IsAnyStepActive() const = 0;
  virtual bool HoldsBlocks() const = 0;
  virtual void OnWellDestroyed(KL3Well* well) = 0;
  // Every block of the board locked or free, as the tutorial's own steps set them.
  virtual void LockAllBlocks(KL3Well& board, bool lock) = 0;
};
