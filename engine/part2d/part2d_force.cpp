/*
 * Changes the motion of a group's particles through forces, and spawns further particles when one
 * dies. Create picks a force by type name, Read fills it from a Lua table and Write gives back the
 * same keys. Apply then runs over the whole particle array and skips slots that are not alive. A
 * particle's velocity is direction * speed, so a force that adds to it builds the product first
 * and splits it again afterwards. Forces that kill just set the dying flag, while death actions
 * reach their target group by its index in the owning system.
 */
#include "engine/part2d/part2d_force.h"

#include <cmath>
#include <cstdlib>

#include "engine/dd/manager.h"
#include "engine/part2d/part2d.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/string_utils.h"
#include "engine/vfx/unified_environment.h"

namespace part2d {

namespace {

namespace sh = script::ScriptHelper;

math::Vec2 Unit(const math::Vec2& v) {
  math::Vec2 u = v;
  u.Normalize();
  return u;
}

// The particle's velocity becomes v: speed its length, direction its unit
// (zero for a zero velocity).
void SetVelocity(Particle& p, const math::Vec2& v) {
  p.speed = v.Length();
  p.direction = p.speed != 0.0f ? v / p.speed : math::Vec2();
}

// Lower-cases the fallback as well as the value read, so callers must compare the result with
// lower-case literals only.
std::string TableString(const LuaPlus::LuaObject& table, const char* key, const char* fallback) {
  return util::ToLower(sh::GetTableString(table, key, fallback));
}

}  // namespace

// The match is exact, so the name must already be in lower case: "Linear" gives null, as does an
// unknown type. A new force type needs a line here and the same name in its Write, or saved files
// will not load it again.
P2DForce* P2DForce::Create(const std::string& lowerName) {
  if (lowerName == "linear") return new P2DForceLinear();
  if (lowerName == "attractor") return new P2DForceAttractor();
  if (lowerName == "path") return new P2DForcePath();
  if (lowerName == "killplane") return new P2DForceKillPlane();
  if (lowerName == "sphereex") return new P2DForceSphereEx();
  if (lowerName == "steer") return new P2DForceSteer();
  if (lowerName == "barrier") return new P2DForceBarrier();
  if (lowerName == "unienv") return new P2DForceUniEnv();
  return nullptr;
}

// Linear ----------------------------------------------------------------------

bool P2DForceLinear::Read(const LuaPlus::LuaObject& table) {
  m_Force = sh::GetTableVec2(table, "Force", math::Vec2(0.0f, -0.98f));
  return true;
}

bool P2DForceLinear::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "linear");
  writer.WriteVec2("Force", m_Force);
  return true;
}

bool P2DForceLinear::DrawDebug(const math::Vec2& position) const {
  dd::Manager::Instance().AddLine2D(position, position + m_Force * 0.1f, 0xFFFF0000u, false);
  return true;
}

// Adds force * dt to the velocity. With direction (1, 0), speed 3, force (0, -8) and dt 0.5 the
// velocity becomes (3, -4), stored as speed 5 and direction (0.6, -0.8).
bool P2DForceLinear::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
  const math::Vec2 f = m_Force * dt;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (p.alive) SetVelocity(p, p.direction * p.speed + f);
  }
  return true;
}

// False tells the hook that this is a displacement and not a point on the screen. Offsets are
// passed the same way, while absolute positions pass true.
void P2DForceLinear::FitToAspect(AspectHook hook, void* user) { hook(&m_Force, false, user); }

// Attractor -------------------------------------------------------------------

bool P2DForceAttractor::Read(const LuaPlus::LuaObject& table) {
  m_Offset = sh::GetTableVec2(table, "Offset", math::Vec2());
  m_Magnitude = sh::GetTableFloat(table, "Magnitude", 1.0f);
  const std::string kind = TableString(table, "AttractorType", "Constant");
  // A kind that matches none of the names below stays Constant.
  m_AttractorKind = eAttractorKind::Constant;
  if (kind == "linear") m_AttractorKind = eAttractorKind::Linear;
  if (kind == "invlinear") m_AttractorKind = eAttractorKind::InvLinear;
  if (kind == "invsqr") m_AttractorKind = eAttractorKind::InvSqr;
  return true;
}

