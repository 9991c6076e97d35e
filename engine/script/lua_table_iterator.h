#pragma once
// Walks a table through handles in the order of the language's `next`,
// using no stack space; the key and value handles are reused for every entry.

#include "engine/script/lua_object.h"

namespace LuaPlus {

class LuaTableIterator {
 public:
  // With the start flag the iterator stands on the first entry at once.
  explicit LuaTableIterator(const LuaObject& table, bool start = true);
  ~LuaTableIterator();
  LuaTableIterator(const LuaTableIterator&) = delete;
  LuaTableIterator& operator=(const LuaTableIterator&) = delete;

  bool IsValid() const { return !m_Done; }
  LuaObject& GetKey() { return m_Key; }
  LuaObject& GetValue() { return m_Value; }
  void Next();

 private:
  LuaObject m_Key;
  LuaObject m_Value;
  LuaObject m_Table;
  bool m_Done = false;
};

}  // namespace LuaPlus
