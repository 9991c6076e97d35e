#pragma once
// The settings screen opened from the menu and, in a level, with Escape.

#include "demos/bms/kl3_shown_screen.h"

class KL3MainMenuSettingsUI : public KL3ShownScreen {};
