// The painting helpers of paint.h.
#include "tools/imagegen/paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace imagegen {

namespace {

// One pixel of a canvas from a straight-alpha colour.
uint32_t CanvasPixel(double r, double g, double b, double a) {
  // Alpha is clamped and rounded to the nearest step, so 0.5 gives 127.5 and then 128; the colour
  // parts go to Rgb as they are.
  return Rgb(r, g, b, uint32_t(std::lround(std::clamp(a, 0.0, 1.0) * 255.0)));
}

// The box round a polygon's corners: x0, y0, x1, y1.
struct Box4 {
  double x0, y0, x1, y1;
};
// Reads points[0] without a check, so the list must not be empty; both Polygon methods return
// early before calling it.
Box4 Bounds(const std::vector<Point>& points) {
  Box4 b{points[0].first, points[0].second, points[0].first, points[0].second};
  for (const auto& [px, py] : points) {
    b.x0 = std::min(b.x0, px), b.x1 = std::max(b.x1, px), b.y0 = std::min(b.y0, py), b.y1 = std::max(b.y1, py);
  }
  return b;
}

// How far (x, y) lies from the segment a-b; a `Picture`'s strokes and
// polygon edges measure by it.
double SegmentGap(double x, double y, double ax, double ay, double bx, double by) {
  // The floor under the squared length keeps the division below defined when a and b are the same
  // point; t is then 0 and the gap is the distance to that point.
  const double dx = bx - ax, dy = by - ay, len2 = std::max(dx * dx + dy * dy, 1e-9);
  // Clamping t stops the foot of the perpendicular at the segment's ends. For a (0, 0), b (10, 0)
  // and the point (13, 4), t goes from 1.3 to 1 and the gap is hypot(3, 4) = 5.
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

}  // namespace

// The Sd functions share one convention: negative inside, zero on the edge, positive outside. A
// point 3 from the centre of a circle of radius 5 gives -2.
double SdCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

// `cs` and `sn` are the cosine and sine of the ellipse's turn, taken ready-made so that they need
// not be worked out again for each point.
double SdEllipse(double x, double y, double cx, double cy, double rx, double ry, double cs, double sn) {
  // A scaled circle's distance, close enough for the soft edge at these sizes.
  const double u = ((x - cx) * cs + (y - cy) * sn) / rx, v = (-(x - cx) * sn + (y - cy) * cs) / ry;
  // Scaling back by the smaller radius is exact along the short axis and too small along the long
  // one: with radii 20 and 10, a point 30 out on the long axis gives 0.5 * 10 = 5, not 10. The
  // sign is right everywhere.
  return (std::hypot(u, v) - 1.0) * std::min(rx, ry);
}

double SdBox(double x, double y, double x0, double y0, double x1, double y1, double radius) {
  const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
  // The half sizes are shrunk by the corner radius, which the last line takes off the distance
  // again; that is what rounds the corners without growing the box.
  const double hx = (x1 - x0) * 0.5 - radius, hy = (y1 - y0) * 0.5 - radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  // The first term counts only outside the shrunk box, the second only inside. For a 20 x 10 box
  // with radius 2, the centre has qx = -8 and qy = -3, giving 0 - 3 - 2 = -5, its true depth.
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double SdCapsule(double x, double y, double ax, double ay, double bx, double by, double r) {
  const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const double len = dx * dx + dy * dy;
  // A segment of no length leaves h at 0, so the capsule becomes a disc of radius r round a.
  const double h = len > 0.0 ? std::clamp((px * dx + py * dy) / len, 0.0, 1.0) : 0.0;
  return std::hypot(px - dx * h, py - dy * h) - r;
}

double SdPolygon(double x, double y, const std::vector<Point>& v) {
  // A polygon without corners counts as far outside, and v[0] below is never read.
  if (v.empty()) return 1e9;
  double d = (x - v[0].first) * (x - v[0].first) + (y - v[0].second) * (y - v[0].second);
  double sign = 1.0;
  // j trails i and starts at the last corner, so the closing edge is measured too and the caller
  // need not repeat the first point.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const double ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
    const double wx = x - v[i].first, wy = y - v[i].second;
    const double len = ex * ex + ey * ey;
    const double h = len > 0.0 ? std::clamp((wx * ex + wy * ey) / len, 0.0, 1.0) : 0.0;
    const double bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    // An edge flips the sign when it spans y and the point lies on the crossing side of it. One
    // end is compared with >= and the other with <, so a corner shared by two edges is not counted
    // twice. The direction the corners run in doesn't matter.
    const bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  // The loop compares squared distances, so one root at the end is enough.
  return sign * std::sqrt(d);
}

double SdStar(double x, double y, double cx, double cy, double outer, double inner, int32_t points, double turn) {
  std::vector<Point> v;
  for (int32_t i = 0; i < points * 2; ++i) {
    // Corners alternate between outer and inner radius, and the quarter turn taken off puts the
    // first at the top, as y runs down. Five points give ten corners 36 degrees apart, from (cx,
    // cy - outer) when `turn` is 0.
    const double a = turn + M_PI * i / points - M_PI / 2;
    const double r = i % 2 == 0 ? outer : inner;
    v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return SdPolygon(x, y, v);
}

void Picture::Blend(int32_t x, int32_t y, Colour c, double alpha) {
  // Pixels off the picture are dropped here, so callers such as Pen::Draw may run past its edges.
  if (x < 0 || y < 0 || x >= m_W || y >= m_H || alpha <= 0.0) return;
  alpha = std::min(alpha, 1.0);
  const size_t i = size_t(y) * size_t(m_W) + size_t(x);
  const double below = m_A[i];
  // A solid pixel stays solid, so only its colour changes and m_A is left alone.
  if (below >= 1.0) {
    m_Px[i] = Mix(m_Px[i], c, alpha);
    return;
  }
  // Over a clear or partly clear pixel the colours weigh by their cover.
  const double out = alpha + below * (1.0 - alpha);
  // The colours are stored unmultiplied, hence the division by the new cover. Half cover over half
  // cover gives out = 0.75, with weights 2/3 for the new colour and 1/3 for the old. Alpha is
  // above 0 here, so `out` is too.
  const double kBelow = below * (1.0 - alpha) / out, kAbove = alpha / out;
  m_Px[i] = {c.r * kAbove + m_Px[i].r * kBelow, c.g * kAbove + m_Px[i].g * kBelow, c.b * kAbove + m_Px[i].b * kBelow};
  m_A[i] = out;
}

void Picture::Disc(double cx, double cy, double r, Colour c, double alpha) {
  Shape(int32_t(cx - r - 2), int32_t(cy - r - 2), int32_t(cx + r + 2), int32_t(cy + r + 2), c,
        [&](double x, double y) { return SdCircle(x, y, cx, cy, r); }, alpha);
}

void Picture::Ellipse(double cx, double cy, double rx, double ry, double turn, Colour c, double alpha) {
  // The larger radius bounds the ellipse at whatever angle it is turned, and the cosine and sine
  // are worked out once for the whole shape.
  const double reach = std::max(rx, ry) + 2.0, cs = std::cos(turn), sn = std::sin(turn);
  Shape(int32_t(cx - reach), int32_t(cy - reach), int32_t(cx + reach + 1), int32_t(cy + reach + 1), c,
        [&](double x, double y) { return SdEllipse(x, y, cx, cy, rx, ry, cs, sn); }, alpha);
}

void Picture::Line(double x0, double y0, double x1, double y1, double w, Colour c, double alpha) {
  // `w` is the full width; half of it is the radius round the segment, so the ends are round and
  // reach that far past the end points.
  const double r = w / 2.0;
  Shape(int32_t(std::min(x0, x1) - r - 2), int32_t(std::min(y0, y1) - r - 2), int32_t(std::max(x0, x1) + r + 2),
        int32_t(std::max(y0, y1) + r + 2), c,
        [&](double x, double y) { return SegmentGap(x, y, x0, y0, x1, y1) - r; }, alpha);
}

void Picture::Polygon(const std::vector<std::pair<double, double>>& points, Colour c, double alpha) {
  if (points.size() < 3) return;
  const auto [x0, y0, x1, y1] = Bounds(points);
  Shape(int32_t(x0 - 2), int32_t(y0 - 2), int32_t(x1 + 3), int32_t(y1 + 3), c, [&](double x, double y) {
    // The distance to the nearest edge, negative inside (even-odd rule).
    double nearest = 1e9;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [ax, ay] = points[j];
      const auto [bx, by] = points[i];
      // The first test holds only if the edge's ends lie on different sides of y, so by - ay is
      // never zero in the division after it.
      if ((by > y) != (ay > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
      nearest = std::min(nearest, SegmentGap(x, y, ax, ay, bx, by));
    }
    return inside ? -nearest : nearest;
  }, alpha);
}

// The picture lands in the canvas's top left corner and whatever lies beyond it keeps `flat`: Logo
// puts 320 rows into a canvas of 512 this way.
Canvas Picture::ToCanvas(uint32_t w, uint32_t h, uint32_t flat) const {
  Canvas c(w, h, flat);
  for (int32_t y = 0; y < m_H; ++y)
    for (int32_t x = 0; x < m_W; ++x) {
      const size_t i = size_t(y) * size_t(m_W) + size_t(x);
      c.Set(x, y, CanvasPixel(m_Px[i].r, m_Px[i].g, m_Px[i].b, m_A[i]));
    }
  return c;
}

Painting::Painting(int32_t w, int32_t h, Rgba fill) : m_W(w), m_H(h), m_Px(size_t(w) * size_t(h), fill) {}

void Painting::Blend(int32_t x, int32_t y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
  // The colour's own alpha and the coverage multiply: 0.8 at half coverage paints at 0.4.
  const double a = std::clamp(c.a * coverage, 0.0, 1.0);
  if (a <= 0.0) return;
  Rgba& p = m_Px[size_t(y) * size_t(m_W) + size_t(x)];
  const double out = a + p.a * (1.0 - a);
  if (out <= 0.0) return;
  // Over a clear pixel p.a is 0 and the result is exactly the new colour, whatever was stored
  // there.
  p.r = (c.r * a + p.r * p.a * (1.0 - a)) / out;
  p.g = (c.g * a + p.g * p.a * (1.0 - a)) / out;
  p.b = (c.b * a + p.b * p.a * (1.0 - a)) / out;
  // Must come last, since the three lines above still need the old alpha.
  p.a = out;
}

void Painting::Disc(double cx, double cy, double r, Rgba c, double alpha) {
  Shape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return SdCircle(x, y, cx, cy, r); }, c, alpha);
}

void Painting::Ellipse(double cx, double cy, double rx, double ry, Rgba c, double alpha) {
  Shape(cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) { return SdEllipse(x, y, cx, cy, rx, ry); }, c,
        alpha);
}

void Painting::Ring(double cx, double cy, double r, double width, Rgba c, double alpha) {
  const double o = r + width * 0.5;
  // Taking the absolute distance to the middle circle turns a disc into a band. With r = 10 and
  // width = 4 the edges lie at 8 and 12, and `o` is that outer 12.
  Shape(cx - o, cy - o, cx + o, cy + o,
        [=](double x, double y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - width * 0.5; }, c, alpha);
}

void Painting::Box(double x0, double y0, double x1, double y1, double radius, Rgba c, double alpha) {
  Shape(x0, y0, x1, y1, [=](double x, double y) { return SdBox(x, y, x0, y0, x1, y1, radius); }, c, alpha);
}

void Painting::Line(double ax, double ay, double bx, double by, double width, Rgba c, double alpha) {
  const double r = width * 0.5;
  Shape(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
        [=](double x, double y) { return SdCapsule(x, y, ax, ay, bx, by, r); }, c, alpha);
}

void Painting::Polygon(const std::vector<Point>& points, Rgba c, double alpha) {
  if (points.empty()) return;
  const auto [x0, y0, x1, y1] = Bounds(points);
  Shape(x0, y0, x1, y1, [&](double x, double y) { return SdPolygon(x, y, points); }, c, alpha);
}

void Painting::Star(double cx, double cy, double outer, double inner, int32_t points, Rgba c, double turn) {
  Shape(cx - outer, cy - outer, cx + outer, cy + outer,
        [=](double x, double y) { return SdStar(x, y, cx, cy, outer, inner, points, turn); }, c);
}

void Painting::Glow(double cx, double cy, double r, Rgba c, double strength) {
  for (int32_t y = std::max(0, int32_t(cy - r)); y < std::min(m_H, int32_t(cy + r) + 1); ++y)
    for (int32_t x = std::max(0, int32_t(cx - r)); x < std::min(m_W, int32_t(cx + r) + 1); ++x) {
      // Measured from the pixel's centre, t falls from 1 in the middle to 0 at r, and its square
      // fades the rim softly: halfway out a quarter of the strength is left.
      const double t = 1.0 - std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      if (t > 0.0) Blend(x, y, c, strength * t * t);
    }
}

void Painting::VerticalGradient(Rgba top, Rgba bottom, double y0, double y1) {
  for (int32_t y = 0; y < m_H; ++y) {
    // Rows above y0 take the top colour whole and rows below y1 the bottom one. The two must
    // differ, as their difference divides.
    const Rgba c = Mix(top, bottom, std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0));
    for (int32_t x = 0; x < m_W; ++x) Blend(x, y, c, 1.0);
  }
}

