#pragma once
// The utilities over the player's progress in the current save
// (save/progress.cpp): the progress level and the unlock tests, the next map
// region and the gates reached, the spells the profile has chosen, unlocking
// a level and the profile's language.

#include <cstdint>
#include <string>
#include <vector>

struct KL3GateInfo;
struct KL3MapRegionInfo;
struct KL3SpellInfo;

namespace KL3Utils {

int32_t GetProgressLevel();
bool IsTurnsBundleUnlocked();
bool IsSetPathUnlocked();
bool IsWildTokenUnlocked();
bool IsBombTokenUnlocked();
bool IsSlashTokenUnlocked();
bool IsSpellChargeUnlocked();
bool IsCameraScrollUnlocked();

KL3MapRegionInfo* FindNextMapRegion();
// Makes sure the profile has a record of the gate, whatever the answer.
bool IsGateReached(const KL3GateInfo* gate);
// Appends, in display order, the profile's spell of each colour usable at the level.
void CollectActiveSpells(std::vector<KL3SpellInfo*>& out, int32_t level);

bool UnlockLevel(int32_t levelID);
std::string GetLanguage();
// Hands GetLanguage to the script layer's language set-up.
void ApplyLanguage();

}  // namespace KL3Utils
