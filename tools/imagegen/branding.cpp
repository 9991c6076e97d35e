// The splash pages shown while the game loads, under branding/: 2048 x 1024
// pictures whose top-left 1366 x 768 is shown, each a flat colour of its own
// with an emblem in the middle, so a cross-fade between two reads back as
// the mean of their colours. Beside them the window's icon.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Page(double r, double g, double b, int32_t points) {
  Canvas c(2048, 1024, Rgb(r, g, b));
  // The emblem: a pale star with as many points as the page's number, centred
  // in the shown part.
  const double cx = 683.0, cy = 384.0;
  for (int32_t y = 184; y < 584; ++y) {
    for (int32_t x = 483; x < 883; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double reach = 110.0 + 60.0 * std::cos(points * std::atan2(dy, dx));
      if (std::hypot(dx, dy) < reach) c.Set(x, y, Rgb(0.95, 0.92, 0.8));
    }
  }
  return c;
}

// The window's icon: a 64 x 64 amber disc on a clear ground with the pages'
// pale three-pointed star in it.
Canvas Icon() {
  Canvas c(64, 64, Rgb(0.0, 0.0, 0.0, 0));
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32.0, dy = y + 0.5 - 32.0;
      if (std::hypot(dx, dy) >= 30.0) continue;
      const double reach = 14.0 + 8.0 * std::cos(3 * std::atan2(dy, dx));
      c.Set(x, y, std::hypot(dx, dy) < reach ? Rgb(0.95, 0.92, 0.8) : Rgb(0.85, 0.45, 0.1));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(branding) {
  return Page(0.6, 0.15, 0.1, 3).Save(root + "/branding/page1.png", kPng, false) &&
         Page(0.1, 0.5, 0.2, 4).Save(root + "/branding/page2.png", kPng, false) &&
         Page(0.1, 0.2, 0.6, 5).Save(root + "/branding/page3.png", kPng, false) &&
         Icon().Save(root + "/branding/icon.png", kPng, true);
}
