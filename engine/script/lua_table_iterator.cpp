/*
 * Steps through a table by handing the current key to luaH_next and storing the returned pair in
 * the two handles; reaching the end only sets m_Done.
 */
#include "engine/script/lua_table_iterator.h"

#include "engine/script/lua_state.h"
#include "engine/script/lua_core.h"

namespace LuaPlus {

LuaTableIterator::LuaTableIterator(const LuaObject& table, bool start)
    : m_Key(table.GetState()), m_Value(table.GetState()), m_Table(table) {
  if (start) Next();
}

LuaTableIterator::~LuaTableIterator() {
  m_Table.Reset();
  m_Value.Reset();
  m_Key.Reset();
}

void LuaTableIterator::Next() {
  if (m_Done) return;
  // The core's `next` writes the key and the value into two adjacent cells.
  TValue pair[2];
  // A nil key asks for the first entry; later calls pass the last one found.
  setobj(nullptr, &pair[0], m_Key.GetValue());
  LuaState* state = m_Table.GetState();
  if (luaH_next(state->GetCState(), hvalue(m_Table.GetValue()), pair)) {
    m_Key.AssignValue(state, &pair[0]);
    m_Value.AssignValue(state, &pair[1]);
  } else {
    m_Done = true;
  }
}

}  // namespace LuaPlus
