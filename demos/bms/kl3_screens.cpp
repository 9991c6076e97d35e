#include "demos/bms/kl3_screens.h"

#include "engine/gameflow/game_flow_manager.h"

namespace {

constexpr const char* kMenuState = "menu";

void GoTo(const char* state) { gameflow::GameFlowManager::Instance().GoToState("fade", state, "", nullptr, nullptr); }

}  // namespace

KL3MenuState::KL3MenuState(camera::AbstractCamera* camera) : UIState(camera, "ui/menu.ui") {
  // Up and down walk the three buttons in the order they stand.
  for (const char* name : {"PLAY", "OPTIONS", "QUIT"}) {
    if (ui::UIWidget* button = GetWidget(name)) m_NavButtons.push_back(button);
  }
  SetWidgetCallback("PLAY", [](int32_t, int32_t) { GoTo(KL3BackdropState::kName); });
}

KL3BackdropState::KL3BackdropState(camera::AbstractCamera* camera) : UIState(camera, "ui/bgtest.ui") {
  m_BackStateName = kMenuState;
  SetWidgetCallback("BACK", [this](int32_t, int32_t) { GoBack(); });
}
