// The biped bones, under bipeds/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Biped bones, each drawn upright with its tip at the top: a shaded band
// with a darker outline, so mirroring and turning can be seen.
Canvas BoneBand(uint32_t w, uint32_t h, double r, double g, double b) {
  Canvas c(w, h, 0);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x + 1 == w || y + 1 == h;
      const double shade = 0.6 + 0.4 * x / (w - 1);
      c.Set(int32_t(x), int32_t(y), edge ? Rgb(r * 0.4, g * 0.4, b * 0.4) : Rgb(r * shade, g * shade, b * shade));
    }
  }
  return c;
}

// A round head with one eye toward the front.
Canvas BoneHead() {
  Canvas c(14, 14, 0);
  for (int32_t y = 0; y < 14; ++y)
    for (int32_t x = 0; x < 14; ++x)
      if (std::hypot(x - 6.5, y - 6.5) < 6.8) c.Set(x, y, Rgb(0.95, 0.8, 0.6));
  c.Rect(9, 5, 11, 7, Rgb(0.1, 0.1, 0.2));
  return c;
}

// A lantern hanging from its ring at the top.
Canvas BoneLantern() {
  Canvas c(10, 12, 0);
  c.Rect(4, 0, 6, 3, Rgb(0.3, 0.3, 0.3));
  c.Rect(1, 3, 9, 12, Rgb(0.35, 0.25, 0.1));
  c.Rect(2, 4, 8, 11, Rgb(1.0, 0.85, 0.3));
  return c;
}

}  // namespace

IMAGEGEN_AREA(bipeds) {
  return BoneBand(12, 32, 0.3, 0.5, 0.9).Save(root + "/bipeds/torso.png", kPng, true) &&
         BoneBand(16, 34, 0.5, 0.3, 0.6).Save(root + "/bipeds/robe.png", kPng, true) &&
         BoneBand(6, 20, 0.9, 0.6, 0.3).Save(root + "/bipeds/arm.png", kPng, true) &&
         BoneHead().Save(root + "/bipeds/head.png", kPng, true) &&
         BoneLantern().Save(root + "/bipeds/lantern.png", kPng, true);
}
