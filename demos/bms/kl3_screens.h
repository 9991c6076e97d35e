#pragma once
// The game's first screens: the sample menu, whose first button leads to the
// world map and whose second asks a yes/no question that leads to the
// backdrop screen, and the backdrop screen with its way back.

#include "engine/gameflow/ui_state.h"

namespace camera {
class AbstractCamera;
}
namespace LuaPlus {
class LuaState;
}

// The screens' console commands: AskYesNo(text), ShowPopup(name), Click(x, y)
// and Later(seconds, line).
void KL3RegisterScreenCommands(LuaPlus::LuaState* state);

class KL3MenuState : public gameflow::UIState {
 public:
  explicit KL3MenuState(camera::AbstractCamera* camera);
};

class KL3BackdropState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "bgtest";

  explicit KL3BackdropState(camera::AbstractCamera* camera);
};
