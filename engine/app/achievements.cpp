// The counting side of the achievements: the keyword stores, the triggers that
// watch them and the unlocks they queue. The display side (achievements_screen.cpp)
// runs the frame and calls in here; nothing here calls it.
#include "engine/app/achievements.h"

#include <algorithm>

#include "engine/num/hash.h"

namespace {

uint32_t NameHash(std::string_view name) {
  return name.empty() ? util::HashedName::kEmptyHash : num::HashString(name, true);
}

// Compares hashes only, so the hash passed in must come from NameHash.
bool ListHolds(const util::NameList& list, uint32_t hash) {
  return std::any_of(list.m_Entries.begin(), list.m_Entries.end(),
                     [hash](const util::NameEntry& e) { return e.m_Hash == hash; });
}

// The last entry of a name decides, as the list's own lookup does.
const util::NameIntEntry* FindEntry(const util::NameIntList& list, uint32_t hash) {
  util::NameEntry key;
  key.m_Hash = hash;
  return list.Find(key);
}

// Hands out the trigger set's own records; the collected vectors below hold these pointers without
// owning them.
template <typename Visit>
void ForEachTrigger(Visit visit) {
  const auto& triggers = AchievementTriggerData::Instance().GetRecords();
  for (uint32_t i = 0; i < triggers.Count(); ++i) visit(triggers.ValueAt(i));
}

}  // namespace

Achievements::Achievements() = default;

Achievements::~Achievements() = default;

// The two flags select the profile's set or the global one, never both; the other queries follow
// the same pattern.
bool Achievements::IsKeywordSet(const std::string& name) {
  return m_Keywords.IsAtLeast(name, 1, StateLocal(), !StateLocal());
}

int32_t Achievements::GetCounter(const std::string& name) {
  return m_Counters.GetValue(name, StateLocal(), !StateLocal());
}

// The running store is asked first, and the first store that holds the name decides. A timer in
// neither store is not above and not below anything, so a TimerBelow condition fails until the
// timer exists. Both tests are strict: a timer at 5 is neither above 5 nor below 5.
bool Achievements::IsTimerAbove(const std::string& name, float threshold) {
  const bool local = StateLocal();
  for (Keywords* timers : {&m_ActiveTimers, &m_InactiveTimers}) {
    if (timers->IsSet(name, local, !local)) return static_cast<float>(timers->GetValue(name, local, !local)) > threshold;
  }
  return false;
}

bool Achievements::IsTimerBelow(const std::string& name, float threshold) {
  const bool local = StateLocal();
  for (Keywords* timers : {&m_ActiveTimers, &m_InactiveTimers}) {
    if (timers->IsSet(name, local, !local)) return static_cast<float>(timers->GetValue(name, local, !local)) < threshold;
  }
  return false;
}

// Unlocked means held at this level in either store. The hidden store is asked with its own scope,
// which can be the profile's while the visible one is global.
bool Achievements::IsTriggered(const std::string& name, int32_t count) {
  const bool local = TriggeredLocal();
  if (m_AchievementsTriggered.IsAtLeast(name, count, local, !local)) return true;
  const bool hidden = HiddenLocal();
  return m_HiddenAchievementsTriggered.IsAtLeast(name, count, hidden, !hidden);
}

// Overwrites the achievements' scope as well. To keep counters per profile but unlocks global,
// call SetAchievementsLocal(false) after this, not before.
void Achievements::SetLocal(bool local) {
  m_Local = local;
  SetAchievementsLocal(local);
}

// Builds the whole list before anything is evaluated, so unlocks triggered later cannot disturb
// the walk over the set. An entry may be satisfied by the time its turn comes; EvaluateTrigger
// checks again.
template <typename Wakes>
std::vector<AchievementTriggerInfo*> Achievements::CollectUnsatisfied(Wakes wakes) {
  std::vector<AchievementTriggerInfo*> out;
  ForEachTrigger([&](AchievementTriggerInfo* t) {
    if (!IsTriggered(t->m_Name.m_Name, t->m_Name.m_Value) && wakes(*t)) out.push_back(t);
  });
  return out;
}

std::vector<AchievementTriggerInfo*> Achievements::CollectKeywordTriggers(const std::string& name) {
  const uint32_t hash = NameHash(name);
  return CollectUnsatisfied([hash](const AchievementTriggerInfo& t) {
    return ListHolds(t.m_KeywordsEx, hash) || ListHolds(t.m_KeywordsInc, hash);
  });
}

