#pragma once
// The pattern every game data set shares: one file under infos/, one global
// table of entries, one owned record per accepted entry, keyed either by the
// record's integer ID or by the case-blind hash of its name. A reload clears
// the set before the file is read, so record pointers must be looked up again
// after one.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/hash.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_table_iterator.h"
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
// Points written as items of two numbers, start[1,2] end[3,4]; the item names
// are only labels, and an item without exactly two numbers is skipped.
inline std::vector<math::Vec2> Points(const LuaPlus::LuaObject& entry, const char* key) {
  util::NameFloatsList items;
  items.Parse(Text(entry, key));
  std::vector<math::Vec2> points;
  for (const util::NameFloatsEntry& item : items.m_Entries) {
    if (item.m_Values.size() == 2) points.emplace_back(item.m_Values[0], item.m_Values[1]);
  }
  return points;
}

// Codes named by words that must be written exactly, case included.
struct WordCode {
  const char* m_Word;
  int32_t m_Code;
};
template <size_t N>
int32_t CodeOfWord(const WordCode (&words)[N], std::string_view word, int32_t otherwise) {
  for (const WordCode& w : words) {
    if (word == w.m_Word) return w.m_Code;
  }
  return otherwise;
}

// For records of many keys: one walk over the entry's pairs, each key sent
// to its field, instead of one lookup per field. A value of another Lua type
// leaves the field as it was, as the getters above would.
template <typename T>
class FieldTable {
 public:
  struct Field {
    const char* m_Key;
    void (*m_Read)(T& record, const LuaPlus::LuaObject& value, int arg);
    int m_Arg = 0;
    // The getter that names the key and its type while the script layer warns of missing keys.
    void (*m_Warn)(const LuaPlus::LuaObject& entry, const char* key) = nullptr;
    // The kinds of value the field reads; another is told once per key, and the field keeps its value.
    bool (*m_Accepts)(const LuaPlus::LuaObject& value) = nullptr;
    const char* m_Expected = nullptr;
  };

  explicit FieldTable(std::vector<Field> fields) : m_Fields(std::move(fields)) {
    for (size_t i = 0; i < m_Fields.size(); ++i) m_Index.emplace(num::HashString(m_Fields[i].m_Key, false), i);
  }

  void Read(const LuaPlus::LuaObject& entry, T& record) const {
    std::vector<bool> seen(script::ScriptHelper::WarnMissingKeys ? m_Fields.size() : 0);
    for (LuaPlus::LuaTableIterator it(entry); it.IsValid(); it.Next()) {
      const LuaPlus::LuaObject& key = it.GetKey();
      if (!key.IsString()) continue;
      const auto found = m_Index.find(num::HashString(key.GetString(), false));
      if (found == m_Index.end() || std::strcmp(m_Fields[found->second].m_Key, key.GetString()) != 0) continue;
      const Field& field = m_Fields[found->second];
      if (field.m_Accepts && !field.m_Accepts(it.GetValue())) {
        script::ScriptHelper::ReportWrongType(entry, field.m_Key, it.GetValue(), field.m_Expected);
      } else {
        field.m_Read(record, it.GetValue(), field.m_Arg);
      }
      if (!seen.empty()) seen[found->second] = true;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      if (!seen[i] && m_Fields[i].m_Warn) m_Fields[i].m_Warn(entry, m_Fields[i].m_Key);
    }
  }

  // Readers of the value forms, for a member of the record.
  template <auto Member>
  static Field Int(const char* key) {
    return {key, [](T& r, const LuaPlus::LuaObject& v, int) { r.*Member = script::ScriptHelper::ToInt(v, r.*Member); },
            0, [](const LuaPlus::LuaObject& e, const char* k) { KL3DataRead::Int(e, k, 0); }, &IsNumber, "number"};
  }
  template <auto Member>
  static Field Number(const char* key) {
    return {key, [](T& r, const LuaPlus::LuaObject& v, int) { r.*Member = script::ScriptHelper::ToFloat(v, r.*Member); },
            0, [](const LuaPlus::LuaObject& e, const char* k) { KL3DataRead::Number(e, k, 0.0f); }, &IsNumber,
            "number"};
  }
  template <auto Member>
  static Field Flag(const char* key) {
    return {key, [](T& r, const LuaPlus::LuaObject& v, int) { r.*Member = script::ScriptHelper::ToBool(v, r.*Member); },
            0, &WarnFlag};
  }
  template <auto Member>
  static Field Text(const char* key) {
    return {key,
            [](T& r, const LuaPlus::LuaObject& v, int) {
              if (v.IsString()) (r.*Member).assign(v.GetString(), v.GetStringLength());
            },
            0, &WarnText};
  }
  template <auto Member>
  static Field Name(const char* key) {
    return {key,
            [](T& r, const LuaPlus::LuaObject& v, int) {
              if (v.IsString()) (r.*Member).Set(std::string_view(v.GetString(), v.GetStringLength()));
            },
            0, &WarnText};
  }
  template <auto Member>
  static Field Conditions(const char* key) {
    return {key,
            [](T& r, const LuaPlus::LuaObject& v, int) {
              if (v.IsString()) (r.*Member).Parse(std::string_view(v.GetString(), v.GetStringLength()));
            },
            0, &WarnText};
  }

  static bool IsNumber(const LuaPlus::LuaObject& v) { return v.IsNumber(); }

  static void WarnText(const LuaPlus::LuaObject& e, const char* k) { KL3DataRead::Text(e, k); }
  static void WarnFlag(const LuaPlus::LuaObject& e, const char* k) { KL3DataRead::Flag(e, k, false); }

 private:

  std::vector<Field> m_Fields;
  std::unordered_map<uint32_t, size_t> m_Index;
};

}  // namespace KL3DataRead

// Set is the concrete set, whose one instance is made on first use and
// destroyed at exit; making it does not load it.
template <typename Set, typename T>
class KL3DataSet : public script::StateDataAbstract<T> {
 public:
  KL3DataSet(const char* file, const char* table) : m_File(file), m_Table(table) {}

  static Set& Instance() {
    static Set set;
    return set;
  }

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
  // The first record in the set's order that matches, or null.
  template <typename Match>
  T* FindFirst(Match match) const {
    for (uint32_t i = 0; i < Count(); ++i) {
      if (match(*At(i))) return At(i);
    }
    return nullptr;
  }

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
