#pragma once
// The per-user folder a game keeps its log, settings and saves in.

#include <string>

namespace app {

// $XDG_DATA_HOME (default ~/.local/share), then the company's folder, then the
// application's, created when missing; ends in '/'. Empty (and logged) when it
// cannot be made.
std::string MakeUserFolder(const std::string& company, const std::string& application);

}  // namespace app
