/*
 * Passes board events on to the achievement counters. Each function first asks Unlocked for the
 * counter object, and a null answer drops the event for good, as nothing is saved up for later.
 */
#include "demos/bms/kl3_achievements.h"

#include <algorithm>
#include <cctype>

#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_utils.h"
#include "engine/app/achievements.h"

namespace {

// Folds the level test into the pointer, so callers need one null check. The unlock level itself
// already counts.
Achievements* Unlocked() {
  if (KL3Utils::GetProgressLevel() < KL3Utils::GetConstantInt(&KL3GameConstants::UNLOCK_ACH_LEVEL)) return nullptr;
  return KL3Utils::GetAchievements();
}

}  // namespace

namespace KL3Achievements {

// With 5 stored, a match of 5 writes nothing and one of 6 stores 6.
void RecordMatchLength(int32_t n) {
  Achievements* achievements = Unlocked();
  if (achievements != nullptr && n > achievements->GetCounter("max_match_length"))
    achievements->SetCounter("max_match_length", n);
}

void CountMatch() {
  if (Achievements* achievements = Unlocked()) achievements->IncCounter("match_count");
}

void Count(const char* name) {
  if (Achievements* achievements = Unlocked()) achievements->IncCounter(name);
}

void CountSpellUsed(const std::string& spell) {
  Achievements* achievements = Unlocked();
  if (achievements == nullptr) return;
  std::string name = spell;
  // Taking unsigned char matters: tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  achievements->IncCounter("spell_" + name + "_used");
}

}  // namespace KL3Achievements
