// The pause menu's two questions. Apart from the rest of the menu: the
// yes/no helpers' namespace shares its name with the in-level display's popup class.

#include "demos/bms/level/pause_ui.h"
#include "demos/bms/ui/popup.h"

void KL3PauseUI::OnRestart(int32_t, ui::UIWidget*) {
  KL3Popup::ShowYesNo("RESTART_LEVEL_TXT", KL3Popup::Handler(this, &KL3PauseUI::OnRestartConfirmed),
                      KL3Popup::Handler(), "YES_TXT", "NO_TXT", false, false);
}

void KL3PauseUI::OnQuitLevel(int32_t, ui::UIWidget*) {
  KL3Popup::ShowYesNo("exit_confirm_txt", KL3Popup::Handler(this, &KL3PauseUI::OnQuitConfirmed), KL3Popup::Handler(),
                      "YES_TXT", "NO_TXT", false, false);
}
