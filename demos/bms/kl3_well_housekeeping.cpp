// The board's housekeeping pass: refills, the cascades falling blocks form,
// the settled test, the pending game state, and the decision of the level:
// won, lost, or finished by walking the player to what is left.

#include <limits>

#include "demos/bms/kl3_block.h"
#include "demos/bms/kl3_condition.h"
#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_match_pattern.h"
#include "demos/bms/kl3_save.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_well.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/audio/audio_manager.h"
#include "engine/util/logger.h"

namespace {

constexpr float kNever = std::numeric_limits<float>::max();
constexpr float kLossDelayStep = 0.1f;
constexpr int32_t kNoteOneStar = 10;

// A remaining time this large does not shrink when a frame's time is subtracted, as float rounding
// swallows it, so the end sequence that sets it is not started again by the next pass.
void HoldForever(math::Counter& counter) {
  counter.m_Duration = kNever;
  counter.m_Remaining = kNever;
}

}  // namespace

// Runs one pass in a fixed order: refill, clear cascades, apply queued state changes, start due
// end sequences, then judge the level. Only a settled board in play reaches the win and loss
// tests.
void KL3Well::TriggerHousekeeping() {
  WXWell::TriggerHousekeeping();
  RefillSpawnCells();

  bool moving = false;
  KL3MatchSet cascade;
  for (int32_t x = 0; x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y) {
      auto* block = static_cast<KL3Block*>(GetBlock(x, y));
      if (block == nullptr) continue;
      // Counted before the filter below, so large or unselectable blocks in motion also keep the
      // board unsettled.
      if (block->m_Moving) moving = true;
      if (m_GameState != eWellState::Play || block->m_CellWidth != 1 || block->m_CellHeight != 1 ||
          !block->CanSelect())
        continue;
      // A run that falling blocks formed: cleared at once, and no move.
      if (CollectRuns(x, y, block->m_Color, cascade)) {
        ClearMatches(cascade, 0);
        cascade.Clear();
      }
    }

  m_WellSettled = !moving;
  if (m_WellSettled) {
    if (m_AutoFinishQueued) TryAutoFinish();
    // Compared after the auto finish, which may itself have changed the state.
    if (m_PendingGameState != m_GameState) SetGameState(m_PendingGameState);
  }
  KL3_LOG(MSG_COMMENT, "WellSettled = ", m_WellSettled ? 1 : 0, ", GameState = ", m_GameState,
          ", LockBlocks = ", m_LockBlocks ? 1 : 0);

  if (m_GameState == eWellState::Won && m_EndDelay.HasElapsed()) {
    KL3_LOG(MSG_COMMENT, "Start victory sequence");
    if (m_UIFX) m_UIFX->ShowVictory();
    HoldForever(m_EndDelay);
  }
  if (m_GameState == eWellState::AutoFinish) {
    // The walking steps come with the walkers; with no target left to walk
    // to, the finish is decided here.
    if (AreGoalsComplete()) {
      KL3_LOG(MSG_COMMENT, "Auto finish success");
      Win();
    } else {
      KL3_LOG(MSG_COMMENT, "Auto finish fail");
      SetGameState(eWellState::Play);
    }
  }
  if (m_GameState == eWellState::Lost && m_EndDelay.HasElapsed()) {
    KL3_LOG(MSG_COMMENT, "Start defeat sequence");
    if (m_UIFX) m_UIFX->ShowDefeat();
    HoldForever(m_EndDelay);
  }
  if (m_GameState != eWellState::Play) return;

  if (m_OneStarNotified && m_OneStarTime > KL3Utils::GetConstant(&KL3GameConstants::NOTIF_1STAR_DELAY)) {
    // Restarting the time leaves a full delay before the arrow shows again.
    m_OneStarTime = 0.0f;
    if (m_UIFX) m_UIFX->ShowOneStarArrow(true);
  }
  if (!m_WellSettled) return;

  // Goals are tested before the loss, so a last move that meets both wins the level.
  if (AreGoalsComplete()) {
    KL3_LOG(MSG_COMMENT, "Has won");
    Win();
  } else if (IsLost()) {
    KL3_LOG(MSG_COMMENT, "Has lost");
    if (!TryAutoFinish()) Lose();
  }
}

void KL3Well::OnWellSettled() {
  KL3_LOG(MSG_COMMENT, "OnWellSettled");
  WXWell::OnWellSettled();
  ForEachCondition([](KL3Condition& c) { c.OnBoardSettled(); });
  m_WellSettled = true;
  RestartHints();
  TryAutoFinish();
}

