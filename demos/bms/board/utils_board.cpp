/*
 * Looks up facts about the board that GetWell returns, fills colour weights, and orders points,
 * blocks and cells by distance. The helpers that need a board fetch it afresh on each call and
 * fall back to 0, null, false or an untouched set when there is none. Every distance comparison
 * ends in CompareDistance, so the direction and tie rules live in one place.
 */
#include "demos/bms/board/utils_board.h"

#include <algorithm>
#include <cstdlib>

#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/num/prob_set.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vis_base.h"

namespace {

// The square root is left out because it would not change which of two distances is smaller.
float SquaredDistance(const KL3Utils::DistanceOrder& order, const math::Vec2& p) {
  const float dx = p.x - order.m_X;
  const float dy = p.y - order.m_Y;
  return dx * dx + dy * dy;
}

}  // namespace

namespace KL3Utils {

int32_t GetTurnsUsed() {
  const KL3Well* well = GetWell();
  return well ? well->GetTurnsUsed() : 0;
}

KL3LevelInfo* GetCurrentLevelInfo() {
  const KL3Well* well = GetWell();
  return well ? well->GetLevelInfo() : nullptr;
}

void GenColorProbs(num::ProbSet& set, const int32_t* excluded, int32_t count) {
  const KL3Well* well = GetWell();
  if (well == nullptr) return;
  if (const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(well->m_LevelID)) {
    // A disabled colour keeps its slot with weight 0, so a slot's index remains the colour's
    // number.
    set.SetCount(KL3LevelInfo::kColorCount);
    for (uint32_t i = 0; i < static_cast<uint32_t>(KL3LevelInfo::kColorCount); ++i)
      set.SetWeight(i, info->m_Colors[i] ? 1.0f : 0.0f, true);
  } else {
    KL3_LOG(MSG_ERROR, "No info for level # ", well->m_LevelID);
    // Clamped before the cast, since a negative count would become a huge unsigned one.
    const uint32_t colors = static_cast<uint32_t>(std::max(well->m_ColorCount, 0));
    set.SetCount(colors);
    for (uint32_t i = 0; i < colors; ++i) set.SetWeight(i, 1.0f, true);
  }
  // A null list skips the loop whatever the count, and negative entries are passed over because
  // the cast would turn them into huge indices.
  for (int32_t i = 0; excluded != nullptr && i < count; ++i)
    if (excluded[i] >= 0) set.SetWeight(static_cast<uint32_t>(excluded[i]), 0.0f, true);
  set.UpdateTotal();
}

// Cells (2,3) and (4,4) differ by 2 and 1, so they are in range for n = 2 but not for n = 1. A
// negative n matches nothing.
bool IsWithinRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n) {
  return std::abs(x1 - x2) <= n && std::abs(y1 - y2) <= n;
}

bool AreCellsWithinRange(const KL3Tile* a, const KL3Tile* b, int32_t n) {
  return a != nullptr && b != nullptr && IsWithinRange(a->m_X, a->m_Y, b->m_X, b->m_Y, n);
}

// Measures between the target cells, not the cells in m_Cell.
bool IsBlockNearBottleneck(const wx::WXBlock* bottleneck, const wx::WXBlock* block, int32_t n) {
  return bottleneck != nullptr && block != nullptr &&
         IsWithinRange(bottleneck->m_TargetCell[0], bottleneck->m_TargetCell[1], block->m_TargetCell[0],
                       block->m_TargetCell[1], n);
}

DistanceOrder MakeDistanceOrder(const math::Vec2& origin, bool nearestFirst) {
  return DistanceOrder{origin.x, origin.y, nearestFirst};
}

bool CompareDistance(const DistanceOrder& order, const math::Vec2& a, const math::Vec2& b) {
  const float da = SquaredDistance(order, a);
  const float db = SquaredDistance(order, b);
  // Both comparisons must stay strict, as sorting requires. From origin (0,0), points (3,4) and
  // (6,0) give 25 and 36, so the first precedes the second only when nearest comes first.
  return order.m_NearestFirst ? da < db : da > db;
}

bool CompareVisByDistance(const DistanceOrder& order, const wx::WXBlock* a, const wx::WXBlock* b) {
  return CompareDistance(order, a->m_Position, b->m_Position);
}

bool CompareVisByDistance(const DistanceOrder& order, const wx::WXVisBase* a, const wx::WXVisBase* b) {
  return CompareDistance(order, a->GetWorldPosition(), b->GetWorldPosition());
}

bool CompareCellsByDistance(const DistanceOrder& order, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const KL3Well* well = GetWell();
  if (well == nullptr) return false;
  const KL3Tiles& tiles = well->m_Tiles;
  const math::Vec2 half = tiles.m_CellSize * 0.5f;
  return CompareDistance(order, tiles.GetCellPosition(ax, ay) + half, tiles.GetCellPosition(bx, by) + half);
}

bool CollectBlocksWithKeyId(const std::vector<KL3Block*>& blocks, int32_t keyID, std::vector<KL3Block*>& out) {
  // The output must be a different vector from the input, or this would empty the list before it
  // is read.
  out.clear();
  for (KL3Block* block : blocks)
    if (block != nullptr && block->GetCageKeyID() == keyID) out.push_back(block);
  return !out.empty();
}

}  // namespace KL3Utils
