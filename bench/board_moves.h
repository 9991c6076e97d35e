#pragma once
// The player's move the board benchmarks make: the first swap on the board
// that makes a run, dragged as a player would drag it.

#include <cstdint>
#include <utility>

#include "demos/bms/board/block.h"
#include "demos/bms/board/brush_match.h"
#include "demos/bms/board/well.h"

namespace kl3bench {

// False when no swap on the side x side board makes a run.
inline bool StartFirstMatchingMove(KL3Well& board, int32_t side) {
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        auto* a = dynamic_cast<KL3Block*>(board.GetBlock(x, y));
        auto* b = dynamic_cast<KL3Block*>(board.GetBlock(x + dx, y + dy));
        if (a == nullptr || b == nullptr || !a->CanMove() || !b->CanMove()) continue;
        board.SwapBlocks(a, b);
        KL3MatchSet probe;
        const bool runs =
            board.CollectRuns(x, y, b->m_Color, probe) || board.CollectRuns(x + dx, y + dy, a->m_Color, probe);
        board.SwapBlocks(a, b);
        if (!runs) continue;
        auto* brush = new KL3BrushMatch(&board, 0);
        brush->Start(board.GetCellPosition(x, y) + board.m_CellSize * 0.5f);
        brush->Move(board.GetCellPosition(x + dx, y + dy) + board.m_CellSize * 0.5f);
        brush->End(math::Vec2(0.0f, 0.0f));
        board.m_Brushes.push_back(brush);
        return true;
      }
  return false;
}

}  // namespace kl3bench
