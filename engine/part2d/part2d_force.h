/*
 * Declares a family of particle forces behind one base class, and the actions that run when a
 * particle dies. A force is made by name through P2DForce::Create or copied through Clone, takes
 * its parameters from a Lua table in Read, and then changes an array of particle slots in Apply,
 * with dt as the step. The parameters are plain public fields, so code holding a concrete force
 * can set them directly. A death action instead reaches back through its owner pointer to the
 * particle system and names the group to spawn from by number.
 */
#pragma once
// What acts on a group's particles every update (forces) and what happens
// where a particle dies (death actions). Both are read from and written to
// the group's tables of a particle file and are copied with the group.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace part2d {

// Used below only through pointers and references, so this header needs neither definition. A
// member held by value would change that.
class Part2D;
struct Particle;

// Corrects a value authored at another screen size; point says whether it is
// a position (centred) or a size/vector. True when the value changed.
using AspectHook = bool (*)(math::Vec2* value, bool point, void* user);

// The enum sits inside a struct to scope its names: Linear exists here and in eAttractorKind
// without a clash. Being unscoped inside, a value still converts to the int32_t of m_Kind without
// a cast. Values count up from 0, so an entry inserted in the middle renumbers those after it.
struct eForceKind {
  enum Val : int32_t { Linear, Attractor, Path, KillPlane, SphereEx, Steer, Barrier, UniEnv };
};

class P2DForce {
 public:
  explicit P2DForce(int32_t kind) : m_Kind(kind) {}
  // Virtual because Create and Clone hand out base pointers, and deleting a derived force through
  // one needs it.
  virtual ~P2DForce() = default;
  // False rejects the force.
  virtual bool Read(const LuaPlus::LuaObject& table) = 0;
  virtual bool Write(script::WriteLua& writer) const = 0;
  // Drawing nothing and returning true is the default; the Path, Steer and UniEnv forces rely on
  // it.
  virtual bool DrawDebug(const math::Vec2& /*position*/) const { return true; }
  // Acts on the alive ones of count slots.
  virtual bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) = 0;
  // Returns a new heap object that the caller must delete. The overrides below use the copy
  // constructor, so a raw pointer added to a force would end up shared between the copies.
  virtual P2DForce* Clone() const = 0;
  // Does nothing unless overridden. Path and UniEnv keep this version, so their parameters stay as
  // authored at any screen size.
  virtual void FitToAspect(AspectHook /*hook*/, void* /*user*/) {}

  // A new force of the kind named (lower case), null for an unknown name.
  static P2DForce* Create(const std::string& lowerName);

  // Set by the derived constructor to the tag of its class, and carried along by Clone with the
  // other fields.
  int32_t m_Kind;
};

class P2DForceLinear : public P2DForce {
 public:
  P2DForceLinear() : P2DForce(eForceKind::Linear) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool DrawDebug(const math::Vec2& position) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceLinear(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  math::Vec2 m_Force{0.0f, -9.8f};
};

struct eAttractorKind {
  enum Val : int32_t { Constant, Linear, InvLinear, InvSqr };
};

class P2DForceAttractor : public P2DForce {
 public:
  P2DForceAttractor() : P2DForce(eForceKind::Attractor) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool DrawDebug(const math::Vec2& position) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceAttractor(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  math::Vec2 m_Offset;
  int32_t m_AttractorKind = eAttractorKind::Constant;
  float m_Magnitude = 1.0f;
};

class P2DForcePath : public P2DForce {
 public:
  P2DForcePath() : P2DForce(eForceKind::Path) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForcePath(*this); }

