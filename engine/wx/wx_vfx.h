#pragma once
// The board's effect holder and sound holder. The board and its blocks call
// them as below; the players behind the calls are yet to come, so for now
// every step does nothing.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

namespace wx {

class WXWell;
class WXBlock;

class WXVFX {
 public:
  explicit WXVFX(WXWell* well) : m_Well(well) {}
  WXVFX(const WXVFX&) = delete;
  WXVFX& operator=(const WXVFX&) = delete;
  virtual ~WXVFX() = default;

  virtual void Tick(float /*dt*/) {}
  // Layer 0 under the blocks, 1 over them, 2 on top.
  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/, int32_t /*layer*/) {}
  virtual void RenderParticles(const math::Vec2& /*camera*/, float /*zoom*/) {}

  virtual void PlaySpriteAt(const std::string& /*name*/, int32_t /*layer*/, int32_t /*x*/, int32_t /*y*/) {}
  // At a world position; follows the block while it is on its board when one is given.
  virtual void PlayVAnim(const std::string& /*name*/, const math::Vec2& /*position*/, WXBlock* /*follow*/) {}
  virtual void PlayVideo(const std::string& /*name*/, const math::Vec2& /*position*/, WXBlock* /*follow*/) {}
  virtual void PlayParticlesAtCell(const std::string& /*name*/, int32_t /*x*/, int32_t /*y*/, int32_t /*count*/) {}

  WXWell* m_Well;
};

class WXSFX {
 public:
  explicit WXSFX(WXWell* well) : m_Well(well) {}
  WXSFX(const WXSFX&) = delete;
  WXSFX& operator=(const WXSFX&) = delete;
  virtual ~WXSFX() = default;

  virtual void Tick(float /*dt*/) {}

  WXWell* m_Well;
  bool m_PlayAnywhere = true;
  float m_RepeatInterval = 0.01f;
};

}  // namespace wx
