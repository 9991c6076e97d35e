#pragma once
// Which states run precompiled chunks. Lua 5.1 does not verify precompiled
// code, which can then crash the core at will: content states (every state
// made without the standard libraries, whatever its chunks' source) run text
// only, and developer states only the game's own chunks.

#include "engine/script/lua_state.h"

namespace LuaPlus {

bool MayRunPrecompiled(LuaState* state, eChunkSource::Val source);

}  // namespace LuaPlus
