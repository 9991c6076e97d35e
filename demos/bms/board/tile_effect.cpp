/*
 * Spreads an animated effect over a grid held as a quadtree, where one leaf can stand for a large
 * area in a single state. SeedAt and BlockAt force a cell's state, and each spread step in Tick
 * calls Merge and then Grow, so the lit area widens step by step but does not enter Blocked cells.
 * Render draws one quad per lit leaf. SetSize must come before seeding, since it resets the whole
 * tree to Blocked.
 */
#include "demos/bms/board/tile_effect.h"

#include <string>

#include "demos/bms/base/map_units.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_sprite.h"

namespace {

constexpr uint32_t kBatchVertices = 19995;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

bool IsLit(int32_t state) {
  return state == KL3QuadNode::eState::Filled || state == KL3QuadNode::eState::Growing;
}

}  // namespace

void KL3QuadNode::Set(int32_t x, int32_t y, int32_t kind, bool forced) {
  if (!Contains(x, y)) return;
  if (IsLeaf()) {
    // Filled and Growing count as the same here, so relighting a lit leaf neither changes nor
    // splits it.
    if (IsLit(State) && IsLit(kind)) return;
    if (kind == State) return;
    if (X1 - X0 <= 1) {
      // Without force a blocked leaf only opens up.
      if (forced || State != eState::Blocked || kind == eState::Empty) State = kind;
      return;
    }
    // Neighbouring children share a bound: 0 to 7 splits at 3 into 0 to 3 and 3 to 7.
    const int32_t mx = X0 + (X1 - X0) / 2;
    const int32_t my = Y0 + (Y1 - Y0) / 2;
    Children = std::make_unique<std::array<KL3QuadNode, 4>>();
    const int32_t bounds[4][4] = {{X0, mx, Y0, my}, {mx, X1, Y0, my}, {X0, mx, my, Y1}, {mx, X1, my, Y1}};
    for (size_t i = 0; i < 4; ++i) {
      KL3QuadNode& child = (*Children)[i];
      child.X0 = bounds[i][0];
      child.X1 = bounds[i][1];
      child.Y0 = bounds[i][2];
      child.Y1 = bounds[i][3];
      // Children start with the parent's state, so the split by itself changes no cell.
      child.State = State;
    }
    State = eState::Mixed;
  }
  for (KL3QuadNode& child : *Children) {
    if (!child.Contains(x, y)) continue;
    child.Set(x, y, kind, forced);
    return;
  }
}

void KL3QuadNode::Merge() {
  if (IsLeaf()) {
    if (State == eState::Growing) State = eState::Filled;
    return;
  }
  const int32_t first = (*Children)[0].State;
  // Children settle first, so uniform areas fold from the bottom up.
  for (KL3QuadNode& child : *Children) child.Merge();
  for (const KL3QuadNode& child : *Children) {
    if (!child.IsLeaf() || child.State != first) {
      State = eState::Mixed;
      return;
    }
  }
  State = first;
  Children.reset();
}

void KL3QuadNode::Grow() {
  // Collected first: each Set may split the leaves being walked.
  std::vector<std::array<int32_t, 4>> filled;
  ForEachLeaf([&](const KL3QuadNode& leaf) {
    // Growing leaves are left out, so a cell lit in this step does not spread until a later Merge
    // has turned it Filled.
    if (leaf.State == eState::Filled) filled.push_back({leaf.X0, leaf.X1, leaf.Y0, leaf.Y1});
  });
  for (const auto& [x0, x1, y0, y1] : filled) {
    // For a leaf with x and y bounds of 1 to 2 these are the eight cells around (2, 2).
    const int32_t points[8][2] = {{x0, y0},         {x0 + 1, y0},     {x1 + 1, y0},     {x0, y0 + 1},
                                  {x1 + 1, y0 + 1}, {x0, y1 + 1},     {x0 + 1, y1 + 1}, {x1 + 1, y1 + 1}};
    for (const auto& p : points) Set(p[0], p[1], eState::Growing, false);
  }
}

const KL3QuadNode* KL3QuadNode::FindLeaf(int32_t x, int32_t y) const {
  if (!Contains(x, y)) return nullptr;
  if (IsLeaf()) return this;
  for (const KL3QuadNode& child : *Children)
    if (child.Contains(x, y)) return child.FindLeaf(x, y);
  return nullptr;
}

