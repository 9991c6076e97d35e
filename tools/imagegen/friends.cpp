// The friends' pictures under ui_img/: the round frame a map badge draws
// around a portrait, and the stand-in portraits for a friend without a
// picture and for the player by gender.
#include <cmath>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kBorderSide = 104;
constexpr int32_t kPictureSide = 80;

double Distance(int32_t x, int32_t y, int32_t side) {
  const double c = (side - 1) / 2.0;
  return std::hypot(x - c, y - c);
}

// A golden ring with a transparent middle where the portrait shows.
Canvas Border() {
  Canvas c(kBorderSide, kBorderSide, 0);
  for (int32_t y = 0; y < kBorderSide; ++y) {
    for (int32_t x = 0; x < kBorderSide; ++x) {
      const double d = Distance(x, y, kBorderSide);
      if (d > 51.5 || d < 39.5) continue;
      const double shade = 0.75 + 0.25 * std::cos((d - 45.5) / 6.0 * 1.57);
      c.Set(x, y, Rgb(0.95 * shade, 0.78 * shade, 0.30 * shade));
    }
  }
  return c;
}

// A head and shoulders in the given colours on a round backdrop.
Canvas Portrait(uint32_t backdrop, uint32_t figure, bool longHair) {
  Canvas c(kPictureSide, kPictureSide, 0);
  for (int32_t y = 0; y < kPictureSide; ++y) {
    for (int32_t x = 0; x < kPictureSide; ++x) {
      if (Distance(x, y, kPictureSide) > 40.0) continue;
      const double head = std::hypot(x - 39.5, y - 30.0);
      const double body = std::hypot((x - 39.5) / 1.6, y - 82.0);
      const bool hair = longHair && std::hypot((x - 39.5) / 1.3, y - 36.0) < 19.0 && y > 22;
      c.Set(x, y, head < 14.0 || body < 26.0 || hair ? figure : backdrop);
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(friends) {
  return Border().Save(root + "/ui_img/profile_pic_border.png", kPng, true) &&
         Portrait(Rgb(0.55, 0.60, 0.68), Rgb(0.90, 0.92, 0.95), false).Save(root + "/ui_img/userimg.png", kPng, true) &&
         Portrait(Rgb(0.35, 0.55, 0.80), Rgb(0.95, 0.85, 0.70), false)
             .Save(root + "/ui_img/userimg_male.png", kPng, true) &&
         Portrait(Rgb(0.80, 0.45, 0.60), Rgb(0.95, 0.85, 0.70), true)
             .Save(root + "/ui_img/userimg_female.png", kPng, true);
}