// One matching bound is enough to wake a trigger; its other conditions are left to
// EvaluateTrigger. With CounterAbove 10, a value of 9 does not wake it and 10 does.
std::vector<AchievementTriggerInfo*> Achievements::CollectCounterTriggers(const std::string& name, int32_t value) {
  const uint32_t hash = NameHash(name);
  return CollectUnsatisfied([hash, value](const AchievementTriggerInfo& t) {
    const util::NameIntEntry* above = FindEntry(t.m_CounterAbove, hash);
    const util::NameIntEntry* below = FindEntry(t.m_CounterBelow, hash);
    return (above && above->m_Value <= value) || (below && below->m_Value >= value);
  });
}

// Strict like IsTimerAbove and IsTimerBelow: with TimerAbove 60, a value of 60 does not wake the
// trigger and 61 does. The bounds here and there must change together.
std::vector<AchievementTriggerInfo*> Achievements::CollectTimerTriggers(const std::string& name, int32_t value) {
  const uint32_t hash = NameHash(name);
  return CollectUnsatisfied([hash, value](const AchievementTriggerInfo& t) {
    const util::NameIntEntry* above = FindEntry(t.m_TimerAbove, hash);
    const util::NameIntEntry* below = FindEntry(t.m_TimerBelow, hash);
    return (above && above->m_Value < value) || (below && below->m_Value > value);
  });
}

// Matches the name at any level and keeps satisfied triggers too; EvaluateTrigger sorts out both.
std::vector<AchievementTriggerInfo*> Achievements::CollectAchievementTriggers(const std::string& name) {
  const uint32_t hash = NameHash(name);
  std::vector<AchievementTriggerInfo*> out;
  ForEachTrigger([&](AchievementTriggerInfo* t) {
    if (FindEntry(t->m_Achievement, hash)) out.push_back(t);
  });
  return out;
}

std::vector<AchievementTriggerInfo*> Achievements::CollectTriggersOf(const AchievementInfo* record) {
  std::vector<AchievementTriggerInfo*> out;
  if (!record) return out;
  ForEachTrigger([&](AchievementTriggerInfo* t) {
    if (t->m_Name.m_Hash == record->m_NameHash) out.push_back(t);
  });
  return out;
}

void Achievements::Examine(const std::vector<AchievementTriggerInfo*>& triggers) {
  for (AchievementTriggerInfo* t : triggers) EvaluateTrigger(t);
}

// All conditions must hold, and an empty list counts as met. Returns true only when this call did
// the unlocking.
bool Achievements::EvaluateTrigger(AchievementTriggerInfo* trigger) {
  const std::string& name = trigger->m_Name.m_Name;
  const int32_t count = trigger->m_Name.m_Value;
  if (IsTriggered(name, count)) return false;
  for (const auto& e : trigger->m_Achievement.m_Entries) {
    // The level asked for is the trigger's own, not the number in the entry: a level 2 trigger
    // needs each listed achievement at level 2.
    if (!IsTriggered(e.m_Name, count)) return false;
  }
  for (const auto& e : trigger->m_CounterAbove.m_Entries) {
    if (GetCounter(e.m_Name) < e.m_Value) return false;
  }
  for (const auto& e : trigger->m_CounterBelow.m_Entries) {
    if (GetCounter(e.m_Name) > e.m_Value) return false;
  }
  for (const auto& e : trigger->m_TimerAbove.m_Entries) {
    if (!IsTimerAbove(e.m_Name, static_cast<float>(e.m_Value))) return false;
  }
  for (const auto& e : trigger->m_TimerBelow.m_Entries) {
    if (!IsTimerBelow(e.m_Name, static_cast<float>(e.m_Value))) return false;
  }
  for (const auto& e : trigger->m_KeywordsEx.m_Entries) {
    if (IsKeywordSet(e.m_Name)) return false;
  }
  for (const auto& e : trigger->m_KeywordsInc.m_Entries) {
    if (!IsKeywordSet(e.m_Name)) return false;
  }
  // The unlock comes before the actions. It examines the dependent triggers at once, so they see
  // the counters as they were before the actions below. For a record, the level is already stored
  // when an action wakes this same trigger again, and the first check ends the recursion.
  if (AchievementInfo* record = AchievementData::Instance().Find(name)) UnlockAchievement(record, count);
  else UnlockByName(name);
  for (const auto& e : trigger->m_TriggerIncCounter.m_Entries) IncCounter(e.m_Name);
  for (const auto& e : trigger->m_TriggerDecCounter.m_Entries) DecCounter(e.m_Name);
  for (const auto& e : trigger->m_TriggerSetKeyword.m_Entries) SetKeyword(e.m_Name);
  return true;
}

