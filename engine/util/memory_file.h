#pragma once
// A growable byte buffer behind the file interface; it can pack its bytes with zlib.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/util/abstract_file.h"

namespace util {

class MemoryFile : public AbstractFile {
 public:
  static constexpr uint32_t kInitialCapacity = 0x10000;

  MemoryFile() = default;
  ~MemoryFile() override = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Starts an empty file over a new zeroed buffer; name and flags are ignored.
  bool Open(const std::string& name, int32_t flags) override;
  // Frees the buffer; reads and writes fail until the next Open.
  void Close() override;
  // The highest position reached, never above the capacity.
  uint32_t Size() override { return m_Size; }
  uint32_t Tell() override { return m_Position; }
  // Grows the buffer when the write reaches its end.
  bool Write(const void* bytes, uint32_t count) override;
  // The characters only, never a terminating NUL.
  bool WriteString(const std::string& text) override;
  bool WriteCString(const char* text) override;
  // Reads anywhere inside the capacity, not only inside the size.
  bool Read(void* buffer, uint32_t count) override;
  bool Flush() override { return true; }
  // A position past the buffer stops on its last byte.
  bool SetPos(uint32_t position) override;
  virtual bool WriteZeros(uint32_t count);

  // Reallocates to n bytes, keeping what fits.
  bool Resize(uint32_t n);
  // Replaces the contents with the whole of the source file.
  bool FromFile(AbstractFile& source);
  // Packs the first Size() bytes (zlib level 9). The caller gets the packed
  // bytes and their hash; false when packing failed.
  bool Compress(uint32_t& packedSize, std::unique_ptr<uint8_t[]>& packed, uint32_t& hash);

  bool IsOpen() const { return m_IsOpen; }
  uint32_t Capacity() const { return m_Capacity; }
  const uint8_t* Data() const { return m_Data.get(); }

 private:
  void FreeBuffer();
  void RaiseSize();

  bool m_IsOpen = false;
  uint32_t m_Position = 0;
  uint32_t m_Size = 0;
  uint32_t m_Capacity = 0;
  std::unique_ptr<uint8_t[]> m_Data;
};

}  // namespace util
