#pragma once
// The application's side of the way up: the application itself, and the port
// through which the areas below reach it, its states and their screens.

#include <memory>

class KL3App;
class KL3Well;
class KL3WellDisplay;

namespace KL3Utils {
// The game's application; null before it exists.
KL3App* GetApp();
}  // namespace KL3Utils

namespace KL3AppPorts {
// The same port on every call; it stays installed for the program's life.
void Install();
// The in-level display the board's screens port makes.
std::unique_ptr<KL3WellDisplay> MakeWellDisplay(KL3Well* board);
}  // namespace KL3AppPorts
