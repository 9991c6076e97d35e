// The value dump: any value, or all globals, as Lua source text.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/lua_state.h"
#include "engine/script/lua_state_out_file.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/util/logger.h"

namespace LuaPlus {
namespace {

// Depths and limits compare unsigned, so a limit of -1 means none.
bool Below(int depth, int limit) { return static_cast<unsigned>(depth) < static_cast<unsigned>(limit); }

bool IsIdentifier(const char* text, size_t size) {
  if (size == 0 || (text[0] >= '0' && text[0] <= '9')) return false;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

std::string Quoted(const char* text, size_t size) {
  std::string out = "\"";
  for (size_t i = 0; i < size; ++i) {
    // Unsigned, so that a byte from 0x80 up gives an index of 8 to 15 into kHex; a signed char
    // would give a negative one.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\v': out += "\\v"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          static const char kHex[] = "0123456789abcdef";
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        }
    }
  }
  out += '"';
  return out;
}

// The key as it stands before " = ": the number 3 gives [3], the string hp gives hp, and the
// string "max hp" gives ["max hp"] because of its space. A key of another type gives an empty
// text.
std::string KeyForm(const LuaObject& key) {
  if (key.IsNumber()) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.16g]", key.GetNumber());
    return text;
  }
  if (key.IsString()) {
    const char* text = key.GetString();
    const size_t size = key.GetStringLength();
    return IsIdentifier(text, size) ? std::string(text, size) : "[" + Quoted(text, size) + "]";
  }
  return {};
}

// Sinks of the FormattedWrite hooks under way: the only pointers the
// hook's helpers accept back from a script.
std::vector<LuaStateOutFile*> s_HookSinks;

// The script's pointer is only compared, never followed: a missing argument, a number or another
// userdata matches no entry and gives null, and the helpers then do nothing.
LuaStateOutFile* HookSink(lua_State* L) {
  void* pointer = lua_touserdata(L, 1);
  for (LuaStateOutFile* sink : s_HookSinks)
    if (sink == pointer) return sink;
  return nullptr;
}

// LuaFilePrint(sink, format, ...): string.format's text, printed to the sink.
int LuaFilePrint(LuaState* state) {
  lua_State* L = state->GetCState();
  LuaStateOutFile* sink = HookSink(L);
  if (!sink) return 0;
  lua_getglobal(L, "string");
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "format");
  if (!lua_isfunction(L, -1)) return 0;
  // The arguments without the two values just pushed, the string table and its format function.
  // For (sink, "%d", 5) the stack holds 5 values, so top is 3: values 2 and 3 are copied and
  // passed as top - 1 = 2 arguments.
  const int top = lua_gettop(L) - 2;
  for (int i = 2; i <= top; ++i) lua_pushvalue(L, i);
  lua_call(L, top - 1, 1);
  size_t size = 0;
  if (const char* text = lua_tolstring(L, -1, &size)) sink->Write(text, size);
  return 0;
}

int LuaFileIndent(LuaState* state) {
  lua_State* L = state->GetCState();
  if (LuaStateOutFile* sink = HookSink(L)) sink->Indent(static_cast<int>(lua_tointeger(L, 2)));
  return 0;
}

// Writes values by mutual recursion: Value writes one entry with its key, Table writes the braces
// and calls Value for each entry one level deeper. m_Open carries the chain of enclosing tables
// through that recursion.
class Dumper {
 public:
  Dumper(LuaState* state, LuaStateOutFile& out) : m_State(state), m_Out(out) {}

