#pragma once
// The achievements the player can see ("infos/achievements.lua", table
// Achievements) and the rules that unlock them ("infos/achievementtriggers.lua",
// table AchievementTriggers).

#include <cstdint>
#include <string>

#include "engine/script/state_data_abstract.h"
#include "engine/util/name_list.h"

struct AchievementInfo {
  uint32_t m_NameHash = util::HashedName::kEmptyHash;
  std::string m_Name;
  int32_t m_Levels = 1;
  std::string m_Header;  // text keys
  std::string m_Body;
  // An image name, optionally followed by [locked|unlocked] variants.
  std::string m_Icon;
  std::string m_Sound;
  std::string m_GoogleID;
  int32_t m_Priority = -1;  // higher popups show first
  bool m_Hidden = false;    // listed only once unlocked
  uint32_t m_GroupHash = util::HashedName::kEmptyHash;
  std::string m_Group;
  std::string m_Reward;
  util::NameIntList m_Loot;
  int32_t m_Points = 0;
  int32_t m_Id = 0;  // load order
};

struct AchievementTriggerInfo {
  // The achievement (or hidden name) it unlocks, and the level: never below 1.
  util::NameIntEntry m_Name;
  util::NameIntList m_Achievement;  // must be unlocked at this trigger's level
  util::NameList m_KeywordsInc;
  util::NameList m_KeywordsEx;
  util::NameIntList m_CounterAbove;  // counter >= n
  util::NameIntList m_CounterBelow;  // counter <= n
  util::NameIntList m_TimerAbove;    // timer > n
  util::NameIntList m_TimerBelow;    // timer < n
  util::NameList m_TriggerIncCounter;
  util::NameList m_TriggerDecCounter;
  util::NameList m_TriggerSetKeyword;
  std::string m_Reward;
};

class AchievementData : public script::StateDataAbstract<AchievementInfo> {
 public:
  static constexpr const char* kFile = "infos/achievements.lua";

  // Loaded on first use.
  static AchievementData& Instance();

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;
  AchievementInfo* GetById(int32_t id) const;

 private:
  AchievementData() = default;
  int32_t m_NextId = 0;
};

// Keyed by load order, so one name may carry several triggers (one per level).
class AchievementTriggerData : public script::StateDataAbstract<AchievementTriggerInfo> {
 public:
  static constexpr const char* kFile = "infos/achievementtriggers.lua";

  static AchievementTriggerData& Instance();

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;

 private:
  AchievementTriggerData() = default;
  uint32_t m_NextKey = 0;
};
