#pragma once
// A named read-only buffer with a read position: how file bytes are handed
// out to the loaders. The filler sets the fields directly.

#include <cstdint>
#include <string>

namespace util {

class MemoryReader {
 public:
  MemoryReader() = default;
  ~MemoryReader();
  MemoryReader(const MemoryReader&) = delete;
  MemoryReader& operator=(const MemoryReader&) = delete;

  // Copies n bytes from the position and advances it. When fewer than n bytes
  // remain, the position moves to the end and nothing is copied.
  bool Read(void* buffer, uint32_t n);
  // Moves the position forward by n bytes, stopping at the size.
  void Skip(uint32_t n);
  // Frees owned data and empties the record.
  void Clear();

  std::string m_Name;
  uint32_t m_Size = 0;
  // Allocated with new[] when owned.
  uint8_t* m_Data = nullptr;
  uint32_t m_Position = 0;
  // Clear: the bytes belong to someone else (an archive's cache).
  bool m_OwnsData = true;
};

}  // namespace util