bool P2DForceAttractor::Write(script::WriteLua& writer) const {
  // Indexed by the kind's value, so the order must follow the eAttractorKind values. The mixed
  // case does no harm, because Read lower-cases the name.
  static const char* const kNames[] = {"constant", "Linear", "InvLinear", "InvSqr"};
  writer.WriteString("Type", "attractor");
  writer.WriteVec2("Offset", m_Offset);
  writer.WriteFloat("Magnitude", m_Magnitude);
  const int32_t kind = m_AttractorKind >= 0 && m_AttractorKind <= 3 ? m_AttractorKind : 0;
  writer.WriteString("AttractorType", kNames[kind]);
  return true;
}

bool P2DForceAttractor::DrawDebug(const math::Vec2& position) const {
  dd::Manager::Instance().AddCircle2D(position + m_Offset, m_Magnitude * 0.1f, 0xFFFFFFFFu, false);
  return true;
}

// The kinds differ in how the pull depends on the distance to the centre. With k = 1 and a
// distance of 2, Constant adds a velocity of length 1, Linear 2, InvLinear 0.5 and InvSqr 0.25. A
// negative magnitude pushes particles away instead.
bool P2DForceAttractor::Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) {
  const math::Vec2 centre = reference + m_Offset;
  const float k = m_Magnitude * dt;
  const int32_t kind = m_AttractorKind;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const math::Vec2 d = centre - p.position;
    const math::Vec2 v = p.direction * p.speed;
    if (kind == eAttractorKind::Linear) {
      SetVelocity(p, v + d * k);
    } else if (kind == eAttractorKind::InvLinear || kind == eAttractorKind::InvSqr) {
      const float len = d.Length();
      // At the centre the length is 0 and the inverse kinds would divide by it. The particle is
      // stopped there, so that no infinite or NaN velocity gets into its state.
      if (!std::isfinite(1.0f / len)) {
        p.speed = 0.0f;
        p.direction = math::Vec2();
        continue;
      }
      // d still carries its own length, so the divisor has one power of len more than the falloff:
      // d / len^2 has length 1 / len, and d / len^3 has length 1 / len^2.
      const float divisor = kind == eAttractorKind::InvLinear ? len * len : len * len * len;
      SetVelocity(p, v + d * (k / divisor));
    } else {
      SetVelocity(p, v + Unit(d) * k);
    }
  }
  return true;
}

void P2DForceAttractor::FitToAspect(AspectHook hook, void* user) { hook(&m_Offset, false, user); }

// Path ------------------------------------------------------------------------

bool P2DForcePath::Read(const LuaPlus::LuaObject& table) {
  m_Speed = sh::GetTableFloat(table, "Speed", 1.0f);
  m_Amplitude = sh::GetTableFloat(table, "Amplitude", 1.0f);
  m_ClosePath = sh::GetTableBool(table, "ClosePath", false);
  m_MinSpeed = sh::GetTableFloat(table, "MinSpeed", 0.0f);
  return true;
}

bool P2DForcePath::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "path");
  writer.WriteFloat("Speed", m_Speed);
  writer.WriteFloat("Amplitude", m_Amplitude);
  writer.WriteInt("ClosePath", m_ClosePath ? 1 : 0);
  writer.WriteFloat("MinSpeed", m_MinSpeed);
  return true;
}

// Makes particles weave by turning their direction sideways, by an amount that follows a sine over
// their life progress. Only the direction turns; the speed changes just when it is below the
// minimum. With direction (1, 0), speed 2 and w = 1 the lateral part is (0, -2), so the new
// direction is about (0.71, -0.71) and the speed stays 2.
bool P2DForcePath::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const float t = p.life.GetProgress();
    float w = std::sin(m_Speed * t) * m_Amplitude;
    // This factor is 0 at progress 0, about 1 at 0.5 and almost 0 again at 1, so the weaving fades
    // in and out over the life.
    if (m_ClosePath) w *= std::sin(t * 3.14f);
    if (m_MinSpeed > p.speed) p.speed = m_MinSpeed;
    p.direction = Unit(p.direction);
    const math::Vec2 lateral = math::Vec2(p.direction.y, -p.direction.x) * (p.speed * w);
    p.direction = Unit(p.direction * p.speed + lateral);
  }
  return true;
}

// Kill plane ------------------------------------------------------------------

