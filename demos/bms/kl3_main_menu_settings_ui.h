#pragma once
// The main menu's settings screen. Until its own screen is built it opens the
// application's settings dialog.

#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_app.h"
#include "engine/app/game_settings.h"

class KL3MainMenuSettingsUI {
 public:
  void Show() {
    KL3App* app = KL3Utils::GetApp();
    if (GameSettings* settings = app ? app->GetSettings() : nullptr) settings->Open();
  }
  void Tick(float /*dt*/) {}
};
