/*
 * Finds walking routes over the board's tiles and draws them. The graph tells the path solver
 * which neighbours a tile has and what stepping on them costs; each path owns a solver that calls
 * back into its graph, so the graph must outlive it. FindPath fills the cell list, Advance moves
 * along it, and the drawing and query methods read it. When the board changes, InvalidatePaths
 * marks the paths stale, and each searches again at its next Advance.
 */
#include "demos/bms/board/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"

namespace {

// Indexed by Piece, so the order must follow that enum.
constexpr const char* kPieceImages[KL3Path::PieceCount] = {
    "path_horizontal", "path_vertical",  "arrow_left",       "arrow_right",      "arrow_up",
    "arrow_down",      "Path_Top_Left",  "Path_Top_Right",   "Path_Bottom_Left", "Path_Bottom_Right"};

KL3Tile* AsTile(micropather::State state) { return static_cast<KL3Tile*>(state); }

KL3Block* BlockAt(KL3Well* well, int32_t x, int32_t y) {
  return well != nullptr ? static_cast<KL3Block*>(well->GetBlock(x, y)) : nullptr;
}

}  // namespace

// ---- graph ----

float KL3Graph::EstimateCost(micropather::State from, micropather::State to) {
  // Steps go in four directions only, so this is the least number of steps: (1, 2) to (4, 6) gives
  // 3 + 4 = 7.
  const KL3Tile* a = AsTile(from);
  const KL3Tile* b = AsTile(to);
  return static_cast<float>(std::abs(a->m_X - b->m_X) + std::abs(a->m_Y - b->m_Y));
}

float KL3Graph::StepCost(const KL3Tile& tile) const {
  float cost = tile.IsCleared()     ? kClearedCost
               : tile.m_Layer < 0   ? kSpecialLayerCost
                                    : kLayerCost * static_cast<float>(tile.m_Layer);
  // Only graphs of kind 0 go on to weigh covers and obstacles; others see the layer cost alone.
  if (m_Kind != 0) return cost;
  // Penalties add up: a tile with web and ice under a rock costs three of them on top of its layer
  // cost.
  cost += kPenalty * static_cast<float>(tile.HasWeb() + tile.HasIce() + tile.HasOoze());
  if (const KL3Block* block = BlockAt(m_Well, tile.m_X, tile.m_Y)) {
    if (block->IsRock()) cost += kPenalty;
    if (block->IsBottleneck()) cost += kPenalty;
  }
  return cost;
}

void KL3Graph::GetAdjacentCosts(micropather::State state, std::vector<micropather::AdjacentState>* adjacent) {
  const KL3Tile* tile = AsTile(state);
  if (m_Well == nullptr) return;
  static constexpr int32_t kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  for (const auto& step : kSteps) {
    KL3Tile* next = m_Well->m_Tiles.GetTile(tile->m_X + step[0], tile->m_Y + step[1]);
    // Covers only raise the cost: whether a walker may really step there is its own test.
    if (next == nullptr || next->IsHole() || !next->IsFree(eTileAccess::AnyFloorIgnoringCover)) continue;
    // The price is that of the tile being entered, so the start tile's own cost is never part of a
    // path's total.
    adjacent->push_back({next, StepCost(*next)});
  }
}

// The graph keeps ownership; the pointer is valid until DestroyPath or the end of the graph.
KL3Path* KL3Graph::CreatePath() {
  m_Paths.push_back(std::make_unique<KL3Path>(this));
  return m_Paths.back().get();
}

// A null or unknown pointer is ignored.
void KL3Graph::DestroyPath(KL3Path* path) {
  const auto it = std::find_if(m_Paths.begin(), m_Paths.end(), [path](const auto& p) { return p.get() == path; });
  if (it != m_Paths.end()) m_Paths.erase(it);
}

void KL3Graph::InvalidatePaths() {
  for (auto& path : m_Paths) path->Invalidate();
}

// ---- path ----

