#pragma once
// Key numbers as the program's logic and data use them: the virtual-key codes
// of the platform the content was written for ('A' is 65, F1 is 112). The
// numbers are the window layer's, which maps its keys onto them; here they
// take the names the rest of the program uses (input::kKeyReturn, ...).

#include "engine/platform/window/virtual_keys.h"

namespace input {

using namespace platform::keys;

}  // namespace input
