#include "engine/util/hash.h"

namespace util {

uint32_t HashBufferContinue(const void* data, std::size_t length, bool start, uint32_t previous) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t h = start ? kHashSeed : previous;
  for (std::size_t i = 0; i < length; ++i) h = h * kHashMultiplier ^ bytes[i];
  return h;
}

uint32_t HashBuffer(const void* data, std::size_t length) {
  return HashBufferContinue(data, length, true, 0);
}

void HashedName::Set(std::string_view name) {
  m_Name.assign(name);
  m_Hash = name.empty() ? kEmptyHash : HashString(name, true);
}

}  // namespace util
