#pragma once
// The engine's view of a Lua state. A LuaState has no data of its own: a
// pointer to one is the core's state pointer (a main state or a thread).

#include <cstddef>
#include <string>

#include <lua.hpp>

#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"

namespace LuaPlus {

class LuaStateOutFile;

// Flags of the value dump.
struct eDumpFlags {
  enum Val : unsigned {
    Sort = 0x1,           // every table's keys in order
    WriteFunctions = 0x2, // functions and userdata as comment lines
    WriteAddresses = 0x4, // each table's address after its brace
    TopLevel = 0xF0000000u,  // the caller has written the key part
  };
};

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
  // Null when the core cannot create the state. The flag makes a developer
  // state: the standard libraries, process helpers that run shell commands,
  // the clock and the dump functions. Never set it for a state that runs
  // content or saved data. A failure there leaves its error on the stack.
  static LuaState* Create(bool openLibraries);
  // Where the dump functions of developer states may write: file targets are
  // names inside this folder. Empty (the default) allows no file targets.
  static void SetDumpFolder(const std::string& folder);
  static const std::string& GetDumpFolder();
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

  // The value dump as Lua source text. Depth -1 writes a table's fields as a
  // list of assignments; depths below the limit (unsigned: -1 is none) are
  // indented, the rest goes on one line. A file name "@" is the debugger output.
  bool WriteObject(LuaStateOutFile& out, const LuaObject& key, const LuaObject& value, unsigned flags, int depth,
                   int limit);
  bool WriteNamedObjectToFile(const char* fileName, const char* keyName, const LuaObject& value, unsigned flags,
                              int depth, int limit);
  bool WriteObjectToFile(const char* fileName, const LuaObject& key, const LuaObject& value, unsigned flags,
                         int depth, int limit);
  bool WriteGlobals(LuaStateOutFile& out, unsigned flags, int limit);
  bool WriteGlobalsToFile(const char* fileName, unsigned flags, int limit);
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
