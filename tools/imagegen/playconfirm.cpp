// The level start popup's pictures, under ui_img/: the full icon of each
// spell ("<spell>_full", a disc in the spell's colour with a light rim) and
// the goal icons the levels name.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Disc(double r, double g, double b) {
  constexpr int32_t kSide = 48;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - 23.5, y - 23.5);
      if (d > 23.0) continue;
      const double lift = d > 19.0 ? 0.35 : 0.0;
      c.Set(x, y, Rgb(std::fmin(1.0, r + lift), std::fmin(1.0, g + lift), std::fmin(1.0, b + lift)));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(playconfirm) {
  const struct {
    const char* name;
    double r, g, b;
  } icons[] = {
      {"spells/ember_burst_full", 0.85, 0.2, 0.1}, {"spells/ember_row_full", 0.7, 0.15, 0.1},
      {"spells/tide_wash_full", 0.15, 0.35, 0.85}, {"spells/moss_snare_full", 0.2, 0.65, 0.2},
      {"spells/sun_flare_full", 0.9, 0.8, 0.15},   {"spells/dusk_summon_full", 0.5, 0.2, 0.65},
      {"goal_score", 0.9, 0.7, 0.2},               {"goal_tiles", 0.4, 0.55, 0.7},
      {"goal_critters", 0.45, 0.6, 0.3},
  };
  for (const auto& icon : icons) {
    if (!Disc(icon.r, icon.g, icon.b).Save(root + "/ui_img/" + icon.name + ".png", kPng, true)) return false;
  }
  return true;
}
