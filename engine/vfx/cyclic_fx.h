#pragma once
// A fixed pool of sprite particles revived one slot after another in a ring,
// so that the pool keeps cycling at a steady rate: the ring passes every slot
// once a period and revives the slot when its particle is dead. Particles
// move, spin and age, tinted by four colour ramps over their life.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/ramp.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

namespace vfx {

class CyclicFX {
 public:
  struct Particle {
    math::Vec2 position;
    math::Vec2 velocity;
    float spawnTime = 0.0f;
    float lifetime = 0.0f;
    float angle = 0.0f;  // degrees
    float spin = 0.0f;   // degrees per second
    math::Counter timer = Dead();
    math::Vec2 size{1.0f, 1.0f};  // times the sprite's size

    bool IsLive() const { return timer.m_Remaining >= 0.0f; }
    static math::Counter Dead() {
      math::Counter c(0.0f);
      c.m_Remaining = -1.0f;
      return c;
    }
  };
  // Revives one particle.
  using SpawnCallback = void (*)(Particle* particle, CyclicFX* effect, uintptr_t userData);

  explicit CyclicFX(int32_t capacity);
  virtual ~CyclicFX() = default;
  CyclicFX(const CyclicFX&) = delete;
  CyclicFX& operator=(const CyclicFX&) = delete;

  virtual void SetImage(const std::string& name);
  virtual void Update(float dt);
  virtual void Render(const math::Vec2& origin, float scale);
  virtual void SetOffset(const math::Vec2& offset) { m_Offset = offset; }

  // All dead again when the size changes.
  void SetCapacity(int32_t n);
  void Emit(float dt);

  int32_t GetCapacity() const { return m_Capacity; }
  int32_t GetNextSlot() const { return m_NextSlot; }
  float GetEmitClock() const { return m_EmitClock; }
  Particle* GetParticles() { return m_Particles.data(); }
  const Particle* GetParticles() const { return m_Particles.data(); }

  SpawnCallback m_SpawnCallback = nullptr;
  uintptr_t m_UserData = 0;
  bool m_Additive = false;
  math::Vec2 m_Offset{0.0f, 0.0f};
  ui::UISprite m_Sprite;
  math::Vec2 m_SpriteSize{0.0f, 0.0f};
  math::Ramp m_ColourRamps[4];  // red, green, blue, alpha
  float m_Gravity = 0.0f;
  int32_t m_LiveCount = 0;
  float m_Lifetime = 1.0f;  // nominal, for owners
  float m_Period = 1.0f;    // seconds for the ring to pass every slot
  math::Vec2 m_AreaMin{0.0f, 0.0f};  // the area last drawn, in world units
  math::Vec2 m_AreaMax{1.0f, 1.0f};

 protected:
  std::vector<Particle> m_Particles;
  int32_t m_Capacity = 0;
  int32_t m_NextSlot = 0;
  float m_EmitClock = 0.0f;
};

}  // namespace vfx
