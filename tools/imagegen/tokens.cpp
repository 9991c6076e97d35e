// The board's block pictures, under tokens/: a round gem per playable colour
// with a lighter upper half, a square stone two cells on a side, and the two
// halves of a progress bar.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

struct Shade {
  double r, g, b;
};

Canvas Gem(const Shade& s) {
  constexpr int32_t kSide = 64;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 28.0;
      if (d > 1.0) continue;
      // Lit from above: the upper half a little lighter, the rim darker.
      const double light = (y < 28 ? 1.0 : 0.8) * (1.0 - 0.35 * d * d);
      c.Set(x, y, Rgb(s.r * light, s.g * light, s.b * light));
    }
  }
  return c;
}

Canvas Stone() {
  Canvas c(128, 128, Rgb(0.45, 0.42, 0.38));
  c.Rect(0, 0, 128, 6, Rgb(0.6, 0.57, 0.52));
  c.Rect(0, 122, 128, 128, Rgb(0.3, 0.28, 0.25));
  c.Rect(60, 20, 68, 108, Rgb(0.35, 0.33, 0.3));
  return c;
}

Canvas Bar(const Shade& s) {
  Canvas c(32, 64, Rgb(s.r, s.g, s.b));
  c.Rect(0, 0, 32, 2, Rgb(0.1, 0.1, 0.1));
  c.Rect(0, 62, 32, 64, Rgb(0.1, 0.1, 0.1));
  return c;
}

}  // namespace

IMAGEGEN_AREA(tokens) {
  const std::string dir = root + "/tokens/";
  return Gem({0.2, 0.35, 1.0}).Save(dir + "token_blue.png", kPng, true) &&
         Gem({0.2, 0.85, 0.25}).Save(dir + "token_green.png", kPng, true) &&
         Gem({0.95, 0.2, 0.15}).Save(dir + "token_red.png", kPng, true) &&
         Gem({1.0, 0.85, 0.1}).Save(dir + "token_yellow.png", kPng, true) &&
         Gem({0.65, 0.25, 0.9}).Save(dir + "token_purple.png", kPng, true) &&
         Stone().Save(dir + "stone_big.png", kPng, false) &&
         Bar({0.3, 0.8, 0.3}).Save(dir + "meter_full.png", kPng, false) &&
         Bar({0.25, 0.25, 0.3}).Save(dir + "meter_empty.png", kPng, false);
}
