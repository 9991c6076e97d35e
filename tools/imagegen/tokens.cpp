// The board's block pictures, under tokens/: a round gem per playable colour
// with a lighter upper half, the special tokens (the gem with a white bar
// across or down it, the gem shrunk inside a dark ring, and a gem of five
// colour wedges), a square stone two cells on a side, and the two halves of a
// progress bar.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

struct Shade {
  double r, g, b;
};

Canvas Gem(const Shade& s) {
  constexpr int32_t kSide = 64;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 28.0;
      if (d > 1.0) continue;
      // Lit from above: the upper half a little lighter, the rim darker.
      const double light = (y < 28 ? 1.0 : 0.8) * (1.0 - 0.35 * d * d);
      c.Set(x, y, Rgb(s.r * light, s.g * light, s.b * light));
    }
  }
  return c;
}

constexpr Shade kShades[] = {
    {0.2, 0.35, 1.0}, {0.2, 0.85, 0.25}, {0.95, 0.2, 0.15}, {1.0, 0.85, 0.1}, {0.65, 0.25, 0.9}};
constexpr const char* kColours[] = {"blue", "green", "red", "yellow", "purple"};

// The line clearers: a white bar through the gem, with a dark edge so it reads on yellow too.
Canvas LineClearer(const Shade& s, bool across) {
  Canvas c = Gem(s);
  for (int32_t a = 6; a < 58; ++a) {
    for (int32_t b = 26; b < 38; ++b) {
      const uint32_t colour = (b == 26 || b == 37) ? Rgb(0.15, 0.15, 0.2) : Rgb(1.0, 1.0, 1.0);
      if (across)
        c.Set(a, b, colour);
      else
        c.Set(b, a, colour);
    }
  }
  return c;
}

Canvas ColourBomb(const Shade& s) {
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5);
      if (d <= 18.0)
        c.Set(x, y, Rgb(s.r, s.g, s.b));
      else if (d <= 28.0)
        c.Set(x, y, Rgb(0.12, 0.1, 0.14));
    }
  }
  // A short fuse at the top right.
  c.Rect(44, 4, 50, 14, Rgb(1.0, 0.9, 0.6));
  return c;
}

Canvas Wild() {
  constexpr double kPi = 3.14159265358979;
  Canvas c(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 28.0;
      if (d > 1.0) continue;
      const double turn = (std::atan2(y - 31.5, x - 31.5) + kPi) / (2.0 * kPi);
      const Shade& s = kShades[static_cast<int32_t>(turn * 5.0) % 5];
      const double light = 1.0 - 0.3 * d * d;
      c.Set(x, y, Rgb(s.r * light, s.g * light, s.b * light));
    }
  }
  return c;
}

bool SaveSpecials(const std::string& dir) {
  for (int32_t i = 0; i < 5; ++i) {
    const std::string colour = kColours[i];
    if (!LineClearer(kShades[i], true).Save(dir + "clear_hor_line_" + colour + ".png", kPng, true) ||
        !LineClearer(kShades[i], false).Save(dir + "clear_vert_line_" + colour + ".png", kPng, true) ||
        !ColourBomb(kShades[i]).Save(dir + "color_bomb_" + colour + ".png", kPng, true))
      return false;
  }
  return Wild().Save(dir + "wild.png", kPng, true);
}

Canvas Stone() {
  Canvas c(128, 128, Rgb(0.45, 0.42, 0.38));
  c.Rect(0, 0, 128, 6, Rgb(0.6, 0.57, 0.52));
  c.Rect(0, 122, 128, 128, Rgb(0.3, 0.28, 0.25));
  c.Rect(60, 20, 68, 108, Rgb(0.35, 0.33, 0.3));
  return c;
}

Canvas Bar(const Shade& s) {
  Canvas c(32, 64, Rgb(s.r, s.g, s.b));
  c.Rect(0, 0, 32, 2, Rgb(0.1, 0.1, 0.1));
  c.Rect(0, 62, 32, 64, Rgb(0.1, 0.1, 0.1));
  return c;
}

}  // namespace

IMAGEGEN_AREA(tokens) {
  const std::string dir = root + "/tokens/";
  for (int32_t i = 0; i < 5; ++i)
    if (!Gem(kShades[i]).Save(dir + "token_" + kColours[i] + ".png", kPng, true)) return false;
  return SaveSpecials(dir) &&
         Stone().Save(dir + "stone_big.png", kPng, false) &&
         Bar({0.3, 0.8, 0.3}).Save(dir + "meter_full.png", kPng, false) &&
         Bar({0.25, 0.25, 0.3}).Save(dir + "meter_empty.png", kPng, false);
}