KL3Path::KL3Path(KL3Graph* graph) : m_Graph(graph) {
  const KL3Well* well = graph != nullptr ? graph->GetWell() : nullptr;
  // At least 1, so the solver gets a positive size even for an empty board.
  const int32_t states = well != nullptr ? std::max(1, well->m_Tiles.GetWidth() * well->m_Tiles.GetHeight()) : 1;
  if (graph != nullptr) m_Solver = std::make_unique<micropather::PathFinder>(graph, states);
  for (int32_t i = 0; i < PieceCount; ++i) m_Pieces[static_cast<size_t>(i)].SetImage(kPieceImages[i]);
}

KL3Tile* KL3Path::At(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(m_Cells.size()) ? m_Cells[static_cast<size_t>(i)] : nullptr;
}

void KL3Path::Reset() {
  m_Index = 0;
  m_TotalCost = 0.0f;
  m_Cells.clear();
}

// Keeps the cells, so a walker can finish its current step. The solver is reset because it caches
// neighbour costs that the board change has made outdated.
void KL3Path::Invalidate() {
  m_Stale = true;
  if (m_Solver) m_Solver->Reset();
}

bool KL3Path::Solve(KL3Tile* start, KL3Tile* goal, micropather::State* closest) {
  m_Scratch.clear();
  float cost = 0.0f;
  micropather::State unused = nullptr;
  const micropather::SolveResult result =
      m_Solver->Solve(start, goal, &m_Scratch, &cost, closest != nullptr ? closest : &unused);
  // On failure the old cells stay untouched; emptying them is left to the caller.
  if (result == micropather::NoSolution) return false;
  // Start and goal the same: nothing to walk.
  m_Cells.clear();
  m_TotalCost = 0.0f;
  if (result != micropather::Solved) return true;
  for (micropather::State s : m_Scratch) m_Cells.push_back(AsTile(s));
  m_TotalCost = cost;
  return true;
}

// Returns the cost with its fraction dropped, or kNoPath. A null end yields an empty path of cost
// 0, the same as a start that is already the goal.
int32_t KL3Path::FindPath(KL3Tile* start, KL3Tile* goal, bool flag) {
  Reset();
  if (start != nullptr && goal != nullptr && m_Solver) {
    m_SearchFlag = flag;
    m_Goal = goal;
    m_Start = start;
    micropather::State closest = nullptr;
    if (!Solve(start, goal, &closest)) {
      // Unreachable: head for the expanded tile nearest the goal instead.
      m_Stale = false;
      // m_Goal still holds the tile that was asked for, so a later search after a board change
      // aims at it again and not at this substitute.
      if (closest == nullptr || !Solve(start, AsTile(closest), nullptr)) {
        Reset();
        return kNoPath;
      }
    }
  }
  m_Stale = false;
  return static_cast<int32_t>(m_TotalCost);
}

void KL3Path::Advance() {
  // The index moves first, so a new search starts from the cell just reached. FindPath then sets
  // the index back to 0, which is that same cell.
  ++m_Index;
  if (!m_Stale || !m_Solver) return;
  m_Stale = false;
  KL3Tile* current = Current();
  if (current != nullptr && m_Goal != nullptr) FindPath(current, m_Goal, false);
}

int32_t KL3Path::Remaining() const { return std::max(0, static_cast<int32_t>(m_Cells.size()) - m_Index); }

// Leaves x and y as they were when the index is outside the path.
void KL3Path::GetCell(int32_t i, int32_t& x, int32_t& y) const {
  if (const KL3Tile* tile = At(i)) {
    x = tile->m_X;
    y = tile->m_Y;
  }
}

// Counts layers and covers from the current cell on: a tile with layer 2 and ice adds 3. Rocks and
// bottlenecks are not included.
int32_t KL3Path::ClearingCost() const {
  int32_t cost = 0;
  for (int32_t i = std::max(0, m_Index); i < static_cast<int32_t>(m_Cells.size()); ++i) {
    const KL3Tile& tile = *m_Cells[static_cast<size_t>(i)];
    if (tile.m_Layer > 0) cost += tile.m_Layer;
    cost += tile.HasWeb() + tile.HasIce() + tile.HasOoze();
  }
  return cost;
}

