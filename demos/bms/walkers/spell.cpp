/*
 * Takes a walker's spell from aiming, through a delay, to its effect on tiles and walkers.
 * CastAtCell does the whole launch: the factory makes the kind, the record is loaded, the cell is
 * set, and a successful cast passes to the board's effect holder. Cast itself changes no tile;
 * Tick runs the delay down and calls Trigger, which collects the targets afresh and applies the
 * effect. BuildArea gives the shape, the Accepts methods filter it, and the ApplyTo methods,
 * overridden by the kinds, do the work.
 */
#include "demos/bms/walkers/spell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/walkers/player.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/wx/wx_vfx.h"

namespace {

// Gives each kind a plain function of one signature for the factory to store; the caller owns the
// new spell.
template <typename Kind>
KL3Spell* Make(KL3Walker* caster) {
  return new Kind(caster);
}

bool HasCover(const KL3Tile& tile) { return tile.HasIce() || tile.HasOoze() || tile.HasWeb(); }

// The cover a spell takes first: ice, then ooze, then web.
bool RemoveCover(KL3Tile& tile) {
  // One cover goes per call: a tile with both ice and web needs two hits to be bare. False tells
  // Strike that nothing shielded the tile.
  if (tile.HasIce()) {
    tile.SetIce(false);
  } else if (tile.HasOoze()) {
    tile.SetOoze(false);
  } else if (tile.HasWeb()) {
    tile.SetWeb(false);
  } else {
    return false;
  }
  return true;
}

void PlayVideoFX(KL3Well* board, const util::NameFloatEntry& video, int32_t anchor, const math::Vec2& position,
                 wx::WXVisBase* object) {
  if (board == nullptr || video.m_Name.empty() || board->m_VFX == nullptr) return;
  const KL3WalkerPlayer* player = board->GetPlayer();
  // Mirroring follows the player's facing, even when another walker cast the spell.
  const bool mirrored = player != nullptr && player->IsFacingLeft();
  board->m_VFX->PlayFX(wx::eFXPool::Video, video.m_Name, anchor, position, object, video.m_Value, mirrored, nullptr);
}

}  // namespace

KL3SpellFactory::KL3SpellFactory() {
  // These names are what a record's logic name is looked up by, so renaming one here breaks the
  // records that use it.
  Register("ClearTile", &Make<KL3SpellClearTile>, false);
  Register("FortifyTile", &Make<KL3SpellFortifyTile>, false);
  Register("Damage", &Make<KL3SpellDamage>, false);
  Register("Teleport", &Make<KL3SpellTeleport>, false);
  Register("SwapBlocks", &Make<KL3SpellSwapBlocks>, false);
  Register("Summon", &Make<KL3SpellSummon>, false);
}

KL3SpellFactory& KL3SpellFactory::Instance() {
  static KL3SpellFactory factory;
  return factory;
}

KL3Spell::KL3Spell(KL3Walker* caster)
    : m_Board(caster != nullptr ? caster->GetBoard() : KL3Well::GetCurrent()), m_Caster(caster) {}

KL3Spell* KL3Spell::CreateFromName(const std::string& name, KL3Walker* caster) {
  KL3Spell* spell = KL3SpellFactory::Instance().Create(name, caster);
  if (spell == nullptr) {
    KL3_LOG(MSG_BADDATA, "unable to create Visual object ", name);
    return nullptr;
  }
  spell->m_Name = num::HashedName(name);
  return spell;
}

bool KL3Spell::CastAtCell(const KL3SpellInfo& record, KL3Walker* caster, int32_t x, int32_t y) {
  KL3Spell* spell = CreateFromName(record.m_Logic.m_Name, caster);
  if (spell == nullptr) return false;
  // The result is ignored because false can also mean just that no trigger sprite is set. A
  // missing record is caught by Cast, which refuses to run without m_Info.
  spell->LoadInfo(record.m_Name.m_Name);
  // Has to come before Cast, which looks for targets around this cell and ends the aiming state.
  spell->SetTarget(x, y);
  KL3WellSFX* holder = spell->m_Board != nullptr ? spell->m_Board->GetWellSFX() : nullptr;
  // The holder is tested first, so no cast video starts for a spell that nobody would keep. Until
  // AddSpell takes it, the spell belongs to this function and is deleted on failure.
  if (holder == nullptr || !spell->Cast()) {
    delete spell;
    return false;
  }
  holder->AddSpell(spell);
  return true;
}

