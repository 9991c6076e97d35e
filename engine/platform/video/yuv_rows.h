#pragma once
// Rows of a decoded picture's Y'CbCr planes turned into opaque BGRX texels
// (0xFFRRGGBB): studio-range BT.601 in 8.8 fixed point, clamped to 0..255.

#include <cstdint>

namespace video {

// count texels from the luma row y; with halvedChroma a u and v sample
// serves two texels (the first two share u[0], v[0]), else one each.
void ConvertYuvRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t count,
                   bool halvedChroma);

}  // namespace video
