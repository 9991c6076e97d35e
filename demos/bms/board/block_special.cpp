/*
 * Gathers the blocks a token hits into a match set and has the well clear them. A swap calls
 * OnSpecialActivate on both of its blocks, which leaves one token of a combination holding the
 * other in m_SpecialPartner; OnSpecialTrigger on that holder adds the pair's area to the move's
 * clear set. A token removed without having fired goes through OnRemoved instead, which collects
 * its own area and clears it at once, so one blast can set off further tokens. m_Fired links the
 * two paths: where a blast is collected it is set beforehand, and it keeps the token from blasting
 * again or being collected by another blast.
 */
#include "demos/bms/board/block_special.h"

#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/well.h"
#include "demos/bms/save/achievements.h"
#include "engine/audio/audio_manager.h"
#include "engine/num/prob_set.h"
#include "engine/num/random.h"
#include "engine/script/script_constants.h"
#include "engine/wx/wx_block_data.h"

namespace {

constexpr float kShockwaveRadius = 100.0f;
constexpr int32_t kShockwaveHorizontal = 1;
constexpr int32_t kShockwaveVertical = 2;
// A token placed by a combination lands just after the clear that made room.
constexpr float kPlacementDelay = 0.01f;
// "empty", "filled", "none" and "any": no colour a wildcard could look for.
constexpr uint32_t kFirstColourless = 24;
constexpr uint32_t kLastColourless = 27;
constexpr uint32_t kPlayableColours = 5;

int32_t HalfLength() { return KL3Utils::GetConstantInt(&KL3GameConstants::CLEAR_BLOCKS_HALF_SIZE); }
int32_t Rings() { return KL3Utils::GetConstantInt(&KL3GameConstants::COLOR_BOMB_NUM_RINGS); }

float WildcardRange() {
  // The script value is read on the first call and kept, so a later change to it has no effect
  // while the program runs; 6 applies when the script gives none.
  static const float range = script::ScriptConstants::GetFloat("WILDCARD_RANGE", 6.0f);
  return range;
}

bool IsSpecial(const KL3Block* block) {
  return block->IsClearHorLine() || block->IsClearVertLine() || block->IsColorBomb() || block->IsWildcard();
}

void PlayWildSound() { audio::AudioManager::Instance().PlaySound("fx_wild", true); }

template <typename T>
wx::WXBlock* Make(wx::WXWell* well, wx::WXBlockInfo* info) {
  return new T(well, info);
}
// Both line kinds share one class and differ only in the constructor's last argument, so they need
// their own makers instead of the Make template.
wx::WXBlock* MakeHorLine(wx::WXWell* well, wx::WXBlockInfo* info) { return new KL3BlockClearLine(well, info, true); }
wx::WXBlock* MakeVertLine(wx::WXWell* well, wx::WXBlockInfo* info) { return new KL3BlockClearLine(well, info, false); }

}  // namespace

void KL3BlockSpecial::RegisterKinds() {
  wx::WXBlock::RegisterBlockKind("clear_hor_line", &MakeHorLine);
  wx::WXBlock::RegisterBlockKind("clear_vert_line", &MakeVertLine);
  wx::WXBlock::RegisterBlockKind("color_bomb", &Make<KL3BlockColorBomb>);
  wx::WXBlock::RegisterBlockKind("wildcard", &Make<KL3BlockWildcard>);
}

void KL3BlockSpecial::CollectCell(int32_t x, int32_t y, KL3MatchSet& set) const {
  auto* block = static_cast<KL3Block*>(m_Well->GetBlock(x, y));
  // Skipping the token itself keeps it out of its own blast; the OnSpecialTrigger methods add it
  // to the clear set explicitly. Cells without a block are passed over, so callers may give
  // rectangles that reach past the blocks.
  if (block == nullptr || block == this || !block->GetInfo()->m_CanDestroy) return;
  // A token that has gone off is already in the clear that removes it (it is
  // not marked dying until its blast returns); taking it again would clear it twice.
  if (const auto* special = dynamic_cast<const KL3BlockSpecial*>(block); special != nullptr && special->m_Fired)
    return;
  block->m_ClearedBySpecial = true;
  set.Add(block);
}

