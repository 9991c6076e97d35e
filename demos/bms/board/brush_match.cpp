/*
 * Carries one swap from press to result. Start takes the source block, Move picks the neighbour
 * and lets special tokens pair up, and Tick runs the animation, trades the blocks in the grid and
 * asks TryMatch whether the move counts. If it does not, the grid is restored at once and the same
 * timer plays the way back. End only stops the drag, so a swap that has its target plays on. Once
 * a source is held, endings go through Finish, which releases the blocks before marking the brush
 * done.
 */
#include "demos/bms/board/brush_match.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/base/coord.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/util/logger.h"

namespace {

constexpr float kLiftHeight = 10.0f / KL3Coord::kReferenceWidth;

}  // namespace

KL3BrushMatch::KL3BrushMatch(KL3Well* well, int32_t pointerId)
    : wx::WXGameBrush(well, pointerId),
      m_Board(well),
      m_SwapTimer(KL3Utils::GetConstant(&KL3GameConstants::SWAP_SPEED)) {
  KL3_LOG(MSG_COMMENT, "KL3BrushMatch::KL3BrushMatch Create");
}

KL3BrushMatch::~KL3BrushMatch() {
  KL3_LOG(MSG_COMMENT, "KL3BrushMatch::~KL3BrushMatch Destroy");
  // A brush destroyed in the middle of a swap must still return its blocks, or they would keep
  // their swap flags and stay out of the board's drawing.
  ReleaseBlocks();
}

void KL3BrushMatch::ReleaseBlocks() {
  // The partners only mean something while this swap is open; a resolved or
  // undone swap must leave no block pointing at another.
  for (KL3Block* block : {m_Source, m_pTo}) {
    if (block == nullptr) continue;
    block->m_DrawnByBoard = true;
    block->m_SpecialPartner = nullptr;
  }
  if (m_Source != nullptr) m_Source->m_IsSwapSource = false;
  if (m_pTo != nullptr) m_pTo->m_IsSwapTarget = false;
  m_Source = nullptr;
  m_pTo = nullptr;
}

void KL3BrushMatch::Finish() {
  ReleaseBlocks();
  SetDone();
}

void KL3BrushMatch::OnBlockGone(const wx::WXBlock* block) {
  const bool source = block == static_cast<const wx::WXBlock*>(m_Source);
  const bool target = block == static_cast<const wx::WXBlock*>(m_pTo);
  if (!source && !target) return;
  // The swap is over: the gone block is never touched again, its partner is let go.
  if (source) m_Source = nullptr;
  if (target) m_pTo = nullptr;
  Finish();
}

bool KL3BrushMatch::StillOnBoard(const KL3Block* block) const {
  // The second test catches a live block whose recorded cell is now held by another block or by
  // none.
  return !block->IsDyingOrDead() && m_Board->GetBlock(block->m_TargetCell[0], block->m_TargetCell[1]) == block;
}

void KL3BrushMatch::Start(const math::Vec2& position) {
  if (m_IsDone) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Start IsDone");
    return;
  }
  auto* block = static_cast<KL3Block*>(m_Board->GetBlockAtPos(position));
  if (block == nullptr || !block->CanMove()) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Start Block is not selectable");
    // No block has been taken yet, so there is nothing to release and Finish is not needed.
    SetDone();
    return;
  }
  m_Source = block;
  m_Source->Select();
  m_Source->m_IsSwapSource = true;
}

bool KL3BrushMatch::CanSelect(KL3Block* block) const {
  const char* refusal = nullptr;
  // The null test has to stay first, since the later branches read the block.
  if (block == nullptr) {
    refusal = "No target block";
  } else if (m_Source == nullptr) {
    refusal = "No source block";
  } else if (block == m_Source) {
    refusal = "Target is same to source";
  } else if (!block->CanMove()) {
    refusal = "Cant select";
  } else if (const KL3Tile* tile = m_Board->m_Tiles.GetTile(block->m_TargetCell[0], block->m_TargetCell[1]);
             tile != nullptr && tile->HasWeb()) {
    refusal = "Webbed";
  }
  if (refusal == nullptr) return true;
  KL3_LOG(MSG_COMMENT, "KL3BrushMatch::CanSelect ", refusal);
  return false;
}

void KL3BrushMatch::Move(const math::Vec2& position) {
  if (m_IsDone || m_pTo != nullptr) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Move !CanAct");
    return;
  }
  // The source can be cleared by something else while the player is still dragging.
  if (m_Source == nullptr || m_Source->IsDyingOrDead()) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Move no source block");
    Finish();
    return;
  }
  const KL3Tile* tile = m_Board->m_Tiles.GetTileAtPos(position);
  if (tile == nullptr || tile->IsHole()) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Move no current tile");
    Finish();
    return;
  }
  const int32_t sx = m_Source->m_TargetCell[0], sy = m_Source->m_TargetCell[1];
  const int32_t tx = tile->m_X, ty = tile->m_Y;
  // Still over the source's own cell, so the drag stays open and a later Move can pick the
  // neighbour.
  if (tx == sx && ty == sy) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Move no target");
    return;
  }
  // A diagonal drag takes the horizontal neighbour.
  int32_t nx = sx, ny = sy;
  // The target is one step away however far the pointer went: from (3, 3) a pointer over (5, 4)
  // gives (4, 3).
  if (tx != sx)
    nx += tx < sx ? -1 : 1;
  else
    ny += ty < sy ? -1 : 1;
  auto* target = static_cast<KL3Block*>(m_Board->GetBlock(nx, ny));
  if (!CanSelect(target) || !m_UpdateDrag) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Move cant select target");
    Finish();
    return;
  }
  m_Board->RestartHints();
  m_pTo = target;
  m_pTo->Select();
  m_pTo->m_DrawnByBoard = false;
  m_pTo->m_IsSwapTarget = true;
  // Both blocks are already set as source and target, and the source is asked first. Of two
  // special tokens only one ends up holding the other, and the link lasts until ReleaseBlocks
  // clears it.
  m_Source->OnSpecialActivate(m_pTo);
  m_pTo->OnSpecialActivate(m_Source);
}

