#pragma once
// The argument list of a native function: the stack top when it was made.

#include "engine/script/lua_stack_slot.h"
#include "engine/script/lua_state.h"

namespace LuaPlus {

class LuaArgs {
 public:
  explicit LuaArgs(LuaState* state) : m_State(state), m_Count(state->GetTop()) {}

  int Count() const { return m_Count; }
  // Arguments count from 1.
  LuaStackSlot operator[](int index) const { return LuaStackSlot(m_State, index); }

 private:
  LuaState* m_State;
  int m_Count;
};

}  // namespace LuaPlus
