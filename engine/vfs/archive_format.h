#pragma once
// The archive file layout shared by the reader and the writer: a 36-byte
// header, entry bytes stored plain or as zlib streams, and one zlib-packed
// directory of 276-byte records. Every number is unsigned 32-bit little-endian.

#include <cstdint>
#include <string>

namespace vfs {

struct ArchiveHeader {
  static constexpr uint32_t kMagic = 0x53415243;  // the bytes 'C', 'R', 'A', 'S'
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kSize = 36;           // the last 12 bytes are not read

  uint32_t m_Magic = kMagic;
  uint32_t m_Version = kVersion;
  uint32_t m_Count = 0;
  uint32_t m_DirOffset = 0;
  uint32_t m_DirPackedSize = 0;
  uint32_t m_DirSize = 0;

  void Encode(uint8_t* out) const;  // kSize bytes
  static ArchiveHeader Decode(const uint8_t* in);
};

struct ArchiveRecord {
  static constexpr uint32_t kSize = 276;
  static constexpr uint32_t kNameSize = 256;  // NUL-terminated inside the field
  static constexpr uint32_t kFlagPacked = 1;

  std::string m_Name;  // the lookup key: last directory and file name
  uint32_t m_Offset = 0;
  uint32_t m_StoredSize = 0;
  uint32_t m_Size = 0;  // after unpacking
  uint32_t m_Flags = 0;

  bool IsPacked() const { return (m_Flags & kFlagPacked) != 0; }
  // Names of kNameSize bytes or more do not fit and are cut.
  void Encode(uint8_t* out) const;  // kSize bytes
  // False when the name field holds no NUL.
  static bool Decode(const uint8_t* in, ArchiveRecord& out);
};

// zlib never packs better than about 1032:1; a size claimed beyond this bound
// for a given packed size cannot be genuine, so nothing that large is allocated.
inline uint64_t MaxUnpackedSize(uint64_t packedSize) { return packedSize * 1032 + 64; }

}  // namespace vfs
