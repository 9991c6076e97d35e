#pragma once
// Runs one of the text module's data scripts (word lists, font settings) in a
// state of its own, read through the virtual file system.

#include <memory>
#include <string>

namespace LuaPlus {
class LuaState;
}

namespace lang {

struct LuaStateCloser {
  void operator()(LuaPlus::LuaState* state) const;
};
using ScriptState = std::unique_ptr<LuaPlus::LuaState, LuaStateCloser>;

// Null when the file cannot be read or its chunk fails; the reason is logged
// at MSG_SCRIPT.
ScriptState RunDataScript(const std::string& path);

}  // namespace lang
