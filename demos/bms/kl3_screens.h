#pragma once
// The game's first screens: the sample menu, whose first button leads to the
// world map and whose second opens the settings dialog, and the backdrop
// screen with its way back. The menu's yes/no question, which leads to the
// backdrop screen, is asked from the console.

#include <memory>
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

class KL3CEBonusUI;

class KL3MenuState : public gameflow::UIState {
 public:
  explicit KL3MenuState(camera::AbstractCamera* camera);
  ~KL3MenuState() override;

  bool Tick(float dt) override;
  // Only the collector's edition has the extras menu (and its "ce_btn").
  KL3CEBonusUI* GetCEBonusUI() const { return m_Bonus.get(); }

 private:
  std::unique_ptr<KL3CEBonusUI> m_Bonus;
};

class KL3BackdropState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "bgtest";

  explicit KL3BackdropState(camera::AbstractCamera* camera);
};
