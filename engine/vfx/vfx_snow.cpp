/*
 * Moves layers of flakes under one gusting wind. VFXSnow::Tick advances the wind first and then
 * updates each layer, which reads the wind through a pointer and emits while m_Emitting is set. A
 * flake that has left by the bottom or the downwind side is put back by Respawn, which the
 * particle base is also given as its spawn callback.
 */
#include "engine/vfx/vfx_snow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/num/random.h"
#include "engine/util/frame_timer.h"

namespace vfx {

using math::Vec2;

namespace {

constexpr float kMinSize = 0.3f;
constexpr float kMaxSize = 1.0f;
constexpr float kFallSeconds = 5.0f;  // a flake of size 1 at speed 1 crosses the area in this time
constexpr float kSpinDegrees = 90.0f;

num::Random& Rng() { return num::Random::Instance(); }

}  // namespace

// ---- wind ----

VFXSnowWind::VFXSnowWind() : m_Timer(0.0f) { m_Timer.m_Remaining = -1.0f; }

void VFXSnowWind::SetWind(const Vec2& wind) {
  // The length of the vector is the strength. A wind of (0.3, 0.4) gives 0.5, a calm of 0.25 and
  // gusts between 0.4 and 0.6.
  const float strength = wind.Length();
  m_BaseStrength = strength;
  m_CalmStrength = strength * 0.5f;
  m_BaseDirection = wind;
  m_BaseDirection.Normalize();
  m_Gust = strength * 0.2f;
  m_Timer.m_Remaining = -1.0f;
}

void VFXSnowWind::Tick(float dt) {
  m_Timer.Tick(dt);
  if (m_Timer.HasElapsed()) {
    // A gust lasts between half and twice the period, 4 to 16 seconds for a period of 8. Duration
    // and remainder are set together so that progress starts over.
    m_Timer.m_Duration = m_Timer.m_Remaining = Rng().RangeFloat(m_Period * 0.5f, m_Period * 2.0f);
    m_TargetStrength = m_BaseStrength + Rng().RangeFloat(-m_Gust, m_Gust);
    m_Spread = std::clamp(m_Spread, 0.0f, 1.0f);
    m_Direction = m_BaseDirection;
    // A spread of 0.2 turns the gust by up to 36 degrees either way.
    m_Direction.RotateDegrees(Rng().RangeFloat(-m_Spread, m_Spread) * 180.0f);
    m_Direction.Normalize();
  }
  // Calm at both ends of the gust, full strength between a tenth and nine tenths of it.
  const float a = std::clamp((0.5f - std::fabs(m_Timer.GetProgress() - 0.5f)) * 10.0f, 0.0f, 1.0f);
  // At a progress of 0.05 the blend is 0.5, halfway between the calm and the gust's strength.
  m_Wind = m_Direction * ((1.0f - a) * m_CalmStrength + a * m_TargetStrength);
}

// ---- snow part ----

VFXSnowPart::VFXSnowPart(const std::string& imageName, int32_t count) : CyclicFX(count), m_ImageName(imageName) {
  m_SpawnCallback = &VFXSnowPart::RespawnCallback;
  // The callback gets this object's raw address, so a layer must not be copied or moved while in
  // use; VFXSnow holds its layers by pointer.
  m_UserData = reinterpret_cast<uintptr_t>(this);
  SetSizeRange(Vec2(1.0f, 1.0f));
  SetImage(imageName);
}

void VFXSnowPart::RespawnCallback(Particle* particle, CyclicFX* /*effect*/, uintptr_t userData) {
  reinterpret_cast<VFXSnowPart*>(userData)->Respawn(*particle);
}

void VFXSnowPart::SetSizeRange(const Vec2& range) {
  const float lo = std::clamp(std::min(range.x, range.y), kMinSize, kMaxSize);
  const float hi = std::clamp(std::max(range.x, range.y), kMinSize, kMaxSize);
  m_SizeRange = Vec2(lo, hi);
  // The brightness follows the middle of the range: sizes 0.3 to 0.5 have the middle 0.4 and give
  // 0.7.
  m_Grey = std::clamp(((hi - lo) * 0.5f + lo) * 0.5f + 0.5f, 0.5f, 1.0f);
  for (int32_t c = 0; c < 3; ++c) m_ColourRamps[c].SetThreeKeys(m_Grey, m_Grey, m_Grey);
  m_ColourRamps[3].SetThreeKeys(1.0f, 1.0f, 1.0f);
}

void VFXSnowPart::Respawn(Particle& p) {
  const float r = Rng().RangeFloat(m_SizeRange.x, m_SizeRange.y);
  p.size = Vec2(r, r);
  const Vec2 wind = m_Wind ? m_Wind->m_Wind : Vec2();
  if (m_FirstFill) {
    p.position.x = Rng().NextFloat();
    p.position.y = Rng().NextFloat();
  } else if (std::fabs(wind.x) > 0.001f && Rng().NextFloat() < std::fabs(wind.x) * 0.6f + 0.2f) {
    // A sideways wind of 0.5 sends about half of the flakes in from the upwind edge, the rest over
    // the top.
    p.position.y = Rng().NextFloat();
    p.position.x = wind.x > 0.0f ? 0.0f : 1.0f;
  } else {
    p.position.x = Rng().NextFloat();
    // Starts a full flake height above the top edge, so it slides into view instead of popping up.
    p.position.y = -m_SpriteSize.y * r;
  }
  p.velocity.y = m_Speed * r;
  // Half size at full speed gives 10 seconds. A speed of 0 would divide by zero, so such a flake
  // never expires.
  p.lifetime = m_Speed * r > 0.0f ? kFallSeconds / (m_Speed * r) : std::numeric_limits<float>::infinity();
  p.spin = r * kSpinDegrees;
  if (Rng().RangeInt(0, 1) == 0) p.spin = -p.spin;
  p.spawnTime = util::FrameTimer::Instance().m_TotalTime;
  p.timer.m_Duration = p.timer.m_Remaining = p.lifetime;
}

void VFXSnowPart::Fill() {
  for (Particle& p : m_Particles) Respawn(p);
  // From now on flakes enter from the edges; a layer that was never filled keeps scattering them
  // over the area.
  m_FirstFill = false;
}

void VFXSnowPart::Update(float dt) {
  if (dt < 0.00001f) return;
  m_Lifetime = m_Speed > 0.0f ? kFallSeconds / m_Speed : kFallSeconds;
  m_LiveCount = 0;
  const Vec2 w = m_Wind ? m_Wind->m_Wind : Vec2();
  for (Particle& p : m_Particles) {
    if (!p.IsLive()) continue;
    p.timer.Tick(dt);
    const float hx = m_SpriteSize.x * p.size.x * 0.5f, hy = m_SpriteSize.y * p.size.y * 0.5f;
    const bool goneDownwind =
        (w.x > 0.0f && m_AreaMax.x < p.position.x - hx) || (w.x < 0.0f && m_AreaMin.x > p.position.x + hx);
    // The whole flake must be past the edge before it is placed anew. It then neither moves nor
    // counts as live until the next update.
    if (goneDownwind || m_AreaMax.y < p.position.y - hy) {
      Respawn(p);
      continue;
    }
    ++m_LiveCount;
    p.position += p.velocity * dt;
    p.position += Vec2(p.size.x * w.x, p.size.y * w.y) * dt;
    p.angle += p.spin * dt;
  }
}

// ---- snow ----

void VFXSnow::Tick(float dt) {
  m_Wind.Tick(dt);
  for (auto& part : m_Parts) {
    part->Update(dt);
    if (m_Emitting) part->Emit(dt);
  }
}

void VFXSnow::Render(const Vec2& origin, float scale) {
  for (auto& part : m_Parts) part->Render(origin, scale);
}

void VFXSnow::AddPart(const std::string& imageName, int32_t count, const Vec2& sizeRange) {
  if (imageName.empty()) return;
  auto part = std::make_unique<VFXSnowPart>(imageName, count < 1 ? m_DefaultCount : count);
  // Size range, wind and speed must be in place before Fill, since Respawn reads all three.
  part->SetSizeRange(sizeRange);
  part->m_Wind = &m_Wind;
  part->SetSpeed(m_Speed);
  if (m_Running) part->Fill();
  m_Parts.push_back(std::move(part));
}

void VFXSnow::RemovePart(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_Parts.size())) return;
  m_Parts.erase(m_Parts.begin() + index);
}

void VFXSnow::SetSpeed(float speed) {
  m_Speed = std::clamp(speed, 0.0f, 1.0f);
  for (auto& part : m_Parts) part->SetSpeed(m_Speed);
}

}  // namespace vfx