bool KL3Spell::LoadInfo(const std::string& name) {
  m_Info = KL3SpellData::Instance().FindByName(num::HashedName(name));
  if (m_Info == nullptr) return false;
  m_OverlaySprite.SetImage(m_Info->m_OverlaySprite);
  m_TriggerSprite.SetImage(m_Info->m_TriggerSprite);
  // Tick ends the spell when this sprite stops playing, so it must not loop.
  m_TriggerSprite.m_Loop = false;
  return !m_Info->m_TriggerSprite.empty();
}

KL3Tile* KL3Spell::TileAt(int32_t x, int32_t y) const {
  return m_Board != nullptr ? m_Board->m_Tiles.GetTile(x, y) : nullptr;
}

KL3Block* KL3Spell::BlockAt(int32_t x, int32_t y) const {
  // Cells outside the grid are turned away here and never reach GetBlock.
  if (m_Board == nullptr || x < 0 || y < 0 || x >= m_Board->GetWidth() || y >= m_Board->GetHeight()) return nullptr;
  return static_cast<KL3Block*>(m_Board->GetBlock(x, y));
}

bool KL3Spell::IsFoe(wx::WXVisBase* walker) const {
  // Without a caster there is no side to compare, and every walker counts as a foe.
  return walker != nullptr && (m_Caster == nullptr || !walker->IsSameKind(*m_Caster));
}

bool KL3Spell::WithinRange(int32_t x, int32_t y) const {
  if (m_Info == nullptr || m_Info->m_Range <= 0 || m_Caster == nullptr) return true;
  return KL3Utils::IsWithinRange(m_Caster->m_X, m_Caster->m_Y, x, y, m_Info->m_Range);
}

// Shapes grow with the record's size: CROSS of size 2 has 1 + 4 * 2 = 9 cells, BLOCK of size 1 has
// 3 * 3 = 9. AURA ignores the target and the size and takes the square of the record's range
// around the caster. An unknown shape name leaves the area empty.
void KL3Spell::BuildArea(std::vector<KL3Tile*>& tiles) {
  if (m_Info == nullptr) return;
  const int32_t x = m_TargetX, y = m_TargetY, size = m_Info->m_Size;
  auto add = [&](int32_t cx, int32_t cy) {
    if (KL3Tile* tile = TileAt(cx, cy)) tiles.push_back(tile);
  };
  const std::string& shape = m_Info->m_Target.m_Name;
  if (util::EqualsIgnoreCase(shape, "TILE")) {
    add(x, y);
  } else if (util::EqualsIgnoreCase(shape, "CROSS")) {
    add(x, y);
    for (int32_t i = 1; i <= size; ++i) {
      add(x + i, y);
      add(x - i, y);
      add(x, y + i);
      add(x, y - i);
    }
  } else if (util::EqualsIgnoreCase(shape, "BLOCK")) {
    for (int32_t cx = x - size; cx <= x + size; ++cx)
      for (int32_t cy = y - size; cy <= y + size; ++cy) add(cx, cy);
  } else if (util::EqualsIgnoreCase(shape, "AURA")) {
    if (m_Caster == nullptr) return;
    const int32_t range = m_Info->m_Range;
    for (int32_t cx = m_Caster->m_X - range; cx <= m_Caster->m_X + range; ++cx)
      for (int32_t cy = m_Caster->m_Y - range; cy <= m_Caster->m_Y + range; ++cy) add(cx, cy);
  } else if (util::EqualsIgnoreCase(shape, "CONE_RIGHT")) {
    // Column i holds 2 * i cells, from y - i to y + i - 1, and the target cell itself is left out.
    // Size 2 aimed at (5, 5) gives (6, 4) and (6, 5), then (7, 3) to (7, 6).
    for (int32_t i = 1; i <= size; ++i)
      for (int32_t j = -i; j < i; ++j) add(x + i, y + j);
  }
}

void KL3Spell::CollectTargets(std::vector<KL3Tile*>& tiles) {
  std::vector<KL3Tile*> area;
  BuildArea(area);
  for (KL3Tile* tile : area)
    if (AcceptsTile(tile)) tiles.push_back(tile);
}

