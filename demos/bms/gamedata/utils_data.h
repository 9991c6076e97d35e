#pragma once
// The utilities that look things up in the data sets (gamedata/utils_data.cpp):
// map regions and gates, the store offers that grant a reward, the spell
// colours, the critter goal table, and reloading every data set.

#include <cstdint>
#include <string>

struct KL3GateInfo;
struct KL3IapInfo;
struct KL3MapRegionInfo;

namespace KL3Utils {

// ---- map regions and gates ----
KL3MapRegionInfo* FindMapRegionInfo(const std::string& name);
KL3MapRegionInfo* FindMapRegionByContentPak(const std::string& pack);
// The containing region; past every region the one reaching furthest.
KL3MapRegionInfo* FindMapRegionForLevel(int32_t levelID);
// A level of a region that needs a content pack, while its board is not in
// the content: the map leaves it out.
bool IsLevelAwaitingContent(int32_t levelID);
KL3GateInfo* FindGateInfoByQuestLevel(int32_t levelID);

// ---- store offers ----
KL3IapInfo* FindRewardIap(int32_t logic);
KL3IapInfo* FindDailyGameRewardIap(int32_t logic);
KL3IapInfo* FindFriendInviteRewardIap(int32_t logic);
KL3IapInfo* FindChallengeRewardIap(int32_t logic);
KL3IapInfo* FindSinglePurchaseIap(int32_t logic);
KL3IapInfo* FindRewardIapByLogicName(const std::string& logicName);
KL3IapInfo* FindIapByProductId(const std::string& productID);
bool IsBundleLogic(int32_t logic);

// ---- spells ----
// The five spell colours in display order.
const int32_t* GetSpellColors(int32_t& count);
// A board colour name's code, ignoring case; a name that is no colour gives red (2).
int32_t BlockColorFromName(const std::string& name);
bool HasSpellVariantsOfColor(int32_t level, int32_t color);
bool HasSpellChoiceAtLevel(int32_t level);

// ---- critter and boss goals ----
// By the walker kind's exact name; null (index 36) for a name not in the table.
const char* GetCritterGoalIcon(const std::string& kind);
const char* GetDefeatNoteBody(const std::string& kind);
int32_t GetCritterGoalIconIndex(const std::string& kind);
// The boss header for any name containing "boss", the critter header otherwise.
const char* GetDefeatNoteHeader(const std::string& kind);

// ---- data ----
void ReloadAllData();

}  // namespace KL3Utils
