/*
 * Creates Lua states, runs script files in them and reads typed values out of their tables. DoFile
 * fetches the text or its compiled sibling through the virtual file system, notes the name in the
 * state's registry and hands the bytes to DoBlock. The plain getters fetch a field and convert it
 * or fall back to the default; the stack versions go through WithField, which restores the stack.
 * The checked getters also log a wrong type or range under the noted file name, and FirstReport
 * holds back repeated reports of the same key.
 */
#include "engine/script/script_helper.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/script/checked_fields.h"
#include "engine/script/chunk_trust.h"
#include "engine/script/lua_args.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

namespace script::ScriptHelper {

bool UseCompiledScripts = false;
// Appended to the whole path: "infos/colors.lua" becomes "infos/colors.luac".
std::string CompiledScriptSuffix = "c";
// Makes the plain getters log a key that reads as nil; the checked getters do not consult it and
// stay silent on a missing field.
bool WarnMissingKeys = false;

namespace {

// print, LOG and _ALERT: strings and numbers joined without separators; other
// values are skipped.
int ScriptHelperLog(LuaState* state) {
  const LuaPlus::LuaArgs args(state);
  std::string text;
  for (int i = 1; i <= args.Count(); ++i) {
    LuaObject value(args[i]);
    if (const char* piece = value.ToString()) text.append(piece, value.GetStringLength());
  }
  if (text.empty()) return 0;
  util::Logger& log = util::Logger::Instance();
  if (log.GetLevelMask(util::MSG_SCRIPT) == 1) return 0;
  // The logger drops a piece as long as its buffer: a long text goes in parts of one message.
  constexpr size_t kPart = util::Logger::kBufferSize / 2;
  log.BeginMessage(util::MSG_SCRIPT, "", 0);
  for (size_t at = 0; at < text.size(); at += kPart) log.AppendString(std::string_view(text).substr(at, kPart));
  log.EndMessage();
  return 0;
}

// dofile: its result is not handed back to the script.
int ScriptHelperLoad(LuaState* state) {
  const LuaPlus::LuaArgs args(state);
  const LuaObject path = args.Count() > 0 ? LuaObject(args[1]) : LuaObject();
  if (!path.IsBound() || !path.IsString()) {
    KL3_LOG(MSG_SCRIPT, "Unable to load file!");
    return 0;
  }
  // A failure is only logged: the calling script goes on and gets no value that tells it.
  DoFile(state, std::string(path.GetString(), path.GetStringLength()), false);
  return 0;
}

LuaState* NewState(bool openLibraries) {
  // The default has to be set before Create for the new state to use it. ReadLua later puts its
  // own budgeted allocator in front and forwards to the one it found.
  LuaState::SetDefaultAllocator(&Allocate, nullptr);
  return LuaState::Create(openLibraries);
}

// The warning frame every handle getter shares; the field comes back as found.
// "MoveLimit[int]", located at the getter that missed the key.
void WarnMissing(const std::string& key, const char* tag, std::string_view getter) {
  util::Logger& log = util::Logger::Instance();
  if (log.GetLevelMask(util::MSG_BADDATA) == 1) return;
  constexpr std::string_view kFile = util::logdetail::BaseName(__FILE__);
  log.BeginMessage(util::MSG_BADDATA, log.UseFileNameTags() == 1 ? kFile : getter, __LINE__);
  log.AppendString(key).AppendCString(tag);
  log.EndMessage();
}

LuaObject FieldFor(const LuaObject& table, const std::string& key, const char* tag, std::string_view getter) {
  LuaObject field = GetTableObject(table, key);
  // Only nil counts as missing here; a value the converter cannot use passes without a warning and
  // becomes the default there.
  if (WarnMissingKeys && field.IsNil()) WarnMissing(key, tag, getter);
  return field;
}

// The stack family reads one field of the table at the slot, hands it to the
// reader and drops it again, so reads leave the stack as they found it.
template <typename Read>
auto WithField(const LuaStackSlot& table, const std::string& key, const char* tag, std::string_view getter,
               Read read) {
  LuaState* state = table.GetState();
  if (state == nullptr || !table.IsTable()) {
    if (WarnMissingKeys) WarnMissing(key, tag, getter);
    // The reader runs here too, with null, so the default is picked in one place, inside the
    // lambda.
    return read(nullptr);
  }
  const int top = state->GetTop();
  const LuaStackSlot field = table.RawGetByName(key.c_str());
  if (WarnMissingKeys && field.IsNil()) WarnMissing(key, tag, getter);
  // The result is worked out while the field is still on the stack and must not point into it,
  // since SetTop then removes the value; the string getter returns a std::string copy.
  auto result = read(&field);
  state->SetTop(top);
  return result;
}

template <int N>
void ReadComponents(const LuaObject& value, float (&out)[N]) {
  // A table of another size leaves every component at its default, while in one of the right size
  // only the non-numbers keep theirs: over a default of (1, 2), {5, "x"} gives (5, 2) and {5, 6,
  // 7} gives (1, 2).
  if (!value.IsBound() || !value.IsTable() || value.GetCount() != N) return;
  for (int i = 0; i < N; ++i) {
    const LuaObject entry = value.RawGetByIndex(i + 1);
    if (entry.IsNumber()) out[i] = util::SaturateToFloat(entry.GetNumber());
  }
}

// Both keys live in the state's registry, which ties the file name and the list of told keys to
// one state and ends them with it.
constexpr const char* kFileKey = "kl3.file";
constexpr const char* kReportedKey = "kl3.reported";

void RememberFile(LuaState* state, const std::string& file) {
  if (state == nullptr) return;
  lua_State* L = state->GetCState();
  if (!lua_checkstack(L, 1)) return;
  lua_pushlstring(L, file.data(), file.size());
  lua_setfield(L, LUA_REGISTRYINDEX, kFileKey);
}

// The tests run in order and the first that holds names the value; number comes before string, so
// a value that answers to both is called a number.
const char* KindOf(const LuaObject& value) {
  if (value.IsNil()) return "nil";
  if (value.IsBoolean()) return "boolean";
  if (value.IsNumber()) return "number";
  if (value.IsString()) return "string";
  if (value.IsTable()) return "table";
  if (value.IsFunction()) return "function";
  return "value";
}

// The field when present with the wrong kind (nil otherwise): reported once, here.
template <typename Accepts>
LuaObject CheckedField(const LuaObject& table, const std::string& key, const char* expected, Accepts accepts) {
  // Something that is not a table yields an unbound handle and no report. A value of the wrong
  // kind is still returned after its report, so callers test the type again before using it.
  if (!table.IsBound() || !table.IsTable()) return LuaObject();
  LuaObject field = GetTableObject(table, key);
  if (!field.IsNil() && !accepts(field)) ReportWrongType(table, key, field, expected);
  return field;
}

}  // namespace

std::string FileOf(LuaState* state) {
  if (state == nullptr) return "";
  lua_State* L = state->GetCState();
  if (!lua_checkstack(L, 1)) return "";
  lua_getfield(L, LUA_REGISTRYINDEX, kFileKey);
  size_t length = 0;
  // The exact type is tested because lua_tolstring would accept a number too. The text is copied
  // before the pop, as the pointer holds good only while Lua keeps the string.
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
  std::string file = text ? std::string(text, length) : std::string();
  lua_pop(L, 1);
  return file;
}

namespace {

// True the first time a key is told in a state: a layout whose every Size is
// damaged says so once.
bool FirstReport(LuaState* state, const std::string& key) {
  // Without a state, or without room for three slots, the answer is true: a report may then repeat
  // but is not lost.
  if (state != nullptr) {
    lua_State* L = state->GetCState();
    if (lua_checkstack(L, 3)) {
      lua_getfield(L, LUA_REGISTRYINDEX, kReportedKey);
      if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // One reference is stored under the registry key by lua_setfield, which pops it; the other
        // stays on top for the lookup below.
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kReportedKey);
      }
      lua_getfield(L, -1, key.c_str());
      const bool told = lua_toboolean(L, -1) != 0;
      lua_pop(L, 1);
      // The key alone is the mark, whichever table it came from. Wrong types, ranges and bad
      // globals share it, so the first complaint about a key silences the later ones.
      if (!told) {
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, key.c_str());
      }
      lua_pop(L, 1);
      if (told) return false;
    }
  }
  return true;
}

