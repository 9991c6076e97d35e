#pragma once
// Names that go into the fixed fields of the animation packs. A field ends at
// its first NUL and holds so many bytes: a longer name, or one holding a NUL,
// would come back from the pack cut and then be found by no lookup, so both
// are refused where they enter. Shared by the vector and the biped packs.

#include <cstddef>
#include <string>

#include "engine/script/lua_object.h"

namespace bones {

// Whether the text fits a field of longest + 1 bytes; if not, a line names what, the text and the file.
bool PackNameFits(const std::string& text, size_t longest, const char* what, const std::string& path);

// The table's string at key, or empty when it does not fit.
std::string FittedPackName(const LuaPlus::LuaObject& table, const char* key, size_t longest, const char* what,
                           const std::string& path);

}  // namespace bones
