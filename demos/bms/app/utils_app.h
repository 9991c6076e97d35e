#pragma once
// The application's side of the way up: the application itself, and the port
// through which the areas below reach it, its states and their screens.

class KL3App;

namespace KL3Utils {
// The game's application; null before it exists.
KL3App* GetApp();
}  // namespace KL3Utils

namespace KL3AppPorts {
// The same port on every call; it stays installed for the program's life.
void Install();
}  // namespace KL3AppPorts
