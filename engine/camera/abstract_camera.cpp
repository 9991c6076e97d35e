/*
 * Holds a camera's look-at frame and perspective values and derives the matrices and the frustum
 * from them. LookAt and SetPerspective each store their inputs and end in UpdateMatrices, so the
 * derived members follow either call.
 */
#include "engine/camera/abstract_camera.h"

#include "engine/util/logger.h"

namespace camera {

AbstractCamera::AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov,
                               float aspect, float nearZ, float farZ) {
  // Frustum planes start at zero until the first update builds them.
  for (math::Plane& plane : m_Frustum.m_Planes) plane = math::Plane{math::Vec3(), 0.0f};
  KL3_LOG(MSG_INIT, "Camera created");
  LookAt(eye, target, up);
  SetPerspective(fov, aspect, nearZ, farZ);
  m_ClearColor = 0xFF000000u;
}

AbstractCamera::~AbstractCamera() { KL3_LOG(MSG_COMMENT, "Camera Destroyed"); }

// Rebuilds a perpendicular frame from a rough up vector. With eye (0,0,0), target (0,0,5) and up
// (0,1,1), direction is (0,0,1), right becomes (1,0,0) and up is corrected to (0,1,0). The target
// must differ from the eye, and up must not be parallel to the direction, or the cross product has
// no length.
void AbstractCamera::LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up) {
  m_Position = eye;
  m_Direction = math::Vec3(target.x - eye.x, target.y - eye.y, target.z - eye.z);
  m_Direction.Normalize();
  m_Up = up;
  m_Up.Normalize();
  m_Right = m_Up.Cross(m_Direction);
  m_Right.Normalize();
  m_Up = m_Direction.Cross(m_Right);
  m_Up.Normalize();
  UpdateMatrices();
}

void AbstractCamera::SetPerspective(float fov, float aspect, float nearZ, float farZ) {
  m_Projection.SetIdentity();
  m_Fov = fov;
  m_Aspect = aspect;
  m_Near = nearZ;
  m_Far = farZ;
  UpdateMatrices();
}

void AbstractCamera::UpdateMatrices() {
  math::Mat4::Multiply(m_ViewProjection, m_View, m_Projection);
  m_InverseViewProjection = m_ViewProjection.Inverse();
  m_InverseView = m_View.Inverse();
  m_InverseProjection = m_Projection.Inverse();
  m_Frustum.Build(m_View, m_Projection, false, true);
}

bool AbstractCamera::Clear(bool target, bool stencil, bool depth, float depthValue, int32_t stencilValue) {
  if (Graphics* g = Graphics::Instance()) {
    // The device takes depth before stencil, the reverse of this method's own parameters.
    g->Clear(m_ClearColor, depthValue, static_cast<uint32_t>(stencilValue), target, depth, stencil);
  }
  return true;
}

void AbstractCamera::SetViewport(uint32_t width, uint32_t height, uint32_t x, uint32_t y, float minZ, float maxZ) {
  // Until the first call there is no viewport and GetViewport returns null.
  if (!m_Viewport) m_Viewport = std::make_unique<Viewport>();
  m_Viewport->x = x;
  m_Viewport->y = y;
  m_Viewport->width = width;
  m_Viewport->height = height;
  m_Viewport->minZ = minZ;
  m_Viewport->maxZ = maxZ;
}

void AbstractCamera::CopyFrom(const AbstractCamera& other) {
  const math::Vec3& p = other.m_Position;
  const math::Vec3& d = other.m_Direction;
  // LookAt wants a point, so one is made a step along the direction: position (1,2,3) and
  // direction (0,0,1) give (1,2,4). Viewport, controller and clear colour are not copied.
  LookAt(p, math::Vec3(p.x + d.x, p.y + d.y, p.z + d.z), other.m_Up);
  SetPerspective(other.m_Fov, other.m_Aspect, other.m_Near, other.m_Far);
}

void AbstractCamera::Update(float frameTime) {
  if (m_Controller) m_Controller->Update(*this, frameTime);
}

}  // namespace camera
