#pragma once
// A stand-in for the in-level state: the levels it was handed (the last is
// its current one), how often it was asked for its music and whether it
// holds the board still.

#include <cstdint>
#include <vector>

#include "demos/bms/level/level_state_link.h"
#include "engine/gameflow/ui_state.h"

namespace kl3test {

class RecordingGameState : public gameflow::UIState, public KL3LevelStateLink {
 public:
  RecordingGameState() : UIState(nullptr, "") {}
  void SetLevel(int32_t levelID) override { m_Levels.push_back(levelID); }
  void PlayLevelMusic() override { ++m_MusicPlays; }
  int32_t GetCurrentLevel() const override { return m_Levels.empty() ? -1 : m_Levels.back(); }
  void SetBoardPaused(bool on) override { m_BoardPaused = on; }

  std::vector<int32_t> m_Levels;
  int m_MusicPlays = 0;
  bool m_BoardPaused = false;
};

}  // namespace kl3test
