#pragma once
// Rows of a decoded picture's Y'CbCr planes turned into opaque BGRX texels
// (0xFFRRGGBB): studio-range BT.601 in 8.8 fixed point, clamped to 0..255.

#include <cstdint>

namespace video {

// count texels from the luma row y; with halvedChroma a u and v sample
// serves two texels (the first two share u[0], v[0]), else one each.
void ConvertYuvRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t count,
                   bool halvedChroma);

struct YuvPlane {
  const uint8_t* m_Data;
  int32_t m_Stride;  // bytes from row to row
};

// The width x height picture at (picX, picY) of planes Y', Cb, Cr into rows
// stride texels apart; the chroma planes are halved across with xShift 1 and
// down with yShift 1.
void ConvertYuvPicture(const YuvPlane planes[3], int32_t xShift, int32_t yShift, int32_t picX, int32_t picY,
                       int32_t width, int32_t height, uint32_t* out, int32_t stride);

}  // namespace video
