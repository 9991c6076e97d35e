/*
 * Finds single-block moves that would make a run, and keeps the sets of matched blocks. A search
 * copies the board into a grid of plain cells and colour bit rows, rules out pattern positions a
 * whole row at a time on colour alone, then tests what is left cell by cell. A hit claims its
 * blocks with the pattern's priority, and these claims, held in the grid and on the blocks, keep
 * later patterns of the same or lower priority off them. The grid must therefore be read before
 * patterns are tried, and its claims reset before a new search.
 */
#include "demos/bms/board/match_pattern.h"

#include <algorithm>

#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/util/logger.h"

namespace {

// Any other character, the "." included, gives a cell that accepts anything, so a mistyped symbol
// raises no error.
int32_t FlagOfSymbol(char c) {
  switch (c) {
    case 'C': return ePatternCell::Color;
    case 'M': return ePatternCell::Displaced;
    case '_': return ePatternCell::Empty;
    default: return ePatternCell::Any;
  }
}

}  // namespace

// ---- the board as the search sees it ----

void KL3PatternGrid::Read(const KL3Well& board) {
  m_Width = board.GetWidth();
  m_Height = board.GetHeight();
  m_Cells.assign(static_cast<size_t>(std::max(m_Width, 0) * std::max(m_Height, 0)), Cell{});
  // Without a grid the cells stay as assigned: no block and a claim of -1.
  if (!board.HasGrid()) return;
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      // Every block a game board makes is one of the game's.
      auto* block = dynamic_cast<KL3Block*>(board.GetBlock(x, y));
      if (block == nullptr) continue;
      Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      cell.m_Block = block;
      // The web is looked up at the block's target cell, not at (x, y), so all cells of a larger
      // block get the same answer.
      const KL3Tile* tile = board.m_Tiles.GetTile(block->m_TargetCell[0], block->m_TargetCell[1]);
      const bool barred = block->IsBottleneck() || block->IsRock() || (tile != nullptr && tile->HasWeb());
      // A barred cell stays immovable and so enters no colour row, and its claim of INT32_MAX
      // fails the priority test in Matches.
      cell.m_Claim = barred ? kBarred : block->m_PatternClaim;
      if (barred) continue;
      cell.m_Movable = !block->m_IsStatic && block->CanMove();
      cell.m_Color = block->m_Color;
      cell.m_Specials = (block->IsClearHorLine() ? ePatternCell::ClearHorLine : 0) |
                        (block->IsClearVertLine() ? ePatternCell::ClearVertLine : 0) |
                        (block->IsWildcard() ? ePatternCell::Wildcard : 0) |
                        (block->IsColorBomb() ? ePatternCell::ColorBomb : 0);
    }
  }
  m_Colors.clear();
  m_ColorRows.clear();
  // A board row must fit into one 64-bit word. On wider boards both lists stay empty and
  // CandidateColumns rules nothing out by colour.
  if (m_Width > 64) return;
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      const Cell& cell = At(x, y);
      if (!cell.m_Movable) continue;
      size_t index = std::find(m_Colors.begin(), m_Colors.end(), cell.m_Color) - m_Colors.begin();
      if (index == m_Colors.size()) {
        m_Colors.push_back(cell.m_Color);
        // Each colour owns m_Height consecutive words: on a board 8 high, row 3 of the colour with
        // index 2 is word 2 * 8 + 3 = 19.
        m_ColorRows.resize(m_ColorRows.size() + static_cast<size_t>(m_Height), 0);
      }
      m_ColorRows[index * static_cast<size_t>(m_Height) + static_cast<size_t>(y)] |= uint64_t{1} << x;
    }
  }
}

void KL3PatternGrid::ResetClaims() {
  for (Cell& cell : m_Cells) {
    // A bar comes from the block and its tile, not from a search, so it has to outlast the reset.
    if (cell.m_Claim != kBarred) cell.m_Claim = -1;
    if (cell.m_Block != nullptr) cell.m_Block->m_PatternClaim = -1;
  }
}