std::string NameOfFile(LuaState* state) {
  const std::string file = FileOf(state);
  return file.empty() ? std::string("Lua data") : file;
}

template <typename Number>
Number InRange(const LuaObject& table, const std::string& key, Number value, Number defaultValue, Number lo,
               Number hi, double stated) {
  // The number as written is compared, not the converted one: 3000000000 saturates to 2147483647
  // as an int and would pass a hi of that value. NaN fails both comparisons and gives the default.
  if (stated >= static_cast<double>(lo) && stated <= static_cast<double>(hi)) return value;
  if (FirstReport(table.GetState(), key)) {
    KL3_LOG(MSG_BADDATA, NameOfFile(table.GetState()), ": ", key, " ", stated, " is not from ", lo, " to ", hi,
            "; the default ", defaultValue, " is used");
  }
  return defaultValue;
}

}  // namespace

void ReportWrongType(const LuaObject& table, const std::string& key, const LuaObject& value, const char* expected) {
  if (!FirstReport(table.GetState(), key)) return;
  KL3_LOG(MSG_BADDATA, NameOfFile(table.GetState()), ": ", key, " is a ", KindOf(value), " where a ", expected,
          " belongs; the default is kept");
}

int GetCheckedInt(const LuaObject& table, const std::string& key, int defaultValue, int lo, int hi) {
  const LuaObject field = CheckedField(table, key, "number", [](const LuaObject& v) { return v.IsNumber(); });
  // A missing or wrong field returns the default here without a range check, so a default outside
  // lo to hi is allowed.
  if (!field.IsBound() || !field.IsNumber()) return defaultValue;
  return InRange(table, key, ToInt(field, defaultValue), defaultValue, lo, hi, field.GetNumber());
}

