/*
 * Turns game events into achievement counters and keywords, and queues messages about levels,
 * scores and unlocks on the current save. Counter events pass a progress gate first, whereas
 * region, first-play and level-completion records are kept from the start. The base class does the
 * unlocking itself; this class adds a notice, a tracker report and a message to it, and takes the
 * unlock popup down after a set time.
 */
#include "demos/bms/save/achievements.h"

#include <algorithm>
#include <cctype>

#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

KL3Achievements::KL3Achievements() = default;

KL3Achievements::~KL3Achievements() = default;

// The gate is inclusive: reaching UNLOCK_ACH_LEVEL exactly is enough. Events before that are
// dropped, not stored for later.
bool KL3Achievements::IsCounting() {
  return KL3Utils::GetProgressLevel() >= KL3Utils::GetConstantInt(&KL3GameConstants::UNLOCK_ACH_LEVEL);
}

void KL3Achievements::Raise(const char* counter) {
  if (IsCounting()) IncCounter(counter);
}

// Keeps a record high instead of a sum: with 5 stored, a 4 or another 5 changes nothing and a 7
// stores 7.
void KL3Achievements::Raise(const char* counter, int32_t atLeast) {
  if (IsCounting() && atLeast > GetCounter(counter)) SetCounter(counter, atLeast);
}

void KL3Achievements::CountMaxMatchLength(int32_t length) { Raise("max_match_length", length); }
void KL3Achievements::CountMatch() { Raise("match_count"); }
void KL3Achievements::CountSlashTokenUsed() { Raise("slash_token_used"); }
void KL3Achievements::CountBombTokenUsed() { Raise("bomb_token_used"); }
void KL3Achievements::CountWildTokenUsed() { Raise("wild_token_used"); }
void KL3Achievements::CountComboSlashBomb() { Raise("combo_slash_bomb"); }
void KL3Achievements::CountComboSlashWild() { Raise("combo_slash_wild"); }
void KL3Achievements::CountComboSlashSlash() { Raise("combo_slash_slash"); }
void KL3Achievements::CountComboBombBomb() { Raise("combo_bomb_bomb"); }
void KL3Achievements::CountComboBombWild() { Raise("combo_bomb_wild"); }
void KL3Achievements::CountComboWildWild() { Raise("combo_wild_wild"); }
void KL3Achievements::CountCritterKilled() { Raise("killed_critter_count"); }
void KL3Achievements::CountCritterCaught() { Raise("critters"); }
void KL3Achievements::CountWizardBossKilled() { Raise("killed_wizard_boss_count"); }
void KL3Achievements::CountImpBossKilled() { Raise("killed_imp_boss_count"); }
void KL3Achievements::CountSpiderBossKilled() { Raise("killed_spider_boss_count"); }
void KL3Achievements::CountOozeBossKilled() { Raise("killed_ooze_boss_count"); }
void KL3Achievements::CountYetiBossKilled() { Raise("killed_yeti_boss_count"); }
void KL3Achievements::CountRaceWon() { Raise("race_won_count"); }
void KL3Achievements::CountMaxScore(int32_t score) { Raise("max_score", score); }

// Adds up across calls, unlike CountMaxScore: 1200 stored and 300 more gives 1500. Zero points
// skip the write.
void KL3Achievements::CountTotalScore(int32_t points) {
  if (IsCounting() && points != 0) SetCounter("total_score", GetCounter("total_score") + points);
}

void KL3Achievements::CountSpellUsed(const std::string& spell) {
  if (!IsCounting()) return;
  std::string name = spell;
  // Lower case makes every spelling share one counter, so "Fire" and "fire" both raise
  // "spell_fire_used". The unsigned char parameter matters because tolower is undefined for
  // negative values other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  IncCounter("spell_" + name + "_used");
}

// Gives null when there is no achievements object or it is of another type, so callers must check.
KL3Achievements* KL3Achievements::Get() { return dynamic_cast<KL3Achievements*>(KL3Utils::GetAchievements()); }

