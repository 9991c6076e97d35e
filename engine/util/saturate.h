#pragma once
// Number conversions for values that come from data: out of range gives the
// nearest end of the target type and NaN gives 0, where a plain cast would be
// undefined.

#include <cstdint>
#include <limits>

namespace util {

// Truncates toward zero.
inline int32_t SaturateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Truncates toward zero.
inline int64_t SaturateToInt64(double value) {
  if (!(value == value)) return 0;
  // 2^63 is the first double past the top; the bottom is exact.
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

inline uint32_t SaturateToUInt32(double value) {
  if (!(value == value) || value <= 0.0) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

inline float SaturateToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!(value == value)) return 0.0f;
  if (value >= kMax) return std::numeric_limits<float>::max();
  if (value <= -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

}  // namespace util