// Needs at least one goal, every goal complete and, with m_UIFX present, one star. Three finished
// goals at zero stars return false and queue the one-star note unless m_OneStarNotified is already
// set; the same goals at one star return true.
bool KL3Well::AreGoalsComplete() {
  bool complete = !m_Goals.empty();
  for (const auto& goal : m_Goals)
    if (!goal->IsComplete()) complete = false;
  if (m_UIFX && m_UIFX->GetStarCount() < 1) {
    if (complete && !m_OneStarNotified) {
      m_OneStarTime = 0.0f;
      m_OneStarNotified = true;
      KL3Utils::QueueNotification(kNoteOneStar, "oops_txt", "gnote_score_1star_body");
    }
    return false;
  }
  return complete;
}

// One complete lose condition is enough, but the loss is reported late: here calls, not seconds,
// run the delay down. With a duration of 0.5 it takes about five calls on a settled board without
// matches.
bool KL3Well::IsLost() {
  if (m_GameState == eWellState::AutoFinish) return false;
  bool lost = false;
  for (const auto& condition : m_LoseConditions)
    if (condition->IsComplete()) lost = true;
  if (!lost) return false;
  // The loss waits until the board is at rest with nothing left to match.
  if (m_WellSettled && !HasMatchOnBoard()) {
    m_AutoFinishDelay.m_Remaining -= kLossDelayStep;
    if (m_AutoFinishDelay.HasElapsed()) {
      TryAutoFinish();
      // An auto finish that has taken over cancels the loss.
      return m_GameState != eWellState::AutoFinish;
    }
    return false;
  }
  // A match still to clear gives the whole delay back.
  m_AutoFinishDelay.m_Remaining = m_AutoFinishDelay.m_Duration;
  return false;
}

bool KL3Well::HasMatchOnBoard() const {
  KL3MatchSet scratch;
  for (int32_t x = 0; x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y) {
      const auto* block = static_cast<const KL3Block*>(GetBlock(x, y));
      if (block == nullptr || block->m_CellWidth != 1 || block->m_CellHeight != 1 || !block->CanSelect()) continue;
      // Starts from the block's own cell and colour, so it finds runs already formed, not swaps
      // that could form one.
      if (CollectRuns(x, y, block->m_Color, scratch)) return true;
    }
  return false;
}

bool KL3Well::HasIncompleteExtraGoals() const {
  for (const auto& goal : m_Goals) {
    // These three kinds do not hold the auto finish back; another unfinished goal or zero stars
    // does.
    if (goal->IsKind("exit") || goal->IsKind("free_critters") || goal->IsKind("collect_keys")) continue;
    if (!goal->IsComplete()) return true;
  }
  return m_UIFX && m_UIFX->GetStarCount() <= 0;
}

bool KL3Well::TryAutoFinish() {
  // Cleared before the checks, so a queued request is spent even when it is refused.
  m_AutoFinishQueued = false;
  if (m_GameState == eWellState::Won || m_GameState == eWellState::Lost || m_GameState == eWellState::AutoFinish)
    return false;
  const KL3Save* save = KL3Save::GetCurrent();
  const bool autoPath = save == nullptr || save->m_ShouldAutoPath;
  // With auto path off, three turns left refuse the finish and zero let it go on; having no save
  // counts as auto path on.
  if (!autoPath && m_UIFX && m_UIFX->GetTurnsLeft() > 0) return false;
  if (!InitLevelAutoFinish()) return false;
  SetGameState(eWellState::AutoFinish);
  return true;
}

bool KL3Well::InitLevelAutoFinish() {
  if (m_GameState == eWellState::AutoFinish) return true;
  if (m_Player == nullptr || HasIncompleteExtraGoals()) {
    KL3_LOG(MSG_COMMENT, "AF fail HasIncompleteExtraGoals");
    return false;
  }
  // The walking part needs the player's walker and its paths, which come later.
  KL3_LOG(MSG_COMMENT, "AF fail no walker paths");
  return false;
}

void KL3Well::Win() {
  // A second call must not award the turns bonus again.
  if (m_GameState == eWellState::Won) return;
  SetGameState(eWellState::Won);
  if (m_UIFX) {
    m_UIFX->AwardTurnsBonus();
    m_UIFX->ClosePlayOnPopup();
  }
  audio::AudioManager::Instance().StopMusic(false);
}

void KL3Well::Lose() {
  if (m_GameState == eWellState::Lost) return;
  // The loss goes ahead without a current save; just the lives are left alone.
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLives(0);
  SetGameState(eWellState::Lost);
  audio::AudioManager::Instance().StopMusic(false);
}
