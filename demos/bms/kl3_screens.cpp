#include "demos/bms/kl3_screens.h"

#include "engine/gameflow/game_flow_manager.h"

namespace {

constexpr const char* kMenuState = "menu";
constexpr const char* kBackdropState = "bgtest";

void GoTo(const char* state) { gameflow::GameFlowManager::Instance().GoToState("fade", state, "", nullptr, nullptr); }

}  // namespace

KL3MenuState::KL3MenuState(camera::AbstractCamera* camera) : UIState(camera, "ui/menu.ui") {
  // Up and down walk the three buttons in the order they stand.
  for (const char* name : {"PLAY", "OPTIONS", "QUIT"}) {
    if (ui::UIWidget* button = GetWidget(name)) m_NavButtons.push_back(button);
  }
  SetWidgetCallback("PLAY", [](int32_t, int32_t) { GoTo(kBackdropState); });
}

KL3BackdropState::KL3BackdropState(camera::AbstractCamera* camera) : UIState(camera, "ui/bgtest.ui") {
  m_BackStateName = kMenuState;
  SetWidgetCallback("BACK", [this](int32_t, int32_t) { GoBack(); });
}

bool KL3StartScreens(camera::AbstractCamera* camera) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (!flow.AddTransitionState(kMenuState, new KL3MenuState(camera))) return false;
  flow.AddTransitionState(kBackdropState, new KL3BackdropState(camera));
  flow.JumpToState(kMenuState);
  return true;
}
