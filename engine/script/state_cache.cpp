/*
 * Opens Lua states on script files and, with caching on, shares one state per file among its
 * users. Load looks for an entry first and runs the file only when there is none, then stores the
 * outcome, good or failed. Release finds an entry by its state pointer and just lowers the count,
 * so a cached state lives on until Clear or the destructor closes it.
 */
#include "engine/script/state_cache.h"

#include <vector>

#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/scoped_value.h"

namespace script {

StateCache& StateCache::Instance() {
  static StateCache cache;
  return cache;
}

StateCache::~StateCache() {
  for (uint32_t i = 0; i < m_Entries.Count(); ++i) {
    if (LuaStateCache* entry = m_Entries.ValueAt(i)) LuaPlus::LuaState::Destroy(entry->m_State);
  }
}

// Cuts a final c, so a/b.luac and a/b.lua both give a/b.lua; a path of one or two characters stays
// whole.
std::string StateCache::KeyFor(const std::string& path) {
  if (path.size() > 2 && path.back() == 'c') return path.substr(0, path.size() - 1);
  return path;
}

LuaPlus::LuaState* StateCache::Load(const std::string& path, bool noCount) {
  util::ScopedValue<bool> compiled(&ScriptHelper::UseCompiledScripts, m_Caching || ScriptHelper::UseCompiledScripts);
  const std::string key = m_Caching ? KeyFor(path) : std::string();
  bool remember = false;
  if (m_Caching) {
    if (LuaStateCache* entry = m_Entries.Find(key)) {
      if (!entry->m_Loaded) {
        KL3_LOG(MSG_ERROR, "Unable to load script ", path, "!");
        return nullptr;
      }
      if (!noCount) {
        ++entry->m_UseCount;
        ++entry->m_AcquireCount;
      }
      return entry->m_State;
    }
    remember = true;
  }
  LuaPlus::LuaState* state = ScriptHelper::CreateState(false);
  const bool ok = state != nullptr && ScriptHelper::DoFile(state, path, false);
  if (!ok) {
    KL3_LOG(MSG_ERROR, "Unable to load script ", path, "!");
    LuaPlus::LuaState::Destroy(state);
    state = nullptr;
  }
  if (remember) {
    // With noCount the entry starts at 0, so even an unforced Clear destroys this state, and the
    // pointer is good only until then.
    const int count = (ok && !noCount) ? 1 : 0;
    m_Entries.Add(key, new LuaStateCache{state, key, count, count, ok});
  }
  return state;
}

void StateCache::Release(LuaPlus::LuaState* state) {
  if (state == nullptr) return;
  if (m_Caching) {
    for (uint32_t i = 0; i < m_Entries.Count(); ++i) {
      LuaStateCache* entry = m_Entries.ValueAt(i);
      if (entry != nullptr && entry->m_Loaded && entry->m_State == state) {
        --entry->m_UseCount;
        return;
      }
    }
    KL3_LOG(MSG_WARNING, "Could not find the state to release!!!");
  }
  LuaPlus::LuaState::Destroy(state);
}

bool StateCache::Clear(bool force) {
  if (!m_Caching) return true;
  std::vector<LuaStateCache*> kept;
  std::vector<LuaStateCache*> dropped;
  for (uint32_t i = 0; i < m_Entries.Count(); ++i) {
    LuaStateCache* entry = m_Entries.ValueAt(i);
    if (entry == nullptr) continue;
    if (entry->m_Loaded && entry->m_UseCount > 0) {
      if (!force) {
        KL3_LOG(MSG_WARNING, "Cannot clear state ", entry->m_FileName, ", still open!!!");
        kept.push_back(entry);
        continue;
      }
      KL3_LOG(MSG_ERROR, "Warning!!! Forced clear state ", entry->m_FileName, ", still open!!!");
    }
    // An entry holds its state as a plain pointer, so deleting the entry would not close it; that
    // happens here first. Remembered failures skip this step but are dropped too, which lets the
    // next Load try the file again.
    if (entry->m_Loaded) {
      LuaPlus::LuaState::Destroy(entry->m_State);
      entry->m_State = nullptr;
      entry->m_UseCount = 0;
    }
    dropped.push_back(entry);
  }
  // The set cannot drop single entries: it is emptied without deleting and
  // the kept entries go back in their order.
  m_Entries.m_OwnsValues = 0;
  m_Entries.Clear();
  m_Entries.m_OwnsValues = 1;
  for (LuaStateCache* entry : dropped) delete entry;
  for (LuaStateCache* entry : kept) m_Entries.Add(entry->m_FileName, entry);
  return kept.empty();
}

void StateCache::Shutdown() {
  if (!m_Caching) return;
  // Must run before the flag goes off, since Clear returns at once when caching is off.
  Clear(true);
  m_Caching = false;
}

}  // namespace script
