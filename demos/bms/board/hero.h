#pragma once
// What the board asks of the player's hero (a walk to a cell, the cage keys it
// carries): the hero's own class lives with the walkers, above the board.

#include <cstdint>

#include "demos/bms/board/walker.h"

class KL3Hero : public KL3Walker {
 public:
  using KL3Walker::KL3Walker;

  // Where the player tapped; a tap while walking waits for the next arrival.
  virtual int32_t MoveToCell(int32_t x, int32_t y, bool showTouch) = 0;
  virtual int32_t GetKeyCount(int32_t id) const = 0;
  virtual void AddKey(int32_t id) = 0;
};
