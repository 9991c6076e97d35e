#pragma once
// The floor glow: an animated light that grows sub-cell by sub-cell from the
// level's entrance into every open floor cell it can reach. Open cells not yet
// reached are dimmed; closed cells are never lit.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace ui {
class UISprite;
}

// Columns and rows of a grid a camera shows, with one cell of margin.
struct KL3CellRange {
  int32_t m_FirstColumn = 0;
  int32_t m_EndColumn = 0;
  int32_t m_FirstRow = 0;
  int32_t m_EndRow = 0;
};
KL3CellRange GetVisibleCells(const math::Vec2& camera, float zoom, const math::Vec2& origin, const math::Vec2& cellSize,
                             int32_t width, int32_t height);

class KL3TileGlow {
 public:
  static constexpr int32_t kSide = 20;
  static constexpr int32_t kSubCells = kSide * kSide;
  static constexpr int32_t kFrames = 8;
  static constexpr uint32_t kLitColour = 0xC8FFFFFFu;
  static constexpr uint32_t kDimColour = 0x37323232u;

  struct Mask {
    std::array<uint8_t, kSubCells> m_Bits{};
    int32_t m_Count = 0;
    bool Get(int32_t i, int32_t j) const { return m_Bits[static_cast<size_t>(i + kSide * j)] != 0; }
    void Set(int32_t i, int32_t j) { m_Bits[static_cast<size_t>(i + kSide * j)] = 1; }
    void Clear() {
      m_Bits.fill(0);
      m_Count = 0;
    }
  };

  struct Cell {
    void Start();
    bool HasMasks() const { return m_Current != nullptr; }
    void AllocateMasks();

    std::unique_ptr<Mask> m_Current;
    std::unique_ptr<Mask> m_Next;
    bool m_Full = false;
    bool m_Closed = true;
  };

  KL3TileGlow();
  ~KL3TileGlow();
  KL3TileGlow(const KL3TileGlow&) = delete;
  KL3TileGlow& operator=(const KL3TileGlow&) = delete;

  void Resize(int32_t width, int32_t height);
  void SetCellOpen(int32_t x, int32_t y, bool open);
  void StartCell(int32_t x, int32_t y);
  void Seed(int32_t x, int32_t y, int32_t i, int32_t j);
  void Tick(float dt);
  // One growth step, as the growth timer runs them.
  void Grow();
  void Render(const math::Vec2& camera, float zoom);

  Cell* GetCell(int32_t x, int32_t y);
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetFrame() const { return m_Frame; }

  math::Vec2 m_CellSize;
  math::Vec2 m_Origin{0.1f, 0.1f};

 private:
  void GrowCell(int32_t x, int32_t y, Cell& cell);
  void Flip(Cell& cell);

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<Cell> m_Cells;
  std::vector<std::unique_ptr<ui::UISprite>> m_FrameSprites;
  int32_t m_Frame = 0;
  math::Counter m_FrameTimer{1.0f / 12.0f};
  math::Counter m_GrowthTimer{0.03f};
};
