#include "tests/layering/include_rules.h"

#include <algorithm>

namespace layering {
namespace {

// System headers of the platform's libraries, and the one folder of engine/
// where each may be included (the game includes none of them). libcurl and
// FreeType are called as they are by the modules that use them, the web client
// and the fonts.
struct HeaderRule {
  std::string_view m_Prefix;
  std::string_view m_AllowedUnder;
};

constexpr HeaderRule kPlatformHeaders[] = {
    {"SDL", "platform/"},       {"GL/", "platform/"},        {"EGL/", "platform/"},     {"png.h", "platform/"},
    {"pngconf.h", "platform/"}, {"jpeglib.h", "platform/"},  {"jerror.h", "platform/"}, {"vorbis/", "platform/"},
    {"ogg/", "platform/"},      {"theora/", "platform/"},    {"curl/", "web/"},    {"ft2build.h", "render/"},
    {"freetype/", "render/"},   {"fontconfig/", "render/"},
};

std::string_view Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The target of an #include line and whether it was in angle brackets; false
// for any other line.
bool ParseInclude(std::string_view line, std::string_view& target, bool& angled) {
  line = Trim(line);
  if (!StartsWith(line, "#")) return false;
  line = Trim(line.substr(1));
  if (!StartsWith(line, "include")) return false;
  line = Trim(line.substr(7));
  if (line.empty() || (line[0] != '"' && line[0] != '<')) return false;
  angled = line[0] == '<';
  const size_t close = line.find(angled ? '>' : '"', 1);
  if (close == std::string_view::npos) return false;
  target = line.substr(1, close - 1);
  return true;
}

std::string Describe(const Module& m) { return m.m_Name + " (layer " + m.m_Layer + ")"; }

}  // namespace

Layers Layers::Parse(std::string_view text) {
  Layers layers;
  size_t lineNumber = 0;
  size_t layerCount = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    const std::string_view name = Trim(line.substr(0, colon));
    if (colon == std::string_view::npos || name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
      layers.m_Errors.push_back("line " + std::to_string(lineNumber) + ": not '<library>: <modules>'");
      continue;
    }
    const size_t layerIndex = layerCount++;
    std::string_view rest = line.substr(colon + 1);
    size_t position = 0;
    while (!(rest = Trim(rest)).empty()) {
      const size_t gap = rest.find_first_of(" \t");
      const std::string module(rest.substr(0, gap));
      rest = gap == std::string_view::npos ? std::string_view() : rest.substr(gap);
      if (std::any_of(layers.m_Modules.begin(), layers.m_Modules.end(),
                      [&](const Module& m) { return m.m_Name == module; })) {
        layers.m_Errors.push_back("line " + std::to_string(lineNumber) + ": " + module + " is listed twice");
        continue;
      }
      layers.m_Modules.push_back({module, std::string(name), layerIndex, position++});
    }
  }
  return layers;
}

const Module* Layers::ModuleOf(std::string_view root, std::string_view path) const {
  if (path.size() <= root.size() || !StartsWith(path, root) || path[root.size()] != '/') return nullptr;
  path = path.substr(root.size() + 1);
  const Module* found = nullptr;
  for (const Module& m : m_Modules) {
    const bool holds = path.size() > m.m_Name.size() && StartsWith(path, m.m_Name) && path[m.m_Name.size()] == '/';
    if (holds && (!found || m.m_Name.size() > found->m_Name.size())) found = &m;
  }
  return found;
}

bool Layers::MayInclude(const Module& from, const Module& to) {
  if (from.m_Name == to.m_Name) return true;
  if (to.m_LayerIndex != from.m_LayerIndex) return to.m_LayerIndex < from.m_LayerIndex;
  return to.m_Position < from.m_Position;
}

std::vector<std::string> CheckSource(const Layers& layers, std::string_view root, std::string_view path,
                                     std::string_view text) {
  std::vector<std::string> problems;
  const bool engine = root == "engine";
  // The engine's folders are modules, the game's areas.
  const std::string noun = std::string(engine ? "module" : "area") + " of " + std::string(root) + "/LAYERS";
  const std::string tree = std::string(root) + "/";
  const std::string file = tree + std::string(path);
  // The game's entry point starts the application, so it stands above every area.
  const bool top = !engine && path == "main.cpp";
  const Module* self = layers.ModuleOf(root, file);
  if (!self && !top) problems.push_back(file + ": is in no " + noun);

  size_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    std::string_view target;
    bool angled = false;
    if (!ParseInclude(line, target, angled)) continue;
    const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
    const std::string shown = (angled ? "<" : "\"") + std::string(target) + (angled ? ">" : "\"");

    if (engine && (StartsWith(target, "demos/") || target.find("/demos/") != std::string_view::npos)) {
      problems.push_back(where + "includes the game: " + shown);
      continue;
    }
    if (!angled && target.find("..") != std::string_view::npos) {
      problems.push_back(where + "includes " + shown + " by a relative path; the " + (engine ? "engine" : "game") +
                         " includes from the repository root");
      continue;
    }
    for (const HeaderRule& rule : kPlatformHeaders) {
      const std::string allowed = "engine/" + std::string(rule.m_AllowedUnder);
      if (StartsWith(target, rule.m_Prefix) && !StartsWith(file, allowed)) {
        problems.push_back(where + "includes " + shown + " outside " + allowed);
      }
    }
    if (angled || !StartsWith(target, tree) || !(self || top)) continue;
    const Module* other = layers.ModuleOf(root, target);
    if (!other) {
      problems.push_back(where + "includes " + shown + ", which is in no " + noun);
    } else if (self && !Layers::MayInclude(*self, *other)) {
      const bool sameLayer = other->m_LayerIndex == self->m_LayerIndex;
      problems.push_back(where + "includes " + shown + ": " + Describe(*other) +
                         (sameLayer ? " comes after " : " is above ") + Describe(*self));
    }
  }
  return problems;
}

}  // namespace layering
