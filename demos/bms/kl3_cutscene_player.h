#pragma once
// Starts the cutscenes of the cutscene triggers. Until the cutscene state is
// built it starts none and answers false, so callers go on with their own flow.

class KL3CutscenePlayer {
 public:
  bool PlayNewGame() { return false; }
};
