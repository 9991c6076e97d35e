// The main menu's hero on a broom, under ui_img/: the heroine Vix and the hero
// Jorr, each in four outfits. A slanted broom with its bristles, a body in
// the outfit's colour and a round head; the heroine wears a pointed hat.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 96;

Canvas Rider(bool heroine, int32_t suit) {
  static const double kOutfits[4][3] = {{0.55, 0.2, 0.7}, {0.2, 0.55, 0.3}, {0.75, 0.25, 0.2}, {0.2, 0.35, 0.75}};
  const double* o = kOutfits[suit];
  Canvas c(kWidth, kHeight, 0);
  // The broom: a brown stick from lower left to right, bristles at the back.
  const uint32_t stick = Rgb(0.45, 0.28, 0.12);
  for (int32_t x = 10; x < 120; ++x) {
    const int32_t y = 72 - (x - 10) / 8;
    c.Rect(x, y, x + 1, y + 4, stick);
  }
  c.Fill(0, 60, 26, 86, Rgb(0.85, 0.7, 0.3), [](int32_t x, int32_t y) { return std::abs(y - 13) <= 3 + x / 3; });
  // The body sits on the stick.
  c.Fill(48, 34, 76, 68, Rgb(o[0], o[1], o[2]), [](int32_t x, int32_t y) { return std::abs(x - 14) <= 6 + y / 4; });
  // The head, skin-coloured.
  c.Fill(52, 12, 72, 32, Rgb(0.95, 0.8, 0.65), [](int32_t x, int32_t y) { return std::hypot(x - 9.5, y - 9.5) <= 10.0; });
  if (heroine) {
    c.Fill(50, 0, 74, 16, Rgb(o[0] * 0.6, o[1] * 0.6, o[2] * 0.6),
           [](int32_t x, int32_t y) { return std::abs(x - 12) * 16 <= y * 12 + 4; });
  } else {
    c.Rect(52, 10, 72, 15, Rgb(0.35, 0.22, 0.1));  // hair
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(mainmenu) {
  for (int32_t suit = 0; suit < 4; ++suit) {
    const std::string n = std::to_string(suit);
    if (!Rider(true, suit).Save(root + "/ui_img/main_vix_broom" + n + ".png", kPng, true)) return false;
    if (!Rider(false, suit).Save(root + "/ui_img/main_jorr_broom" + n + ".png", kPng, true)) return false;
  }
  return true;
}
