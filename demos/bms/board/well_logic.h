#pragma once
// The optional scripted logic of a level, made by the level record's Logic
// name. A level with a logic skips its opening flight; the board ticks the
// logic, draws it after itself and lets its walkers report to it.

#include <string>

#include "engine/math/vector.h"

class KL3Well;

class KL3WellLogic {
 public:
  virtual ~KL3WellLogic() = default;
  virtual void Tick(float /*dt*/) {}
  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Start() {}
  virtual bool IsFinished() const { return false; }
  // A stage that works over the whole board is under way: the display stays
  // hidden meanwhile and the level's tutorial is over.
  virtual bool IsFullBoardSequence() const { return false; }
  // The board may walk the hero to what is left and finish the level: the
  // logic does not direct the hero itself at this stage.
  virtual bool AllowsAutoFinish() const { return true; }
  // The hero's arrival at the exit counts: nothing the logic stages must
  // come before the way out.
  virtual bool AllowsExit() const { return true; }
  // The hero reached the sibling.
  virtual void OnPowersCombined() {}
  // The villain was hit, or laughed an attack off.
  virtual void OnBossDamaged() {}

  // Null, without a log, for a name no logic registered (case ignored).
  static KL3WellLogic* CreateFromName(const std::string& name, KL3Well* board);
};
