// The spells' pictures under effects/: the swap spell's cyclone, the ring a
// removed block leaves, and the four-frame burst a spell plays on its targets.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr double kPi = 3.14159265358979;

// Three arms curling in to a bright centre, white-blue.
Canvas Cyclone() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5, r = std::hypot(dx, dy) / 32.0;
      if (r > 1.0) continue;
      const double arm = 0.5 + 0.5 * std::cos(3.0 * (std::atan2(dy, dx) + r * 2.5 * kPi));
      const double a = std::fmin(1.0, arm * (1.0 - r) * 1.6 + std::fmax(0.0, 1.0 - r * 4.0));
      c.Set(x, y, Rgb(0.85, 0.95, 1.0, static_cast<uint32_t>(std::lround(255 * a))));
    }
  }
  return c;
}

// A white ring with a gap, so its turn shows; the block's colour tints it.
Canvas Circle() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5, r = std::hypot(dx, dy);
      const double band = std::fmax(0.0, 1.0 - std::fabs(r - 27.0) / 4.0);
      const double gap = std::atan2(dy, dx) > 2.6 ? 0.3 : 1.0;
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * band * gap))));
    }
  }
  return c;
}

constexpr int32_t kBurstFrames = 4;

// A flame-coloured flash that grows and fades over four 32 x 32 frames.
Canvas FireFX() {
  Canvas c(32 * kBurstFrames, 32, 0);
  const double radius[kBurstFrames] = {6.0, 10.0, 13.0, 15.0};
  const double bright[kBurstFrames] = {1.0, 0.9, 0.6, 0.3};
  for (int32_t f = 0; f < kBurstFrames; ++f) {
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        const double r = std::hypot(x - 15.5, y - 15.5) / radius[f];
        if (r > 1.0) continue;
        const double a = (1.0 - r * r) * bright[f];
        c.Set(f * 32 + x, y, Rgb(1.0, 0.55 + 0.45 * (1.0 - r), 0.2 * (1.0 - r), static_cast<uint32_t>(std::lround(255 * a))));
      }
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(spells) {
  return Cyclone().Save(root + "/effects/cyclone.png", kPng, true) &&
         Circle().Save(root + "/effects/circle.png", kPng, true) &&
         FireFX().Save(root + "/effects/firefx.png", kPng, true);
}
