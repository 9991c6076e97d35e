// The spell selection popup's pictures, under ui_img/spellselect/: for each
// spell icon a full picture (the chosen spell: a disc in its colour with a
// light rim) and an empty one (the same colour as a ring on a dark face),
// and the locked slot (a grey disc with a padlock).
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/spell_icons.h"

using namespace imagegen;

namespace {

constexpr int32_t kSide = 48;
constexpr double kCentre = 23.5;

double Lift(double v, double by) { return std::fmin(1.0, v + by); }

Canvas Icon(double r, double g, double b, bool full) {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - kCentre, y - kCentre);
      if (d > 23.0) continue;
      const bool rim = d > 19.0;
      if (full) c.Set(x, y, Rgb(Lift(r, rim ? 0.35 : 0.0), Lift(g, rim ? 0.35 : 0.0), Lift(b, rim ? 0.35 : 0.0)));
      else c.Set(x, y, rim ? Rgb(r, g, b) : Rgb(r * 0.25, g * 0.25, b * 0.25, 200));
    }
  }
  return c;
}

Canvas Locked() {
  Canvas c(kSide, kSide, 0);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - kCentre, y - kCentre);
      if (d > 23.0) continue;
      c.Set(x, y, d > 19.0 ? Rgb(0.55, 0.55, 0.55) : Rgb(0.3, 0.3, 0.3));
      // The lock's body and its shackle.
      const bool body = x >= 15 && x <= 32 && y >= 22 && y <= 34;
      const double arc = std::hypot(x - kCentre, y - 22.0);
      const bool shackle = y < 22 && arc >= 5.0 && arc <= 8.0;
      if (body || shackle) c.Set(x, y, Rgb(0.85, 0.8, 0.6));
    }
  }
  return c;
}

}  // namespace

IMAGEGEN_AREA(spellselect) {
  const std::string folder = root + "/ui_img/spellselect/";
  for (const SpellIcon& icon : kSpellIcons) {
    if (!Icon(icon.m_R, icon.m_G, icon.m_B, true).Save(folder + icon.m_Name + "_full.png", kPng, true)) return false;
    if (!Icon(icon.m_R, icon.m_G, icon.m_B, false).Save(folder + icon.m_Name + "_empty.png", kPng, true))
      return false;
  }
  return Locked().Save(folder + "powermeter_icon_locked.png", kPng, true);
}
