#pragma once
// A mounted archive: the directory in a case-ignoring hash table, the file
// kept open so an entry costs one seek and one read, and a cache of recently
// read entries governed by three settings shared by all archives.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/util/file_io.h"
#include "engine/vfs/archive_format.h"

namespace util {
class MemoryReader;
}

namespace vfs {

class Archive {
 public:
  struct FileEntry : ArchiveRecord {
    // The cached bytes (m_Size of them and a 0 after the last), or null.
    std::unique_ptr<uint8_t[]> m_Data;
  };

  // Keep read entries cached; when 0, each read hands the buffer to the caller.
  static std::atomic<int32_t> KeepCache;
  // Give callers a copy of a kept entry; when 0 they borrow the cached buffer.
  static std::atomic<int32_t> CopyOnGet;
  // Entries larger than this (bytes) do not stay cached after a read.
  static std::atomic<uint32_t> CacheLimit;

  Archive();
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Reads and checks the header and directory; the archive is usable only
  // when this gives true. Nothing in the file is trusted: every size and
  // offset must fit inside it.
  bool LoadArchive(const std::string& path, int32_t flag);

  bool HasEntry(std::string_view name) const;
  // Hands an entry's bytes to the record (its old owned data is freed). The
  // record owns them unless it borrows the cache (CopyOnGet 0, small entry).
  bool GetEntry(uint32_t hash, util::MemoryReader& record);
  bool GetEntryByName(std::string_view name, util::MemoryReader& record);
  // Reads (and unpacks) an entry into its cache buffer; false when it is
  // cached already or cannot be read.
  bool CacheEntry(FileEntry& entry);

  // Writes every entry below the directory (created when given). Names that
  // would land outside it are refused, logged and make the result false.
  bool ExtractAll(const std::string& directory);
  // Every entry's name as stored, in the table's order.
  std::vector<std::string> GetEntryNames() const;
  // Appends the names whose directory part equals the directory and whose
  // extension equals the extension (any when empty), case ignored.
  int32_t ListEntries(std::vector<std::string>& out, std::string_view directory,
                      std::string_view extension) const;

  void LogErrorMessage(int32_t zlibResult) const;
  static const char* ZlibResultName(int32_t zlibResult);

  const std::string& GetPath() const { return m_Path; }
  uint32_t GetEntryCount() const { return m_Table.Count(); }
  uint32_t GetCachedCount() const;
  uint64_t GetCachedBytes() const;

 private:
  // Both give false, for the load to return.
  bool FailLoad(std::string_view why);
  bool Unload();
  bool ReadEntryBytes(const FileEntry& entry, uint8_t* buffer);
  void Uncache(FileEntry& entry);
  bool ExtractEntry(const FileEntry& entry, const std::string& directory, const std::string& root);

  num::NamedSet<FileEntry*> m_Table;
  std::string m_Path;
  util::FileIO m_File;
  uint64_t m_FileSize = 0;
  int32_t m_Flag = 0;
  uint32_t m_CachedCount = 0;
  uint64_t m_CachedBytes = 0;
  // Packed entry bytes are read here before unpacking; kept between reads.
  std::vector<uint8_t> m_Scratch;
};

}  // namespace vfs
