/*
 * Moves a read position through a buffer, stopping at its size, and frees the bytes only when they
 * are owned.
 */
#include "engine/util/memory_reader.h"

#include <cstring>

namespace util {

MemoryReader::~MemoryReader() { Clear(); }

bool MemoryReader::Read(void* buffer, uint32_t n) {
  // The fields are public, so a position set past the size must not wrap the subtraction.
  const uint32_t left = m_Position < m_Size ? m_Size - m_Position : 0;
  if (left < n) {
    m_Position = m_Size;
    return false;
  }
  if (n > 0) std::memcpy(buffer, m_Data + m_Position, n);
  m_Position += n;
  return true;
}

void MemoryReader::Skip(uint32_t n) {
  const uint32_t left = m_Position < m_Size ? m_Size - m_Position : 0;
  m_Position = n < left ? m_Position + n : m_Size;
}

void MemoryReader::Clear() {
  if (m_OwnsData) delete[] m_Data;
  m_Data = nullptr;
  m_Size = 0;
  m_Position = 0;
  m_Name.clear();
}

}  // namespace util