float GetCheckedFloat(const LuaObject& table, const std::string& key, float defaultValue, float lo, float hi) {
  const LuaObject field = CheckedField(table, key, "number", [](const LuaObject& v) { return v.IsNumber(); });
  if (!field.IsBound() || !field.IsNumber()) return defaultValue;
  return InRange(table, key, ToFloat(field, defaultValue), defaultValue, lo, hi, field.GetNumber());
}

LuaObject GetCheckedGlobalTable(LuaState* state, const std::string& name) {
  if (state == nullptr) return LuaObject();
  LuaObject table = state->GetGlobal(name.c_str());
  if (table.IsTable()) return table;
  if (FirstReport(state, name)) {
    if (table.IsNil()) {
      KL3_LOG(MSG_BADDATA, NameOfFile(state), ": ", name, " is not defined (an empty or damaged file); nothing is read");
    } else {
      KL3_LOG(MSG_BADDATA, NameOfFile(state), ": ", name, " is a ", KindOf(table),
              " where a table belongs; nothing is read");
    }
  }
  // The handle is bound to the state but is no table, so the checked getters given it return their
  // defaults without further reports.
  return LuaObject(state);
}

int GetCheckedInt(const LuaObject& table, const std::string& key, int defaultValue) {
  const LuaObject field = CheckedField(table, key, "number", [](const LuaObject& v) { return v.IsNumber(); });
  return ToInt(field, defaultValue);
}

float GetCheckedFloat(const LuaObject& table, const std::string& key, float defaultValue) {
  const LuaObject field = CheckedField(table, key, "number", [](const LuaObject& v) { return v.IsNumber(); });
  return ToFloat(field, defaultValue);
}

