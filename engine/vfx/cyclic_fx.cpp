/*
 * Keeps a fixed ring of particle slots going: Emit walks the ring and hands dead slots to the
 * spawn callback, Update ages and moves the live ones, and Render draws them as rotated quads.
 * Update also takes the live count that Render tests first, so particles spawned while that count
 * is zero appear after the next Update.
 */
#include "engine/vfx/cyclic_fx.h"

#include <algorithm>

#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfx/quad_run.h"

namespace vfx {

using math::Vec2;

namespace {

// With a period of zero the interval would be zero too, and the loop in Emit would not end.
constexpr float kMinInterval = 0.0001f;

}  // namespace

CyclicFX::CyclicFX(int32_t capacity) {
  for (math::Ramp& ramp : m_ColourRamps) {
    ramp.AddKey(1.0f, 0.0f, nullptr);
    ramp.AddKey(1.0f, 1.0f, nullptr);
    ramp.Bake(false);
  }
  SetCapacity(capacity);
}

void CyclicFX::SetCapacity(int32_t n) {
  if (n == m_Capacity) return;
  m_Capacity = std::max(n, 0);
  m_Particles.assign(static_cast<size_t>(m_Capacity), Particle{});
  m_NextSlot = 0;
}

void CyclicFX::SetImage(const std::string& name) {
  // Negative corners: the whole picture, without its storage padding.
  m_Sprite.Set(name, Vec2(-1.0f, -1.0f), Vec2(-1.0f, -1.0f), m_Additive);
  m_SpriteSize = Vec2(0.0f, 0.0f);
  m_Sprite.GetSize(&m_SpriteSize, 1.0f);
}

void CyclicFX::Emit(float dt) {
  if (m_Particles.empty()) return;
  // A period of 2 s over 100 slots gives 0.02 s a slot; a dt of 0.05 then passes two slots and
  // leaves 0.01 on the clock.
  const float interval = std::max(m_Period / static_cast<float>(m_Capacity), kMinInterval);
  m_EmitClock += dt;
  while (m_EmitClock > interval) {
    m_EmitClock -= interval;
    Particle& p = m_Particles[static_cast<size_t>(m_NextSlot)];
    m_NextSlot = (m_NextSlot + 1) % m_Capacity;
    // A live slot is passed over but still uses up its interval.
    if (!p.IsLive() && m_SpawnCallback) m_SpawnCallback(&p, this, m_UserData);
  }
}

void CyclicFX::Update(float dt) {
  m_LiveCount = 0;
  for (Particle& p : m_Particles) {
    if (!p.IsLive()) continue;
    p.timer.Tick(dt);
    ++m_LiveCount;
    p.velocity.y += m_Gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
}

void CyclicFX::Render(const Vec2& origin, float scale) {
  if (m_Particles.empty() || m_LiveCount == 0) return;
  m_AreaMin = origin;
  m_AreaMax = origin + Vec2(1.0f / scale, 1.0f / scale);
  if (!m_Sprite.GetImage()) return;
  ui::SpriteInstance* instance = m_Sprite.GetInstance();
  const bool animated = instance && instance->m_FrameCount > 1;
  Vec2 uv0, uv1;
  m_Sprite.GetTexRect(&uv0, &uv1);
  QuadRun run(m_Sprite, m_Additive);
  for (const Particle& p : m_Particles) {
    if (!p.IsLive()) continue;
    float t = p.timer.GetProgress();
    // Written as a negated test so that a NaN, which fails the comparison, becomes 0 as well.
    if (!(t >= 0.0f)) t = 0.0f;  // an endless life has no progress
    const uint32_t colour = math::ColorToARGB(m_ColourRamps[0].Sample(t), m_ColourRamps[1].Sample(t),
                                              m_ColourRamps[2].Sample(t), m_ColourRamps[3].Sample(t));
    const Vec2 centre = (m_Offset + p.position - origin) * scale;
    const Vec2 size(scale * p.size.x * m_SpriteSize.x, scale * p.size.y * m_SpriteSize.y);
    // Progress times lifetime is the particle's age in seconds, so the animation runs from its own
    // birth.
    if (animated) instance->GetFrameRectAt(t * p.lifetime, &uv0, &uv1);
    run.Commit(Graphics::BuildRotatedQuad(run.Next(), centre, size, p.angle, uv0, uv1, colour));
  }
}

}  // namespace vfx
