// The display side of the achievements: level suffixes, icon variants and
// progress texts, the unlock popup and the achievements screen.
#include <algorithm>
#include <set>

#include "engine/app/achievements.h"
#include "engine/util/string_utils.h"

int32_t Achievements::GetUnlockLevel(const AchievementInfo* record, std::string* suffix) {
  const bool local = TriggeredLocal();
  const int32_t level = record ? m_AchievementsTriggered.GetValue(record->m_Name, local, !local) : 0;
  if (suffix) GetLevelSuffix(*suffix, level, record);
  return level;
}

void Achievements::GetLevelSuffix(std::string& out, int32_t level, const AchievementInfo* /*record*/) {
  out = level <= 1 ? std::string() : util::Format("_%.d", level);
}

std::string Achievements::IconImage(const AchievementInfo* record, const std::string& suffix, bool unlocked,
                                    bool entry) {
  if (!record) return {};
  std::string base;
  std::string inner;
  util::SplitBracket(record->m_Icon, base, inner, '[', ']');
  if (!inner.empty()) {
    std::vector<std::string> variants;
    util::Tokenize(variants, inner, "|", false, "");
    const size_t pick = unlocked ? 1 : 0;
    return base + suffix + (pick < variants.size() ? variants[pick] : std::string());
  }
  if (entry && !unlocked && suffix.empty() && UseLockedIcon()) return record->m_Icon + "_locked";
  return record->m_Icon + suffix;
}

std::string Achievements::FormatProgress(const AchievementInfo* /*record*/, const AchievementTriggerInfo* /*trigger*/,
                                         int32_t current, int32_t maximum, bool /*perCounter*/) {
  if (maximum < 1) return {};
  if (ClampProgress()) current = std::clamp(current, 0, maximum);
  return util::FormatIntForLanguage(current) + "/" + util::FormatIntForLanguage(maximum) + " ";
}

void Achievements::GetProgress(std::string& out, const AchievementInfo* record, float* fraction) {
  out.clear();
  int64_t sum = 0;
  int32_t maximum = 0;
  std::set<uint32_t> counted;
  for (AchievementTriggerInfo* trigger : CollectTriggersOf(record)) {
    for (const util::NameIntEntry& e : trigger->m_CounterAbove.m_Entries) {
      const int32_t current = GetCounter(e.m_Name);
      const int32_t threshold = e.m_Value + (ProgressAddsOne(record) ? 1 : 0);
      // A counter that several triggers watch counts once towards the sum.
      if (counted.insert(e.m_Hash).second) sum += current;
      maximum = std::max(maximum, threshold);
      if (!CombinedProgress() && threshold > 0) out += FormatProgress(record, trigger, current, threshold, true);
    }
  }
  const int32_t total = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  if (CombinedProgress()) out = FormatProgress(record, nullptr, total, maximum, false);
  if (!fraction) return;
  if (total > 0 && total >= maximum) *fraction = 1.0f;
  else if (maximum <= 0) *fraction = -1.0f;  // nothing to count: a bar hides
  else *fraction = static_cast<float>(total) / static_cast<float>(maximum);
}

// The popup and the screen need the popup manager; until it registers popups
// there is nothing to show.
void Achievements::CreatePopup() {}
AchievementInfo* Achievements::ShowNextUnlock() { return nullptr; }
void Achievements::FillAchievementWidgets(const AchievementInfo* /*record*/) {}
void Achievements::ShowUnlockPopup() {}
void Achievements::OpenScreen() {}
void Achievements::RefreshRows() {}
void Achievements::FillAchievementEntry(AchievementRow& row, AchievementInfo* record) { row.m_Achievement = record; }
