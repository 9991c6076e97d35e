/*
 * Pushes a function and its arguments onto the Lua stack in call order, counting the arguments so
 * that Run can make the protected call and find its results.
 */
#include "engine/script/lua_function_call.h"

#include "engine/script/lua_state.h"

namespace LuaPlus {

LuaFunctionCall::LuaFunctionCall(const LuaObject& function)
    : m_Function(function), m_State(function.GetState()) {
  m_Function.Push();
}

LuaFunctionCall& LuaFunctionCall::operator<<(int value) {
  m_State->PushInteger(value);
  ++m_ArgCount;
  return *this;
}

LuaFunctionCall& LuaFunctionCall::operator<<(bool value) {
  m_State->PushBoolean(value);
  ++m_ArgCount;
  return *this;
}

LuaFunctionCall& LuaFunctionCall::operator<<(void* lightUserData) {
  m_State->PushLightUserData(lightUserData);
  ++m_ArgCount;
  return *this;
}

LuaFunctionCall& LuaFunctionCall::operator<<(const LuaObject& value) {
  value.Push();
  ++m_ArgCount;
  return *this;
}

LuaStackSlot LuaFunctionCall::Run(int resultCount, int errorHandler) {
  // The call replaces the function and its arguments with the results, so the first result lands
  // in the function's slot. With the function at 5 and two arguments the top is 7, and 7 - 2 = 5.
  // Values pushed in between by others would shift this.
  const int functionIndex = m_State->GetTop() - m_ArgCount;
  m_State->PCall(m_ArgCount, resultCount, errorHandler);
  return m_State->Stack(functionIndex);
}

}  // namespace LuaPlus
