// The full-screen picture the screens fade through, under ui_img/. It is
// stretched over the screen and tinted by the fade, so it is light and
// smooth: white in the middle, a little darker towards the corners.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas FadeBackdrop() {
  constexpr int32_t kSide = 64;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot((x - 31.5) / 32.0, (y - 31.5) / 32.0) / std::sqrt(2.0);
      const double v = 1.0 - 0.2 * d * d;
      c.Set(x, y, Rgb(v, v, v));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(fades) { return FadeBackdrop().Save(root + "/ui_img/fade_bg.png", kPng, false); }
