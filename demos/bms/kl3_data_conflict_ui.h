#pragma once
// The save-conflict dialog. Without a server no conflict ever arises, so it
// only ticks until its screen is built.

class KL3DataConflictUI {
 public:
  void Tick(float /*dt*/) {}
};
