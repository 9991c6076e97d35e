// The more-games panels' pictures under ui_img/: the panels' frame, the tile
// every entry shows (and its pointer-over look), the trailer arrows, the close
// button and the twelve screenshots of the sample series, each a little
// landscape of its own so that a wrong number shows at a glance.
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Frame() {
  Canvas c(128, 128, Rgb(0.16, 0.12, 0.2));
  const uint32_t rim = Rgb(0.7, 0.55, 0.3);
  c.Rect(0, 0, 128, 4, rim);
  c.Rect(0, 124, 128, 128, rim);
  c.Rect(0, 0, 4, 128, rim);
  c.Rect(124, 0, 128, 128, rim);
  return c;
}

// A plate with a diamond mark; the pointer-over look is brighter.
Canvas Tile(bool over) {
  const double lift = over ? 0.2 : 0.0;
  Canvas c(64, 64, Rgb(0.25 + lift, 0.4 + lift, 0.55 + lift));
  c.Fill(16, 16, 48, 48, Rgb(0.95, 0.85, 0.4),
         [](int32_t x, int32_t y) { return (x < 16 ? x : 31 - x) + (y < 16 ? y : 31 - y) >= 15; });
  return c;
}

// A triangle pointing left or right.
Canvas Arrow(bool left) {
  Canvas c(48, 48, Rgb(0.3, 0.25, 0.45));
  for (int32_t x = 12; x < 36; ++x) {
    const int32_t half = (left ? x - 12 : 35 - x) / 2;
    c.Rect(x, 24 - half - 1, x + 1, 24 + half + 1, Rgb(0.95, 0.9, 0.8));
  }
  return c;
}

// A red plate with a white cross.
Canvas Close() {
  Canvas c(96, 64, Rgb(0.7, 0.2, 0.15));
  c.Fill(28, 12, 68, 52, Rgb(1.0, 1.0, 1.0), [](int32_t x, int32_t y) { return x - y < 4 && y - x < 4; });
  c.Fill(28, 12, 68, 52, Rgb(1.0, 1.0, 1.0), [](int32_t x, int32_t y) { return x + y > 35 && x + y < 44; });
  return c;
}

// Screenshot n (1..12): a sky whose hue turns with n over hills, and n bars
// along the bottom.
Canvas Shot(int32_t n) {
  const double t = (n - 1) / 11.0;
  Canvas c(128, 96, Rgb(0.3 + 0.6 * t, 0.6, 0.9 - 0.6 * t));
  c.Fill(0, 48, 128, 96, Rgb(0.2, 0.55 - 0.2 * t, 0.2),
         [n](int32_t x, int32_t y) { return y > 20 - ((x * (n + 2)) / 16) % 20; });
  for (int32_t i = 0; i < n; ++i) c.Rect(4 + i * 10, 86, 10 + i * 10, 92, Rgb(1.0, 1.0, 1.0));
  return c;
}

bool Shots(const std::string& root) {
  for (int32_t n = 1; n <= 12; ++n) {
    const std::string name = std::string("/ui_img/moregames_shot") + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
    if (!Shot(n).Save(root + name, kPng, false)) return false;
  }
  return true;
}

}  // namespace

IMAGEGEN_AREA(gamelinks) {
  return Frame().Save(root + "/ui_img/moregames_frame.png", kPng, false) &&
         Tile(false).Save(root + "/ui_img/moregames_tile.png", kPng, false) &&
         Tile(true).Save(root + "/ui_img/moregames_tile_over.png", kPng, false) &&
         Arrow(true).Save(root + "/ui_img/moregames_left.png", kPng, false) &&
         Arrow(false).Save(root + "/ui_img/moregames_right.png", kPng, false) &&
         Close().Save(root + "/ui_img/moregames_close.png", kPng, false) && Shots(root);
}
