#pragma once
// The base of the enemies: after every move of the player it counts down its
// move delay, then walks a straight stretch, turning clockwise when blocked,
// and performs its kind's action at the stretch's end. A stunned enemy skips
// its turns; a killed one scores.

#include <cstdint>
#include <string>

#include "demos/bms/board/walker.h"

class KL3WalkerAI : public KL3Walker {
 public:
  // Up, right, down, left: turning clockwise is one on.
  static constexpr int32_t kDirections[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

  explicit KL3WalkerAI(wx::WXWell* well);

  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void SetData(const std::string& data) override;
  void Stun() override;
  bool IsEnemy() const override { return true; }
  void OnTurnEnd() override;
  void Die() override;
  bool OnStepDone() override;

  virtual void Act() = 0;
  virtual void OnRearm(bool /*hadActed*/) {}
  virtual void BeginMove();
  virtual void OnWalkStep() {}

  // Whether an enemy may step onto the cell.
  bool CanEnemyEnter(int32_t x, int32_t y) const;
  // The score a kill of this kind is worth.
  int32_t KillScore() const;

  bool m_ActPending = false;
  int32_t m_StepsLeft = 0;
  bool m_Counting = true;
  int32_t m_DirIndex = 0;
  int32_t m_MaxMove = 1;
  int32_t m_MoveDelayLeft = 0;
  bool m_Stunned = false;
  bool m_CanWander = true;

 protected:
  // Picks the heading and the stretch; false when boxed in.
  bool ChooseStretch();
};
