#pragma once
// Frames of the popup manager and the UI, so queued popups show or hide and
// their slides finish.

#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"

namespace kl3test {

inline void SettlePopups(int frames = 40) {
  for (int i = 0; i < frames; ++i) {
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    ui::UIManager::Instance().Tick(0.05f);
  }
}

}  // namespace kl3test
