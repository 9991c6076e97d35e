#pragma once
// One Lua state opened on one file: hands out its global tables and closes
// again. Data sets open it only while they load; the records they make are
// plain copies that outlive it.

#include <string>

#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"

namespace script {

class StateHolder {
 public:
  StateHolder() = default;
  StateHolder(const StateHolder&) = delete;
  StateHolder& operator=(const StateHolder&) = delete;
  virtual ~StateHolder();

  virtual void LoadData() {}

  // Runs the file in a new state of its own; a state still held is closed
  // first. Files from outside the game's own content run as user files.
  bool Load(const std::string& path, LuaPlus::eChunkSource::Val source = LuaPlus::eChunkSource::Game);
  // Unbound, with a warning, when no state is held.
  LuaPlus::LuaObject GetTable(const std::string& name);
  void CloseState();

  std::string GetString(const std::string& tableName, const std::string& key, const std::string& defaultValue);
  int GetInt(const std::string& tableName, const std::string& key, int defaultValue);
  bool GetBool(const std::string& tableName, const std::string& key, bool defaultValue);

  LuaPlus::LuaState* GetState() const { return m_State; }

 protected:
  LuaPlus::LuaState* m_State = nullptr;
};

}  // namespace script
