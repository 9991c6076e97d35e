/*
 * Opens an archive file, checks its whole directory before accepting it, and hands out the entries
 * as memory records. LoadArchive fills m_Table with entries but reads none of their contents;
 * GetEntry has CacheEntry read and unpack an entry when it is asked for and not cached. Static
 * settings then decide whether the caller gets a copy, a borrowed pointer or the cached buffer
 * itself. ExtractAll fetches its files the same way. One recursive lock guards the file position,
 * the scratch buffer, the table and the cache counters.
 */
#include "engine/vfs/archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs_lock.h"

namespace vfs {

// These settings hold for every archive at once, and GetEntry reads them on each call, so a change
// applies from the next request on.
std::atomic<int32_t> Archive::KeepCache{1};
std::atomic<int32_t> Archive::CopyOnGet{1};
// In bytes, and inclusive: with KeepCache on, an entry of 16384 bytes may stay cached, one of
// 16385 does not.
std::atomic<uint32_t> Archive::CacheLimit{16384};

namespace {

namespace fs = std::filesystem;

constexpr int32_t kArchiveOpenFlags = 0x25;  // read, binary, archive
constexpr int32_t kExtractOpenFlags = 0x06;  // write, binary

// A buffer of size bytes plus the 0 that text readers rely on after the last.
uint8_t* NewBuffer(uint32_t size) {
  // The size is widened before 1 is added, so where size_t has 64 bits the largest uint32_t does
  // not wrap to 0. The result is null when memory runs out.
  uint8_t* p = new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1];
  if (p) p[size] = 0;
  return p;
}

// Names come from a file that may have been made to attack the extractor:
// only relative paths of plain components are written.
bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // The loop below splits at '/' only, so a name with a backslash is refused before it.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    // The whole component must equal "..": a/../b is refused, while a..b/c passes.
    if (name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool IsInside(const fs::path& root, const fs::path& p) {
  // Compares whole components, not characters, so /out holds /out/a but not /out2/a. Root itself
  // counts as inside. Both paths must already be canonical, or a ".." or a link could mislead the
  // comparison.
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

// Canonical form of a path that may not exist yet, without throwing.
fs::path Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(path.empty() ? "." : path), ec);
  // An error comes back as an empty path, which the callers treat as a refusal.
  return ec ? fs::path() : p;
}

}  // namespace

// Shared by all archives. It has to be recursive because functions that hold it call others that
// take it again, as GetEntry does with CacheEntry and LoadArchive with HasEntry.
std::recursive_mutex& FileSystemLock() {
  static std::recursive_mutex lock;
  return lock;
}

Archive::Archive() {
  m_Table.m_OwnsValues = 1;
  m_Table.m_IgnoreCase = 1;
  m_Table.m_LogDuplicates = 0;
}

Archive::~Archive() {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  m_File.Close();
  m_Table.Clear();
}

uint32_t Archive::GetCachedCount() const {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  return m_CachedCount;
}

uint64_t Archive::GetCachedBytes() const {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  return m_CachedBytes;
}

bool Archive::FailLoad(std::string_view why) {
  KL3_LOG(MSG_ERROR, "Unable to load archive ", m_Path, why);
  return Unload();
}

// Always returns false, so that a failing load can return it directly and leave the archive closed
// and empty. Callers hold the lock.
bool Archive::Unload() {
  m_File.Close();
  m_Table.Clear();
  return false;
}

