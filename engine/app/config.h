#pragma once
// The program's start-up switches live in "config.ini": despite its name a Lua
// chunk that assigns the table Config, one field per switch. Every switch has
// a default, so a missing file, table or field is never an error.

#include <string>
#include <vector>

namespace app {

inline constexpr const char* kConfigFile = "config.ini";
inline constexpr const char* kConfigTable = "Config";

// The pieces of a VersionTags value between any of ",;|+", trimmed of blanks
// and tabs, empty ones dropped, in order.
std::vector<std::string> SplitVersionTags(const std::string& text);

}  // namespace app
