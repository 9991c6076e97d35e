#pragma once
// The image generator's canvas and the areas of the content it draws. Each
// tools/imagegen/<area>.cpp draws one area's pictures under the generated
// root and lists their paths in tools/imagegen/<area>.cmake, so an area joins
// without touching any other file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"

namespace imagegen {

constexpr int32_t kPng = gpu::eImageFileFormat::Png;
constexpr int32_t kJpg = gpu::eImageFileFormat::Jpg;

struct Canvas {
  uint32_t m_Width;
  uint32_t m_Height;
  std::vector<uint32_t> m_Texels;

  Canvas(uint32_t w, uint32_t h, uint32_t fill) : m_Width(w), m_Height(h), m_Texels(size_t{w} * h, fill) {}
  void Set(int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && y >= 0 && uint32_t(x) < m_Width && uint32_t(y) < m_Height) m_Texels[size_t(y) * m_Width + x] = c;
  }
  template <typename Inside>
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, Inside inside) {
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x)
        if (inside(x - x0, y - y0)) Set(x, y, c);
  }
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
    Fill(x0, y0, x1, y1, c, [](int32_t, int32_t) { return true; });
  }
  // An upright oval ring inside the box, `thickness` texels wide, its edges
  // smoothed through the colour's alpha: a figure zero.
  void Ring(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double thickness, uint32_t c);
  // Makes the file's folder first; every path written is remembered (Written).
  bool Save(const std::string& path, int32_t kind, bool alpha) const;
};

uint32_t Rgb(double r, double g, double b, uint32_t a = 255);
bool MakeFolder(const std::string& folder);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Shared shapes: a white dot whose alpha falls off smoothly to the rim, and
// the alpha of a four-pointed star at an offset from its centre.
Canvas SoftDot(int32_t size = 32);
double StarAlpha(double dx, double dy, double radius);

// The files written so far, as given to Save and WriteBytes.
const std::vector<std::string>& Written();

// An area's writer draws its pictures under the generated root.
using Writer = bool (*)(const std::string& root);
struct Area {
  Area(const char* name, Writer writer);
};
struct AreaEntry {
  std::string name;
  Writer writer;
};
// In name order, so the program's output does not depend on the link order.
std::vector<AreaEntry> Areas();

// The pointers go beside the program, not into the archive.
bool WriteCursors(const std::string& folder);

}  // namespace imagegen

#define IMAGEGEN_AREA(name)                                             \
  static bool WriteArea_##name(const std::string& root);                \
  static const imagegen::Area kArea_##name(#name, &WriteArea_##name);   \
  static bool WriteArea_##name(const std::string& root)
