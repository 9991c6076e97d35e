#pragma once
// A 64 x 64 picture of four coloured quadrants, for pixel tests that need to
// see which part of an image lands where.

#include <cstdint>
#include <vector>

namespace vfxtest {

constexpr uint32_t kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                   kBottomRight = 0xFFFFFF00u;
constexpr uint32_t kQuadrantSize = 64;

inline std::vector<uint32_t> QuadrantTexels() {
  std::vector<uint32_t> texels(kQuadrantSize * kQuadrantSize);
  const uint32_t half = kQuadrantSize / 2;
  for (uint32_t y = 0; y < kQuadrantSize; ++y)
    for (uint32_t x = 0; x < kQuadrantSize; ++x)
      texels[y * kQuadrantSize + x] = y < half ? (x < half ? kTopLeft : kTopRight) : (x < half ? kBottomLeft : kBottomRight);
  return texels;
}

}  // namespace vfxtest
