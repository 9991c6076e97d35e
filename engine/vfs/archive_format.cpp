/*
 * Converts the archive header and directory records between structs and fixed little-endian bytes,
 * one byte at a time, so host byte order and alignment play no part. Each Encode must keep the
 * same offsets as its Decode. Header values are passed on unjudged, so checking magic, version and
 * ranges falls to the caller.
 */
#include "engine/vfs/archive_format.h"

#include <cstring>

namespace vfs {

namespace {

void Put32(uint8_t* out, uint32_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t Get32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

void ArchiveHeader::Encode(uint8_t* out) const {
  std::memset(out, 0, kSize);
  Put32(out + 0, m_Magic);
  Put32(out + 4, m_Version);
  Put32(out + 8, m_Count);
  Put32(out + 12, m_DirOffset);
  Put32(out + 16, m_DirPackedSize);
  Put32(out + 20, m_DirSize);
}

ArchiveHeader ArchiveHeader::Decode(const uint8_t* in) {
  ArchiveHeader h;
  h.m_Magic = Get32(in + 0);
  h.m_Version = Get32(in + 4);
  h.m_Count = Get32(in + 8);
  h.m_DirOffset = Get32(in + 12);
  h.m_DirPackedSize = Get32(in + 16);
  h.m_DirSize = Get32(in + 20);
  return h;
}

void ArchiveRecord::Encode(uint8_t* out) const {
  std::memset(out, 0, kSize);
  // A 300-byte name gives 255 copied bytes; byte 255 keeps the 0 from the memset, which Decode
  // needs to find.
  std::memcpy(out, m_Name.data(), m_Name.size() < kNameSize ? m_Name.size() : kNameSize - 1);
  Put32(out + 256, m_Offset);
  Put32(out + 260, m_StoredSize);
  // 264: the reader's cache pointer, always 0 in the file.
  Put32(out + 268, m_Size);
  Put32(out + 272, m_Flags);
}

bool ArchiveRecord::Decode(const uint8_t* in, ArchiveRecord& out) {
  // The search stops at the field's end, and a refused record leaves out untouched.
  const void* nul = std::memchr(in, 0, kNameSize);
  if (nul == nullptr) return false;
  out.m_Name.assign(reinterpret_cast<const char*>(in), static_cast<const uint8_t*>(nul) - in);
  out.m_Offset = Get32(in + 256);
  out.m_StoredSize = Get32(in + 260);
  out.m_Size = Get32(in + 268);
  out.m_Flags = Get32(in + 272);
  return true;
}

}  // namespace vfs
