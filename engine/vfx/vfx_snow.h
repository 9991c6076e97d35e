#pragma once
// Snow: layers of flakes (each a ring-revived particle pool of one picture)
// under one shared wind that blows in gusts. A layer starts with the whole
// area full; afterwards flakes come in over the top edge, or from the upwind
// side in proportion to the wind.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/vfx/cyclic_fx.h"

namespace vfx {

class VFXSnowWind {
 public:
  VFXSnowWind();
  virtual ~VFXSnowWind() = default;

  virtual void Tick(float dt);
  // The mean gust; the calm between gusts is half of it. The next tick starts a gust.
  void SetWind(const math::Vec2& wind);

  math::Counter m_Timer;
  math::Vec2 m_BaseDirection{0.0f, 0.0f};
  float m_Spread = 0.2f;  // half turns either way
  float m_Period = 8.0f;
  float m_CalmStrength = 0.0f;
  float m_BaseStrength = 0.5f;
  float m_Gust = 0.1f;
  math::Vec2 m_Direction{0.0f, 0.0f};
  float m_TargetStrength = 0.0f;
  math::Vec2 m_Wind{0.0f, 0.0f};  // what the flakes feel
};

class VFXSnowPart : public CyclicFX {
 public:
  VFXSnowPart(const std::string& imageName, int32_t count);

  // Sorted and held to 0.3..1; larger flakes are drawn brighter.
  void SetSizeRange(const math::Vec2& range);
  void SetSpeed(float speed) { m_Speed = speed; }
  void Respawn(Particle& particle);
  // Every flake anywhere in the area, once.
  void Fill();
  void Update(float dt) override;

  const math::Vec2& GetSizeRange() const { return m_SizeRange; }
  float GetGrey() const { return m_Grey; }

  std::string m_ImageName;
  float m_Speed = 0.0f;
  VFXSnowWind* m_Wind = nullptr;
  bool m_FirstFill = true;

 private:
  static void RespawnCallback(Particle* particle, CyclicFX* effect, uintptr_t userData);

  math::Vec2 m_SizeRange{1.0f, 1.0f};
  float m_Grey = 1.0f;
};

class VFXSnow {
 public:
  VFXSnow() = default;
  virtual ~VFXSnow() = default;
  VFXSnow(const VFXSnow&) = delete;
  VFXSnow& operator=(const VFXSnow&) = delete;

  virtual void Tick(float dt);
  virtual void Render(const math::Vec2& origin, float scale);
  // Nothing for an empty name; a count below 1 takes the default count.
  void AddPart(const std::string& imageName, int32_t count, const math::Vec2& sizeRange);
  void RemovePart(int32_t index);
  // Held to 0..1 and handed to every layer.
  void SetSpeed(float speed);

  std::vector<std::unique_ptr<VFXSnowPart>> m_Parts;
  VFXSnowWind m_Wind;
  int32_t m_DefaultCount = 10;
  float m_Speed = 1.0f;
  bool m_Emitting = true;
  bool m_Running = true;
};

}  // namespace vfx
