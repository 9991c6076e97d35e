// The background scenes' 512 x 512 tiles and decal pictures, under images/.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A 512 x 512 backdrop tile: ground of its own hue with soft diagonal bands,
// a darker rim and a corner mark, so a turned or misplaced tile shows.
Canvas SceneTile(double r, double g, double b) {
  Canvas c(512, 512, 0);
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 512; ++x) {
      const double band = 0.85 + 0.15 * std::sin((x + y) * 0.03);
      const double rim = (x < 6 || y < 6 || x >= 506 || y >= 506) ? 0.6 : 1.0;
      c.Set(x, y, Rgb(r * band * rim, g * band * rim, b * band * rim));
    }
  }
  c.Rect(24, 24, 88, 40, Rgb(1, 1, 0.9));
  return c;
}

// Decal pictures: a soft cloud, a star, a leaf shape and a ripple strip
// that repeats across (for scrolling).
Canvas Cloud() {
  Canvas c(128, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double d = std::hypot((x - 63.5) / 64.0, (y - 31.5) / 32.0);
      const double a = std::fmax(0.0, 1.0 - d);
      c.Set(x, y, Rgb(1, 1, 1, static_cast<uint32_t>(std::lround(255 * std::fmin(1.0, a * 1.6)))));
    }
  }
  return c;
}

Canvas Star() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = x - 31.5, dy = y - 31.5;
      const double angle = std::atan2(dy, dx), d = std::hypot(dx, dy);
      const double reach = 14.0 + 14.0 * std::pow(std::fabs(std::cos(2.5 * angle)), 3.0);
      if (d < reach) c.Set(x, y, Rgb(1, 0.85, 0.3));
    }
  }
  return c;
}

Canvas LeafDecal() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double u = (x - 31.5) / 30.0, v = (y - 31.5) / 14.0;
      if (u * u + v * v * (1.0 + u * u) < 1.0) c.Set(x, y, Rgb(0.3, 0.65 + 0.2 * u, 0.25));
    }
  }
  return c;
}

Canvas Ripple() {
  Canvas c(128, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      const double w = 0.5 + 0.5 * std::sin(x * 2.0 * 3.14159265 / 64.0 + y * 0.2);
      c.Set(x, y, Rgb(0.4 + 0.4 * w, 0.6 + 0.3 * w, 0.9, static_cast<uint32_t>(120 + 100 * w)));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(backdrops) {
  return SceneTile(0.45, 0.6, 0.3).Save(root + "/images/bg_tile_grass.png", kPng, false) &&
         SceneTile(0.55, 0.45, 0.3).Save(root + "/images/bg_tile_earth.png", kPng, false) &&
         SceneTile(0.3, 0.45, 0.65).Save(root + "/images/bg_tile_water.png", kPng, false) &&
         Cloud().Save(root + "/images/bg_cloud.png", kPng, true) &&
         Star().Save(root + "/images/bg_star.png", kPng, true) &&
         LeafDecal().Save(root + "/images/bg_leaf.png", kPng, true) &&
         Ripple().Save(root + "/images/bg_ripple.png", kPng, true);
}
