#pragma once
// The parchment reveal grid: a rectangle of cells covered by a parchment that
// spreads from revealed cells into their neighbours, edge by edge, one step
// every 0.1 s. Owners create, tick and draw it themselves.

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class KL3RevealGrid {
 public:
  static constexpr float kCellPixels = 20.0f;
  static constexpr int32_t kDefaultWidth = 50;
  static constexpr int32_t kDefaultHeight = 30;

  // Edges in the order top, right, bottom, left.
  struct Cell {
    float m_Edges[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_Revealed = false;
    bool m_Blocked = false;
  };

  KL3RevealGrid();

  void Resize(int32_t width, int32_t height);
  void RevealAt(const math::Vec2& point);
  void BlockAt(const math::Vec2& point);
  void Tick(float dt);
  void Render(const math::Vec2& camera, float zoom);

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  // Null outside the grid.
  const Cell* GetCell(int32_t x, int32_t y) const;
  float GetTimer() const { return m_Timer; }

 private:
  Cell* FindCell(const math::Vec2& point);

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  std::vector<Cell> m_Cells;
  ui::UISprite m_Parchment;
  float m_Timer = 0.0f;
};
