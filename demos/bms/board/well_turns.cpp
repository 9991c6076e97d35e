// What keeps a level playable: the turn limit, the hint after a rest, the
// refill from the spawn cells and the reshuffle of a board without a move.

#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_tutorial.h"
#include "engine/wx/wx_block.h"

namespace {

constexpr int32_t kMaxFillTries = 29;

void Restart(math::Counter& counter, float duration) {
  counter.m_Duration = duration;
  counter.m_Remaining = duration;
}

}  // namespace

// ---- turns ----

KL3Condition* KL3Well::FindTurnLimit() const {
  // The first lose condition of this kind stands for the limit in the getters below, while
  // AddTurns and SetTurnsLeft change each one of the kind.
  for (const auto& condition : m_LoseConditions)
    if (condition->IsKind("turns")) return condition.get();
  return nullptr;
}

bool KL3Well::HasTurnLimit() const { return FindTurnLimit() != nullptr; }

// 0 also stands for a level without a limit; HasTurnLimit tells the two apart.
int32_t KL3Well::GetTurnsLimit() const {
  const KL3Condition* limit = FindTurnLimit();
  return limit != nullptr ? limit->m_Target : 0;
}

int32_t KL3Well::GetTurnsLeft() const {
  const KL3Condition* limit = FindTurnLimit();
  return limit != nullptr ? limit->m_Target - limit->m_Progress : kNoTurnLimit;
}

int32_t KL3Well::GetTurnsUsed() const {
  const KL3Condition* limit = FindTurnLimit();
  return limit != nullptr ? limit->m_Progress : -1;
}

void KL3Well::AddTurns(int32_t n) {
  for (const auto& condition : m_LoseConditions)
    if (condition->IsKind("turns")) condition->AddTurns(n);
}

// Conditions store turns used, not turns left: with a limit of 30, setting 5 left stores a
// progress of 25.
void KL3Well::SetTurnsLeft(int32_t n) {
  const int32_t limit = GetTurnsLimit();
  for (const auto& condition : m_LoseConditions)
    if (condition->IsKind("turns")) condition->SetProgress(limit - n);
}

// ---- hints ----

void KL3Well::RestartHints() {
  // Lets TickMovesCheck search the board again; it lowers the flag after each completed check.
  m_CheckMoves = true;
  Restart(m_HintTimer, KL3Utils::GetConstant(&KL3GameConstants::PREDICT_MATCH_WAIT_TIME));
  ShowHint(false);
  m_Hint = KL3PatternHit();
}

// Switching off goes by block state, not by m_Hint: each Selected block on the board returns to
// Idle, even if the stored hint has changed. Switching on needs m_Hint filled first.
void KL3Well::ShowHint(bool on) {
  if (!on) {
    for (wx::WXBlock* block : m_Blocks) {
      if (block == nullptr || block->m_State != wx::eBlockState::Selected) continue;
      block->SetState(wx::eBlockState::Idle);
      block->UpdateVisual();
    }
    return;
  }
  ForEachHintBlock([](wx::WXBlock* block) {
    block->SetState(wx::eBlockState::Selected);
    block->UpdateVisual();
  });
}

template <typename Visit>
void KL3Well::ForEachHintBlock(Visit visit) const {
  const KL3MatchPattern* pattern = m_Hint.m_Pattern;
  if (pattern == nullptr) return;
  // The blocks that would form the run, not the one to move or the free cells.
  for (int32_t row = 0; row < pattern->GetHeight(); ++row)
    for (int32_t column = 0; column < pattern->GetWidth(); ++column) {
      const int32_t flags = pattern->GetCell(column, row);
      if (flags == ePatternCell::Empty || flags == ePatternCell::Any || flags == ePatternCell::Displaced) continue;
      // Pattern cells are offsets from the hit: a hit at (4, 2) with pattern cell (1, 0) means the
      // block at (5, 2).
      if (wx::WXBlock* block = GetBlock(m_Hint.m_X + column, m_Hint.m_Y + row)) visit(block);
    }
}

bool KL3Well::IsHintVisible() const {
  const CellRange range = GetVisibleCellRange();
  bool visible = false;
  ForEachHintBlock([&](wx::WXBlock* block) {
    const int32_t x = block->m_TargetCell[0], y = block->m_TargetCell[1];
    // The first visible column and row are partly under the board's edge.
    visible = visible ||
              (x > range.m_FirstColumn && x < range.m_EndColumn && y > range.m_FirstRow && y < range.m_EndRow);
  });
  return visible;
}

// The timer runs even while the board is unsettled, so that time counts towards the wait. A hint
// with at least one block in view stays as it is; otherwise the highlight goes, and a new search
// waits for the timer.
void KL3Well::TickHint(float dt) {
  m_HintTimer.Step(dt);
  if (!m_WellSettled || m_GameState != eWellState::Play) return;
  // The tutorial shows the moves itself.
  if (KL3WellTutorial::Instance().HasPendingStep()) return;
  const bool visible = IsHintVisible();
  if (!visible) ShowHint(false);
  if (!m_HintTimer.HasElapsed() || visible) return;
  // Rearmed before the search, so a search that finds nothing also waits a full interval before
  // the next.
  m_HintTimer.m_Remaining = m_HintTimer.m_Duration;
  m_Hint = KL3PatternHit();
  if (m_Patterns->Find(*this, false, &m_Hint)) ShowHint(true);
}

// ---- refill and reshuffle ----

bool KL3Well::HasPlayableTile(int32_t x, int32_t y) const {
  const KL3Tile* tile = m_Tiles.GetTile(x, y);
  return tile != nullptr && !tile->IsHole();
}