void KL3BlockSpecial::CollectRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, KL3MatchSet& set) const {
  // Both ends are inclusive: with a half size of 2 around column 5, columns 3 to 7 are taken, five
  // in all.
  for (int32_t x = x0; x <= x1; ++x)
    for (int32_t y = y0; y <= y1; ++y) CollectCell(x, y, set);
}

void KL3BlockSpecial::ClearNow(KL3MatchSet& set) const {
  // The 1 is passed for clears made by a special, while the player's own swap passes 0 in
  // KL3BrushMatch::TryMatch. Without a board nothing is cleared.
  if (KL3Well* board = GetBoard()) board->ClearMatches(set, 1);
}

// ---- line tokens ----

void KL3BlockClearLine::OnSpecialActivate(KL3Block* partner) {
  // The brush calls this on the drag's source first and then on its target. When the partner
  // already holds this token the pair is settled, and taking it again would make the combination
  // trigger from both sides.
  if (partner == nullptr || partner->m_SpecialPartner == this) return;
  // For a mixed pair the horizontal token is the holder, whichever of the two was dragged: a
  // vertical one refuses a horizontal partner and leaves it to the other's call. For two of the
  // same direction the first one called becomes the holder.
  if (partner->IsClearVertLine() || (m_Horizontal && partner->IsClearHorLine())) m_SpecialPartner = partner;
}

void KL3BlockClearLine::OnSpecialTrigger(KL3MatchSet& clearSet) {
  if (m_SpecialPartner == nullptr) return;
  if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboSlashSlash();
  // Neither line is marked as fired here, so each still sends out its own blast from OnRemoved
  // when the move's clear removes it.
  clearSet.Add(m_SpecialPartner);
  clearSet.Add(this);
}

void KL3BlockClearLine::OnRemoved() {
  if (m_Fired) return;
  // Set before the blast, because the clear below may set off other tokens whose areas cover this
  // cell; CollectCell then leaves this token out.
  m_Fired = true;
  if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountSlashTokenUsed();
  const int32_t h = HalfLength();
  KL3MatchSet set;
  if (m_Horizontal)
    CollectRect(X() - h, Y(), X() + h, Y(), set);
  else
    CollectRect(X(), Y() - h, X(), Y() + h, set);
  ClearNow(set);
  if (KL3Well* board = GetBoard())
    board->TriggerFX(X(), Y(), kShockwaveRadius, m_Horizontal ? kShockwaveHorizontal : kShockwaveVertical);
}

// ---- colour bomb ----

void KL3BlockColorBomb::OnSpecialActivate(KL3Block* partner) {
  if (partner == nullptr || partner->m_SpecialPartner == this) return;
  // Lines refuse a bomb as their partner, so the bomb holds that combination even when the line
  // was the block dragged. A wildcard is left out because it takes the bomb itself.
  if (partner->IsColorBomb() || partner->IsClearHorLine() || partner->IsClearVertLine()) m_SpecialPartner = partner;
}