  // Returns false when nothing was written: for nil, for a table already open, and for a function
  // or nested userdata without WriteFunctions or without a key. Table relies on this to put a
  // comma only after keyed entries that gave output.
  bool Value(const LuaObject* key, const LuaObject& value, unsigned flags, int depth, int limit) {
    const int type = value.GetType();
    if (type == LUA_TNIL) return false;
    // A table inside itself (the globals under package.loaded, say) would
    // never end: it is left out where it comes round again.
    if (type == LUA_TTABLE && std::find(m_Open.begin(), m_Open.end(), value.GetAddress()) != m_Open.end())
      return false;
    if (type == LUA_TFUNCTION || (type == LUA_TUSERDATA && !(flags & eDumpFlags::TopLevel))) {
      if (!(flags & eDumpFlags::WriteFunctions) || !key) return false;
      m_Out.Print("-- %s", KeyForm(*key).c_str());
      Comment(value);
      return true;
    }
    // TopLevel means that the caller has already written the indentation and the key, as
    // WriteNamedObjectToFile does.
    if (!(flags & eDumpFlags::TopLevel)) {
      // Entries at or beyond the limit stay on the current line after one space. With limit 1,
      // depth 0 starts a line of its own and depth 1 does not.
      if (Below(depth, limit)) m_Out.Indent(depth);
      else m_Out.Print(" ");
      if (key) m_Out.Print("%s = ", KeyForm(*key).c_str());
    }
    switch (type) {
      case LUA_TBOOLEAN: m_Out.Print(value.GetBoolean() ? "true" : "false"); break;
      case LUA_TNUMBER: m_Out.Print("%.14g", value.GetNumber()); break;
      case LUA_TSTRING: {
        const std::string text = Quoted(value.GetString(), value.GetStringLength());
        // Written as plain bytes, since Print would take a '%' in the text as a format.
        m_Out.Write(text.data(), text.size());
        break;
      }
      case LUA_TTABLE:
        // Only enclosing tables are on the list, because each is taken off again once written. A
        // table held by two sibling entries is therefore written in full both times.
        m_Open.push_back(value.GetAddress());
        Table(value, flags, depth, limit);
        m_Open.pop_back();
        break;
      default: break;
    }
    if (depth == 0 && limit != 0) m_Out.Print("\r\n");
    return true;
  }

  // Entries holding the globals table are left out from here on.
  void EnterGlobals(const LuaObject& globals) { m_Open.push_back(globals.GetAddress()); }

  // The rest of a comment line for a function or userdata.
  void Comment(const LuaObject& value) {
    // Whatever is not a function is reported as userdata here, so callers must pass only these two
    // kinds.
    if (!value.IsFunction()) {
      m_Out.Print(" = '!!!USERDATA!!!'\r\n");
      return;
    }
    lua_State* L = m_State->GetCState();
    lua_Debug info{};
    value.Push();
    // The ">" makes lua_getinfo take the function pushed above off the stack, which leaves the
    // stack balanced.
    lua_getinfo(L, ">S", &info);
    m_Out.Print(" = '!!!FUNCTION!!! %s %d'\r\n", info.source ? info.source : "", info.linedefined);
  }

