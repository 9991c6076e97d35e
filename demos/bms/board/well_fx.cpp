/*
 * Draws a shockwave by catching the board in an image and putting it back on the screen through a
 * shader. Trigger starts the timer; each frame then needs StartCache, the board's drawing,
 * EndCapture and Render, in that order. The image and the shader are fetched on first use in
 * StartCache and kept until a change of kind drops the shader or Release drops both.
 */
#include "demos/bms/board/well_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/render/shader.h"

namespace {

// The strength and the reach are tuned against a window 1366 pixels wide.
constexpr float kReferenceWidth = 1366.0f;
constexpr float kStrength = 0.025f;

}  // namespace

KL3WellFX::~KL3WellFX() { Release(); }

const char* KL3WellFX::PackageName(int32_t kind) {
  switch (kind) {
    case eWellFXKind::LineHorizontal: return "BMSLineHorizontal";
    case eWellFXKind::LineVertical: return "BMSLineVertical";
    default: return "BMSExplosion";
  }
}

// Keeping the kind keeps the loaded shader; a new kind drops it, and the next StartCache looks up
// the other package.
void KL3WellFX::SetKind(int32_t kind) {
  if (kind == m_Kind) return;
  m_Kind = kind;
  ReleaseShader();
}

// There is one wave at a time: a trigger during a running wave moves it and starts its timer
// again.
void KL3WellFX::Trigger(const math::Vec2& centre, float radius, int32_t kind) {
  SetKind(kind);
  m_Centre = centre;
  m_Radius = radius;
  m_Timer.m_Remaining = m_Timer.m_Duration;
  m_Captured = false;
  ++m_Started;
}

// A duration of 2 with 0.5 remaining gives 0.75. A duration of zero counts as finished, which
// avoids the division.
float KL3WellFX::GetProgress() const {
  if (m_Timer.m_Duration <= 0.0f) return 1.0f;
  return std::clamp(1.0f - m_Timer.m_Remaining / m_Timer.m_Duration, 0.0f, 1.0f);
}

// Swells and fades over the run: nothing at the start, the full 0.025 at half time, almost nothing
// at the end.
float KL3WellFX::GetStrength() const { return std::sin(3.14f * GetProgress()) * kStrength; }

// After true the caller must call EndCapture; after false no capture is open and the board has to
// be drawn directly.
bool KL3WellFX::StartCache(uint32_t /*stage*/) {
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr) return false;
  if (graphics->IsRenderTargetsDisabled()) {
    // Turning them off deleted the pool and every cache in it, ours too.
    m_Capture = nullptr;
    m_Captured = false;
    return false;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  if (m_Capture == nullptr)
    m_Capture = graphics->CreateImageCache(screen.m_Width, screen.m_Height, kCaptureBits, "kl3_well_fx",
                                           "KL3WellFX::StartCache", 45);
  if (m_Shader == nullptr) m_Shader = graphics->FindShaderPackage(PackageName(m_Kind));
  if (m_Capture == nullptr) {
    m_Captured = false;
    return false;
  }
  // A cache whose target the device cannot make again (a lost device) refuses to begin.
  m_Rendering = m_Capture->BeginRender();
  if (!m_Rendering) {
    m_Captured = false;
    return false;
  }
  m_Capture->Clear(0xFF000000u);
  return true;
}

void KL3WellFX::EndCapture() {
  if (!m_Rendering || m_Capture == nullptr) return;
  m_Capture->EndRender();
  m_Rendering = false;
  m_Captured = true;
}

void KL3WellFX::Render(const math::Vec2& camera, float zoom) {
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr || graphics->IsRenderTargetsDisabled() || !HasCapture()) return;
  GraphicsScreen& screen = Graphics::Screen();
  graphics->SetDefaultRenderStates();
  const bool snapping = screen.m_SnapToPixels;
  screen.m_SnapToPixels = false;
  m_Capture->SetAsTexture(0);

  // Samples only the part of the image the screen fills: a 1024 wide screen in a 2048 wide image
  // gives 0.5.
  const float u = m_Capture->m_Width > 0 ? static_cast<float>(screen.m_Width) / static_cast<float>(m_Capture->m_Width) : 1.0f;
  const float v =
      m_Capture->m_Height > 0 ? static_cast<float>(screen.m_Height) / static_cast<float>(m_Capture->m_Height) : 1.0f;
  const uint32_t alpha = static_cast<uint32_t>(GetProgress() * 255.0f);
  Vertex2D quad[6];
  const uint32_t count = Graphics::BuildQuad(quad, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f),
                                             math::Vec2(0.0f, 0.0f), math::Vec2(u, v), alpha << 24 | 0x00FFFFFFu);
  const float width = static_cast<float>(screen.m_WindowWidth);
  const float height = static_cast<float>(screen.m_WindowHeight);
  bool shaded = false;
  if (m_Shader != nullptr) {
    // From world to window pixels: centre 3.25, camera 3 and zoom 2 give 0.5, which is pixel 683
    // in a window 1366 wide.
    const math::Vec2 offset = (m_Centre - camera) * zoom;
    const float centre[2] = {offset.x * width, offset.y * height};
    m_Shader->SetParameter2("explosion_center", centre);
    m_Shader->SetParameter("explosion_strength", GetStrength());
    m_Shader->SetParameter("explosion_radius", zoom * m_Radius * width / kReferenceWidth);
    shaded = m_Shader->Begin();
  }
  graphics->DrawVertex2D(quad, count, 3);
  // End is called only if Begin succeeded; without a shader the quad is drawn plain.
  if (shaded) m_Shader->End();
  // Unbound because the next StartCache renders into this same image.
  graphics->SetTexture(0, nullptr);
  screen.m_SnapToPixels = snapping;
}

void KL3WellFX::ReleaseShader() {
  delete m_Shader;
  m_Shader = nullptr;
}

void KL3WellFX::Release() {
  ReleaseShader();
  // With render targets off the pool has already deleted the image, so the pointer is only
  // forgotten.
  if (m_Capture != nullptr)
    if (Graphics* graphics = Graphics::Instance(); graphics != nullptr && !graphics->IsRenderTargetsDisabled() &&
                                                   graphics->GetImageCachePool() != nullptr)
      graphics->ReleaseImageCache(m_Capture);
  m_Capture = nullptr;
  m_Captured = false;
}
