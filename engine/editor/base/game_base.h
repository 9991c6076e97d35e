#pragma once
// An object the developer editors can edit in the running program: it saves
// itself to a file, loads from one, empties itself and names its kind.

#include <string>

namespace editor {

class GameBase {
 public:
  virtual ~GameBase() = default;

  // Both answer true on success.
  virtual bool SaveFile(const std::string& path) = 0;
  virtual bool Load(const std::string& path) = 0;
  virtual bool Clear() { return true; }
  virtual std::string GetTypeName() const { return "gamebase"; }
};

}  // namespace editor
