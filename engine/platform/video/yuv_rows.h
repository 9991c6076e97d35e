#pragma once
// Rows of a decoded picture's Y'CbCr planes turned into opaque BGRX texels
// (0xFFRRGGBB): studio-range BT.601 in 8.8 fixed point, clamped to 0..255.

#include <cstdint>
#include <vector>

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

// A decoded picture's planes kept apart from the decoder, so that its texels
// are made only when and where they are wanted: straight into a texture's
// memory. Holds the picture's rows and columns of each plane (from an even
// one under halved chroma, so that every texel keeps the chroma it had).
class YuvPicture {
 public:
  // Copies the width x height picture at (picX, picY) of the planes.
  void Assign(const YuvPlane planes[3], int32_t xShift, int32_t yShift, int32_t picX, int32_t picY, int32_t width,
              int32_t height);
  // Rows first .. first + rows - 1 of the picture as ConvertYuvPicture makes
  // them, into rows stride texels apart; nothing before the first Assign.
  void Convert(int32_t first, int32_t rows, uint32_t* out, int32_t stride) const;

 private:
  std::vector<uint8_t> m_Planes[3];
  int32_t m_Strides[3] = {};
  int32_t m_XShift = 0, m_YShift = 0;
  int32_t m_X = 0, m_Y = 0;  // where the picture starts in the kept planes
  int32_t m_Width = 0, m_Height = 0;
};

}  // namespace video
