#pragma once
// Base64 with the standard alphabet and '=' padding, no line breaks, for
// binary data carried in JSON and form fields.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace util {

// A NUL-terminated text of 4 * ceil(count / 3) characters; outLength leaves
// the NUL out.
std::unique_ptr<char[]> Base64Encode(const void* data, size_t count, size_t* outLength);

// Null when the length is not a multiple of 4 or a character lies outside the
// alphabet; '=' counts as zero bits and shortens the result at the end.
std::unique_ptr<uint8_t[]> Base64Decode(const char* text, size_t length, size_t* outLength);

}  // namespace util
