// The drops and their splash, the snow flake, and the pictures the sample
// soft bodies hang: a cloth banner, a sheet of paper and a wooden sign.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A 12 x 24 water drop: round at the bottom, pointed at the top.
Canvas Drop() {
  Canvas c(12, 24, 0);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const double dx = (x - 5.5) / 6.0, dy = (y - 17.5) / 6.0;
      const double reach = y >= 18 ? 1.0 : (y - 2.0) / 16.0;
      const bool inside = y >= 18 ? dx * dx + dy * dy < 1.0 : std::fabs(dx) < reach;
      if (inside) c.Set(x, y, Rgb(0.55, 0.75, 1.0, static_cast<uint32_t>(std::lround(200 + 55 * (1 - std::fabs(dx))))));
    }
  }
  return c;
}

constexpr int32_t kSplashFrames = 4;

// Four 32 x 16 frames of a ring of spray that widens and fades.
Canvas Splash() {
  Canvas c(32 * kSplashFrames, 16, 0);
  for (int32_t f = 0; f < kSplashFrames; ++f) {
    const double radius = 4.0 + 3.5 * f, fade = 1.0 - 0.2 * f;
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        const double d = std::hypot((x - 15.5) / 2.0, (y - 11.5));
        const double a = std::fmax(0.0, 1.0 - std::fabs(d - radius / 2.0)) * fade;
        if (a > 0.0) c.Set(f * 32 + x, y, Rgb(0.7, 0.85, 1.0, static_cast<uint32_t>(std::lround(255 * a))));
      }
    }
  }
  return c;
}

// A soft six-armed flake, white for the ramps to grey.
Canvas Flake() {
  Canvas c(16, 16, 0);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const double dx = x - 7.5, dy = y - 7.5;
      const double d = std::hypot(dx, dy), angle = std::atan2(dy, dx);
      const double arms = std::pow(std::fabs(std::cos(3.0 * angle)), 8.0);
      const double a = std::fmax(0.0, 1.0 - d / 8.0) * (0.4 + 0.6 * arms);
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * std::fmin(1.0, a * 1.5)))));
    }
  }
  return c;
}

// 128 x 96 pictures with a border, so that a fold or a flip shows.
Canvas Sheet(double r, double g, double b, bool stripes) {
  Canvas c(128, 96, 0);
  for (int32_t y = 0; y < 96; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const bool rim = x < 4 || y < 4 || x >= 124 || y >= 92;
      const double band = stripes && (y / 12) % 2 == 0 ? 0.8 : 1.0;
      const double k = rim ? 0.5 : band;
      c.Set(x, y, Rgb(r * k, g * k, b * k));
    }
  }
  c.Rect(10, 10, 30, 26, Rgb(1, 1, 1));
  return c;
}

}  // namespace

IMAGEGEN_AREA(drops) {
  return Drop().Save(root + "/effects/drop.png", kPng, true) &&
         Splash().Save(root + "/effects/drop_splash.png", kPng, true) &&
         Flake().Save(root + "/effects/flake.png", kPng, true) &&
         Sheet(0.75, 0.2, 0.25, true).Save(root + "/effects/sb_cloth.png", kPng, false) &&
         Sheet(0.95, 0.92, 0.82, false).Save(root + "/effects/sb_paper.png", kPng, false) &&
         Sheet(0.55, 0.38, 0.2, true).Save(root + "/effects/sb_rigid.png", kPng, false);
}
