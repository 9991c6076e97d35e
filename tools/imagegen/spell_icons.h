#pragma once
// The sample spells' icon names, colours and marks, which the spell
// selection's pictures, the start popup's and the in-level slots' charging
// fills share; m_Spell is the spell's record name.

#include "tools/imagegen/emblems.h"

namespace imagegen {

struct SpellIcon {
  const char* m_Name;
  double m_R, m_G, m_B;
  SpellMark m_Mark;
  const char* m_Spell;
};

inline constexpr SpellIcon kSpellIcons[] = {
    {"spell_ember", 0.85, 0.2, 0.1, SpellMark::Ember, "ember_burst"},
    {"spell_ember_row", 0.7, 0.15, 0.1, SpellMark::EmberRow, "ember_row"},
    {"spell_tide", 0.15, 0.35, 0.85, SpellMark::Tide, "tide_wash"},
    {"spell_moss", 0.2, 0.65, 0.2, SpellMark::Moss, "moss_snare"},
    {"spell_sun", 0.9, 0.8, 0.15, SpellMark::Sun, "sun_flare"},
    {"spell_dusk", 0.5, 0.2, 0.65, SpellMark::Dusk, "dusk_summon"},
};

}  // namespace imagegen