bool P2DForceKillPlane::Read(const LuaPlus::LuaObject& table) {
  m_Height = sh::GetTableFloat(table, "Height", 0.0f);
  return true;
}

bool P2DForceKillPlane::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "killplane");
  writer.WriteFloat("Height", m_Height);
  return true;
}

bool P2DForceKillPlane::DrawDebug(const math::Vec2& position) const {
  dd::Manager::Instance().AddLine2D(math::Vec2(-1.0f, m_Height), position + math::Vec2(1.0f, m_Height),
                                    0xFFFFFFFFu, false);
  return true;
}

bool P2DForceKillPlane::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    // Only marks the particle; alive stays true, so forces applied after this one still move it. A
    // particle exactly at the height is kept.
    if (p.alive && p.position.y > m_Height) p.dying = true;
  }
  return true;
}

void P2DForceKillPlane::FitToAspect(AspectHook hook, void* user) {
  // The hook works on a pair of coordinates, so the height travels as the y of a point whose x is
  // dropped afterwards.
  math::Vec2 point(0.0f, m_Height);
  hook(&point, true, user);
  m_Height = point.y;
}

// Sphere ----------------------------------------------------------------------

int32_t P2DForceSphereEx::ParseAction(const std::string& name) {
  const std::string lower = util::ToLower(name);
  if (lower == "bounce") return eSphereAction::Bounce;
  if (lower == "kill") return eSphereAction::Kill;
  return eSphereAction::Move;
}

const char* P2DForceSphereEx::ActionName(int32_t action) {
  switch (action) {
    case eSphereAction::Move: return "move";
    case eSphereAction::Bounce: return "bounce";
    case eSphereAction::Kill: return "kill";
    default: return "";
  }
}

bool P2DForceSphereEx::Read(const LuaPlus::LuaObject& table) {
  m_Offset = sh::GetTableVec2(table, "Offset", math::Vec2());
  m_Magnitude = sh::GetTableFloat(table, "Magnitude", 0.1f);
  m_BounceForce = sh::GetTableFloat(table, "BounceForce", 0.9f);
  m_Action = ParseAction(sh::GetTableString(table, "Action", "Move"));
  // Apply tests against the square but places particles with m_Magnitude, so code that changes the
  // magnitude must update both.
  m_RadiusSq = m_Magnitude * m_Magnitude;
  return true;
}

bool P2DForceSphereEx::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "sphereex");
  writer.WriteVec2("Offset", m_Offset);
  writer.WriteFloat("Magnitude", m_Magnitude);
  writer.WriteFloat("BounceForce", m_BounceForce);
  writer.WriteString("Action", ActionName(m_Action));
  return true;
}

bool P2DForceSphereEx::DrawDebug(const math::Vec2& position) const {
  dd::Manager::Instance().AddCircle2D(position + m_Offset, m_Magnitude, 0x0050FF00u, false);
  return true;
}

// Acts only on particles strictly inside the circle. n points from the particle to the centre, so
// centre - n * m_Magnitude is the rim point on the particle's own side: with centre (0, 0), radius
// 2 and a particle at (1, 0), n is (-1, 0) and the particle moves to (2, 0). Move leaves the
// velocity alone.
bool P2DForceSphereEx::Apply(const math::Vec2& reference, Particle* particles, int32_t count, float) {
  const math::Vec2 centre = reference + m_Offset;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const math::Vec2 d = centre - p.position;
    if (d.Dot(d) >= m_RadiusSq) continue;
    const math::Vec2 n = Unit(d);
    if (m_Action == eSphereAction::Kill) {
      p.dying = true;
    } else if (m_Action == eSphereAction::Bounce) {
      p.position = centre - n * m_Magnitude;
      const float s0 = p.speed;
      // r is the mirrored direction with its sign reversed, and the negative speed turns it round
      // again. For direction (-1, 0), n (-1, 0), speed 4 and bounce force 0.9, r is (-1, 0) and
      // the speed -3.6, a velocity of (3.6, 0) away from the centre. After a bounce, read
      // direction * speed and not the speed alone.
      const math::Vec2 r = p.direction.Negate() + n * (2.0f * p.direction.Dot(n));
      p.speed = r.Length() * m_BounceForce * -s0;
      p.direction = Unit(r);
    } else {
      p.position = centre - n * m_Magnitude;
    }
  }
  return true;
}

