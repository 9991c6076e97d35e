// The level start popup's pictures, under ui_img/: the full icon of each
// spell (its mark on a disc in the spell's colour, as the spell selection
// shows it) and the goal icons the levels name: a gold star for a score, floor
// tiles lifting for the tiles to clear, an imp's face for critters to beat,
// a barred cage for critters to set free;
// and the round plus a slot wears when its colour offers a choice of spells.
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/emblems.h"
#include "tools/imagegen/spell_icons.h"

using namespace imagegen;

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kGoalSide = 96;
constexpr int32_t kAddSide = 48;

}  // namespace

IMAGEGEN_AREA(playconfirm) {
  const std::string folder = root + "/ui_img/";
  for (const SpellIcon& icon : kSpellIcons) {
    Painting p(kSide, kSide);
    DrawSpellBadge(p, icon.m_Mark, {icon.m_R, icon.m_G, icon.m_B, 1.0}, kSide * 0.5, kSide * 0.5, kSide - 1.0, true);
    if (!p.Save(folder + "spells/" + icon.m_Spell + "_full.png")) return false;
  }
  const struct {
    const char* name;
    GoalMark mark;
  } goals[] = {{"goal_score", GoalMark::Score}, {"goal_tiles", GoalMark::Tiles}, {"goal_critters", GoalMark::Critters},
              {"goal_cages", GoalMark::Cages}};
  for (const auto& goal : goals) {
    Painting p(kGoalSide, kGoalSide);
    DrawGoalBadge(p, goal.mark, kGoalSide * 0.5, kGoalSide * 0.5, kGoalSide - 1.0);
    if (!p.Save(folder + goal.name + ".png")) return false;
  }
  Painting add(kAddSide, kAddSide);
  DrawPlusBadge(add, kAddSide * 0.5, kAddSide * 0.5, kAddSide * 0.5 - 1.0);
  return add.Save(folder + "spells/add_spell.png");
}
