#pragma once
// The sample backdrop screen with its way back to the menu, the menu's
// yes/no question that leads to it (asked from the console), and the
// screens' console commands.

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

class KL3BackdropState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "bgtest";

  explicit KL3BackdropState(camera::AbstractCamera* camera);
};
