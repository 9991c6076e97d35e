#pragma once
// Decides when a cutscene plays: given an event of the game it finds the
// matching cutscene trigger, plays it at most once per profile (gate scenes
// every time) and switches to the cutscene state. Every caller goes on with
// its own flow when the answer is false.

#include <cstdint>

struct KL3CutsceneTriggerInfo;

class KL3CutscenePlayer {
 public:
  // The first trigger of the kind in set order; for the kinds with a
  // parameter (gate, level finished, level started) also of that value.
  static KL3CutsceneTriggerInfo* FindTrigger(int32_t kind, int32_t value);
  // True when the cutscene state was started. The trigger counts as seen
  // even when nothing could play, so a broken scene is not offered again.
  bool PlayTrigger(KL3CutsceneTriggerInfo* trigger, bool force);

  bool OnNewGame();
  // The gate's cutscene, played even when it was seen before.
  bool OnGateOpened(int32_t gate);
  // Only for a level the profile has won.
  bool OnLevelFinished(int32_t levelID);
  bool OnLevelStarted(int32_t levelID);

 private:
  bool Play(int32_t kind, int32_t value, bool force);
};