std::string GetCheckedString(const LuaObject& table, const std::string& key, const std::string& defaultValue) {
  const LuaObject field = CheckedField(table, key, "string", [](const LuaObject& v) { return v.IsString(); });
  return ToString(field, defaultValue);
}

namespace {

bool IsVec2(const LuaObject& v) {
  // Exactly two entries, at 1 and 2: {1, 2, 3} and {x = 1, y = 2} are both refused. The table test
  // comes first because the others read entries.
  return v.IsTable() && v.GetCount() == 2 && v.RawGetByIndex(1).IsNumber() && v.RawGetByIndex(2).IsNumber();
}

}  // namespace

// A field reported as the wrong kind keeps the whole default, as its line
// says: {0.5, "x"} must not set one component.
math::Vec2 GetCheckedVec2(const LuaObject& table, const std::string& key, const math::Vec2& defaultValue) {
  const LuaObject field = CheckedField(table, key, "table of two numbers", IsVec2);
  // IsVec2 is asked again because CheckedField hands back a refused value too; ToVec2 would take
  // the 0.5 of the example and mix it with the default.
  return field.IsBound() && IsVec2(field) ? ToVec2(field, defaultValue) : defaultValue;
}

math::Vec2 ToCheckedVec2(const LuaObject& table, const std::string& key, const LuaObject& value,
                         const math::Vec2& defaultValue) {
  if (!value.IsBound() || value.IsNil()) return defaultValue;
  if (IsVec2(value)) return ToVec2(value, defaultValue);
  ReportWrongType(table, key, value, "table of two numbers");
  return defaultValue;
}

math::Vec2 ToCheckedVec2(const LuaObject& table, const std::string& key, const LuaObject& value,
                         const math::Vec2& defaultValue, float lo, float hi) {
  const math::Vec2 read = ToCheckedVec2(table, key, value, defaultValue);
  const double x = IsVec2(value) ? value.RawGetByIndex(1).GetNumber() : 0.0;
  const double y = IsVec2(value) ? value.RawGetByIndex(2).GetNumber() : 0.0;
  const auto inside = [lo, hi](double v) { return v >= lo && v <= hi; };
  // Both components must lie in the range, or the whole default is returned: over 0 to 1, {0.5, 3}
  // does not keep its 0.5.
  if (inside(x) && inside(y)) return read;
  if (FirstReport(table.GetState(), key)) {
    KL3_LOG(MSG_BADDATA, NameOfFile(table.GetState()), ": ", key, " { ", x, ", ", y, " } is not from ", lo, " to ", hi,
            "; the default is kept");
  }
  return defaultValue;
}

// Follows the core's allocator contract: size 0 frees and gives null, and when realloc fails the
// old block is still valid. Only a new block is zeroed; the part gained by growing one is not.
void* Allocate(void*, void* block, size_t, size_t newSize, const char*, unsigned int) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  void* grown = std::realloc(block, newSize);
  if (grown != nullptr && block == nullptr) std::memset(grown, 0, newSize);
  return grown;
}

LuaState* CreateState(bool openLibraries) {
  LuaState* state = NewState(openLibraries);
  if (state == nullptr) return nullptr;
  // Registered after Create, so with the libraries open these replace the standard print and
  // dofile: output goes to the log and files are read through the virtual file system.
  LuaObject globals = state->GetGlobals();
  globals.Register("LOG", &ScriptHelperLog);
  globals.Register("_ALERT", &ScriptHelperLog);
  globals.Register("print", &ScriptHelperLog);
  globals.Register("dofile", &ScriptHelperLoad);
  return state;
}

// Has neither the libraries nor the four functions above; ReadLua runs its text in such a state.
LuaState* CreateEmptyState() { return NewState(false); }

