/*
 * Turns a layers text into a ranked list of folders and judges sources against it in two ways.
 * Layers::Parse gives each module a layer index and a position, ModuleOf maps a path to its
 * module, and MayInclude compares two ranks. CheckSource keeps nothing between calls: it takes one
 * file's text and returns its reports. Definitions gathers declarations and definitions over many
 * AddSource calls, so Check has to run after the last of them, since a header may come later than
 * the source that defines its function. Sources are read as plain lines without preprocessing, so
 * an #include inside an #if counts as well.
 */
#include "tests/layering/include_rules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace layering {
namespace {

// System headers of the platform's libraries, and the one folder of engine/
// where each may be included (the game includes none of them). libcurl and
// FreeType are called as they are by the modules that use them, the web client
// and the fonts.
struct HeaderRule {
  // Compared with the start of the include's target: "SDL" covers SDL.h and SDL2/SDL.h alike.
  std::string_view m_Prefix;
  // Relative to engine/, which CheckSource puts in front. The closing slash keeps "web/" from
  // matching a folder such as webby/.
  std::string_view m_AllowedUnder;
};

// A header that matches no prefix here, such as zlib.h, may be included anywhere. The search does
// not stop at a match, so two prefixes that overlap would report one line twice.
constexpr HeaderRule kPlatformHeaders[] = {
    {"SDL", "platform/"},       {"GL/", "platform/"},        {"EGL/", "platform/"},     {"png.h", "platform/"},
    {"pngconf.h", "platform/"}, {"jpeglib.h", "platform/"},  {"jerror.h", "platform/"}, {"vorbis/", "platform/"},
    {"ogg/", "platform/"},      {"theora/", "platform/"},    {"curl/", "web/"},    {"ft2build.h", "render/"},
    {"freetype/", "render/"},   {"fontconfig/", "render/"},
};

// The result is a view into the argument and lives no longer than its text. '\r' counts as a
// blank, so files with CRLF line ends read the same.
std::string_view Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// substr clamps to the length of s, so a shorter s compares unequal and needs no check of its own.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The target of an #include line and whether it was in angle brackets; false
// for any other line.
bool ParseInclude(std::string_view line, std::string_view& target, bool& angled) {
  line = Trim(line);
  if (!StartsWith(line, "#")) return false;
  // Trimmed again after '#' and after "include", since the preprocessor allows blanks in both
  // places.
  line = Trim(line.substr(1));
  if (!StartsWith(line, "include")) return false;
  line = Trim(line.substr(7));
  // Also turns away #include_next, where "_next" is left at this point, and includes that name a
  // macro.
  if (line.empty() || (line[0] != '"' && line[0] != '<')) return false;
  angled = line[0] == '<';
  const size_t close = line.find(angled ? '>' : '"', 1);
  if (close == std::string_view::npos) return false;
  // Leaves out both delimiters: for "a.h" in quotes close is 4, and the three characters from 1
  // are the target.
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
    // The comment is cut before the colon is looked for, so a colon inside a comment does not make
    // a line a layer.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    const std::string_view name = Trim(line.substr(0, colon));
    // Without a colon name is the whole line, so the missing colon is tested by itself. A blank
    // inside the name is refused too: "core util: num" is an error.
    if (colon == std::string_view::npos || name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
      layers.m_Errors.push_back("line " + std::to_string(lineNumber) + ": not '<library>: <modules>'");
      continue;
    }
    // Taken after the form check, so a malformed line uses up no index: in "core: util", "no colon
    // here", "runtime: vfs" the runtime layer gets 1.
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
        // The first listing stands and position does not advance: if util is already known,
        // "runtime: util vfs" puts vfs at 0.
        continue;
      }
      layers.m_Modules.push_back({module, std::string(name), layerIndex, position++});
    }
  }
  return layers;
}

// The pointer leads into m_Modules, so it is good only while this Layers object lives and is not
// changed. CheckSource and Definitions::Check compare and describe modules through it.
const Module* Layers::ModuleOf(std::string_view root, std::string_view path) const {
  // The size test comes first because it guards the index. Asking for the slash keeps
  // "engine2/a.h" out of root "engine".
  if (path.size() <= root.size() || !StartsWith(path, root) || path[root.size()] != '/') return nullptr;
  path = path.substr(root.size() + 1);
  const Module* found = nullptr;
  for (const Module& m : m_Modules) {
    const bool holds = path.size() > m.m_Name.size() && StartsWith(path, m.m_Name) && path[m.m_Name.size()] == '/';
    // For engine/render/dx9/device.h both render and render/dx9 hold the path; the longer name
    // wins, whatever their order in the list.
    if (holds && (!found || m.m_Name.size() > found->m_Name.size())) found = &m;
  }
  return found;
}