// The value is stored before the hook and the triggers run, since EvaluateTrigger reads it back
// from the store.
void Achievements::SetKeyword(const std::string& name) {
  m_Keywords.SetValue(name, StateLocal(), 1, false);
  OnKeywordChanged(name, 1);
  Examine(CollectKeywordTriggers(name));
}

void Achievements::ChangeCounter(const std::string& name, int32_t change) {
  // The last argument makes the number a change to add; the result is the counter's new value.
  const int32_t value = m_Counters.SetValue(name, StateLocal(), change, true);
  OnCounterChanged(name, value);
  const auto woken = CollectCounterTriggers(name, value);
  // Must run before Examine: an achievement this change completes is still pending here and would
  // be missing from that list afterwards.
  NotifyCounterAchievements(name, change);
  Examine(woken);
}

void Achievements::IncCounter(const std::string& name) { ChangeCounter(name, 1); }

void Achievements::DecCounter(const std::string& name) { ChangeCounter(name, -1); }

void Achievements::SetCounter(const std::string& name, int32_t value) {
  // Read before the store is overwritten, because the hooks are told the difference: going from 7
  // to 10 reports a change of 3.
  const int32_t old = GetCounter(name);
  m_Counters.SetValue(name, StateLocal(), value, false);
  OnCounterChanged(name, value);
  // Watchers are asked about the value given, even when a negative one was stored as 0.
  const auto woken = CollectCounterTriggers(name, value);
  NotifyCounterAchievements(name, value - old);
  Examine(woken);
}

// Tells the hooks which achievements depend on a counter. A record is listed once per watching
// trigger, so one with three levels on the same counter can appear three times. Triggers without a
// record are left out, and both hooks are called even with empty lists.
void Achievements::NotifyCounterAchievements(const std::string& name, int32_t change) {
  const uint32_t hash = NameHash(name);
  Records pending;
  Records all;
  ForEachTrigger([&](AchievementTriggerInfo* t) {
    if (!FindEntry(t->m_CounterAbove, hash) && !FindEntry(t->m_CounterBelow, hash)) return;
    AchievementInfo* record = AchievementData::Instance().Find(t->m_Name.m_Name);
    if (!record) return;
    all.push_back(record);
    if (!IsTriggered(t->m_Name.m_Name, t->m_Name.m_Value)) pending.push_back(record);
  });
  OnCounterPending(pending, change);
  OnCounterAll(all, change);
}

void Achievements::UnlockAchievement(AchievementInfo* record, int32_t level) {
  if (!record) return;
  if (m_Notifications) {
    m_PendingPopups.push_back(record);
    // Ascending order puts the highest priority last: adding 3 to a queue of 1 and 5 gives 1, 3,
    // 5. The stable sort keeps equal priorities in the order they were queued.
    std::stable_sort(m_PendingPopups.begin(), m_PendingPopups.end(),
                     [](const AchievementInfo* a, const AchievementInfo* b) { return a->m_Priority < b->m_Priority; });
  }
  // Stored before the event and the examination, so that listeners and dependent triggers already
  // find the achievement unlocked. Both happen even when notifications are off and no popup is
  // queued.
  m_AchievementsTriggered.SetValue(record->m_Name, TriggeredLocal(), level, false);
  m_OnUnlocked.Notify(record);
  Examine(CollectAchievementTriggers(record->m_Name));
}

void Achievements::UnlockByName(const std::string& name) {
  m_HiddenAchievementsTriggered.SetValue(name, HiddenLocal(), 1, false);
  Examine(CollectAchievementTriggers(name));
}

// Adds one to the timers per call, whatever time has passed, so the caller sets the pace.
void Achievements::AdvanceTimers() {
  // Only the current profile's running timers count; the global ones stand still.
  for (int32_t i = 0; i < m_ActiveTimers.GetLocalCount(); ++i) {
    Keywords::KEYWORD_DATA* timer = m_ActiveTimers.GetLocalEntry(i);
    if (!timer) break;
    timer->Val += 1;
    // Name and value are copied first because triggers may run arbitrary overrides; the entry
    // pointer is not used after Examine, and the loop asks for the count again.
    const std::string name = timer->Name;
    const int32_t value = timer->Val;
    Examine(CollectTimerTriggers(name, value));
  }
}

bool Achievements::IsVisible(const AchievementInfo* record) {
  if (!record) return false;
  return !record->m_Hidden || IsTriggered(record->m_Name, 1);
}
