/*
 * Holds the numbers and slots that the board reports during a level and derives the star count
 * from them. The level record is looked up once, in the constructor, so the board's level ID must
 * be set by then. Score popups end in the same running score as AddScore.
 */
#include "demos/bms/kl3_well_uifx.h"

#include <algorithm>

#include "demos/bms/kl3_level_data.h"
#include "demos/bms/kl3_well.h"

KL3WellUIFX::KL3WellUIFX(KL3Well* board) : m_Board(board) {
  if (m_Board != nullptr) m_LevelInfo = KL3LevelData::Instance().FindByID(m_Board->m_LevelID);
}

KL3WellUIFX::~KL3WellUIFX() = default;

bool KL3WellUIFX::AddCondition(KL3Condition* condition) {
  if (condition == nullptr || static_cast<int32_t>(m_Goals.size()) >= kMaxGoals) return false;
  m_Goals.push_back(condition);
  return true;
}

int32_t KL3WellUIFX::GetStarCount() const {
  if (m_LevelInfo == nullptr) return 0;
  // Tested from the highest down, so the first hit is the answer. With star scores 100, 200 and
  // 300, a score of 300 gives 2 stars and 301 gives 3.
  if (m_Score > m_LevelInfo->m_Score3Star) return 3;
  if (m_Score > m_LevelInfo->m_Score2Star) return 2;
  return m_Score > m_LevelInfo->m_Score1Star ? 1 : 0;
}

void KL3WellUIFX::AddScore(int32_t points, bool /*force*/) { m_Score += points; }

void KL3WellUIFX::AddScorePopup(int32_t score, const math::Vec2& /*position*/, const std::string& /*style*/,
                                int32_t /*flags*/) {
  AddScore(score, false);
}

void KL3WellUIFX::SetTurnsLeft(int32_t left, int32_t limit, bool /*animate*/) {
  m_TurnsLeft = std::max(left, 0);
  m_TurnsTotal = limit;
}

KL3SpellInfo* KL3WellUIFX::GetSelectedSpell() const {
  // Null also for an armed slot that is empty, so HasSelectedSpell can be true while this returns
  // null.
  return m_SelectedSlot >= 0 && m_SelectedSlot < kSpellSlots ? m_SpellSlots[static_cast<size_t>(m_SelectedSlot)]
                                                               : nullptr;
}

void KL3WellUIFX::OnSpellCast(const KL3SpellInfo* spell) {
  ClearSelectedSlot();
  if (spell == nullptr) return;
  const auto slot = std::find(m_SpellSlots.begin(), m_SpellSlots.end(), spell);
  if (slot != m_SpellSlots.end()) *slot = nullptr;
}

void KL3WellUIFX::Tick(float dt) {
  if (m_GoalsCountdown.HasElapsed()) return;
  m_GoalsCountdown.Step(dt);
}
