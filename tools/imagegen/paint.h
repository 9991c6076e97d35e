#pragma once
// Painting in floating point for the drawn pictures: shapes given by a signed
// distance (negative inside) with a soft one-pixel edge, so small icons stay
// smooth, blended over a picture that may start clear and then saved as a
// canvas; and lettering through FreeType in the faces the game ships.
//
// Two pictures share the shapes and the edge. A `Picture` takes opaque
// colours laid on with a coverage (the heroes, the splash pages); a `Painting`
// takes colours that carry their own alpha (the icons, the board objects, the
// scenes' backdrops). Each keeps its own blending and its own measure of
// strokes and polygon edges: the pictures drawn with them depend on those to
// the last bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/imagegen/canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace imagegen {

// The faces the game ships (Debian's DejaVu, fonts-dejavu-core).
constexpr const char* kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An opaque colour, and one with a straight alpha.
struct Colour {
  double r, g, b;
};
struct Rgba {
  double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};
inline Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgba Mix(Rgba a, Rgba b, double t) {
  const Colour c = Mix(Colour{a.r, a.g, a.b}, Colour{b.r, b.g, b.b}, t);
  return {c.r, c.g, c.b, a.a + (b.a - a.a) * t};
}
inline Colour Scale(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }
// Darker or lighter by `by`, kept in range.
inline Rgba Shade(Rgba c, double by) {
  return {std::clamp(c.r * by, 0.0, 1.0), std::clamp(c.g * by, 0.0, 1.0), std::clamp(c.b * by, 0.0, 1.0), c.a};
}

using Point = std::pair<double, double>;

// Distances to the basic shapes, in pixels.
double SdCircle(double x, double y, double cx, double cy, double r);
// An ellipse with radii rx, ry whose first axis points along (cs, sn).
double SdEllipse(double x, double y, double cx, double cy, double rx, double ry, double cs = 1.0, double sn = 0.0);
double SdBox(double x, double y, double x0, double y0, double x1, double y1, double radius = 0.0);
double SdCapsule(double x, double y, double ax, double ay, double bx, double by, double r);
double SdPolygon(double x, double y, const std::vector<Point>& points);
double SdStar(double x, double y, double cx, double cy, double outer, double inner, int32_t points, double turn = 0.0);

// Calls `paint(x, y, px, py, cover)` for each pixel of [x0, x1) x [y0, y1)
// that lies on a w x h picture: (px, py) is the pixel's centre and `cover`
// how much of it the distance `d` puts inside, over a one-pixel soft edge.
template <typename Distance, typename Paint>
void EachCover(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, int32_t h, Distance d, Paint paint) {
  for (int32_t y = std::max(y0, 0); y < std::min(y1, h); ++y)
    for (int32_t x = std::max(x0, 0); x < std::min(x1, w); ++x) {
      const double px = x + 0.5, py = y + 0.5;
      paint(x, y, px, py, std::clamp(0.5 - d(px, py), 0.0, 1.0));
    }
}

struct Picture {
  int32_t m_W, m_H;
  std::vector<Colour> m_Px;
  std::vector<double> m_A;
  // Opaque black, or clear with `alpha` 0.
  Picture(int32_t w, int32_t h, double alpha = 1.0)
      : m_W(w), m_H(h), m_Px(size_t(w) * size_t(h), Colour{0, 0, 0}), m_A(size_t(w) * size_t(h), alpha) {}
  Colour& At(int32_t x, int32_t y) { return m_Px[size_t(y) * size_t(m_W) + size_t(x)]; }
  // Paints `c` over the pixel with coverage `alpha`.
  void Blend(int32_t x, int32_t y, Colour c, double alpha);
  // Fills where the signed distance `d(x, y)` is negative, over the pixels [x0, x1) x [y0, y1).
  template <typename Distance>
  void Shape(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c, Distance d, double alpha = 1.0) {
    EachCover(x0, y0, x1, y1, m_W, m_H, d,
              [&](int32_t x, int32_t y, double, double, double cover) { Blend(x, y, c, alpha * cover); });
  }
  void Disc(double cx, double cy, double r, Colour c, double alpha = 1.0);
  // An ellipse with radii rx, ry turned by `turn` radians.
  void Ellipse(double cx, double cy, double rx, double ry, double turn, Colour c, double alpha = 1.0);
  // A stroke of width `w` from (x0, y0) to (x1, y1) with round ends.
  void Line(double x0, double y0, double x1, double y1, double w, Colour c, double alpha = 1.0);
  // A filled polygon (either winding) with a soft edge.
  void Polygon(const std::vector<std::pair<double, double>>& points, Colour c, double alpha = 1.0);
  // The picture at the top left of a w x h canvas whose rest is `flat`.
  Canvas ToCanvas(uint32_t w, uint32_t h, uint32_t flat) const;
};

