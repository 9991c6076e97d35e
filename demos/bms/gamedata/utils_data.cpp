/*
 * Answers questions about regions, gates, offers and spells by searching the loaded data sets at
 * the time of each call, with no results cached here. The returned record pointers belong to those
 * sets, so callers neither free them nor keep them across ReloadAllData. The critter goals come
 * from a constant table in the code instead, which a reload does not change.
 */
#include "demos/bms/gamedata/utils_data.h"

#include <algorithm>
#include <string_view>

#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "engine/app/achievement_data.h"
#include "engine/cutscene/dialog_data.h"
#include "engine/util/string_utils.h"
#include "engine/wx/wx_block_data.h"

namespace {

// The member pointer chooses which eligibility flag an offer must have besides the logic code, so
// the finders below differ in that flag alone. When several offers qualify, the first one found is
// used.
KL3IapInfo* FindOffer(int32_t logic, bool KL3IapInfo::*flag) {
  return KL3IapData::Instance().FindFirst(
      [&](const KL3IapInfo& offer) { return offer.m_Logic == logic && offer.*flag; });
}

// One row holds everything shown for a kind, so the getters agree on which kinds exist. The
// strings are literals and outlive any caller, which is why the getters can return them uncopied.
struct CritterGoal {
  std::string_view m_Kind;
  const char* m_Icon;
  const char* m_NoteBody;
  int32_t m_IconIndex;
};

// Lies outside the table's 14 to 25, so an unknown kind cannot be mistaken for a listed one.
constexpr int32_t kNoGoalIconIndex = 36;

// Rows are matched by whole name, so their order is free, and the icon indexes need not follow it.
constexpr CritterGoal kCritterGoals[] = {
    {"imp", "goal_icon_critter_imp_01", "gnote_defeat_imp_body", 14},
    {"ooze", "goal_icon_critter_ooze_01", "gnote_defeat_ooze_body", 16},
    {"yeti", "goal_icon_critter_yeti_01", "gnote_defeat_yeti_body", 17},
    {"bossimp", "goal_icon_boss_imp_01", "gnote_defeat_bossimp_body", 18},
    {"bossyeti", "goal_icon_boss_yeti_01", "gnote_defeat_bossyeti_body", 21},
    {"bossooze", "goal_icon_boss_ooze_01", "gnote_defeat_bossooze_body", 20},
    {"bosswizard", "goal_icon_boss_wizard_01", "gnote_defeat_bosswizard_body", 22},
    {"spider", "goal_icon_critter_spider_01", "gnote_defeat_spider_body", 15},
    {"bossspider", "goal_icon_boss_spider_01", "gnote_defeat_bossspider_body", 19},
    {"bbot", "goal_icon_critter_blockerminion_01", "gnote_defeat_bbot_body", 23},
    {"bossbbot", "goal_icon_boss_blockerbot_01", "gnote_defeat_bossbbot_body", 24},
    {"sandworm", "goal_icon_sandworm_01", "gnote_defeat_sandworm_body", 25},
};

// Case-sensitive and whole: "Imp" is not "imp".
const CritterGoal* FindCritterGoal(const std::string& kind) {
  for (const CritterGoal& goal : kCritterGoals)
    if (goal.m_Kind == kind) return &goal;
  return nullptr;
}

}  // namespace

namespace KL3Utils {

KL3MapRegionInfo* FindMapRegionInfo(const std::string& name) {
  // Regions are keyed by the case-blind hash of their name, the first of a name kept.
  return KL3MapRegionData::Instance().FindByName(num::HashedName(name));
}

KL3MapRegionInfo* FindMapRegionByContentPak(const std::string& pack) {
  return KL3MapRegionData::Instance().FindFirst(
      [&](const KL3MapRegionInfo& r) { return r.m_RequiredContentPak == pack; });
}

// With regions 1-20 and 21-40, level 30 gives the second by containment and level 55 gives it as
// the furthest. A level in a gap or below the first region also gets the furthest; null comes back
// only when there are no regions.
KL3MapRegionInfo* FindMapRegionForLevel(int32_t levelID) {
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  KL3MapRegionInfo* furthest = nullptr;
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    KL3MapRegionInfo* region = regions.At(i);
    // Both ends are inclusive, and where regions overlap the earlier one in the set wins.
    if (region->m_FirstLevelID <= levelID && region->m_LastLevelID >= levelID) return region;
    if (!furthest || region->m_LastLevelID > furthest->m_LastLevelID) furthest = region;
  }
  return furthest;
}

// Does its own search because FindMapRegionForLevel falls back to the furthest region, whose
// content pack would then be applied to levels it does not contain.
bool IsLevelAwaitingContent(int32_t levelID) {
  const KL3MapRegionInfo* region = KL3MapRegionData::Instance().FindFirst([levelID](const KL3MapRegionInfo& r) {
    return r.m_FirstLevelID <= levelID && r.m_LastLevelID >= levelID;
  });
  if (!region || region->m_RequiredContentPak.empty()) return false;
  const KL3LevelInfo* level = KL3LevelData::Instance().FindByID(levelID);
  // A level without a record counts as awaiting content, just like one whose board file is absent.
  return !level || !level->HasBoardFile();
}

