#pragma once
// Writes that must survive a crash or a power cut: the save file goes through here.

#include <cstdint>
#include <string>

namespace platform {

struct eDurableWrite {
  enum Val : int32_t {
    Written = 0,
    NotOpened = 1,
    NotWritten = 2,  // a short write, a full disk or an I/O error; the file holds part of the bytes
  };
};

// Writes the bytes to path from empty and returns once the device holds them.
eDurableWrite::Val WriteFileDurably(const std::string& path, const void* bytes, uint32_t count);

// Gives the file at path a second name, replacing whatever had that name; the
// file itself stays where it is. False where the file system has no hard links.
bool LinkFile(const std::string& path, const std::string& secondName);

// Makes the renames and new names in the directory of path survive a power cut.
void SyncDirectoryOf(const std::string& path);

}  // namespace platform
