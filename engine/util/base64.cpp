/*
 * Converts between bytes and Base64 text, three bytes to four characters, through a 24-bit group
 * held in a uint32_t. Both directions compute the exact result size first, allocate once without
 * throwing, and hand the buffer to the caller; a failed allocation gives null and a length of 0.
 */
#include "engine/util/base64.h"

#include <array>
#include <new>

namespace util {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

// Built on the first decode and kept for the run.
const std::array<uint8_t, 256>& ReverseTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t;
    t.fill(kInvalid);
    for (uint8_t i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = i;
    // Padding must pass the validity check in Base64Decode, so it maps to zero bits instead of
    // kInvalid.
    t['='] = 0;
    return t;
  }();
  return table;
}

}  // namespace

std::unique_ptr<char[]> Base64Encode(const void* data, size_t count, size_t* outLength) {
  const uint8_t* in = static_cast<const uint8_t*>(data);
  const size_t length = (count + 2) / 3 * 4;
  std::unique_ptr<char[]> text(new (std::nothrow) char[length + 1]);
  if (outLength) *outLength = text ? length : 0;
  if (!text) return nullptr;
  char* out = text.get();
  size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const uint32_t v = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = kAlphabet[(v >> 6) & 63];
    *out++ = kAlphabet[v & 63];
  }
  // One or two bytes remain. The single byte 0x4D gives v = 0x4D0000, indices 19 and 16, hence
  // "TQ==".
  if (i < count) {
    const bool two = i + 1 < count;
    const uint32_t v = uint32_t{in[i]} << 16 | (two ? uint32_t{in[i + 1]} << 8 : 0);
    *out++ = kAlphabet[v >> 18];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = two ? kAlphabet[(v >> 6) & 63] : '=';
    *out++ = '=';
  }
  *out = '\0';
  return text;
}

std::unique_ptr<uint8_t[]> Base64Decode(const char* text, size_t length, size_t* outLength) {
  if (outLength) *outLength = 0;
  if (length % 4 != 0 || (!text && length > 0)) return nullptr;
  size_t size = length / 4 * 3;
  // A non-zero length is at least 4 here, so reading text[length - 2] stays in bounds.
  if (length > 0 && text[length - 1] == '=') {
    --size;
    if (text[length - 2] == '=') --size;
  }
  const std::array<uint8_t, 256>& table = ReverseTable();
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
  if (!bytes) return nullptr;
  size_t written = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      // The cast keeps characters above 127 from becoming negative indices where char is signed.
      const uint8_t d = table[static_cast<uint8_t>(text[i + k])];
      if (d == kInvalid) return nullptr;
      v = v << 6 | d;
    }
    // The size bound drops the bytes that padding stands for: "TQ==" has size 1, so just 0x4D is
    // stored.
    for (int shift = 16; shift >= 0 && written < size; shift -= 8) {
      bytes[written++] = static_cast<uint8_t>(v >> shift);
    }
  }
  if (outLength) *outLength = size;
  return bytes;
}

}  // namespace util
