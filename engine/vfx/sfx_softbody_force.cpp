/*
 * Pushes the masses of a soft body with wind and waves, and copies settled poses between bodies.
 * Wind adds to velocities and alternates gusts and pauses on its own timer, while the wave shifts
 * positions and remembers its last shift for each mass. Load reads a force's settings and ends in
 * Reset; from then on Update runs the wind's timer and Apply does the pushing. The cache keeps
 * free masses and force states apart for local and world mode.
 */
#include "engine/vfx/sfx_softbody_force.h"

#include <algorithm>
#include <cmath>

#include "engine/num/random.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/string_utils.h"

namespace vfx {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr float kTwoPi = 6.28318f;
// With at most half the gust for each ramp, the rise and the fall cannot overlap.
constexpr float kMaxSmoothening = 0.5f;

float RandomIn(const Vec2& range) { return num::Random::Instance().RangeFloat(range.x, range.y); }

}  // namespace

SFXSoftbodyForce* SFXSoftbodyForce::Create(const std::string& type, SFXSoftbody* owner) {
  const std::string lower = util::ToLower(type);
  if (lower == "wind") return new SFXSoftbodyForceWind(owner);
  if (lower == "wave") return new SFXSoftbodyForceWave(owner);
  return nullptr;
}

// ---- wind ----

void SFXSoftbodyForceWind::Reset() {
  m_Timer.m_Duration = m_Timer.m_Remaining = RandomIn(m_DurationRange);
  m_Strength = RandomIn(m_AccelerationRange);
  m_Blowing = true;
}

// Time left over when a period ends is dropped: the next one starts with its full random length.
void SFXSoftbodyForceWind::Update(float dt) {
  m_Timer.Tick(dt);
  if (!m_Timer.HasElapsed()) return;
  if (m_Blowing) {
    m_Timer.m_Duration = m_Timer.m_Remaining = RandomIn(m_DelayRange);
    m_Blowing = false;
    m_Strength = 0.0f;
  } else {
    Reset();
  }
}

float SFXSoftbodyForceWind::Envelope() const {
  if (!m_Blowing) return 0.0f;
  float d = 1.0f;
  if (m_Smoothening > 0.0f) {
    const float p = m_Timer.GetProgress(), s = m_Smoothening;
    // With s = 0.25, progress 0.1 gives 1 - 0.15 / 0.25 = 0.4 of the strength, and so does 0.9;
    // from 0.25 to 0.75 the gust blows in full.
    if (p < s) {
      d = 1.0f - (s - p) / s;
    } else if (p > 1.0f - s) {
      d = 1.0f - (p - 1.0f + s) / s;
    }
  }
  return m_Strength * d;
}

void SFXSoftbodyForceWind::Apply(float dt, SFXSoftbody::MassList& masses) {
  if (!m_Blowing) return;
  const float wind = Envelope() * (m_Owner ? m_Owner->GetRamp() : 1.0f);
  if (wind == 0.0f) return;
  // Wind is an acceleration, so mass plays no part: 0.1 over a step of 0.004 s adds 0.0004 to the
  // speed.
  for (auto& m : masses) m->velocity.x += wind * dt;
}

void SFXSoftbodyForceWind::Load(const LuaPlus::LuaObject& table) {
  m_DurationRange = sh::GetTableVec2(table, "Duration", Vec2(0.1f, 1.0f));
  m_DelayRange = sh::GetTableVec2(table, "Delay", Vec2(0.0f, 1.0f));
  m_AccelerationRange = sh::GetTableVec2(table, "Acceleration", Vec2(0.01f, 0.1f));
  // The default of -1 passes the cap and turns the ramps off.
  m_Smoothening = std::min(sh::GetTableFloat(table, "Smoothening", -1.0f), kMaxSmoothening);
  Reset();
}

void SFXSoftbodyForceWind::Save(script::WriteLua& writer) const {
  writer.WriteString("Type", "wind");
  writer.WriteVec2("Duration", m_DurationRange);
  writer.WriteVec2("Delay", m_DelayRange);
  writer.WriteVec2("Acceleration", m_AccelerationRange);
  if (m_Smoothening > 0.0f) writer.WriteFloat("Smoothening", m_Smoothening);
}

void SFXSoftbodyForceWind::SaveState(num::ParamSet& set) const {
  set.Clear();
  // A pause is stored as an empty set, which LoadState takes as nothing to restore.
  if (!m_Blowing) return;
  set.SetFloat("Force", m_Strength, true);
  set.SetPair("Progress", m_Timer.m_Remaining, m_Timer.m_Duration, true);
}

