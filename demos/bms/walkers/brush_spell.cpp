/*
 * Carries a spell from aiming to its cast. Press collects picks until the spell has as many as it
 * wants, and the next Tick, not the press itself, starts the cast. CastSpell then either launches
 * a projectile or hands the spell object to the board's effect holder, and tells the display and
 * the board's listeners. The brush owns the spell up to that hand-over, so m_Spell can turn null
 * in the middle of a Tick.
 */
#include "demos/bms/walkers/brush_spell.h"

#include <algorithm>

#include "demos/bms/board/tiles.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/board/well_tutorial.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/spell.h"
#include "engine/audio/audio_manager.h"
#include "engine/input/mouse.h"
#include "engine/util/logger.h"

KL3BrushSpell::KL3BrushSpell(KL3Well* well, KL3Walker* caster, int32_t pointerId, const std::string& spellName)
    : wx::WXGameBrush(well, pointerId), m_Board(well), m_Caster(caster) {
  SetPower(spellName);
}

KL3BrushSpell::~KL3BrushSpell() {
  // Still set when the spell was never cast, when its cast was refused or when a projectile went
  // in its place; after a hand-over it is null and the holder's spell is left alone.
  if (m_Spell != nullptr) {
    m_Spell->HideRangeShadows();
    delete m_Spell;
  }
}

// Two lookups: the power's name gives the record, and the record's logic name gives the spell
// object. When the second fails m_Info is set while m_Spell stays null, so the other methods test
// the two separately.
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
  // Only real floor can be out of range: a hole or a press off the board brings no hint. A range
  // of 0 or less turns the test off.
  if (tile != nullptr && !tile->IsHole() && m_Info != nullptr && m_Info->m_Range > 0 && m_Caster != nullptr &&
      !KL3Utils::IsWithinRange(m_Caster->m_X, m_Caster->m_Y, tile->m_X, tile->m_Y, m_Info->m_Range)) {
    SetDone();
    if (KL3WellDisplay* display = m_Board->GetDisplay()) display->ShowOutOfRangeHint();
  }
  // The count test drops further presses that arrive after the last pick but before the Tick that
  // casts.
  if (m_Spell == nullptr || m_TargetCount >= m_Spell->GetTargetCount() || !m_Spell->CanAffectTile(tile)) return;
  // A shown tutorial step keeps the spell on the cells it unlocks.
  if (!KL3WellTutorial::Instance().AllowsSpellCell(tile->m_X, tile->m_Y)) return;
  // The aim is moved to the pressed cell before the pick, since the last Tick may have left it on
  // another cell.
  m_Spell->SetTarget(tile->m_X, tile->m_Y);
  m_Spell->PickTarget(tile->m_X, tile->m_Y);
  wx::WXVisBase* standing = m_Board->FindObjectAt(tile->m_X, tile->m_Y);
  // The cell is kept beside the walker, so a projectile still has somewhere to go when the walker
  // is gone by the time of the cast.
  m_Targets[static_cast<size_t>(m_TargetCount++)] = {tile, standing != nullptr && standing->IsWalker() ? standing : nullptr};
}

void KL3BrushSpell::RenderOverlay(const math::Vec2& camera, float zoom) {
  if (m_Spell != nullptr) m_Spell->Render(camera, zoom);
}

void KL3BrushSpell::Tick(float dt) {
  const KL3WellDisplay* display = m_Board != nullptr ? m_Board->GetDisplay() : nullptr;
  // Running out of turns ends the aiming, even when the picks are complete but not yet cast.
  if (display == nullptr || display->GetTurnsLeft() <= 0) {
    SetDone();
    return;
  }
  if (m_Spell != nullptr && m_TargetCount >= m_Spell->GetTargetCount() && !m_CastStarted) CastSpell();
  // CastSpell may just have given the spell away, so it is tested again before it is aimed and
  // ticked.
  if (m_Spell == nullptr) return;
  const float zoom = m_Board->GetZoom();
  if (zoom > 0.0f) {
    const math::Vec2 world = input::Mouse::Instance().GetPosition(0) * (1.0f / zoom) + m_Board->GetScrollOffset();
    m_Board->WorldToCell(world, &m_AimX, &m_AimY);
    m_Spell->SetTarget(m_AimX, m_AimY);
  }
  m_Spell->Tick(dt);
}

void KL3BrushSpell::CastSpell() {
  // Set before anything can return, so a later Tick cannot start a second cast.
  m_CastStarted = true;
  SetDone();
  if (m_Spell == nullptr) return;
  m_Spell->HideRangeShadows();
  if (m_Info == nullptr) return;
  m_Board->RestartHints();
  // Without targets the cast ends here: no animation, voice or spell event follows, though the
  // hints have already been restarted.
  if (!m_Spell->HasTargets()) return;
  if (m_Caster != nullptr && !m_Info->m_TriggerAnimation.empty()) {
    m_Caster->PlayAnimation(m_Info->m_TriggerAnimation);
    // The caster turns left only when every pick lies strictly left of it. At column 5, picks in
    // columns 3 and 4 turn it left, while 3 and 5 turn it right.
    const bool allLeft = std::all_of(m_Targets.begin(), m_Targets.begin() + m_TargetCount,
                                     [this](const Target& t) { return t.m_Tile->m_X < m_Caster->m_X; });
    m_Caster->SetFacingLeft(allLeft);
  }
  if (!m_Info->m_TriggerProjectile.empty()) {
    // The projectile casts a spell of its own where it lands; the aimed one
    // stays here and goes with the brush.
    LaunchProjectile();
  } else if (KL3WellSFX* holder = m_Board->GetWellSFX(); holder != nullptr && m_Spell->Cast()) {
    holder->AddSpell(m_Spell);
    // Ownership has passed to the holder; clearing the pointer keeps the destructor from deleting
    // the spell a second time.
    m_Spell = nullptr;
  }
  if (m_Caster != nullptr && !m_Info->m_TriggerVO.empty())
    audio::AudioManager::Instance().PlayVO(m_Caster->GetAnimPrefix() + m_Info->m_TriggerVO, 1.0f);
  if (KL3WellDisplay* display = m_Board->GetDisplay()) display->OnSpellCast(m_Info);
  m_Board->m_OnSpellCast.Invoke(m_Info->m_Name.m_Name);
}

void KL3BrushSpell::LaunchProjectile() {
  auto* player = dynamic_cast<KL3Walker*>(m_Board->m_Player);
  if (player == nullptr || m_TargetCount <= 0) return;
  const Target& first = m_Targets[0];
  // The walker picked may have left the board since the press.
  const auto& objects = m_Board->m_Objects.Items();
  // The stored pointer is only compared with the board's list until it is found there, because a
  // walker that has left may no longer exist and must not be read.
  const bool held = std::find(objects.begin(), objects.end(), first.m_Walker) != objects.end();
  if (auto* walker = held ? dynamic_cast<KL3Walker*>(first.m_Walker) : nullptr) {
    m_Board->TriggerProjectile(player, walker, m_Info->m_Name.m_Name);
    return;
  }
  // The shot starts at the caster's wand, or at the hero's when there is no caster, but the hero
  // is passed as the shooter either way.
  const math::Vec2 from = m_Caster != nullptr ? m_Caster->GetWandHotspot() : player->GetWandHotspot();
  const math::Vec2 to = m_Board->GetCellPosition(first.m_Tile->m_X, first.m_Tile->m_Y) + m_Board->m_CellSize * 0.5f;
  m_Board->TriggerProjectile(player, from, to, m_Info->m_Name.m_Name);
}
