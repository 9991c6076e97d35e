// The vector-animation textures, under vanim/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Vector-animation textures: a leaf with a darker vein and a soft glow whose
// alpha falls off from the centre (drawn additively).
Canvas Leaf() {
  Canvas c(64, 64, Rgb(0.2, 0.6, 0.2));
  c.Rect(30, 0, 34, 64, Rgb(0.1, 0.35, 0.1));
  return c;
}

Canvas Glow() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
      c.Set(x, y, Rgb(1.0, 0.9, 0.5, static_cast<uint32_t>(std::lround(255 * std::fmax(0.0, 1.0 - d)))));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(vanim) {
  return Leaf().Save(root + "/vanim/leaf.png", kPng, false) &&
         Glow().Save(root + "/vanim/glow.png", kPng, true);
}