bool Archive::LoadArchive(const std::string& path, int32_t flag) {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  Unload();
  // Unload leaves the counters alone, so they are reset here together with the table.
  m_CachedCount = 0;
  m_CachedBytes = 0;
  m_Path = path;
  m_Flag = flag;
  if (!m_File.Open(path, kArchiveOpenFlags)) return FailLoad("");
  m_FileSize = m_File.Size();

  uint8_t raw[ArchiveHeader::kSize] = {};
  m_File.Read(raw, sizeof raw);  // a short file reads as zeros
  const ArchiveHeader header = ArchiveHeader::Decode(raw);
  if (header.m_Version != ArchiveHeader::kVersion) return FailLoad(": illegal version number");
  if (header.m_Magic != ArchiveHeader::kMagic) return FailLoad(": illegal magic number");

  const uint64_t dirSize = static_cast<uint64_t>(header.m_Count) * ArchiveRecord::kSize;
  // The count is checked before the directory buffer is allocated: it must agree with the stated
  // size, and that size must be within reach of the packed bytes. The product is formed in 64 bits
  // so that a large count cannot wrap.
  if (dirSize != header.m_DirSize || dirSize > MaxUnpackedSize(header.m_DirPackedSize)) {
    return FailLoad(": bad entry count");
  }
  if (static_cast<uint64_t>(header.m_DirOffset) + header.m_DirPackedSize > m_FileSize) {
    return FailLoad(": read error");
  }
  // An empty archive still carries a packed (empty) directory: reading it is
  // what tells a cut or damaged file from a good one.
  std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[header.m_DirPackedSize + 1]);
  std::unique_ptr<uint8_t[]> dir(new (std::nothrow) uint8_t[dirSize + 1]);
  if (!packed || !dir) return FailLoad(": out of memory");
  if (!m_File.SetPos(header.m_DirOffset) || !m_File.Read(packed.get(), header.m_DirPackedSize)) {
    return FailLoad(": read error");
  }
  // Goes in as the room in the buffer and comes back as the number of bytes written.
  uLongf unpacked = static_cast<uLongf>(dirSize);
  const int result = uncompress(dir.get(), &unpacked, packed.get(), header.m_DirPackedSize);
  if (result != Z_OK) {
    KL3_LOG(MSG_ERROR, "Unable to load archive ", m_Path, ": uncompress error");
    LogErrorMessage(result);
    return Unload();
  }
  // The buffer was not initialised, so records beyond the unpacked bytes would hold arbitrary
  // values.
  if (unpacked != dirSize) return FailLoad(": directory shorter than its entry count");

  // What the format leaves open loads: the directory may stand anywhere after
  // the header, gaps may lie between the parts, and a name is whatever its
  // field holds up to the NUL, a lookup key or not (one that is not is found
  // only by that name). Refused is only what breaks the layout: bytes outside
  // the file, or bytes of an entry that the header, the directory or another
  // entry also claims. An empty entry claims no bytes.
  const uint64_t dirBegin = header.m_DirOffset;
  const uint64_t dirEnd = dirBegin + header.m_DirPackedSize;
  std::vector<std::pair<uint32_t, uint32_t>> spans;
  spans.reserve(header.m_Count);
  for (uint32_t i = 0; i < header.m_Count; ++i) {
    // The unique_ptr frees the entry on an early return and when its name is a duplicate.
    auto entry = std::make_unique<FileEntry>();
    const uint8_t* record = dir.get() + static_cast<size_t>(i) * ArchiveRecord::kSize;
    if (!ArchiveRecord::Decode(record, *entry)) return FailLoad(": entry name without end");
    const uint64_t begin = entry->m_Offset;
    const uint64_t end = begin + entry->m_StoredSize;
    const bool fits = end <= m_FileSize;
    // The stated size later decides how much CacheEntry allocates. For an unpacked entry it is
    // also the number of bytes read, so it must equal the stored size whose end was checked
    // against the file.
    const bool sizeOk = entry->IsPacked() ? entry->m_Size <= MaxUnpackedSize(entry->m_StoredSize)
                                          : entry->m_Size == entry->m_StoredSize;
    // Touching is allowed: with a directory at 1000 to 1050, an entry that ends at 1000 or starts
    // at 1050 passes, and one that ends at 1001 does not.
    const bool clear = entry->m_StoredSize == 0 ||
                       (begin >= ArchiveHeader::kSize && (end <= dirBegin || begin >= dirEnd));
    if (!fits || !sizeOk || !clear) return FailLoad(": bad directory entry " + entry->m_Name);
    // Noted before the duplicate test, so the bytes of a dropped duplicate still take part in the
    // overlap check.
    if (entry->m_StoredSize != 0) spans.emplace_back(entry->m_Offset, entry->m_StoredSize);
    // The first of two equal names stays.
    if (HasEntry(entry->m_Name)) continue;
    // Copied first because release() empties the pointer, and the order in which call arguments
    // are evaluated is not fixed.
    const std::string name = entry->m_Name;
    m_Table.Add(name, entry.release());
  }
  // Once sorted by offset, comparing neighbours is enough to find an overlap. Spans (100, 50) and
  // (150, 20) merely touch and pass; (100, 51) would reach into the second.
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) {
    if (uint64_t{spans[i - 1].first} + spans[i - 1].second > spans[i].first) {
      return FailLoad(": directory entries overlap at offset " + std::to_string(spans[i].first));
    }
  }
  return true;
}

bool Archive::HasEntry(std::string_view name) const {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  return m_Table.Find(name) != nullptr;
}

// An unpacked entry is read straight into the buffer. For a packed one the buffer stays untouched:
// its stored bytes land in m_Scratch, and the caller has to unpack them before anything else uses
// the scratch. The caller also holds the lock, since the file position is shared.
bool Archive::ReadEntryBytes(const FileEntry& entry, uint8_t* buffer) {
  if (!m_File.SetPos(entry.m_Offset)) return false;
  if (!entry.IsPacked()) return m_File.Read(buffer, entry.m_Size);
  if (m_Scratch.size() < entry.m_StoredSize) m_Scratch.resize(entry.m_StoredSize);
  if (!m_File.Read(m_Scratch.data(), entry.m_StoredSize)) return false;
  return true;
}

