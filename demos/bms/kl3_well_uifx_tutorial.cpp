// The display's spell slots as a tutorial step leaves them: only the slot of
// the spell it teaches can be used.

#include "demos/bms/kl3_spell_data.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/util/hash.h"

void KL3WellUIFX::DisableSlotsExcept(const std::string& spellName) {
  const uint32_t wanted = util::HashString(spellName, true);
  for (int32_t slot = 0; slot < kSpellSlots; ++slot) {
    const KL3SpellInfo* spell = m_SpellSlots[static_cast<size_t>(slot)];
    if (spell != nullptr) SetSpellSlotEnabled(slot, util::HashString(spell->m_Name.m_Name, true) == wanted);
  }
}

void KL3WellUIFX::ClearSlotDisabling() {
  for (int32_t slot = 0; slot < kSpellSlots; ++slot) SetSpellSlotEnabled(slot, true);
}