void KL3BlockColorBomb::OnSpecialTrigger(KL3MatchSet& clearSet) {
  if (m_Fired || m_SpecialPartner == nullptr) return;
  // From here on OnRemoved returns at once for this bomb, so its removal adds no second blast. The
  // partner is not marked and still goes off when it is cleared.
  m_Fired = true;
  KL3Block* partner = m_SpecialPartner;
  clearSet.Add(partner);
  clearSet.Add(this);
  const int32_t h = HalfLength(), r = Rings();
  if (partner->IsColorBomb()) {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboBombBomb();
    KL3MatchSet blast;
    CollectRect(X() - r, Y() - r, X() + r, Y() + r, blast);
    // This blast is cleared right away, ahead of the move's clear set. The partner lies inside the
    // rectangle but has to wait for that later clear, so it is taken out.
    blast.Remove(partner);
    ClearNow(blast);
    wx::WXBlock* bonus = wx::WXBlock::CreateFromData(GetInfo()->m_Name.m_Name, m_Well);
    // The bonus bomb is a new block of this bomb's kind with m_Fired still false, which is what
    // lets it blast later. It is queued for this cell because the cell is only vacated by the
    // clear; a block of another type is deleted, and a null result passes through harmlessly.
    if (auto* bomb = dynamic_cast<KL3BlockColorBomb*>(bonus)) {
      bomb->Arm(KL3Utils::GetConstant(&KL3GameConstants::COLOR_BOMB_BONUS_DELAY));
      m_Well->QueuePlacement(bomb, X(), Y(), kPlacementDelay);
    } else {
      delete bonus;
    }
  } else if (partner->IsClearHorLine()) {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboSlashBomb();
    // The line's direction gets the long side: with a half length of 4 and 1 ring the area is 9
    // columns by 3 rows. The vertical case below swaps the two.
    CollectRect(X() - h, Y() - r, X() + h, Y() + r, clearSet);
  } else {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboSlashBomb();
    CollectRect(X() - r, Y() - h, X() + r, Y() + h, clearSet);
  }
}

void KL3BlockColorBomb::Arm(float delay) {
  m_Armed = true;
  m_BonusTimer.m_Duration = delay;
  m_BonusTimer.m_Remaining = delay;
  m_CanSelect = false;
}

void KL3BlockColorBomb::Blast() {
  const int32_t r = Rings();
  KL3MatchSet set;
  CollectRect(X() - r, Y() - r, X() + r, Y() + r, set);
  ClearNow(set);
}

void KL3BlockColorBomb::OnRemoved() {
  if (m_Fired) return;
  if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountBombTokenUsed();
  m_Fired = true;
  Blast();
}

bool KL3BlockColorBomb::Tick(float dt) {
  if (m_Armed) {
    m_BonusTimer.Step(dt);
    if (m_BonusTimer.HasElapsed()) {
      // Disarmed before the clear so that the timer cannot fire twice. The bomb clears only itself
      // here; the blast follows from OnRemoved, as for a bomb caught by a match.
      m_Armed = false;
      KL3MatchSet self;
      self.Add(this);
      ClearNow(self);
    }
  }
  return KL3BlockSpecial::Tick(dt);
}

// ---- wildcard ----

bool KL3BlockWildcard::IsCellOpen(int32_t x, int32_t y) const {
  const KL3Tile* tile = TileAt(x, y);
  if (tile == nullptr || tile->IsHole()) return false;
  // Ice, ooze and web each close the cell unless their constant is above zero, so one closed cover
  // is enough to refuse a tile that has several.
  if (tile->HasIce() && KL3Utils::GetConstant(&KL3GameConstants::WILD_AFFECT_ICE) <= 0.0f) return false;
  if (tile->HasOoze() && KL3Utils::GetConstant(&KL3GameConstants::WILD_AFFECT_OOZE) <= 0.0f) return false;
  if (tile->HasWeb() && KL3Utils::GetConstant(&KL3GameConstants::WILD_AFFECT_WEB) <= 0.0f) return false;
  return true;
}

void KL3BlockWildcard::OnSpecialActivate(KL3Block* partner) {
  if (partner == nullptr || partner->m_SpecialPartner == this || m_SpecialPartner != nullptr) return;
  // An ordinary block with a colour from 24 to 27 gives the wildcard nothing to search for and is
  // refused. Specials pass whatever their colour, since OnSpecialTrigger picks their effect by
  // kind.
  if (!IsSpecial(partner) && partner->m_Color >= kFirstColourless && partner->m_Color <= kLastColourless) return;
  m_SpecialPartner = partner;
}