// Ranks are compared strictly, so of two different modules just one may include the other and no
// cycle can form. With "core: util num", num (0, 1) may include util (0, 0), but not the reverse.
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
  // Reported once for the file. Its lines are still read for the other rules, while the layer rule
  // below is skipped because self is null.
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

    // Tested before the relative path rule, so "../demos/bms/a.h" gives one report, as an include
    // of the game.
    if (engine && (StartsWith(target, "demos/") || target.find("/demos/") != std::string_view::npos)) {
      problems.push_back(where + "includes the game: " + shown);
      continue;
    }
    if (!angled && target.find("..") != std::string_view::npos) {
      problems.push_back(where + "includes " + shown + " by a relative path; the " + (engine ? "engine" : "game") +
                         " includes from the repository root");
      continue;
    }
    // Holds for quoted and angled targets alike. A file of the game never starts with "engine/",
    // so it is reported for each of these headers.
    for (const HeaderRule& rule : kPlatformHeaders) {
      const std::string allowed = "engine/" + std::string(rule.m_AllowedUnder);
      if (StartsWith(target, rule.m_Prefix) && !StartsWith(file, allowed)) {
        problems.push_back(where + "includes " + shown + " outside " + allowed);
      }
    }
    // What remains is the order within the file's own tree. An engine header included by the game
    // does not start with tree and passes here.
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