void KL3Spell::CollectTargetWalkers(std::vector<wx::WXVisBase*>& walkers) {
  if (m_Board == nullptr) return;
  std::vector<KL3Tile*> area;
  BuildArea(area);
  for (const KL3Tile* tile : area)
    for (wx::WXVisBase* object : m_Board->m_Objects.Items()) {
      // A walker standing on several of the area's tiles is listed once, or it would be hit once
      // per tile. Objects that occupy no cell, such as projectiles in flight, are not collected.
      if (std::find(walkers.begin(), walkers.end(), object) != walkers.end()) continue;
      if (AcceptsWalker(object) && object->OccupiesCell(tile->m_X, tile->m_Y)) walkers.push_back(object);
    }
}

void KL3Spell::SetTarget(int32_t x, int32_t y) {
  if (m_State != eSpellState::Aiming) return;
  m_TargetX = x;
  m_TargetY = y;
}

bool KL3Spell::CanAffectTile(KL3Tile* tile) {
  if (tile == nullptr || !AcceptsTile(tile) || tile->m_Layer < 0) return false;
  // An empty cell may be aimed at; a block that cannot be destroyed rules its cell out.
  if (const KL3Block* block = BlockAt(tile->m_X, tile->m_Y); block != nullptr && !block->m_CanDestroy) return false;
  // No tutorial step limits the cells yet.
  return WithinRange(tile->m_X, tile->m_Y);
}

bool KL3Spell::HasTargets() {
  std::vector<KL3Tile*> tiles;
  CollectTargets(tiles);
  if (!tiles.empty()) return true;
  std::vector<wx::WXVisBase*> walkers;
  CollectTargetWalkers(walkers);
  return !walkers.empty();
}

// Render switches range shadows on but not off; this is the counterpart. It sweeps the whole grid,
// so it does not matter whether the caster has moved since.
void KL3Spell::HideRangeShadows() {
  if (m_Board == nullptr) return;
  for (int32_t x = 0; x < m_Board->GetWidth(); ++x)
    for (int32_t y = 0; y < m_Board->GetHeight(); ++y)
      if (KL3Tile* tile = TileAt(x, y)) tile->HideShadow();
}

bool KL3Spell::Cast() {
  if (m_State != eSpellState::Aiming || m_Info == nullptr) return false;
  // Looks at the area alone. The range is tested in CanAffectTile, so aiming code has to ask there
  // before it casts. A refused cast stays in Aiming and can be tried again.
  if (!HasTargets()) return false;
  if (m_Board != nullptr)
    PlayVideoFX(m_Board, m_Info->m_PlayerVideo, wx::eFXAnchor::Object, math::Vec2(0.0f, 0.0f), m_Board->m_Player);
  // Both values are set so that the timer starts from the full delay.
  m_CastTimer.m_Duration = m_CastTimer.m_Remaining = m_Info->m_Delay;
  m_State = eSpellState::Cast;
  return true;
}

void KL3Spell::Tick(float dt) {
  switch (m_State) {
    case eSpellState::Aiming:
      m_OverlaySprite.Tick(dt);
      m_AimTime += dt;
      break;
    case eSpellState::Cast:
      m_CastTimer.Step(dt);
      // Exactly zero does not fire yet: a delay of 0 still waits for the first tick that takes the
      // timer below it.
      if (m_CastTimer.m_Remaining < 0.0f) {
        // Set before Trigger, which may move the state straight on to Finished; the other order
        // would put it back to Triggered.
        m_State = eSpellState::Triggered;
        Trigger();
      }
      break;
    case eSpellState::Triggered:
      if (!m_TriggerSprite.HoldsImage() || !m_TriggerSprite.Tick(dt)) m_State = eSpellState::Finished;
      break;
    default:
      break;
  }
}

