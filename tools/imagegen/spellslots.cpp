// The in-level display's spell slots and goals panel, under ui_img/spellslots/:
// each spell icon's charging fill (its colour in stripes, as if pouring in),
// the slot's plain and selected frames and the empty slot, the goal icons of
// the objectives and the goal arrow.
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

constexpr int32_t kSide = 48;
constexpr double kCentre = 23.5;

Canvas Charging(double r, double g, double b) {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      if (std::hypot(x - kCentre, y - kCentre) > 23.0) continue;
      const bool stripe = ((x + y) / 4) % 2 == 0;
      const double lift = stripe ? 0.3 : 0.0;
      c.Set(x, y, Rgb(std::fmin(1.0, r + lift), std::fmin(1.0, g + lift), std::fmin(1.0, b + lift)));
    }
  }
  return c;
}

// A square frame: a rim of the colour round a see-through middle.
Canvas Frame(double r, double g, double b, int32_t rim) {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      if (x < rim || y < rim || x >= kSide - rim || y >= kSide - rim) c.Set(x, y, Rgb(r, g, b));
  return c;
}

// A round badge in the colour with a lighter mark of the goal's kind.
Canvas GoalIcon(double r, double g, double b, int32_t mark) {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - kCentre, y - kCentre);
      if (d > 23.0) continue;
      bool lit = false;
      switch (mark) {
        case 0: lit = (x / 8 + y / 8) % 2 == 0 && d < 17.0; break;               // tiles: a chequer
        case 1: lit = x >= 14 && x <= 33 && y >= 18 && y <= 32; break;           // treasure: a chest
        case 2: lit = (std::hypot(x - 16.0, y - 24.0) < 6.0) || (x >= 16 && x <= 36 && y >= 22 && y <= 26); break;
        case 3: lit = x % 8 < 2 && y > 10 && y < 38; break;                      // cage: bars
        default: lit = std::abs(x - 24) + std::abs(y - 24) < 12; break;          // exit: a diamond
      }
      c.Set(x, y, lit ? Rgb(0.95, 0.92, 0.8) : Rgb(r, g, b));
    }
  }
  return c;
}

// An arrow pointing down at the goal.
Canvas Arrow() {
  Canvas c(32, 32, 0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if ((y < 16 && x >= 11 && x <= 20) || (y >= 16 && std::abs(x - 15.5) < 31 - y)) c.Set(x, y, Rgb(1.0, 0.85, 0.2));
  return c;
}

}  // namespace

IMAGEGEN_AREA(spellslots) {
  const struct {
    const char* icon;
    double r, g, b;
  } icons[] = {
      {"spell_ember", 0.85, 0.2, 0.1}, {"spell_ember_row", 0.7, 0.15, 0.1}, {"spell_tide", 0.15, 0.35, 0.85},
      {"spell_moss", 0.2, 0.65, 0.2},  {"spell_sun", 0.9, 0.8, 0.15},       {"spell_dusk", 0.5, 0.2, 0.65},
  };
  const std::string folder = root + "/ui_img/spellslots/";
  for (const auto& icon : icons)
    if (!Charging(icon.r, icon.g, icon.b).Save(folder + icon.icon + "_charging.png", kPng, true)) return false;
  const struct {
    const char* name;
    double r, g, b;
    int32_t mark;
  } goals[] = {
      {"goal_icon_tiles_01", 0.3, 0.5, 0.3, 0},    {"goal_icon_treasure_01", 0.7, 0.5, 0.1, 1},
      {"goal_icon_key_01", 0.55, 0.45, 0.2, 2},    {"goal_icon_cage_01", 0.35, 0.35, 0.45, 3},
      {"goal_icon_reach_exit_01", 0.2, 0.4, 0.7, 4},
  };
  for (const auto& goal : goals)
    if (!GoalIcon(goal.r, goal.g, goal.b, goal.mark).Save(folder + goal.name + ".png", kPng, true)) return false;
  return Frame(0.6, 0.55, 0.45, 3).Save(folder + "spell_slot_01.png", kPng, true) &&
         Frame(1.0, 0.9, 0.3, 5).Save(folder + "spell_selected.png", kPng, true) &&
         Frame(0.35, 0.33, 0.3, 3).Save(folder + "empty_slot.png", kPng, true) &&
         Arrow().Save(folder + "goal_arrow.png", kPng, true);
}
