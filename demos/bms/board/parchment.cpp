/*
 * Spreads a parchment over a grid of map cells and draws it. Cells are marked revealed or blocked
 * by map position, and Tick then drives the spread with one timer shared by the whole grid: it
 * sets the width of the strips growing in from revealed neighbours and also decides when those
 * cells count as revealed themselves. Render turns full cells and strips into quads and sends them
 * off in batches.
 */
#include "demos/bms/board/parchment.h"

#include <algorithm>

#include "demos/bms/base/map_units.h"
#include "engine/dd/manager.h"
#include "engine/render/graphics.h"

namespace {

constexpr float kOrigin = 0.1f;
constexpr uint32_t kGridColour = 0xFF646464u;
constexpr uint32_t kBlockedColour = 0xFFFF0000u;
constexpr uint32_t kParchmentColour = 0xC8FFFFFFu;
// Render keeps room for six vertices per quad, so 3332 quads, 19992 vertices, fill a batch and the
// next quad starts a new one.
constexpr uint32_t kBatchVertices = 19995;
// Neighbour offsets per edge: top, right, bottom, left.
constexpr int32_t kEdgeDx[4] = {0, 1, 0, -1};
constexpr int32_t kEdgeDy[4] = {-1, 0, 1, 0};

}  // namespace

KL3RevealGrid::KL3RevealGrid() { Resize(kDefaultWidth, kDefaultHeight); }

// Reveals and blocks are all lost, but the timer runs on. Negative sizes become 0 and leave no
// cells.
void KL3RevealGrid::Resize(int32_t width, int32_t height) {
  m_Width = std::max(width, 0);
  m_Height = std::max(height, 0);
  m_Cells.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), Cell{});
  m_Parchment.SetImage("img/parchment.png");
}

const KL3RevealGrid::Cell* KL3RevealGrid::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  return &m_Cells[static_cast<size_t>(x + y * m_Width)];
}

KL3RevealGrid::Cell* KL3RevealGrid::FindCell(const math::Vec2& point) {
  const math::Vec2 cell = KL3MapPixels(kCellPixels, kCellPixels);
  const float fx = (point.x - kOrigin) / cell.x;
  const float fy = (point.y - kOrigin) / cell.y;
  // This has to come before the casts, which cut toward zero and would turn -0.5 into cell 0.
  if (fx < 0.0f || fy < 0.0f) return nullptr;
  return const_cast<Cell*>(GetCell(static_cast<int32_t>(fx), static_cast<int32_t>(fy)));
}

void KL3RevealGrid::RevealAt(const math::Vec2& point) {
  if (Cell* cell = FindCell(point)) cell->m_Revealed = true;
}

// Blocking stops edges from growing further in the cell; one that is already revealed still feeds
// its neighbours.
void KL3RevealGrid::BlockAt(const math::Vec2& point) {
  if (Cell* cell = FindCell(point)) cell->m_Blocked = true;
}

void KL3RevealGrid::Tick(float dt) {
  m_Timer += 10.0f * dt;
  // With a dt of 0.03 the timer reads 0.3, 0.6 and 0.9, then passes 1 at 1.2 and restarts from 0;
  // the excess is dropped.
  if (m_Timer > 1.0f) {
    m_Timer = 0.0f;
    // Only edges grown in earlier ticks are read here, not the neighbours, so a cell revealed in
    // this pass cannot set off the next one at once.
    for (Cell& cell : m_Cells) {
      if (cell.m_Revealed) continue;
      for (float& edge : cell.m_Edges) {
        if (edge <= 0.1f) continue;
        edge = 1.0f;
        cell.m_Revealed = true;
      }
    }
  }
  m_Parchment.Tick(dt);
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      if (cell.m_Revealed || cell.m_Blocked) continue;
      for (int32_t k = 0; k < 4; ++k) {
        const Cell* next = GetCell(x + kEdgeDx[k], y + kEdgeDy[k]);
        if (next != nullptr && next->m_Revealed) cell.m_Edges[k] = m_Timer;
      }
    }
  }
}

void KL3RevealGrid::Render(const math::Vec2& camera, float zoom) {
  if (m_Cells.empty()) return;
  const math::Vec2 cellSize = KL3MapPixels(kCellPixels, kCellPixels);
  auto toScreen = [&](const math::Vec2& p) { return (p - camera) * zoom; };
  dd::Manager& dd = dd::Manager::Instance();
  m_Parchment.Tick(0.0f);  // loads the picture when it is still missing
  Image* image = m_Parchment.GetImage();
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t used = 0;
  auto flush = [&] {
    if (used > 0 && image != nullptr) ui::DrawScratchVertices(image, false, false, used);
    used = 0;
  };
  // A part of the cell in cell fractions: columns u0..u1, rows v0..v1.
  auto quad = [&](const math::Vec2& corner, float u0, float v0, float u1, float v1) {
    // Strips without area are dropped here. Without a picture no quads are built, but the boxes
    // are still drawn.
    if (image == nullptr || u1 <= u0 || v1 <= v0) return;
    if (used + 6 > kBatchVertices) flush();
    const math::Vec2 a(corner.x + cellSize.x * u0, corner.y + cellSize.y * v0);
    const math::Vec2 size(cellSize.x * (u1 - u0), cellSize.y * (v1 - v0));
    // The cell fractions serve as texture coordinates too, so a strip shows its own part of the
    // picture instead of squeezing in the whole.
    used += Graphics::BuildQuad(out + used, toScreen(a), size * zoom, math::Vec2(u0, v0), math::Vec2(u1, v1),
                                kParchmentColour);
  };
  for (int32_t y = 0; y < m_Height; ++y) {
    for (int32_t x = 0; x < m_Width; ++x) {
      const Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      const math::Vec2 corner(kOrigin + cellSize.x * static_cast<float>(x), kOrigin + cellSize.y * static_cast<float>(y));
      dd.AddBox2D(toScreen(corner), toScreen(corner + cellSize), kGridColour, false);
      if (cell.m_Blocked) {
        dd.AddBox2D(toScreen(corner), toScreen(corner + cellSize), kBlockedColour, true);
        continue;
      }
      if (cell.m_Revealed) {
        quad(corner, 0.0f, 0.0f, 1.0f, 1.0f);
        continue;
      }
      // Two edges growing toward each other meet in the middle.
      float e[4];
      for (int32_t k = 0; k < 4; ++k) {
        e[k] = cell.m_Edges[k];
        // (k + 2) % 4 is the opposite edge: top and bottom both at 0.8 are each cut to 0.5.
        if (e[k] > 0.0f && cell.m_Edges[(k + 2) % 4] > 0.0f) e[k] = std::min(e[k], 0.5f);
      }
      // Side strips fill only the rows between the top and bottom strips, so corners are not
      // painted twice. With top and right at 0.3 and no bottom, the right strip covers rows 0.3 to
      // 1.
      float spanTop = e[0];
      float spanBottom = 1.0f - e[2];
      if (spanTop > spanBottom) spanTop = spanBottom = 0.5f;
      if (e[0] > 0.0f) quad(corner, 0.0f, 0.0f, 1.0f, e[0]);
      if (e[2] > 0.0f) quad(corner, 0.0f, 1.0f - e[2], 1.0f, 1.0f);
      if (e[1] > 0.0f) quad(corner, 1.0f - e[1], spanTop, 1.0f, spanBottom);
      if (e[3] > 0.0f) quad(corner, 0.0f, spanTop, e[3], spanBottom);
    }
  }
  // Quads added since the last full batch are still waiting to be drawn.
  flush();
}
