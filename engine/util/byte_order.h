#pragma once
// Little-endian 32-bit words in byte buffers: every file format of the program
// stores its numbers this way, whatever the machine.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace util {

inline uint32_t LoadU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreU32LE(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// Writers of the same words at the end of a growing buffer.
inline void AppendU32LE(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t b[4];
  StoreU32LE(b, value);
  out.insert(out.end(), b, b + 4);
}

inline void AppendI16LE(std::vector<uint8_t>& out, int16_t value) {
  const uint16_t u = static_cast<uint16_t>(value);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

// A zero-filled text field of `size` bytes; a longer text is cut so that at
// least one NUL ends it.
inline void AppendTextField(std::vector<uint8_t>& out, std::string_view text, uint32_t size) {
  const size_t n = text.size() < size ? text.size() : (size > 0 ? size - 1 : 0);
  const size_t at = out.size();
  out.resize(at + size, 0);
  if (n > 0) std::memcpy(out.data() + at, text.data(), n);
}

}  // namespace util