KL3SpreadingTiles::KL3SpreadingTiles() {
  for (int32_t n = 1; n <= kFrames; ++n) {
    auto frame = std::make_unique<ui::UISprite>();
    frame->SetImage("tiles/effect_tile0" + std::to_string(n) + ".png");
    m_Frames.push_back(std::move(frame));
  }
}

KL3SpreadingTiles::~KL3SpreadingTiles() = default;

math::Vec2 KL3SpreadingTiles::GetCellSize() const { return KL3MapPixels(kCellPixels, kCellPixels); }

void KL3SpreadingTiles::SetSize(int32_t n) {
  // Rounded up to a power of two: n = 100 gives 128 and bounds of 0 to 127. The 64-bit type leaves
  // room for 2^31 before the 1 is taken off.
  int64_t side = 2;
  while (side < n && side <= (int64_t{1} << 31)) side *= 2;
  if (side > (int64_t{1} << 31)) side = 0;
  m_Root.Children.reset();
  m_Root.X0 = m_Root.Y0 = 0;
  m_Root.X1 = m_Root.Y1 = static_cast<int32_t>(side - 1);
  m_Root.State = KL3QuadNode::eState::Blocked;
}

void KL3SpreadingTiles::SetAt(const math::Vec2& point, int32_t kind) {
  const math::Vec2 cell = GetCellSize();
  const float fx = (point.x - m_Origin.x) / cell.x;
  const float fy = (point.y - m_Origin.y) / cell.y;
  // Needed before the cast, which cuts toward zero and would turn -0.4 into cell 0.
  if (fx < 0.0f || fy < 0.0f) return;
  m_Root.Set(static_cast<int32_t>(fx), static_cast<int32_t>(fy), kind, true);
}

void KL3SpreadingTiles::SeedAt(const math::Vec2& point) { SetAt(point, KL3QuadNode::eState::Filled); }

void KL3SpreadingTiles::BlockAt(const math::Vec2& point) { SetAt(point, KL3QuadNode::eState::Blocked); }

void KL3SpreadingTiles::Tick(float dt) {
  m_FrameTimer.m_Remaining -= dt;
  if (m_FrameTimer.HasElapsed()) {
    m_FrameTimer.m_Remaining = m_FrameTimer.m_Duration;
    m_Frame = (m_Frame + 1) % static_cast<int32_t>(m_Frames.size());
  }
  m_SpreadTimer.m_Remaining -= dt;
  if (m_SpreadTimer.HasElapsed()) {
    m_SpreadTimer.m_Remaining = m_SpreadTimer.m_Duration;
    m_Root.Merge();
    m_Root.Grow();
  }
}

void KL3SpreadingTiles::Render(const math::Vec2& camera, float zoom) {
  if (m_Frames.empty()) return;
  ui::UISprite& frame = *m_Frames[static_cast<size_t>(m_Frame)];
  frame.Tick(0.0f);  // loads a frame still missing
  Image* image = frame.GetImage();
  if (image == nullptr) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const float aspect = screen.m_Width > 0 ? static_cast<float>(screen.m_Height) / static_cast<float>(screen.m_Width) : 1.0f;
  const math::Vec2 cell = GetCellSize();
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t used = 0;
  m_Root.ForEachLeaf([&](const KL3QuadNode& leaf) {
    if (!IsLit(leaf.State)) return;
    // Flushes when six more vertices would not fit: with a limit of 19995 a batch ends after 3332
    // quads, or 19992 vertices.
    if (used + 6 > kBatchVertices) {
      ui::DrawScratchVertices(image, false, false, used);
      used = 0;
    }
    // The added 1 draws a leaf with bounds 3 to 7 over cells 4 to 7, so it meets a neighbour with
    // bounds 0 to 3 without overlap.
    const math::Vec2 a(static_cast<float>(leaf.X0 + 1) * cell.x + m_Origin.x,
                       static_cast<float>(leaf.Y0 + 1) * cell.y + m_Origin.y);
    const math::Vec2 b(static_cast<float>(leaf.X1 + 1) * cell.x + m_Origin.x,
                       static_cast<float>(leaf.Y1 + 1) * cell.y + m_Origin.y);
    // Texture coordinates come from the position and not from the leaf, so the pattern runs on
    // across leaves of different sizes.
    used += Graphics::BuildQuad(out + used, (a - camera) * zoom, (b - a) * zoom, math::Vec2(a.x * 3.0f, a.y * 3.0f * aspect),
                                math::Vec2(b.x * 3.0f, b.y * 3.0f * aspect), kWhite);
  });
  if (used > 0) ui::DrawScratchVertices(image, false, false, used);
}
