// The board's floor: the tile sheets of the set "default" (the player floor,
// four layers, ice and ooze), the floor glow's frames and the tile effects'
// frames (the web over a tile is the spider's, drawn with the enemies).
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kSquare = 72;
constexpr int32_t kPiece = 24;
constexpr int32_t kRim = 5;

struct Tint {
  double r, g, b;
  uint32_t a;
};

// Which sides of a piece get the rim: its outer sides for column 1, the
// vertical ones for column 3 (the horizontal neighbour is there), the
// horizontal ones for column 4; column 2 has a notch at its inner corner.
bool OnRim(int32_t column, int32_t k, int32_t r, int32_t px, int32_t py) {
  const bool left = k == 0 && px < kRim, right = k == 2 && px >= kPiece - kRim;
  const bool top = r == 0 && py < kRim, bottom = r == 2 && py >= kPiece - kRim;
  switch (column) {
    case 1:
      return left || right || top || bottom;
    case 2:
      return (k == 0 ? px < kRim : k == 2 ? px >= kPiece - kRim : false) &&
             (r == 0 ? py < kRim : r == 2 ? py >= kPiece - kRim : false);
    case 3:
      return top || bottom;
    case 4:
      return left || right;
    default:
      return false;
  }
}

// Five 72-pixel squares a row, three rows (the sub-types), each cut in 3 x 3 pieces.
Canvas Sheet(const Tint& t) {
  Canvas c(kSquare * 5, kSquare * 3, 0);
  for (int32_t row = 0; row < 3; ++row) {
    const double shade = 1.0 - 0.08 * row;
    for (int32_t column = 0; column < 5; ++column) {
      for (int32_t y = 0; y < kSquare; ++y) {
        for (int32_t x = 0; x < kSquare; ++x) {
          const int32_t k = x / kPiece, r = y / kPiece;
          const bool rim = OnRim(column, k, r, x % kPiece, y % kPiece);
          const double grain = ((x * 7 + y * 13 + row * 5) % 11) / 110.0;
          const double m = rim ? 0.55 : shade - grain;
          c.Set(column * kSquare + x, row * kSquare + y, Rgb(t.r * m, t.g * m, t.b * m, rim ? 255 : t.a));
        }
      }
    }
  }
  return c;
}

// A soft ripple that drifts with the frame; the frames tile seamlessly.
Canvas GlowFrame(int32_t frame) {
  Canvas c(64, 64, 0);
  const double phase = frame * 3.14159265 / 4.0;
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double v = 0.5 + 0.25 * std::sin(x * 3.14159265 / 16.0 + phase) + 0.25 * std::cos(y * 3.14159265 / 16.0 - phase);
      c.Set(x, y, Rgb(1.0, 0.9, 0.55, static_cast<uint32_t>(std::lround(90 + 120 * v))));
    }
  }
  return c;
}

// Four frames of 72 pixels: a ring that widens (bubbles, turning floor) or a dark disc.
Canvas Rings(const Tint& t, int32_t size) {
  Canvas c(size * 4, size, 0);
  for (int32_t f = 0; f < 4; ++f) {
    const double radius = size * (0.15 + 0.1 * f);
    for (int32_t y = 0; y < size; ++y) {
      for (int32_t x = 0; x < size; ++x) {
        const double d = std::hypot(x - size / 2.0, y - size / 2.0);
        const double a = std::fmax(0.0, 1.0 - std::fabs(d - radius) / 3.0);
        if (a > 0.0) c.Set(f * size + x, y, Rgb(t.r, t.g, t.b, static_cast<uint32_t>(std::lround(t.a * a))));
      }
    }
  }
  return c;
}

Canvas Shadow() {
  Canvas c(kSquare / 2, kSquare / 2, 0);
  for (int32_t y = 0; y < kSquare / 2; ++y)
    for (int32_t x = 0; x < kSquare / 2; ++x) {
      const double d = std::hypot(x - 17.5, y - 17.5) / 18.0;
      if (d < 1.0) c.Set(x, y, Rgb(0, 0, 0, static_cast<uint32_t>(std::lround(150 * (1.0 - d)))));
    }
  return c;
}

}  // namespace

IMAGEGEN_AREA(tiles) {
  const Tint layers[4] = {{0.62, 0.5, 0.36, 255}, {0.5, 0.56, 0.38, 255}, {0.42, 0.46, 0.6, 255}, {0.6, 0.36, 0.4, 255}};
  bool ok = Sheet({0.7, 0.66, 0.58, 255}).Save(root + "/tiles/tile_default_player.png", kPng, true);
  for (int32_t i = 0; i < 4 && ok; ++i)
    ok = Sheet(layers[i]).Save(root + "/tiles/tile_default_layer_" + std::to_string(i + 1) + ".png", kPng, true);
  ok = ok && Sheet({0.75, 0.9, 1.0, 190}).Save(root + "/tiles/tileset_ice.png", kPng, true) &&
       Sheet({0.45, 0.8, 0.3, 200}).Save(root + "/tiles/tileset_ooze.png", kPng, true);
  for (int32_t n = 1; n <= 8 && ok; ++n)
    ok = GlowFrame(n - 1).Save(root + "/tiles/effect_tile0" + std::to_string(n) + ".png", kPng, true);
  return ok && Rings({0.55, 0.9, 0.35, 230}, 48).Save(root + "/tiles/fx_bubbling.png", kPng, true) &&
         Rings({1.0, 0.95, 0.8, 255}, kSquare).Save(root + "/tiles/fx_turning.png", kPng, true) &&
         Shadow().Save(root + "/tiles/fx_shadow.png", kPng, true);
}
