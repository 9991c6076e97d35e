#pragma once
// Texture sizes for render targets: the smallest power of two that holds a
// pixel count.

#include <cstdint>

namespace math {

// The smallest 2^k with 1 <= k <= 31 and 2^k >= n: 2 for n <= 2 (a negative
// count included), 2^31 at most.
inline uint32_t NextPow2(int32_t n) {
  uint32_t p = 2;
  while (p < 0x80000000u && static_cast<int64_t>(p) < n) p <<= 1;
  return p;
}

}  // namespace math
