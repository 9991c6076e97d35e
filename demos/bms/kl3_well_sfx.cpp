#include "demos/bms/kl3_well_sfx.h"

void KL3WellSFX::AddSpell(KL3Spell* /*spell*/) {}

void KL3WellSFX::AddSparkToPoint(KL3Block* /*block*/, const math::Vec2& /*point*/) {}

void KL3WellSFX::AddSparkToBlock(KL3Block* /*block*/, KL3Block* /*bottleneck*/) {}

void KL3WellSFX::AddBlockRing(KL3Block* /*block*/) {}
