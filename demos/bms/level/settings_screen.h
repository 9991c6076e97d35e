#pragma once
// The in-level display owns a settings screen, the menus' KL3MainMenuSettingsUI
// above it: it makes, opens and deletes one through these, defined with the
// screen (menus/main_menu_settings_ui.cpp).

#include <memory>

class KL3MainMenuSettingsUI;

namespace KL3SettingsScreen {

void Delete(KL3MainMenuSettingsUI* screen);
struct Deleter {
  void operator()(KL3MainMenuSettingsUI* screen) const { Delete(screen); }
};
using Owner = std::unique_ptr<KL3MainMenuSettingsUI, Deleter>;

Owner Make();
void Show(KL3MainMenuSettingsUI* screen);

}  // namespace KL3SettingsScreen
