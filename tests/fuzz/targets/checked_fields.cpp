// Checked reads of content fields: whatever a table holds, a field of the
// wrong kind gives the caller's whole default, and one of the right kind gives
// its own value.
#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/script/checked_fields.h"
#include "engine/script/lua_state.h"
#include "engine/script/read_lua.h"
#include "engine/script/script_helper.h"
#include "engine/util/memory_file.h"
#include "engine/util/saturate.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace helper = script::ScriptHelper;
using LuaPlus::LuaObject;

constexpr size_t kMaxTables = 8;
constexpr size_t kMaxKeys = 32;

bool SameFloat(float a, float b) { return a == b || (a != a && b != b); }

bool IsPair(const LuaObject& v) {
  return v.IsTable() && v.GetCount() == 2 && v.RawGetByIndex(1).IsNumber() && v.RawGetByIndex(2).IsNumber();
}

void CheckField(const LuaObject& table, const std::string& key) {
  const LuaObject field = table.RawGetByName(key.c_str());
  const math::Vec2 fallback(7.0f, -3.0f);
  const math::Vec2 got = helper::GetCheckedVec2(table, key, fallback);
  const math::Vec2 given = helper::ToCheckedVec2(table, key, field, fallback);
  if (IsPair(field)) {
    const float x = util::SaturateToFloat(field.RawGetByIndex(1).GetNumber());
    const float y = util::SaturateToFloat(field.RawGetByIndex(2).GetNumber());
    FUZZ_CHECK(SameFloat(got.x, x) && SameFloat(got.y, y));
    FUZZ_CHECK(SameFloat(given.x, x) && SameFloat(given.y, y));
  } else {
    FUZZ_CHECK(got.x == fallback.x && got.y == fallback.y);
    FUZZ_CHECK(given.x == fallback.x && given.y == fallback.y);
  }
  const int i = helper::GetCheckedInt(table, key, 11);
  const float f = helper::GetCheckedFloat(table, key, 2.5f);
  const std::string s = helper::GetCheckedString(table, key, "default");
  if (!field.IsNumber()) FUZZ_CHECK(i == 11 && f == 2.5f);
  if (!field.IsString()) FUZZ_CHECK(s == "default");
}

// The string keys of the table on top of the stack, up to kMaxKeys.
std::vector<std::string> StringKeys(lua_State* L) {
  std::vector<std::string> keys;
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && keys.size() < kMaxKeys) {
      size_t length = 0;
      const char* text = lua_tolstring(L, -2, &length);
      keys.emplace_back(text, length);
    }
    lua_pop(L, 1);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  // The bounded reader of saved text: a file that loops or grows stops at its budget.
  util::MemoryFile file;
  script::ReadLua reader;
  if (!fuzz::OpenLuaText(reader, file, data, size)) return 0;
  LuaPlus::LuaState* state = reader.GetState();
  lua_State* L = state->GetCState();
  const int top = lua_gettop(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  std::vector<std::string> globals = StringKeys(L);
  lua_pop(L, 1);
  size_t tables = 0;
  for (const std::string& name : globals) {
    const LuaObject table = state->GetGlobal(name.c_str());
    if (!table.IsTable() || ++tables > kMaxTables) continue;
    (void)table.Push();
    const std::vector<std::string> keys = StringKeys(L);
    lua_settop(L, top);
    for (const std::string& key : keys) CheckField(table, key);
  }
  FUZZ_CHECK(lua_gettop(L) == top);
  return 0;
}