void KL3Spell::Trigger() {
  std::vector<KL3Tile*> tiles;
  std::vector<wx::WXVisBase*> walkers;
  // Collected again because the board may have changed during the delay. Both lists are complete
  // before the first effect, so what an early tile does cannot change who else is hit.
  CollectTargets(tiles);
  CollectTargetWalkers(walkers);
  for (KL3Tile* tile : tiles) ApplyToTile(tile);
  for (wx::WXVisBase* walker : walkers) ApplyToWalker(walker);
  if (m_Board != nullptr && m_Info != nullptr) {
    if (m_Info->m_TriggerExplosion > 0.0f) m_Board->TriggerFX(m_TargetX, m_TargetY, m_Info->m_TriggerExplosion, 0);
    // Half a cell moves the point from the cell's corner to its middle: a corner at (128, 64) with
    // cells of 64 gives (160, 96).
    const math::Vec2 centre = m_Board->GetCellPosition(m_TargetX, m_TargetY) + m_Board->m_CellSize * 0.5f;
    PlayVideoFX(m_Board, m_Info->m_TriggerVideo, wx::eFXAnchor::World, centre, nullptr);
  }
  // Without a sprite there is nothing to wait for; otherwise Tick finishes the spell once the
  // sprite has played.
  if (!m_TriggerSprite.HoldsImage()) m_State = eSpellState::Finished;
  if (m_Board != nullptr) m_Board->QueueAutoFinishCheck(nullptr);
}

void KL3Spell::Render(const math::Vec2& camera, float zoom) {
  if (m_Board == nullptr || m_Info == nullptr) return;
  // During the delay the trigger sprite is already the one drawn, but Tick does not advance it
  // before the spell triggers.
  ui::UISprite& sprite = m_State == eSpellState::Aiming ? m_OverlaySprite : m_TriggerSprite;
  if (m_State == eSpellState::Aiming && m_Info->m_Range > 0 && m_Caster != nullptr) {
    const int32_t range = m_Info->m_Range;
    // The last step fills the top byte, alpha, so the shadow colour is opaque whatever the
    // conversion gave.
    const uint32_t colour = static_cast<uint32_t>(KL3Block::ColorToArgb(
                                static_cast<uint32_t>(KL3Utils::BlockColorFromName(m_Info->m_Color.m_Name)))) |
                            0xFF000000u;
    for (int32_t x = m_Caster->m_X - range; x <= m_Caster->m_X + range; ++x)
      for (int32_t y = m_Caster->m_Y - range; y <= m_Caster->m_Y + range; ++y)
        if (KL3Tile* tile = TileAt(x, y); tile != nullptr && AcceptsTile(tile)) tile->ShowShadow(colour, m_AimTime);
  }
  // An aura shows its range shadows above while aiming, but no sprite per target.
  if (!sprite.HoldsImage() || util::EqualsIgnoreCase(m_Info->m_Target.m_Name, "AURA")) return;
  std::vector<KL3Tile*> tiles;
  CollectTargets(tiles);
  for (const KL3Tile* tile : tiles) {
    // World to screen: the camera is taken off before scaling, so x 300 with the camera at 100 and
    // zoom 2 lands at 400.
    sprite.m_Position = (m_Board->GetCellPosition(tile->m_X, tile->m_Y) - camera) * zoom;
    sprite.m_Size = m_Board->m_CellSize * zoom;
    sprite.Render();
  }
  std::vector<wx::WXVisBase*> walkers;
  CollectTargetWalkers(walkers);
  // Swings the walker marker between 1.2 and 1.4 cells, one full swing in about 2 units of
  // m_TotalTime.
  const float pulse = 1.3f + 0.1f * std::sin(3.14f * util::FrameTimer::Instance().m_TotalTime);
  for (const wx::WXVisBase* walker : walkers) {
    sprite.m_Position = (walker->GetWorldPosition() - camera) * zoom;
    sprite.m_Size = m_Board->m_CellSize * zoom * pulse;
    sprite.RenderRotated();
  }
}

void KL3Spell::Strike(KL3Tile* tile, bool bareLayer) {
  if (tile == nullptr || m_Board == nullptr) return;
  // A cover absorbs the whole hit, so the block and the layers below stay untouched until a later
  // one.
  if (!RemoveCover(*tile)) {
    KL3Block* block = BlockAt(tile->m_X, tile->m_Y);
    const bool destroy = block != nullptr && block->m_CanDestroy;
    // Under a destroyable block the layer goes in either mode. On an empty cell, or under a block
    // that cannot be destroyed, it goes only with bareLayer.
    if ((destroy || bareLayer) && tile->HasLayers()) {
      tile->RemoveLayer();
      if (m_Board->m_VFX != nullptr) m_Board->m_VFX->PlayParticlesAtCell("tile_burst", tile->m_X, tile->m_Y, 5);
    }
    if (destroy) block->Kill();
  }
  // Set for any tile struck, even when neither cover, layer nor block was taken.
  m_Board->m_Moved = true;
}

