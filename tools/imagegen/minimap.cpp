// The board minimap's pictures, under ui_img/minimap/: the floor and outline
// squares it renders the board from (each with a darker rim), and its icons, each a disc of its own
// colour with a dark rim (the heroes a taller oval, as their icon stands
// on its cell). Also img/parchment.png, the reveal grid's parchment.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

Canvas Square(double r, double g, double b, bool rim) {
  constexpr int32_t kSide = 16;
  Canvas c(kSide, kSide, Rgb(r, g, b));
  // A one-texel rim round the square (Rect would fill it).
  for (int32_t i = 0; rim && i < kSide; ++i) {
    const uint32_t dark = Rgb(r * 0.5, g * 0.5, b * 0.5);
    c.Set(i, 0, dark);
    c.Set(i, kSide - 1, dark);
    c.Set(0, i, dark);
    c.Set(kSide - 1, i, dark);
  }
  return c;
}

Canvas Disc(double r, double g, double b, bool tall) {
  constexpr int32_t kSide = 32;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double dx = (x + 0.5) / kSide - 0.5;
      const double dy = (y + 0.5) / kSide - 0.5;
      // The heroes' shape is taller than wide.
      const double d = tall ? std::hypot(dx * 1.3, dy) : std::hypot(dx, dy);
      if (d > 0.46) continue;
      c.Set(x, y, d > 0.38 ? Rgb(r * 0.3, g * 0.3, b * 0.3) : Rgb(r, g, b));
    }
  }
  return c;
}

Canvas Parchment() {
  constexpr int32_t kSide = 64;
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      // A warm paper tone with a soft grain that repeats with the picture.
      const double grain = 0.04 * std::sin(x * 0.7 + y * 0.3) + 0.03 * std::sin(y * 1.1 - x * 0.4);
      c.Set(x, y, Rgb(0.93 + grain, 0.84 + grain, 0.64 + grain));
    }
  }
  return c;
}

struct Icon {
  const char* name;
  double r, g, b;
  bool tall;
};

constexpr Icon kIcons[] = {
    {"map_entrance", 1.0, 0.85, 0.2, false},      {"map_exit", 0.6, 0.45, 0.3, false},
    {"map_switch", 0.3, 0.9, 0.9, false},         {"map_treasure", 1.0, 0.7, 0.1, false},
    {"map_cage_key_01", 0.8, 0.8, 0.8, false},    {"map_cage_key_02", 0.9, 0.75, 0.3, false},
    {"map_cage_key_03", 0.95, 0.55, 0.2, false},  {"map_baby_spider", 0.5, 0.3, 0.6, false},
    {"map_baby_ooze", 0.4, 0.8, 0.3, false},      {"map_baby_yeti", 0.85, 0.9, 1.0, false},
    {"map_baby_imp", 0.9, 0.3, 0.2, false},       {"map_boss_spider", 0.35, 0.15, 0.45, false},
    {"map_boss_ooze", 0.2, 0.55, 0.15, false},    {"map_boss_yeti", 0.6, 0.7, 0.9, false},
    {"map_boss_imp", 0.65, 0.1, 0.1, false},      {"map_boss_hexmire", 0.3, 0.3, 0.3, false},
    {"map_summon_bunny", 1.0, 0.8, 0.9, false},   {"map_baby_blockerbot", 0.6, 0.65, 0.7, false},
    {"map_boss_blockerbot", 0.4, 0.45, 0.5, false}, {"map_baby_sandworm", 0.85, 0.7, 0.45, false},
    {"map_minigame", 1.0, 1.0, 1.0, false},       {"map_male_player", 0.3, 0.55, 1.0, true},
    {"map_female_player", 1.0, 0.45, 0.7, true},
};

}  // namespace

IMAGEGEN_AREA(minimap) {
  bool ok = Square(0.55, 0.45, 0.35, true).Save(root + "/ui_img/minimap/map_edge.png", kPng, false) &&
            // A moss floor with a dark rim: a board all of floor reads as its grid of cells.
            Square(0.55, 0.75, 0.45, true).Save(root + "/ui_img/minimap/map_inside.png", kPng, false) &&
            Parchment().Save(root + "/img/parchment.png", kPng, false);
  for (const Icon& icon : kIcons)
    ok = ok && Disc(icon.r, icon.g, icon.b, icon.tall)
                   .Save(root + "/ui_img/minimap/" + std::string(icon.name) + ".png", kPng, true);
  return ok;
}
