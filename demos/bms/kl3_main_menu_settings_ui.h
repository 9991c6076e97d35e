#pragma once
// The settings screen opened from the menu and, in a level, with Escape. Until
// its own screen is built it opens the application's settings dialog.

#include "demos/bms/kl3_app.h"
#include "demos/bms/kl3_shown_screen.h"
#include "demos/bms/kl3_utils.h"
#include "engine/app/game_settings.h"

class KL3MainMenuSettingsUI : public KL3ShownScreen {
 public:
  void Show() override {
    KL3ShownScreen::Show();
    KL3App* app = KL3Utils::GetApp();
    if (GameSettings* settings = app ? app->GetSettings() : nullptr) settings->Open();
  }
  void Tick(float /*dt*/) {}
};
