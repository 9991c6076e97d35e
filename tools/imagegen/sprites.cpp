// The pictures of the sprite set ui_img/sprites.lua, the console's band, the
// light scene's darkness and the banner once per language.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// Eight 16 x 16 frames in four columns and two rows, each a solid colour of
// its own with a dark one-texel border, so a drawn frame can be told apart.
constexpr uint32_t kFrameColours[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                       0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu, 0xFFFF8000u};

Canvas WalkSheet() {
  Canvas c(64, 32, 0xFF202020u);
  for (int32_t f = 0; f < 8; ++f) {
    const int32_t x0 = (f % 4) * 16, y0 = (f / 4) * 16;
    c.Rect(x0 + 1, y0 + 1, x0 + 15, y0 + 15, kFrameColours[f]);
  }
  return c;
}

// A 48 x 48 picture in a 64 x 64 file: the magenta margin on the right and
// bottom is what the sprite's clip cuts away.
Canvas ClippedGem() {
  Canvas c(64, 64, 0xFFFF00FFu);
  c.Rect(0, 0, 48, 48, 0xFF0000FFu);
  c.Fill(0, 0, 48, 48, 0xFFFFFF00u, [](int32_t x, int32_t y) { return std::abs(x - 24) + std::abs(y - 24) < 16; });
  return c;
}

// Red on the left, blue on the right: mirrored, the sides change places.
Canvas Arrow() {
  Canvas c(32, 32, 0xFFFF0000u);
  c.Rect(16, 0, 32, 32, 0xFF0000FFu);
  c.Fill(0, 0, 32, 32, 0xFFFFFFFFu, [](int32_t x, int32_t y) { return x >= 8 && x < 24 && std::abs(y - 16) < x / 3; });
  return c;
}

Canvas Badge() {
  Canvas c(32, 32, 0xFF306030u);
  c.Rect(4, 4, 28, 28, 0xFFE0C040u);
  return c;
}

// The banner of one language: its colour and a bar per letter of its name.
Canvas Banner(uint32_t colour, int32_t bars) {
  Canvas c(64, 16, colour);
  for (int32_t b = 0; b < bars; ++b) c.Rect(4 + b * 8, 4, 8 + b * 8, 12, 0xFFFFFFFFu);
  return c;
}

// The console's band: dark blue, lighter towards the top.
Canvas Blue() {
  Canvas c(64, 64, 0);
  for (uint32_t y = 0; y < c.m_Height; ++y)
    for (uint32_t x = 0; x < c.m_Width; ++x) c.Set(int32_t(x), int32_t(y), Rgb(0.0, 0.0, 0.75 - 0.35 * y / 64.0));
  return c;
}

// A small inline icon for texts: a gold coin with a darker rim on clear ground.
Canvas CoinIcon() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5);
      if (d < 15.0) c.Set(x, y, d < 12.0 ? Rgb(1.0, 0.82, 0.2) : Rgb(0.7, 0.5, 0.1));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(sprites) {
  return WalkSheet().Save(root + "/ui_img/walk_sheet.png", kPng, false) &&
         ClippedGem().Save(root + "/ui_img/gem_clipped.png", kPng, false) &&
         Arrow().Save(root + "/ui_img/arrow.png", kPng, false) &&
         Badge().Save(root + "/ui_img/badge.png", kPng, false) &&
         Blue().Save(root + "/ui_img/blue.png", kPng, false) &&
         CoinIcon().Save(root + "/ui_img/coin_icon.png", kPng, true) &&
         Canvas(64, 64, 0xFF000000u).Save(root + "/ui_img/black_bg.png", kPng, false) &&
         Banner(0xFF2040A0u, 7).Save(root + "/english/banner.png", kPng, false) &&
         Banner(0xFFA02020u, 6).Save(root + "/german/banner.png", kPng, false);
}
