/*
 * Turns runs and crossings of matched blocks into special tokens queued on the board. ApplyAll
 * walks the stencils in list order; each Apply searches the match set with FindRun, then goes over
 * the board's own cells through WalkLine to find the swapped block and mark what it used. The
 * marks in m_StencilFlag carry over from one stencil to the next, so the list order decides which
 * shape gets blocks that would fit two.
 */
#include "demos/bms/board/stencil.h"

#include <algorithm>
#include <cstdlib>

#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/well.h"
#include "demos/bms/save/progress.h"
#include "engine/num/random.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"

namespace {

int32_t RandomBetween(int32_t a, int32_t b) { return num::Random::Instance().RangeInt(a, b); }

std::string ColourName(const KL3Block* block) { return wx::BlockColorName(block->m_Color); }

}  // namespace

void KL3Stencil::MakeDefaultSet(KL3Well* board, std::vector<std::unique_ptr<KL3Stencil>>& out) {
  out.clear();
  // The longer line goes first: FindRun stops at its maximum, so a line of four tried earlier
  // would claim four blocks of a row of five.
  out.push_back(std::make_unique<KL3StencilLine>(board, 5));
  out.push_back(std::make_unique<KL3StencilTShape>(board));
  out.push_back(std::make_unique<KL3StencilLShape>(board));
  out.push_back(std::make_unique<KL3StencilLine>(board, 4));
}

void KL3Stencil::ApplyAll(const std::vector<std::unique_ptr<KL3Stencil>>& stencils, KL3MatchSet& set) {
  for (KL3Block* block : set.GetBlocks()) block->m_StencilFlag = false;
  for (const std::unique_ptr<KL3Stencil>& stencil : stencils) {
    // Nine matched blocks give the line of four two tries (9 / 4) and each five-block shape one;
    // max keeps a size of zero from becoming the divisor.
    const size_t tries = set.Size() / static_cast<size_t>(std::max(stencil->GetSize(), 1));
    for (size_t i = 0; i < tries; ++i)
      if (!stencil->Apply(set)) break;
  }
}

// ---- straight runs ----

KL3StencilLine::Run KL3StencilLine::FindRun(KL3MatchSet& set, bool vertical) const {
  set.Sort();
  for (KL3Block* start : vertical ? set.GetByRow() : set.GetByColumn()) {
    const int32_t x = start->m_TargetCell[0], y = start->m_TargetCell[1];
    Run run{start, start};
    int32_t length = 1;
    // Stops at the maximum, so a row of six counts as five for the line of five. A gap, a marked
    // block or another colour ends the run earlier.
    while (length < m_MaxLength) {
      KL3Block* next = vertical ? set.FindAt(x, y + length) : set.FindAt(x + length, y);
      if (next == nullptr || next->m_StencilFlag || next->m_Color != start->m_Color) break;
      run.m_Last = next;
      ++length;
    }
    if (length >= m_MinLength) return run;
  }
  return {};
}

namespace {

// Calls visit with every game block on the run's line until it answers true.
template <typename Visit>
KL3Block* WalkLine(const KL3Well* board, const KL3StencilLine::Run& run, bool vertical, Visit visit) {
  if (board == nullptr || !board->HasGrid()) return nullptr;
  const int32_t x = run.m_First->m_TargetCell[0], y = run.m_First->m_TargetCell[1];
  const int32_t end = vertical ? run.m_Last->m_TargetCell[1] : run.m_Last->m_TargetCell[0];
  for (int32_t i = vertical ? y : x; i <= end; ++i) {
    // Reads the board and not the match set; cells that hold no KL3Block are stepped over.
    auto* block = dynamic_cast<KL3Block*>(vertical ? board->GetBlock(x, i) : board->GetBlock(i, y));
    if (block != nullptr && visit(block)) return block;
  }
  return nullptr;
}

}  // namespace

void KL3StencilLine::FlagUsed(const Run& run, bool vertical) const {
  // Returning false keeps the walk going to the end of the run instead of stopping at the first
  // block.
  WalkLine(m_Board, run, vertical, [](KL3Block* block) {
    block->m_StencilFlag = true;
    return false;
  });
}

KL3Block* KL3StencilLine::FindSwapped(const Run& run, bool vertical) const {
  return WalkLine(m_Board, run, vertical,
                  [](const KL3Block* block) { return block->m_IsSwapSource || block->m_IsSwapTarget; });
}