void KL3Well::BuildSpawnCells() {
  m_SpawnCells.clear();
  // A cell spawns tokens when it is playable and none of the three cells in the row above has a
  // floor. Cells outside the grid have no tile and count as floorless, so playable cells of the
  // top row qualify.
  const auto noFloor = [this](int32_t x, int32_t y) {
    const KL3Tile* tile = m_Tiles.GetTile(x, y);
    return tile == nullptr || tile->HasNoFloor();
  };
  for (int32_t x = 0; x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y)
      if (HasPlayableTile(x, y) && noFloor(x - 1, y - 1) && noFloor(x + 1, y - 1) && noFloor(x, y - 1))
        m_SpawnCells.push_back(x + y * m_Width);
}

// Cells are packed as x + y * width, so x must lie within the board: at width 9, (-1, 1) would
// give 8 and be taken for (8, 0).
bool KL3Well::IsSpawnCell(int32_t x, int32_t y) const {
  const int32_t cell = x + y * m_Width;
  for (int32_t spawn : m_SpawnCells)
    if (spawn == cell) return true;
  return false;
}

void KL3Well::RefillSpawnCells() {
  float delay = 0.0f;
  // The list was built column by column, so going backwards fills from the right, bottom to top.
  // Only cells really filled add to the delay: the third token gets 0.03, however many cells were
  // skipped.
  for (size_t i = m_SpawnCells.size(); i-- > 0;) {
    const int32_t cell = m_SpawnCells[i];
    const int32_t x = cell % m_Width, y = cell / m_Width;
    // A cell waiting for a placed token (a bundle's, a combination's) is no cell to refill.
    if (GetBlock(x, y) != nullptr || IsCellHeld(x, y)) continue;
    delay += 0.01f;
    SpawnRandomToken(x, y, delay);
  }
}

// Deals a board without ready runs. Each token is tested against the blocks already placed; if it
// completes a run, its colour is barred for this cell and another token is drawn. After
// kMaxFillTries redraws the last token stays untested, which keeps the loop finite.
void KL3Well::FillEmptyCells() {
  if (!HasGrid()) return;
  KL3MatchSet scratch;
  // The weights the level gave; each cell starts from them again.
  std::vector<float> levelWeights(m_ColorWeights.GetCount());
  for (uint32_t i = 0; i < m_ColorWeights.GetCount(); ++i) levelWeights[i] = m_ColorWeights.GetWeight(i);
  const auto restore = [&] {
    for (uint32_t i = 0; i < levelWeights.size(); ++i) m_ColorWeights.SetWeight(i, levelWeights[i], false);
    m_ColorWeights.UpdateTotal();
  };
  for (int32_t x = 0; x < m_Width; ++x) {
    for (int32_t y = 0; y < m_Height; ++y) {
      if (GetBlock(x, y) != nullptr || !HasPlayableTile(x, y)) continue;
      wx::WXBlock* token = SpawnRandomToken(x, y, -1.0f);
      for (int32_t tries = 0; token != nullptr && tries < kMaxFillTries; ++tries) {
        if (!CollectRuns(x, y, token->m_Color, scratch)) break;
        // That colour makes a run here: it may not come up again for this cell.
        m_ColorWeights.SetWeight(token->m_Color, 0.0f, true);
        RemoveBlock(token, true);
        // CollectRuns answers for the whole set, so leftovers would make the next token look like
        // a run.
        scratch.Clear();
        token = SpawnRandomToken(x, y, -1.0f);
      }
      scratch.Clear();
      // The barred colours concern this cell alone; left at zero they would be missing from the
      // rest of the board.
      restore();
    }
  }
}

void KL3Well::RemoveTokens() {
  const uint32_t token = util::HashedName("token").m_Hash;
  for (size_t i = 0; i < m_Blocks.size(); ++i) {
    // Only blocks based on "token" go. Other blocks keep their cells, and FillEmptyCells deals
    // around them.
    wx::WXBlock* block = m_Blocks[i];
    if (block != nullptr && block->GetBaseType().m_Hash == token) RemoveBlock(block, true);
  }
}

void KL3Well::TickMovesCheck(float dt) {
  m_MovesCheckTimer.Step(dt);
  // Blocks a tutorial holds are locked, not without moves: no reshuffle under them.
  if (!m_WellSettled || KL3WellTutorial::Instance().HoldsBlocks() || AnyEditorOpen() ||
      m_GameState != eWellState::Play)
    return;
  // A reshuffle under an open swap would leave the brush holding deleted blocks.
  if (!m_Brushes.empty()) return;
  if (!m_CheckMoves || !m_MovesCheckTimer.HasElapsed()) return;

  int32_t reshuffles = 0;
  bool found = false;
  // The first pass tests the board as it stands, and each failed search deals a new one. A move
  // found on the third pass therefore means two reshuffles.
  for (int32_t attempt = 0; attempt < kReshuffleAttempts; ++attempt) {
    KL3PatternHit any;
    if (m_Patterns->Find(*this, true, &any)) {
      found = true;
      // Before the first turn has ended a reshuffle goes unannounced, as m_MovesMade is still 0.
      if (reshuffles > 0 && m_MovesMade > 0 && m_UIFX) m_UIFX->ShowShuffleNotice();
      break;
    }
    RemoveTokens();
    FillEmptyCells();
    ++reshuffles;
  }
  m_LastReshuffles = reshuffles;
  if (!found)
    KL3Utils::QueueNotification(kNoteCannotShuffle, "gnote_unable_to_shuffle_header", "gnote_unable_to_shuffle_body");
  // Lowered even when no move was found, so the notification is not queued again until something
  // such as RestartHints asks for a new check.
  m_CheckMoves = false;
  Restart(m_MovesCheckTimer, KL3Utils::GetConstant(&KL3GameConstants::OUT_OF_MOVES_CHECK_INTERVAL));
}
