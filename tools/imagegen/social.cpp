// The invite rewards screen's pictures under ui_img/: four tier badges, each
// a round medal of its own colour carrying as many pale pips as its tier's
// number, so the tiers read apart even when faded.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Tier(int32_t pips, double r, double g, double b) {
  constexpr int32_t kSize = 96;
  Canvas c(kSize, kSize, Rgb(0, 0, 0, 0));
  const double centre = kSize / 2.0;
  c.Fill(0, 0, kSize, kSize, Rgb(r, g, b), [&](int32_t x, int32_t y) {
    return std::hypot(x + 0.5 - centre, y + 0.5 - centre) < 44.0;
  });
  // The pips on a ring round the middle.
  for (int32_t i = 0; i < pips; ++i) {
    const double angle = 2.0 * M_PI * i / pips - M_PI / 2.0;
    const double px = pips == 1 ? centre : centre + 22.0 * std::cos(angle);
    const double py = pips == 1 ? centre : centre + 22.0 * std::sin(angle);
    c.Fill(0, 0, kSize, kSize, Rgb(0.97, 0.94, 0.82),
           [&](int32_t x, int32_t y) { return std::hypot(x + 0.5 - px, y + 0.5 - py) < 9.0; });
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(social) {
  return Tier(1, 0.55, 0.35, 0.2).Save(root + "/ui_img/invite_tier1.png", kPng, true) &&
         Tier(2, 0.55, 0.58, 0.62).Save(root + "/ui_img/invite_tier2.png", kPng, true) &&
         Tier(3, 0.85, 0.68, 0.2).Save(root + "/ui_img/invite_tier3.png", kPng, true) &&
         Tier(4, 0.45, 0.25, 0.6).Save(root + "/ui_img/invite_tier4.png", kPng, true);
}
