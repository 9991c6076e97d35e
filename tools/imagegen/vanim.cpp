// The vector-animation textures, under vanim/.
#include <cmath>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/paint.h"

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

// The glowbug from above, head up: two pale wings spread over a dark body
// whose tail glows, and two feelers.
Canvas Glowbug() {
  Painting p(64, 64);
  const Rgba wing{0.85, 0.92, 1.0, 1}, body{0.2, 0.14, 0.12, 1}, lamp{0.85, 1.0, 0.45, 1};
  for (const double side : {-1.0, 1.0}) {
    p.Line(32 + side * 3, 14, 32 + side * 10, 4, 1.6, body);
    p.Ellipse(32 + side * 12, 28, 11, 7, wing, 0.55);
  }
  p.Glow(32, 46, 18, {0.9, 1.0, 0.5, 1}, 0.8);
  p.Ellipse(32, 44, 7, 11, lamp);
  p.Ellipse(32, 44, 4, 7, {1.0, 1.0, 0.8, 1});
  p.Ellipse(32, 26, 6, 9, body);
  p.Disc(32, 15, 5, body);
  return p.ToCanvas();
}

}  // namespace

IMAGEGEN_AREA(vanim) {
  return Leaf().Save(root + "/vanim/leaf.png", kPng, false) &&
         Glow().Save(root + "/vanim/glow.png", kPng, true) && Glowbug().Save(root + "/vanim/glowbug.png", kPng, true);
}
