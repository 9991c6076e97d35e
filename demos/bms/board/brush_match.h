#pragma once
// The player's swap: the block pressed and the neighbour the drag points at
// trade places in a short animation; a swap that makes no match, or comes
// with no turns left, trades back.

#include <cstdint>
#include <string>

#include "engine/math/counter.h"
#include "engine/wx/wx_game_brush.h"

class KL3Block;
class KL3Well;

class KL3BrushMatch : public wx::WXGameBrush {
 public:
  static constexpr int32_t kKind = 1;

  KL3BrushMatch(KL3Well* well, int32_t pointerId);
  ~KL3BrushMatch() override;

  void Start(const math::Vec2& position) override;
  void Move(const math::Vec2& position) override;
  void End(const math::Vec2& position) override;
  int32_t GetKind() const override { return kKind; }
  void RenderUnder(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  std::string GetCursorName() const override { return "pointer_swap"; }
  // Once the drag has picked its neighbour the swap is the player's, wherever
  // the pointer is let go: a panel over the board (the spell bar) calls off
  // only a press that has not picked one.
  bool CancelOnReleaseOverUI() const override { return m_pTo == nullptr; }
  void OnBlockGone(const wx::WXBlock* block) override;

  // False, logged, for a block the swap may not take.
  bool CanSelect(KL3Block* block) const;
  bool StillOnBoard(const KL3Block* block) const;
  // The board's move once the two blocks have traded cells; false when nothing matched.
  bool TryMatch();
  // How far the animation has come, 0 to 1 (back towards 0 while swapping back).
  float GetSwapProgress() const;
  // The upward offset of both blocks at this point of a swap; 0 for a vertical one.
  float GetLift() const;

 private:
  // Hands both blocks back to the board's drawing and forgets them.
  void ReleaseBlocks();
  void Finish();

 public:

  KL3Well* m_Board;
  KL3Block* m_Source = nullptr;
  KL3Block* m_pTo = nullptr;
  bool m_UpdateDrag = true;
  math::Counter m_SwapTimer;
  bool m_SwappingBack = false;
  // The wait for a second block has been logged.
  bool m_WaitLogged = false;
};
