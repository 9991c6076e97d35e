/*
 * Answers what the player has reached in the current save. Most tests compare the progress level,
 * which is one past the highest level passed, with a level from the constants, the map or the
 * spells. UnlockLevel writes to the save, and IsGateReached may add a gate record to it. The
 * language name also comes from the save and is checked against the offered names before the
 * scripts get it.
 */
#include "demos/bms/save/progress.h"

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/save.h"
#include "engine/app/game_app.h"
#include "engine/app/game_script.h"
#include "engine/util/logger.h"

namespace {

// Open from the constant's level onward: with a constant of 12, progress 12 passes and 11 does
// not.
bool IsUnlocked(KL3GameConstant KL3GameConstants::*constant) {
  return KL3Utils::IsUnlockAll() || KL3Utils::GetProgressLevel() >= KL3Utils::GetConstantInt(constant);
}

}  // namespace

namespace KL3Utils {

// Without a current save the answer is 1, the same as for a record with no level passed.
int32_t GetProgressLevel() {
  KL3Save* save = KL3Save::GetCurrent();
  return save ? save->GetProgressLevel() : 1;
}

bool IsTurnsBundleUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_TURNS_BUNDLE); }

bool IsSetPathUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SET_PATH); }

bool IsWildTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_WILD_TOKEN); }

bool IsBombTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_BOMB_TOKEN); }

bool IsSlashTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SLASH_TOKEN); }

bool IsSpellChargeUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SPELL_CHARGE); }

bool IsCameraScrollUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_CAMERA_SCROLL); }

KL3MapRegionInfo* FindNextMapRegion() {
  const int32_t progress = GetProgressLevel();
  // Progress is one past the last win, so the region is looked up by the level just passed. If
  // level 20 ends region 2, progress is 21, and looking up 20 gives region 2 and so region 3 as
  // next.
  const KL3MapRegionInfo* region = FindMapRegionForLevel(progress > 1 ? progress - 1 : progress);
  if (!region) return nullptr;
  const int32_t next = region->m_RegionID + 1;
  return KL3MapRegionData::Instance().FindFirst([next](const KL3MapRegionInfo& r) { return r.m_RegionID == next; });
}

bool IsGateReached(const KL3GateInfo* gate) {
  if (!gate) return false;
  KL3Save* save = KL3Save::GetCurrent();
  if (save) save->GetOrCreateGateData(gate->m_ID);
  const KL3MapRegionInfo* previous = FindMapRegionInfo(gate->m_PreviousRegion);
  // The last level of the region before must be passed: if that is level 20, progress 20 fails and
  // 21 succeeds.
  return previous && previous->m_LastLevelID < GetProgressLevel();
}

void CollectActiveSpells(std::vector<KL3SpellInfo*>& out, int32_t level) {
  const KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  int32_t count = 0;
  const int32_t* colors = GetSpellColors(count);
  for (int32_t i = 0; i < count; ++i) {
    KL3SpellInfo* spell = save->GetActiveSpell(colors[i], level);
    // GetActiveSpell may return a colour's default without checking its unlock level, so the level
    // is tested here.
    if (spell && spell->m_LevelUnlock <= level) out.push_back(spell);
  }
}

bool UnlockLevel(int32_t levelID) {
  KL3Save* save = KL3Save::GetCurrent();
  LevelData* level = save ? save->GetOrCreateLevelData(levelID) : nullptr;
  if (!level) return false;
  // Going through the save, not the record, also makes the progress level be worked out again. A
  // better result already held stays.
  save->SetLevelState(level, eLevelState::OneStar);
  const KL3TutorialData& steps = KL3TutorialData::Instance();
  for (uint32_t i = 0; i < steps.Count(); ++i) {
    const KL3TutorialInfo* step = steps.At(i);
    if (step->m_LevelID != levelID || step->m_Type != eTutorialType::AddReward) continue;
    const KL3IapInfo* offer = FindRewardIap(step->m_Reward);
    if (offer && !save->HasReward(offer->m_ID)) save->AddReward(offer->m_ID);
  }
  return true;
}

std::string GetLanguage() {
  if (!GetHost()) return "english";
  const KL3Save* save = KL3Save::GetCurrent();
  const std::string chosen = save ? save->GetLanguageOverride() : std::string();
  if (chosen.empty()) {
    // The system's name becomes part of a path too.
    const std::string system = GetHost()->GetSystemLanguage();
    return IsOfferedLanguage(system) ? system : "english";
  }
  // The name comes from the save file and becomes part of a path: only the game's own names do.
  if (IsOfferedLanguage(chosen)) return chosen;
  KL3_LOG(MSG_BADDATA, "The saved language is not one the game offers: ", chosen);
  return "english";
}

void ApplyLanguage() {
  GameApp* app = GameApp::Instance();
  if (GameScript* script = app ? app->GetScriptAPI() : nullptr) script->SetupLanguage(GetLanguage(), "");
}

}  // namespace KL3Utils
