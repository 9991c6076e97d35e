/*
 * Keeps a file's bytes in one zeroed heap buffer that grows as writes reach its end. Open makes
 * the first buffer, Write and Read move a shared position, and RaiseSize lets the size follow the
 * highest position. The bytes between size and capacity can be read too, which is why new buffers
 * are zeroed. FromFile fills the buffer in one go, and Compress packs the bytes up to the size.
 */
#include "engine/util/memory_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/util/hash.h"
#include "engine/util/logger.h"

namespace util {
namespace {

// A zero-filled buffer, or null when it cannot be had.
std::unique_ptr<uint8_t[]> NewZeroed(uint64_t n) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(n)]());
}

}  // namespace

void MemoryFile::FreeBuffer() {
  m_Data.reset();
  m_Capacity = 0;
}

// SetPos and Read raise the size just as Write does: SetPos(100) on a newly opened file makes
// Size() 100.
void MemoryFile::RaiseSize() { m_Size = std::min(std::max(m_Size, m_Position), m_Capacity); }

bool MemoryFile::Open(const std::string& name, int32_t flags) {
  m_Position = 0;
  FreeBuffer();
  // A reopened file starts empty; a size kept from before would reach past the new buffer.
  m_Size = 0;
  m_Name = "memory";
  m_Flags = eFileFlags::Memory;
  m_Data = NewZeroed(kInitialCapacity);
  if (!m_Data) return false;
  m_Capacity = kInitialCapacity;
  m_IsOpen = true;
  return true;
}

void MemoryFile::Close() {
  FreeBuffer();
  m_Position = 0;
  m_Size = 0;
  m_IsOpen = false;
}

bool MemoryFile::Write(const void* bytes, uint32_t count) {
  if (!m_IsOpen || !m_Data) return false;
  // The sums use 64 bits so that they cannot wrap. Writing 1000 bytes at 65000 of 65536 reaches
  // 66000, so the buffer grows to (1000 + 65536) * 3 / 2 = 99804.
  if (static_cast<uint64_t>(m_Position) + count >= m_Capacity) {
    const uint64_t grown = (static_cast<uint64_t>(count) + m_Capacity) * 3 / 2;
    if (grown > UINT32_MAX || !Resize(static_cast<uint32_t>(grown))) return false;
  }
  if (count > 0) std::memcpy(m_Data.get() + m_Position, bytes, count);
  m_Position += count;
  RaiseSize();
  return true;
}

bool MemoryFile::WriteString(const std::string& text) {
  return Write(text.data(), static_cast<uint32_t>(text.size()));
}

bool MemoryFile::WriteCString(const char* text) {
  if (!text) return true;
  return Write(text, static_cast<uint32_t>(std::strlen(text)));
}

bool MemoryFile::Read(void* buffer, uint32_t count) {
  if (!m_Data || static_cast<uint64_t>(m_Position) + count > m_Capacity) return false;
  if (count > 0) std::memcpy(buffer, m_Data.get() + m_Position, count);
  m_Position += count;
  RaiseSize();
  return true;
}

bool MemoryFile::SetPos(uint32_t position) {
  // Without the zero test, capacity - 1 would wrap to the highest uint32_t.
  m_Position = m_Capacity == 0 ? 0 : std::min(position, m_Capacity - 1);
  RaiseSize();
  return true;
}

bool MemoryFile::WriteZeros(uint32_t count) {
  static constexpr uint8_t kZeros[4096] = {};
  while (count > 0) {
    // 10000 zeros go out as 4096, 4096 and 1808; a failure leaves the earlier pieces written.
    const uint32_t n = std::min<uint32_t>(count, sizeof(kZeros));
    if (!Write(kZeros, n)) return false;
    count -= n;
  }
  return true;
}

bool MemoryFile::Resize(uint32_t n) {
  std::unique_ptr<uint8_t[]> fresh = NewZeroed(n);
  // The old buffer is untouched until the new one exists, so a failed Resize loses nothing.
  if (!fresh) return false;
  if (m_Data) std::memcpy(fresh.get(), m_Data.get(), std::min(n, m_Capacity));
  m_Data = std::move(fresh);
  m_Capacity = n;
  if (m_Position >= n) m_Position = n == 0 ? 0 : n - 1;
  m_Size = std::min(m_Size, n);
  return true;
}

bool MemoryFile::FromFile(AbstractFile& source) {
  const uint32_t n = source.Size();
  FreeBuffer();
  m_Position = 0;
  m_Size = 0;
  // m_IsOpen stays as it was: Read works on the result, but Write needs an earlier Open.
  m_Data = NewZeroed(n);
  if (m_Data) {
    m_Capacity = n;
    m_Size = n;
    if (source.Read(m_Data.get(), n)) return true;
  }
  KL3_LOG(MSG_ERROR, "Unable to cache data!");
  FreeBuffer();
  m_Size = 0;
  return false;
}

bool MemoryFile::Compress(uint32_t& packedSize, std::unique_ptr<uint8_t[]>& packed, uint32_t& hash) {
  packedSize = 0;
  packed.reset();
  hash = 0;
  const uLong sourceSize = m_Data ? m_Size : 0;
  uLongf bound = compressBound(sourceSize);
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
  if (!out) return false;
  static constexpr Bytef kEmpty = 0;
  const Bytef* source = m_Data ? m_Data.get() : &kEmpty;
  if (compress2(out.get(), &bound, source, sourceSize, 9) != Z_OK) return false;
  packedSize = static_cast<uint32_t>(bound);
  // compress2 has lowered bound from the room available to the packed length. The hash covers the
  // packed bytes, not the source.
  hash = HashBuffer(out.get(), packedSize);
  packed = std::move(out);
  return true;
}

}  // namespace util
