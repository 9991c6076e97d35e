/*
 * Finds files by name, first in the mounted archives in mount order, then on disk. Archives are
 * searched by the short key from MakeKey, while the disk gets the whole path. The archive list is
 * guarded by one recursive lock, so methods holding it can call each other, as
 * MountLocalizationArchives does with AddArchive. Mounting and unmounting advance a generation
 * number by which callers can notice that earlier lookups may be out of date.
 */
#include "engine/vfs/vfs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/platform/system/case_path.h"
#include "engine/util/disk.h"
#include "engine/util/file_io.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs_lock.h"

namespace vfs {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Lower case except for paths from the root, and a drive letter keeps its case.
std::string LowerForLookup(const std::string& path) {
  if (path[0] == '/') return path;
  std::string out = util::ToLower(path);
  // C:/Maps/A.bin becomes C:/maps/a.bin. Restoring the letter also keeps GetFile from logging a
  // case error for the drive alone.
  if (path.size() > 1 && path[1] == ':' && path[0] >= 'A' && path[0] <= 'z') out[0] = path[0];
  return out;
}

// stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
// gives false.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder opens for reading here but is no file. The kept folder listings
// answer first, so a name on no disk costs no system call beyond theirs.
bool OpenOnDisk(const std::string& path, int32_t flags, util::FileIO& file) {
  std::string onDisk;
  return platform::FindPathIgnoringCase(path, onDisk) && !IsDirectory(onDisk) && file.Open(onDisk, flags);
}

}  // namespace

VFS::VFS() {
  // The lock is made first so that it outlives this singleton.
  FileSystemLock();
}

VFS::~VFS() { UnmountAll(); }

VFS& VFS::Instance() {
  static VFS vfs;
  return vfs;
}

// Reduces a path to its last directory and file name, joined by a forward slash whichever
// separator came in: a\b\c.txt gives b/c.txt. A bare name stays as it is. Archives are written
// with the same function, so changing it makes existing archives' entries unreachable.
std::string VFS::MakeKey(std::string_view path) {
  size_t last = path.size();
  while (last > 0 && !IsSeparator(path[last - 1])) --last;
  if (last == 0) return std::string(path);
  const std::string_view file = path.substr(last);
  const std::string_view dirs = path.substr(0, last - 1);
  size_t prev = dirs.size();
  while (prev > 0 && !IsSeparator(dirs[prev - 1])) --prev;
  const std::string_view lastDir = dirs.substr(prev);
  // A data folder is dropped only when something precedes it: game/data/c.txt gives c.txt, but
  // data/c.txt stays whole.
  if (prev > 0 && util::EqualsIgnoreCase(lastDir, "data")) return std::string(file);
  std::string key;
  key.reserve(lastDir.size() + 1 + file.size());
  key.append(lastDir).append(1, '/').append(file);
  return key;
}

// The first archive that can deliver the entry wins, so mount order is priority. Paths from the
// root are tried in the archives too, by their last two parts.
bool VFS::GetFile(const std::string& path, util::MemoryReader& record) {
  if (path.empty()) return false;
  Guard guard(FileSystemLock());
  const std::string lookup = LowerForLookup(path);
  if (lookup != path) {
    KL3_LOG(MSG_ERROR, "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : ",
            path, " corrected to ", lookup);
  }
  const std::string key = MakeKey(lookup);
  const uint32_t hash = num::HashString(key, true);
  // An entry that cannot be read counts as missing in that archive.
  for (const std::unique_ptr<Archive>& archive : m_Archives) {
    if (archive->GetEntry(hash, record)) {
      // An archive hit is named by its key, whereas a disk hit carries the whole lookup path.
      record.m_Name = key;
      return true;
    }
  }
  return ReadDiskFile(lookup, record);
}

// Asks only whether a name is listed, without reading. It can therefore be true for an archive
// entry that GetFile fails to read.
bool VFS::FileExists(const std::string& path) {
  Guard guard(FileSystemLock());
  const std::string key = MakeKey(path);
  for (const std::unique_ptr<Archive>& archive : m_Archives) {
    if (archive->HasEntry(key)) return true;
  }
  std::string onDisk;
  return platform::FindPathIgnoringCase(path, onDisk) && util::FileExists(onDisk);
}

