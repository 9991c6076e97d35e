#pragma once
// The pattern every game data set shares: one file under infos/, one global
// table of entries, one owned record per accepted entry, keyed either by the
// record's integer ID or by the case-blind hash of its name. A reload clears
// the set before the file is read, so record pointers must be looked up again
// after one.

#include <cstdint>
#include <string>

#include "engine/num/hash.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_data_abstract.h"
#include "engine/util/name_list.h"

// The value forms the record readers share; an absent key, or one of another
// Lua type, gives the default.
namespace KL3DataRead {

// The default ID of sets whose entries must name one: no file writes it.
inline constexpr int32_t kMissingID = 2147483647;

inline int32_t Int(const LuaPlus::LuaObject& entry, const char* key, int32_t defaultValue) {
  return script::ScriptHelper::GetTableInt(entry, key, defaultValue);
}
inline float Number(const LuaPlus::LuaObject& entry, const char* key, float defaultValue) {
  return script::ScriptHelper::GetTableFloat(entry, key, defaultValue);
}
inline bool Flag(const LuaPlus::LuaObject& entry, const char* key, bool defaultValue) {
  return script::ScriptHelper::GetTableBool(entry, key, defaultValue);
}
inline std::string Text(const LuaPlus::LuaObject& entry, const char* key, const char* defaultValue = "") {
  return script::ScriptHelper::GetTableString(entry, key, defaultValue);
}
inline num::HashedName Name(const LuaPlus::LuaObject& entry, const char* key) {
  return num::HashedName(Text(entry, key));
}
inline util::NameValueList Conditions(const LuaPlus::LuaObject& entry, const char* key) {
  util::NameValueList list;
  list.Parse(Text(entry, key));
  return list;
}

}  // namespace KL3DataRead

template <typename T>
class KL3DataSet : public script::StateDataAbstract<T> {
 public:
  KL3DataSet(const char* file, const char* table) : m_File(file), m_Table(table) {}

  // Records already built keep their values once the state is closed.
  void LoadData() override {
    this->LoadTable(m_File, m_Table, true);
    this->CloseState();
  }

  // Sets keyed by ID look records up by the ID itself, unhashed.
  T* FindByID(int32_t id) const { return this->m_Records.Find(static_cast<uint32_t>(id)); }
  T* FindByName(const num::HashedName& name) const { return this->m_Records.Find(name.m_Hash); }

  // Walks records in the set's order.
  uint32_t Count() const { return this->m_Records.Count(); }
  T* At(uint32_t index) const { return this->m_Records.ValueAt(index); }

  const char* GetFile() const { return m_File; }

 protected:
  // The set takes the record, or deletes it when the key is taken: the first
  // record with a key stays and the refusal is logged.
  void AddByID(int32_t id, T* record) {
    if (!this->m_Records.AddHashed(static_cast<uint32_t>(id), record)) delete record;
  }
  // A record without a name is no record.
  void AddByName(const num::HashedName& name, T* record) {
    if (name.m_Name.empty() || !this->m_Records.Add(name.m_Name, record)) delete record;
  }

 private:
  const char* m_File;
  const char* m_Table;
};
