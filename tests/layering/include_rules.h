#pragma once
// The include rules of a tree of sources ordered by a LAYERS file, the
// engine's (engine/LAYERS) and the game's (demos/bms/LAYERS): the order of its
// folders, and the check of one source file's #include lines against it and
// against the few places where the platform's own libraries may be included.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Module {
  std::string m_Name;  // folder under the tree's root, e.g. "platform/window"
  std::string m_Layer;
  size_t m_LayerIndex = 0;  // from the ground up
  size_t m_Position = 0;    // within its layer
};

class Layers {
 public:
  // "<library>: <module> ..." per line, '#' to the end of a line is a comment.
  // Lines that are not of that form, and modules listed twice, land in Errors().
  static Layers Parse(std::string_view text);

  // The module holding a path from the repository root inside root/ ("engine"
  // or "demos/bms"): the longest listed folder that contains it, or null.
  const Module* ModuleOf(std::string_view root, std::string_view path) const;
  // from may include to: the same module, a lower layer, or one listed before
  // it in its own layer.
  static bool MayInclude(const Module& from, const Module& to);

  const std::vector<Module>& Modules() const { return m_Modules; }
  const std::vector<std::string>& Errors() const { return m_Errors; }

 private:
  std::vector<Module> m_Modules;
  std::vector<std::string> m_Errors;
};

// Every broken rule in one file of the tree under root ("engine", or the
// game's "demos/bms"), as "<root>/<path>:<line>: <what>"; path is relative to
// root. The engine never includes the game; the game includes the engine
// freely, and its main.cpp at the top may include every area.
std::vector<std::string> CheckSource(const Layers& layers, std::string_view root, std::string_view path,
                                     std::string_view text);

// The free functions a tree's sources declare in headers and define, by the
// area (or module) of each file. A function is defined in the area of a header
// that declares it: a definition in one area of a function that only other
// areas' headers declare is the way up that the includes alone do not show.
// Sources are read line by line: a declaration or a definition's head is one
// line at namespace scope (not in a class, a function or an anonymous
// namespace), named with its namespaces.
class Definitions {
 public:
  void AddSource(std::string_view path, std::string_view text);
  // As "<root>/<path>:<line>: <what>", against the areas of layers.
  std::vector<std::string> Check(const Layers& layers, std::string_view root) const;

 private:
  struct Site {
    std::string m_Name;  // e.g. "KL3Utils::GetApp"
    std::string m_Path;
    size_t m_Line = 0;
  };
  std::vector<Site> m_Declared;
  std::vector<Site> m_Defined;
};

}  // namespace layering
