/*
 * Forwards making, showing and deleting the in-level settings screen to the port that
 * KL3SettingsScreenPort::Get() returns.
 */
#include "demos/bms/level/settings_screen.h"

namespace KL3SettingsScreen {

Owner Make() { return KL3SettingsScreenPort::Get()->Make(); }
void Show(KL3MainMenuSettingsUI* screen) { KL3SettingsScreenPort::Get()->Show(screen); }
void Delete(KL3MainMenuSettingsUI* screen) { KL3SettingsScreenPort::Get()->Delete(screen); }

}  // namespace KL3SettingsScreen