namespace {

// The cast matters: isalnum is undefined for a negative char, as bytes above 127 are where char is
// signed.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The name before the first '(' of a line that starts as a function does: a
// type, then the name; empty for anything else (statements, macros, calls).
std::string FunctionName(std::string_view line) {
  // For "KL3App* GetApp();" the scan goes back from '(' over GetApp and leaves "KL3App*" as head.
  const size_t open = line.find('(');
  if (open == std::string_view::npos || open == 0) return {};
  size_t end = open;
  while (end > 0 && line[end - 1] == ' ') --end;
  size_t begin = end;
  while (begin > 0 && IsNameChar(line[begin - 1])) --begin;
  // With begin at 0 nothing stands before the name, as in the call "Start();".
  if (begin == end || begin == 0 || std::isdigit(static_cast<unsigned char>(line[begin])) != 0) return {};
  // A return type stands before the name; "operator", keywords and member
  // definitions (A::f) are not free functions of the scope.
  const std::string_view head = Trim(line.substr(0, begin));
  // A head ending in ':' is a qualified name such as A::f; '=', ',' and '(' mean the name sits
  // inside an expression or an argument list.
  if (head.empty() || head.back() == ':' || head.back() == '=' || head.back() == ',' || head.back() == '(') return {};
  static const std::set<std::string_view> kNotTypes = {"return", "else", "case", "delete", "new", "throw", "using",
                                                        "typedef", "goto", "co_return"};
  const size_t lastWord = head.find_last_of(' ');
  if (kNotTypes.count(lastWord == std::string_view::npos ? head : head.substr(lastWord + 1)) != 0) return {};
  if (StartsWith(head, "#") || StartsWith(head, "//") || StartsWith(head, "return ")) return {};
  const std::string name(line.substr(begin, end - begin));
  // Catches keywords that have something in front, such as "} while (x);", whose head is "}".
  if (name == "operator" || name == "if" || name == "for" || name == "while" || name == "switch") return {};
  return name;
}

// A path without a slash gives "", so files directly under the root count as sharing a folder.
std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

void Definitions::AddSource(std::string_view path, std::string_view text) {
  const bool header = path.size() > 2 && path.substr(path.size() - 2) == ".h";
  // Each open brace's scope: a named namespace's name, "" for an anonymous one,
  // null for anything else (a class, a function, an initialiser).
  std::vector<const char*> scopes;
  // The names of the open namespaces, outermost first. Each non-null entry of scopes has one here,
  // and the two must be pushed and popped together.
  std::vector<std::string> names;
  size_t lineNumber = 0;
  bool inComment = false;
  while (!text.empty()) {
    const size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    ++lineNumber;
    if (inComment) {
      const size_t close = line.find("*/");
      if (close == std::string_view::npos) continue;
      line = line.substr(close + 2);
      inComment = false;
    }
    if (const size_t slashes = line.find("//"); slashes != std::string_view::npos) line = line.substr(0, slashes);
    if (const size_t open = line.find("/*"); open != std::string_view::npos) {
      inComment = line.find("*/", open) == std::string_view::npos;
      line = line.substr(0, open);
    }
    const std::string_view trimmed = Trim(line);
    // At namespace scope: every open scope a named namespace.
    const bool atNamespaceScope = !scopes.empty() && std::all_of(scopes.begin(), scopes.end(), [](const char* s) {
      return s != nullptr && *s != '\0';
    });
    // Judged with the scopes open at the start of the line, before its own braces are counted;
    // otherwise a definition's '{' would hide it.
    if (atNamespaceScope && !trimmed.empty() && !StartsWith(trimmed, "namespace") && !StartsWith(trimmed, "#")) {
      const std::string name = FunctionName(trimmed);
      const bool declaration = !trimmed.empty() && trimmed.back() == ';' && trimmed.find('{') == std::string_view::npos;
      const bool definition = trimmed.find('{') != std::string_view::npos && trimmed.find(')') != std::string_view::npos;
      // An '=' rules out variables set from a call, such as "int x = f();".
      if (!name.empty() && (declaration || definition) && trimmed.find('=') == std::string_view::npos) {
        std::string qualified;
        // "namespace a::b {" and two nested namespaces both give "a::b::f", so either spelling
        // matches the other.
        for (const std::string& n : names) qualified += n + "::";
        qualified += name;
        if (declaration && header) m_Declared.push_back({qualified, std::string(path), lineNumber});
        if (definition) m_Defined.push_back({qualified, std::string(path), lineNumber});
      }
    }
    // Braces of this line, with the namespace a "namespace x {" line opens.
    std::string_view opened;
    bool namespaceLine = false;
    if (StartsWith(trimmed, "namespace")) {
      namespaceLine = true;
      std::string_view rest = Trim(trimmed.substr(9));
      const size_t brace = rest.find('{');
      opened = Trim(rest.substr(0, brace));
    }
    bool first = true;
    for (char c : line) {
      if (c == '{') {
        if (namespaceLine && first) {
          names.emplace_back(opened);
          // String literals, not pointers into names, whose strings can move when that vector
          // grows.
          scopes.push_back(names.back().empty() ? "" : "ns");
        } else {
          scopes.push_back(nullptr);
        }
        first = false;
      } else if (c == '}' && !scopes.empty()) {
        if (scopes.back() != nullptr) names.pop_back();
        scopes.pop_back();
      }
    }
  }
}

std::vector<std::string> Definitions::Check(const Layers& layers, std::string_view root) const {
  std::map<std::string, std::vector<const Site*>> declared;
  for (const Site& d : m_Declared) declared[d.m_Name].push_back(&d);
  std::vector<std::string> problems;
  const std::string prefix = std::string(root) + "/";
  for (const Site& def : m_Defined) {
    const auto found = declared.find(def.m_Name);
    // No header declares it, so it is a matter of its own source file.
    if (found == declared.end()) continue;
    const Module* area = layers.ModuleOf(root, prefix + def.m_Path);
    bool own = false;
    for (const Site* d : found->second) {
      // One fitting declaration is enough. Matching is by qualified name alone, so overloads stand
      // for each other. Two files outside every area both give null and count as equal.
      if (layers.ModuleOf(root, prefix + d->m_Path) == area || FolderOf(d->m_Path) == FolderOf(def.m_Path)) own = true;
    }
    if (own) continue;
    // The first declaration in the order of the AddSource calls is the one the report names.
    const Site& header = *found->second.front();
    const Module* other = layers.ModuleOf(root, prefix + header.m_Path);
    problems.push_back(prefix + def.m_Path + ":" + std::to_string(def.m_Line) + ": defines " + def.m_Name + ", which " +
                       prefix + header.m_Path + " of " + (other ? Describe(*other) : std::string("no area")) +
                       " declares: define it where it is declared");
  }
  return problems;
}

}  // namespace layering