// Returns false for an entry that is already cached, so GetEntry tests m_Data first. On a failure
// the entry and the counters stay as they were, because the buffer is handed over only at the end.
bool Archive::CacheEntry(FileEntry& entry) {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  if (entry.m_Data) return false;
  std::unique_ptr<uint8_t[]> buffer(NewBuffer(entry.m_Size));
  if (!buffer) {
    KL3_LOG(MSG_ERROR, "Unable to CacheEntry from archive ", m_Path);
    return false;
  }
  if (!ReadEntryBytes(entry, buffer.get())) {
    KL3_LOG(MSG_ERROR, "Unable to CacheEntry from archive ", m_Path, " error reading from the file.");
    KL3_LOG(MSG_ERROR, "Unable to CacheEntry from archive ", m_Path);
    return false;
  }
  if (entry.IsPacked()) {
    // Limits the output to the stated size. Longer data makes uncompress fail; shorter data
    // succeeds with a smaller count, which is why the count is compared afterwards.
    uLongf unpacked = entry.m_Size;
    const int result = uncompress(buffer.get(), &unpacked, m_Scratch.data(), entry.m_StoredSize);
    // A large scratch buffer is not worth keeping for the next read.
    if (m_Scratch.size() > (1u << 22)) std::vector<uint8_t>().swap(m_Scratch);
    if (result != Z_OK) {
      KL3_LOG(MSG_ERROR, "Unable to CacheEntry from archive ", m_Path);
      LogErrorMessage(result);
      return false;
    }
    // The directory states the size: an entry that unpacks to another is damaged.
    if (unpacked != entry.m_Size) {
      KL3_LOG(MSG_ERROR, "Unable to CacheEntry from archive ", m_Path, ": ", entry.m_Name, " unpacks to ", unpacked,
              " bytes, not the ", entry.m_Size, " its directory states");
      return false;
    }
    buffer[entry.m_Size] = 0;
  }
  entry.m_Data = std::move(buffer);
  ++m_CachedCount;
  m_CachedBytes += entry.m_Size;
  return true;
}

void Archive::Uncache(FileEntry& entry) {
  if (!entry.m_Data) return;
  entry.m_Data.reset();
  --m_CachedCount;
  m_CachedBytes -= entry.m_Size;
}

bool Archive::GetEntry(uint32_t hash, util::MemoryReader& record) {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  FileEntry* entry = m_Table.Find(hash);
  // An unknown hash leaves the caller's record as it was. Past this point its old contents are
  // gone, even if the read then fails.
  if (entry == nullptr) return false;
  if (record.m_OwnsData) delete[] record.m_Data;
  record.m_Data = nullptr;
  record.m_Size = 0;
  record.m_Position = 0;
  if (!entry->m_Data && !CacheEntry(*entry)) return false;

  const uint32_t size = entry->m_Size;
  const bool large = size > CacheLimit.load();
  record.m_Size = size;
  // The default way. The caller owns the copy, and the cached original stays for the next request
  // unless it is over the limit: 10000 bytes stay, 20000 are dropped again.
  if (KeepCache.load() && CopyOnGet.load()) {
    uint8_t* copy = NewBuffer(size);
    if (!copy) {
      record.m_Size = 0;
      return false;
    }
    std::memcpy(copy, entry->m_Data.get(), size);
    record.m_Data = copy;
    record.m_OwnsData = true;
    if (large) Uncache(*entry);
  } else if (KeepCache.load() && !large) {
    // The record points into the cache, so it must not be used after the archive is unloaded or
    // destroyed, nor after a later request, under changed settings, gives the buffer away.
    record.m_Data = entry->m_Data.get();
    record.m_OwnsData = false;  // borrowed from the cache
  } else {
    // The buffer moves to the caller, so the counters are lowered by hand; Uncache would free it.
    // The next request reads the file again.
    m_CachedBytes -= size;
    --m_CachedCount;
    record.m_Data = entry->m_Data.release();
    record.m_OwnsData = true;
  }
  return true;
}

bool Archive::GetEntryByName(std::string_view name, util::MemoryReader& record) {
  return GetEntry(m_Table.Hash(name), record);
}

