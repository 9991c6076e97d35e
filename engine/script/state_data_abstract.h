#pragma once
// A data set: one global table of one file, each of its array entries that is
// a table turned into a record of type T by the concrete set's LoadObject.
// Records are kept by key in an owning, case-ignoring set; of two entries with
// one key the first read stays.

#include <string>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_holder.h"

namespace script {

// Every data set alive, in order of construction.
class StateDataRegistry {
 public:
  static std::vector<StateHolder*>& Instance();
  static void Add(StateHolder* holder);
  // The first equal pointer; the others keep their order.
  static void Remove(StateHolder* holder);
};

// Lets a loading screen advance while data sets load. Both switches start off.
extern bool PumpLoading;
extern bool PumpEachEntry;
// While PumpLoading is on: the UI's loading callback, through the hook the UI
// manager installs when it is made (the UI sits above the scripts).
void PumpLoadCallback();
using PumpHook = void (*)();
extern PumpHook PumpLoadHook;

template <typename T>
class StateDataAbstract : public StateHolder {
 public:
  StateDataAbstract() {
    // Owning and case-blind are the set's defaults.
    m_Records.m_LogDuplicates = 1;
    StateDataRegistry::Add(this);
  }
  ~StateDataAbstract() override {
    StateDataRegistry::Remove(this);
    m_Records.Clear();
  }

  // Walks the table's array entries (ScriptHelper::ForEachEntryTable). The
  // state stays open for the caller to close; true when the set grew.
  bool LoadTable(const std::string& path, const std::string& tableName, bool clear,
                 LuaPlus::eChunkSource::Val source = LuaPlus::eChunkSource::Game) {
    if (clear) m_Records.Clear();
    const uint32_t before = m_Records.Count();
    Load(path, source);
    if (m_State == nullptr) {
      PumpLoadCallback();
      return false;
    }
    const LuaPlus::LuaObject table = ScriptHelper::GetCheckedGlobalTable(m_State, tableName);
    if (!table.IsTable()) return false;
    ScriptHelper::ForEachEntryTable(table, [this](const LuaPlus::LuaObject& entry) {
      LoadObject(entry);
      if (PumpEachEntry) PumpLoadCallback();
    });
    PumpLoadCallback();
    return m_Records.Count() > before;
  }

  // Replaces the records by the table's entries; a file that does not run, or
  // has no such table, leaves them as they were. The state is closed after.
  void ReplaceFromTable(const std::string& path, const std::string& tableName) {
    if (Load(path)) {
      const LuaPlus::LuaObject table = GetTable(tableName);
      if (table.IsTable()) {
        m_Records.Clear();
        ScriptHelper::ForEachEntryTable(table, [this](const LuaPlus::LuaObject& entry) { LoadObject(entry); });
      }
    }
    CloseState();
  }

  // Builds one record and adds it to m_Records, deleting it when refused.
  virtual void LoadObject(const LuaPlus::LuaObject& /*entry*/) {}

  num::NamedSet<T*>& GetRecords() { return m_Records; }
  const num::NamedSet<T*>& GetRecords() const { return m_Records; }
  T* Find(const std::string& key) const { return m_Records.Find(key); }

 protected:
  num::NamedSet<T*> m_Records;
};

}  // namespace script
