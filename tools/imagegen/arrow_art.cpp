#include "tools/imagegen/arrow_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imagegen {

Canvas PaintArrow(int32_t w, int32_t h, ArrowPoints points, Rgba fill) {
  Painting p(w, h);
  const bool down = points == ArrowPoints::Down;
  // Laid out pointing right in parts of the length (along) and the breadth
  // (across, 0.5 the middle); a down arrow swaps the picture's axes.
  const double length = down ? h : w, breadth = down ? w : h;
  const auto at = [&](double along, double across) {
    const double a = along * length, b = across * breadth;
    return down ? Point{b, a} : Point{a, b};
  };
  const double margin = 0.06;
  const std::vector<Point> outline = {
      at(margin, 0.5 - 0.15), at(0.5, 0.5 - 0.15), at(0.5, margin),        at(1.0 - margin, 0.5),
      at(0.5, 1.0 - margin),  at(0.5, 0.5 + 0.15), at(margin, 0.5 + 0.15),
  };
  const double rim = std::max(1.5, breadth / 24.0);
  const auto inside = [&](double x, double y) { return SdPolygon(x, y, outline); };
  // The shadow first, a little down and right and blurred by its wide edge.
  const double shift = rim * 0.8;
  p.ShadeShape(
      0, 0, w, h, [&](double x, double y) { return inside(x - shift, y - shift) / 2.0; },
      [](double, double) {
        return Rgba{0, 0, 0, 1};
      },
      0.35);
  // The outline: the shape itself in a dark shade of the fill.
  p.Shape(0, 0, w, h, inside, Shade(fill, 0.3));
  // The fill inside the outline, rounded: light along the side toward the
  // top left, dark along the other, with a pale gleam on the lit side.
  const auto across = [&](double x, double y) {
    return std::clamp(((down ? x : y) / breadth - margin) / (1.0 - 2.0 * margin), 0.0, 1.0);
  };
  p.ShadeShape(
      0, 0, w, h, [&](double x, double y) { return inside(x, y) + rim; },
      [&](double x, double y) { return Mix(Shade(fill, 1.3), Shade(fill, 0.6), across(x, y)); });
  p.ShadeShape(
      0, 0, w, h, [&](double x, double y) { return std::fabs(inside(x, y) + rim * 2.2) - rim * 0.5; },
      [&](double x, double y) {
        return Rgba{1, 1, 1, std::clamp(1.0 - across(x, y) * 1.6, 0.0, 1.0)};
      },
      0.45);
  return p.ToCanvas();
}

}  // namespace imagegen
