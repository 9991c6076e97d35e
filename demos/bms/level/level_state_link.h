#pragma once
// What the in-level screens, the map's level start, the menus, the cheats and
// a cutscene ask of the in-level state, which stands above them with the
// application: the level to load next or again, the level's music once a
// cutscene returns elsewhere while a board still exists, and holding the
// board still under a dialog. The state registered as "game" offers it.

#include <cstdint>

class KL3LevelStateLink {
 public:
  virtual ~KL3LevelStateLink() = default;
  virtual void SetLevel(int32_t levelID) = 0;
  virtual void PlayLevelMusic() = 0;
  virtual int32_t GetCurrentLevel() const = 0;
  virtual void SetBoardPaused(bool on) = 0;
};
