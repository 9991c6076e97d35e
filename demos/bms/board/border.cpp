/*
 * Answers the engine border's questions from the board's tiles, with IsBorderCell built on
 * IsBoardCell. Without a board, sizes and positions are zero and no cell belongs to field or
 * frame.
 */
#include "demos/bms/board/border.h"

#include "demos/bms/board/well.h"

int32_t KL3BorderController::GetWidth() const { return m_Board != nullptr ? m_Board->GetWidth() : 0; }

int32_t KL3BorderController::GetHeight() const { return m_Board != nullptr ? m_Board->GetHeight() : 0; }

math::Vec2 KL3BorderController::GetCellSize() const {
  return m_Board != nullptr ? m_Board->m_CellSize : math::Vec2(0.0f, 0.0f);
}

math::Vec2 KL3BorderController::GetCellPosition(int32_t x, int32_t y) const {
  return m_Board != nullptr ? m_Board->GetCellPosition(x, y) : math::Vec2(0.0f, 0.0f);
}

bool KL3BorderController::IsBoardCell(int32_t x, int32_t y) const {
  if (m_Board == nullptr) return false;
  const KL3Tile* tile = m_Board->m_Tiles.GetTile(x, y);
  return tile != nullptr && !tile->IsHole();
}

bool KL3BorderController::IsBorderCell(int32_t x, int32_t y) const {
  if (IsBoardCell(x, y)) return false;
  // Diagonal neighbours count too, so corners are framed: if (0, 0) is field, (-1, -1) is a border
  // cell although it lies outside the grid.
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) && IsBoardCell(x + dx, y + dy)) return true;
  return false;
}

// The controller is allocated here and ownership passes to the base.
KL3Border::KL3Border(KL3Well* board, const std::string& baseName)
    : WXBorder(new KL3BorderController(board, baseName)) {}

// The base frees the controller.
KL3Border::~KL3Border() = default;
