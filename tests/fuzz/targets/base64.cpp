// Base64: any bytes encode and decode back to themselves; any text that
// decodes gives bytes whose encoding decodes to the same bytes.
#include <cstring>

#include "engine/util/base64.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  size_t encodedLength = 0;
  const auto encoded = util::Base64Encode(data, size, &encodedLength);
  // Each started group of three bytes takes four characters, so 4 bytes give (4 + 2) / 3 * 4 = 8.
  // Empty input gives length 0 but must still yield a buffer holding the terminator.
  FUZZ_CHECK(encoded != nullptr && encodedLength == (size + 2) / 3 * 4);
  FUZZ_CHECK(encoded[encodedLength] == '\0');
  size_t decodedLength = 0;
  const auto decoded = util::Base64Decode(encoded.get(), encodedLength, &decodedLength);
  FUZZ_CHECK(decoded != nullptr && decodedLength == size);
  // Empty input may arrive as a null pointer, which memcmp must not be given even for zero bytes.
  FUZZ_CHECK(size == 0 || std::memcmp(decoded.get(), data, size) == 0);

  size_t length = 0;
  const auto bytes = util::Base64Decode(reinterpret_cast<const char*>(data), size, &length);
  if (!bytes) return 0;
  // Dividing first leaves out a partial group: 10 characters allow at most 10 / 4 * 3 = 6 bytes.
  FUZZ_CHECK(length <= size / 4 * 3);
  size_t againLength = 0;
  const auto again = util::Base64Encode(bytes.get(), length, &againLength);
  size_t backLength = 0;
  const auto back = util::Base64Decode(again.get(), againLength, &backLength);
  FUZZ_CHECK(back != nullptr && backLength == length);
  FUZZ_CHECK(length == 0 || std::memcmp(back.get(), bytes.get(), length) == 0);
  return 0;
}
