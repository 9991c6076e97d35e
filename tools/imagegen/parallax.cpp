// The parallax backdrop's layers, under images/: a far sky, a strip of hills,
// a fringe of grass whose bottom rows are clipped off by the scene, and the
// autumn leaf that replaces the swaying leaf's own texture.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Deep blue at the top to pale at the horizon, with a sun disc.
Canvas Sky() {
  Canvas c(512, 256, 0);
  for (int32_t y = 0; y < 256; ++y) {
    const double t = y / 255.0;
    for (int32_t x = 0; x < 512; ++x) c.Set(x, y, Rgb(0.25 + 0.6 * t, 0.45 + 0.45 * t, 0.85 + 0.1 * t));
  }
  c.Fill(380, 40, 440, 100, Rgb(1, 0.95, 0.7), [](int32_t x, int32_t y) { return std::hypot(x - 29.5, y - 29.5) < 30; });
  return c;
}

// Two ranges of rounded hills over a transparent sky, the far one paler.
Canvas Hills() {
  Canvas c(512, 128, 0);
  for (int32_t x = 0; x < 512; ++x) {
    const double far = 50 + 20 * std::sin(x * 0.017) + 8 * std::sin(x * 0.05 + 1.0);
    const double near = 80 + 18 * std::sin(x * 0.011 + 2.0) + 6 * std::sin(x * 0.043);
    for (int32_t y = 0; y < 128; ++y) {
      if (y >= near) {
        c.Set(x, y, Rgb(0.25, 0.5, 0.2));
      } else if (y >= far) {
        c.Set(x, y, Rgb(0.45, 0.62, 0.45));
      }
    }
  }
  return c;
}

// Blades of grass over the top 120 rows; the last 8 rows are a marker band
// that shows on screen only if the clip is lost.
Canvas Grass() {
  Canvas c(1024, 128, 0);
  for (int32_t x = 0; x < 1024; ++x) {
    const double top = 40 + 30 * std::fabs(std::sin(x * 0.37)) + 20 * std::fabs(std::sin(x * 0.053));
    for (int32_t y = static_cast<int32_t>(top); y < 120; ++y) {
      const double shade = 0.5 + 0.5 * (y - top) / (120 - top);
      c.Set(x, y, Rgb(0.15 * shade, 0.55 * shade + 0.1, 0.1 * shade));
    }
  }
  c.Rect(0, 120, 1024, 128, Rgb(1, 0, 1));
  return c;
}

// Five rounded lobes about a short stem, so it reads as another leaf than the
// one it replaces.
Canvas AutumnLeaf() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 13.5;
      const double reach = 9.0 + 4.5 * std::cos(5.0 * std::atan2(dy, dx) + 1.5708);
      if (std::hypot(dx, dy) < reach || (std::fabs(dx) < 1.0 && dy > 0 && dy < 17)) {
        c.Set(x, y, Rgb(0.85, 0.35 + 0.01 * y, 0.1));
      }
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(parallax) {
  return Sky().Save(root + "/images/pl_sky.png", kPng, false) &&
         Hills().Save(root + "/images/pl_hills.png", kPng, true) &&
         Grass().Save(root + "/images/pl_grass.png", kPng, true) &&
         AutumnLeaf().Save(root + "/images/pl_leaf_autumn.png", kPng, true);
}