bool DoFile(LuaState* state, const std::string& path, bool keepCase, eChunkSource::Val source) {
  // Paths are lower-cased unless keepCase is set or they start with a slash: "Infos/Colors.lua" is
  // looked up as "infos/colors.lua", while "/Infos/Colors.lua" stays as it is.
  const std::string file = (keepCase || (!path.empty() && path[0] == '/')) ? path : util::ToLower(path);
  if (file.empty()) {
    KL3_LOG(MSG_ERROR, "Failed to load script file ", path, ". Program may become unstable.");
    return false;
  }
  vfs::VFS& fileSystem = vfs::VFS::Instance();
  util::MemoryReader record;
  // Only a state that may run it looks for the compiled sibling; a content state reads the text.
  if (UseCompiledScripts && LuaPlus::MayRunPrecompiled(state, source)) {
    const std::string compiled = file + CompiledScriptSuffix;
    // A compiled file that is absent or cannot be fetched falls through to the text; one that is
    // fetched but fails to run does not.
    if (fileSystem.FileExists(compiled) && fileSystem.GetFile(compiled, record)) {
      // The text's name is noted, not the compiled one, and before running, so reports made while
      // the chunk runs can already name it.
      RememberFile(state, file);
      return DoBlock(state, record, source);
    }
  }
  if (fileSystem.GetFile(file, record)) {
    RememberFile(state, file);
    return DoBlock(state, record, source);
  }
  KL3_LOG(MSG_SCRIPT, "Unable to load script file ", file);
  return false;
}

bool DoBlock(LuaState* state, const util::MemoryReader& record, eChunkSource::Val source) {
  if (state == nullptr) return false;
  const int top = state->GetTop();
  const char* bytes = reinterpret_cast<const char*>(record.m_Data);
  // DoBuffer gives 0 on success. A record without data passes length 0, whatever its m_Size says.
  const bool ok = state->DoBuffer(bytes, bytes ? record.m_Size : 0, nullptr, source) == 0;
  // The core has logged the error; its value is of no use to anyone here.
  state->SetTop(top);
  if (!ok) {
    KL3_LOG(MSG_SCRIPT, "Unable to parse script file ", record.m_Name);
    return false;
  }
  KL3_LOG(MSG_INIT, "LUA Script loaded from ", record.m_Name);
  return true;
}

LuaObject GetGlobalTable(LuaState* state, const std::string& name) {
  if (state == nullptr) return LuaObject();
  // The type is not checked: the result may be nil or another kind of value, which GetTableObject
  // below answers with an empty field.
  return state->GetGlobal(name.c_str());
}

LuaObject GetTableObject(const LuaObject& table, const std::string& key) {
  // An unbound table gives an unbound handle, a non-table a handle that still knows its state, and
  // a table its field, read raw and so without metamethods.
  if (!table.IsBound()) return LuaObject();
  if (!table.IsTable()) return LuaObject(table.GetState());
  return table.RawGetByName(key.c_str());
}

// ---- handle family ----

int GetTableInt(const LuaObject& table, const std::string& key, int defaultValue) {
  return ToInt(FieldFor(table, key, "[int]", "script::ScriptHelper::GetTableInt"), defaultValue);
}

bool GetTableBool(const LuaObject& table, const std::string& key, bool defaultValue) {
  return ToBool(FieldFor(table, key, "[bool]", "script::ScriptHelper::GetTableBool"), defaultValue);
}

double GetTableDouble(const LuaObject& table, const std::string& key, double defaultValue) {
  const LuaObject field = FieldFor(table, key, "[double]", "script::ScriptHelper::GetTableDouble");
  return field.IsNumber() ? field.GetNumber() : defaultValue;
}

float GetTableFloat(const LuaObject& table, const std::string& key, float defaultValue) {
  return ToFloat(FieldFor(table, key, "[float]", "script::ScriptHelper::GetTableFloat"), defaultValue);
}

