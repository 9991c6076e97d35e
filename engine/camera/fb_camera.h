#pragma once
// The camera that draws to the screen. Its frame needs the graphics device,
// which is not wired in yet: Begin answers that nothing may be drawn.

#include "engine/camera/abstract_camera.h"

namespace camera {

class FbCamera : public AbstractCamera {
 public:
  using AbstractCamera::AbstractCamera;

  bool Begin(bool /*clear*/) override { return false; }
  bool End() override { return true; }
};

}  // namespace camera
