#pragma once
// The camera that draws to the screen: its frame opens the device's scene,
// sets the identity transforms and its viewport, and clears.

#include "engine/camera/abstract_camera.h"

namespace camera {

class FbCamera : public AbstractCamera {
 public:
  // The aspect becomes that of the current render size.
  FbCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, float fov, float aspect,
           float nearZ, float farZ);

  bool Begin(bool clear) override;
  bool End() override;
  virtual bool Present();
};

}  // namespace camera