math::Vec2 GetTableVec2(const LuaObject& table, const std::string& key, const math::Vec2& defaultValue) {
  return ToVec2(FieldFor(table, key, "[Vec2]", "script::ScriptHelper::GetTableVec2"), defaultValue);
}

math::Vec3 GetTableVec3(const LuaObject& table, const std::string& key, const math::Vec3& defaultValue) {
  return ToVec3(FieldFor(table, key, "[Vec3]", "script::ScriptHelper::GetTableVec3"), defaultValue);
}

math::Vec4 GetTableVec4(const LuaObject& table, const std::string& key, const math::Vec4& defaultValue) {
  return ToVec4(FieldFor(table, key, "[Vec4]", "script::ScriptHelper::GetTableVec4"), defaultValue);
}

std::string GetTableString(const LuaObject& table, const std::string& key, const std::string& defaultValue) {
  // Tested ahead of FieldFor, so reading from something that is no table gives the default without
  // the missing-key warning.
  if (!table.IsBound() || !table.IsTable()) return defaultValue;
  return ToString(FieldFor(table, key, "[string]", "script::ScriptHelper::GetTableString"), defaultValue);
}

std::u16string GetTableStringW(const LuaObject& table, const std::string& key, const std::u16string& defaultValue) {
  if (!table.IsBound() || !table.IsTable()) return defaultValue;
  return ToStringW(FieldFor(table, key, "[string]", "script::ScriptHelper::GetTableStringW"), defaultValue);
}

// ---- stack family ----

int GetTableInt(const LuaStackSlot& table, const std::string& key, int defaultValue) {
  return WithField(table, key, "[int]", "script::ScriptHelper::GetTableInt", [&](const LuaStackSlot* field) {
    return field && field->IsNumber() ? util::SaturateToInt(field->GetNumber()) : defaultValue;
  });
}

bool GetTableBool(const LuaStackSlot& table, const std::string& key, bool defaultValue) {
  return WithField(table, key, "[bool]", "script::ScriptHelper::GetTableBool", [&](const LuaStackSlot* field) {
    if (field && field->IsBoolean()) return field->GetBoolean();
    // Here a number is true only when it converts to 1, so 2 reads as false; ToBool, behind the
    // handle version, takes any number that does not convert to 0.
    if (field && field->IsNumber()) return util::SaturateToInt(field->GetNumber()) == 1;
    return defaultValue;
  });
}

double GetTableDouble(const LuaStackSlot& table, const std::string& key, double defaultValue) {
  return WithField(table, key, "[double]", "script::ScriptHelper::GetTableDouble", [&](const LuaStackSlot* field) {
    return field && field->IsNumber() ? field->GetNumber() : defaultValue;
  });
}

float GetTableFloat(const LuaStackSlot& table, const std::string& key, float defaultValue) {
  return WithField(table, key, "[float]", "script::ScriptHelper::GetTableFloat", [&](const LuaStackSlot* field) {
    return field ? ToFloat(*field, defaultValue) : defaultValue;
  });
}

math::Vec2 GetTableVec2(const LuaStackSlot& table, const std::string& key, const math::Vec2& defaultValue) {
  return WithField(table, key, "[Vec2]", "script::ScriptHelper::GetTableVec2", [&](const LuaStackSlot* field) {
    return field ? ToVec2(*field, defaultValue) : defaultValue;
  });
}

std::string GetTableString(const LuaStackSlot& table, const std::string& key, const std::string& defaultValue) {
  return WithField(table, key, "[string]", "script::ScriptHelper::GetTableString", [&](const LuaStackSlot* field) {
    return field ? ToString(*field, defaultValue) : defaultValue;
  });
}

// ---- converters ----

int ToInt(const LuaObject& value, int defaultValue) {
  return value.IsBound() && value.IsNumber() ? util::SaturateToInt(value.GetNumber()) : defaultValue;
}

float ToFloat(const LuaObject& value, float defaultValue) {
  return value.IsBound() && value.IsNumber() ? util::SaturateToFloat(value.GetNumber()) : defaultValue;
}