void KL3BrushMatch::End(const math::Vec2& /*position*/) {
  if (m_IsDone) return;
  KL3_LOG(MSG_COMMENT, "KL3BrushMatch::End");
  m_UpdateDrag = false;
}

void KL3BrushMatch::Tick(float dt) {
  if (m_IsDone) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Tick m_IsDone");
    return;
  }
  // The pointer was released before a neighbour was picked, so the press ends without a swap.
  if (!m_UpdateDrag && m_pTo == nullptr) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Tick !m_UpdateDrag && !m_pTo");
    Finish();
    return;
  }
  if (m_Source == nullptr || m_pTo == nullptr) {
    // Every frame the drag has not reached a neighbour: said once per drag.
    if (!m_WaitLogged) KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Tick null block");
    m_WaitLogged = true;
    return;
  }
  // RenderUnder draws both blocks while the swap is open, so the board must leave them out.
  m_Source->m_DrawnByBoard = false;
  m_pTo->m_DrawnByBoard = false;
  m_SwapTimer.Step(dt);
  if (!m_SwapTimer.HasElapsed()) return;
  // The grid was put back when the way back began, so only the animation was left to finish.
  if (m_SwappingBack) {
    Finish();
    return;
  }
  // A clear elsewhere (a cascade, a special token) can take a block while it
  // is shown swapping; trading it in the grid then would move a live block
  // into a cell it does not know it holds, and the board would never refill it.
  if (!StillOnBoard(m_Source) || !StillOnBoard(m_pTo)) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::Tick a swapped block is gone");
    Finish();
    return;
  }
  // The trade comes before TryMatch because matches are sought with both blocks in their new
  // cells. On failure it is undone within the same tick, so RenderUnder keeps seeing the original
  // cells in both directions of the animation.
  m_Board->SwapBlocks(m_Source, m_pTo);
  if (TryMatch()) {
    Finish();
    return;
  }
  m_Board->SwapBlocks(m_Source, m_pTo);
  m_SwapTimer.m_Remaining = m_SwapTimer.m_Duration;
  m_SwappingBack = true;
}

bool KL3BrushMatch::TryMatch() {
  // State and turns are checked only after the forward animation, so a refused move is still shown
  // going out and coming back.
  if (m_Board->GetGameState() != eWellState::Play) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::TryMatch TryMatch invalid state");
    return false;
  }
  if (m_Board->GetTurnsLeft() <= 0) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::TryMatch TryMatch no turns");
    return false;
  }
  KL3MatchSet set;
  // Either block can complete a match in its new cell; both searches fill one set, so the move is
  // one clear and costs one turn.
  m_Board->CollectMatchesAt(set, m_Source);
  m_Board->CollectMatchesAt(set, m_pTo);
  if (set.Empty()) {
    KL3_LOG(MSG_COMMENT, "KL3BrushMatch::TryMatch TryMatch empty set");
    return false;
  }
  KL3_LOG(MSG_COMMENT, "KL3BrushMatch::TryMatch match success");
  // The flag spans the clear, the match report and the end of the turn. The clear may remove the
  // swapped blocks, so nothing after it in this method uses them.
  m_Board->m_ResolvingMove = true;
  m_Board->ClearMatches(set, 0);
  m_Board->OnMatch(set);
  m_Board->EndTurn();
  m_Board->m_ResolvingMove = false;
  return true;
}

float KL3BrushMatch::GetSwapProgress() const {
  // A duration of zero counts as finished, which avoids a division by zero. With duration 0.2 and
  // 0.05 remaining, progress is 0.75, or 0.25 while swapping back.
  const float t = std::clamp(m_SwapTimer.m_Duration > 0.0f ? 1.0f - m_SwapTimer.m_Remaining / m_SwapTimer.m_Duration
                                                            : 1.0f,
                             0.0f, 1.0f);
  return m_SwappingBack ? 1.0f - t : t;
}

float KL3BrushMatch::GetLift() const {
  // Equal columns mean a vertical swap, which gets no lift.
  if (m_Source == nullptr || m_pTo == nullptr || m_Source->m_TargetCell[0] == m_pTo->m_TargetCell[0]) return 0.0f;
  // Half a sine wave: no offset at the start, the full height at progress 0.5 and almost none at
  // the end.
  return -std::sin(GetSwapProgress() * 3.14f) * kLiftHeight;
}

void KL3BrushMatch::RenderUnder(const math::Vec2& camera, float zoom) {
  if (m_Source == nullptr || m_pTo == nullptr) return;
  const float t = GetSwapProgress();
  const math::Vec2 lift(0.0f, GetLift());
  const math::Vec2 from = m_Board->GetCellPosition(m_Source->m_TargetCell[0], m_Source->m_TargetCell[1]);
  const math::Vec2 to = m_Board->GetCellPosition(m_pTo->m_TargetCell[0], m_pTo->m_TargetCell[1]);
  // The blocks slide in opposite directions between the two cells, each with the same lift; the
  // camera is subtracted before zooming, so the lift scales along with the board.
  m_Source->Render((from + (to - from) * t + lift - camera) * zoom, zoom);
  m_pTo->Render((to + (from - to) * t + lift - camera) * zoom, zoom);
}
