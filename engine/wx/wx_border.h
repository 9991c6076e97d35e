#pragma once
// The frame around a playing field: every empty cell next to the field gets
// up to four pieces of a 17-image set, chosen once per rebuild from which of
// its eight neighbours belong to the field. A controller answers what the grid
// looks like, so the main board and a sub-board share the code.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/sprite_batch.h"
#include "engine/ui/ui_sprite.h"

namespace wx {

class BorderController {
 public:
  virtual ~BorderController() = default;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // World size of a cell, and the world position of a cell's top-left corner.
  virtual math::Vec2 GetCellSize() const = 0;
  virtual math::Vec2 GetCellPosition(int32_t x, int32_t y) const = 0;
  virtual std::string GetBorderName() const = 0;
  // The cell may carry frame pieces.
  virtual bool IsBorderCell(int32_t x, int32_t y) const = 0;
  // The cell belongs to the playing field.
  virtual bool IsBoardCell(int32_t x, int32_t y) const = 0;
  virtual int32_t GetFlags() const { return 0; }
};

// Neighbour bits of a cell's mask: set where that neighbour is a board cell.
struct eBorderBit {
  enum Val : uint8_t {
    TopLeft = 1,
    Top = 2,
    TopRight = 4,
    Left = 8,
    Right = 16,
    BottomLeft = 32,
    Bottom = 64,
    BottomRight = 128,
  };
};

// Piece numbers; 0 is no piece.
struct eBorderPiece {
  enum Val : int32_t {
    None = 0,
    L = 1,
    R = 2,
    T = 3,
    B = 4,
    CornerTL = 5,
    CornerTR = 6,
    CornerBL = 7,
    CornerBR = 8,
    UL = 9,
    UR = 10,
    UT = 11,
    UB = 12,
    EdgeTL = 13,
    EdgeTR = 14,
    EdgeBL = 15,
    EdgeBR = 16,
    Closed = 17,
    Count = 18,
  };
};

class WXBorder {
 public:
  static constexpr int32_t kPiecesPerCell = 4;

  struct Cell {
    uint8_t m_Mask = 0;
    int32_t m_Pieces[kPiecesPerCell] = {0, 0, 0, 0};
  };

  // Takes the controller (null frames nothing).
  explicit WXBorder(BorderController* controller);
  WXBorder(const WXBorder&) = delete;
  WXBorder& operator=(const WXBorder&) = delete;

  virtual ~WXBorder();
  virtual void UpdateCell(int32_t x, int32_t y);
  virtual void ExtraHook(int32_t /*unused*/) {}
  virtual void Render(const math::Vec2& camera, float zoom);
  virtual void LoadPieces();
  virtual std::string GetPieceName(int32_t number) const;

  // Every cell again, row by row from the top: after a level loads or the grid changes.
  void Rebuild();
  uint8_t ComputeMask(int32_t x, int32_t y) const;
  // Null outside the grid.
  const Cell* GetCell(int32_t x, int32_t y) const;
  // The pieces a mask gives, in drawing order, the rest 0.
  static void ChoosePieces(uint8_t mask, int32_t pieces[kPiecesPerCell]);

  BorderController* m_Controller;
  int32_t m_Flags = 0;
  ui::SpriteBatch m_Batch;
  std::string m_SetName;
  std::array<ui::UISprite, eBorderPiece::Count> m_Pieces;
  std::array<math::Vec2, eBorderPiece::Count> m_PieceSize{};
  std::vector<Cell> m_Cells;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  math::Vec2 m_Offset{0.0f, 0.0f};
};

}  // namespace wx
