#pragma once
// The game board's frame: the engine's border over a controller that answers
// from the board's size and its floor tile grid. A floor tile that is not a
// hole is playing field; the cells around it, holes inside the board among
// them, carry the frame.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/wx/wx_border.h"

class KL3Well;

class KL3BorderController : public wx::BorderController {
 public:
  KL3BorderController(KL3Well* board, std::string baseName) : m_Board(board), m_BaseName(std::move(baseName)) {}

  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  math::Vec2 GetCellSize() const override;
  math::Vec2 GetCellPosition(int32_t x, int32_t y) const override;
  std::string GetBorderName() const override { return m_BaseName; }
  // Not playing field, and playing field among its eight neighbours.
  bool IsBorderCell(int32_t x, int32_t y) const override;
  // A floor tile that is not a hole; cells outside the grid have none.
  bool IsBoardCell(int32_t x, int32_t y) const override;
  int32_t GetFlags() const override { return 0; }

  KL3Well* m_Board;  // not owned
  std::string m_BaseName;
};

class KL3Border : public wx::WXBorder {
 public:
  KL3Border(KL3Well* board, const std::string& baseName);
  ~KL3Border() override;
};
