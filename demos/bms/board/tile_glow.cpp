/*
 * Grows patches of light through a grid of floor cells, one partly random step at a time, and
 * draws them as textured quads. A cell being lit holds two masks of sub-cells: a step reads
 * m_Current, writes m_Next in that cell or the one beside it, and Flip then swaps the two across
 * the whole grid. A cell whose mask fills up drops both masks, is marked full and from then on
 * feeds its neighbours. Resize comes first, then cells are opened and one is started or seeded;
 * Tick drives growth and animation, and Render draws the result.
 */
#include "demos/bms/board/tile_glow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/graphics.h"
#include "engine/ui/ui_sprite.h"

namespace {

// One coin table for every glow grid: the growth looks random but costs a
// table read per neighbour. The last entry stays false.
constexpr size_t kCoins = 1024;
std::array<bool, kCoins> g_Coins{};
size_t g_CoinIndex = 0;

// Steps the shared index first and wraps after the last entry. The KL3TileGlow constructor fills
// the table; until then each coin is false and no light would spread.
bool NextCoin() {
  g_CoinIndex = g_CoinIndex + 1 >= kCoins ? 0 : g_CoinIndex + 1;
  return g_Coins[g_CoinIndex];
}

constexpr float kDefaultCellPixels = 20.0f;
constexpr float kReferenceWidth = 1366.0f;
constexpr float kReferenceHeight = 768.0f;

}  // namespace

KL3CellRange GetVisibleCells(const math::Vec2& camera, float zoom, const math::Vec2& origin, const math::Vec2& cellSize,
                             int32_t width, int32_t height) {
  KL3CellRange r;
  // A zero cell size or zoom would divide by zero below. The empty range makes the callers' loops
  // run no times.
  if (cellSize.x <= 0.0f || cellSize.y <= 0.0f || zoom <= 0.0f) return r;
  // The casts cut off fractions and the end is exclusive, hence the - 1 and + 2. With origin 0.1,
  // cell size 0.1, camera 0.55 and zoom 1, the first column is 4 - 1 = 3 and the end is 14 + 2 =
  // 16, or width if that is smaller.
  r.m_FirstColumn = std::max(0, static_cast<int32_t>((camera.x - origin.x) / cellSize.x) - 1);
  r.m_FirstRow = std::max(0, static_cast<int32_t>((camera.y - origin.y) / cellSize.y) - 1);
  r.m_EndColumn = std::min(width, static_cast<int32_t>((1.0f / zoom + camera.x - origin.x) / cellSize.x) + 2);
  r.m_EndRow = std::min(height, static_cast<int32_t>((1.0f / zoom + camera.y - origin.y) / cellSize.y) + 2);
  return r;
}

void KL3TileGlow::Cell::AllocateMasks() {
  // Both masks are made and dropped together, so HasMasks can test m_Current alone.
  if (m_Current != nullptr) return;
  m_Current = std::make_unique<Mask>();
  m_Next = std::make_unique<Mask>();
}

void KL3TileGlow::Cell::Start() {
  if (m_Full || HasMasks()) return;
  AllocateMasks();
  // The seed goes into m_Next, so it shows only once the next Flip has swapped it into m_Current.
  m_Next->Set(kSide / 2, kSide / 2);
}

KL3TileGlow::KL3TileGlow()
    : m_CellSize(kDefaultCellPixels / kReferenceWidth, kDefaultCellPixels / kReferenceHeight) {
  // The test holds for 41 to 99, so about 59 coins in 100 are true. Each new grid rolls the shared
  // table again.
  for (size_t i = 0; i + 1 < kCoins; ++i) g_Coins[i] = std::rand() % 100 > 40;
  g_Coins[kCoins - 1] = false;
  for (int32_t n = 1; n <= kFrames; ++n) {
    auto frame = std::make_unique<ui::UISprite>();
    frame->SetImage("tiles/effect_tile0" + std::to_string(n) + ".png");
    m_FrameSprites.push_back(std::move(frame));
  }
}

KL3TileGlow::~KL3TileGlow() = default;

