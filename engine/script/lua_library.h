#pragma once
// What a developer state gets on top of the standard libraries.

#include <lua.hpp>

namespace LuaPlus {

// Registers GetTickCount and the dump functions and replaces os.execute and
// io.popen; runs in the protected part of creating a state with libraries.
void OpenLibraryAdditions(lua_State* L);

}  // namespace LuaPlus
