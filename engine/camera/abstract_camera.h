#pragma once
// A camera brackets the drawing of one frame. It keeps a look-at frame and
// perspective values with the matrices and frustum derived from them; the
// engine draws in screen space, so the view and projection it hands to the
// device stay the identity whatever the frame says.

#include <cstdint>
#include <memory>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/graphics.h"

namespace camera {

class AbstractCamera;

// Moves a camera each tick; nothing attaches one yet.
class CameraController {
 public:
  virtual ~CameraController() = default;
  virtual void Update(AbstractCamera& camera, float frameTime) = 0;
};

class AbstractCamera {
 public:
  AbstractCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov, float aspect,
                 float nearZ, float farZ);
  virtual ~AbstractCamera();
  AbstractCamera(const AbstractCamera&) = delete;
  AbstractCamera& operator=(const AbstractCamera&) = delete;

  // False when nothing may be drawn this frame.
  virtual bool Begin(bool clear) = 0;
  virtual bool End() = 0;
  virtual void CopyFrom(const AbstractCamera& other);
  virtual void Touch(float /*a*/, float /*b*/) {}
  virtual void Update(float frameTime);

  void LookAt(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up);
  void SetPerspective(float fov, float aspect, float nearZ, float farZ);
  // The second switch clears the stencil buffer, the third the depth buffer.
  // True whatever the device reports; the device logs its own failures.
  bool Clear(bool target, bool stencil, bool depth, float depthValue, int32_t stencilValue);
  void SetViewport(uint32_t width, uint32_t height, uint32_t x, uint32_t y, float minZ, float maxZ);
  void SetController(std::unique_ptr<CameraController> controller) { m_Controller = std::move(controller); }

  const Viewport* GetViewport() const { return m_Viewport.get(); }

  math::Mat4 m_View;
  math::Vec3 m_Position;
  math::Vec3 m_Direction;
  math::Vec3 m_Up;
  math::Vec3 m_Right;
  math::Mat4 m_Projection;
  float m_Fov = 0.0f;
  float m_Aspect = 0.0f;
  float m_Near = 0.0f;
  float m_Far = 0.0f;
  math::Frustum m_Frustum;
  math::Mat4 m_ViewProjection;
  math::Mat4 m_InverseViewProjection;
  math::Mat4 m_InverseView;
  math::Mat4 m_InverseProjection;
  uint32_t m_ClearColor = 0xFF000000u;

 protected:
  void UpdateMatrices();

  std::unique_ptr<Viewport> m_Viewport;
  std::unique_ptr<CameraController> m_Controller;
};

}  // namespace camera
