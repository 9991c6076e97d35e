#pragma once
// The common base of the effect managers: an ordered list of effect sets
// ticked and drawn together at one origin and zoom. A world point p of an
// effect is drawn at (p - origin) * zoom.

#include <vector>

#include "engine/math/vector.h"

namespace vfx {

class EffectMan;

// A pool of one kind of short-lived effect, filled on demand by its manager.
class SFXSet {
 public:
  explicit SFXSet(EffectMan* owner) : m_Owner(owner) {}
  virtual ~SFXSet() = default;
  SFXSet(const SFXSet&) = delete;
  SFXSet& operator=(const SFXSet&) = delete;

  virtual void Render(const math::Vec2& origin, float zoom) = 0;
  virtual void Tick(float dt) = 0;
  virtual void Hook() {}

  EffectMan* m_Owner;
};

class EffectMan {
 public:
  EffectMan() = default;
  virtual ~EffectMan();
  EffectMan(const EffectMan&) = delete;
  EffectMan& operator=(const EffectMan&) = delete;

  virtual void Update(float dt);
  virtual void Render(const math::Vec2& origin, float zoom);
  virtual void HookA() {}
  virtual void HookB() {}
  // Derived managers create their sets here.
  virtual void Init() {}
  // A number effect of one of the sets has finished.
  virtual void OnNumberDone(int /*value*/) {}

  // The manager owns the set from here on; null is ignored.
  void AddSet(SFXSet* set);

  std::vector<SFXSet*> m_Sets;
  math::Vec2 m_Origin;
  float m_Zoom = 1.0f;
};

}  // namespace vfx
