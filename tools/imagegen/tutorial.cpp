// The tutorial's pictures: a soft round light that clears the darkened board
// around a block, and a thick arrow pointing down at what to touch.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/arrow_art.h"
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

}  // namespace

IMAGEGEN_AREA(tutorial) {
  return Light().Save(root + "/effects/tutorial_light.png", kPng, true) &&
         PaintArrow(64, 80, ArrowPoints::Down, Rgba{1.0, 0.82, 0.2, 1.0})
             .Save(root + "/ui_img/tutorial_arrow.png", kPng, true);
}
