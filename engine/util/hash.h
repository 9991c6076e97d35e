#pragma once
// The one 32-bit hash that every name lookup in the program keys on, and its
// byte-buffer forms for save integrity values and archive checks. It sits at
// the ground so that the plainest helpers can key on names too; num::HashString
// and the rest are these same functions under the names the registries use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

inline constexpr uint32_t kHashSeed = 17;
inline constexpr uint32_t kHashMultiplier = 65599;

// Hashes up to the first NUL. Characters count as signed bytes, so 0xE9 adds
// 0xFFFFFFE9. Case folding is done here rather than through toupper so that no
// locale the program runs under can change a stored hash: only 'a'..'z' fold.
inline uint32_t HashString(std::string_view text, bool ignoreCase) {
  // Folding clears bit 5 of 'a'..'z' without a branch: names mixing cases,
  // digits and underscores would otherwise defeat the branch predictor.
  const uint32_t foldBit = ignoreCase ? 0x20u : 0u;
  uint32_t h = kHashSeed;
  for (const char ch : text) {
    if (ch == '\0') break;
    const uint32_t u = static_cast<uint8_t>(ch);
    const uint32_t folded = u ^ (static_cast<uint32_t>(u - 'a' < 26u) << 5 & foldBit);
    h = h * kHashMultiplier ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(folded)));
  }
  return h;
}

// Every byte counts, NULs included, each as 0..255.
uint32_t HashBuffer(const void* data, std::size_t length);

// Hashes a long stream in blocks: pass start for the first block, and the
// previous result for each following one.
uint32_t HashBufferContinue(const void* data, std::size_t length, bool start, uint32_t previous);

// A name together with its case-ignoring hash; the key of many data records.
struct HashedName {
  // Empty names get a hash no lookup produces by accident from a real name.
  static constexpr uint32_t kEmptyHash = 0xFFFFFFFFu;

  HashedName() = default;
  explicit HashedName(std::string_view name) { Set(name); }
  void Set(std::string_view name);

  uint32_t m_Hash = kEmptyHash;
  std::string m_Name;
};

}  // namespace util
