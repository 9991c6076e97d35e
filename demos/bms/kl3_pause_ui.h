#pragma once
// The in-level pause menu: resume, restart, quit to the map.

#include "demos/bms/kl3_shown_screen.h"

class KL3PauseUI : public KL3ShownScreen {};
