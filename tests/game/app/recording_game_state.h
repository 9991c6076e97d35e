#pragma once
// A stand-in for the in-level state: the levels it was handed and how often
// it was asked for its music.

#include <cstdint>
#include <vector>

#include "demos/bms/app/cutscene_state.h"
#include "engine/gameflow/ui_state.h"

namespace kl3test {

class RecordingGameState : public gameflow::UIState, public KL3LevelStateLink {
 public:
  RecordingGameState() : UIState(nullptr, "") {}
  void SetLevel(int32_t levelID) override { m_Levels.push_back(levelID); }
  void PlayLevelMusic() override { ++m_MusicPlays; }

  std::vector<int32_t> m_Levels;
  int m_MusicPlays = 0;
};

}  // namespace kl3test