void P2DForceSphereEx::FitToAspect(AspectHook hook, void* user) { hook(&m_Offset, false, user); }

// Steer -----------------------------------------------------------------------

bool P2DForceSteer::Read(const LuaPlus::LuaObject& table) {
  m_SteeringForce = sh::GetTableFloat(table, "SteeringForce", 1.0f);
  m_MaxSpeed = sh::GetTableFloat(table, "MaxSpeed", 1.0f);
  m_Destination = sh::GetTableVec2(table, "Destination", math::Vec2());
  return true;
}

bool P2DForceSteer::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "steer");
  writer.WriteFloat("SteeringForce", m_SteeringForce);
  writer.WriteFloat("MaxSpeed", m_MaxSpeed);
  writer.WriteVec2("Destination", m_Destination);
  return true;
}

// Turns particles towards the destination, which is an absolute position, and sets their speed to
// m_MaxSpeed whatever it was before.
bool P2DForceSteer::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const math::Vec2 v = p.direction * p.speed;
    // This vector points away from the destination, and the next line subtracts the difference to
    // it, which turns the particle towards the goal. With the particle at (0, 0), destination (10,
    // 0), maximum speed 2, velocity (0, 2) and a step of 0.5, desired is (-2, 0) and the result
    // (1, 3), now leaning to the right.
    const math::Vec2 desired = Unit(p.position - m_Destination) * m_MaxSpeed;
    p.direction = Unit(v - (desired - v) * (dt * m_SteeringForce));
    p.speed = m_MaxSpeed;
  }
  return true;
}

void P2DForceSteer::FitToAspect(AspectHook hook, void* user) { hook(&m_Destination, true, user); }

// Barrier ---------------------------------------------------------------------

bool P2DForceBarrier::Read(const LuaPlus::LuaObject& table) {
  m_Force = sh::GetTableFloat(table, "Force", 0.5f);
  m_Left = sh::GetTableFloat(table, "Left", -1.0f);
  m_Right = sh::GetTableFloat(table, "Right", 2.0f);
  m_Top = sh::GetTableFloat(table, "Top", -1.0f);
  m_Bottom = sh::GetTableFloat(table, "Bottom", 2.0f);
  return true;
}

bool P2DForceBarrier::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "barrier");
  writer.WriteFloat("Force", m_Force);
  writer.WriteFloat("Left", m_Left);
  writer.WriteFloat("Right", m_Right);
  writer.WriteFloat("Top", m_Top);
  writer.WriteFloat("Bottom", m_Bottom);
  return true;
}

bool P2DForceBarrier::DrawDebug(const math::Vec2&) const {
  dd::Manager::Instance().AddBox2D(math::Vec2(m_Left, m_Top), math::Vec2(m_Right, m_Bottom), 0xFFFF0000u, false);
  return true;
}

bool P2DForceBarrier::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    bool bounced = false;
    // Puts the coordinate back on the edge, but flips the direction only if it still points
    // outwards. Without that test a particle already on its way back in would be turned out again.
    auto clamp = [&bounced](float& position, float& direction, float low, float high) {
      if (position < low) {
        position = low;
        if (direction < 0.0f) {
          direction = -direction;
          bounced = true;
        }
      } else if (position > high) {
        position = high;
        if (direction > 0.0f) {
          direction = -direction;
          bounced = true;
        }
      }
    };
    clamp(p.position.x, p.direction.x, m_Left, m_Right);
    clamp(p.position.y, p.direction.y, m_Top, m_Bottom);
    // Applied once, even when a corner hit flips both axes: speed 2 with force 0.5 leaves 1, not
    // 0.5.
    if (bounced) p.speed *= m_Force;
  }
  return true;
}

void P2DForceBarrier::FitToAspect(AspectHook hook, void* user) {
  math::Vec2 topLeft(m_Left, m_Top), bottomRight(m_Right, m_Bottom);
  const bool first = hook(&topLeft, true, user);
  const bool second = hook(&bottomRight, true, user);
  // The box changes only if the hook accepted both corners, so it never mixes a corrected corner
  // with an uncorrected one.
  if (!first || !second) return;
  m_Left = topLeft.x;
  m_Top = topLeft.y;
  m_Right = bottomRight.x;
  m_Bottom = bottomRight.y;
}

