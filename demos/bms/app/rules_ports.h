#pragma once
// The areas below the application reach what stands above them only through ports of their own;
// the application installs the game's ports as it starts, and the game's tests install the same
// for every test. The scenes' figures follow the hero the profile chose.

namespace KL3RulesPorts {

// The same objects on every call; they stay installed for the program's life.
void Install();

}  // namespace KL3RulesPorts
