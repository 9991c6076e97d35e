// The board's housekeeping pass: refills, the cascades falling blocks form,
// the settled test, the pending game state, and the decision of the level:
// won, lost, or finished by walking the player to what is left.

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/board/hero.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/save/save.h"
#include "engine/audio/audio_manager.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"

namespace {

// Put into the end delay once a closing sequence has begun. A frame's time taken off a float this
// large leaves it unchanged, so the delay does not run out a second time.
constexpr float kNever = std::numeric_limits<float>::max();
// Taken off the loss delay once per quiet housekeeping pass, so the wait is counted in passes and
// not in frame time.
constexpr float kLossDelayStep = 0.1f;
constexpr int32_t kNoteOneStar = 10;

constexpr float kLongestEndDelay = 7.0f;

void HoldForever(math::Counter& counter) {
  counter.m_Duration = kNever;
  counter.m_Remaining = kNever;
}

// Caps the wait, so a long or much repeated animation cannot hold the end screen back: 3 repeats
// of 2.5 s would be 7.5 s and become 7.
void SetDelay(math::Counter& counter, float seconds) {
  counter.m_Duration = std::min(seconds, kLongestEndDelay);
  counter.m_Remaining = counter.m_Duration;
}

// Cages and the exit are walked to from the cell below them.
bool WalkedToFromBelow(const KL3Block* block, const KL3Block* exit) { return block->IsCage() || block == exit; }

// The cell the hero walks to for a target block.
std::pair<int32_t, int32_t> WalkCell(const KL3Block& block, const KL3Block* exit) {
  // Rows grow downwards, so "below" is y + 1: a cage at (4, 6) is walked to at (4, 7), a key at
  // (4, 6) at (4, 6) itself.
  return {block.m_TargetCell[0], block.m_TargetCell[1] + (WalkedToFromBelow(&block, exit) ? 1 : 0)};
}

// Squared, which orders distances just as well without a root: an offset of (3, 4) gives 25.
// Compare it only with other squared values.
float Distance2(const math::Vec2& a, const math::Vec2& b) {
  const math::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

std::vector<wx::WXBlock*> BlocksOfType(const KL3Well& well, const char* type) {
  std::vector<wx::WXBlock*> blocks;
  well.CollectBlocksOfType(util::HashedName(type).m_Hash, blocks);
  return blocks;
}

// The path leads onto the tile, not just to the nearest place short of it.
bool EndsOn(const KL3Path& path, const KL3Tile* from, const KL3Tile* to) {
  // A path without cells counts as arrival only when the hero already stands on the target.
  // Otherwise an empty result would pass for a walk that got there.
  const std::vector<KL3Tile*>& cells = path.GetCells();
  return cells.empty() ? from == to : cells.back() == to;
}

}  // namespace

// The order matters: refill, clear cascades, judge rest, then act on the level's state. The
// verdict at the end is reached only in Play and on a settled board, so nothing is won or lost
// while blocks still fall.
void KL3Well::TriggerHousekeeping() {
  WXWell::TriggerHousekeeping();
  RefillSpawnCells();

  KL3MatchSet cascade;
  // The state is tested again for each column, so a clear that ends play stops the scan before the
  // next column.
  for (int32_t x = 0; m_GameState == eWellState::Play && x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y) {
      // Cells may hold the engine's own blocks (an obstacle, a portal): only tokens run.
      auto* block = dynamic_cast<KL3Block*>(GetBlock(x, y));
      // The cast gives null for an empty cell as well as for a block that is not a token.
      if (block == nullptr) continue;
      if (block->m_CellWidth != 1 || block->m_CellHeight != 1 || !block->CanSelect()) continue;
      // A run that falling blocks formed: cleared at once, and no move.
      if (CollectRuns(x, y, block->m_Color, cascade)) {
        ClearMatches(cascade, 0);
        // One set serves the whole scan, so it is emptied before the next run is collected into
        // it.
        cascade.Clear();
      }
    }

  // Settled only once nothing moves and nothing is left to fall or place:
  // the cascades just cleared and the refills just queued keep it unsettled.
  m_WellSettled = IsAtRest();
  // OnWellSettled turned the framework's call down earlier and left this flag; the call is made
  // good here, at the first pass that finds the board at rest.
  if (m_WellSettled && m_SettleOwed) OnWellSettled();
  if (m_WellSettled) {
    if (m_AutoFinishQueued) TryAutoFinish();
    // A pending state replaces the current one only on a settled board.
    if (m_PendingGameState != m_GameState) SetGameState(m_PendingGameState);
  }
  KL3_LOG(MSG_COMMENT, "WellSettled = ", m_WellSettled ? 1 : 0, ", GameState = ", m_GameState,
          ", LockBlocks = ", m_LockBlocks ? 1 : 0);

  // Win sets this delay to the length of the hero's cheering, so the victory screen follows the
  // animation.
  if (m_GameState == eWellState::Won && m_EndDelay.HasElapsed()) {
    KL3_LOG(MSG_COMMENT, "Start victory sequence");
    if (m_UIFX) m_UIFX->ShowVictory();
    if (KL3Hero* player = GetHero()) player->PlayAnimation("idle", true);
    // The state stays Won, so without this the next pass would start the sequence again.
    HoldForever(m_EndDelay);
  }
  // The walk has its own test for the goals and its own ways back to Play, so the verdict below is
  // skipped while it runs.
  if (m_GameState == eWellState::AutoFinish) {
    StepAutoFinish();
    return;
  }
  // Unlike the victory, the defeat also waits for an open dialog to close. The delay stays elapsed
  // meanwhile, so the sequence starts on the first pass after that.
  if (m_GameState == eWellState::Lost && m_EndDelay.HasElapsed() && !KL3WellDisplay::IsDialogOpen()) {
    KL3_LOG(MSG_COMMENT, "Start defeat sequence");
    if (m_UIFX) m_UIFX->ShowDefeat();
    if (KL3Hero* player = GetHero()) player->PlayAnimation("lost", true);
    HoldForever(m_EndDelay);
  }
  if (m_GameState != eWellState::Play) return;

  if (m_OneStarNotified && m_OneStarTime > KL3Utils::GetConstant(&KL3GameConstants::NOTIF_1STAR_DELAY)) {
    // Starting the time over makes the arrow come back after each further delay for as long as
    // play goes on.
    m_OneStarTime = 0.0f;
    if (m_UIFX) m_UIFX->ShowOneStarArrow(true);
  }
  if (!m_WellSettled) return;

  // Goals are asked before the loss, so a last turn that completes them wins the level even though
  // the turns are gone.
  if (AreGoalsComplete()) {
    KL3_LOG(MSG_COMMENT, "Has won");
    Win();
  } else if (IsLost()) {
    // Out of turns, the player may buy more before the level is lost.
    if (m_UIFX && m_UIFX->HoldLossForMoreTurns()) return;
    KL3_LOG(MSG_COMMENT, "Has lost");
    // The level is lost only if the hero cannot walk to everything that is left.
    if (!TryAutoFinish()) Lose();
  }
}

void KL3Well::OnWellSettled() {
  // The framework calls this once nothing slid for a tick, which can come
  // while emptied cells still wait for the falling pass or a placement, or
  // while a run the landing blocks formed waits for the next cascade pass.
  if (!IsAtRest() || (m_GameState == eWellState::Play && HasMatchOnBoard())) {
    // Remembers the refused call; the housekeeping pass repeats it once the board is at rest.
    m_SettleOwed = true;
    return;
  }
  m_SettleOwed = false;
  KL3_LOG(MSG_COMMENT, "OnWellSettled");
  WXWell::OnWellSettled();
  // The conditions hear of the settled board before TryAutoFinish below reads their progress.
  ForEachCondition([](KL3Condition& c) { c.OnBoardSettled(); });
  // Set here too, since the framework can call this outside the housekeeping pass that otherwise
  // keeps the flag.
  m_WellSettled = true;
  RestartHints();
  TryAutoFinish();
}

// Not a plain query: the first time the goals are met without a star, it also queues the
// notification and starts the time for the one-star arrow. With a display, goals alone do not win:
// all complete at 0 stars gives false, at 1 star true.
bool KL3Well::AreGoalsComplete() {
  // A level without goals is never complete; starting from true would win it on the first settled
  // pass.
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

// Call it once per pass, as each call on a quiet board moves the countdown on and may start the
// walk to the finish. One completed lose condition is enough to begin the countdown.
bool KL3Well::IsLost() {
  if (m_GameState == eWellState::AutoFinish) return false;
  bool lost = false;
  for (const auto& condition : m_LoseConditions)
    if (condition->IsComplete()) lost = true;
  if (!lost) return false;
  // The loss waits until the board is at rest with nothing left to match.
  if (m_WellSettled && !HasMatchOnBoard()) {
    // With a delay of 0.5 the loss comes after about five quiet passes.
    m_AutoFinishDelay.m_Remaining -= kLossDelayStep;
    if (m_AutoFinishDelay.HasElapsed()) {
      TryAutoFinish();
      // TryAutoFinish may just have changed the state; the loss stands only if no walk began.
      return m_GameState != eWellState::AutoFinish;
    }
    return false;
  }
  // Anything that moves or can still clear puts the countdown back to its full length, so only an
  // unbroken quiet spell ends the level.
  m_AutoFinishDelay.m_Remaining = m_AutoFinishDelay.m_Duration;
  return false;
}

// Looks for runs that already stand on the board, not for swaps that could make one: each token is
// tested in its own cell with its own colour. The first run found answers the question.
bool KL3Well::HasMatchOnBoard() const {
  KL3MatchSet scratch;
  for (int32_t x = 0; x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y) {
      const auto* block = static_cast<const KL3Block*>(GetBlock(x, y));
      if (block == nullptr || block->m_CellWidth != 1 || block->m_CellHeight != 1 || !block->CanSelect()) continue;
      if (CollectRuns(x, y, block->m_Color, scratch)) return true;
    }
  return false;
}

bool KL3Well::HasIncompleteExtraGoals() const {
  for (const auto& goal : m_Goals) {
    // These kinds can be finished by walking, so they do not stand in the way of the auto finish.
    // An incomplete goal of another kind needs the player and does.
    if (goal->IsKind("exit") || goal->IsKind("free_critters") || goal->IsKind("collect_keys")) continue;
    if (!goal->IsComplete()) return true;
  }
  // Having no star blocks the walk too, as AreGoalsComplete would refuse the win at its end.
  // Without a display stars are not asked for.
  return m_UIFX && m_UIFX->GetStarCount() <= 0;
}

void KL3Well::NoteAutoFinishRefused(const std::string& reason) {
  // Asked again each time the board settles: the same answer is no news.
  if (reason == m_AutoFinishRefusal) return;
  m_AutoFinishRefusal = reason;
  KL3_LOG(MSG_COMMENT, "AF fail ", reason);
}

// True only when this call starts the walk; a walk already under way gives false. It runs at every
// settling of the board, so a refusal is a normal outcome and leaves the game state as it was.
bool KL3Well::TryAutoFinish() {
  // Cleared before any refusal, so a queued request is worth one attempt.
  m_AutoFinishQueued = false;
  if (m_GameState == eWellState::Won || m_GameState == eWellState::Lost || m_GameState == eWellState::AutoFinish)
    return false;
  const KL3Save* save = KL3Save::GetCurrent();
  // Without a save the hero finishes by itself, as if the option were on.
  const bool autoPath = save == nullptr || save->m_ShouldAutoPath;
  // With the option off, the walk waits until the turns are used up, and the player keeps the
  // board until then.
  if (!autoPath && m_UIFX && m_UIFX->GetTurnsLeft() > 0) return false;
  if (m_Logic && !m_Logic->AllowsAutoFinish()) {
    NoteAutoFinishRefused("The level's logic directs the hero");
    return false;
  }
  // Must come before the change of state: in AutoFinish it returns true at once and would leave
  // the old target list in place.
  if (!InitLevelAutoFinish()) return false;
  m_AutoFinishRefusal.clear();
  SetGameState(eWellState::AutoFinish);
  if (KL3Hero* player = GetHero()) {
    // StepAutoFinish gives up on a path that is not clear, so one left from an earlier walk must
    // not be carried into this one.
    player->ResetPath();
    player->m_ForceSearch = true;
  }
  OrderAutoFinishTargets();
  return true;
}

// Makes one decision per housekeeping pass: wait, give up, move on to the next target or order the
// walk to it. Giving up returns to Play, where the next settling of the board may try again.
void KL3Well::StepAutoFinish() {
  KL3Hero* player = GetHero();
  // All targets are looked at, not just the current one, because the index may already have moved
  // past the cage that is opening.
  const bool cageOpening = std::any_of(m_AutoFinishTargets.begin(), m_AutoFinishTargets.end(),
                                       [](const AutoFinishTarget& t) {
                                         return t.m_Block != nullptr && t.m_Block->IsCage() &&
                                                t.m_Block->GetCageOpenState() == 1;
                                       });
  if ((player != nullptr && player->IsPlayingAnimation("magic")) || cageOpening) {
    KL3_LOG(MSG_COMMENT, "Wait for anim to stop");
    return;
  }
  // A block has come to stand in the way. The hero stops searching by force and the player gets
  // the board back to clear it.
  if (player != nullptr && player->m_Path != nullptr && !player->m_Path->IsClear()) {
    KL3_LOG(MSG_COMMENT, "Path became blocked");
    SetGameState(eWellState::Play);
    player->m_ForceSearch = false;
    return;
  }
  // Reaching every target does not by itself win: the goals decide. An empty list comes here on
  // the first pass.
  if (m_AutoFinishIndex >= static_cast<int32_t>(m_AutoFinishTargets.size())) {
    if (AreGoalsComplete()) {
      KL3_LOG(MSG_COMMENT, "Auto finish success");
      Win();
    } else {
      KL3_LOG(MSG_COMMENT, "Auto finish fail");
      SetGameState(eWellState::Play);
    }
    return;
  }
  const KL3Block* block = m_AutoFinishTargets[static_cast<size_t>(m_AutoFinishIndex)].m_Block;
  if (block == nullptr) {
    // Gone on the way there (a key collected): reached.
    ++m_AutoFinishIndex;
    return;
  }
  const auto [x, y] = WalkCell(*block, m_ExitBlock);
  KL3Tile* tile = m_Tiles.GetTile(x, y);
  if (tile == nullptr || player == nullptr) {
    KL3_LOG(MSG_COMMENT, "Auto finish failed to fetch tile");
    SetGameState(eWellState::Play);
    return;
  }
  // Arrival is judged by the tile alone. The index moves on now, and the next target gets its
  // order on the next pass.
  if (player->GetTile() == tile) {
    KL3_LOG(MSG_COMMENT, "Auto finish advance tile");
    ++m_AutoFinishIndex;
    return;
  }
  // Met on the way (the exit reached by another of its cells): no walk is left.
  if (AreGoalsComplete()) {
    KL3_LOG(MSG_COMMENT, "Auto finish success");
    Win();
    return;
  }
  // Already on the way there: a new order on every pass would start the walk over.
  if (player->IsWalkAnimation() && player->GetLastGoalTile() == tile) return;
  // A walk that stops short of the target would be given again and again
  // with the hero never arriving: the player gets the board back instead.
  if (!CanPlayerReach(x, y)) {
    KL3_LOG(MSG_COMMENT, "Auto finish target unreachable");
    SetGameState(eWellState::Play);
    player->m_ForceSearch = false;
    return;
  }
  player->MoveToCell(x, y, true);
}

// Lists what the hero must visit for the open goals, and refuses if something needed is out of
// reach. A refusal can leave a partly filled list, which the next call empties.
bool KL3Well::InitLevelAutoFinish() {
  if (m_GameState == eWellState::AutoFinish) return true;
  m_AutoFinishTargets.clear();
  m_AutoFinishIndex = 0;
  KL3Hero* player = GetHero();
  if (player == nullptr || HasIncompleteExtraGoals()) {
    NoteAutoFinishRefused("HasIncompleteExtraGoals");
    return false;
  }
  const std::vector<wx::WXBlock*> cages = BlocksOfType(*this, "block_cage");
  std::vector<wx::WXBlock*> keys = BlocksOfType(*this, "block_cage_key");
  const math::Vec2 at = player->GetWorldPosition();
  // Nearest first in a straight line, so the search by id below finds the closest key when several
  // share an id.
  std::stable_sort(keys.begin(), keys.end(), [&at](const wx::WXBlock* a, const wx::WXBlock* b) {
    return Distance2(a->m_Position, at) < Distance2(b->m_Position, at);
  });

  KL3Block* exitTarget = nullptr;
  // True also for a condition without an exit block, which asks for no walk. Only an exit that
  // cannot be reached refuses.
  const auto takeExit = [this, &exitTarget](const KL3Condition& condition) {
    KL3Block* exit = condition.GetExitBlock();
    if (exit == nullptr) return true;
    exitTarget = exit;
    const auto [x, y] = WalkCell(*exit, m_ExitBlock);
    if (CanPlayerReach(x, y)) return true;
    NoteAutoFinishRefused("Exit unreachable");
    return false;
  };
  for (const auto& condition : m_LoseConditions)
    if (condition->IsKind("exit") && !takeExit(*condition)) return false;

  for (const auto& goal : m_Goals) {
    if (goal->IsComplete()) continue;
    if (goal->IsKind("exit")) {
      if (!takeExit(*goal)) return false;
    } else if (goal->IsKind("free_critters")) {
      // With a target of 5 and 3 freed, two more cages are needed.
      const int32_t needed = goal->m_Target - goal->m_Progress;
      int32_t available = 0;
      for (wx::WXBlock* block : cages) {
        auto* cage = static_cast<KL3Block*>(block);
        const int32_t open = cage->GetCageOpenState();
        // Cages opening or open, and those whose lower cell cannot be reached, are not counted as
        // available.
        if (open == 1 || open == 2 || !CanPlayerReach(cage->m_TargetCell[0], cage->m_TargetCell[1] + 1)) continue;
        const int32_t id = cage->GetCageKeyID();
        // Id 0 stands for a cage without a lock. A key the hero already carries needs no detour.
        if (id != 0 && player->GetKeyCount(id) == 0) {
          const auto key = std::find_if(keys.begin(), keys.end(), [id](const wx::WXBlock* k) {
            return static_cast<const KL3Block*>(k)->GetCageKeyID() == id;
          });
          // One reachable cage whose key is nowhere on the board ends the whole attempt, not just
          // the visit to that cage.
          if (key == keys.end()) {
            NoteAutoFinishRefused("No key with id = " + std::to_string(id));
            return false;
          }
          if (!CanPlayerReach((*key)->m_TargetCell[0], (*key)->m_TargetCell[1])) {
            NoteAutoFinishRefused("!HasKeysAvailable");
            return false;
          }
          // Two cages with the same id share one entry for the key.
          if (!IsKeyTargeted(id, false)) m_AutoFinishTargets.push_back({static_cast<KL3Block*>(*key), false});
        }
        // Every reachable cage is listed, even beyond the number needed.
        m_AutoFinishTargets.push_back({cage, false});
        ++available;
      }
      if (available < needed) {
        NoteAutoFinishRefused("Delta > NumCagesAvailable");
        return false;
      }
    }
  }
  // Added after the loops, so an exit named by several conditions is listed once.
  if (exitTarget != nullptr) m_AutoFinishTargets.push_back({exitTarget, false});
  return true;
}

// Rebuilds the list from the conditions still open and sorts it by path length. FirstHiddenTarget
// takes the first hidden entry, so this order decides where the goal arrow flies. Without a hero
// on a tile the list stays as collected.
void KL3Well::RefreshGoalTargets() {
  m_GoalTargets.clear();
  std::vector<const KL3Tile*> tiles;
  for (const auto& goal : m_Goals)
    if (!goal->IsComplete()) goal->CollectTargets(tiles);
  for (const auto& condition : m_LoseConditions)
    if (!condition->IsComplete()) condition->CollectTargets(tiles);
  for (const KL3Tile* tile : tiles)
    if (tile != nullptr) m_GoalTargets.push_back({tile, 0, true});
  KL3Hero* player = GetHero();
  KL3Tile* from = player != nullptr ? player->GetTile() : nullptr;
  if (from == nullptr || m_PlayerPath == nullptr) return;
  for (GoalTarget& target : m_GoalTargets) {
    // The path search needs a tile it may change, while the conditions hand out const ones, so it
    // is fetched again by its cell.
    KL3Tile* to = m_Tiles.GetTile(target.m_Tile->m_X, target.m_Tile->m_Y);
    if (to != nullptr && m_PlayerPath->FindPath(from, to, true) != KL3Path::kNoPath)
      target.m_PathLength = m_PlayerPath->Remaining();
  }
  std::stable_sort(m_GoalTargets.begin(), m_GoalTargets.end(),
                   [](const GoalTarget& a, const GoalTarget& b) { return a.m_PathLength < b.m_PathLength; });
}

// Gives null when every target is on screen. It goes through the whole list even after a hit,
// because each entry's visibility is renewed on the way.
const KL3Tile* KL3Well::FirstHiddenTarget() {
  const KL3Tile* hidden = nullptr;
  for (GoalTarget& target : m_GoalTargets) {
    const int32_t x = target.m_Tile->m_X;
    const int32_t y = target.m_Tile->m_Y;
    math::Vec2 position = CellToScreen(x, y);
    math::Vec2 size = CellSpanToScreen(1, 1);
    if (const wx::WXBlock* block = GetBlock(x, y)) {
      // The block on the cell may stand taller or wider than the cell.
      const math::Vec2 corner = CellToScreen(block->m_TargetCell[0], block->m_TargetCell[1]);
      const math::Vec2 span = CellSpanToScreen(block->m_CellWidth, block->m_CellHeight);
      // The area tested covers both cell and block: a cell at (0.4, 0.4) sized 0.1 by 0.1 with a
      // block from (0.3, 0.4) spanning 0.2 by 0.1 gives (0.3, 0.4) sized 0.2 by 0.1.
      const math::Vec2 low(std::min(position.x, corner.x), std::min(position.y, corner.y));
      const math::Vec2 high(std::max(position.x + size.x, corner.x + span.x),
                            std::max(position.y + size.y, corner.y + span.y));
      position = low;
      size = high - low;
    }
    target.m_Visible = m_UIFX == nullptr || m_UIFX->IsOnScreen(position, size);
    if (!target.m_Visible && hidden == nullptr) hidden = target.m_Tile;
  }
  return hidden;
}

// The question has side effects. Normally it overwrites the shared m_PlayerPath; once a lose
// condition is complete it orders the hero to walk and reads the hero's own path.
bool KL3Well::CanPlayerReach(int32_t x, int32_t y) {
  KL3Hero* player = GetHero();
  if (player == nullptr || m_PlayerPath == nullptr) return false;
  KL3Tile* from = player->GetTile();
  KL3Tile* to = m_Tiles.GetTile(x, y);
  if (from == nullptr || to == nullptr) return false;
  const bool lost = std::any_of(m_LoseConditions.begin(), m_LoseConditions.end(),
                                [](const auto& c) { return c->IsComplete(); });
  if (lost) {
    // Out of turns the hero plans the walk itself.
    player->WalkTo(x, y);
    return player->m_Path != nullptr && player->m_Path->IsClear() && EndsOn(*player->m_Path, from, to);
  }
  // The result is not needed here: the path can end short of the target, so its last cell is what
  // decides.
  m_PlayerPath->FindPath(from, to, true);
  return m_PlayerPath->IsClear() && EndsOn(*m_PlayerPath, from, to);
}

// Keeps the list from pointing at a deleted block. The entry stays with a null block, so the index
// still fits, and StepAutoFinish takes it as reached.
void KL3Well::OnBlockDeleted(wx::WXBlock* block) {
  for (AutoFinishTarget& target : m_AutoFinishTargets)
    if (target.m_Block == block) target.m_Block = nullptr;
}

// While the list is being built, any listed key counts; while it is being ordered, onlyDone asks
// for keys already given their place.
bool KL3Well::IsKeyTargeted(int32_t id, bool onlyDone) const {
  return std::any_of(m_AutoFinishTargets.begin(), m_AutoFinishTargets.end(), [id, onlyDone](const AutoFinishTarget& t) {
    return t.m_Block != nullptr && t.m_Block->IsCageKey() && t.m_Block->GetCageKeyID() == id &&
           (!onlyDone || t.m_Done);
  });
}

// Index of the closest target not yet placed, or -1 if none qualifies. Each search overwrites
// m_PlayerPath.
int32_t KL3Well::NearestTarget(KL3Tile* from) {
  const KL3Hero* player = GetHero();
  int32_t best = -1;
  // One more than the value given to unreachable targets below, so even those can beat it.
  size_t bestCells = std::numeric_limits<size_t>::max();
  for (size_t i = 0; i < m_AutoFinishTargets.size(); ++i) {
    const AutoFinishTarget& target = m_AutoFinishTargets[i];
    if (target.m_Done || target.m_Block == nullptr) continue;
    const KL3Block* block = target.m_Block;
    const int32_t id = block->IsCage() ? block->GetCageKeyID() : 0;
    // A locked cage has to wait until its key is placed before it or is already in the hero's
    // hands.
    if (id != 0 && !IsKeyTargeted(id, true) && (player == nullptr || player->GetKeyCount(id) == 0)) continue;
    KL3Tile* tile = m_Tiles.GetTile(block->m_TargetCell[0], block->m_TargetCell[1]);
    if (tile == nullptr || m_PlayerPath == nullptr) continue;
    const int32_t cost = m_PlayerPath->FindPath(from, tile, true);
    // A target the path does not lead onto is the farthest of all, still taken when nothing else is left.
    size_t cells = m_PlayerPath->GetCells().size();
    if (cost == KL3Path::kNoPath || !EndsOn(*m_PlayerPath, from, tile)) cells = std::numeric_limits<size_t>::max() - 1;
    // On a tie the earlier entry of the list wins.
    if (cells < bestCells) {
      bestCells = cells;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// Takes the nearest target again and again, which need not give the shortest walk in total. With a
// cage 2 cells away and its key 4 cells away, the key still comes first.
void KL3Well::OrderAutoFinishTargets() {
  if (m_AutoFinishTargets.empty()) return;
  const KL3Hero* player = GetHero();
  KL3Tile* from = player != nullptr ? player->GetTile() : nullptr;
  std::vector<AutoFinishTarget> ordered;
  while (ordered.size() < m_AutoFinishTargets.size()) {
    const int32_t next = NearestTarget(from);
    if (next < 0) {
      // Nothing qualifies any more: the rest keep their list order.
      for (AutoFinishTarget& target : m_AutoFinishTargets)
        if (!target.m_Done) {
          target.m_Done = true;
          ordered.push_back(target);
        }
      break;
    }
    AutoFinishTarget& target = m_AutoFinishTargets[static_cast<size_t>(next)];
    // Here done means placed in the order, not visited. It is what keeps NearestTarget from
    // choosing the entry again.
    target.m_Done = true;
    ordered.push_back(target);
    // The next search starts from the target just placed, as the hero will be there by then.
    from = m_Tiles.GetTile(target.m_Block->m_TargetCell[0], target.m_Block->m_TargetCell[1]);
  }
  m_AutoFinishTargets = ordered;
}

// Prefers the level's own path target if a block stands on it, then the cage or exit nearest in a
// straight line, approached from the cell below. Gives kNoCell without a hero or a goal.
int32_t KL3Well::AutoPathPlayer() {
  KL3Hero* player = GetHero();
  if (player == nullptr) return kNoCell;
  if (const KL3LevelInfo* info = GetLevelInfo(); info != nullptr && info->m_PathTarget.m_Space == eCoordSpace::Block) {
    if (const wx::WXBlock* block = GetBlock(static_cast<int32_t>(info->m_PathTarget.m_X),
                                            static_cast<int32_t>(info->m_PathTarget.m_Y)))
      return player->MoveToCell(block->m_TargetCell[0], block->m_TargetCell[1], true);
  }
  std::vector<wx::WXBlock*> goals = BlocksOfType(*this, "block_cage");
  if (m_ExitBlock != nullptr) goals.push_back(m_ExitBlock);
  if (goals.empty()) return kNoCell;
  const math::Vec2 at = player->GetWorldPosition();
  const wx::WXBlock* nearest = *std::min_element(goals.begin(), goals.end(), [&at](const wx::WXBlock* a, const wx::WXBlock* b) {
    return Distance2(a->m_Position, at) < Distance2(b->m_Position, at);
  });
  return player->MoveToCell(nearest->m_TargetCell[0], nearest->m_TargetCell[1] + 1, true);
}

// The test of the state makes a repeated call harmless, so the turns bonus is awarded once.
void KL3Well::Win() {
  if (m_GameState == eWellState::Won) return;
  SetGameState(eWellState::Won);
  if (m_UIFX) {
    m_UIFX->AwardTurnsBonus();
    m_UIFX->ClosePlayOnPopup();
  }
  audio::AudioManager::Instance().StopMusic(false);
  if (KL3Hero* player = GetHero()) {
    player->PlayAnimation("win2");
    player->m_ForceSearch = false;
    audio::AudioManager::Instance().PlaySting("sting_level_win");
    // Measured after the animation has started, as the length is that of the one playing: 3
    // repeats of 1.5 s hold the victory screen back for 4.5 s.
    SetDelay(m_EndDelay, KL3Utils::GetConstant(&KL3GameConstants::WIN_ANIM_REPEAT_COUNT) * player->GetAnimationDuration());
  }
}

void KL3Well::Lose() {
  if (m_GameState == eWellState::Lost) return;
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLives(0);
  SetGameState(eWellState::Lost);
  audio::AudioManager::Instance().StopMusic(false);
  if (KL3Hero* player = GetHero()) {
    player->PlayAnimation("lose");
    player->m_ForceSearch = false;
    audio::AudioManager::Instance().PlaySting("sting_level_lose");
    // A single play of the animation, after which the housekeeping pass shows the defeat.
    SetDelay(m_EndDelay, player->GetAnimationDuration());
  }
}
