#pragma once
// The engine's view of a Lua state. A LuaState has no data of its own: a
// pointer to one is the core's state pointer (a main state or a thread).

#include <cstddef>

#include <lua.hpp>

#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"

namespace LuaPlus {

// Where a chunk's bytes come from. Lua 5.1 does not verify precompiled code,
// so such chunks are run only from the game's own archives and folders.
struct eChunkSource {
  enum Val {
    Game,  // the game's own archives and folders: text or precompiled
    User,  // the user's folder or a download: text only
  };
};

class LuaState {
 public:
  LuaState() = delete;
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  static LuaState* CastState(lua_State* L) { return reinterpret_cast<LuaState*>(L); }
  lua_State* GetCState() { return reinterpret_cast<lua_State*>(this); }

  // The allocation hook of the states created afterwards; null selects DefaultAllocator.
  static void SetDefaultAllocator(lua_Alloc hook, void* user);
  // Null when the core cannot create the state. With the flag the standard
  // libraries are opened; a failure there leaves its error on the stack.
  static LuaState* Create(bool openLibraries);
  // Closes a main state; does nothing for a thread.
  static void Destroy(LuaState* state);

  LuaObject GetGlobals();
  // A raw lookup in the globals, no metamethods.
  LuaObject GetGlobal(const char* name);
  bool Equal(const LuaObject& a, const LuaObject& b);
  bool LessThan(const LuaObject& a, const LuaObject& b);

  int GetTop();
  void SetTop(int index);
  void Pop();
  LuaStackSlot PushNil();
  LuaStackSlot PushNumber(double value);
  LuaStackSlot PushInteger(int value);
  // A null text pushes nil.
  LuaStackSlot PushString(const char* text);
  LuaStackSlot PushBoolean(bool value);
  LuaStackSlot PushLightUserData(void* pointer);
  LuaStackSlot Stack(int index) { return LuaStackSlot(this, index); }
  LuaStackSlot StackTop() { return LuaStackSlot(this, GetTop()); }
  LuaStackSlot GetGlobalsSlot() { return LuaStackSlot(this, LUA_GLOBALSINDEX); }
  // Pushes the global by the language's indexing (__index honoured).
  LuaStackSlot GetGlobalSlot(const char* name);
  int Next(int tableIndex);
  // Raises "stack overflow (message)" when the stack cannot grow that far.
  void CheckStack(int extra, const char* message);
  int PCall(int argCount, int resultCount, int errorHandler);

  // Each returns 0 on success and 1 on failure with the error value left on
  // the top of the stack. DoString runs text only and keeps all results;
  // DoBuffer and DoFile keep none, and take precompiled chunks only from the game.
  int DoString(const char* text);
  int DoBuffer(const char* block, size_t size, const char* name, eChunkSource::Val source);
  int DoFile(const char* path, eChunkSource::Val source);
};

// Hooks installed in every state.
void* DefaultAllocator(void* user, void* block, size_t oldSize, size_t newSize, const char* name,
                       unsigned int flags);
void KeepHandlesAlive(lua_State* L);
int PanicHandler(lua_State* L);
int DispatchNativeFunction(lua_State* L);

}  // namespace LuaPlus

// Receives the text of the core's errors before they are raised; logs it at MSG_SCRIPT.
int UtilCLogger(const char* text);
