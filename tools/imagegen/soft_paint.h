#pragma once
// Soft-edged painting for the drawn pictures: shapes given by a signed
// distance (negative inside), blended over a floating-point picture with a
// one-pixel edge so small icons stay smooth, then saved as a canvas. Shared by
// the icons, the board objects and the scenes' backdrops.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace imagegen {

struct Rgba {
  double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};
inline Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba Shade(Rgba c, double by) {
  return {std::clamp(c.r * by, 0.0, 1.0), std::clamp(c.g * by, 0.0, 1.0), std::clamp(c.b * by, 0.0, 1.0), c.a};
}

using Point = std::pair<double, double>;

// Distances to the basic shapes, in pixels.
double SdBox(double x, double y, double x0, double y0, double x1, double y1, double radius = 0.0);
double SdCapsule(double x, double y, double ax, double ay, double bx, double by, double r);
double SdPolygon(double x, double y, const std::vector<Point>& points);
double SdStar(double x, double y, double cx, double cy, double outer, double inner, int32_t points, double turn = 0.0);

class Painting {
 public:
  Painting(int32_t w, int32_t h, Rgba fill = {0, 0, 0, 0});
  int32_t Width() const { return m_W; }
  int32_t Height() const { return m_H; }

  // Source-over blending of a straight-alpha colour with coverage.
  void Blend(int32_t x, int32_t y, Rgba c, double coverage);

  // Paints inside `d` over the box, the colour at each pixel from `colour`.
  template <typename Distance, typename Colour>
  void ShadeShape(double x0, double y0, double x1, double y1, Distance d, Colour colour, double alpha = 1.0) {
    const int32_t ix0 = std::max(0, int32_t(std::floor(x0)) - 1), iy0 = std::max(0, int32_t(std::floor(y0)) - 1);
    const int32_t ix1 = std::min(m_W, int32_t(std::ceil(x1)) + 1), iy1 = std::min(m_H, int32_t(std::ceil(y1)) + 1);
    for (int32_t y = iy0; y < iy1; ++y)
      for (int32_t x = ix0; x < ix1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double cover = std::clamp(0.5 - d(px, py), 0.0, 1.0);
        if (cover > 0.0) Blend(x, y, colour(px, py), cover * alpha);
      }
  }
  template <typename Distance>
  void Shape(double x0, double y0, double x1, double y1, Distance d, Rgba c, double alpha = 1.0) {
    ShadeShape(x0, y0, x1, y1, d, [c](double, double) { return c; }, alpha);
  }

  void Disc(double cx, double cy, double r, Rgba c, double alpha = 1.0);
  void Ellipse(double cx, double cy, double rx, double ry, Rgba c, double alpha = 1.0);
  void Ring(double cx, double cy, double r, double width, Rgba c, double alpha = 1.0);
  void Box(double x0, double y0, double x1, double y1, double radius, Rgba c, double alpha = 1.0);
  void Line(double ax, double ay, double bx, double by, double width, Rgba c, double alpha = 1.0);
  void Polygon(const std::vector<Point>& points, Rgba c, double alpha = 1.0);
  void Star(double cx, double cy, double outer, double inner, int32_t points, Rgba c, double turn = 0.0);
  // A soft glow falling off from the centre to the radius.
  void Glow(double cx, double cy, double r, Rgba c, double strength = 1.0);
  // Top to bottom gradient over the whole picture.
  void VerticalGradient(Rgba top, Rgba bottom, double y0, double y1);

  Canvas ToCanvas() const;
  bool Save(const std::string& path) const { return ToCanvas().Save(path, kPng, true); }

 private:
  int32_t m_W, m_H;
  std::vector<Rgba> m_Px;
};

}  // namespace imagegen
