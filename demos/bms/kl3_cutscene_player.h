#pragma once
// Starts the cutscenes of the cutscene triggers. Until the cutscene state is
// built it starts none and answers false, so callers go on with their own flow.

#include <cstdint>

class KL3CutscenePlayer {
 public:
  bool PlayNewGame() { return false; }
  // The gate's cutscene, played even when it was seen before.
  bool OnGateOpened(int32_t /*gate*/) { return false; }
};
