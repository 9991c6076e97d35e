// Pictures of the calendar, graph and polyline widgets: bordered day cells in
// two month tints, a header cell and a ring for today; a fill that fades
// towards the baseline, a round point, a column, a level bar and a diamond
// pin; and a plain segment under english/, the language folder of the panel.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A cell of the given tint with a one-texel darker border.
Canvas Cell(double r, double g, double b) {
  Canvas c(32, 32, Rgb(r * 0.6, g * 0.6, b * 0.6));
  c.Rect(1, 1, 31, 31, Rgb(r, g, b));
  return c;
}

// A ring two texels wide round a clear middle.
Canvas Ring() {
  Canvas c(32, 32, 0);
  c.Rect(0, 0, 32, 32, Rgb(1.0, 0.85, 0.2));
  c.Rect(3, 3, 29, 29, 0);
  return c;
}

// Green at the top fading out towards the bottom.
Canvas GraphFill() {
  Canvas c(8, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    const uint32_t a = static_cast<uint32_t>(230 - y * 2.5);
    for (int32_t x = 0; x < 8; ++x) c.Set(x, y, Rgb(0.3, 0.8, 0.35, a));
  }
  return c;
}

// A soft round dot.
Canvas Dot() {
  Canvas c(16, 16, 0);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0, r = std::sqrt(dx * dx + dy * dy);
      if (r < 7.5) c.Set(x, y, Rgb(1.0, 1.0, 1.0, static_cast<uint32_t>(255 * (1.0 - r / 7.5 * 0.5))));
    }
  return c;
}

// A diamond with a dark outline.
Canvas Diamond() {
  Canvas c(16, 16, 0);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      const double d = std::fabs(x + 0.5 - 8.0) + std::fabs(y + 0.5 - 8.0);
      if (d < 6.5) c.Set(x, y, Rgb(0.95, 0.3, 0.25));
      else if (d < 8.0) c.Set(x, y, Rgb(0.3, 0.05, 0.05));
    }
  return c;
}

}  // namespace

IMAGEGEN_AREA(widgetkinds) {
  const Canvas segment(8, 8, Rgb(0.2, 0.75, 0.95));
  return segment.Save(root + "/english/widget_segment.png", kPng, false) &&
         segment.Save(root + "/german/widget_segment.png", kPng, false) &&
         Cell(0.2, 0.3, 0.55).Save(root + "/ui_img/cal_weekday.png", kPng, false) &&
         Cell(0.85, 0.88, 0.95).Save(root + "/ui_img/cal_even.png", kPng, false) &&
         Cell(0.95, 0.88, 0.8).Save(root + "/ui_img/cal_odd.png", kPng, false) &&
         Ring().Save(root + "/ui_img/cal_today.png", kPng, true) &&
         GraphFill().Save(root + "/ui_img/graph_fill.png", kPng, true) &&
         Dot().Save(root + "/ui_img/graph_point.png", kPng, true) &&
         Canvas(4, 32, Rgb(0.9, 0.9, 0.95, 160)).Save(root + "/ui_img/graph_column.png", kPng, true) &&
         Canvas(32, 4, Rgb(0.95, 0.7, 0.2)).Save(root + "/ui_img/graph_level.png", kPng, false) &&
         Diamond().Save(root + "/ui_img/graph_pin.png", kPng, true);
}
