// The developer editors' look: flat panels and buttons, and the colour
// picker's hue wheel (a ring whose hue turns with the direction from the
// centre, as a click reads it), the saturation and lightness mask laid over
// the pure hue, the alpha bar and the round marker.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr double kTwoPi = 6.283185307179586;

void HueToRgb(double hue, double* r, double* g, double* b) {
  const double h = hue * 6.0;
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  const int sector = int(h) % 6;
  const double table[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  *r = table[sector][0], *g = table[sector][1], *b = table[sector][2];
}

// 195 x 195: opaque only on the ring, so the picker's alpha mask hits the ring alone.
Canvas Wheel() {
  constexpr int32_t kSize = 195;
  Canvas c(kSize, kSize, Rgb(0, 0, 0, 0));
  const double centre = (kSize - 1) / 2.0;
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      const double dx = x - centre, dy = y - centre;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < 76.0 || d > 97.0) continue;
      double hue = std::atan2(-dx, dy) / kTwoPi;
      if (hue < 0.0) hue += 1.0;
      double r, g, b;
      HueToRgb(hue, &r, &g, &b);
      c.Set(x, y, Rgb(r, g, b));
    }
  }
  return c;
}

// 101 x 101 over the pure hue: white at the top, black at the bottom, grey on
// the left; the hue shows through where saturation and mid lightness meet.
Canvas SquareMask() {
  constexpr int32_t kSize = 101;
  Canvas c(kSize, kSize, 0);
  for (int32_t y = 0; y < kSize; ++y) {
    const double lightness = 1.0 - y / double(kSize - 1);
    for (int32_t x = 0; x < kSize; ++x) {
      const double saturation = x / double(kSize - 1);
      const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
      c.Set(x, y, Rgb(lightness, lightness, lightness, uint32_t(std::lround(255.0 * (1.0 - chroma)))));
    }
  }
  return c;
}

// 32 x 195: clear at the top, opaque at the bottom, over a checker board.
Canvas AlphaBar() {
  Canvas c(32, 195, 0);
  for (int32_t y = 0; y < 195; ++y) {
    const double a = y / 194.0;
    for (int32_t x = 0; x < 32; ++x) {
      const double check = ((x / 8 + y / 8) % 2) ? 0.8 : 0.5;
      const double v = check * (1.0 - a) + a;
      c.Set(x, y, Rgb(v, v, v));
    }
  }
  return c;
}

Canvas Marker() {
  Canvas c(15, 15, Rgb(0, 0, 0, 0));
  c.Fill(0, 0, 15, 15, Rgb(1, 1, 1), [](int32_t x, int32_t y) {
    const double d = std::hypot(x - 7.0, y - 7.0);
    return d >= 4.5 && d <= 7.0;
  });
  c.Fill(0, 0, 15, 15, Rgb(0, 0, 0), [](int32_t x, int32_t y) {
    const double d = std::hypot(x - 7.0, y - 7.0);
    return d >= 3.5 && d < 4.5;
  });
  return c;
}

}  // namespace

IMAGEGEN_AREA(editor) {
  const std::string f = root + "/framework/";
  // The panel, entry, button, check and light pictures are the code panels'
  // own (imagegen/panels.cpp); the editor adds the colour picker's.
  return Wheel().Save(f + "color_wheel.png", kPng, true) &&
         Canvas(8, 8, Rgb(1, 1, 1)).Save(f + "color_current.png", kPng, false) &&
         SquareMask().Save(f + "color_mask.png", kPng, true) && AlphaBar().Save(f + "alpha_mask.png", kPng, false) &&
         Marker().Save(f + "color_marker.png", kPng, true);
}