void KL3StencilLine::Place(const std::string& token, int32_t x, int32_t y) const {
  if (m_Board == nullptr) return;
  m_Board->QueuePlacement(wx::WXBlock::CreateFromData(token, m_Board), x, y, kPlacementDelay);
}

void KL3StencilLine::PlaceOnRun(const std::string& token, const Run& run, bool vertical) const {
  if (const KL3Block* swapped = FindSwapped(run, vertical)) {
    Place(token, swapped->m_TargetCell[0], swapped->m_TargetCell[1]);
    return;
  }
  const int32_t x = run.m_First->m_TargetCell[0], y = run.m_First->m_TargetCell[1];
  if (vertical)
    Place(token, x, RandomBetween(y, run.m_Last->m_TargetCell[1]));
  else
    Place(token, RandomBetween(x, run.m_Last->m_TargetCell[0]), y);
}

bool KL3StencilLine::Apply(KL3MatchSet& set) {
  if (set.Size() < static_cast<size_t>(m_MinLength)) return false;
  bool vertical = false;
  Run run = FindRun(set, false);
  if (!run.IsValid()) {
    vertical = true;
    run = FindRun(set, true);
  }
  if (!run.IsValid()) return false;
  std::string token;
  // Only lengths 4 and 5 have a token here; with another length or a locked token the string stays
  // empty and nothing is queued.
  if (m_MaxLength == 4 && KL3Utils::IsSlashTokenUnlocked())
    token = (vertical ? "clear_vert_line_" : "clear_hor_line_") + ColourName(run.m_First);
  else if (m_MaxLength == 5 && KL3Utils::IsWildTokenUnlocked())
    token = "wild";
  if (!token.empty()) PlaceOnRun(token, run, vertical);
  // Claimed even when the token is still locked, so no shorter shape reuses them.
  FlagUsed(run, vertical);
  return true;
}

// ---- crossing runs ----

bool KL3StencilCross::Apply(KL3MatchSet& set) {
  const Run across = FindRun(set, false);
  const Run down = FindRun(set, true);
  if (!across.IsValid() || !down.IsValid() || across.m_First->m_Color != down.m_First->m_Color) return false;
  const int32_t column = down.m_First->m_TargetCell[0];
  const int32_t row = across.m_First->m_TargetCell[1];
  // Column 4 with a bar from 3 to 5 gives d = 1, with a bar from 4 to 6 it gives d = 2. Bars are
  // at least three long, so a column outside the bar gives 3 or more, and a d of 1 or 2 proves
  // that the column crosses it.
  const int32_t d = std::max(std::abs(column - across.m_First->m_TargetCell[0]),
                             std::abs(column - across.m_Last->m_TargetCell[0]));
  if (!IsShape(d, row, down)) return false;
  FlagUsed(across, false);
  FlagUsed(down, true);
  // Both runs are marked by now, so a locked bomb still uses up its blocks and counts as a find.
  if (!KL3Utils::IsBombTokenUnlocked()) return true;
  const std::string token = "color_bomb_" + ColourName(across.m_First);
  const KL3Block* swapped = FindSwapped(across, false);
  if (swapped == nullptr) swapped = FindSwapped(down, true);
  if (swapped != nullptr) {
    Place(token, swapped->m_TargetCell[0], swapped->m_TargetCell[1]);
    return true;
  }
  // Neither run holds a swapped block: a random cell of one of them.
  const bool onDown = RandomBetween(0, 1) == 1;
  PlaceOnRun(token, onDown ? down : across, onDown);
  return true;
}

bool KL3StencilTShape::IsShape(int32_t d, int32_t row, const Run& vertical) const {
  const int32_t top = vertical.m_First->m_TargetCell[1], bottom = vertical.m_Last->m_TargetCell[1];
  // A d of 1 means a three-long bar centred on the column, so the stem must start or end at its
  // row.
  if (d == 1) return row == top || row == bottom;
  // The bar meets the stem strictly inside it: two runs apart make no T.
  return d == 2 && top < row && row < bottom;
}

bool KL3StencilLShape::IsShape(int32_t d, int32_t row, const Run& vertical) const {
  // A bar from 4 to 6 on column 4 is a corner when the stem starts or ends at its row; at a row
  // inside the stem it is left to the T.
  return d == 2 && (row == vertical.m_First->m_TargetCell[1] || row == vertical.m_Last->m_TargetCell[1]);
}
