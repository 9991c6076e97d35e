/*
 * Ticks and draws the sets in the order they were added, and deletes them when the manager goes.
 */
#include "engine/vfx/effect_man.h"

namespace vfx {

EffectMan::~EffectMan() {
  for (SFXSet* set : m_Sets) delete set;
  m_Sets.clear();
}

void EffectMan::Update(float dt) {
  for (SFXSet* set : m_Sets) set->Tick(dt);
}

void EffectMan::Render(const math::Vec2& origin, float zoom) {
  m_Origin = origin;
  m_Zoom = zoom;
  for (SFXSet* set : m_Sets) set->Render(origin, zoom);
}

void EffectMan::AddSet(SFXSet* set) {
  if (set) m_Sets.push_back(set);
}

}  // namespace vfx
