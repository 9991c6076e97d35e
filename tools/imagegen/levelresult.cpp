// The level result popups' hero pictures, under ui_img/result/: each hero
// standing ("jorr", "vix") and in its pose for one, two and three stars
// ("<hero>_<k>star"), the arms raised higher and a small star over the head
// for each star earned.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 128;

struct Hero {
  const char* name;
  double r, g, b;  // the cloak
};

// stars 0 is the plain standing figure.
Canvas Figure(const Hero& hero, int32_t stars) {
  Canvas c(kWidth, kHeight, 0);
  const uint32_t cloak = Rgb(hero.r, hero.g, hero.b);
  const uint32_t skin = Rgb(0.93, 0.78, 0.62);
  // The cloak: a cone widening toward the feet.
  c.Fill(12, 52, 52, 124, cloak, [](int32_t x, int32_t y) { return std::abs(x - 20) <= 6 + y / 5; });
  // The head.
  c.Fill(20, 28, 44, 52, skin, [](int32_t x, int32_t y) { return std::hypot(x - 11.5, y - 11.5) <= 11.5; });
  // The arms: down at the sides standing, raised higher with every star.
  const double lift = stars == 0 ? -1.2 : 0.35 * stars;
  for (const int32_t side : {-1, 1}) {
    for (int32_t t = 0; t < 26; ++t) {
      const int32_t x = 32 + side * (10 + static_cast<int32_t>(t * std::cos(lift)));
      const int32_t y = 62 - static_cast<int32_t>(t * std::sin(lift));
      c.Rect(x - 2, y - 2, x + 2, y + 2, cloak);
    }
  }
  // A gold star over the head for each star earned.
  const uint32_t gold = Rgb(1.0, 0.82, 0.2);
  for (int32_t k = 0; k < stars; ++k) {
    const double cx = 32.0 + (k - (stars - 1) * 0.5) * 18.0;
    for (int32_t y = 2; y < 26; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        if (StarAlpha(std::abs(x - cx), std::abs(y - 13.0), 9.0) > 0.5) c.Set(x, y, gold);
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(levelresult) {
  const Hero heroes[] = {{"jorr", 0.2, 0.5, 0.3}, {"vix", 0.5, 0.25, 0.65}};
  for (const Hero& hero : heroes) {
    const std::string base = root + "/ui_img/result/" + hero.name;
    if (!Figure(hero, 0).Save(base + ".png", kPng, true)) return false;
    for (int32_t k = 1; k <= 3; ++k)
      if (!Figure(hero, k).Save(base + "_" + std::to_string(k) + "star.png", kPng, true)) return false;
  }
  return true;
}
