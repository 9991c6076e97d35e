/*
 * Reads the achievement records and their unlock triggers from Lua tables into two singletons. The
 * first Instance() call of either class runs its LoadData, which restarts the running number
 * before the table is read; LoadObject then turns one table entry into one heap record and hands
 * it to m_Records. Achievement names must be unique, and accepted records get ids from 0, while
 * triggers are keyed by a running number so that several can share a name. The two sets are not
 * linked here: a trigger carries just the name of what it unlocks.
 */
#include "engine/app/achievement_data.h"

#include <memory>

#include "engine/script/script_helper.h"

namespace sh = script::ScriptHelper;

namespace {

// An absent name gets the reserved empty hash instead of the hash of an empty string. NameHash in
// achievements.cpp follows the same rule, and the two must stay in step.
uint32_t HashOrEmpty(const std::string& name) {
  return name.empty() ? util::HashedName::kEmptyHash : num::HashString(name, true);
}

}  // namespace

AchievementData& AchievementData::Instance() {
  static AchievementData* s_Data = [] {
    static AchievementData data;
    data.LoadData();
    return &data;
  }();
  return *s_Data;
}

void AchievementData::LoadData() {
  m_NextId = 0;
  LoadTable(kFile, "Achievements", true);
  CloseState();
}

void AchievementData::LoadObject(const LuaPlus::LuaObject& entry) {
  auto info = std::make_unique<AchievementInfo>();
  info->m_Name = sh::GetTableString(entry, "Name", "");
  info->m_NameHash = HashOrEmpty(info->m_Name);
  info->m_Levels = sh::GetTableInt(entry, "Levels", 1);
  info->m_Header = sh::GetTableString(entry, "Header", "");
  info->m_Body = sh::GetTableString(entry, "Body", "");
  info->m_Icon = sh::GetTableString(entry, "Icon", "");
  info->m_Sound = sh::GetTableString(entry, "Sound", "");
  info->m_GoogleID = sh::GetTableString(entry, "GoogleID", "");
  info->m_Priority = sh::GetTableInt(entry, "Priority", -1);
  info->m_Hidden = sh::GetTableBool(entry, "Hidden", false);
  info->m_Group = sh::GetTableString(entry, "Group", "");
  info->m_GroupHash = HashOrEmpty(info->m_Group);
  info->m_Reward = sh::GetTableString(entry, "Reward", "");
  info->m_Loot.Parse(sh::GetTableString(entry, "Loot", ""));
  info->m_Points = sh::GetTableInt(entry, "Points", 0);
  info->m_Id = m_NextId;
  // The set logs a refused duplicate; only accepted records take an id.
  if (m_Records.Add(info->m_Name, info.get())) {
    // The set holds the raw pointer now, so ownership is given up only after Add accepts it; a
    // refused record is freed on return. With entries A, A, B the ids are A = 0 and B = 1.
    info.release();
    ++m_NextId;
  }
}

// Compares the stored ids instead of indexing by id, so it does not depend on the set's order.
// Null for an unknown id.
AchievementInfo* AchievementData::GetById(int32_t id) const {
  for (uint32_t i = 0; i < m_Records.Count(); ++i) {
    if (m_Records.ValueAt(i)->m_Id == id) return m_Records.ValueAt(i);
  }
  return nullptr;
}

AchievementTriggerData& AchievementTriggerData::Instance() {
  static AchievementTriggerData* s_Data = [] {
    static AchievementTriggerData data;
    data.LoadData();
    return &data;
  }();
  return *s_Data;
}

void AchievementTriggerData::LoadData() {
  m_NextKey = 0;
  LoadTable(kFile, "AchievementTriggers", true);
  CloseState();
}

void AchievementTriggerData::LoadObject(const LuaPlus::LuaObject& entry) {
  auto info = std::make_unique<AchievementTriggerInfo>();
  info->m_Name.Parse(sh::GetTableString(entry, "Name", ""));
  // A missing, zero or negative level becomes 1, the lowest level an unlock can have.
  if (info->m_Name.m_Value <= 0) info->m_Name.m_Value = 1;
  info->m_Achievement.Parse(sh::GetTableString(entry, "Achievement", ""));
  info->m_KeywordsInc.Parse(sh::GetTableString(entry, "KeywordsInc", ""));
  info->m_KeywordsEx.Parse(sh::GetTableString(entry, "KeywordsEx", ""));
  info->m_CounterAbove.Parse(sh::GetTableString(entry, "CounterAbove", ""));
  info->m_CounterBelow.Parse(sh::GetTableString(entry, "CounterBelow", ""));
  info->m_TimerAbove.Parse(sh::GetTableString(entry, "TimerAbove", ""));
  info->m_TimerBelow.Parse(sh::GetTableString(entry, "TimerBelow", ""));
  info->m_TriggerIncCounter.Parse(sh::GetTableString(entry, "TriggerIncCounter", ""));
  info->m_TriggerDecCounter.Parse(sh::GetTableString(entry, "TriggerDecCounter", ""));
  info->m_TriggerSetKeyword.Parse(sh::GetTableString(entry, "TriggerSetKeyword", ""));
  info->m_Reward = sh::GetTableString(entry, "Reward", "");
  // Running numbers never collide, so every trigger is kept.
  m_Records.AddHashed(m_NextKey++, info.release());
}
