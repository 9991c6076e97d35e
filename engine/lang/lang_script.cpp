#include "engine/lang/lang_script.h"

#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"

namespace lang {

void LuaStateCloser::operator()(LuaPlus::LuaState* state) const { LuaPlus::LuaState::Destroy(state); }

ScriptState RunDataScript(const std::string& path) {
  ScriptState state(script::ScriptHelper::CreateState(false));
  if (!state) return nullptr;
  // The script helpers read through the file system and log what fails.
  if (!script::ScriptHelper::DoFile(state.get(), path)) return nullptr;
  return state;
}

}  // namespace lang