void KL3PatternGrid::Claim(KL3Block* block, int32_t priority) {
  block->m_PatternClaim = priority;
  // The rectangle is clipped to the board, and the test on m_Block below leaves out covered cells
  // that hold another block.
  const int32_t x0 = std::max(block->m_TargetCell[0], 0), y0 = std::max(block->m_TargetCell[1], 0);
  const int32_t x1 = std::min(block->m_TargetCell[0] + block->m_CellWidth, m_Width);
  const int32_t y1 = std::min(block->m_TargetCell[1] + block->m_CellHeight, m_Height);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x)
      if (Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)]; cell.m_Block == block) cell.m_Claim = priority;
}

// ---- one pattern ----

KL3MatchPattern::KL3MatchPattern(std::string name, int32_t width, int32_t height)
    : m_Name(std::move(name)),
      m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_Cells(static_cast<size_t>(m_Width * m_Height), ePatternCell::Any) {
  Index();
}

// Spaces are dropped, and short rows end in Any cells because the constructor fills the mask with
// Any first. ".C./CMC" gives a mask 3 wide and 2 high with the displaced block at (1, 1).
std::unique_ptr<KL3MatchPattern> KL3MatchPattern::FromRows(const std::string& name, const std::string& rows) {
  std::vector<std::string> lines(1);
  for (char c : rows) {
    if (c == '/')
      lines.emplace_back();
    else if (c != ' ')
      lines.back().push_back(c);
  }
  size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  auto pattern =
      std::make_unique<KL3MatchPattern>(name, static_cast<int32_t>(width), static_cast<int32_t>(lines.size()));
  for (size_t y = 0; y < lines.size(); ++y)
    for (size_t x = 0; x < lines[y].size(); ++x)
      pattern->SetCell(static_cast<int32_t>(x), static_cast<int32_t>(y), FlagOfSymbol(lines[y][x]));
  return pattern;
}

void KL3MatchPattern::SetCell(int32_t x, int32_t y, int32_t flags) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
    KL3_LOG(MSG_ERROR, "Pattern ", m_Name, " has no cell ", x, ", ", y);
    return;
  }
  m_Cells[static_cast<size_t>(x + y * m_Width)] = flags;
  // The test list and the colour cells are derived from the flags, so a changed cell means
  // building them again.
  Index();
}

void KL3MatchPattern::Index() {
  // The new entries start with offset 0; forgetting the width makes the next TryAt work the
  // offsets out again.
  m_OffsetWidth = -1;
  // Every cell must pass and only the colour cells' own order picks the
  // colour, so the cells that usually fail go first and "anything" goes last.
  m_Tested.clear();
  for (const bool any : {false, true}) {
    for (int32_t x = 0; x < m_Width; ++x) {
      for (int32_t y = 0; y < m_Height; ++y) {
        const int32_t flags = GetCell(x, y);
        if ((flags == ePatternCell::Any) != any) continue;
        const bool matched = flags != ePatternCell::Any && flags != ePatternCell::Displaced;
        m_Tested.push_back({x, y, flags, 0, matched, (flags & ePatternCell::Color) != 0});
      }
    }
  }
  // A colour cell that a special token may pass as well tells nothing alone.
  m_ColorCells.clear();
  for (const Tested& t : m_Tested) {
    if (!t.m_TestsColor) continue;
    if (t.m_Flags != ePatternCell::Color) {
      // With the list empty, CandidateColumns lets through every position of a pattern that fits,
      // instead of ruling out one that a special token could complete.
      m_ColorCells.clear();
      return;
    }
    m_ColorCells.emplace_back(t.m_X, t.m_Y);
  }
}

