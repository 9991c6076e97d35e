#pragma once
// What the board, its walkers and the tutorial ask of the in-level display
// (KL3WellUIFX implements it), so that the rules reach the screen above them
// without including it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class KL3Condition;
class KL3Tile;
class KL3Well;
struct KL3SpellInfo;
namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui
namespace wx {
class WXBlock;
}

// One of the six slots along the bottom: a spell of the level's choice that
// matches of its colour charge until it can be cast.
struct KL3SpellSlot {
  static constexpr uint32_t kAnyColor = 27;  // until a spell sets it
  bool m_Disabled = false;  // the tutorial's: no clicks, no refills
  ui::UIProgress* m_Button = nullptr;
  ui::UIWidget* m_Icon = nullptr;
  ui::UIWidget* m_EmptyFrame = nullptr;
  ui::UIWidget* m_ChargeVideo = nullptr;
  ui::UIWidget* m_FullVideo = nullptr;
  KL3SpellInfo* m_Spell = nullptr;
  uint32_t m_Color = kAnyColor;
  float m_ShownCharge = 0.0f;  // the meter, catching up with the charge
  math::Counter m_ChargeVideoTimer{2.0f};
  float m_Charge = 0.0f;  // 0 to the spell's cost
};

class KL3WellDisplay {
 public:
  static constexpr int32_t kSpellSlots = 6;
  static constexpr int32_t kNoSlot = -1;
  // What HitTestArrows finds.
  static constexpr int32_t kHitGoalArrow = 0;
  static constexpr int32_t kHitPlayerArrow = 1;
  static constexpr int32_t kHitNothing = 2;

  // The board's display, made by the screens' port.
  static std::unique_ptr<KL3WellDisplay> Create(KL3Well* board);
  // A dialog that blocks the screen (a modal popup) is open.
  static bool IsDialogOpen();

  virtual ~KL3WellDisplay() = default;

  // ---- goals ----
  virtual bool AddCondition(KL3Condition* condition) = 0;
  virtual void RebuildGoals() = 0;
  virtual void RefreshCondition(KL3Condition* condition) = 0;
  virtual void FlyToGoal(const math::Vec2& position, KL3Condition* condition) = 0;
  virtual bool GetFreeArea(math::Vec2* areaMin, math::Vec2* areaMax) const = 0;

  // ---- score, stars and turns ----
  virtual int32_t GetStarCount() const = 0;
  virtual int32_t GetScore() const = 0;
  virtual void OnMatch(const std::vector<wx::WXBlock*>& blocks, bool special) = 0;
  virtual void OnTileCleared(KL3Tile* tile, wx::WXBlock* block) = 0;
  virtual void AddScore(int32_t points, bool force) = 0;
  virtual void AddScorePopup(int32_t score, const math::Vec2& position, const std::string& style, int32_t flags) = 0;
  virtual void AwardTurnsBonus() = 0;
  virtual void SetTurnsLeft(int32_t left, int32_t total, bool pulse) = 0;
  virtual int32_t GetTurnsLeft() const = 0;

  // ---- notices and the level's end ----
  virtual void ShowOneStarArrow(bool on) = 0;
  virtual void ShowShuffleNotice() = 0;
  virtual void OnFlyByEnded() = 0;
  virtual void ShowVictory() = 0;
  virtual void ShowDefeat() = 0;
  virtual bool HoldLossForMoreTurns() = 0;
  virtual void ClosePlayOnPopup() = 0;
  virtual void RestartResultTimer() = 0;

  // ---- input, arrows and the minimap ----
  virtual bool IsInputBlocked() const = 0;
  virtual int32_t HitTestArrows(const math::Vec2& point) const = 0;
  virtual bool IsOnScreen(const math::Vec2& position, const math::Vec2& size) const = 0;
  virtual void OpenMinimap() = 0;
  virtual size_t GetPopupCount() const = 0;

  // ---- spells ----
  virtual bool HasSelectedSpell() const = 0;
  virtual bool IsSelectedSpellCharged() const = 0;
  virtual void RefreshSpellSlots() = 0;
  virtual void ShowOutOfRangeHint() = 0;
  virtual void OnSpellCast(const KL3SpellInfo* spell) = 0;
  virtual void RefillSpellByName(const std::string& name) = 0;
  virtual void DisableSlotsExcept(const std::string& name) = 0;
  virtual void ClearSlotDisabling() = 0;
  virtual int32_t FindSpellSlot(const std::string& name) const = 0;
  virtual bool GetSpellSlotPosition(const wx::WXBlock* block, math::Vec2* position) const = 0;
  virtual const KL3SpellSlot& GetSpellSlot(int32_t slot) const = 0;

  // ---- frame ----
  virtual void Tick(float dt) = 0;
  virtual void RenderArrows(const math::Vec2& offset, float zoom) = 0;
  virtual ui::UIWidget* GetRoot() const = 0;
};
