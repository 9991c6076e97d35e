// Saved Lua text: precompiled chunks are refused, a hostile file stops at its
// bounds, and walking whatever tables it built leaves the stack as it was.
#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/script/lua_state.h"
#include "engine/script/read_lua.h"
#include "engine/util/memory_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kMaxDepth = 6;
constexpr int kMaxItems = 8;
const char* const kKeys[] = {"x", "Val", "name", "1"};

// The values read are dropped; the calls are made so that fields of whatever kind pass through
// each typed getter, before the callers compare the stack top.
void ReadFields(script::ReadLua& reader) {
  for (const char* key : kKeys) {
    int i = 0;
    uint32_t u = 0;
    bool b = false;
    float f = 0;
    math::Vec2 v;
    std::string s;
    reader.GetInt(key, i, 1);
    reader.GetUInt(key, u, 1);
    reader.GetBool(key, b, true);
    reader.GetFloat(key, f, 1);
    reader.GetVec2(key, v, math::Vec2(1, 1));
    reader.GetString(key, s, "d");
  }
}

// A table can hold itself, so depth is what ends the recursion: tables at depths 0 to 6 have their
// fields read, and those at 6 are not entered further. Each level visits at most 8 items, which
// bounds the width as well.
void Walk(script::ReadLua& reader, LuaPlus::LuaState* state, int depth) {
  ReadFields(reader);
  if (depth >= kMaxDepth) return;
  const int count = reader.GetCount();
  FUZZ_CHECK(count >= 0);
  for (int i = 0; i < count && i < kMaxItems; ++i) {
    const int top = state->GetTop();
    // A refused entry has to leave the stack alone, because no LeaveTable follows it.
    if (!reader.EnterTableIndex(i)) {
      FUZZ_CHECK(state->GetTop() == top);
      continue;
    }
    Walk(reader, state, depth + 1);
    FUZZ_CHECK(reader.LeaveTable());
    FUZZ_CHECK(state->GetTop() == top);
  }
}

// Names of the globals that hold tables, in the order the core walks them.
std::vector<std::string> TableGlobals(LuaPlus::LuaState* state) {
  lua_State* L = state->GetCState();
  const int top = lua_gettop(L);
  std::vector<std::string> names;
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    // The key's type is tested before lua_tostring, which would turn a number key into a string in
    // place and confuse the next lua_next.
    if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && names.size() < kMaxItems) {
      names.emplace_back(lua_tostring(L, -2));
    }
    // Only the value is popped; the key stays for lua_next, which removes the last one itself when
    // the walk ends.
    lua_pop(L, 1);
  }
  FUZZ_CHECK(lua_gettop(L) == top);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  util::MemoryFile file;
  script::ReadLua reader;
  const bool opened = fuzz::OpenLuaText(reader, file, data, size);
  if (size >= 4 && std::memcmp(data, LUA_SIGNATURE, 4) == 0) FUZZ_CHECK(!opened);
  if (!opened) {
    FUZZ_CHECK(reader.GetState() == nullptr);
    return 0;
  }
  LuaPlus::LuaState* state = reader.GetState();
  const int top = state->GetTop();
  // The names are gathered first, so no lua_next walk is open on the stack while the reader enters
  // and leaves tables.
  for (const std::string& name : TableGlobals(state)) {
    // A name holding a NUL was cut when collected and may match no table, so a failed entry is
    // skipped.
    if (!reader.EnterTable(name)) continue;
    Walk(reader, state, 0);
    FUZZ_CHECK(reader.LeaveTable());
    FUZZ_CHECK(state->GetTop() == top);
  }
  return 0;
}
