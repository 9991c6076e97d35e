/*
 * Carries one spell from aiming to casting. The constructor builds the spell from its data record,
 * Press gathers targets, and Tick casts once there are enough. The brush owns the spell until
 * CastSpell passes it to the board's effect holder; from then on m_Spell is null, as it also is
 * when the data was invalid, so the methods test it before use.
 */
#include "demos/bms/kl3_brush_spell.h"

#include <algorithm>

#include "demos/bms/kl3_spell.h"
#include "demos/bms/kl3_spell_data.h"
#include "demos/bms/kl3_tiles.h"
#include "demos/bms/kl3_tutorial_manager.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_walker.h"
#include "demos/bms/kl3_well.h"
#include "demos/bms/kl3_well_sfx.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/audio/audio_manager.h"
#include "engine/input/mouse.h"
#include "engine/util/logger.h"

KL3BrushSpell::KL3BrushSpell(KL3Well* well, KL3Walker* caster, int32_t pointerId, const std::string& spellName)
    : wx::WXGameBrush(well, pointerId), m_Board(well), m_Caster(caster) {
  SetPower(spellName);
}

// Deletes only a spell that was never handed over, such as one abandoned while aiming.
KL3BrushSpell::~KL3BrushSpell() {
  if (m_Spell != nullptr) {
    m_Spell->HideRangeShadows();
    delete m_Spell;
  }
}

// Works in two steps: the name finds the data record, and that record's logic name decides which
// spell object is created. Failing either step marks the brush done.
void KL3BrushSpell::SetPower(const std::string& name) {
  m_Info = KL3SpellData::Instance().FindByName(num::HashedName(name));
  if (m_Info == nullptr) {
    KL3_LOG(MSG_BADDATA, "Invalid power data: ", name);
    SetDone();
    return;
  }
  m_Spell = KL3Spell::CreateFromName(m_Info->m_Logic.m_Name, m_Caster);
  if (m_Spell == nullptr) {
    KL3_LOG(MSG_BADDATA, "Invalid power logic: ", m_Info->m_Logic.m_Name);
    SetDone();
    return;
  }
  m_Spell->LoadInfo(name);
}

std::string KL3BrushSpell::GetCursorName() const {
  return m_Info != nullptr && !m_Info->m_Cursor.empty() ? m_Info->m_Cursor : "pointer";
}

void KL3BrushSpell::Press(const math::Vec2& position) {
  if (m_Board == nullptr) return;
  KL3Tile* tile = m_Board->m_Tiles.GetTileAtPos(position);
  // A range of 0 or less means no limit, and without a caster there is no cell to measure from.
  if (tile != nullptr && !tile->IsHole() && m_Info != nullptr && m_Info->m_Range > 0 && m_Caster != nullptr &&
      !KL3Utils::IsWithinRange(m_Caster->m_X, m_Caster->m_Y, tile->m_X, tile->m_Y, m_Info->m_Range)) {
    SetDone();
    if (KL3WellUIFX* display = m_Board->GetUIFX()) display->ShowOutOfRangeHint();
  }
  // Once the target count is reached further presses are ignored; the cast itself waits for the
  // next Tick.
  if (m_Spell == nullptr || m_TargetCount >= m_Spell->GetTargetCount() || !m_Spell->CanAffectTile(tile)) return;
  // A shown tutorial step keeps the spell on the cells it unlocks.
  if (!KL3TutorialManager::Instance().AllowsSpellCell(tile->m_X, tile->m_Y)) return;
  m_Spell->SetTarget(tile->m_X, tile->m_Y);
  m_Spell->PickTarget(tile->m_X, tile->m_Y);
  wx::WXVisBase* standing = m_Board->FindObjectAt(tile->m_X, tile->m_Y);
  // The walker standing there is noted at the moment of the press; other objects are stored as
  // null.
  m_Targets[static_cast<size_t>(m_TargetCount++)] = {tile, standing != nullptr && standing->IsWalker() ? standing : nullptr};
}

void KL3BrushSpell::RenderOverlay(const math::Vec2& camera, float zoom) {
  if (m_Spell != nullptr) m_Spell->Render(camera, zoom);
}

void KL3BrushSpell::Tick(float dt) {
  // Tested before casting, so a spell with all its targets is still dropped when no turns remain.
  const KL3WellUIFX* display = m_Board != nullptr ? m_Board->GetUIFX() : nullptr;
  if (display == nullptr || display->GetTurnsLeft() <= 0) {
    SetDone();
    return;
  }
  if (m_Spell != nullptr && m_TargetCount >= m_Spell->GetTargetCount() && !m_CastStarted) CastSpell();
  // Tested after the cast, because CastSpell may just have given the spell away.
  if (m_Spell == nullptr) return;
  const float zoom = m_Board->GetZoom();
  if (zoom > 0.0f) {
    // Screen to world: at zoom 2 with scroll (50,0), the mouse at (200,100) points to (150,50).
    const math::Vec2 world = input::Mouse::Instance().GetPosition(0) * (1.0f / zoom) + m_Board->GetScrollOffset();
    m_Board->WorldToCell(world, &m_AimX, &m_AimY);
    m_Spell->SetTarget(m_AimX, m_AimY);
  }
  m_Spell->Tick(dt);
}

void KL3BrushSpell::CastSpell() {
  // Set first, so no later Tick can start a second cast, whatever happens below.
  m_CastStarted = true;
  SetDone();
  if (m_Spell == nullptr) return;
  // Done before the hand-over, after which the destructor no longer reaches this spell.
  m_Spell->HideRangeShadows();
  if (m_Info == nullptr) return;
  m_Board->RestartHints();
  if (!m_Spell->HasTargets()) return;
  if (m_Caster != nullptr && !m_Info->m_TriggerAnimation.empty()) {
    m_Caster->PlayAnimation(m_Info->m_TriggerAnimation);
    // The caster turns left only if every target is strictly to the left: at column 4, targets in
    // 2 and 3 turn it left, but 2 and 4 do not.
    const bool allLeft = std::all_of(m_Targets.begin(), m_Targets.begin() + m_TargetCount,
                                     [this](const Target& t) { return t.m_Tile->m_X < m_Caster->m_X; });
    m_Caster->SetFacingLeft(allLeft);
  }
  // A projectile record casts the same spell where it lands; until the board
  // fires projectiles the spell is cast here at once.
  KL3WellSFX* holder = m_Board->GetWellSFX();
  if (holder != nullptr && m_Spell->Cast()) {
    holder->AddSpell(m_Spell);
    // The holder has the spell now; clearing the pointer keeps the destructor from deleting it. If
    // Cast returns false the brush keeps it and frees it later.
    m_Spell = nullptr;
  }
  if (m_Caster != nullptr && !m_Info->m_TriggerVO.empty())
    audio::AudioManager::Instance().PlayVO(m_Caster->GetAnimPrefix() + m_Info->m_TriggerVO, 1.0f);
  if (KL3WellUIFX* display = m_Board->GetUIFX()) display->OnSpellCast(m_Info);
  m_Board->m_OnSpellCast.Invoke(m_Info->m_Name.m_Name);
}
