#pragma once
// Builds a protected call of a script function: the function is pushed when
// the builder is made, each appended argument after it.

#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"

namespace LuaPlus {

class LuaFunctionCall {
 public:
  explicit LuaFunctionCall(const LuaObject& function);

  LuaFunctionCall& operator<<(int value);
  LuaFunctionCall& operator<<(bool value);
  LuaFunctionCall& operator<<(void* lightUserData);
  LuaFunctionCall& operator<<(const LuaObject& value);
  // A text would silently become a boolean.
  LuaFunctionCall& operator<<(const char*) = delete;

  // The slot where the function stood: the first result after success, the
  // error value after a failure. Never raises.
  LuaStackSlot Run(int resultCount = -1, int errorHandler = 0);

 private:
  LuaObject m_Function;
  int m_ArgCount = 0;
  LuaState* m_State;
};

}  // namespace LuaPlus