uint64_t KL3MatchPattern::CandidateColumns(const KL3PatternGrid& grid, int32_t y) const {
  if (y < 0 || y + m_Height > grid.m_Height || m_Width > grid.m_Width) return 0;
  if (m_ColorCells.empty() || grid.m_Width > 64) return ~uint64_t{0};
  const int32_t positions = grid.m_Width - m_Width + 1;
  uint64_t any = 0;
  for (size_t c = 0; c < grid.m_Colors.size(); ++c) {
    const uint64_t* rows = &grid.m_ColorRows[c * static_cast<size_t>(grid.m_Height) + static_cast<size_t>(y)];
    uint64_t all = ~uint64_t{0};
    // Shifting by dx brings the block at column x + dx onto bit x, so the AND keeps the origins
    // where all colour cells hold this colour. CMCC has offsets 0, 2 and 3: blocks in columns 4, 6
    // and 7 give the bits 4, 6, 7, then 2, 4, 5, then 1, 3, 4, which share only bit 4.
    for (const auto& [dx, dy] : m_ColorCells) all &= rows[dy] >> dx;
    any |= all;
  }
  // Origins where the pattern would stick out on the right are masked off: a board 8 wide and a
  // pattern 4 wide leave 5 positions, bits 0 to 4. A shift by 64 is undefined, hence the separate
  // case.
  return positions >= 64 ? any : any & ((uint64_t{1} << positions) - 1);
}

std::unique_ptr<KL3MatchPattern> KL3MatchPattern::Transposed() const {
  auto out = std::make_unique<KL3MatchPattern>(m_Name, m_Height, m_Width);
  for (int32_t y = 0; y < m_Height; ++y)
    for (int32_t x = 0; x < m_Width; ++x) out->SetCell(y, x, GetCell(x, y));
  return out;
}

std::unique_ptr<KL3MatchPattern> KL3MatchPattern::MirroredVertically() const {
  auto out = std::make_unique<KL3MatchPattern>(m_Name, m_Width, m_Height);
  for (int32_t y = 0; y < m_Height; ++y)
    for (int32_t x = 0; x < m_Width; ++x) out->SetCell(x, m_Height - 1 - y, GetCell(x, y));
  return out;
}

// Nothing is checked against the board's edges here: the caller must have made sure that the
// pattern fits at origin and that the offsets belong to this grid's width.
bool KL3MatchPattern::Matches(const KL3PatternGrid::Cell* origin, int32_t priority, uint32_t& colour) const {
  for (const Tested& t : m_Tested) {
    const KL3PatternGrid::Cell& cell = origin[t.m_Offset];
    if (cell.m_Block == nullptr) {
      if (t.m_Flags == ePatternCell::Any || t.m_Flags == ePatternCell::Empty) continue;
      return false;
    }
    // Equal priority fails too, so a block claimed at 3 is closed to another pattern of 3 but open
    // to one of 5. This comes before the Any test, so a claimed block also spoils a cell that
    // accepts anything.
    if (cell.m_Claim >= priority) return false;
    if (t.m_Flags == ePatternCell::Any) continue;
    if (t.m_Flags == ePatternCell::Displaced) {
      if (!cell.m_Movable) return false;
      continue;
    }
    if (t.m_TestsColor && cell.m_Movable) {
      // The first colour cell tested on a movable block fixes the colour. A later block of another
      // colour can still pass below as a special token.
      if (colour == kNoColor) colour = cell.m_Color;
      if (cell.m_Color == colour) continue;
    }
    // An Empty cell has no bits set, so it fails here whatever block stands on it.
    if ((t.m_Flags & cell.m_Specials) == 0) return false;
  }
  return true;
}

// The fresh grid takes over the claims stored on the blocks, so hits from earlier calls still
// count until the claims are reset.
bool KL3MatchPattern::TryAt(const KL3Well& board, int32_t x, int32_t y, int32_t priority, KL3PatternHit* hit) {
  KL3PatternGrid grid;
  grid.Read(board);
  return TryAt(grid, x, y, priority, hit);
}

bool KL3MatchPattern::TryAt(KL3PatternGrid& grid, int32_t x, int32_t y, int32_t priority, KL3PatternHit* hit) {
  m_Color = kNoColor;
  if (x < 0 || y < 0 || x + m_Width > grid.m_Width || y + m_Height > grid.m_Height) return false;
  // Offsets depend on the length of a grid row and are kept until the width changes: on a board 8
  // wide, pattern cell (1, 1) lies 1 + 1 * 8 = 9 cells after the origin.
  if (m_OffsetWidth != grid.m_Width) {
    for (Tested& t : m_Tested) t.m_Offset = t.m_X + t.m_Y * grid.m_Width;
    m_OffsetWidth = grid.m_Width;
  }
  if (!Matches(&grid.m_Cells[static_cast<size_t>(x + y * grid.m_Width)], priority, m_Color)) return false;
  ForEachMatched(grid, x, y, [&grid, priority](KL3Block* block) { grid.Claim(block, priority); });
  if (hit != nullptr) *hit = KL3PatternHit{this, x, y};
  return true;
}

