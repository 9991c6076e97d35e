/*
 * Owns at most one Lua state, opened by Load and closed by CloseState, the next Load or the
 * destructor. Each typed getter fetches its global table anew through GetTable and reads one field
 * from it.
 */
#include "engine/script/state_holder.h"

#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace script {

StateHolder::~StateHolder() { CloseState(); }

bool StateHolder::Load(const std::string& path, LuaPlus::eChunkSource::Val source) {
  CloseState();
  m_State = ScriptHelper::CreateState(false);
  if (m_State != nullptr && ScriptHelper::DoFile(m_State, path, false, source)) return true;
  KL3_LOG(MSG_ERROR, "Unable to load Script from ", path, "!");
  // A script that failed partway is not kept: after a false return m_State is null and GetTable
  // gives unbound objects.
  CloseState();
  return false;
}

LuaPlus::LuaObject StateHolder::GetTable(const std::string& name) {
  if (m_State == nullptr) {
    KL3_LOG(MSG_WARNING, "Unable to find Object ", name, " : Invalid script file");
    return LuaPlus::LuaObject();
  }
  return m_State->GetGlobal(name.c_str());
}

void StateHolder::CloseState() {
  if (m_State == nullptr) return;
  LuaPlus::LuaState::Destroy(m_State);
  // Nulled so that a later call, such as the destructor's, does not destroy the state twice.
  m_State = nullptr;
}

std::string StateHolder::GetString(const std::string& tableName, const std::string& key,
                                   const std::string& defaultValue) {
  const LuaPlus::LuaObject table = GetTable(tableName);
  return table.IsBound() ? ScriptHelper::GetCheckedString(table, key, defaultValue) : defaultValue;
}

int StateHolder::GetInt(const std::string& tableName, const std::string& key, int defaultValue) {
  const LuaPlus::LuaObject table = GetTable(tableName);
  return table.IsBound() ? ScriptHelper::GetCheckedInt(table, key, defaultValue) : defaultValue;
}

bool StateHolder::GetBool(const std::string& tableName, const std::string& key, bool defaultValue) {
  const LuaPlus::LuaObject table = GetTable(tableName);
  // A number field works here too: 2 reads as true, 0.5 as false because its integer part is 0.
  return table.IsBound() ? ScriptHelper::GetTableBool(table, key, defaultValue) : defaultValue;
}

}  // namespace script
