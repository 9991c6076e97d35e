/*
 * Runs a screen frame through the device: Begin opens the scene and prepares it, End closes it,
 * and Present is a separate call that shows the result.
 */
#include "engine/camera/fb_camera.h"

namespace camera {

namespace {

constexpr int32_t kViewTransform = 1;
constexpr int32_t kProjectionTransform = 2;

}  // namespace

FbCamera::FbCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov, float aspect,
                   float nearZ, float farZ)
    : AbstractCamera(eye, target, up, fov, aspect, nearZ, farZ) {
  const GraphicsScreen& screen = Graphics::Screen();
  // Before the first device there is no render size: the given aspect stays
  // rather than becoming 0/0.
  if (screen.m_Height > 0) {
    // The base constructor has already stored the other values, so only the aspect changes; 1280
    // by 720 gives about 1.78. The casts keep the division from truncating to 1.
    SetPerspective(m_Fov, static_cast<float>(screen.m_Width) / static_cast<float>(screen.m_Height), m_Near, m_Far);
  }
}

bool FbCamera::Begin(bool clear) {
  Graphics* g = Graphics::Instance();
  // Without a device or an open scene, no transform, viewport or clear is issued.
  if (!g || !g->BeginScene()) return false;
  g->SetTransform(kViewTransform, m_View);
  g->SetTransform(kProjectionTransform, m_Projection);
  if (m_Viewport) g->SetViewport(*m_Viewport);
  Clear(clear, clear, clear, 1.0f, 0);
  return true;
}

bool FbCamera::End() {
  if (Graphics* g = Graphics::Instance()) g->EndScene();
  return true;
}

bool FbCamera::Present() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->Present();
}

}  // namespace camera
