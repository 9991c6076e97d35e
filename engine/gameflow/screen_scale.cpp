/*
 * Renders the game at its design size into an off-screen target and stretches the result over the
 * window. A frame runs BeginScaledRender, the drawing, EndScaledRender and then PresentScaled;
 * m_Rendering keeps these in order, and a call out of turn does nothing. Init stores the sizes,
 * which lets the target be rebuilt after a lost device.
 */
#include "engine/gameflow/screen_scale.h"

#include <algorithm>

#include "engine/math/next_pow2.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"

namespace gameflow {

namespace {

constexpr int32_t kViewTransform = 1;
constexpr int32_t kProjectionTransform = 2;
constexpr int32_t kTriangleList = 3;

}  // namespace

ScreenScaleCamera::ScreenScaleCamera()
    : AbstractCamera(math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 0.0f, 1.0f), math::Vec3(0.0f, 1.0f, 0.0f), 60.0f,
                     1.0f, 1.0f, 5000.0f) {}

bool ScreenScaleCamera::Begin(bool /*clear*/) {
  Graphics* g = Graphics::Instance();
  if (!g) return true;
  // Without a viewport of its own the camera leaves the device's current one in place.
  g->SetTransform(kViewTransform, m_View);
  g->SetTransform(kProjectionTransform, m_Projection);
  if (m_Viewport) g->SetViewport(*m_Viewport);
  return true;
}

ScreenScale& ScreenScale::Instance() {
  static ScreenScale s_Scale;
  return s_Scale;
}

// Percentages below 20 count as 20. The scale applies to the stored design size, which Init stores
// back unchanged, so repeated calls do not compound: 50 on 1024 by 768 always gives a 512 by 384
// window.
void ScreenScale::InitWithScale(float percent) {
  const float scale = std::max(percent / 100.0f, 0.2f);
  Init(static_cast<int32_t>(m_ReferenceWidth * scale), static_cast<int32_t>(m_ReferenceHeight * scale),
       static_cast<int32_t>(m_ReferenceWidth), static_cast<int32_t>(m_ReferenceHeight));
}

void ScreenScale::Init(int32_t windowWidth, int32_t windowHeight, int32_t designWidth, int32_t designHeight) {
  m_WindowWidth = windowWidth;
  m_WindowHeight = windowHeight;
  m_DesignWidth = designWidth;
  m_DesignHeight = designHeight;
  m_TargetWidth = static_cast<int32_t>(math::NextPow2(designWidth));
  m_TargetHeight = static_cast<int32_t>(math::NextPow2(designHeight));
  Graphics* g = Graphics::Instance();
  // Without a device the sizes are still stored, but there may be no target, and then the render
  // calls return early.
  if (g) {
    // Made again, not added: an earlier target goes back first.
    Release();
    m_RenderTarget = g->CreateImageCache(static_cast<uint32_t>(m_TargetWidth), static_cast<uint32_t>(m_TargetHeight),
                                         32, "screenscale", "gameflow::ScreenScale::Init", __LINE__);
    g->SetSize(static_cast<uint32_t>(designWidth), static_cast<uint32_t>(designHeight));
  }
  m_ReferenceWidth = static_cast<float>(designWidth);
  m_ReferenceHeight = static_cast<float>(designHeight);
}

void ScreenScale::BeginCamera() {
  m_Camera.SetViewport(static_cast<uint32_t>(m_DesignWidth), static_cast<uint32_t>(m_DesignHeight), 0, 0, 0.0f, 1.0f);
  m_Camera.Begin(false);
}

bool ScreenScale::BeginScaledRender() {
  Graphics* g = Graphics::Instance();
  if (m_Rendering || !m_RenderTarget || !g) return false;
  g->SetSize(static_cast<uint32_t>(m_DesignWidth), static_cast<uint32_t>(m_DesignHeight));
  if (!m_RenderTarget->BeginRender()) return false;
  BeginCamera();
  m_RenderTarget->Clear(0x00FFFFFFu);
  // Set only once the target has accepted rendering, so EndScaledRender never ends a pass that did
  // not begin.
  m_Rendering = true;
  return true;
}

void ScreenScale::EndScaledRender() {
  if (!m_Rendering || !m_RenderTarget) return;
  m_RenderTarget->EndRender();
  m_Rendering = false;
}

void ScreenScale::PresentScaled() {
  Graphics* g = Graphics::Instance();
  if (m_Rendering || !m_RenderTarget || !g) return;
  g->SetSize(static_cast<uint32_t>(m_WindowWidth), static_cast<uint32_t>(m_WindowHeight));
  bool& snap = Graphics::Screen().m_SnapToPixels;
  const bool snapped = snap;
  // Read before the default states are applied, so the value put back after the draw is the
  // caller's own.
  const bool interface = g->GetRenderFlag();
  g->SetDefaultRenderStates();
  snap = false;
  // Of the size asked for: a larger target from the pool maps it through its UV scale.
  m_UMax = static_cast<float>(m_DesignWidth) / static_cast<float>(m_TargetWidth);
  // Only the used part of the power-of-two target is shown: an 800 by 600 design in 1024 by 1024
  // ends at (0.78125, 0.5859375).
  m_VMax = static_cast<float>(m_DesignHeight) / static_cast<float>(m_TargetHeight);
  m_RenderTarget->SetAsTexture(0);
  const math::Vec2 corner0(0.0f, 0.0f), corner1(m_UMax, m_VMax);
  math::Vec2 uv0, uv1;
  m_RenderTarget->ScaleUV(&uv0, &corner0);
  m_RenderTarget->ScaleUV(&uv1, &corner1);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count =
      Graphics::BuildQuad(vertices, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), uv0, uv1, 0xFFFFFFFFu);
  g->SetRenderFlag(true);
  g->DrawVertex2D(vertices, count, kTriangleList);
  g->SetRenderFlag(interface);
  snap = snapped;
  // The transition and whatever is drawn after the present are laid out at the design size.
  g->SetSize(static_cast<uint32_t>(m_DesignWidth), static_cast<uint32_t>(m_DesignHeight));
  BeginCamera();
}

void ScreenScale::Release() {
  // Clearing the pointer at the end makes a second call harmless, and Init relies on that when no
  // target exists yet.
  if (!m_RenderTarget) return;
  m_RenderTarget->FreeBuffer();
  if (Graphics* g = Graphics::Instance()) g->ReleaseImageCache(m_RenderTarget);
  m_RenderTarget = nullptr;
}

bool ScreenScale::OnDeviceLost() {
  if (!m_RenderTarget) return false;
  // Noted only when there was a target to lose, so OnDeviceRestored does not create one that was
  // never asked for.
  m_DeviceLost = true;
  Release();
  return true;
}

bool ScreenScale::OnDeviceRestored() {
  if (!m_DeviceLost) return false;
  m_DeviceLost = false;
  // The stored sizes are enough to make the target again; its picture is gone until the next
  // scaled render.
  Init(m_WindowWidth, m_WindowHeight, m_DesignWidth, m_DesignHeight);
  return true;
}

}  // namespace gameflow
