/*
 * Creates, feeds and closes Lua states; a LuaState pointer is the lua_State pointer under another
 * type. Create installs the hooks, among them the one that marks the values of live handles during
 * a collection. File chunks pass from DoFile to DoBuffer, which checks source and state before the
 * loader sees precompiled bytes. Destroy unbinds leftover handles before it closes the core state.
 */
#include "engine/script/lua_state.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/chunk_trust.h"
#include "engine/util/debug_output.h"
#include "engine/util/file_io.h"
#include "engine/util/logger.h"
#include "engine/script/lua_library.h"
#include "engine/script/lua_core.h"

namespace LuaPlus {
namespace {

lua_Alloc s_DefaultAllocator = &DefaultAllocator;
void* s_DefaultUser = nullptr;

// Protected part of Create: the standard libraries, each opener called with its name.
int OpenLibraries(lua_State* L) {
  static const luaL_Reg kLibraries[] = {
      {"", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_IOLIBNAME, luaopen_io}, {LUA_OSLIBNAME, luaopen_os},        {LUA_STRLIBNAME, luaopen_string},
      {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug},
  };
  for (const luaL_Reg& lib : kLibraries) {
    lua_pushcfunction(L, lib.func);
    lua_pushstring(L, lib.name);
    lua_call(L, 1, 0);
  }
  // Comes last, as it replaces os.execute and io.popen, which the openers above put in place.
  OpenLibraryAdditions(L);
  return 0;
}

// Leaves the refusal on the stack; the caller reports 1 as for any load failure.
int RefuseUntrusted(lua_State* L, const char* name) {
  const std::string chunk = name ? name : "?";
  KL3_LOG(MSG_ERROR, "Refused the precompiled chunk ", chunk, ": content is run as text only");
  lua_pushfstring(L, "%s: precompiled chunk refused (content is run as text only)", chunk.c_str());
  return 1;
}

// Its address marks, in the registry, a state opened with the standard libraries.
char s_DeveloperMark;

void MarkDeveloper(lua_State* L) {
  // The key is the address of a static, so it cannot clash with other registry keys. Threads share
  // the registry and so count as developer states too.
  lua_pushlightuserdata(L, &s_DeveloperMark);
  lua_pushboolean(L, 1);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

bool IsDeveloperState(lua_State* L) {
  // Without room for one slot the answer is false, which withholds precompiled chunks.
  if (!lua_checkstack(L, 1)) return false;
  lua_pushlightuserdata(L, &s_DeveloperMark);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const bool developer = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return developer;
}

// Lua 5.1's loader also picks the binary path by the first byte alone, so a test of the whole
// signature would miss some chunks. The size test keeps an empty block from being read.
bool IsPrecompiled(const char* block, size_t size) { return size > 0 && block[0] == LUA_SIGNATURE[0]; }

}  // namespace

void* DefaultAllocator(void* user, void* block, size_t oldSize, size_t newSize, const char* name,
                       unsigned int flags) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

void KeepHandlesAlive(lua_State* L) {
  global_State* g = G(L);
  for (lua_HandleLink* p = g->handlehead.next; p != &g->handletail; p = p->next) {
    // The cast holds because each link between the sentinels is the base of a LuaObject; the
    // sentinels are not, so the loop stops short of the tail.
    const TValue* v = static_cast<LuaObject*>(p)->GetValue();
    if (iscollectable(v)) luaC_markobject(L, gcvalue(v));
  }
}

int PanicHandler(lua_State* L) {
  if (const char* text = lua_tostring(L, 1)) util::DebugOutput(text);
  return -1;
}

// One C function serves every Register call: upvalue 1 tells which function to run. L may be a
// coroutine, so the function is handed the stack that holds its arguments.
int DispatchNativeFunction(lua_State* L) {
  LuaStateCFunction function;
  std::memcpy(&function, lua_touserdata(L, lua_upvalueindex(1)), sizeof function);
  return function(LuaState::CastState(L));
}

bool MayRunPrecompiled(LuaState* state, eChunkSource::Val source) {
  // The null test must come before the state is used. Game source alone is not enough: a state
  // made by Create(false) is refused as well.
  return state != nullptr && source == eChunkSource::Game && IsDeveloperState(state->GetCState());
}

void LuaState::SetDefaultAllocator(lua_Alloc hook, void* user) {
  s_DefaultAllocator = hook ? hook : &DefaultAllocator;
  s_DefaultUser = user;
}

LuaState* LuaState::Create(bool openLibraries) {
  lua_setloghook(&UtilCLogger);
  lua_State* L = lua_newstate(s_DefaultAllocator, s_DefaultUser);
  if (!L) return nullptr;
  G(L)->gchook = &KeepHandlesAlive;
  lua_atpanic(L, &PanicHandler);
  if (openLibraries) {
    // Marked before the openers run, so the mark stands even if one fails. lua_cpcall catches the
    // error and the state is returned anyway: GetTop() is 0 after success and 1 after a failure.
    MarkDeveloper(L);
    lua_cpcall(L, &OpenLibraries, nullptr);
  }
  return CastState(L);
}

void LuaState::Destroy(LuaState* state) {
  if (!state) return;
  lua_State* L = state->GetCState();
  global_State* g = G(L);
  if (g->mainthread != L) return;
  // A handle still bound would later unlink itself through the freed
  // sentinels: unbind the leftovers, so that only their values are lost.
  int32_t leftover = 0;
  for (lua_HandleLink* p = g->handlehead.next; p != &g->handletail;) {
    lua_HandleLink* following = p->next;
    LuaObject* handle = static_cast<LuaObject*>(p);
    handle->next = handle->prev = nullptr;
    handle->m_State = nullptr;
    setnilvalue(handle->Cell());
    p = following;
    ++leftover;
  }
  // Joins the sentinels into an empty list, since lua_close can still run __gc functions that make
  // handles.
  g->handlehead.next = &g->handletail;
  g->handletail.prev = &g->handlehead;
  if (leftover > 0) KL3_LOG(MSG_ERROR, leftover, " Lua handle(s) still bound when their state closed");
  lua_close(L);
}

LuaObject LuaState::GetGlobals() { return LuaObject(this, gt(GetCState())); }

LuaObject LuaState::GetGlobal(const char* name) { return GetGlobals().RawGetByName(name); }

bool LuaState::Equal(const LuaObject& a, const LuaObject& b) {
  const TValue* x = a.GetValue();
  const TValue* y = b.GetValue();
  // luaV_equalval expects equal types, hence the test first: 1 and "1" differ. Tables may call
  // __eq.
  return ttype(x) == ttype(y) && luaV_equalval(GetCState(), x, y);
}

bool LuaState::LessThan(const LuaObject& a, const LuaObject& b) {
  // Raises a Lua error for values without an order, such as a number and a string, so it belongs
  // under a protected call.
  return luaV_lessthan(GetCState(), a.GetValue(), b.GetValue()) != 0;
}

int LuaState::GetTop() { return lua_gettop(GetCState()); }
void LuaState::SetTop(int index) { lua_settop(GetCState(), index); }
void LuaState::Pop() { lua_settop(GetCState(), -2); }

LuaStackSlot LuaState::PushNil() {
  // Lua's push functions do not grow the stack themselves, so room is made first.
  core::EnsureRoom(GetCState(), 1);
  lua_pushnil(GetCState());
  return StackTop();
}

LuaStackSlot LuaState::PushNumber(double value) {
  core::EnsureRoom(GetCState(), 1);
  lua_pushnumber(GetCState(), value);
  return StackTop();
}

LuaStackSlot LuaState::PushInteger(int value) { return PushNumber(static_cast<double>(value)); }

LuaStackSlot LuaState::PushString(const char* text) {
  if (!text) return PushNil();
  core::EnsureRoom(GetCState(), 1);
  lua_pushstring(GetCState(), text);
  return StackTop();
}

LuaStackSlot LuaState::PushBoolean(bool value) {
  core::EnsureRoom(GetCState(), 1);
  lua_pushboolean(GetCState(), value ? 1 : 0);
  return StackTop();
}

LuaStackSlot LuaState::PushLightUserData(void* pointer) {
  core::EnsureRoom(GetCState(), 1);
  lua_pushlightuserdata(GetCState(), pointer);
  return StackTop();
}

LuaStackSlot LuaState::GetGlobalSlot(const char* name) {
  core::EnsureRoom(GetCState(), 1);
  lua_getfield(GetCState(), LUA_GLOBALSINDEX, name);
  return StackTop();
}

// lua_next pops the key and pushes the next key and value, one slot more in all; at the end it
// pushes nothing and returns 0. Start with nil on top, and pop only the value between calls.
int LuaState::Next(int tableIndex) {
  core::EnsureRoom(GetCState(), 1);
  return lua_next(GetCState(), tableIndex);
}

void LuaState::CheckStack(int extra, const char* message) { luaL_checkstack(GetCState(), extra, message); }

int LuaState::PCall(int argCount, int resultCount, int errorHandler) {
  return lua_pcall(GetCState(), argCount, resultCount, errorHandler);
}

int LuaState::DoString(const char* text) {
  lua_State* L = GetCState();
  const size_t size = std::strlen(text);
  // Command lines can come from downloaded layouts: never precompiled code.
  if (IsPrecompiled(text, size)) return RefuseUntrusted(L, text);
  // The text doubles as the chunk name, so error messages quote its start.
  if (luaL_loadbuffer(L, text, size, text) != 0) return 1;
  return lua_pcall(L, 0, LUA_MULTRET, 0) != 0 ? 1 : 0;
}

int LuaState::DoBuffer(const char* block, size_t size, const char* name, eChunkSource::Val source) {
  lua_State* L = GetCState();
  if (IsPrecompiled(block, size) && !MayRunPrecompiled(this, source)) return RefuseUntrusted(L, name);
  if (luaL_loadbuffer(L, block, size, name) != 0) return 1;
  return lua_pcall(L, 0, 0, 0) != 0 ? 1 : 0;
}

int LuaState::DoFile(const char* path, eChunkSource::Val source) {
  util::FileIO file;
  std::vector<char> bytes;
  bool read = file.Open(path, util::eFileFlags::Read | util::eFileFlags::Binary);
  if (read) {
    bytes.resize(file.Size());
    // An empty file skips the read and runs as an empty chunk.
    read = bytes.empty() || file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  if (!read) {
    lua_pushfstring(GetCState(), "cannot open %s", path);
    return 1;
  }
  // The @ marks a file name for Lua, so an error in the third row of a/b.lua is reported as
  // a/b.lua:3.
  const std::string name = std::string("@") + path;
  return DoBuffer(bytes.data(), bytes.size(), name.c_str(), source);
}

}  // namespace LuaPlus

int UtilCLogger(const char* text) {
  if (!text) return 0;
  util::Logger& log = util::Logger::Instance();
  // Null text and a mask of 1 both return before BeginMessage, so a message once begun is also
  // ended.
  if (log.GetLevelMask(util::MSG_SCRIPT) == 1) return 0;
  log.BeginMessage(util::MSG_SCRIPT, log.UseFileNameTags() == 1 ? "LuaPlus" : "UtilCLogger", 140);
  log.AppendCString(text);
  log.EndMessage();
  return 0;
}
