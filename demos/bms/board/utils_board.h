#pragma once
// The board helpers of the utilities (board/utils_board.cpp): the current
// board's colours, turns and level record, nearness of cells, distance
// orderings and cage keys.

#include <cstdint>
#include <vector>

class KL3Block;
class KL3Tile;
struct KL3LevelInfo;
namespace math {
struct Vec2;
}
namespace num {
class ProbSet;
}
namespace wx {
class WXBlock;
class WXVisBase;
}  // namespace wx

namespace KL3Utils {

// Turns the board's level has used; 0 without a board.
int32_t GetTurnsUsed();
// The level record of the board's level; null without a board or record.
KL3LevelInfo* GetCurrentLevelInfo();
// The weights new blocks draw their colours from: 1 for each colour the
// current board's level enables (each of the board's colours without a
// level record, logged), 0 for the excluded ones. Nothing without a board.
void GenColorProbs(num::ProbSet& set, const int32_t* excluded, int32_t count);

// Chebyshev nearness: both coordinate differences at most n.
bool IsWithinRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n);
// False when either is null.
bool AreCellsWithinRange(const KL3Tile* a, const KL3Tile* b, int32_t n);
bool IsBlockNearBottleneck(const wx::WXBlock* bottleneck, const wx::WXBlock* block, int32_t n);

// An ordering by distance from a point, for stable sorts: nearest or
// farthest first. Equal distances compare false both ways, so ties keep
// their order.
struct DistanceOrder {
  float m_X = 0.0f;
  float m_Y = 0.0f;
  bool m_NearestFirst = true;
};
DistanceOrder MakeDistanceOrder(const math::Vec2& origin, bool nearestFirst);
bool CompareDistance(const DistanceOrder& order, const math::Vec2& a, const math::Vec2& b);
// Blocks by their positions, board objects by where they stand.
bool CompareVisByDistance(const DistanceOrder& order, const wx::WXBlock* a, const wx::WXBlock* b);
bool CompareVisByDistance(const DistanceOrder& order, const wx::WXVisBase* a, const wx::WXVisBase* b);
// Cells by their centres on the current board; without a board, in place.
bool CompareCellsByDistance(const DistanceOrder& order, int32_t ax, int32_t ay, int32_t bx, int32_t by);
// Records whose first member is the cell, as a priority list of cells holds them.
template <typename Record>
bool CompareCellRecordsByDistance(const DistanceOrder& order, const Record& a, const Record& b) {
  return CompareCellsByDistance(order, a.first->m_X, a.first->m_Y, b.first->m_X, b.first->m_Y);
}
// Empties out, then appends every block of the list with that key id;
// answers whether any was found.
bool CollectBlocksWithKeyId(const std::vector<KL3Block*>& blocks, int32_t keyID, std::vector<KL3Block*>& out);

}  // namespace KL3Utils