void SFXSoftbodyForceWind::LoadState(const num::ParamSet& set) {
  if (set.Count() == 0) return;
  // x is the time left and y the whole length, in the order SaveState wrote them.
  const Vec2 progress = set.GetPair("Progress", Vec2(m_Timer.m_Remaining, m_Timer.m_Duration));
  m_Timer.m_Remaining = progress.x;
  m_Timer.m_Duration = progress.y;
  m_Strength = set.GetFloat("Force", m_Strength);
  m_Blowing = true;
}

// ---- wave ----

void SFXSoftbodyForceWave::Reset() {
  m_Phase = 0.0f;
  m_Offsets.clear();
  m_Offsets.shrink_to_fit();
}

void SFXSoftbodyForceWave::Apply(float dt, SFXSoftbody::MassList& masses) {
  // The phase counts whole waves, not radians: at a TimeScale of 1, steps of 0.004 s need 250 for
  // one wave.
  m_Phase += m_TimeScale * dt;
  if (m_Offsets.size() != masses.size()) m_Offsets.assign(masses.size(), 0.0f);
  for (size_t i = 0; i < masses.size(); ++i) {
    SFXSoftbody::Mass& m = *masses[i];
    if (m.pinned) continue;
    const float x = m_Owner ? m_Owner->RestPosition(m.column, m.row).x : 0.0f;
    const float g = std::sin((x * m_HorzScale + m_Phase) * kTwoPi) * m_Amplitude;
    // Adds only the change since the last step: lifts of 0.03 and then 0.05 move the mass by 0.03
    // and 0.02. Adding the full lift each time would pile it up.
    m.position.y += g - m_Offsets[i];
    m_Offsets[i] = g;
  }
}

void SFXSoftbodyForceWave::Load(const LuaPlus::LuaObject& table) {
  m_Amplitude = sh::GetTableFloat(table, "Amplitude", 0.0f);
  m_HorzScale = sh::GetTableFloat(table, "HorzScale", 0.0f);
  m_TimeScale = sh::GetTableFloat(table, "TimeScale", 1.0f);
  Reset();
}

void SFXSoftbodyForceWave::Save(script::WriteLua& writer) const {
  // With its type, so that the table reads back as a wave.
  writer.WriteString("Type", "wave");
  writer.WriteFloat("Amplitude", m_Amplitude);
  writer.WriteFloat("HorzScale", m_HorzScale);
  writer.WriteFloat("TimeScale", m_TimeScale);
}

// ---- cache ----

SFXSoftbodyCache& SFXSoftbodyCache::Instance() {
  static SFXSoftbodyCache s_Cache;
  return s_Cache;
}

// The body needs its grid and forces beforehand, since the pose is written onto existing masses
// and force states are matched by index.
bool SFXSoftbodyCache::Lookup(const std::string& fileName, SFXSoftbody& body) const {
  const SbdCacheInfo* info = m_Entries.Find(fileName);
  const size_t mode = body.IsLocalMode() ? 0 : 1;
  if (!info || info->m_Masses[mode].empty()) return false;
  for (const MassState& state : info->m_Masses[mode]) {
    SFXSoftbody::Mass* m = body.GetMass(state.m_Column, state.m_Row);
    if (!m || m->pinned) continue;
    // Relative to home, so the pose fits a body built at another anchor.
    m->position = m->home + (state.m_Position - state.m_Home);
    m->velocity = state.m_Velocity;
  }
  const auto& forceStates = info->m_Forces[mode];
  SFXSoftbody::ForceList& forces = body.Forces();
  if (forceStates.size() == forces.size()) {
    for (size_t i = 0; i < forces.size(); ++i) forces[i]->LoadState(*forceStates[i]);
  }
  return true;
}

void SFXSoftbodyCache::Store(const std::string& fileName, const SFXSoftbody& body) {
  SbdCacheInfo* info = m_Entries.Find(fileName);
  if (!info) {
    info = new SbdCacheInfo();
    info->m_Name = fileName;
    m_Entries.Add(fileName, info);
  }
  const size_t mode = body.IsLocalMode() ? 0 : 1;
  // Going on here would append a second set of masses and force states to the first.
  if (!info->m_Masses[mode].empty()) return;
  for (const auto& m : body.GetMasses()) {
    if (m->pinned) continue;
    info->m_Masses[mode].push_back(MassState{m->column, m->row, m->home, m->position, m->velocity});
  }
  for (const auto& force : body.GetForces()) {
    auto set = std::make_unique<num::ParamSet>();
    force->SaveState(*set);
    info->m_Forces[mode].push_back(std::move(set));
  }
}

}  // namespace vfx
