// The obstacle blocks' pictures, under tokens/: a barred gate for the
// bottleneck, a cage in three states (closed, half open, open), its key, a
// treasure chest, a rock and a big rock in three health looks each, a spider
// egg, the water pool's pieces (background, bubble, foam) and, under ui_img/,
// the three faces the final level's notices show.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Gate() {
  Canvas c(64, 64, Rgb(0.35, 0.3, 0.28));
  c.Rect(0, 0, 64, 4, Rgb(0.55, 0.5, 0.45));
  for (int32_t x = 8; x < 64; x += 14) c.Rect(x, 6, x + 6, 60, Rgb(0.2, 0.18, 0.16));
  c.Rect(0, 28, 64, 34, Rgb(0.5, 0.45, 0.4));
  return c;
}

// The bars stand closer the more closed the cage is; the open cage keeps its frame only.
Canvas Cage(int32_t bars) {
  Canvas c(128, 128, 0);
  c.Rect(4, 4, 124, 12, Rgb(0.55, 0.45, 0.2));
  c.Rect(4, 116, 124, 124, Rgb(0.55, 0.45, 0.2));
  for (int32_t i = 0; i < bars; ++i) {
    const int32_t x = 10 + i * (108 / std::max(bars, 1));
    c.Rect(x, 12, x + 6, 116, Rgb(0.7, 0.6, 0.25));
  }
  return c;
}

Canvas Key() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 20.0, y - 32.0);
      if (d <= 12.0 && d >= 6.0) c.Set(x, y, Rgb(1.0, 0.85, 0.2));
    }
  c.Rect(30, 29, 58, 35, Rgb(1.0, 0.85, 0.2));
  c.Rect(48, 35, 52, 44, Rgb(1.0, 0.85, 0.2));
  c.Rect(54, 35, 58, 42, Rgb(1.0, 0.85, 0.2));
  return c;
}

Canvas Chest() {
  Canvas c(64, 64, 0);
  c.Rect(8, 22, 56, 56, Rgb(0.55, 0.33, 0.15));
  c.Rect(8, 14, 56, 24, Rgb(0.65, 0.4, 0.2));
  c.Rect(8, 30, 56, 34, Rgb(0.9, 0.75, 0.25));
  c.Rect(28, 28, 36, 40, Rgb(1.0, 0.9, 0.4));
  return c;
}

// A boulder; the cracks grow with every lost third of its health.
Canvas Rock(int32_t side, int32_t cracks) {
  Canvas c(side, side, 0);
  const double r = side * 0.45, m = side * 0.5 - 0.5;
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const double d = std::hypot(x - m, y - m) / r;
      if (d > 1.0) continue;
      const double light = (y < m ? 0.62 : 0.5) * (1.0 - 0.3 * d * d);
      c.Set(x, y, Rgb(light, light * 0.95, light * 0.88));
    }
  for (int32_t k = 0; k < cracks; ++k)
    for (int32_t t = 0; t < side / 2; ++t) {
      const int32_t x = side / 4 + k * side / 5 + t / 3, y = side / 5 + t;
      c.Set(x, y, Rgb(0.15, 0.13, 0.12));
      c.Set(x + 1, y, Rgb(0.15, 0.13, 0.12));
    }
  return c;
}

Canvas Egg() {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const double dx = (x - 31.5) / 20.0, dy = (y - 34.0) / 26.0;
      if (dx * dx + dy * dy <= 1.0) c.Set(x, y, Rgb(0.9, 0.88, 0.8));
    }
  for (int32_t i = 0; i < 5; ++i) c.Rect(18 + i * 6, 20 + (i % 2) * 14, 22 + i * 6, 24 + (i % 2) * 14, Rgb(0.5, 0.45, 0.55));
  return c;
}

Canvas Bubble() {
  Canvas c = SoftDot(16);
  return c;
}

// A head and shoulders in the character's colours.
Canvas Portrait(double r, double g, double b) {
  Canvas c(96, 96, Rgb(0.15, 0.15, 0.2));
  for (int32_t y = 0; y < 96; ++y)
    for (int32_t x = 0; x < 96; ++x) {
      if (std::hypot(x - 48.0, y - 38.0) <= 20.0) c.Set(x, y, Rgb(0.95, 0.8, 0.65));
      if (y > 64 && std::abs(x - 48) < 36 - (96 - y) / 2) c.Set(x, y, Rgb(r, g, b));
    }
  c.Rect(28, 14, 68, 24, Rgb(r * 0.6, g * 0.6, b * 0.6));
  return c;
}

bool SaveRocks(const std::string& dir) {
  for (int32_t i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    if (!Rock(64, i).Save(dir + "rock_" + n + ".png", kPng, true) ||
        !Rock(128, i * 2).Save(dir + "bigrock_" + n + ".png", kPng, true))
      return false;
  }
  return true;
}

}  // namespace

IMAGEGEN_AREA(obstacles) {
  const std::string dir = root + "/tokens/";
  const std::string ui = root + "/ui_img/";
  return Gate().Save(dir + "bottleneck.png", kPng, false) && Cage(6).Save(dir + "cage_closed.png", kPng, true) &&
         Cage(3).Save(dir + "cage_opening.png", kPng, true) && Cage(0).Save(dir + "cage_opened.png", kPng, true) &&
         Key().Save(dir + "cage_key.png", kPng, true) && Chest().Save(dir + "treasure.png", kPng, true) &&
         SaveRocks(dir) && Egg().Save(dir + "spider_egg.png", kPng, true) &&
         Canvas(64, 64, Rgb(0.2, 0.45, 0.85, 150)).Save(dir + "water_background.png", kPng, true) &&
         Bubble().Save(dir + "water_bubble.png", kPng, true) &&
         Canvas(64, 8, Rgb(0.9, 0.95, 1.0, 200)).Save(dir + "foam.png", kPng, true) &&
         Portrait(0.2, 0.4, 0.8).Save(ui + "portrait_jorr.png", kPng, false) &&
         Portrait(0.75, 0.25, 0.55).Save(ui + "portrait_vix.png", kPng, false) &&
         Portrait(0.3, 0.1, 0.35).Save(ui + "portrait_morvane.png", kPng, false);
}
