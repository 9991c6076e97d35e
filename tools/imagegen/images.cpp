// The plain pictures of images/: shapes, gradients, a tile set and a photo-like backdrop.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Hue across, light to dark down; 300 x 200 so the texture must be padded.
Canvas Gradient() {
  Canvas c(300, 200, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y) {
    for (uint32_t x = 0; x < c.m_Width; ++x) {
      const double h = 6.0 * x / c.m_Width, v = 1.0 - 0.7 * y / c.m_Height;
      const double f = h - std::floor(h);
      const double rgb[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
      const double* p = rgb[static_cast<int>(h) % 6];
      c.Set(int32_t(x), int32_t(y), Rgb(p[0] * v, p[1] * v, p[2] * v));
    }
  }
  return c;
}

// A disc, a triangle and a ring on a clear background, with soft edges.
Canvas Shapes() {
  Canvas c(128, 128, 0);
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double disc = 26 - std::hypot(x - 36.0, y - 36.0);
      if (disc > 0) c.Set(x, y, Rgb(0.9, 0.2, 0.2, disc >= 1 ? 255 : uint32_t(disc * 255)));
      if (y >= 70 && y < 118 && std::abs(x - 36) * 2 <= (y - 70)) c.Set(x, y, Rgb(0.2, 0.8, 0.3));
      const double ring = std::hypot(x - 92.0, y - 92.0);
      if (ring > 18 && ring < 28) c.Set(x, y, Rgb(0.2, 0.4, 0.9, 200));
    }
  }
  c.Rect(72, 12, 116, 56, Rgb(0.95, 0.85, 0.3, 128));
  return c;
}

// Four 64 x 64 tiles, each with a border and its own mark.
Canvas Tiles() {
  Canvas c(256, 64, 0);
  const uint32_t base[4] = {Rgb(0.55, 0.35, 0.2), Rgb(0.3, 0.6, 0.3), Rgb(0.3, 0.4, 0.7), Rgb(0.6, 0.6, 0.6)};
  const uint32_t mark = Rgb(1, 1, 0.9);
  for (int32_t t = 0; t < 4; ++t) {
    const int32_t x0 = t * 64;
    c.Rect(x0, 0, x0 + 64, 64, Rgb(0.15, 0.15, 0.15));
    c.Rect(x0 + 3, 3, x0 + 61, 61, base[t]);
    switch (t) {
      case 0:  // a cross
        c.Rect(x0 + 28, 12, x0 + 36, 52, mark);
        c.Rect(x0 + 12, 28, x0 + 52, 36, mark);
        break;
      case 1:  // a ring
        c.Fill(x0, 0, x0 + 64, 64, mark, [](int32_t x, int32_t y) {
          const double d = std::hypot(x - 31.5, y - 31.5);
          return d > 12 && d < 19;
        });
        break;
      case 2:  // a diamond
        c.Fill(x0, 0, x0 + 64, 64, mark, [](int32_t x, int32_t y) { return std::abs(x - 32) + std::abs(y - 32) < 18; });
        break;
      default:  // three bars
        for (int32_t b = 0; b < 3; ++b) c.Rect(x0 + 14, 16 + b * 12, x0 + 50, 22 + b * 12, mark);
    }
  }
  return c;
}

// Four solid quarters, for tests that compare drawn pixels.
Canvas Quadrants() {
  Canvas c(64, 64, 0);
  c.Rect(0, 0, 32, 32, 0xFFFF0000u);
  c.Rect(32, 0, 64, 32, 0xFF00FF00u);
  c.Rect(0, 32, 32, 64, 0xFF0000FFu);
  c.Rect(32, 32, 64, 64, 0xFFFFFFFFu);
  return c;
}

// A soft sky, stored as JPEG.
Canvas Backdrop() {
  Canvas c(256, 128, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y)
    for (uint32_t x = 0; x < c.m_Width; ++x)
      c.Set(int32_t(x), int32_t(y), Rgb(0.35 + 0.4 * y / 128.0, 0.55 + 0.3 * y / 128.0, 0.95 - 0.1 * x / 256.0));
  return c;
}

}  // namespace

IMAGEGEN_AREA(images) {
  return Gradient().Save(root + "/images/gradient.png", kPng, false) &&
         Shapes().Save(root + "/images/shapes.png", kPng, true) &&
         Tiles().Save(root + "/images/tiles.png", kPng, false) &&
         Quadrants().Save(root + "/images/quadrants.png", kPng, false) &&
         Backdrop().Save(root + "/images/backdrop.jpg", kJpg, false);
}