// ---- the kinds ----

bool KL3SpellClearTile::AcceptsTile(KL3Tile* tile) { return tile != nullptr && !tile->IsHole(); }

// Passing true also strips a layer from floor with no block on it.
void KL3SpellClearTile::ApplyToTile(KL3Tile* tile) { Strike(tile, true); }

void KL3SpellClearTile::ApplyToWalker(wx::WXVisBase* walker) {
  if (walker != nullptr) walker->Stun();
}

bool KL3SpellFortifyTile::AcceptsTile(KL3Tile* tile) { return tile != nullptr && !tile->IsHole(); }

void KL3SpellFortifyTile::ApplyToTile(KL3Tile* tile) {
  if (tile != nullptr) tile->AddLayer();
}

// Passing false spares the layers of cells without a destroyable block.
void KL3SpellDamage::ApplyToTile(KL3Tile* tile) { Strike(tile, false); }

void KL3SpellDamage::ApplyToWalker(wx::WXVisBase* walker) {
  // The logic value is text whose meaning depends on the kind: an amount here, a walker's name for
  // Summon. Text that does not start with a number gives 0, and then no damage is dealt.
  const int32_t amount = m_Info != nullptr ? std::atoi(m_Info->m_Logic.m_Value.c_str()) : 0;
  if (walker != nullptr && amount > 0) walker->Damage(static_cast<float>(amount));
}

bool KL3SpellTeleport::AcceptsTile(KL3Tile* tile) {
  // The layer must be exactly 0, so tiles with a negative layer are refused as well as those above
  // it.
  if (tile == nullptr || tile->m_Layer != 0 || HasCover(*tile)) return false;
  const KL3Block* block = BlockAt(tile->m_X, tile->m_Y);
  if (block == nullptr) return true;
  const std::string& base = block->GetBaseType().m_Name;
  if (util::EqualsIgnoreCase(base, "Exit") || util::EqualsIgnoreCase(base, "Start")) return false;
  return !block->IsRock() && !block->IsBottleneck();
}

void KL3SpellTeleport::ApplyToTile(KL3Tile* tile) {
  if (tile == nullptr || m_Board == nullptr) return;
  if (tile->HasLayers() && m_Board->m_VFX != nullptr)
    m_Board->m_VFX->PlayParticlesAtCell("tile_burst", tile->m_X, tile->m_Y, 5);
  if (m_Caster != nullptr) {
    // Runs for each accepted tile, so with a larger area the caster ends up on the last one in
    // area order.
    m_Caster->SetCell(tile->m_X, tile->m_Y);
    m_Caster->Stop();
  }
  m_Board->m_Moved = true;
}

KL3SpellSwapBlocks::KL3SpellSwapBlocks(KL3Walker* caster) : KL3Spell(caster) { m_CycloneSprite.SetImage("cyclone"); }

bool KL3SpellSwapBlocks::AcceptsTile(KL3Tile* tile) {
  if (tile == nullptr || tile->IsHole() || HasCover(*tile)) return false;
  const KL3Block* block = BlockAt(tile->m_X, tile->m_Y);
  if (block == nullptr) return false;
  return util::EqualsIgnoreCase(block->GetBaseType().m_Name, "Token") || block->IsClearHorLine() ||
         block->IsClearVertLine() || block->IsColorBomb() || block->IsWildcard() || block->IsBottleneck();
}

void KL3SpellSwapBlocks::SetTarget(int32_t x, int32_t y) {
  m_TargetX = x;
  m_TargetY = y;
  // PickTarget takes this block and ignores its own coordinates, so the cell must be set before a
  // pick.
  m_HoveredBlock = BlockAt(x, y);
}

void KL3SpellSwapBlocks::PickTarget(int32_t /*x*/, int32_t /*y*/) {
  if (m_HoveredBlock == nullptr) return;
  // The first pick stays; later picks replace the second. Hovering over an empty cell picks
  // nothing.
  if (m_FirstBlock == nullptr)
    m_FirstBlock = m_HoveredBlock;
  else
    m_SecondBlock = m_HoveredBlock;
}