Canvas Painting::ToCanvas() const {
  Canvas c(uint32_t(m_W), uint32_t(m_H), 0);
  for (int32_t y = 0; y < m_H; ++y)
    for (int32_t x = 0; x < m_W; ++x) {
      const Rgba& p = m_Px[size_t(y) * size_t(m_W) + size_t(x)];
      c.Set(x, y, CanvasPixel(p.r, p.g, p.b, p.a));
    }
  return c;
}

double Hash(int32_t x, int32_t y) {
  // The casts make the products wrap as unsigned numbers, so negative coordinates and overflow are
  // well defined, and the same pair gives the same value on every run.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Dividing by the largest 32-bit value gives a range from 0 to 1 with both ends possible.
  return (h ^ (h >> 16)) / 4294967295.0;
}

Pen::Pen(const char* face) {
  // The && keeps a face from being opened on a library that failed to start.
  m_Ok = FT_Init_FreeType(&m_Lib) == 0 && FT_New_Face(m_Lib, face, 0, &m_Face) == 0;
  if (!m_Ok) std::fprintf(stderr, "imagegen: cannot open the face %s\n", face);
}

Pen::~Pen() {
  // The face goes before its library, because FT_Done_FreeType also frees the faces still open on
  // it.
  if (m_Face) FT_Done_Face(m_Face);
  if (m_Lib) FT_Done_FreeType(m_Lib);
}