// Stricter than the search, which lets paths run through covers. It checks the whole list,
// including cells already passed, and an empty path counts as clear.
bool KL3Path::IsClear() const {
  KL3Well* well = m_Graph != nullptr ? m_Graph->GetWell() : nullptr;
  return std::all_of(m_Cells.begin(), m_Cells.end(), [well](const KL3Tile* tile) {
    if (tile->IsHole() || !tile->IsFree(eTileAccess::Walkable)) return false;
    const KL3Block* block = BlockAt(well, tile->m_X, tile->m_Y);
    return block == nullptr || (!block->IsBottleneck() && !block->IsRock());
  });
}

KL3Path::Piece KL3Path::ChoosePiece(int32_t i, bool showEnd) const {
  const KL3Tile* cell = At(i);
  if (cell == nullptr) return NoPiece;
  const int32_t cx = cell->m_X, cy = cell->m_Y;
  const KL3Tile* prev = At(i - 1);
  const KL3Tile* next = At(i + 1);
  const int32_t last = static_cast<int32_t>(m_Cells.size()) - 1;
  if (i == last) {
    if (!showEnd || prev == nullptr) return NoPiece;
    const int32_t px = prev->m_X, py = prev->m_Y;
    if (px < cx) return ArrowRight;
    if (px > cx) return ArrowLeft;
    if (py > cy) return ArrowUp;
    if (py < cy) return ArrowDown;
  }
  // Without a next cell only the ends above draw anything.
  if (next == nullptr) return NoPiece;
  const int32_t nx = next->m_X, ny = next->m_Y;
  if (prev == nullptr) {
    if (nx == cx) return Horizontal;
    if (ny == cy) return Vertical;
    return NoPiece;
  }
  const int32_t px = prev->m_X, py = prev->m_Y;
  if (nx == cx && cx == px) return Horizontal;
  if (ny == cy && cy == py) return Vertical;
  // A corner is named after the two sides it joins, whichever way it is walked: from (2, 3)
  // through (3, 3) to (3, 2) links left and top.
  if ((ny < cy && px < cx) || (py < cy && nx < cx)) return TopLeft;
  if ((ny < cy && px > cx) || (py < cy && nx > cx)) return TopRight;
  if ((ny > cy && px < cx) || (py > cy && nx < cx)) return BottomLeft;
  if ((ny > cy && px > cx) || (py > cy && nx > cx)) return BottomRight;
  if (nx == cx) return Horizontal;
  if (ny == cy) return Vertical;
  return NoPiece;
}

void KL3Path::Draw(const math::Vec2& origin, float zoom, uint32_t colour, bool showEnd, float fade) {
  const KL3Well* well = m_Graph != nullptr ? m_Graph->GetWell() : nullptr;
  if (well == nullptr) return;
  const math::Vec2 size = well->m_CellSize * zoom;
  // Cells already passed are not drawn, but ChoosePiece still looks at the one before to shape the
  // current piece.
  for (int32_t i = std::max(0, m_Index); i < static_cast<int32_t>(m_Cells.size()); ++i) {
    const Piece piece = ChoosePiece(i, showEnd);
    if (piece == NoPiece) continue;
    const KL3Tile* tile = m_Cells[static_cast<size_t>(i)];
    uint32_t c = colour;
    if (m_Graph->GetKind() == 0 && i == m_Index) {
      // The first piece fades out as the walker leaves it: fade 0.25 gives 0.75 * 255, cut to
      // alpha 191, which replaces the alpha in colour.
      const auto alpha = static_cast<uint32_t>(std::clamp(1.0f - fade, 0.0f, 1.0f) * 255.0f);
      c = (colour & 0x00FFFFFFu) | (alpha << 24);
    }
    ui::UISprite& sprite = m_Pieces[static_cast<size_t>(piece)];
    sprite.Setup((well->GetCellPosition(tile->m_X, tile->m_Y) - origin) * zoom, size, 0.0f, c);
    sprite.Render();
  }
}