template <typename Wanted>
void KL3BlockWildcard::CollectVisible(KL3MatchSet& set, Wanted wanted) const {
  const wx::WXWell::CellRange range = m_Well->GetVisibleCellRange();
  for (int32_t x = range.m_FirstColumn; x < range.m_EndColumn; ++x)
    for (int32_t y = range.m_FirstRow; y < range.m_EndRow; ++y) {
      const auto* block = static_cast<const KL3Block*>(m_Well->GetBlock(x, y));
      // The wanted test and the open tile come on top of CollectCell's own checks, so even a
      // wildcard pair leaves indestructible blocks standing.
      if (block != nullptr && wanted(block) && IsCellOpen(x, y)) CollectCell(x, y, set);
    }
}

void KL3BlockWildcard::CollectInReach(uint32_t colour, KL3MatchSet& set) const {
  const float range = WildcardRange();
  const auto x0 = static_cast<int32_t>(std::trunc(static_cast<float>(X()) - range));
  const auto x1 = static_cast<int32_t>(std::trunc(static_cast<float>(X()) + range));
  const auto y0 = static_cast<int32_t>(std::trunc(static_cast<float>(Y()) - range));
  const auto y1 = static_cast<int32_t>(std::trunc(static_cast<float>(Y()) + range));
  // The upper bound is exclusive: at column 10 with a reach of 6 the scan runs from column 4 to
  // 15.
  for (int32_t x = x0; x < x1; ++x)
    for (int32_t y = y0; y < y1; ++y) {
      const wx::WXBlock* block = m_Well->GetBlock(x, y);
      if (block != nullptr && block->m_Color == colour && IsCellOpen(x, y)) CollectCell(x, y, set);
    }
}

void KL3BlockWildcard::OnSpecialTrigger(KL3MatchSet& clearSet) {
  if (m_SpecialPartner == nullptr || m_Fired) return;
  m_Fired = true;
  if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountWildTokenUsed();
  KL3Block* partner = m_SpecialPartner;
  clearSet.Add(this);
  clearSet.Add(partner);
  const uint32_t colour = partner->m_Color;
  if (partner->IsClearHorLine() || partner->IsClearVertLine()) {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboSlashWild();
    // Collected apart from clearSet, which may already hold other blocks of the move; only the
    // blocks found here may be replaced by lines.
    KL3MatchSet found;
    CollectVisible(found, [colour](const KL3Block* b) { return b->m_Color == colour; });
    const std::string name = partner->GetInfo()->m_Name.m_Name;
    for (KL3Block* block : found.GetBlocks()) {
      clearSet.Add(block);
      // Each block is cleared in any case, and about half of them get a new token of the partner's
      // kind, queued for the cell the clear empties.
      if (num::Random::Instance().RangeInt(0, 1) == 0) continue;
      if (wx::WXBlock* line = wx::WXBlock::CreateFromData(name, m_Well))
        m_Well->QueuePlacement(line, block->m_TargetCell[0], block->m_TargetCell[1], kPlacementDelay);
    }
  } else if (partner->IsColorBomb()) {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboBombWild();
    num::ProbSet weights(kPlayableColours);
    // The bomb's own colour is passed as excluded, since its blocks are taken anyway and the pick
    // is meant to add a second colour.
    const auto excluded = static_cast<int32_t>(colour);
    KL3Utils::GenColorProbs(weights, &excluded, 1);
    const uint32_t second = weights.Pick();
    CollectVisible(clearSet, [colour, second](const KL3Block* b) { return b->m_Color == colour || b->m_Color == second; });
  } else if (partner->IsWildcard()) {
    if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountComboWildWild();
    CollectVisible(clearSet, [](const KL3Block*) { return true; });
  } else {
    CollectInReach(colour, clearSet);
  }
  PlayWildSound();
}

void KL3BlockWildcard::OnRemoved() {
  if (m_Fired) return;
  m_Fired = true;
  if (KL3Achievements* counters = KL3Achievements::Get()) counters->CountWildTokenUsed();
  // Removed without a swap there is no partner to give a colour, so one of the playable colours, 0
  // to 4, is drawn at random.
  const auto colour = static_cast<uint32_t>(num::Random::Instance().RangeInt(0, kPlayableColours - 1));
  KL3MatchSet set;
  CollectInReach(colour, set);
  PlayWildSound();
  ClearNow(set);
}
