#pragma once
// Files and folders on disk, reported through results only.

#include <cstdint>
#include <string>

namespace util {

bool RenameFile(const std::string& oldPath, const std::string& newPath);
bool DeleteFile(const std::string& path);
// Fails when the target exists.
bool CopyFile(const std::string& source, const std::string& target);
// One directory, not its parents; true when it exists already.
bool CreateDirectory(const std::string& path);
// True for an existing entry that is not a directory.
bool FileExists(const std::string& path);
// True when the file can be opened for reading.
bool CanOpenFile(const std::string& path);
// The file name of the path without its extension, or with it (dot included).
std::string GetFileTitle(const std::string& path, bool withExtension);
// Creates every directory of the path, then writes count bytes to the file;
// without bytes the whole path is created as a directory.
bool CreatePathAndWrite(const std::string& path, const void* bytes, uint32_t count);
// Makes a path end in one '/': a trailing '\\' becomes '/', else '/' is added.
// The buffer needs room for one more character; an empty string stays empty.
void AppendSlash(char* path);

}  // namespace util
