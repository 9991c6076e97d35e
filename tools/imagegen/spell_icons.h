#pragma once
// The sample spells' icon names and colours, which the spell selection's
// pictures and the in-level slots' charging fills share.

namespace imagegen {

struct SpellIcon {
  const char* m_Name;
  double m_R, m_G, m_B;
};

inline constexpr SpellIcon kSpellIcons[] = {
    {"spell_ember", 0.85, 0.2, 0.1}, {"spell_ember_row", 0.7, 0.15, 0.1}, {"spell_tide", 0.15, 0.35, 0.85},
    {"spell_moss", 0.2, 0.65, 0.2},  {"spell_sun", 0.9, 0.8, 0.15},       {"spell_dusk", 0.5, 0.2, 0.65},
};

}  // namespace imagegen