// Drawing in units of one's own: a point (x, y) lands on the picture at
// ((x + ox) * s, (y + oy) * s), and widths and radii scale by s.
struct Scaled {
  Picture& p;
  double ox, oy, s;
  double X(double x) const { return (x + ox) * s; }
  double Y(double y) const { return (y + oy) * s; }
  void Line(double x0, double y0, double x1, double y1, double w, Colour c, double a = 1.0) {
    p.Line(X(x0), Y(y0), X(x1), Y(y1), w * s, c, a);
  }
  void Disc(double x, double y, double r, Colour c, double a = 1.0) { p.Disc(X(x), Y(y), r * s, c, a); }
  void Oval(double x, double y, double rx, double ry, double turn, Colour c, double a = 1.0) {
    p.Ellipse(X(x), Y(y), rx * s, ry * s, turn, c, a);
  }
  void Poly(std::vector<std::pair<double, double>> pts, Colour c, double a = 1.0) {
    for (auto& [x, y] : pts) x = X(x), y = Y(y);
    p.Polygon(pts, c, a);
  }
};

class Painting {
 public:
  Painting(int32_t w, int32_t h, Rgba fill = {0, 0, 0, 0});
  int32_t Width() const { return m_W; }
  int32_t Height() const { return m_H; }

  // Source-over blending of a straight-alpha colour with coverage.
  void Blend(int32_t x, int32_t y, Rgba c, double coverage);

  // Paints inside `d` over the box, the colour at each pixel from `colour`.
  template <typename Distance, typename ColourAt>
  void ShadeShape(double x0, double y0, double x1, double y1, Distance d, ColourAt colour, double alpha = 1.0) {
    EachCover(int32_t(std::floor(x0)) - 1, int32_t(std::floor(y0)) - 1, int32_t(std::ceil(x1)) + 1,
              int32_t(std::ceil(y1)) + 1, m_W, m_H, d, [&](int32_t x, int32_t y, double px, double py, double cover) {
                if (cover > 0.0) Blend(x, y, colour(px, py), cover * alpha);
              });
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

// A value in 0..1 that depends only on the cell.
double Hash(int32_t x, int32_t y);

// Text through FreeType: one line centred on `cx` with its baseline at `baseline`.
class Pen {
 public:
  explicit Pen(const char* face);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  bool Ok() const { return m_Ok; }
  // Letter spacing in pixels; a shadow is drawn first, offset and soft.
  void Line(Picture& p, const std::string& text, uint32_t px, double cx, int32_t baseline, Colour fill, Colour edge,
            double spacing = 0.0);

 private:
  double Advance(const std::string& text, double spacing);
  // Each glyph's coverage, grown by `grow` pixels for an outline.
  void Draw(Picture& p, const std::string& text, int32_t x, int32_t baseline, Colour c, double alpha, int32_t grow,
            double spacing);

  FT_LibraryRec_* m_Lib = nullptr;
  FT_FaceRec_* m_Face = nullptr;
  bool m_Ok = false;
};

// The moor at dusk or by night, w x h: a sky, stars, a moon, three ranges of
// hills and a keep on the farthest ridge with a lit window, the road winding
// down. Laid out for 1366 x 768 and stretched to the size given.
void PaintMoor(Picture& p, bool night);

}  // namespace imagegen
