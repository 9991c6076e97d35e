// The spell selection popup's pictures, under ui_img/spellselect/: for each
// spell icon a full picture (the chosen spell: its mark on a disc in its
// colour with a light rim) and an empty one (the mark dimmed on a dark face
// ringed in the colour), and the locked slot (a grey disc with a padlock).
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/emblems.h"
#include "tools/imagegen/spell_icons.h"

using namespace imagegen;

namespace {

constexpr int32_t kSide = 64;

Canvas Icon(const SpellIcon& icon, bool full) {
  Painting p(kSide, kSide);
  DrawSpellBadge(p, icon.m_Mark, {icon.m_R, icon.m_G, icon.m_B, 1.0}, kSide * 0.5, kSide * 0.5, kSide - 1.0, full);
  return p.ToCanvas();
}

Canvas Locked() {
  Painting p(kSide, kSide);
  const double c = kSide * 0.5, u = kSide / 48.0;
  p.Disc(c, c, 23.0 * u, {0.55, 0.55, 0.55, 1});
  p.Disc(c, c, 19.5 * u, {0.3, 0.3, 0.3, 1});
  // The lock's shackle and its body with a keyhole.
  p.Ring(c, 21.0 * u, 6.5 * u, 3.0 * u, {0.85, 0.8, 0.6, 1});
  p.Box(15.0 * u, 21.0 * u, 33.0 * u, 35.0 * u, 2.0 * u, {0.85, 0.8, 0.6, 1});
  p.Disc(c, 26.5 * u, 2.2 * u, {0.3, 0.3, 0.3, 1});
  p.Box(c - 1.0 * u, 27.0 * u, c + 1.0 * u, 31.5 * u, 0.5 * u, {0.3, 0.3, 0.3, 1});
  return p.ToCanvas();
}

}  // namespace

IMAGEGEN_AREA(spellselect) {
  const std::string folder = root + "/ui_img/spellselect/";
  for (const SpellIcon& icon : kSpellIcons) {
    if (!Icon(icon, true).Save(folder + icon.m_Name + "_full.png", kPng, true)) return false;
    if (!Icon(icon, false).Save(folder + icon.m_Name + "_empty.png", kPng, true)) return false;
  }
  return Locked().Save(folder + "powermeter_icon_locked.png", kPng, true);
}
