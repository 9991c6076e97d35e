#pragma once
// Checked reads of table fields, for content whose damage must be told: a
// field present with another type than asked for gives the default, as the
// plain getters of the script helper do, and one MSG_BADDATA line naming the
// file the state ran and the key (once per key and state).

#include <string>

#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"

namespace script::ScriptHelper {

// The file the state last ran through DoFile ("" before any).
std::string FileOf(LuaPlus::LuaState* state);

int GetCheckedInt(const LuaPlus::LuaObject& table, const std::string& key, int defaultValue);
float GetCheckedFloat(const LuaPlus::LuaObject& table, const std::string& key, float defaultValue);
std::string GetCheckedString(const LuaPlus::LuaObject& table, const std::string& key, const std::string& defaultValue);
math::Vec2 GetCheckedVec2(const LuaPlus::LuaObject& table, const std::string& key, const math::Vec2& defaultValue);
// As GetCheckedVec2, for a value the caller has already taken from the table at key.
math::Vec2 ToCheckedVec2(const LuaPlus::LuaObject& table, const std::string& key, const LuaPlus::LuaObject& value,
                         const math::Vec2& defaultValue);
// Numbers from lo to hi: one outside keeps the default too, with a line that
// names the value and the range (once per key and state), and is never used.
int GetCheckedInt(const LuaPlus::LuaObject& table, const std::string& key, int defaultValue, int lo, int hi);
float GetCheckedFloat(const LuaPlus::LuaObject& table, const std::string& key, float defaultValue, float lo,
                      float hi);
// The table the file the state ran defines under name; nil, with a line, when
// it defines none (an empty or cut file) or a value of another kind.
LuaPlus::LuaObject GetCheckedGlobalTable(LuaPlus::LuaState* state, const std::string& name);
// As ToCheckedVec2, each component from lo to hi: a pair with one outside keeps
// the whole default, with a line naming the pair and the range.
math::Vec2 ToCheckedVec2(const LuaPlus::LuaObject& table, const std::string& key, const LuaPlus::LuaObject& value,
                         const math::Vec2& defaultValue, float lo, float hi);
// The line itself: the key holds a value that is not the expected kind.
void ReportWrongType(const LuaPlus::LuaObject& table, const std::string& key, const LuaPlus::LuaObject& value,
                     const char* expected);

}  // namespace script::ScriptHelper