void KL3TileGlow::Resize(int32_t width, int32_t height) {
  m_Width = std::max(width, 0);
  m_Height = std::max(height, 0);
  // Clearing first drops the state of the old cells; resize alone would keep it in those that
  // remain.
  m_Cells.clear();
  m_Cells.resize(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height));
}

KL3TileGlow::Cell* KL3TileGlow::GetCell(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return nullptr;
  return &m_Cells[static_cast<size_t>(x + y * m_Width)];
}

void KL3TileGlow::SetCellOpen(int32_t x, int32_t y, bool open) {
  Cell* cell = GetCell(x, y);
  if (cell == nullptr) return;
  cell->m_Full = false;
  cell->m_Closed = !open;
}

void KL3TileGlow::StartCell(int32_t x, int32_t y) {
  if (Cell* cell = GetCell(x, y)) cell->Start();
}

void KL3TileGlow::Seed(int32_t x, int32_t y, int32_t i, int32_t j) {
  Cell* cell = GetCell(x, y);
  // Off-grid, closed and full cells ignore the seed, so GrowCell and Grow can call this for a
  // neighbour without checking it first.
  if (cell == nullptr || cell->m_Closed || cell->m_Full || i < 0 || j < 0 || i >= kSide || j >= kSide) return;
  cell->AllocateMasks();
  cell->m_Next->Set(i, j);
}

void KL3TileGlow::GrowCell(int32_t x, int32_t y, Cell& cell) {
  Mask& current = *cell.m_Current;
  Mask& next = *cell.m_Next;
  current.m_Count = 0;
  for (int32_t i = 0; i < kSide; ++i) {
    for (int32_t j = 0; j < kSide; ++j) {
      if (!current.Get(i, j)) continue;
      ++current.m_Count;
      // Lit sub-cells are carried over whatever the coins say, so light never shrinks from one
      // step to the next.
      next.Set(i, j);
      for (int32_t ti = i - 1; ti <= i + 1; ++ti) {
        for (int32_t tj = j - 1; tj <= j + 1; ++tj) {
          if (!NextCoin()) continue;
          if (ti >= 0 && ti < kSide && tj >= 0 && tj < kSide) {
            next.Set(ti, tj);
            continue;
          }
          // A spread past the edge lands on the facing edge of the next cell. From i = 19, ti = 20
          // gives dx = 1 and sub-cell 20 - 20 = 0 of x + 1; ti = -1 gives dx = -1 and sub-cell 19
          // of x - 1.
          const int32_t dx = ti < 0 ? -1 : (ti >= kSide ? 1 : 0);
          const int32_t dy = tj < 0 ? -1 : (tj >= kSide ? 1 : 0);
          // Light crosses edges, never corners.
          if (dx != 0 && dy != 0) continue;
          Seed(x + dx, y + dy, ti - dx * kSide, tj - dy * kSide);
        }
      }
    }
  }
}

void KL3TileGlow::Flip(Cell& cell) {
  // GrowCell has counted m_Current in this same step, so 400 means the cell was already wholly lit
  // before it.
  if (cell.m_Current->m_Count == kSubCells) {
    cell.m_Full = true;
    cell.m_Closed = false;
    cell.m_Current.reset();
    cell.m_Next.reset();
    return;
  }
  std::swap(cell.m_Current, cell.m_Next);
  cell.m_Next->Clear();
}

void KL3TileGlow::Grow() {
  for (int32_t x = 0; x < m_Width; ++x)
    for (int32_t y = 0; y < m_Height; ++y)
      if (Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)]; cell.HasMasks()) GrowCell(x, y, cell);
  // Flipping waits until all cells have grown. Done inside the first loop, it would let light
  // seeded by one cell spread again in the same step.
  for (Cell& cell : m_Cells)
    if (cell.HasMasks()) Flip(cell);
  const int32_t mid = kSide / 2;
  for (int32_t x = 0; x < m_Width; ++x) {
    for (int32_t y = 0; y < m_Height; ++y) {
      if (!m_Cells[static_cast<size_t>(x + y * m_Width)].m_Full) continue;
      Seed(x, y - 1, mid, kSide - 1);
      Seed(x + 1, y, 0, mid);
      Seed(x, y + 1, mid, 0);
      Seed(x - 1, y, kSide - 1, mid);
    }
  }
}

