#pragma once
// How every part of the program reads Lua: states bound to the engine's log
// and file system, running script files and blocks, and typed reads of table
// fields that fall back to the caller's default instead of failing.
//
// Two getter families share their names: one reads a table held by a handle,
// the other a table standing on the stack (the Lua reader's). They differ on
// purpose in how booleans and strings convert; see the notes below.

#include <cstddef>
#include <string>

#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"
#include "engine/script/lua_state.h"

namespace util {
class MemoryReader;
}

namespace script::ScriptHelper {

using LuaPlus::eChunkSource;
using LuaPlus::LuaObject;
using LuaPlus::LuaStackSlot;
using LuaPlus::LuaState;

// DoFile tries path + CompiledScriptSuffix first while this is set.
extern bool UseCompiledScripts;
extern std::string CompiledScriptSuffix;
// A developer switch: every typed getter logs the keys its table lacks.
extern bool WarnMissingKeys;

// Fresh blocks come back zero-filled.
void* Allocate(void* user, void* block, size_t oldSize, size_t newSize, const char* name, unsigned int flags);

// A state with LOG, _ALERT and print going to the log and dofile reading
// through the file system; null when the core cannot make one.
LuaState* CreateState(bool openLibraries);
// A state with no globals at all, for reading back data the program wrote:
// such text can build tables and nothing more.
LuaState* CreateEmptyState();

// Lower-cases the path unless asked not to or it starts at the root. Chunks
// from the user's folder or a download must be run as eChunkSource::User.
bool DoFile(LuaState* state, const std::string& path, bool keepCase = false,
            eChunkSource::Val source = eChunkSource::Game);
bool DoBlock(LuaState* state, const util::MemoryReader& record, eChunkSource::Val source = eChunkSource::Game);

LuaObject GetGlobalTable(LuaState* state, const std::string& name);
// Raw lookup; nil (unbound when the handle is) for anything but a table.
LuaObject GetTableObject(const LuaObject& table, const std::string& key);

// Handle family. A boolean field may also be a number: true when its integer
// part is not 0. Only a string counts as a string.
int GetTableInt(const LuaObject& table, const std::string& key, int defaultValue);
bool GetTableBool(const LuaObject& table, const std::string& key, bool defaultValue);
double GetTableDouble(const LuaObject& table, const std::string& key, double defaultValue);
float GetTableFloat(const LuaObject& table, const std::string& key, float defaultValue);
math::Vec2 GetTableVec2(const LuaObject& table, const std::string& key, const math::Vec2& defaultValue);
math::Vec3 GetTableVec3(const LuaObject& table, const std::string& key, const math::Vec3& defaultValue);
math::Vec4 GetTableVec4(const LuaObject& table, const std::string& key, const math::Vec4& defaultValue);
std::string GetTableString(const LuaObject& table, const std::string& key, const std::string& defaultValue);
// Text that is not well-formed UTF-8 gives an empty string.
std::u16string GetTableStringW(const LuaObject& table, const std::string& key, const std::u16string& defaultValue);

// Stack family. A number counts as a boolean only when its integer part is 1;
// a number counts as a string, in the language's text for it.
int GetTableInt(const LuaStackSlot& table, const std::string& key, int defaultValue);
bool GetTableBool(const LuaStackSlot& table, const std::string& key, bool defaultValue);
double GetTableDouble(const LuaStackSlot& table, const std::string& key, double defaultValue);
float GetTableFloat(const LuaStackSlot& table, const std::string& key, float defaultValue);
math::Vec2 GetTableVec2(const LuaStackSlot& table, const std::string& key, const math::Vec2& defaultValue);
std::string GetTableString(const LuaStackSlot& table, const std::string& key, const std::string& defaultValue);

// Numbers are truncated toward zero and saturate at the ends of the type.
int ToInt(const LuaObject& value, int defaultValue);
// A boolean, or a number whose integer part is not 0.
bool ToBool(const LuaObject& value, bool defaultValue);
float ToFloat(const LuaObject& value, float defaultValue);
float ToFloat(const LuaStackSlot& value, float defaultValue);
std::string ToString(const LuaObject& value, const std::string& defaultValue);
std::string ToString(const LuaStackSlot& value, const std::string& defaultValue);
std::u16string ToStringW(const LuaObject& value, const std::u16string& defaultValue);
// A table of exactly N pairs; an entry 1..N that is no number keeps the
// default's component.
math::Vec2 ToVec2(const LuaObject& value, const math::Vec2& defaultValue);
math::Vec2 ToVec2(const LuaStackSlot& value, const math::Vec2& defaultValue);
math::Vec3 ToVec3(const LuaObject& value, const math::Vec3& defaultValue);
math::Vec4 ToVec4(const LuaObject& value, const math::Vec4& defaultValue);
// The key/value pairs of a table, 0 for anything else.
int CountEntries(const LuaStackSlot& table);
float GetGlobalTableFloat(LuaState* state, const std::string& tableName, const std::string& key, float defaultValue);

// The array walk of every data file: entries 1..n by raw index, n being the
// table's pair count (named fields included), so a hole does not end the walk
// but entries past n are never read. Entries that are not tables are skipped.
template <typename Visit>
void ForEachEntryTable(const LuaObject& table, Visit visit) {
  if (!table.IsBound() || !table.IsTable()) return;
  const int count = table.GetCount();
  for (int i = 1; i <= count; ++i) {
    const LuaObject entry = table.RawGetByIndex(i);
    if (entry.IsTable()) visit(entry);
  }
}

}  // namespace script::ScriptHelper