  // Every entry of a table, in traversal order or sorted.
  std::vector<std::pair<LuaObject, LuaObject>> Entries(const LuaObject& table, int skipUpTo, bool sort) {
    std::vector<std::pair<LuaObject, LuaObject>> entries;
    for (LuaTableIterator it(table); it.IsValid(); it.Next()) {
      const LuaObject& key = it.GetKey();
      if (key.IsNumber()) {
        const double n = key.GetNumber();
        // Leaves out the integer keys that Table has already written by position: with skipUpTo 3
        // the keys 1, 2 and 3 go, while 2.5 and 4 stay. The range is tested before the cast, so
        // the cast to int cannot overflow.
        if (n >= 1 && n <= skipUpTo && n == static_cast<double>(static_cast<int>(n))) continue;
      }
      entries.emplace_back(key, it.GetValue());
    }
    // Numbers, then strings, then the rest; the language orders keys of one
    // type and raises its error for those it cannot order.
    if (sort) {
      // Each type has its own rank, for example boolean 3 and table 7, so LessThan never gets two
      // keys of different types.
      auto rank = [](int type) { return type == LUA_TNUMBER ? 0 : type == LUA_TSTRING ? 1 : 2 + type; };
      std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        const int ra = rank(a.first.GetType());
        const int rb = rank(b.first.GetType());
        if (ra != rb) return ra < rb;
        return m_State->LessThan(a.first, b.first);
      });
    }
    return entries;
  }

  // Writes the positional elements first, then the keyed entries. A depth of -1 writes no braces
  // or commas: the entries then stand at depth 0, where Value ends each with a line break, as
  // separate assignments.
  void Table(const LuaObject& table, unsigned flags, int depth, int limit) {
    const LuaObject meta = table.GetMetaTable();
    if (meta.IsTable()) {
      // A FormattedWrite function in the metatable takes over the whole table, braces included.
      const LuaObject hook = meta.RawGetByName("FormattedWrite");
      if (hook.IsFunction()) {
        FormattedWrite(hook, table, flags, depth, limit);
        return;
      }
    }
    const int inner = depth + 1;
    // When the entries' depth reaches the limit, the table goes on one line. The table {1, 2} at
    // depth 0 with limit 1 comes out as { 1, 2,}.
    const bool single = !Below(inner, limit);
    const char* lineEnd = single ? "" : "\r\n";
    // The flag holds for the outermost value alone; nested entries must write their own
    // indentation and key.
    const unsigned nested = flags & ~static_cast<unsigned>(eDumpFlags::TopLevel);
    if (depth != -1) {
      // A nested table opens on a new line under its key; at depth 0 the brace stays on the key's
      // line.
      if (!single && depth > 0) {
        m_Out.Print("\r\n");
        m_Out.Indent(depth);
      }
      // The address stands in a Lua comment, which runs to the end of the line, so the break is
      // needed even when the table is otherwise on one line.
      if (flags & eDumpFlags::WriteAddresses) m_Out.Print("{ --%8llx\r\n", static_cast<unsigned long long>(
                                                                              reinterpret_cast<uintptr_t>(table.GetAddress())));
      else m_Out.Print("{");
      m_Out.Print("%s", lineEnd);
    }
    int count = 0;
    // Elements go without keys only if both 1 and 2 are present. {5} is written as [1] = 5, while
    // {10, 20, 30, [5] = 50} gives three plain elements and then [5] = 50, as the run ends at the
    // first nil.
    if (!table.RawGetByIndex(1).IsNil() && !table.RawGetByIndex(2).IsNil()) {
      for (int i = 1;; ++i) {
        const LuaObject element = table.RawGetByIndex(i);
        if (element.IsNil()) break;
        if (i > 1 && depth != -1) m_Out.Print(",%s", lineEnd);
        Value(nullptr, element, nested, inner, limit);
        count = i;
      }
    }
    const auto entries = Entries(table, count, (flags & eDumpFlags::Sort) != 0);
    bool first = true;
    for (const auto& [key, value] : entries) {
      // Positional elements put their comma in front, so the last one still lacks its own. It is
      // added here before the first keyed entry, or after the loop when there are no keyed
      // entries.
      if (first && count > 0 && depth != -1) m_Out.Print(", %s", lineEnd);
      first = false;
      // Each keyed entry brings its comma behind it; Lua accepts one before the closing brace.
      if (Value(&key, value, nested, inner, limit) && depth != -1) m_Out.Print(",%s", lineEnd);
    }
    if (count > 0 && entries.empty() && depth != -1) m_Out.Print(",%s", lineEnd);
    if (depth == -1) return;
    m_Out.Indent(depth);
    m_Out.Print("}");
    // The limit is compared unsigned, so -1 counts as very large and gets the blank line, while 0
    // and 1 do not.
    if (depth == 0 && static_cast<unsigned>(limit) > 1) m_Out.Print("\r\n\r\n");
  }

  // Calls the script's hook in protected mode with seven arguments: sink, table, sort, depth,
  // limit, write functions, write addresses. The hook prints by passing the sink back to
  // LuaFilePrint and LuaFileIndent.
  void FormattedWrite(const LuaObject& hook, const LuaObject& table, unsigned flags, int depth, int limit) {
    LuaObject globals = m_State->GetGlobals();
    // The helpers are registered on first need, and a global already set under either name is
    // kept.
    if (globals.RawGetByName("LuaFilePrint").IsNil()) globals.Register("LuaFilePrint", &LuaFilePrint);
    if (globals.RawGetByName("LuaFileIndent").IsNil()) globals.Register("LuaFileIndent", &LuaFileIndent);
    lua_State* L = m_State->GetCState();
    const int top = lua_gettop(L);
    hook.Push();
    lua_pushlightuserdata(L, &m_Out);
    table.Push();
    lua_pushboolean(L, (flags & eDumpFlags::Sort) != 0);
    lua_pushinteger(L, depth);
    lua_pushinteger(L, limit);
    lua_pushboolean(L, (flags & eDumpFlags::WriteFunctions) != 0);
    lua_pushboolean(L, (flags & eDumpFlags::WriteAddresses) != 0);
    // The sink is listed just for the length of the call and taken off after success and failure
    // alike. A hook that starts another dump adds its own sink on top, so the list works as a
    // stack.
    s_HookSinks.push_back(&m_Out);
    if (lua_pcall(L, 7, 0, 0) != 0) {
      const char* error = lua_tostring(L, -1);
      KL3_LOG(MSG_ERROR, "FormattedWrite failed: ", error ? error : "?");
    }
    s_HookSinks.pop_back();
    // Drops the error message that a failed call leaves behind; the dump then goes on after
    // whatever the hook had written.
    lua_settop(L, top);
  }

 private:
  LuaState* m_State;
  LuaStateOutFile& m_Out;
  // Also holds the globals table for the whole of WriteGlobals, which never takes it off.
  std::vector<const void*> m_Open;  // the tables being written, outermost first
};

