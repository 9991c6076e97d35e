#pragma once
// Archives for tests, made with the archive writer, and the tools to damage them.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/vfs/archive.h"
#include "engine/vfs/archive_format.h"
#include "engine/vfs/archive_writer.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace testutil {

struct FixtureEntry {
  std::string name;
  std::string bytes;
  vfs::ArchiveWriter::eStorage::Val storage = vfs::ArchiveWriter::eStorage::Packed;
};

inline std::vector<uint8_t> BuildArchive(const std::vector<FixtureEntry>& entries) {
  vfs::ArchiveWriter w;
  for (const FixtureEntry& e : entries) EXPECT_TRUE(w.AddEntry(e.name, e.bytes.data(), e.bytes.size(), e.storage));
  std::vector<uint8_t> out;
  EXPECT_TRUE(w.Build(out));
  return out;
}

inline std::string WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Overwrites bytes of a file in place, as if it changed under a mounted archive.
inline void PatchFile(const std::string& path, uint32_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline vfs::ArchiveHeader HeaderOf(const std::vector<uint8_t>& bytes) { return vfs::ArchiveHeader::Decode(bytes.data()); }

inline void SetHeader(std::vector<uint8_t>& bytes, const vfs::ArchiveHeader& h) { h.Encode(bytes.data()); }

// Unpacks the directory, lets the caller change its raw records (and the
// header), and writes it back packed at the end of the archive.
inline void RewriteDirectory(std::vector<uint8_t>& bytes,
                             const std::function<void(vfs::ArchiveHeader&, std::vector<uint8_t>&)>& change) {
  vfs::ArchiveHeader h = HeaderOf(bytes);
  std::vector<uint8_t> dir(h.m_DirSize);
  uLongf n = h.m_DirSize;
  ASSERT_EQ(uncompress(dir.data(), &n, bytes.data() + h.m_DirOffset, h.m_DirPackedSize), Z_OK);
  bytes.resize(h.m_DirOffset);
  change(h, dir);
  uLongf packed = compressBound(static_cast<uLong>(dir.size()));
  std::vector<uint8_t> out(packed);
  ASSERT_EQ(compress2(out.data(), &packed, dir.data(), static_cast<uLong>(dir.size()), 9), Z_OK);
  h.m_DirOffset = static_cast<uint32_t>(bytes.size());
  h.m_DirPackedSize = static_cast<uint32_t>(packed);
  bytes.insert(bytes.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(packed));
  SetHeader(bytes, h);
}

// Changes one decoded record of the directory.
inline void RewriteRecord(std::vector<uint8_t>& bytes, uint32_t index,
                          const std::function<void(vfs::ArchiveRecord&)>& change) {
  RewriteDirectory(bytes, [&](vfs::ArchiveHeader&, std::vector<uint8_t>& dir) {
    vfs::ArchiveRecord r;
    ASSERT_TRUE(vfs::ArchiveRecord::Decode(dir.data() + index * vfs::ArchiveRecord::kSize, r));
    change(r);
    r.Encode(dir.data() + index * vfs::ArchiveRecord::kSize);
  });
}

// Puts the shared cache settings back after a test that changes them.
struct CachePolicyGuard {
  ~CachePolicyGuard() {
    vfs::Archive::KeepCache = 1;
    vfs::Archive::CopyOnGet = 1;
    vfs::Archive::CacheLimit = 16384;
  }
};

inline std::string AsString(const uint8_t* data, uint32_t size) {
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

}  // namespace testutil
