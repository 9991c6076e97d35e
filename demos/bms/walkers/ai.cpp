/*
 * Runs the turn cycle shared by the enemies. OnTurnEnd counts down the delay, then starts a walk
 * and marks an action as pending; OnStepDone uses up the remaining steps, calls Act at the end of
 * the stretch, and on a later call starts the countdown again. m_Counting and m_ActPending keep
 * these phases apart, so a turn that ends during a walk starts no second one.
 */
#include "demos/bms/walkers/ai.h"

#include <cstdlib>

#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"

KL3WalkerAI::KL3WalkerAI(wx::WXWell* well) : KL3Walker(well), m_DirIndex(std::rand() % 4) {}

void KL3WalkerAI::SetData(const std::string& data) {
  KL3Walker::SetData(data);
  if (m_Info == nullptr) return;
  m_MaxMove = m_Info->m_MaxMove;
  m_MoveDelayLeft = m_Info->m_MoveDelay;
}

void KL3WalkerAI::OnTurnEnd() {
  // A stun counts down at every turn end, whatever the enemy is doing, so
  // one given while it walks or acts cannot hold it for the rest of the level.
  if (m_Stunned) {
    --m_StunTurns;
    if (m_StunTurns > 0) {
      UpdateStunnedFX();
    } else {
      m_StunTurns = 0;
      m_Stunned = false;
      StopStunnedFX();
    }
    return;
  }
  if (!m_Counting) return;
  // With a delay of 2, two turn ends bring it to 0 and the third starts the move.
  if (m_MoveDelayLeft > 0) {
    --m_MoveDelayLeft;
    return;
  }
  m_MoveDelayLeft = m_Info != nullptr ? m_Info->m_MoveDelay : 1;
  BeginMove();
  // Set whether or not BeginMove found a way, so a boxed-in enemy still has its action due.
  m_ActPending = true;
  m_Counting = false;
}

bool KL3WalkerAI::CanEnemyEnter(int32_t x, int32_t y) const {
  KL3Well* board = GetBoard();
  if (board == nullptr) return false;
  const KL3Tile* tile = board->m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole()) return false;
  const auto* block = static_cast<const KL3Block*>(board->GetBlock(x, y));
  if (block == nullptr) return false;
  // A spider nest may be entered even if it is a bottleneck or not walkable, so this test comes
  // before the general one.
  if (block->GetBaseType().m_Name == "NestSpider") return true;
  return !block->IsBottleneck() && block->CanWalk();
}

bool KL3WalkerAI::ChooseStretch() {
  // Starts with the current heading, so an enemy keeps going straight while it can. After four
  // blocked tries the heading is back where it began.
  for (int32_t tries = 0; tries < 4; ++tries) {
    const int32_t dx = kDirections[m_DirIndex][0];
    const int32_t dy = kDirections[m_DirIndex][1];
    if (CanEnemyEnter(m_X + dx, m_Y + dy)) {
      m_DX = dx;
      m_DY = dy;
      int32_t run = 1;
      while (run < m_MaxMove && CanEnemyEnter(m_X + dx * (run + 1), m_Y + dy * (run + 1))) ++run;
      // The first step is the one BeginMove starts, so just the rest are counted: with m_MaxMove 3
      // and two free cells ahead, run is 2 and one step is left.
      m_StepsLeft = run - 1;
      return true;
    }
    m_DirIndex = (m_DirIndex + 1) % 4;
  }
  m_DX = m_DY = 0;
  return false;
}

void KL3WalkerAI::BeginMove() {
  if (m_Health <= 0.0f || m_AnimName == "die" || m_AnimName == "gethit" || !m_CanWander) return;
  ChooseStretch();
  Advance();
  PlayWalkAnimation();
}

bool KL3WalkerAI::OnStepDone() {
  // A stun stops the cycle here without touching the steps left or the pending action.
  if (m_StunTurns >= 1) {
    PlayAnimation("stunned");
    return false;
  }
  if (m_StepsLeft > 0) {
    --m_StepsLeft;
    OnWalkStep();
    return true;
  }
  m_DX = m_DY = 0;
  if (!m_ActPending) {
    OnRearm(!m_Counting);
    m_Counting = true;
    return true;
  }
  m_ActPending = false;
  OnWalkStep();
  Act();
  // These animations may have been started by Act, and idle would cut them short.
  if (m_AnimName != "magic" && m_AnimName != "popin" && m_AnimName != "popout") PlayAnimation("idle");
  return false;
}

void KL3WalkerAI::Stun() {
  const int32_t length = m_Info != nullptr ? m_Info->m_StunDuration : 0;
  if (length <= 0) return;
  const KL3Well* board = GetBoard();
  // The turn end of the move being resolved takes one off at once.
  if (board != nullptr && board->m_ResolvingMove) {
    // For a duration of 2 this stores 3, and the turn end of the current move brings it back to 2
    // and updates the effect. A new stun replaces the count instead of adding to it.
    m_StunTurns = length + 1;
  } else {
    m_StunTurns = length;
    UpdateStunnedFX();
  }
  if (!m_Stunned) {
    Stop();
    PlayAnimation("stunned");
  }
  m_Stunned = true;
}

int32_t KL3WalkerAI::KillScore() const {
  const KL3ScoringInfo* scoring = KL3ScoringData::Instance().FindByID(KL3ScoringData::kRecordKey);
  const KL3ScoringInfo defaults;
  const KL3ScoringInfo& s = scoring != nullptr ? *scoring : defaults;
  return eWalkerKind::IsBoss(GetKind()) ? s.m_BossDefeat : s.m_CritterDestroyed;
}

void KL3WalkerAI::Die() {
  m_Stunned = false;
  StopStunnedFX();
  KL3Walker::Die();
  KL3Well* board = GetBoard();
  if (board == nullptr || board->GetDisplay() == nullptr) return;
  // From board to screen: a position of 300 with scroll 100 and zoom 0.5 lands at 100.
  const math::Vec2 screen = (GetWorldPosition() - board->GetScrollOffset()) * board->GetZoom();
  board->GetDisplay()->AddScorePopup(KillScore(), screen, "critter", 0);
}