KL3GateInfo* FindGateInfoByQuestLevel(int32_t levelID) {
  return KL3GateData::Instance().FindFirst([levelID](const KL3GateInfo& gate) {
    return std::find(gate.m_QuestIDs.begin(), gate.m_QuestIDs.end(), levelID) != gate.m_QuestIDs.end();
  });
}

KL3IapInfo* FindRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_HasReward); }

KL3IapInfo* FindDailyGameRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidDailyGameReward); }

KL3IapInfo* FindFriendInviteRewardIap(int32_t logic) {
  return FindOffer(logic, &KL3IapInfo::m_IsValidFriendInviteReward);
}

KL3IapInfo* FindChallengeRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidChallengeReward); }

KL3IapInfo* FindSinglePurchaseIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidSinglePurchase); }

// The word is turned into a code by the same parser that reads a tutorial step's reward, so both
// lead to the same offer.
KL3IapInfo* FindRewardIapByLogicName(const std::string& logicName) {
  return FindRewardIap(KL3IapData::ParseLogic(logicName));
}

KL3IapInfo* FindIapByProductId(const std::string& productID) {
  return KL3IapData::Instance().FindFirst([&](const KL3IapInfo& offer) { return offer.m_ProductID == productID; });
}

bool IsBundleLogic(int32_t logic) { return logic == eIapLogic::Bundle2 || logic == eIapLogic::Bundle3; }

// The array is static, so the pointer stays valid after the return; count is only written, never
// read. The order is for display and is not numeric, so a position in it is not a colour code.
const int32_t* GetSpellColors(int32_t& count) {
  static constexpr int32_t kColors[] = {1, 2, 4, 3, 0};
  count = static_cast<int32_t>(std::size(kColors));
  return kColors;
}

// The code is the name's position in ColorNames, so reordering that list changes the codes.
int32_t BlockColorFromName(const std::string& name) {
  const auto& names = KL3LevelInfo::ColorNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (util::EqualsIgnoreCase(name, names[i])) return static_cast<int32_t>(i);
  }
  return 2;
}

// True once two spells of the colour are unlocked. If they unlock at levels 3 and 8, level 5 gives
// false and level 8 gives true. The loop stops at the second match, since further ones cannot
// change the answer.
bool HasSpellVariantsOfColor(int32_t level, int32_t color) {
  const KL3SpellData& spells = KL3SpellData::Instance();
  int32_t usable = 0;
  for (uint32_t i = 0; i < spells.Count() && usable < 2; ++i) {
    const KL3SpellInfo* spell = spells.At(i);
    if (spell->m_LevelUnlock <= level && BlockColorFromName(spell->m_Color.m_Name) == color) ++usable;
  }
  return usable >= 2;
}

// One colour with two unlocked spells is enough; two spells of different colours offer no choice.
bool HasSpellChoiceAtLevel(int32_t level) {
  int32_t count = 0;
  const int32_t* colors = GetSpellColors(count);
  return std::any_of(colors, colors + count, [level](int32_t color) { return HasSpellVariantsOfColor(level, color); });
}

const char* GetCritterGoalIcon(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_Icon : nullptr;
}

const char* GetDefeatNoteBody(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_NoteBody : nullptr;
}

int32_t GetCritterGoalIconIndex(const std::string& kind) {
  const CritterGoal* goal = FindCritterGoal(kind);
  return goal != nullptr ? goal->m_IconIndex : kNoGoalIconIndex;
}

// Does not consult the table: an unlisted "bossdragon" still gets the boss header, while
// GetDefeatNoteBody gives null for it.
const char* GetDefeatNoteHeader(const std::string& kind) {
  return kind.find("boss") != std::string::npos ? "gnote_defeat_boss_header" : "gnote_defeat_critter_header";
}

// The game data sets clear themselves before reading, so a record pointer obtained earlier must be
// looked up again afterwards.
void ReloadAllData() {
  // Each is loaded and its script state closed. The block effects come with
  // the blocks that name them: read once on first use, they would otherwise
  // stay those of the content read first.
  KL3LevelData::Instance().LoadData();
  KL3GateData::Instance().LoadData();
  KL3MapRegionData::Instance().LoadData();
  KL3GameEffectData::Instance().LoadData();
  KL3SpellData::Instance().LoadData();
  KL3WalkerData::Instance().LoadData();
  KL3ProjectileData::Instance().LoadData();
  KL3SpawnerData::Instance().LoadData();
  KL3ScoringData::Instance().LoadData();
  KL3TutorialData::Instance().LoadData();
  KL3IapData::Instance().LoadData();
  KL3CutsceneTriggerData::Instance().LoadData();
  wx::WXBlockData::Instance().LoadData();
  wx::WXBlockEffectData::Instance().LoadData();
  cutscene::DialogSceneData::Instance().LoadData();
  cutscene::DialogCharAnimData::Instance().LoadData();
  AchievementData::Instance().LoadData();
  AchievementTriggerData::Instance().LoadData();
}

}  // namespace KL3Utils
