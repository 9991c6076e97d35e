#pragma once
// Where all content is read: a path is looked up by its short key (last
// directory and file name, case ignored) in the mounted archives in mount
// order, then on disk. Every operation holds the file-system lock, so the
// music pre-loader may read from its own thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vfs/archive.h"

namespace util {
class MemoryReader;
}

namespace vfs {

class VFS {
 public:
  static VFS& Instance();
  ~VFS();
  VFS(const VFS&) = delete;
  VFS& operator=(const VFS&) = delete;

  // "ui/menu.ui" for gfx/ui/menu.ui; a last directory named data is dropped
  // below the top level, so gfx/data/menu.ui gives "menu.ui".
  static std::string MakeKey(std::string_view path);

  // Lower-cases the path (logging when it had capitals), then reads the first
  // archive entry with its key, else the file on disk. The record is named
  // after the key, or after the disk path.
  bool GetFile(const std::string& path, util::MemoryReader& record);
  // The path's key in an archive, or the path as given on disk (not a folder).
  bool FileExists(const std::string& path);
  // Writes the file as GetFile finds it to a path on disk, so a file inside an
  // archive can be handed to the desktop. An existing target is left alone
  // unless overwrite is set. False (logged) when nothing was written.
  bool CopyToDisk(const std::string& path, const std::string& target, bool overwrite);

  // Mounts at the end of the search order; null when the archive does not
  // load. The further arguments are accepted for callers and change nothing.
  Archive* AddArchive(const std::string& path, bool appendAtBack = true, int32_t priority = 0);
  bool HasArchive(const std::string& path);
  int32_t ArchiveCount();
  bool RemoveArchive(const std::string& path);
  void UnmountAll();
  // Counts the changes to the mounted archives, so a store of what was read
  // from them can tell that its content may have gone or changed.
  uint32_t GetMountGeneration();
  // One archive per string table localization/<name>.bin: <name> + suffix.
  int32_t MountLocalizationArchives(const std::string& suffix);
  // Gives the number of archive names appended; disk names are appended too
  // when asked, but not counted.
  int32_t ListFiles(std::vector<std::string>& out, const std::string& directory, const std::string& extension,
                    bool includeDisk);
  // The files matching "folder/*.extension" as a pick list shows them: the
  // archives' entries in archive order, then the loose files on disk, each
  // name (case ignored) once; with base names only, without folder and
  // extension. Any other pattern lists the disk alone.
  std::vector<std::string> ListNames(const std::string& pattern, bool baseNames);
  void GetCacheStats(uint32_t& count, uint64_t& bytes);
  std::string ResolvePath(const std::string& path) const { return path; }

 private:
  VFS();

  std::vector<std::unique_ptr<Archive>> m_Archives;
  uint32_t m_MountGeneration = 0;
};

// Reads a whole file from disk into an owned buffer with a 0 after the last
// byte; the record is named after the path. A file whose name differs only in
// case is found too.
bool ReadDiskFile(const std::string& path, util::MemoryReader& record, int32_t extraFlags = 0);

}  // namespace vfs
