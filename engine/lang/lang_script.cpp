#include "engine/lang/lang_script.h"

#include "engine/script/lua_state.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"

namespace lang {

void LuaStateCloser::operator()(LuaPlus::LuaState* state) const { LuaPlus::LuaState::Destroy(state); }

ScriptState RunDataScript(const std::string& path) {
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(path, file)) return nullptr;
  ScriptState state(LuaPlus::LuaState::Create(false));
  if (!state) return nullptr;
  const std::string name = "@" + path;
  if (state->DoBuffer(reinterpret_cast<const char*>(file.m_Data), file.m_Size, name.c_str(),
                      LuaPlus::eChunkSource::Game) != 0) {
    const char* error = lua_tostring(state->GetCState(), -1);
    KL3_LOG(MSG_SCRIPT, path, ": ", error ? error : "error");
    return nullptr;
  }
  return state;
}

}  // namespace lang