bool VFS::CopyToDisk(const std::string& path, const std::string& target, bool overwrite) {
  util::MemoryReader record;
  // Reading comes before opening the target, so a missing source neither creates nor truncates it.
  if (!GetFile(path, record)) {
    KL3_LOG(MSG_ERROR, "Unable to copy ", path, ": no such file");
    return false;
  }
  // "x" makes the open fail on an existing file instead of racing a test for it.
  std::FILE* out = std::fopen(target.c_str(), overwrite ? "wb" : "wbx");
  if (!out) {
    KL3_LOG(MSG_ERROR, "Unable to copy ", path, " to ", target, ": ", std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(record.m_Data, 1, record.m_Size, out) == record.m_Size;
  // fclose stands first so that it runs even after a short write, and its own flush errors count
  // as failure too.
  if (std::fclose(out) != 0 || !written) {
    KL3_LOG(MSG_ERROR, "Unable to write ", target);
    std::remove(target.c_str());
    return false;
  }
  return true;
}

// The archive joins the list only after loading, so a failed mount changes nothing. The list owns
// it; the returned pointer survives later mounts but not the archive's removal. Mounting one path
// twice is possible, and RemoveArchive then drops only the earlier one.
Archive* VFS::AddArchive(const std::string& path, bool appendAtBack, int32_t priority) {
  Guard guard(FileSystemLock());
  auto archive = std::make_unique<Archive>();
  if (!archive->LoadArchive(path, 0)) return nullptr;
  m_Archives.push_back(std::move(archive));
  ++m_MountGeneration;
  return m_Archives.back().get();
}

bool VFS::HasArchive(const std::string& path) {
  Guard guard(FileSystemLock());
  for (const std::unique_ptr<Archive>& archive : m_Archives) {
    if (archive->GetPath() == path) return true;
  }
  return false;
}

int32_t VFS::ArchiveCount() {
  Guard guard(FileSystemLock());
  return static_cast<int32_t>(m_Archives.size());
}

bool VFS::RemoveArchive(const std::string& path) {
  Guard guard(FileSystemLock());
  for (auto it = m_Archives.begin(); it != m_Archives.end(); ++it) {
    if ((*it)->GetPath() == path) {
      // Destroys the archive and invalidates the iterator, hence the immediate return.
      m_Archives.erase(it);
      ++m_MountGeneration;
      return true;
    }
  }
  return false;
}

void VFS::UnmountAll() {
  Guard guard(FileSystemLock());
  // With nothing mounted the generation stays put, so no caller refreshes needlessly.
  if (m_Archives.empty()) return;
  m_Archives.clear();
  ++m_MountGeneration;
}

uint32_t VFS::GetMountGeneration() {
  Guard guard(FileSystemLock());
  return m_MountGeneration;
}

// The files found supply only base names; each, lower-cased and followed by the suffix, is the
// path to mount. One that fails to load is not counted and does not stop the rest.
int32_t VFS::MountLocalizationArchives(const std::string& suffix) {
  Guard guard(FileSystemLock());
  util::FileList list;
  list.Find("localization/*.bin");
  int32_t mounted = 0;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (AddArchive(util::ToLower(list.GetBaseName(i)) + suffix)) ++mounted;
  }
  return mounted;
}

int32_t VFS::ListFiles(std::vector<std::string>& out, const std::string& directory, const std::string& extension,
                       bool includeDisk) {
  Guard guard(FileSystemLock());
  int32_t count = 0;
  // Results are appended, archives first, and a file present in several places is listed
  // repeatedly. ListNames removes such repeats.
  for (const std::unique_ptr<Archive>& archive : m_Archives) count += archive->ListEntries(out, directory, extension);
  if (includeDisk) {
    util::FileList list;
    list.Find(directory + "/*." + extension);
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetPath(i));
  }
  return count;
}

std::vector<std::string> VFS::ListNames(const std::string& pattern, bool baseNames) {
  std::vector<std::string> files;
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash);
  const std::string tail = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (!folder.empty() && tail.size() > 2 && tail.compare(0, 2, "*.") == 0 &&
      tail.find_first_of("*?", 2) == std::string::npos) {
    ListFiles(files, folder, tail.substr(2), true);
  } else {
    util::FileList list;
    list.Find(pattern);
    for (int32_t i = 0; i < list.GetCount(); ++i) files.push_back(list.GetPath(i));
  }
  std::vector<std::string> names;
  for (const std::string& file : files) {
    const std::string fileName = GetFileName(file);
    if (fileName.empty() || fileName == "." || fileName == "..") continue;
    std::string name = baseNames ? GetBaseName(file) : file;
    // The first spelling is kept, and archives come before the disk. Each name is compared with
    // all kept ones, so the cost grows with the square of the list.
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&name](const std::string& n) { return util::EqualsIgnoreCase(n, name); });
    if (!known) names.push_back(std::move(name));
  }
  return names;
}

void VFS::GetCacheStats(uint32_t& count, uint64_t& bytes) {
  Guard guard(FileSystemLock());
  count = 0;
  bytes = 0;
  for (const std::unique_ptr<Archive>& archive : m_Archives) {
    count += archive->GetCachedCount();
    bytes += archive->GetCachedBytes();
  }
}

// Takes no lock itself; GetFile calls it with the lock held. On failure the record keeps its
// former contents, because it is cleared only after the whole file has been read.
bool ReadDiskFile(const std::string& path, util::MemoryReader& record, int32_t extraFlags) {
  // Zero selects its own set of flags rather than the base alone: 2 gives 0x87, while 0 gives
  // 0xA5.
  const int32_t flags = extraFlags != 0 ? (extraFlags | 0x85) : 0xA5;
  util::FileIO file;
  if (!OpenOnDisk(path, flags, file)) return false;
  const uint32_t size = file.Size();
  // The extra byte holds a closing 0 that m_Size does not count. Widening before the addition
  // keeps a size of 0xFFFFFFFF from wrapping to 0 where size_t has 64 bits, and nothrow turns a
  // failed allocation into a false result.
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[static_cast<size_t>(size) + 1]);
  if (!data || !file.Read(data.get(), size)) {
    KL3_LOG(MSG_ERROR, "Unable to read ", path);
    return false;
  }
  data[size] = 0;
  record.Clear();
  record.m_Name = path;
  record.m_Size = size;
  // From here the record holds the buffer, and the ownership flag must be set along with it.
  record.m_Data = data.release();
  record.m_OwnsData = true;
  return true;
}

}  // namespace vfs
