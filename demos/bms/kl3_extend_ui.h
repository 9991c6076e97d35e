#pragma once
// The out-of-turns dialog: buy more turns, or give up the level.

#include "demos/bms/kl3_shown_screen.h"

class KL3ExtendUI : public KL3ShownScreen {};
