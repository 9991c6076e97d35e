#pragma once
// Builds archive files in the format the reader mounts: the header, every
// entry's bytes (plain or as a zlib stream) and the packed directory last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vfs {

class ArchiveWriter {
 public:
  struct eStorage {
    enum Val : int32_t {
      Plain,
      Packed,
      Smallest,  // packed unless that does not make it smaller
    };
  };

  // The name is stored as given: callers pass the lookup key. Two entries
  // may share a name (the reader keeps the first). False for a name that
  // does not fit the 255 bytes of the name field, or bytes that cannot be packed.
  bool AddEntry(std::string_view name, const void* bytes, size_t size, eStorage::Val storage);
  // Adds every file below the folder under the lower-cased lookup key of its
  // path inside the folder, in byte order of those paths. Keys that an earlier
  // file already took are left out and listed in collisions (when given).
  bool AddFolder(const std::string& folder, eStorage::Val storage, std::vector<std::string>* collisions);

  // False when the archive would pass the 4 GB that its offsets can address.
  bool Build(std::vector<uint8_t>& out) const;
  // Written beside the target first and renamed into place, so a failed run
  // leaves no half archive under the target's name.
  bool WriteFile(const std::string& path) const;

  size_t Count() const { return m_Entries.size(); }
  int32_t m_Level = 9;  // zlib level
  // Files whose names end so (compared in lower case) are stored as they are
  // by AddFolder, whatever its storage: the fonts, read at every start, are
  // quicker to read than to unpack.
  std::vector<std::string> m_PlainSuffixes;

 private:
  struct Entry {
    std::string m_Name;
    std::vector<uint8_t> m_Stored;
    uint32_t m_Size = 0;
    bool m_Packed = false;
  };
  std::vector<Entry> m_Entries;
};

}  // namespace vfs
