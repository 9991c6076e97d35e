// The tutorial's pictures: a soft round light that clears the darkened board
// around a block, and a thick arrow pointing down at what to touch.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

uint32_t Argb(double a, double r, double g, double b) {
  const auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// White, opaque in the middle and fading to nothing at the rim.
Canvas Light() {
  constexpr int32_t kSide = 128;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot((x - 63.5) / 64.0, (y - 63.5) / 64.0);
      const double a = d >= 1.0 ? 0.0 : std::pow(1.0 - d * d, 1.5);
      c.Set(x, y, Argb(a, 1.0, 1.0, 1.0));
    }
  return c;
}

// A shaft over a wide head, its tip at the bottom middle, warm yellow with a dark rim.
Canvas Arrow() {
  constexpr int32_t kW = 64;
  constexpr int32_t kH = 80;
  Canvas c(kW, kH, 0);
  const auto inside = [](double x, double y, double grow) {
    const double cx = std::fabs(x - 31.5);
    if (y < 40.0) return y >= 2.0 - grow && cx <= 11.0 + grow;
    return y <= 78.0 + grow && cx <= (78.0 - y) * 30.0 / 38.0 + grow;
  };
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      if (inside(x, y, 0.0)) {
        const double shade = 0.85 + 0.15 * (1.0 - static_cast<double>(y) / kH);
        c.Set(x, y, Argb(1.0, shade, shade * 0.82, 0.2));
      } else if (inside(x, y, 2.0)) {
        c.Set(x, y, Argb(1.0, 0.25, 0.15, 0.05));
      }
    }
  return c;
}

}  // namespace

IMAGEGEN_AREA(tutorial) {
  return Light().Save(root + "/effects/tutorial_light.png", kPng, true) &&
         Arrow().Save(root + "/ui_img/tutorial_arrow.png", kPng, true);
}