void KL3TileGlow::Tick(float dt) {
  m_FrameTimer.m_Remaining -= dt;
  while (m_FrameTimer.HasElapsed()) {
    m_FrameTimer.m_Remaining += m_FrameTimer.m_Duration;
    m_Frame = (m_Frame + 1) % kFrames;
  }
  m_GrowthTimer.m_Remaining -= dt;
  // At most one growth step runs per call and the overshoot is dropped, while the animation above
  // catches up. A tick of 0.1 s grows once, not three times.
  if (m_GrowthTimer.HasElapsed()) {
    m_GrowthTimer.m_Remaining = m_GrowthTimer.m_Duration;
    Grow();
  }
}

void KL3TileGlow::Render(const math::Vec2& camera, float zoom) {
  if (m_Cells.empty() || m_FrameSprites.empty()) return;
  ui::UISprite& frame = *m_FrameSprites[static_cast<size_t>(m_Frame)];
  frame.Tick(0.0f);  // loads a frame still missing
  Image* image = frame.GetImage();
  if (image == nullptr) return;
  const KL3CellRange r = GetVisibleCells(camera, zoom, m_Origin, m_CellSize, m_Width, m_Height);
  const GraphicsScreen& screen = Graphics::Screen();
  const float aspect = screen.m_Width > 0 ? static_cast<float>(screen.m_Height) / static_cast<float>(screen.m_Width) : 1.0f;
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t used = 0;
  // Flushing above this mark leaves room for at least 12 more vertices before each quad is built.
  const uint32_t limit = Graphics::kScratchVertices - 12;
  auto flush = [&] {
    if (used > 0) ui::DrawScratchVertices(image, false, false, used);
    used = 0;
  };
  // The frame repeats across cells: its coordinates come from the world position.
  auto lit = [&](const math::Vec2& world, const math::Vec2& size) {
    if (used > limit) flush();
    const math::Vec2 uv0(world.x * 3.0f, world.y * 3.0f * aspect);
    const math::Vec2 uv1((world.x + size.x) * 3.0f, (world.y + size.y) * 3.0f * aspect);
    used += Graphics::BuildQuad(out + used, (world - camera) * zoom, size * zoom, uv0, uv1, kLitColour);
  };
  const math::Vec2 sub = m_CellSize / static_cast<float>(kSide);
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x) {
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) {
      const Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      if (cell.m_Closed) continue;
      const math::Vec2 corner(m_Origin.x + m_CellSize.x * static_cast<float>(x),
                              m_Origin.y + m_CellSize.y * static_cast<float>(y));
      if (cell.m_Full) {
        lit(corner, m_CellSize);
      } else if (cell.HasMasks()) {
        for (int32_t i = 0; i < kSide; ++i)
          for (int32_t j = 0; j < kSide; ++j)
            if (cell.m_Current->Get(i, j))
              lit(corner + math::Vec2(sub.x * static_cast<float>(i), sub.y * static_cast<float>(j)), sub);
      }
    }
  }
  // The dim quads come second, so they also cover the sub-cells already lit in a cell that is not
  // yet full.
  for (int32_t x = r.m_FirstColumn; x < r.m_EndColumn; ++x) {
    for (int32_t y = r.m_FirstRow; y < r.m_EndRow; ++y) {
      const Cell& cell = m_Cells[static_cast<size_t>(x + y * m_Width)];
      if (cell.m_Closed || cell.m_Full) continue;
      if (used > limit) flush();
      const math::Vec2 corner(m_Origin.x + m_CellSize.x * static_cast<float>(x),
                              m_Origin.y + m_CellSize.y * static_cast<float>(y));
      used += Graphics::BuildQuad(out + used, (corner - camera) * zoom, m_CellSize * zoom, math::Vec2(0.0f, 0.0f),
                                  math::Vec2(1.0f, 1.0f), kDimColour);
    }
  }
  flush();
}
