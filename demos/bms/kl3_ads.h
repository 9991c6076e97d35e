#pragma once
// The advertising object. This game shows no advertisements: every question
// answers no, so callers go on at once.

#include <cstdint>

class KL3Ads {
 public:
  // Called once, a little after the services start.
  bool Start() { return false; }
  // Placements: 8 entering the main menu, 9 starting the game, 4 to 7 from
  // the level result screen.
  bool TryShowInterstitial(int32_t /*placement*/) { return false; }
  bool IsShowingAd() const { return false; }
  bool IsShowingAdBeforeQuit() const { return false; }
  // Whether an advertisement takes over the level's end.
  bool TakesOverLevelEnd() const { return false; }
};
