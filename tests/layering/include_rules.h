#pragma once
// The engine's include rules: the module order of engine/LAYERS, and the check
// of one source file's #include lines against it and against the few places
// where the platform's own libraries may be included.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Module {
  std::string m_Name;  // folder under engine/, e.g. "platform/window"
  std::string m_Layer;
  size_t m_LayerIndex = 0;  // from the ground up
  size_t m_Position = 0;    // within its layer
};

class Layers {
 public:
  // "<library>: <module> ..." per line, '#' to the end of a line is a comment.
  // Lines that are not of that form, and modules listed twice, land in Errors().
  static Layers Parse(std::string_view text);

  // The module holding a path inside engine/ (the longest listed folder that
  // contains it), or null.
  const Module* ModuleOf(std::string_view path) const;
  // from may include to: the same module, a lower layer, or one listed before
  // it in its own layer.
  static bool MayInclude(const Module& from, const Module& to);

  const std::vector<Module>& Modules() const { return m_Modules; }
  const std::vector<std::string>& Errors() const { return m_Errors; }

 private:
  std::vector<Module> m_Modules;
  std::vector<std::string> m_Errors;
};

// Every broken rule in one file, as "engine/<path>:<line>: <what>"; path is
// relative to engine/.
std::vector<std::string> CheckSource(const Layers& layers, std::string_view path, std::string_view text);

}  // namespace layering