bool KL3SpellSwapBlocks::CanAffectTile(KL3Tile* tile) {
  if (!KL3Spell::CanAffectTile(tile) || !AcceptsTile(tile)) return false;
  const KL3Block* block = BlockAt(tile->m_X, tile->m_Y);
  // Before the first pick any accepted block will do. The second must differ in colour or base
  // type, as swapping two alike would change nothing: a red token refuses another red token but
  // takes a blue one.
  if (block == nullptr || m_FirstBlock == nullptr) return true;
  if (block == m_FirstBlock) return false;
  if (block->m_Color != m_FirstBlock->m_Color) return true;
  return block->GetBaseType().m_Hash != m_FirstBlock->GetBaseType().m_Hash;
}

bool KL3SpellSwapBlocks::IsOnBoard(const KL3Block* block) const {
  if (block == nullptr || m_Board == nullptr) return false;
  // Found by address first: a pick that was deleted must not be read.
  for (int32_t x = 0; x < m_Board->GetWidth(); ++x)
    for (int32_t y = 0; y < m_Board->GetHeight(); ++y)
      if (m_Board->GetBlock(x, y) == block) return !block->IsDyingOrDead();
  return false;
}

void KL3SpellSwapBlocks::ApplyToTile(KL3Tile* /*tile*/) {
  if (m_FirstBlock == nullptr || m_SecondBlock == nullptr || m_Board == nullptr) return;
  // Kept in locals because the members are cleared before the checks, which makes calls for the
  // area's other tiles return at once.
  KL3Block* first = m_FirstBlock;
  KL3Block* second = m_SecondBlock;
  // Once per cast, however many tiles the area has.
  m_FirstBlock = m_SecondBlock = nullptr;
  // The delay may have let a pick be cleared or moved: swap only what still stands.
  if (!IsOnBoard(first) || !IsOnBoard(second)) {
    KL3_LOG(MSG_WARNING, "a picked block left the board before the swap");
    return;
  }
  m_Board->SwapBlocks(first, second);
  // One set gathers the matches at both blocks before any clearing, so clearing around the first
  // cannot spoil the search around the second.
  KL3MatchSet clearSet;
  m_Board->CollectMatchesAt(clearSet, first);
  m_Board->CollectMatchesAt(clearSet, second);
  m_Board->ClearMatches(clearSet, 1);
}

void KL3SpellSwapBlocks::Render(const math::Vec2& camera, float zoom) {
  KL3Spell::Render(camera, zoom);
  // The pick may have been deleted since, so it is looked up on the board before its position is
  // read.
  if (m_FirstBlock == nullptr || !IsOnBoard(m_FirstBlock) || !m_CycloneSprite.HoldsImage()) return;
  // The base Tick does not know this sprite, so it advances here by the frame time; a second
  // Render in the same frame would speed it up.
  m_CycloneSprite.Tick(util::FrameTimer::Instance().m_FrameTime);
  math::Vec2 size;
  m_CycloneSprite.GetSize(&size, zoom * 1.5f);
  m_CycloneSprite.m_Position = (m_FirstBlock->m_Position + m_FirstBlock->m_Size * 0.5f - camera) * zoom;
  m_CycloneSprite.m_Size = size;
  m_CycloneSprite.RenderRotated();
}

bool KL3SpellSummon::AcceptsTile(KL3Tile* tile) { return tile != nullptr && !tile->IsHole(); }

void KL3SpellSummon::ApplyToTile(KL3Tile* tile) {
  if (tile == nullptr || m_Board == nullptr || m_Info == nullptr) return;
  // The logic value names the walker's record. An unknown name summons nothing, though the cast
  // itself has already succeeded.
  const KL3WalkerInfo* kind = KL3WalkerData::Instance().FindByName(num::HashedName(m_Info->m_Logic.m_Value));
  if (kind == nullptr) return;
  wx::WXVisBase* walker = wx::WXVisBase::CreateFromName(kind->m_BaseType.m_Name, m_Board);
  if (walker == nullptr) return;
  walker->SetData(m_Info->m_Logic.m_Value);
  // Placed before it joins the board. One walker comes per accepted tile, so BLOCK of size 1 over
  // open floor brings nine.
  walker->SetCell(tile->m_X, tile->m_Y);
  m_Board->AddObject(walker);
}