// ---- the board's list ----

void KL3PatternFinder::AddPattern(std::unique_ptr<KL3MatchPattern> pattern, int32_t priority) {
  if (pattern == nullptr) return;
  // A single row is its own vertical mirror, so it gets two entries instead of four. With more
  // rows, ".C./CMC" also yields ".C/CM/.C", "CMC/.C." and "C./MC/C.".
  if (pattern->GetHeight() == 1) {
    auto transposed = pattern->Transposed();
    m_Entries.push_back({std::move(pattern), priority});
    m_Entries.push_back({std::move(transposed), priority});
  } else {
    // The variants must be made before the moves below, which leave the pointer null.
    auto mirrored = pattern->MirroredVertically();
    auto transposed = pattern->Transposed();
    auto mirroredTransposed = mirrored->Transposed();
    m_Entries.push_back({std::move(pattern), priority});
    m_Entries.push_back({std::move(transposed), priority});
    m_Entries.push_back({std::move(mirrored), priority});
    m_Entries.push_back({std::move(mirroredTransposed), priority});
  }
  // Find depends on this order: at one position the highest priority is tried, and claims its
  // blocks, first. Equal priorities stay in the order they were added.
  std::stable_sort(m_Entries.begin(), m_Entries.end(),
                   [](const Entry& a, const Entry& b) { return a.m_Priority > b.m_Priority; });
}

void KL3PatternFinder::AddDefaultPatterns() {
  struct Def {
    const char* name;
    int32_t priority;
    const char* rows;
  };
  // M is where the moved block ends up: in ".C./CMC" the upper C drops between the other two. Ten
  // masks with several rows and two with one make 10 * 4 + 2 * 2 = 44 entries.
  static constexpr Def kDefs[] = {
      {"pI3_1", 1, ".C./CMC"},
      {"pI3_2", 1, "..C/CCM"},
      {"pI3_3", 1, "C../MCC"},
      {"pI3_4", 1, "CMCC"},
      {"pI3_5", 1, "CCMC"},
      {"pI4_1", 2, ".C../CMCC"},
      {"pI4_2", 2, "..C./CCMC"},
      {"pI5_1", 3, "..C../CCMCC"},
      {"pL_1", 4, "CMCC/.C../.C.."},
      {"pL_2", 4, "CCMC/..C./..C."},
      {"pT_1", 5, ".C./CMC/.C./.C."},
      {"pT_2", 5, ".C.../CCMCC/.C.../.C..."},
  };
  for (const Def& d : kDefs) AddPattern(KL3MatchPattern::FromRows(d.name, d.rows), d.priority);
}

// The stored hits point at patterns owned by the entries, so both go together. A hit that a caller
// still holds must not be used afterwards.
void KL3PatternFinder::Clear() {
  m_Entries.clear();
  m_Best.clear();
}

// One matched block in full view is enough. With a first column of 2 and an end column of 9,
// columns 3 to 8 count.
bool KL3PatternFinder::IsVisible(const KL3Well& board, const KL3PatternGrid& grid, const KL3PatternHit& hit) {
  const wx::WXWell::CellRange r = board.GetVisibleCellRange();
  bool visible = false;
  hit.m_Pattern->ForEachMatched(grid, hit.m_X, hit.m_Y, [&](const KL3Block* block) {
    const int32_t bx = block->m_TargetCell[0], by = block->m_TargetCell[1];
    // The first visible column and row are partly hidden under the board's edge.
    if (r.m_FirstColumn < bx && bx < r.m_EndColumn && r.m_FirstRow < by && by < r.m_EndRow) visible = true;
  });
  return visible;
}

