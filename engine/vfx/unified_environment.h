#pragma once
// The registry of named environments that report a wind to the particles.
// Until environments are registered there is no current one, and the
// environment force of the particle systems does nothing.

#include "engine/math/vector.h"

namespace vfx {

class VFXUnifiedEnvironment {
 public:
  static VFXUnifiedEnvironment& Instance() {
    static VFXUnifiedEnvironment s_Environment;
    return s_Environment;
  }

  // False, writing nothing, while there is no current environment.
  bool GetWindAndForce(math::Vec2* wind, math::Vec2* force) const {
    if (!m_HasCurrent) return false;
    if (wind) *wind = m_Wind;
    if (force) *force = m_Force;
    return true;
  }

  bool m_HasCurrent = false;
  math::Vec2 m_Wind;
  math::Vec2 m_Force;

 private:
  VFXUnifiedEnvironment() = default;
};

}  // namespace vfx
