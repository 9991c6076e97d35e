#pragma once
// A bounded little-endian walk over bytes from a file: every read is checked
// against what remains, so a count or size that lies stops the reader instead
// of sending it past the data.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/util/byte_order.h"

namespace util {

struct ByteCursor {
  const uint8_t* p;
  uint64_t left;

  bool Take(uint64_t n, const uint8_t** at) {
    if (n > left) return false;
    *at = p;
    p += n;
    left -= n;
    return true;
  }
  bool U32(uint32_t* value) {
    const uint8_t* at = nullptr;
    if (!Take(4, &at)) return false;
    *value = LoadU32LE(at);
    return true;
  }
  bool I32(int32_t* value) {
    uint32_t u = 0;
    if (!U32(&u)) return false;
    *value = static_cast<int32_t>(u);
    return true;
  }
  bool I16(int16_t* value) {
    const uint8_t* at = nullptr;
    if (!Take(2, &at)) return false;
    *value = static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
    return true;
  }
  bool F32(float* value) {
    uint32_t u = 0;
    if (!U32(&u)) return false;
    std::memcpy(value, &u, sizeof u);
    return true;
  }
  // A zero-filled name field of `size` bytes; the text stops at its first NUL
  // and never takes more than `longest` characters.
  bool Name(std::string* out, uint32_t size, uint32_t longest) {
    const uint8_t* at = nullptr;
    if (!Take(size, &at)) return false;
    const char* text = reinterpret_cast<const char*>(at);
    out->assign(text, strnlen(text, longest < size ? longest : size));
    return true;
  }
};

}  // namespace util
