#pragma once
// Splitting of file paths. A separator is '/' or '\\'. The last '.' is looked
// for in the whole path, so a dot in a directory name counts when the file
// name has none. Plain text work, kept at the ground so the disk helpers can
// use it; the file system offers the same functions as vfs::GetFileName & co.

#include <string>
#include <string_view>

namespace util {

// The text after the last separator, or the whole path.
std::string GetFileName(std::string_view path);
// The text before the last separator, or "./".
std::string GetDirectory(std::string_view path);
// The text between the last separator and the last '.'.
std::string GetBaseName(std::string_view path);
// The text after the last '.', lower-cased; empty without a '.'.
std::string GetExtension(std::string_view path);
// The text before the last '.', lower-cased; empty without a '.'.
std::string StripExtension(std::string_view path);
// "lastdir/name", or "/name" when there is no directory.
std::string GetLastDirAndName(std::string_view path);

}  // namespace util
