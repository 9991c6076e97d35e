#pragma once
// The tutorial of the running level. No tutorial step runs yet: every query
// answers as a level without a tutorial does.

#include "engine/math/vector.h"

class KL3Well;

class KL3TutorialManager {
 public:
  static KL3TutorialManager& Instance() {
    static KL3TutorialManager manager;
    return manager;
  }

  bool IsAnyStepActive() const { return false; }
  // A running step may hold the goal notes back at the start of play.
  bool HoldsGoalNotesBack() const { return false; }
  bool HidesPlayerPath() const { return false; }
  void Tick(float /*dt*/) {}
  void RenderOverlay() {}
  void OnWellDestroyed(KL3Well* /*well*/) {}
};
