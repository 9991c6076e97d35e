#pragma once
// A handle that holds a copy of one Lua value and keeps it alive while the
// handle exists. Bound handles are linked into their state's list of live
// handles, which the collector hook marks every cycle. Every handle must be
// reset or destroyed before its state is closed.

#include <cstddef>

#include <lua.hpp>

#include "engine/script/lua_stack_slot.h"

struct lua_TValue;

namespace LuaPlus {

class LuaState;

// A native function callable from scripts: returns the number of results it pushed.
using LuaStateCFunction = int (*)(LuaState* state);

class LuaObject : private lua_HandleLink {
 public:
  LuaObject();
  explicit LuaObject(LuaState* state);
  LuaObject(LuaState* state, const lua_TValue* value);
  // Copies the value, which then outlives its place on the stack.
  explicit LuaObject(const LuaStackSlot& slot);
  LuaObject(const LuaObject& src);
  LuaObject& operator=(const LuaObject& src);
  ~LuaObject();

  void Reset();
  void AssignNil(LuaState* state);
  void AssignInteger(LuaState* state, int value);
  void AssignValue(LuaState* state, const lua_TValue* value);

  LuaState* GetState() const { return m_State; }
  bool IsBound() const { return m_State != nullptr; }

  int GetType() const;
  bool IsNil() const;
  bool IsBoolean() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsTable() const;
  bool IsFunction() const;
  bool IsUserData() const;
  bool IsNativeFunction() const;

  bool GetBoolean() const;
  double GetNumber() const;
  float GetFloat() const;
  int GetInteger() const;
  double ToNumber() const;
  int ToInteger() const;
  const char* GetString() const;
  // A number is first turned into its string in the handle itself.
  const char* ToString();
  size_t GetStringLength() const;
  void* GetAddress() const;

  LuaObject GetByName(const char* name) const;
  LuaObject RawGetByName(const char* name) const;
  LuaObject GetByIndex(int index) const;
  LuaObject RawGetByIndex(int index) const;
  LuaObject GetMetaTable() const;
  int GetN() const;
  int GetCount() const;

  LuaStackSlot Push() const;
  void Register(const char* name, LuaStateCFunction function);

  const lua_TValue* GetValue() const;

 private:
  friend class LuaState;
  friend void KeepHandlesAlive(lua_State* L);

  lua_TValue* Cell();
  void Link(LuaState* state);
  void Unlink();
  void Rebind(LuaState* state);
  LuaObject Get(const lua_TValue* key, bool raw) const;

  // The core's value cell: an 8-byte payload and a 32-bit type tag.
  alignas(8) unsigned char m_Value[16];
  LuaState* m_State = nullptr;
};

}  // namespace LuaPlus
