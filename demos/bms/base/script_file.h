#pragma once
// The script state of one data file, closed when it goes; null when the file
// does not run, after the error line every game reader writes then.

#include <string>

#include "engine/script/checked_fields.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

class KL3ScriptFile {
 public:
  explicit KL3ScriptFile(const std::string& path) : m_State(script::ScriptHelper::CreateState(false)) {
    if (m_State && !script::ScriptHelper::DoFile(m_State, path, false)) Close();
    if (!m_State) KL3_LOG(MSG_ERROR, "Unable to load script ", path, "!");
  }
  ~KL3ScriptFile() { Close(); }
  KL3ScriptFile(const KL3ScriptFile&) = delete;
  KL3ScriptFile& operator=(const KL3ScriptFile&) = delete;

  bool IsOpen() const { return m_State != nullptr; }
  // Nil when the file did not run.
  LuaPlus::LuaObject GetTable(const char* name) const {
    return m_State ? m_State->GetGlobal(name) : LuaPlus::LuaObject();
  }
  // As GetTable, with a bad-data line naming the file when the file runs but
  // defines no such table (empty, cut) or a value of another kind.
  LuaPlus::LuaObject GetCheckedTable(const char* name) const {
    return m_State ? script::ScriptHelper::GetCheckedGlobalTable(m_State, name) : LuaPlus::LuaObject();
  }

 private:
  void Close() {
    if (m_State) LuaPlus::LuaState::Destroy(m_State);
    m_State = nullptr;
  }
  LuaPlus::LuaState* m_State;
};
