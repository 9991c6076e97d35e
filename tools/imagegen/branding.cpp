// The splash pages shown while the game loads, under branding/: 2048 x 1024
// pictures whose top-left 1366 x 768 is shown, each a flat colour of its own
// with an emblem in the middle, so a cross-fade between two reads back as
// the mean of their colours.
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

}  // namespace

IMAGEGEN_AREA(branding) {
  return Page(0.6, 0.15, 0.1, 3).Save(root + "/branding/page1.png", kPng, false) &&
         Page(0.1, 0.5, 0.2, 4).Save(root + "/branding/page2.png", kPng, false) &&
         Page(0.1, 0.2, 0.6, 5).Save(root + "/branding/page3.png", kPng, false);
}