bool KL3PatternFinder::Find(KL3Well& board, bool firstOnly, KL3PatternHit* hit) {
  m_Best.clear();
  m_Grid.Read(board);
  // Claims left on the blocks by the previous search would otherwise hide the same moves from this
  // one.
  m_Grid.ResetClaims();
  KL3PatternHit found;
  m_Candidates.resize(m_Entries.size());
  for (int32_t y = 0; y < m_Grid.m_Height; ++y) {
    // Most tries fail on the colours: those are ruled out a whole row at a time.
    for (size_t e = 0; e < m_Entries.size(); ++e) m_Candidates[e] = m_Entries[e].m_Pattern->CandidateColumns(m_Grid, y);
    for (int32_t x = 0; x < m_Grid.m_Width; ++x) {
      for (size_t e = 0; e < m_Entries.size(); ++e) {
        // The mask covers 64 columns and a longer shift is undefined, so columns from 64 on go
        // straight to TryAt, which checks the bounds itself.
        if (x < 64 && ((m_Candidates[e] >> x) & 1u) == 0) continue;
        Entry& entry = m_Entries[e];
        if (!entry.m_Pattern->TryAt(m_Grid, x, y, entry.m_Priority, &found)) continue;
        // This mode does not ask whether the hit is visible, and it leaves m_Best empty.
        if (firstOnly) {
          if (hit != nullptr) *hit = found;
          return true;
        }
        // One hit is kept per priority, the earliest in scan order; it gives way only if it is
        // hidden and the new one is visible.
        auto stored = m_Best.find(entry.m_Priority);
        if (stored == m_Best.end())
          m_Best.emplace(entry.m_Priority, found);
        else if (!IsVisible(board, m_Grid, stored->second) && IsVisible(board, m_Grid, found))
          stored->second = found;
      }
    }
  }
  // The map runs from low to high priority, so it is walked backwards. With the hit of 5 hidden
  // and that of 3 visible, the hit of 3 is returned.
  for (auto it = m_Best.rbegin(); it != m_Best.rend(); ++it) {
    if (!IsVisible(board, m_Grid, it->second)) continue;
    if (hit != nullptr) *hit = it->second;
    return true;
  }
  return false;
}

// ---- matched blocks ----

bool KL3MatchSet::Add(KL3Block* block) {
  if (block == nullptr || !m_Unique.insert(block).second) return false;
  m_Blocks.push_back(block);
  // New blocks go to the end, so the column and row lists are in order only after another Sort.
  m_ByColumn.push_back(block);
  m_ByRow.push_back(block);
  return true;
}

void KL3MatchSet::Remove(KL3Block* block) {
  if (m_Unique.erase(block) == 0) return;
  // Erasing keeps the order of the rest, so lists already sorted stay sorted.
  for (std::vector<KL3Block*>* list : {&m_Blocks, &m_ByColumn, &m_ByRow})
    list->erase(std::remove(list->begin(), list->end(), block), list->end());
}

void KL3MatchSet::Clear() {
  m_Blocks.clear();
  m_ByColumn.clear();
  m_ByRow.clear();
  m_Unique.clear();
}

void KL3MatchSet::Sort() {
  // Ties by the other coordinate, so the stencils see the same order for the same shape.
  const auto by = [](int32_t major) {
    return [major](const KL3Block* a, const KL3Block* b) {
      const int32_t minor = 1 - major;
      if (a->m_TargetCell[major] != b->m_TargetCell[major]) return a->m_TargetCell[major] < b->m_TargetCell[major];
      return a->m_TargetCell[minor] < b->m_TargetCell[minor];
    };
  };
  std::stable_sort(m_ByColumn.begin(), m_ByColumn.end(), by(0));
  std::stable_sort(m_ByRow.begin(), m_ByRow.end(), by(1));
}

// Only target cells are compared: asking for another cell that a larger block covers does not find
// it.
KL3Block* KL3MatchSet::FindAt(int32_t x, int32_t y) const {
  for (KL3Block* block : m_Blocks)
    if (block->m_TargetCell[0] == x && block->m_TargetCell[1] == y) return block;
  return nullptr;
}