float ToFloat(const LuaStackSlot& value, float defaultValue) {
  return value.GetState() && value.IsNumber() ? util::SaturateToFloat(value.GetNumber()) : defaultValue;
}

bool ToBool(const LuaObject& value, bool defaultValue) {
  if (!value.IsBound()) return defaultValue;
  if (value.IsBoolean()) return value.GetBoolean();
  if (value.IsNumber()) return util::SaturateToInt(value.GetNumber()) != 0;
  return defaultValue;
}

std::string ToString(const LuaObject& value, const std::string& defaultValue) {
  if (!value.IsBound() || !value.IsString()) return defaultValue;
  // Built from pointer and length, so a zero byte inside the text does not cut it short.
  return std::string(value.GetString(), value.GetStringLength());
}

std::string ToString(const LuaStackSlot& value, const std::string& defaultValue) {
  if (value.GetState() == nullptr || !value.IsString()) return defaultValue;
  size_t length = 0;
  // lua_tolstring turns a number into a string in the stack slot itself. WithField passes a
  // fetched copy of the field, so the table keeps its number.
  const char* text = lua_tolstring(value.GetState()->GetCState(), value.GetIndex(), &length);
  return text ? std::string(text, length) : defaultValue;
}

std::u16string ToStringW(const LuaObject& value, const std::u16string& defaultValue) {
  if (!value.IsBound() || !value.IsString()) return defaultValue;
  return util::Utf8Converter::Instance().ToWide(std::string_view(value.GetString(), value.GetStringLength()));
}

math::Vec2 ToVec2(const LuaObject& value, const math::Vec2& defaultValue) {
  float c[2] = {defaultValue.x, defaultValue.y};
  ReadComponents(value, c);
  return math::Vec2(c[0], c[1]);
}

math::Vec2 ToVec2(const LuaStackSlot& value, const math::Vec2& defaultValue) {
  if (value.GetState() == nullptr || !value.IsTable()) return defaultValue;
  return ToVec2(LuaObject(value), defaultValue);
}

math::Vec3 ToVec3(const LuaObject& value, const math::Vec3& defaultValue) {
  float c[3] = {defaultValue.x, defaultValue.y, defaultValue.z};
  ReadComponents(value, c);
  return math::Vec3(c[0], c[1], c[2]);
}

math::Vec4 ToVec4(const LuaObject& value, const math::Vec4& defaultValue) {
  float c[4] = {defaultValue.x, defaultValue.y, defaultValue.z, defaultValue.w};
  ReadComponents(value, c);
  return math::Vec4(c[0], c[1], c[2], c[3]);
}

int CountEntries(const LuaStackSlot& table) {
  LuaState* state = table.GetState();
  if (state == nullptr || !table.IsTable()) return 0;
  const int top = state->GetTop();
  // Index -1 with a top of 5 becomes 5 - 1 + 1 = 5. Pseudo-indices such as LUA_GLOBALSINDEX, at or
  // below LUA_REGISTRYINDEX, are not stack places and stay unchanged; ReadLua counts the globals
  // this way.
  int index = table.GetIndex();
  // next needs a place that stays put while keys are pushed above it.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = top + index + 1;
  int count = 0;
  state->PushNil();
  // Next replaces the key on top with the following key and its value; Pop drops the value and
  // leaves the key for the next round. Named keys count too, so {1, 2, a = 3} gives 3.
  while (state->Next(index) != 0) {
    ++count;
    state->Pop();
  }
  state->SetTop(top);
  return count;
}

float GetGlobalTableFloat(LuaState* state, const std::string& tableName, const std::string& key, float defaultValue) {
  if (state == nullptr) return defaultValue;
  // A global that is missing or no table ends in the default by way of GetTableObject and ToFloat,
  // without the missing-key warning.
  return ToFloat(GetTableObject(GetGlobalTable(state, tableName), key), defaultValue);
}

}  // namespace script::ScriptHelper
