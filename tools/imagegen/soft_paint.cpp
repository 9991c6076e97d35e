/*
 * Paints by signed distance, negative inside a shape and in pixels. Most painting methods hand
 * Shape a bounding box and a distance function; the resulting coverage reaches Blend, which mixes
 * the colour into the floating-point pixels. Glow and VerticalGradient work out their own
 * strengths and call Blend directly. Later calls lie over earlier ones, so paint from back to
 * front and call ToCanvas last.
 */
#include "tools/imagegen/soft_paint.h"

namespace imagegen {

// Shrinks the box by the radius, measures to that inner box, then takes the radius off again,
// which rounds the corners. For a box 0..10 with radius 2, the point (10, 5) gives qx = 2, qy = -3
// and distance 0, on the edge. The radius must not exceed half the shorter side, or the inner box
// turns inside out.
double SdBox(double x, double y, double x0, double y0, double x1, double y1, double radius) {
  const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
  const double hx = (x1 - x0) * 0.5 - radius, hy = (y1 - y0) * 0.5 - radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double SdCapsule(double x, double y, double ax, double ay, double bx, double by, double r) {
  const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const double len = dx * dx + dy * dy;
  // The clamp keeps the nearest point between the ends, giving round caps; coinciding ends leave a
  // disc of radius r.
  const double h = len > 0.0 ? std::clamp((px * dx + py * dy) / len, 0.0, 1.0) : 0.0;
  return std::hypot(px - dx * h, py - dy * h) - r;
}

double SdPolygon(double x, double y, const std::vector<Point>& v) {
  // Reads as far outside, so nothing is covered.
  if (v.empty()) return 1e9;
  double d = (x - v[0].first) * (x - v[0].first) + (y - v[0].second) * (y - v[0].second);
  double sign = 1.0;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const double ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
    const double wx = x - v[i].first, wy = y - v[i].second;
    const double len = ex * ex + ey * ey;
    const double h = len > 0.0 ? std::clamp((wx * ex + wy * ey) / len, 0.0, 1.0) : 0.0;
    const double bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = y >= v[i].second, c2 = y < v[j].second, c3 = ex * wy > ey * wx;
    // Each edge crossed by a level ray from the point flips the sign, so winding direction does
    // not matter and doubly overlapped areas become holes. The half-open test on y counts a shared
    // corner once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

double SdStar(double x, double y, double cx, double cy, double outer, double inner, int32_t points, double turn) {
  std::vector<Point> v;
  for (int32_t i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, 36 degrees apart for five points; the quarter turn back puts the
    // first tip at the top.
    const double a = turn + M_PI * i / points - M_PI / 2;
    const double r = i % 2 == 0 ? outer : inner;
    v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return SdPolygon(x, y, v);
}

Painting::Painting(int32_t w, int32_t h, Rgba fill) : m_W(w), m_H(h), m_Px(size_t(w) * size_t(h), fill) {}

void Painting::Blend(int32_t x, int32_t y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= m_W || y >= m_H) return;
  const double a = std::clamp(c.a * coverage, 0.0, 1.0);
  if (a <= 0.0) return;
  Rgba& p = m_Px[size_t(y) * size_t(m_W) + size_t(x)];
  // Dividing by the joint alpha keeps colours straight: white at half coverage over clear stays
  // white at alpha 0.5 instead of turning grey.
  const double out = a + p.a * (1.0 - a);
  if (out <= 0.0) return;
  p.r = (c.r * a + p.r * p.a * (1.0 - a)) / out;
  p.g = (c.g * a + p.g * p.a * (1.0 - a)) / out;
  p.b = (c.b * a + p.b * p.a * (1.0 - a)) / out;
  // Written last, since the colour lines need the old alpha.
  p.a = out;
}

void Painting::Disc(double cx, double cy, double r, Rgba c, double alpha) {
  Shape(cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, c, alpha);
}

void Painting::Ellipse(double cx, double cy, double rx, double ry, Rgba c, double alpha) {
  // A scaled circle's distance, close enough for the soft edge at these sizes.
  const double k = std::min(rx, ry);
  // Both radii must be above zero. The edge is softer at the long ends: with radii 20 and 10, one
  // pixel beyond the long end measures 0.5.
  Shape(cx - rx, cy - ry, cx + rx, cy + ry,
        [=](double x, double y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k; }, c, alpha);
}

void Painting::Ring(double cx, double cy, double r, double width, Rgba c, double alpha) {
  // The radius runs along the middle of the band: radius 10 and width 4 cover 8 to 12.
  const double o = r + width * 0.5;
  Shape(cx - o, cy - o, cx + o, cy + o,
        [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5; }, c, alpha);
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
  double x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.first);
    x1 = std::max(x1, p.first);
    y0 = std::min(y0, p.second);
    y1 = std::max(y1, p.second);
  }
  Shape(x0, y0, x1, y1, [&](double x, double y) { return SdPolygon(x, y, points); }, c, alpha);
}

void Painting::Star(double cx, double cy, double outer, double inner, int32_t points, Rgba c, double turn) {
  // The box reaches only to outer, so a larger inner would be cut off.
  Shape(cx - outer, cy - outer, cx + outer, cy + outer,
        [=](double x, double y) { return SdStar(x, y, cx, cy, outer, inner, points, turn); }, c);
}

void Painting::Glow(double cx, double cy, double r, Rgba c, double strength) {
  for (int32_t y = std::max(0, int32_t(cy - r)); y < std::min(m_H, int32_t(cy + r) + 1); ++y)
    for (int32_t x = std::max(0, int32_t(cx - r)); x < std::min(m_W, int32_t(cx + r) + 1); ++x) {
      const double t = 1.0 - std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      // Squaring makes the fall-off soft: halfway out, a quarter of the strength is left.
      if (t > 0.0) Blend(x, y, c, strength * t * t);
    }
}

void Painting::VerticalGradient(Rgba top, Rgba bottom, double y0, double y1) {
  for (int32_t y = 0; y < m_H; ++y) {
    // Rows beyond y0 and y1 keep the end colours.
    const Rgba c = Mix(top, bottom, std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0));
    for (int32_t x = 0; x < m_W; ++x) Blend(x, y, c, 1.0);
  }
}

Canvas Painting::ToCanvas() const {
  Canvas c(uint32_t(m_W), uint32_t(m_H), 0);
  for (int32_t y = 0; y < m_H; ++y)
    for (int32_t x = 0; x < m_W; ++x) {
      const Rgba& p = m_Px[size_t(y) * size_t(m_W) + size_t(x)];
      c.Set(x, y, Rgb(p.r, p.g, p.b, uint32_t(std::lround(std::clamp(p.a, 0.0, 1.0) * 255.0))));
    }
  return c;
}

}  // namespace imagegen
