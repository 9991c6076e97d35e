// The Lua library built from the source package runs a chunk.
#include <gtest/gtest.h>

#include <lua.hpp>

TEST(LuaBuild, RunsAChunkThroughTheBuiltLibrary) {
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  ASSERT_EQ(luaL_loadstring(L, "local t = {} for i = 1, 10 do t[i] = i * i end return t[10] + #t"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  EXPECT_EQ(lua_tointeger(L, -1), 110);
  lua_close(L);
}
