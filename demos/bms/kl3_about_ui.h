#pragma once
// The about screen the settings open while the branding enables links.
// Until it is built it only keeps whether it shows and how often it opened.

#include "demos/bms/kl3_shown_screen.h"

class KL3AboutUI : public KL3ShownScreen {};
