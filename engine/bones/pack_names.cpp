/*
 * Checks names against the byte limit of a pack field and logs each refusal; the table reader
 * gives an empty string for a refused name.
 */
#include "engine/bones/pack_names.h"

#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace bones {

bool PackNameFits(const std::string& text, size_t longest, const char* what, const std::string& path) {
  if (text.find('\0') != std::string::npos) {
    // The logged copy shows each NUL as a question mark.
    std::string shown = text;
    for (char& c : shown) c = c == '\0' ? '?' : c;
    KL3_LOG(MSG_BADDATA, "The ", what, " '", shown, "' in ", path, " holds a NUL character and is refused");
    return false;
  }
  // The limit counts bytes and leaves room for the ending NUL: with longest 31, 31 bytes pass and
  // 32 are refused.
  if (text.size() <= longest) return true;
  KL3_LOG(MSG_BADDATA, "The ", what, " '", text, "' in ", path, " is ", longest + 1,
          " characters or longer and is refused");
  return false;
}

std::string FittedPackName(const LuaPlus::LuaObject& table, const char* key, size_t longest, const char* what,
                           const std::string& path) {
  std::string text = script::ScriptHelper::GetTableString(table, key, "");
  return PackNameFits(text, longest, what, path) ? text : std::string();
}

}  // namespace bones
