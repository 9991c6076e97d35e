#pragma once
// Lua text for the cutscene tests: run it in a fresh state and read its
// tables back, and the text a writer has written to memory.

#include <string>

#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"

namespace testutil {

class LuaText {
 public:
  explicit LuaText(const std::string& text) : m_State(script::ScriptHelper::CreateState(false)) {
    m_Ran = m_State != nullptr && m_State->DoString(text.c_str()) == 0;
  }
  ~LuaText() {
    if (m_State != nullptr) LuaPlus::LuaState::Destroy(m_State);
  }
  LuaText(const LuaText&) = delete;
  LuaText& operator=(const LuaText&) = delete;

  bool Ran() const { return m_Ran; }
  LuaPlus::LuaState* State() const { return m_State; }
  LuaPlus::LuaObject Global(const std::string& name) const {
    return script::ScriptHelper::GetGlobalTable(m_State, name);
  }

 private:
  LuaPlus::LuaState* m_State;
  bool m_Ran = false;
};

inline std::string WrittenText(script::WriteLua& writer) {
  auto* file = static_cast<util::MemoryFile*>(writer.GetFile());
  return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
}

}  // namespace testutil
