#pragma once
// An object the developer editors can edit in the running program: it saves
// itself to a file, loads from one, empties itself and names its kind.

#include <string>

namespace editor {

class GameBase {
 public:
  virtual ~GameBase() = default;

  // Both answer true on success. The editors write Lua data files.
  virtual bool SaveFile(const std::string& path) = 0;
  virtual bool Load(const std::string& path) = 0;
  // Empties the object before a load from the file dialog.
  virtual bool Clear() { return true; }
  virtual std::string GetTypeName() const { return "gamebase"; }
};

}  // namespace editor
