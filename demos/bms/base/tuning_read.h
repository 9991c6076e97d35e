#pragma once
// Walking the array entries of a table with the Lua reader's cursor, for the
// developer tools that read data files as they are stored (the parameter
// export, the resource split tool).

#include <string>

#include "engine/script/read_lua.h"

namespace KL3TuningRead {

// Calls visit(reader) standing on each entry of the named table of the
// current one that is a table, and leaves the reader where it stood. False
// when there is no such table.
template <typename Visit>
bool ForEachEntry(script::ReadLua& reader, const std::string& table, Visit&& visit) {
  if (!reader.EnterTable(table)) return false;
  const int count = reader.GetCount();
  for (int i = 0; i < count; ++i) {
    if (!reader.EnterTableIndex(i)) continue;
    visit(reader);
    reader.LeaveTable();
  }
  reader.LeaveTable();
  return true;
}

// Runs visit(reader) standing on the named table of the current one; false
// when there is none.
template <typename Visit>
bool InTable(script::ReadLua& reader, const std::string& table, Visit&& visit) {
  if (!reader.EnterTable(table)) return false;
  visit(reader);
  reader.LeaveTable();
  return true;
}

inline std::string String(script::ReadLua& reader, const std::string& key) {
  std::string value;
  reader.GetString(key, value, "");
  return value;
}
inline int Int(script::ReadLua& reader, const std::string& key, int defaultValue = 0) {
  int value = defaultValue;
  reader.GetInt(key, value, defaultValue);
  return value;
}
inline float Float(script::ReadLua& reader, const std::string& key, float defaultValue = 0.0f) {
  float value = defaultValue;
  reader.GetFloat(key, value, defaultValue);
  return value;
}

}  // namespace KL3TuningRead
