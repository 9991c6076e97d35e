/*
 * Reads and pushes values through a stack position by way of the public Lua API. The tests and
 * readers leave the stack height as it was. The field lookups each make room, push one value and
 * return its absolute index, and the caller pops it.
 */
#include "engine/script/lua_stack_slot.h"

#include "engine/script/lua_state.h"
#include "engine/script/lua_core.h"

namespace LuaPlus {
namespace {

// A relative index stays put while values are pushed above it.
int Absolute(lua_State* L, int index) {
  // With a top of 5, -1 becomes 5 and -2 becomes 4. Pseudo-indices, from LUA_REGISTRYINDEX down,
  // are not stack positions and pass unchanged.
  return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

}  // namespace

bool LuaStackSlot::IsNil() const { return lua_type(m_State->GetCState(), m_Index) == LUA_TNIL; }
bool LuaStackSlot::IsBoolean() const { return lua_type(m_State->GetCState(), m_Index) == LUA_TBOOLEAN; }
bool LuaStackSlot::IsNumber() const { return lua_type(m_State->GetCState(), m_Index) == LUA_TNUMBER; }
bool LuaStackSlot::IsTable() const { return lua_type(m_State->GetCState(), m_Index) == LUA_TTABLE; }
bool LuaStackSlot::IsString() const { return lua_isstring(m_State->GetCState(), m_Index) != 0; }
bool LuaStackSlot::IsUserData() const { return lua_isuserdata(m_State->GetCState(), m_Index) != 0; }

double LuaStackSlot::GetNumber() const { return lua_tonumber(m_State->GetCState(), m_Index); }
int LuaStackSlot::GetInteger() const { return core::TruncateToInt(GetNumber()); }
// Do not use this on a key during LuaState::Next: converting a number key in place confuses the
// traversal.
const char* LuaStackSlot::GetString() const { return lua_tostring(m_State->GetCState(), m_Index); }
bool LuaStackSlot::GetBoolean() const { return lua_toboolean(m_State->GetCState(), m_Index) != 0; }
void* LuaStackSlot::GetUserData() const { return lua_touserdata(m_State->GetCState(), m_Index); }

LuaStackSlot LuaStackSlot::GetByName(const char* name) const {
  lua_State* L = m_State->GetCState();
  core::EnsureRoom(L, 1);
  // lua_getfield resolves a relative index before it pushes, so none is converted here.
  lua_getfield(L, m_Index, name);
  return LuaStackSlot(m_State, lua_gettop(L));
}

LuaStackSlot LuaStackSlot::RawGetByName(const char* name) const {
  lua_State* L = m_State->GetCState();
  // Fixed before the push, since the name would otherwise take over index -1.
  const int table = Absolute(L, m_Index);
  core::EnsureRoom(L, 1);
  lua_pushstring(L, name);
  lua_rawget(L, table);
  return LuaStackSlot(m_State, lua_gettop(L));
}

LuaStackSlot LuaStackSlot::RawGetByIndex(int index) const {
  lua_State* L = m_State->GetCState();
  core::EnsureRoom(L, 1);
  lua_rawgeti(L, m_Index, index);
  return LuaStackSlot(m_State, lua_gettop(L));
}

}  // namespace LuaPlus
