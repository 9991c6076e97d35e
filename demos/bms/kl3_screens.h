#pragma once
// The game's first screens: the sample menu, whose first button leads to the
// world map and whose second opens the settings dialog, and the backdrop
// screen with its way back. The menu's yes/no question, which leads to the
// backdrop screen, is asked from the console.

#include <string>

#include "engine/gameflow/ui_state.h"

namespace camera {
class AbstractCamera;
}
namespace LuaPlus {
class LuaState;
}

// The screens' console commands: AskYesNo(text), ShowPopup(name), Click(x, y),
// Type(text) and Later(seconds, line).
void KL3RegisterScreenCommands(LuaPlus::LuaState* state);
// The menu's question (what the console's AskYesNo asks): yes walks to the
// backdrop screen behind a circle of cells.
void KL3AskMenuQuestion(const std::u16string& text);

class KL3MenuState : public gameflow::UIState {
 public:
  explicit KL3MenuState(camera::AbstractCamera* camera);
  bool Tick(float dt) override;
};

class KL3BackdropState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "bgtest";

  explicit KL3BackdropState(camera::AbstractCamera* camera);
};
