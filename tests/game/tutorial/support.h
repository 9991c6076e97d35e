#pragma once
// What the tutorial tests read off a board: the cells whose blocks may be
// picked, and the name of the step on show.

#include <string>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/step.h"

namespace tutorialtest {

// The cells whose blocks may be picked, as "x,y " in row order.
inline std::string FreeCells(const KL3Well& board) {
  std::string free;
  for (int32_t y = 0; y < board.GetHeight(); ++y)
    for (int32_t x = 0; x < board.GetWidth(); ++x)
      if (const auto* block = static_cast<const KL3Block*>(board.GetBlock(x, y)); block && !block->m_Locked)
        free += std::to_string(x) + "," + std::to_string(y) + " ";
  return free;
}

// The shown step's name; empty while none is shown.
inline std::string ShownStep() {
  const KL3Tutorial* step = KL3TutorialManager::Instance().GetCurrent();
  return step != nullptr ? step->GetInfo().m_Name.m_Name : "";
}

}  // namespace tutorialtest