void Pen::Line(Picture& p, const std::string& text, uint32_t px, double cx, int32_t baseline, Colour fill, Colour edge,
               double spacing) {
  if (!m_Ok) return;
  // Must precede Advance, which measures at the face's current size. A width of 0 means the same
  // as the height.
  FT_Set_Pixel_Sizes(m_Face, 0, px);
  const double width = Advance(text, spacing);
  const int32_t left = int32_t(std::lround(cx - width / 2));
  // Shadow, edge and fill are each drawn for the whole text in turn, so no letter's edge covers
  // its neighbour's fill. At 132 pixels the shadow is shifted by 132 / 24 + 2 = 7 and the edge
  // grows by 132 / 30 = 4.
  Draw(p, text, left + int32_t(px / 24 + 2), baseline + int32_t(px / 24 + 2), {0, 0, 0}, 0.55, 2, spacing);
  Draw(p, text, left, baseline, edge, 1.0, std::max<int32_t>(2, int32_t(px / 30)), spacing);
  Draw(p, text, left, baseline, fill, 1.0, 0, spacing);
}

double Pen::Advance(const std::string& text, double spacing) {
  double w = 0.0;
  for (char ch : text)
    if (FT_Load_Char(m_Face, FT_ULong(uint8_t(ch)), FT_LOAD_DEFAULT) == 0) w += m_Face->glyph->advance.x / 64.0 + spacing;
  // Each glyph added its spacing, but the gap after the last one is not part of the width.
  // FreeType's advances come in 64ths of a pixel.
  return w - spacing;
}

