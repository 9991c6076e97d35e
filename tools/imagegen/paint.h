#pragma once
// Painting in floating point for the larger pictures: shapes given by a
// signed distance with a soft one-pixel edge, blended over a picture that may
// start clear, and lettering through FreeType in the faces the game ships.
#include <algorithm>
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

struct Colour {
  double r, g, b;
};
inline Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour Scale(Colour a, double k) { return {a.r * k, a.g * k, a.b * k}; }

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
  // Fills where the signed distance `d(x, y)` is negative, with a one-pixel soft edge.
  template <typename Distance>
  void Shape(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c, Distance d, double alpha = 1.0) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, m_H); ++y)
      for (int32_t x = std::max(x0, 0); x < std::min(x1, m_W); ++x)
        Blend(x, y, c, alpha * std::clamp(0.5 - d(x + 0.5, y + 0.5), 0.0, 1.0));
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
