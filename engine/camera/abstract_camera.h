#pragma once
// A camera brackets the drawing of one frame. The camera work fills in the
// derived frame vectors, the matrices, the frustum and the viewport; what is
// here keeps the look-at and perspective values as they were last given.

#include <cstdint>

#include "engine/math/vector.h"

namespace camera {

class AbstractCamera {
 public:
  AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov, float aspect,
                 float nearZ, float farZ) {
    LookAt(eye, target, up);
    SetPerspective(fov, aspect, nearZ, farZ);
  }
  virtual ~AbstractCamera() = default;
  AbstractCamera(const AbstractCamera&) = delete;
  AbstractCamera& operator=(const AbstractCamera&) = delete;

  virtual bool Begin(bool clear) = 0;
  virtual bool End() = 0;

  void LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up) {
    m_Position = eye;
    m_Target = target;
    m_Up = up;
  }
  void SetPerspective(float fov, float aspect, float nearZ, float farZ) {
    m_Fov = fov;
    m_Aspect = aspect;
    m_Near = nearZ;
    m_Far = farZ;
  }
  // Clears through the graphics device, which is not wired in yet; true
  // whatever the device would report.
  bool Clear(bool /*target*/, bool /*stencil*/, bool /*depth*/, float /*depthValue*/, int32_t /*stencilValue*/) {
    return true;
  }

  math::Vec3 m_Position;
  math::Vec3 m_Target;
  math::Vec3 m_Up;
  float m_Fov = 0.0f;
  float m_Aspect = 0.0f;
  float m_Near = 0.0f;
  float m_Far = 0.0f;
  uint32_t m_ClearColor = 0xFF000000u;
};

}  // namespace camera