  float m_Speed = 1.0f;
  float m_Amplitude = 1.0f;
  bool m_ClosePath = false;
  float m_MinSpeed = 0.0f;
};

class P2DForceKillPlane : public P2DForce {
 public:
  P2DForceKillPlane() : P2DForce(eForceKind::KillPlane) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool DrawDebug(const math::Vec2& position) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceKillPlane(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  float m_Height = 0.0f;
};

// Converted from and to text by ParseAction and ActionName of P2DForceSphereEx, so a new action
// has to be added to both as well.
struct eSphereAction {
  enum Val : int32_t { Move, Bounce, Kill };
};

class P2DForceSphereEx : public P2DForce {
 public:
  P2DForceSphereEx() : P2DForce(eForceKind::SphereEx) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool DrawDebug(const math::Vec2& position) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceSphereEx(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  // Static, as is ActionName, so a name can be translated without a force at hand. The result is a
  // plain int32_t holding an eSphereAction value.
  static int32_t ParseAction(const std::string& name);
  static const char* ActionName(int32_t action);

  math::Vec2 m_Offset;
  float m_Magnitude = 0.0f;
  float m_RadiusSq = 0.0f;
  float m_BounceForce = 0.0f;
  int32_t m_Action = eSphereAction::Bounce;
};

class P2DForceSteer : public P2DForce {
 public:
  P2DForceSteer() : P2DForce(eForceKind::Steer) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceSteer(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  float m_SteeringForce = 1.0f;
  float m_MaxSpeed = 1.0f;
  math::Vec2 m_Destination;
};

class P2DForceBarrier : public P2DForce {
 public:
  P2DForceBarrier() : P2DForce(eForceKind::Barrier) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool DrawDebug(const math::Vec2& position) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceBarrier(*this); }
  void FitToAspect(AspectHook hook, void* user) override;

  // By default the box runs from -1 to 2 on both axes, which leaves a margin of one unit around
  // the square from 0 to 1.
  float m_Force = 0.5f;
  float m_Left = -1.0f;
  float m_Right = 2.0f;
  float m_Top = -1.0f;
  float m_Bottom = 2.0f;
};

class P2DForceUniEnv : public P2DForce {
 public:
  P2DForceUniEnv() : P2DForce(eForceKind::UniEnv) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(script::WriteLua& writer) const override;
  bool Apply(const math::Vec2& reference, Particle* particles, int32_t count, float dt) override;
  P2DForce* Clone() const override { return new P2DForceUniEnv(*this); }

  float m_Factor = 1.0f;
  bool m_ApplyGravity = false;
};

// Spawns one particle of a group of the same system where a particle dies.
class PartDie {
 public:
  // The owner is only pointed to, and the default destructor leaves it alone, so it must outlive
  // the action.
  explicit PartDie(Part2D* owner) : m_Owner(owner) {}
  virtual ~PartDie() = default;
  virtual void OnDeath(const Particle& particle);
  // PartDieDirection adds no fields and inherits the non-virtual Write, so this name is what tells
  // the two types apart. A subclass with parameters of its own would need more than a new name.
  virtual const char* TypeName() const { return "part_rebirth"; }

  // From a PartDie table; null for an unknown type.
  static PartDie* Create(const LuaPlus::LuaObject& table, Part2D* owner);
  // Asks for the new owner because a plain copy would keep m_Owner pointing at the system copied
  // from, and its deaths would then spawn particles there.
  static PartDie* Clone(const PartDie& action, Part2D* newOwner);
  void Write(script::WriteLua& writer) const;

  Part2D* m_Owner;
  int32_t m_Group = 0;
  // At the default of 100 no random number is drawn, so such an action leaves the C library's
  // sequence undisturbed.
  int32_t m_Percent = 100;

 protected:
  // Whether this death fires, drawing from the C library only below 100 %.
  bool Fires() const;
};

// Differs from the base only in what OnDeath does and in its type name; group, percentage and
// owner are inherited.
class PartDieDirection : public PartDie {
 public:
  explicit PartDieDirection(Part2D* owner) : PartDie(owner) {}
  void OnDeath(const Particle& particle) override;
  const char* TypeName() const override { return "part_direction"; }
};

}  // namespace part2d
