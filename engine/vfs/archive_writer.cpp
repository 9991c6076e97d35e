/*
 * Collects entries in memory, already in their stored form, and lays them out as one archive
 * image. AddFolder feeds AddEntry, which packs at once, so m_Level and m_PlainSuffixes must be set
 * before entries are added. Build then only assigns offsets and packs the directory, and WriteFile
 * puts its result on disk.
 */
#include "engine/vfs/archive_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/util/string_utils.h"
#include "engine/vfs/archive_format.h"
#include "engine/vfs/vfs.h"

namespace vfs {

namespace {

namespace fs = std::filesystem;

bool Pack(const void* bytes, size_t size, int32_t level, std::vector<uint8_t>& out) {
  uLongf bound = compressBound(static_cast<uLong>(size));
  out.resize(bound);
  static const Bytef kEmpty = 0;
  // Empty input may come with a null pointer, so zlib gets a valid address instead. The result is
  // still a small, non-empty stream.
  const Bytef* source = size ? static_cast<const Bytef*>(bytes) : &kEmpty;
  if (compress2(out.data(), &bound, source, static_cast<uLong>(size), level) != Z_OK) return false;
  // compress2 has replaced the bound with the real length, so this cuts off the unused tail.
  out.resize(bound);
  return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool ArchiveWriter::AddEntry(std::string_view name, const void* bytes, size_t size, eStorage::Val storage) {
  if (name.size() >= ArchiveRecord::kNameSize || size > UINT32_MAX) return false;
  Entry e;
  e.m_Name.assign(name);
  e.m_Size = static_cast<uint32_t>(size);
  if (storage != eStorage::Plain) {
    if (!Pack(bytes, size, m_Level, e.m_Stored)) return false;
    // Smallest needs a real gain: 100 bytes that pack to 100 are stored plain, and the trial
    // stream is overwritten below.
    e.m_Packed = storage == eStorage::Packed || e.m_Stored.size() < size;
  }
  if (!e.m_Packed) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    e.m_Stored.assign(p, p + size);
  }
  m_Entries.push_back(std::move(e));
  return true;
}

// Entries added before a failure stay in the writer. Collisions are noticed only among the files
// of one call, not against earlier entries.
bool ArchiveWriter::AddFolder(const std::string& folder, eStorage::Val storage, std::vector<std::string>* collisions) {
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
  }
  if (ec) return false;
  // Directory iteration has no fixed order. Sorting makes the layout repeatable and settles which
  // of two colliding files wins.
  std::sort(files.begin(), files.end());
  std::set<std::string> taken;
  for (const std::string& rel : files) {
    // Only the last directory survives in the key: a/x/f.txt and b/x/f.txt both become x/f.txt, so
    // the second is reported and skipped.
    const std::string key = util::ToLower(VFS::MakeKey(rel));
    if (!taken.insert(key).second) {
      if (collisions) collisions->push_back(rel);
      continue;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fs::path(folder) / rel, bytes)) return false;
    const std::string lower = util::ToLower(rel);
    const bool plain = std::any_of(m_PlainSuffixes.begin(), m_PlainSuffixes.end(), [&lower](const std::string& end) {
      const std::string e = util::ToLower(end);
      return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    });
    if (!AddEntry(key, bytes.data(), bytes.size(), plain ? eStorage::Plain : storage)) return false;
  }
  return true;
}

bool ArchiveWriter::Build(std::vector<uint8_t>& out) const {
  // Reserves the header's place, since its directory fields are known only at the end. With stored
  // entries of 10 and 20 bytes, the offsets are 36 and 46, the directory starts at 66 and its
  // unpacked size is 552.
  out.assign(ArchiveHeader::kSize, 0);
  std::vector<uint8_t> dir(m_Entries.size() * ArchiveRecord::kSize);
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    const Entry& e = m_Entries[i];
    if (out.size() + e.m_Stored.size() > UINT32_MAX) return false;
    ArchiveRecord r;
    r.m_Name = e.m_Name;
    r.m_Offset = static_cast<uint32_t>(out.size());
    r.m_StoredSize = static_cast<uint32_t>(e.m_Stored.size());
    r.m_Size = e.m_Size;
    r.m_Flags = e.m_Packed ? ArchiveRecord::kFlagPacked : 0;
    r.Encode(dir.data() + i * ArchiveRecord::kSize);
    out.insert(out.end(), e.m_Stored.begin(), e.m_Stored.end());
  }
  std::vector<uint8_t> packedDir;
  if (dir.size() > UINT32_MAX || !Pack(dir.data(), dir.size(), m_Level, packedDir)) return false;
  if (out.size() + packedDir.size() > UINT32_MAX) return false;
  ArchiveHeader h;
  h.m_Count = static_cast<uint32_t>(m_Entries.size());
  h.m_DirOffset = static_cast<uint32_t>(out.size());
  h.m_DirPackedSize = static_cast<uint32_t>(packedDir.size());
  h.m_DirSize = static_cast<uint32_t>(dir.size());
  h.Encode(out.data());
  out.insert(out.end(), packedDir.begin(), packedDir.end());
  return true;
}

bool ArchiveWriter::WriteFile(const std::string& path) const {
  std::vector<uint8_t> bytes;
  if (!Build(bytes)) return false;
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk shows in the stream state before the
    // rename.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace vfs
