#pragma once
// The in-level display over the board: goals, score and stars, turns left,
// the six spell slots, notices and the level's closing displays. One per
// level, made with the board. For now it keeps the values the board hands it
// (score, turns, slots) and shows nothing; its widgets come later.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class KL3Condition;
class KL3Tile;
class KL3Well;
struct KL3LevelInfo;
struct KL3SpellInfo;
namespace wx {
class WXBlock;
}

class KL3WellUIFX {
 public:
  static constexpr int32_t kSpellSlots = 6;
  static constexpr int32_t kNoSlot = -1;
  static constexpr int32_t kMaxGoals = 3;
  // What HitTestArrows finds.
  static constexpr int32_t kHitGoalArrow = 0;
  static constexpr int32_t kHitPlayerArrow = 1;
  static constexpr int32_t kHitNothing = 2;

  // The level info is the board's level's, or null.
  explicit KL3WellUIFX(KL3Well* board);
  KL3WellUIFX(const KL3WellUIFX&) = delete;
  KL3WellUIFX& operator=(const KL3WellUIFX&) = delete;
  ~KL3WellUIFX();

  // ---- goals ----
  // The goals panel keeps the first three; false for the rest and for null.
  bool AddCondition(KL3Condition* condition);
  void RebuildGoals() {}
  void RefreshCondition(KL3Condition* /*condition*/) {}
  void FlyToGoal(const math::Vec2& /*position*/, KL3Condition* /*condition*/) {}
  // The screen position of the goal icon of a block colour; (0, 0) without one.
  math::Vec2 GetGoalIconPosition(uint32_t /*color*/) const { return math::Vec2(0.0f, 0.0f); }

  // ---- score and stars ----
  // Stars for the score strictly above each of the level's three star scores; 0 without level info.
  int32_t GetStarCount() const;
  void AddScore(int32_t points, bool force);
  void AddScorePopup(int32_t score, const math::Vec2& position, const std::string& style, int32_t flags);
  void OnMatch(const std::vector<wx::WXBlock*>& /*blocks*/, bool /*special*/) {}
  void OnTileCleared(KL3Tile* /*tile*/, wx::WXBlock* /*block*/) {}
  void AwardTurnsBonus() {}

  // ---- turns ----
  // Clamped at 0.
  void SetTurnsLeft(int32_t left, int32_t limit, bool animate);
  int32_t GetTurnsLeft() const { return m_TurnsLeft; }

  // ---- notices and closing displays ----
  void ShowOneStarArrow(bool on) { m_OneStarArrowShown = on; }
  void ShowShuffleNotice() {}
  void OnFlyByEnded() {}
  void ShowVictory() {}
  void ShowDefeat() {}
  void ClosePlayOnPopup() {}
  void NotifyPausePanel() {}

  // ---- input ----
  // A popup of the display blocks the board.
  bool IsInputBlocked() const { return false; }
  int32_t HitTestArrows(const math::Vec2& /*point*/) const { return kHitNothing; }
  bool IsOnScreen(const math::Vec2& /*position*/, const math::Vec2& /*size*/) const { return true; }

  // ---- spells ----
  // Drops the armed slot.
  void ClearSelectedSlot() { m_SelectedSlot = kNoSlot; }
  bool HasSelectedSpell() const { return m_SelectedSlot != kNoSlot; }
  KL3SpellInfo* GetSelectedSpell() const;
  void RefreshSpellSlots() { ClearSelectedSlot(); }
  void ShowOutOfRangeHint() {}
  // Drops the armed slot and empties the first slot holding the spell.
  void OnSpellCast(const KL3SpellInfo* spell);

  // ---- frame ----
  void Tick(float dt);
  void RenderArrows(const math::Vec2& /*offset*/, float /*zoom*/) {}

  KL3Well* m_Board;
  const KL3LevelInfo* m_LevelInfo = nullptr;
  std::vector<KL3Condition*> m_Goals;  // not owned
  math::Counter m_GoalsCountdown{-1.0f};
  int32_t m_Score = 0;
  int32_t m_TurnsLeft = 10;
  int32_t m_TurnsTotal = 0;
  bool m_OneStarArrowShown = false;
  std::array<KL3SpellInfo*, kSpellSlots> m_SpellSlots{};
  int32_t m_SelectedSlot = kNoSlot;
};
