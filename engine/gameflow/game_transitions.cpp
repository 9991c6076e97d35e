/*
 * Draws the screen transitions as coloured quads in a unit square that spans the screen, or as a
 * captured picture of a game state. The plain shapes derive their geometry from the current
 * progress on each Render and keep nothing between frames. The swirl and the cross-fade first
 * render a state into a pooled target through CaptureTarget, then draw that texture until they
 * finish and give it back. Vertices go through one shared buffer, so a batch must be drawn before
 * the next is built.
 */
#include "engine/gameflow/game_transitions.h"

#include <cmath>

#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_state.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/vfx/vfx_vertgrid.h"

namespace gameflow {

namespace {

constexpr int32_t kTriangleList = 3;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The shared buffer holds 20,000 vertices; a batch is drawn before a quad could overflow it.
constexpr uint32_t kFlushAbove = 19993;
constexpr int32_t kIrisSegments = 32;
// Thirty-one steps make 6.28, just short of a full turn, so the thirty-second segment runs past
// the start and overlaps the first one. That closes the seam in the ring.
constexpr float kIrisStep = 6.28f / 31.0f;
// At 0.85 the outer edge lies beyond the screen's corners, which are about 0.707 from the centre.
constexpr float kIrisRadius = 1.7f * 0.5f;

const math::Vec2 kOrigin(0.0f, 0.0f);
const math::Vec2 kFull(1.0f, 1.0f);

void DrawUntextured(uint32_t count) {
  Graphics* g = Graphics::Instance();
  if (!g || count == 0) return;
  g->SetTexture(0, nullptr);
  g->DrawVertex2D(Graphics::GetVertexBuffer2D(), count, kTriangleList);
}

void DrawQuad(const math::Vec2& position, const math::Vec2& size, uint32_t colour) {
  DrawUntextured(Graphics::BuildQuad(Graphics::GetVertexBuffer2D(), position, size, kOrigin, kFull, colour));
}

uint32_t PowerOfTwoAtLeast(uint32_t value) {
  // Starting at 2 makes sizes of 0 and 1 give 2; 1280 gives 2048 and 1024 stays 1024.
  uint32_t p = 2;
  while (p < value) p <<= 1;
  return p;
}

}  // namespace

// ---- fades, iris, roll ----

void GameTransitionFade::Render() {
  const auto alpha = static_cast<uint8_t>(GetProgress() * 255.0f);
  DrawQuad(kOrigin, kFull, ShapeColour(alpha));
}

void GameTransitionIris::Render() {
  const float p = GetProgress();
  // The hole shrinks as progress grows: at 0 it is as wide as the ring and nothing shows, at 0.5
  // its radius is 0.425, and at 1 the ring covers the whole screen.
  const float inner = (1.0f - p) * kIrisRadius;
  const math::Vec2 centre(0.5f, 0.5f);
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  for (int32_t i = 0; i < kIrisSegments; ++i) {
    const float a0 = static_cast<float>(i) * kIrisStep;
    const float a1 = static_cast<float>(i + 1) * kIrisStep;
    const math::Vec2 d0(std::cos(a0), std::sin(a0));
    const math::Vec2 d1(std::cos(a1), std::sin(a1));
    // Top-left, bottom-left, top-right, bottom-right of the ring's piece.
    const math::Vec2 corners[4] = {centre + d0 * kIrisRadius, centre + d0 * inner, centre + d1 * kIrisRadius,
                                   centre + d1 * inner};
    const uint32_t colour = ShapeColour(255);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    count += Graphics::BuildQuadCorners(out + count, corners, nullptr, colours);
  }
  DrawUntextured(count);
}

void GameTransitionRoll::Render() {
  const float f = RawFraction();
  // At a fraction of 0.25 the forward bar covers the left quarter. The reverse one starts at 0.25
  // and covers the rest, its surplus width falling off the right edge.
  if (m_Reverse) {
    DrawQuad(math::Vec2(f, 0.0f), kFull, ShapeColour(255));
  } else {
    DrawQuad(kOrigin, math::Vec2(f, 1.0f), ShapeColour(255));
  }
}

// ---- the grid family ----

void GameTransitionGrid::Render() {
  const GraphicsScreen& screen = Graphics::Screen();
  // A screen size of zero adds no extra pixel instead of dividing by zero.
  const float pixelX = screen.m_Width > 0 ? 1.0f / static_cast<float>(screen.m_Width) : 0.0f;
  const float pixelY = screen.m_Height > 0 ? 1.0f / static_cast<float>(screen.m_Height) : 0.0f;
  // One pixel larger than a cell, so neighbours leave no gap.
  const math::Vec2 size(1.0f / kColumns + pixelX, 1.0f / kRows + pixelY);
  const uint32_t colour = ShapeColour(255);
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  for (int32_t i = 0; i < kColumns; ++i) {
    for (int32_t j = 0; j < kRows; ++j) {
      if (!IsCellCovered(i, j)) continue;
      const math::Vec2 at(static_cast<float>(i) / kColumns, static_cast<float>(j) / kRows);
      count += Graphics::BuildQuad(out + count, at, size, kOrigin, kFull, colour);
      // Tested after each quad, so the next one always finds at least seven free vertices.
      // Starting again at 0 reuses the buffer just drawn.
      if (count > kFlushAbove) {
        DrawUntextured(count);
        count = 0;
      }
    }
  }
  if (count > 3) DrawUntextured(count);
}

// Sweeps diagonally from the top-left cell. The largest column plus row is 98, so 100 at the end
// passes every cell. At a fraction of 0.5 the limit is 50: forward covers sums up to 50, reverse
// sums from 50 up.
bool GameTransitionGrid::IsCellCovered(int32_t column, int32_t row) const {
  const auto c = static_cast<int32_t>(RawFraction() * 100.0f);
  return m_Reverse ? column + row >= c : c >= column + row;
}

// The farthest cell from (30, 20) is (0, 0), at the square root of 1300, so a fraction of 1 just
// reaches it. Forward grows a disc from the centre; reverse opens a hole there.
bool GameTransitionCircle::IsCellCovered(int32_t column, int32_t row) const {
  const auto dx = static_cast<float>(30 - column);
  const auto dy = static_cast<float>(20 - row);
  const float d = std::sqrt(dx * dx + dy * dy);
  const float r = std::sqrt(1300.0f) * RawFraction();
  return m_Reverse ? r <= d : r >= d;
}

// Rows are grouped in bands of four, ten in all. At a fraction of 0.5 the limit is 30: going
// forward, even bands cover columns 30 to 59 and odd bands columns 0 to 30.
bool GameTransitionXWipe::IsCellCovered(int32_t column, int32_t row) const {
  const float b = RawFraction() * 60.0f;
  const int32_t band = row / 4;
  // Even bands fill from the right, odd bands from the left.
  const auto c = static_cast<float>(band % 2 == 0 ? 60 - column : column);
  return m_Reverse ? b <= c : b >= c;
}

// ---- captures ----

bool CaptureTarget::Acquire(const char* function) {
  Release();
  Graphics* g = Graphics::Instance();
  if (!g) return false;
  const GraphicsScreen& screen = Graphics::Screen();
  m_Cache = g->CreateImageCache(PowerOfTwoAtLeast(screen.m_Width), PowerOfTwoAtLeast(screen.m_Height), 32,
                                "transition", function, __LINE__);
  return m_Cache != nullptr;
}

// A non-null result means rendering into the target has begun, and the caller must call EndRender
// on it. Without a target the owner is finished at once; without a current state it is left to run
// its time.
GameState* CaptureTarget::BeginCapture(GameTransition& owner, const char* function) {
  GameState* state = GameFlowManager::Instance().GetCurrentState();
  if (!state) return nullptr;
  if (!Acquire(function)) {
    owner.FinishNow();
    return nullptr;
  }
  m_Cache->Clear(kOpaqueBlack);
  return m_Cache->BeginRender() ? state : nullptr;
}

void CaptureTarget::Release() {
  if (!m_Cache) return;
  if (Graphics* g = Graphics::Instance()) g->ReleaseImageCache(m_Cache);
  m_Cache = nullptr;
}

// In the cache's own terms, the size asked for: a larger cache handed out by
// the pool maps those onto its texture itself (ScaleUV), so dividing by its
// texture's size here would shrink the corner twice.
math::Vec2 CaptureTarget::RenderCorner() const {
  if (!m_Cache || m_Cache->m_Width == 0 || m_Cache->m_Height == 0) return kFull;
  // The scale turns the texture's size back into the size asked for. A 1280 by 720 screen in a
  // 2048 by 1024 request gives the corner (0.625, 0.703125).
  const float width = static_cast<float>(m_Cache->m_Width) * m_Cache->m_ScaleU;
  const float height = static_cast<float>(m_Cache->m_Height) * m_Cache->m_ScaleV;
  if (width <= 0.0f || height <= 0.0f) return kFull;
  const GraphicsScreen& screen = Graphics::Screen();
  return math::Vec2(static_cast<float>(screen.m_Width) / width, static_cast<float>(screen.m_Height) / height);
}

// ---- swirl ----

GameTransitionSwirl::GameTransitionSwirl(const std::string& name, bool captureAll)
    : GameTransition(name), m_CaptureAll(captureAll) {}

// Defined here because the header only forward-declares VFXSwirlGrid, and the unique_ptr needs the
// full type to delete it.
GameTransitionSwirl::~GameTransitionSwirl() = default;

void GameTransitionSwirl::InitTexture() {
  // The grid is made before the capture is tried, so a failed capture still leaves it set and
  // Update does not start over every frame.
  m_Grid = std::make_unique<vfx::VFXSwirlGrid>(nullptr);
  m_Grid->SetSize(30, 30);
  m_Grid->m_MaxAngle = 540.0f;
  m_Grid->Start(m_MainPhase.m_Duration, m_Reverse, true);
  // Without a state there is nothing to capture: the swirl runs its time in black.
  GameState* state = m_Target.BeginCapture(*this, "GameTransitionSwirl::InitTexture");
  if (!state) return;
  // The new state has not been ticked yet.
  if (m_Reverse) state->Tick(0.0f);
  state->RenderScene(m_CaptureAll, m_CaptureAll);
  m_Target.m_Cache->EndRender();
}

void GameTransitionSwirl::Update(float dt) {
  if (!m_Grid && dt > 0.0f) InitTexture();
  // Tested after InitTexture, which may have finished the transition for want of a target. The
  // shade falls from 1 to 0, darkening the picture to black.
  if (m_Grid && !IsFinished()) {
    m_Grid->Tick(dt);
    const float shade = 1.0f - GetProgress();
    m_Grid->m_Colour.x = shade;
    m_Grid->m_Colour.y = shade;
    m_Grid->m_Colour.z = shade;
  }
  GameTransition::Update(dt);
  if (IsFinished()) m_Target.Release();
}

void GameTransitionSwirl::Render() {
  DrawQuad(kOrigin, kFull, kOpaqueBlack);
  if (!m_Target.m_Cache || !m_Grid) return;
  m_Grid->SetCacheTexture(m_Target.m_Cache, kOrigin, m_Target.RenderCorner());
  m_Grid->Render(kOrigin, 1.0f);
}

// ---- cross-fade ----

GameTransitionXFade::GameTransitionXFade(const std::string& name) : GameTransition(name, 2.0f) { InitTexture(); }

void GameTransitionXFade::InitTexture() {
  // Runs from the constructor, so the picture is of the state that is current when the transition
  // is created.
  if (GameState* state = m_Target.BeginCapture(*this, "GameTransitionXFade::InitTexture")) {
    state->RenderScene(true, true);
    m_Target.m_Cache->EndRender();
  }
  if (!m_Target.m_Cache) return;
  const math::Vec2 uv0 = kOrigin;
  const math::Vec2 uv1 = m_Target.RenderCorner();
  m_Target.m_Cache->ScaleUV(&m_UV0, &uv0);
  m_Target.m_Cache->ScaleUV(&m_UV1, &uv1);
}

void GameTransitionXFade::Update(float dt) {
  // The out half only hands over: its capture is what the in half fades
  // out. Its command and delegate still run, so a caller's request is kept.
  if (!m_Reverse && !m_HandedOver) {
    // Set before the end actions run, so they are started here only once.
    m_HandedOver = true;
    FinishNow();
    RunEndActions();
  }
  GameTransition::Update(dt);
  if (IsFinished()) m_Target.Release();
}

void GameTransitionXFade::Render() {
  Graphics* g = Graphics::Instance();
  if (!g || !m_Target.m_Cache) return;
  m_Target.m_Cache->SetAsTexture(0);
  // The old picture thins out over the new screen: a fraction of 0.25 leaves it at 0.75 opacity.
  const uint32_t colour = math::ColorToARGB(1.0f, 1.0f, 1.0f, 1.0f - RawFraction());
  const uint32_t count = Graphics::BuildQuad(Graphics::GetVertexBuffer2D(), kOrigin, kFull, m_UV0, m_UV1, colour);
  g->DrawVertex2D(Graphics::GetVertexBuffer2D(), count, kTriangleList);
}

}  // namespace gameflow
