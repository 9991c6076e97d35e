#pragma once
// Hands out Lua states opened on a file, by file name. With caching on, a
// state is kept and shared between users with a use count, and a file that
// failed once is not tried again until the next clear; with caching off (the
// default) every load opens a fresh state and every release destroys it.

#include <string>

#include "engine/num/named_set.h"
#include "engine/script/lua_state.h"

namespace script {

class StateCache {
 public:
  struct LuaStateCache {
    LuaPlus::LuaState* m_State = nullptr;  // null for a remembered failure
    std::string m_FileName;
    int m_UseCount = 0;
    int m_AcquireCount = 0;
    bool m_Loaded = false;
  };

  static StateCache& Instance();
  StateCache() = default;
  ~StateCache();
  StateCache(const StateCache&) = delete;
  StateCache& operator=(const StateCache&) = delete;

  // x.lua and x.luac share one entry.
  LuaPlus::LuaState* Load(const std::string& path, bool noCount = false);
  void Release(LuaPlus::LuaState* state);
  // States still in use stay unless forced; true when nothing is left.
  bool Clear(bool force);
  void Shutdown();

  void SetCaching(bool caching) { m_Caching = caching; }
  bool IsCaching() const { return m_Caching; }
  const LuaStateCache* FindEntry(const std::string& path) const { return m_Entries.Find(KeyFor(path)); }

 private:
  static std::string KeyFor(const std::string& path);

  num::NamedSet<LuaStateCache*> m_Entries;
  bool m_Caching = false;
};

}  // namespace script
