// The background editor's sample pictures: the decals of decals/sprites.lua
// and sprites2.lua, and a slate tile for the tile brush, written as a TGA so
// that the tile list's first pattern finds something.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kTga = gpu::eImageFileFormat::Tga;

// A fern frond: a curved stem with leaflets shrinking toward the tip.
Canvas Fern() {
  Canvas c(48, 64, 0);
  for (int32_t i = 0; i < 60; ++i) {
    const double t = i / 60.0;
    const int32_t x = static_cast<int32_t>(std::lround(24 + 8 * t * t)), y = 62 - i;
    c.Set(x, y, Rgb(0.2, 0.45, 0.15));
    if (i % 6 != 3) continue;
    const int32_t reach = static_cast<int32_t>(std::lround(16 * (1.0 - t))) + 2;
    for (int32_t d = 1; d <= reach; ++d) {
      c.Set(x - d, y - d / 3, Rgb(0.25, 0.6, 0.2));
      c.Set(x + d, y - d / 3, Rgb(0.25, 0.6, 0.2));
    }
  }
  return c;
}

// A few grey stones on a transparent ground.
Canvas Pebbles() {
  Canvas c(48, 24, 0);
  const double stones[][4] = {{10, 14, 7, 0.55}, {24, 10, 9, 0.65}, {38, 15, 6, 0.5}};
  for (const auto& s : stones) {
    c.Fill(0, 0, 48, 24, Rgb(s[3], s[3], s[3] * 1.05), [&](int32_t x, int32_t y) {
      const double dx = (x - s[0]) / s[2], dy = (y - s[1]) / (s[2] * 0.7);
      return dx * dx + dy * dy < 1.0;
    });
  }
  return c;
}

// A soft green patch whose edge frays.
Canvas Moss() {
  Canvas c(40, 24, 0);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const double dx = (x - 19.5) / 20.0, dy = (y - 11.5) / 12.0;
      const double d = dx * dx + dy * dy + 0.15 * std::sin(x * 1.7) * std::cos(y * 2.3);
      if (d < 1.0) c.Set(x, y, Rgb(0.3, 0.5 + 0.1 * std::sin(x * 0.9), 0.2, static_cast<uint32_t>(std::lround(220 * (1 - d)))));
    }
  }
  return c;
}

// A moth: two pale wing pairs about a dark body.
Canvas Moth() {
  Canvas c(32, 24, 0);
  c.Fill(0, 0, 32, 24, Rgb(0.85, 0.8, 0.65), [](int32_t x, int32_t y) {
    const double dx = std::fabs(x - 15.5) / 15.0, dy = (y - 10.0) / 10.0;
    return dx > 0.08 && dx * dx + dy * dy < 0.9;
  });
  c.Rect(15, 4, 17, 20, Rgb(0.3, 0.25, 0.2));
  return c;
}

// A band of mist, brightest along its middle.
Canvas Mist() {
  Canvas c(96, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 96; ++x) {
      const double across = 1.0 - std::fabs(y - 15.5) / 16.0, along = std::sin(3.14159 * x / 95.0);
      c.Set(x, y, Rgb(0.9, 0.92, 0.95, static_cast<uint32_t>(std::lround(150 * across * along))));
    }
  }
  return c;
}

// 256 x 256 slabs of slate with dark joints, seamless when tiled.
Canvas Slate() {
  Canvas c(256, 256, 0);
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      const bool joint = x % 64 < 2 || (y + (x / 64) * 32) % 64 < 2;
      const double grain = 0.05 * std::sin(x * 0.21 + y * 0.07) + 0.03 * std::cos(y * 0.33);
      const double k = joint ? 0.18 : 0.38 + grain;
      c.Set(x, y, Rgb(k, k * 1.02, k * 1.1));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(bgeditor) {
  return Fern().Save(root + "/decals/fern.png", kPng, true) &&
         Pebbles().Save(root + "/decals/pebbles.png", kPng, true) &&
         Moss().Save(root + "/decals/moss.png", kPng, true) &&
         SoftDot(32).Save(root + "/decals/glow.png", kPng, true) &&
         Moth().Save(root + "/decals/moth.png", kPng, true) &&
         Mist().Save(root + "/decals/mist.png", kPng, true) &&
         Slate().Save(root + "/backgrounds/slate.tga", kTga, false);
}