const char* Archive::ZlibResultName(int32_t zlibResult) {
  switch (zlibResult) {
    case Z_OK: return "Z_OK";
    case Z_STREAM_END: return "Z_STREAM_END";
    case Z_NEED_DICT: return "Z_NEED_DICT";
    case Z_ERRNO: return "Z_ERRNO";
    case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
    case Z_DATA_ERROR: return "Z_DATA_ERROR";
    case Z_MEM_ERROR: return "Z_MEM_ERROR";
    case Z_BUF_ERROR: return "Z_BUF_ERROR";
    case Z_VERSION_ERROR: return "Z_VERSION_ERROR";
    default: return "Z_UNKNOWN_RESULT";
  }
}

void Archive::LogErrorMessage(int32_t zlibResult) const {
  KL3_LOG(MSG_ERROR, "Uncompress error reading archive ", m_Path,
          ": uncompressed returned non-zerro result: ", ZlibResultName(zlibResult));
}

// False means refused because of where the file would land. An entry that cannot be read or
// written still gives true, so the result of ExtractAll speaks of refusals, not of every file
// being written. The name must have passed IsSafeEntryName.
bool Archive::ExtractEntry(const FileEntry& entry, const std::string& directory, const std::string& root) {
  const std::string part = GetDirectory(entry.m_Name);
  const std::string folder = directory.empty() ? part : directory + "/" + part;
  const std::string target = folder + "/" + GetFileName(entry.m_Name);
  // The folder as it resolves on disk, links included, must lie below the
  // target directory, and the file itself must not be a link out of it. It
  // is checked before anything is made, so no folder appears outside either.
  std::error_code ec;
  const fs::path resolved = Canonical(folder);
  if (resolved.empty() || !IsInside(fs::path(root), resolved) || fs::is_symlink(fs::symlink_status(target, ec))) {
    return false;
  }
  fs::create_directories(folder, ec);
  util::MemoryReader record;
  if (!GetEntryByName(entry.m_Name, record)) return true;  // unreadable: skipped
  util::FileIO out;
  if (!out.Open(target, kExtractOpenFlags)) return true;
  if (!out.Write(record.m_Data, record.m_Size)) KL3_LOG(MSG_ERROR, "Unable to write ", target);
  out.Close();
  return true;
}

bool Archive::ExtractAll(const std::string& directory) {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  // Made before it is resolved, so that links in an existing path are followed and the root can be
  // compared with the entry folders.
  if (!directory.empty() && !util::CreateDirectory(directory)) return false;
  const fs::path root = Canonical(directory);
  if (root.empty()) return false;
  bool refusedAny = false;
  for (uint32_t i = 0; i < m_Table.Count(); ++i) {
    const FileEntry* entry = m_Table.ValueAt(i);
    if (entry == nullptr) return false;
    if (!IsSafeEntryName(entry->m_Name) || !ExtractEntry(*entry, directory, root.string())) {
      KL3_LOG(MSG_ERROR, "Refusing to extract ", entry->m_Name, " from archive ", m_Path,
              ": it would land outside ", directory.empty() ? std::string(".") : directory);
      // The loop goes on, so one refused entry does not keep the others from being written.
      refusedAny = true;
    }
  }
  return !refusedAny;
}

std::vector<std::string> Archive::GetEntryNames() const {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  std::vector<std::string> names;
  names.reserve(m_Table.Count());
  for (uint32_t i = 0; i < m_Table.Count(); ++i) names.push_back(m_Table.ValueAt(i)->m_Name);
  return names;
}

// Appends to out without clearing it and returns how many names it added. Only entries directly in
// the directory match: "gui" finds gui/a.png but not gui/icons/b.png. Entries without a directory
// part are skipped, so an empty directory finds nothing.
int32_t Archive::ListEntries(std::vector<std::string>& out, std::string_view directory,
                             std::string_view extension) const {
  std::lock_guard<std::recursive_mutex> guard(FileSystemLock());
  int32_t count = 0;
  for (uint32_t i = 0; i < m_Table.Count(); ++i) {
    const std::string& name = m_Table.ValueAt(i)->m_Name;
    // A match needs the directory, a separator and more, so a name no longer than the directory
    // cannot be one.
    if (name.size() <= directory.size()) continue;
    const size_t sep = name.find_last_of("/\\");
    const std::string_view dirPart =
        sep != std::string::npos && sep > 0 ? std::string_view(name).substr(0, sep) : std::string_view();
    const size_t dot = name.rfind('.');
    const std::string_view ext =
        dot != std::string::npos && dot > 0 ? std::string_view(name).substr(dot + 1) : std::string_view();
    if (dirPart.empty() || !util::EqualsIgnoreCase(dirPart, directory)) continue;
    // The extension is compared without its dot, as "png"; an empty one accepts every name.
    if (!extension.empty() && (ext.empty() || !util::EqualsIgnoreCase(ext, extension))) continue;
    out.push_back(name);
    ++count;
  }
  return count;
}

}  // namespace vfs