void Pen::Draw(Picture& p, const std::string& text, int32_t x, int32_t baseline, Colour c, double alpha, int32_t grow,
               double spacing) {
  double pen = x;
  for (char ch : text) {
    // A character that fails to load is skipped here as in Advance, so the centring still fits.
    // Each byte is taken as one character.
    if (FT_Load_Char(m_Face, FT_ULong(uint8_t(ch)), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = m_Face->glyph;
    const FT_Bitmap& b = g->bitmap;
    // bitmap_top counts upwards from the baseline while y runs down, hence the subtraction.
    const int32_t gx = int32_t(pen) + g->bitmap_left, gy = baseline - g->bitmap_top;
    auto cover = [&](int32_t bx, int32_t by) {
      if (bx < 0 || by < 0 || bx >= int32_t(b.width) || by >= int32_t(b.rows)) return 0.0;
      // Rows are stepped by pitch, not width, since a bitmap's rows may be padded.
      return b.buffer[size_t(by) * size_t(b.pitch) + size_t(bx)] / 255.0;
    };
    for (int32_t by = -grow; by < int32_t(b.rows) + grow; ++by)
      for (int32_t bx = -grow; bx < int32_t(b.width) + grow; ++bx) {
        double a = cover(bx, by);
        // Each pixel takes the strongest cover within `grow` pixels, which thickens the letter
        // evenly all round; with `grow` at 0 it is the plain glyph.
        for (int32_t dy = -grow; dy <= grow && a < 1.0; ++dy)
          for (int32_t dx = -grow; dx <= grow; ++dx)
            if (dx * dx + dy * dy <= grow * grow) a = std::max(a, cover(bx + dx, by + dy));
        p.Blend(gx + bx, gy + by, c, alpha * a);
      }
    pen += g->advance.x / 64.0 + spacing;
  }
}

void PaintMoor(Picture& p, bool night) {
  // The scene below is laid out in fixed pixels, so another picture size crops or extends it
  // rather than scaling it.
  const int32_t w = p.m_W, h = p.m_H;
  const Colour skyTop = night ? Colour{0.03, 0.05, 0.16} : Colour{0.16, 0.2, 0.45};
  const Colour skyLow = night ? Colour{0.15, 0.2, 0.38} : Colour{0.98, 0.62, 0.36};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The power holds the upper colour longer: at y = 260, half of 520, the blend is only about
      // 0.38.
      p.At(x, y) = Mix(skyTop, skyLow, std::pow(y / 520.0, 1.4));
      // About 7 pixels in 10,000 pass and become stars, the same ones on every run.
      if (y < 420 && Hash(x, y) > 0.9993) p.At(x, y) = Mix(p.At(x, y), {1, 1, 0.9}, night ? 0.9 : 0.4);
    }
  const double mx = night ? 1190.0 : 300.0, my = night ? 390.0 : 380.0;
  const Colour moon = night ? Colour{0.96, 0.95, 0.85} : Colour{1.0, 0.86, 0.55};
  p.Disc(mx, my, 140.0, moon, 0.12);
  p.Disc(mx, my, 70.0, moon);
  // Ranges from far to near, each darker; the farthest carries the keep.
  struct Range {
    double base, height, wave;
    Colour c;
  };
  const Range ranges[] = {
      {470, 60, 180, night ? Colour{0.12, 0.15, 0.28} : Colour{0.55, 0.35, 0.42}},
      {560, 70, 140, night ? Colour{0.08, 0.12, 0.2} : Colour{0.36, 0.3, 0.32}},
      {660, 60, 110, night ? Colour{0.05, 0.08, 0.12} : Colour{0.2, 0.24, 0.16}},
  };
  for (size_t i = 0; i < 3; ++i) {
    const Range& r = ranges[i];
    auto ridge = [&](double x) {
      // The two weights add up to 1, so a ridge stays within `height` of `base`, 410 to 530 for
      // the farthest; the box below relies on that for its top row. The shifts by i keep the
      // ranges from running in step.
      return r.base - r.height * (0.6 * std::sin(x / r.wave + i * 2.1) + 0.4 * std::sin(x / (r.wave * 0.43) + i));
    };
    p.Shape(0, int32_t(r.base - r.height - 2), w, h, r.c, [&](double x, double y) { return ridge(x) - y; });
    // The keep is painted before the nearer ranges, so they can hide its foot.
    if (i == 0) {
      // The keep: a tower with battlements and a lit window.
      const double kx = 980.0, ky = ridge(kx);
      p.Shape(int32_t(kx - 60), int32_t(ky - 190), int32_t(kx + 60), int32_t(ky + 10), r.c, [&](double x, double y) {
        // max keeps what two shapes share and min joins them. The tower is 68 wide, from 150 above
        // the ridge to 5 below it.
        const double body = std::max(std::fabs(x - kx) - 34.0, std::max(ky - 150 - y, y - ky - 5));
        // The fmod repeats a tooth 10 wide every 20 pixels, centred 10 and 30 to each side of kx.
        // The teeth reach down to ky - 140, overlapping the body by 10 rows so that no gap shows.
        const double merlon = std::max(std::fabs(std::fmod(x - kx + 40.0, 20.0) - 10.0) - 5.0,
                                       std::max(std::fabs(x - kx) - 40.0, std::max(ky - 172 - y, y - ky + 140)));
        return std::min(body, merlon);
      });
      p.Shape(int32_t(kx - 8), int32_t(ky - 120), int32_t(kx + 8), int32_t(ky - 90), {1.0, 0.8, 0.4},
              [&](double x, double y) { return std::max(std::fabs(x - kx) - 6.0, std::fabs(y - (ky - 105)) - 12.0); });
    }
  }
  // The road: a pale band winding from the keep's hill down to the front.
  p.Shape(0, 480, w, h, night ? Colour{0.3, 0.3, 0.36} : Colour{0.78, 0.66, 0.48}, [](double x, double y) {
    const double t = (y - 480.0) / 288.0;
    const double centre = 900.0 - 380.0 * t + 120.0 * std::sin(t * 5.0);
    // The half width grows with the square of t, from 4 at row 480 to 74 at row 768, which makes
    // the road seem to come nearer. The centre moves meanwhile from 900 to about 405.
    return std::fabs(x - centre) - (4.0 + 70.0 * t * t);
  }, 0.85);
}

}  // namespace imagegen