// Unified environment ---------------------------------------------------------

bool P2DForceUniEnv::Read(const LuaPlus::LuaObject& table) {
  m_Factor = sh::GetTableFloat(table, "Factor", 1.0f);
  m_ApplyGravity = sh::GetTableBool(table, "ApplyGravity", false);
  // Unlike the other forces' Read, this one can return false: a factor of zero or less gives a
  // force that does nothing in Apply.
  return m_Factor > 0.0f;
}

bool P2DForceUniEnv::Write(script::WriteLua& writer) const {
  writer.WriteString("Type", "unienv");
  writer.WriteFloat("Factor", m_Factor);
  writer.WriteInt("ApplyGravity", m_ApplyGravity ? 1 : 0);
  return true;
}

bool P2DForceUniEnv::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
  if (m_Factor <= 0.0f) return true;
  math::Vec2 wind, force;
  if (!vfx::VFXUnifiedEnvironment::Instance().GetWindAndForce(&wind, &force)) return true;
  // Added before the scaling, so the factor and dt apply to this force as well as to the wind.
  if (m_ApplyGravity) wind += force;
  const math::Vec2 f = wind * (m_Factor * dt);
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (!p.alive) continue;
    const math::Vec2 v = p.direction * p.speed + f;
    p.speed = v.Length();
    // When the velocity cancels out, the old direction is kept, whereas SetVelocity would clear
    // it.
    if (p.speed > 0.0f) p.direction = v / p.speed;
  }
  return true;
}

// Death actions ---------------------------------------------------------------

PartDie* PartDie::Create(const LuaPlus::LuaObject& table, Part2D* owner) {
  const std::string type = TableString(table, "Type", "part_rebirth");
  PartDie* action = nullptr;
  if (type == "part_rebirth") action = new PartDie(owner);
  if (type == "part_direction") action = new PartDieDirection(owner);
  if (!action) return nullptr;
  action->m_Group = sh::GetTableInt(table, "Group", 0);
  action->m_Percent = static_cast<int32_t>(sh::GetTableFloat(table, "Probability", 1.0f) * 100.0f);
  return action;
}

// The group is held as an index, so the copy finds the matching group in its new owner. A new
// action type must be added here too, because every type name but part_direction is cloned as a
// plain PartDie.
PartDie* PartDie::Clone(const PartDie& action, Part2D* newOwner) {
  PartDie* copy = std::string(action.TypeName()) == "part_direction" ? new PartDieDirection(newOwner)
                                                                      : new PartDie(newOwner);
  copy->m_Group = action.m_Group;
  copy->m_Percent = action.m_Percent;
  return copy;
}

void PartDie::Write(script::WriteLua& writer) const {
  writer.BeginTable("PartDie");
  writer.WriteString("Type", TypeName());
  writer.WriteInt("Group", m_Group);
  writer.WriteFloat("Probability", static_cast<float>(m_Percent) / 100.0f);
  writer.EndTable(true);
}

bool PartDie::Fires() const {
  if (m_Percent >= 100) return true;
  // The remainder runs from 0 to 99, so 25 percent fires on 0 to 24, and zero or less never fires.
  return m_Percent > std::rand() % 100;
}

void PartDie::OnDeath(const Particle& particle) {
  if (!Fires() || !m_Owner) return;
  if (Part2DGroup* target = m_Owner->GetGroup(m_Group)) target->Spawn(particle.position);
}

// Spawns with a velocity that follows the dying particle. The target group's random velocity is
// read in the particle's own frame, where negative y is forwards and x is sideways, and is scaled
// by its speed. With direction (1, 0), speed 2 and a random velocity of (0.1, -0.5), the new
// velocity is (1, -0.2).
void PartDieDirection::OnDeath(const Particle& particle) {
  if (!Fires() || !m_Owner) return;
  Part2DGroup* target = m_Owner->GetGroup(m_Group);
  if (!target) return;
  const math::Vec2 u = target->RandomVelocity();
  const math::Vec2& d = particle.direction;
  const math::Vec2 v = math::Vec2(d.y, -d.x) * (u.x * particle.speed) + d * (-u.y * particle.speed);
  target->SpawnWithVelocity(particle.position, v);
}

}  // namespace part2d
