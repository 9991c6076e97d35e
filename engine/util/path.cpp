/*
 * Cuts a path at its last separator, its last '.' or both, and returns a fresh string, so no
 * result refers to the caller's text. The disk is not touched and nothing is normalised: doubled
 * separators and '..' pass through as they are.
 */
#include "engine/util/path.h"

#include <cctype>

namespace util {
namespace {

constexpr std::string_view kSeparators = "/\\";

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string GetFileName(std::string_view path) {
  const size_t sep = path.find_last_of(kSeparators);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string GetDirectory(std::string_view path) {
  const size_t sep = path.find_last_of(kSeparators);
  // A separator at position 0 gives an empty string, not './'.
  return sep == std::string_view::npos ? std::string("./") : std::string(path.substr(0, sep));
}

std::string GetBaseName(std::string_view path) {
  const size_t sep = path.find_last_of(kSeparators);
  const size_t begin = sep == std::string_view::npos ? 0 : sep + 1;
  const size_t dot = path.rfind('.');
  // A dot before the file name leaves the name whole.
  if (dot == std::string_view::npos || dot < begin) return std::string(path.substr(begin));
  return std::string(path.substr(begin, dot - begin));
}

std::string GetExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : Lower(path.substr(dot + 1));
}

std::string StripExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : Lower(path.substr(0, dot));
}

std::string GetLastDirAndName(std::string_view path) {
  const size_t sep = path.find_last_of(kSeparators);
  if (sep == std::string_view::npos) return "/" + std::string(path);
  const std::string_view dirs = path.substr(0, sep);
  // 'a/b/c.png' splits into 'a/b' and 'c.png'; the file name of 'a/b' is 'b', giving 'b/c.png'.
  return GetFileName(dirs) + "/" + std::string(path.substr(sep + 1));
}

}  // namespace util