void KL3Achievements::OnRegionUnlocked(const std::string& region) {
  const std::string keyword = "region_unlocked_" + region;
  if (!IsKeywordSet(keyword)) SetKeyword(keyword);
}

void KL3Achievements::OnLevelStarted() {
  if (!IsKeywordSet("played")) SetKeyword("played");
}

// The keyword makes each level count once: the first win of level 12 sets "lvl_12_complete" and
// raises the unique-level counter, and a replay only queues the messages. A level of 0 or below
// skips the keyword and counter but still queues both messages.
void KL3Achievements::OnLevelComplete(int32_t level, int32_t /*unused*/, int32_t score) {
  if (level > 0) {
    const std::string keyword = util::Format("lvl_%d_complete", level);
    if (!IsKeywordSet(keyword)) {
      SetKeyword(keyword);
      IncCounter(kUniqueLevels);
    }
  }
  QueueMessage(0, "level", std::string(), level, "score", score);
  // The won-level report carries the score it is named after.
  QueueMessage(3, "score", std::string(), score, nullptr, 0);
}

// The value under the first name is the text if there is one, otherwise the number, so an empty
// text is sent as a number. A null second name leaves the second value out. Without a current save
// the message is dropped before anything is allocated.
void KL3Achievements::QueueMessage(int32_t type, const char* name, const std::string& text, int32_t number,
                                   const char* secondName, int32_t second) {
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  auto* message = new MessageData;
  message->Type = type;
  if (!text.empty()) message->Set.SetString(name, text, true);
  else message->Set.SetInt(name, number, true);
  if (secondName) message->Set.SetInt(secondName, second, true);
  save->AddMessage(message);
  save->MarkDirty();
}

void KL3Achievements::UnlockAchievement(AchievementInfo* record, int32_t level) {
  // The base runs first, even for a null record, so the level looked up below is read after its
  // work is done.
  Achievements::UnlockAchievement(record, level);
  if (!record) return;
  if (KL3NotificationManager* notices = Notices()) {
    std::string suffix;
    // One suffix picks the icon, header and body alike, which keeps the three on the same
    // achievement level.
    GetLevelSuffix(suffix, GetUnlockLevel(record, nullptr), record);
    KL3NotificationDesc desc(KL3NotificationDesc::kAchievement);
    // An icon with locked and unlocked variants names its unlocked picture.
    desc.m_Icon = IconImage(record, suffix, true, false);
    desc.m_HeaderKey = record->m_Header + suffix;
    desc.m_BodyKey = record->m_Body + suffix;
    notices->Queue(desc);
  }
  if (KL3EventTracker* tracker = KL3Utils::GetEventTracker()) tracker->ReportAchievement(record, nullptr, 0);
  QueueMessage(2, "achievement", record->m_Name, 0, nullptr, 0);
}

KL3NotificationManager* KL3Achievements::Notices() { return KL3Utils::GetNotificationManager(); }

void KL3Achievements::ShowUnlockPopup() {
  Achievements::ShowUnlockPopup();
  if (m_UnlockPopup) m_UnlockPopup->m_Modal = false;
  m_PopupTimer.m_Duration = KL3Utils::GetConstant(&KL3GameConstants::ACHIEVEMENT_POPUP_SHOWTIME);
  // Each showing restarts the countdown from the full duration, so a popup shown later does not
  // inherit time already used up.
  m_PopupTimer.m_Remaining = m_PopupTimer.m_Duration;
}

void KL3Achievements::Tick(float dt) {
  Achievements::Tick(dt);
  m_PopupTimer.Tick(dt);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The order of these tests matters: the manager must confirm it still holds the popup before the
  // pointer is followed to its root. The visibility test keeps an already hidden popup from being
  // hidden again on every tick.
  if (m_UnlockPopup && popups.Contains(m_UnlockPopup) && m_UnlockPopup->m_Root && m_PopupTimer.HasElapsed() &&
      m_UnlockPopup->m_Root->IsVisible()) {
    popups.HidePopup(m_UnlockPopup->m_Name, 0, 0, false);
  }
}
