#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/projectile.h"
#include "engine/num/hash.h"
#include "engine/util/logger.h"

namespace {

// The projectile of a spell record, or null (logged) when the data has no such spell.
KL3VisProjectile* MakeProjectile(KL3Well* board, KL3Walker* source, const std::string& spellName) {
  const KL3SpellInfo* power = KL3SpellData::Instance().FindByName(num::HashedName(spellName));
  if (power == nullptr) {
    KL3_LOG(MSG_BADDATA, "Invalid power for projectile ", spellName);
    return nullptr;
  }
  auto* projectile = new KL3VisProjectile(board, source, power);
  projectile->SetData(power->m_TriggerProjectile);
  return projectile;
}

}  // namespace

KL3VisProjectile* KL3Well::TriggerProjectile(KL3Walker* source, KL3Walker* target, const std::string& spellName) {
  KL3VisProjectile* projectile = MakeProjectile(this, source, spellName);
  if (projectile == nullptr) return nullptr;
  projectile->SetTarget(source, target);
  // While the objects are being walked the list keeps it for the walk's end.
  AddObject(projectile);
  return projectile;
}

KL3VisProjectile* KL3Well::TriggerProjectile(KL3Walker* source, const math::Vec2& from, const math::Vec2& to,
                                             const std::string& spellName) {
  KL3VisProjectile* projectile = MakeProjectile(this, source, spellName);
  if (projectile == nullptr) return nullptr;
  projectile->SetPath(from, to);
  AddObject(projectile);
  return projectile;
}