// "@" is the debugger output; null when the file cannot be opened.
std::unique_ptr<LuaStateOutFile> OpenSink(const char* fileName) {
  std::unique_ptr<LuaStateOutFile> sink;
  if (fileName && std::string(fileName) == "@") sink = std::make_unique<LuaStateOutputDebugStringFile>();
  else sink = std::make_unique<LuaStateOutFile>();
  if (!sink->Open(fileName)) return nullptr;
  return sink;
}

}  // namespace

bool LuaState::WriteObject(LuaStateOutFile& out, const LuaObject& key, const LuaObject& value, unsigned flags,
                           int depth, int limit) {
  // A nil key is passed on as no key, so the value stands without "key = ", and a function or
  // userdata writes nothing.
  return Dumper(this, out).Value(key.IsNil() ? nullptr : &key, value, flags, depth, limit);
}

bool LuaState::WriteNamedObjectToFile(const char* fileName, const char* keyName, const LuaObject& value,
                                      unsigned flags, int depth, int limit) {
  std::unique_ptr<LuaStateOutFile> out = OpenSink(fileName);
  if (!out) return false;
  Dumper dumper(this, *out);
  // Handled before the general path because Value is called below without a key, and without one
  // it writes no function.
  if ((value.IsFunction() || value.IsUserData()) && (flags & eDumpFlags::WriteFunctions) && keyName) {
    out->Print("-- %s", keyName);
    dumper.Comment(value);
    return true;
  }
  if (Below(depth, limit)) out->Indent(depth);
  else out->Print(" ");
  // The name goes out as given, without KeyForm's brackets, so a name such as a.b stays a.b.
  if (keyName) out->Print("%s = ", keyName);
  dumper.Value(nullptr, value, flags | eDumpFlags::TopLevel, depth, limit);
  out->Print("\n");
  return true;
}

bool LuaState::WriteObjectToFile(const char* fileName, const LuaObject& key, const LuaObject& value,
                                 unsigned flags, int depth, int limit) {
  if (key.IsString()) return WriteNamedObjectToFile(fileName, key.GetString(), value, flags, depth, limit);
  std::unique_ptr<LuaStateOutFile> out = OpenSink(fileName);
  return out && WriteObject(*out, key, value, flags, depth, limit);
}

bool LuaState::WriteGlobals(LuaStateOutFile& out, unsigned flags, int limit) {
  const LuaObject globals = GetGlobals();
  Dumper dumper(this, out);
  // Must come before the entries are written: _G holds the globals table itself, and would
  // otherwise repeat everything one level down.
  dumper.EnterGlobals(globals);
  for (const auto& [key, value] : dumper.Entries(globals, 0, (flags & eDumpFlags::Sort) != 0))
    dumper.Value(&key, value, flags, 0, limit);
  return true;
}

bool LuaState::WriteGlobalsToFile(const char* fileName, unsigned flags, int limit) {
  LuaStateOutFile out;
  return out.Open(fileName) && WriteGlobals(out, flags, limit);
}

}  // namespace LuaPlus
