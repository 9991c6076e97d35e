// The rule of the match: runs through a cell, the one clear of a set of
// blocks that moves, special tokens, spells and cascades all share, what the
// objectives learn of a move, and the end of every move.

#include <array>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/stencil.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/save/achievements.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_vfx.h"

namespace {

constexpr uint32_t kColorNone = 26;
// One past the highest colour OnMatch tallies. It also marks "no swap source" there, since the
// colour loop stops below it.
constexpr uint32_t kColorCount = 29;

KL3Block* GameBlock(wx::WXBlock* block) { return static_cast<KL3Block*>(block); }

}  // namespace

bool KL3Well::IsMatchable(const KL3Block* block) const {
  // CanSelect already refuses a block with a moving block above, on or below its cell.
  return block != nullptr && block->m_Color != kColorNone && block->CanSelect();
}

// Length of the arm from a cell in one direction, the cell itself included. The start block only
// has to exist: its own colour and state are not compared with the colour asked for. An empty
// start cell gives 0.
int32_t KL3Well::CountRun(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour) const {
  if (GetBlock(x, y) == nullptr) return 0;
  int32_t count = 1;
  for (int32_t cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
    const KL3Block* block = GameBlock(GetBlock(cx, cy));
    if (block == nullptr || block->m_Color != colour || !IsMatchable(block)) break;
    ++count;
  }
  return count;
}

// Both arms of a line count the centre, hence the minus one: two blocks to the left and one to the
// right give 3 + 2 - 1 = 4, added from x - 2 to x + 1. Row and column are judged separately, so a
// cross adds both lines.
bool KL3Well::CollectRuns(int32_t x, int32_t y, uint32_t colour, KL3MatchSet& clearSet) const {
  const int32_t left = CountRun(x, y, -1, 0, colour);
  const int32_t right = CountRun(x, y, 1, 0, colour);
  const int32_t up = CountRun(x, y, 0, -1, colour);
  const int32_t down = CountRun(x, y, 0, 1, colour);
  if (left + right - 1 >= 3)
    for (int32_t cx = x - left + 1; cx <= x + right - 1; ++cx) clearSet.Add(GameBlock(GetBlock(cx, y)));
  if (up + down - 1 >= 3)
    for (int32_t cy = y - up + 1; cy <= y + down - 1; ++cy) clearSet.Add(GameBlock(GetBlock(x, cy)));
  // True for whatever the set holds, also from before this call, so a caller that reads the result
  // as "a run is here" must pass an empty set.
  return !clearSet.Empty();
}

void KL3Well::CollectMatchesAt(KL3MatchSet& clearSet, KL3Block* block) {
  if (m_GameState != eWellState::Play || block == nullptr) return;
  CollectRuns(block->m_Cell[0], block->m_Cell[1], block->m_Color, clearSet);
  block->OnSpecialTrigger(clearSet);
}

// Works in passes: blocks and walkers are told first, then the whole set is killed, and only then
// do the damage, tile and neighbour effects run. The set must keep its size and order meanwhile,
// as fresh is indexed in step with it.
void KL3Well::ClearMatches(KL3MatchSet& clearSet, int32_t bySpecial) {
  if (clearSet.Empty()) return;
  clearSet.Sort();
  m_WellSettled = false;
  int32_t clearedTiles = 0;

  const CellRange range = GetVisibleCellRange();
  for (int32_t x = range.m_FirstColumn; x < range.m_EndColumn; ++x)
    for (int32_t y = range.m_FirstRow; y < range.m_EndRow; ++y)
      if (KL3Block* block = GameBlock(CellAt(x, y))) block->NotifyBlocksCleared(clearSet);
  m_Scratch.assign(clearSet.GetBlocks().begin(), clearSet.GetBlocks().end());
  for (wx::WXVisBase* object : m_Objects.Items())
    if (object->IsWalker()) static_cast<KL3Walker*>(object)->OnBlocksCleared(m_Scratch);

  // A block a later clear of the same move reaches while it is already dying
  // was processed by the earlier one: no second layer, flight or score.
  const std::vector<KL3Block*>& blocks = clearSet.GetBlocks();
  std::vector<bool> fresh(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    fresh[i] = !blocks[i]->IsDyingOrDead();
    blocks[i]->RemoveAndKill();
  }

  const bool hasPlayer = m_Player != nullptr;
  const float chainDamage = KL3Utils::GetConstant(&KL3GameConstants::CHAIN_DAMAGE);
  for (size_t i = 0; i < blocks.size(); ++i) {
    KL3Block* block = blocks[i];
    // The effects are for blocks that went from living to dying in this call. One that outlasts
    // RemoveAndKill is skipped as well.
    if (!fresh[i] || !block->IsDyingOrDead()) continue;
    const int32_t x = block->m_TargetCell[0], y = block->m_TargetCell[1];

    for (wx::WXBlock* other : m_Blocks)
      if (other != nullptr && other != block) GameBlock(other)->OnBlockKilled(block);
    // A block of a spell's colour sends a spark to the spell's slot.
    if (math::Vec2 slot; m_UIFX && m_UIFX->GetSpellSlotPosition(block, &slot))
      if (KL3WellSFX* holder = GetWellSFX()) holder->AddSparkToPoint(block, slot);
    if (hasPlayer) {
      wx::WXVisBase* standing = FindObjectAt(x, y);
      if (standing != nullptr && !standing->IsSameKind(*m_Player)) standing->Damage(chainDamage);
    }

    if (KL3Tile* tile = m_Tiles.GetTile(x, y)) {
      // A web takes the whole hit, so the layers wait for a later clear. A tile with a web and one
      // layer needs two clears, and only the second can add to clearedTiles.
      if (tile->HasWeb()) {
        tile->SetWeb(false);
      } else if (tile->HasLayers()) {
        tile->RemoveLayer();
        if (m_VFX != nullptr) m_VFX->PlayParticlesAtCell("tile_burst", x, y, 5);
        if (tile->IsCleared()) {
          if (m_UIFX) m_UIFX->OnTileCleared(tile, block);
          ++clearedTiles;
        }
      }
    }

    static constexpr std::array<std::array<int32_t, 2>, 4> kNeighbours = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    for (const auto& d : kNeighbours) {
      const int32_t nx = x + d[0], ny = y + d[1];
      KL3Tile* tile = m_Tiles.GetTile(nx, ny);
      if (tile == nullptr) continue;
      // The set was killed beforehand, so its dying members get no neighbour notice. A living
      // block between two cleared ones gets a notice from each.
      if (KL3Block* near = GameBlock(GetBlock(nx, ny)); near != nullptr && !near->IsDyingOrDead())
        near->OnNeighbourCleared();
      if (tile->HasIce()) {
        tile->SetIce(false);
        if (m_VFX != nullptr) m_VFX->PlayParticlesAtCell("ice_burst", nx, ny, 4);
      }
      if (tile->HasOoze()) {
        tile->SetOoze(false);
        m_OozeBurst = true;
        if (m_VFX != nullptr) m_VFX->PlayParticlesAtCell("ooze_burst", nx, ny, 4);
      }
    }
  }

  ApplyStencils(clearSet);
  m_Moved = true;
  if (m_UIFX) {
    m_Scratch.assign(clearSet.GetBlocks().begin(), clearSet.GetBlocks().end());
    m_UIFX->OnMatch(m_Scratch, bySpecial != 0);
  }
  OnClearTiles(clearedTiles);
  m_OneStarTime = 0.0f;
}

void KL3Well::ApplyStencils(KL3MatchSet& clearSet) { KL3Stencil::ApplyAll(m_Stencils, clearSet); }

// No shockwave below four blocks, then 100 for each block beyond three, capped at 400: 4 blocks
// give 100, 6 give 300, 7 or more give 400.
float KL3Well::ShockwaveRadius(size_t setSize) {
  if (setSize < 4) return 0.0f;
  if (setSize >= 7) return 400.0f;
  return 100.0f * static_cast<float>(setSize - 3);
}

// Tells the objectives of a move colour by colour: four blocks of colour 2 and three of colour 5
// give OnMatch(4, 2) and OnMatch(3, 5). If the swapped block has colour 2, the length recorded is
// 4, while the shockwave goes by the whole set of 7 and gets radius 400.
void KL3Well::OnMatch(KL3MatchSet& clearSet) {
  if (AnyEditorOpen()) return;
  KL3_LOG(MSG_COMMENT, "OnMatch");
  ForEachCondition([](KL3Condition& c) { c.OnMoveMade(); });

  std::array<int32_t, kColorCount> counts{};
  uint32_t sourceColour = kColorCount;
  KL3Block* source = nullptr;
  for (KL3Block* block : clearSet.GetBlocks()) {
    if (block->m_Color < kColorCount) ++counts[block->m_Color];
    if (block->m_IsSwapSource) {
      sourceColour = block->m_Color;
      source = block;
    }
  }
  m_WellSettled = false;

  const size_t setSize = clearSet.GetBlocks().size();
  // The game's counters; none while the application runs the engine's own.
  KL3Achievements* achievements = KL3Achievements::Get();
  for (uint32_t colour = 0; colour < kColorCount; ++colour) {
    const int32_t n = counts[colour];
    if (n == 0) continue;
    ForEachCondition([n, colour](KL3Condition& c) { c.OnMatch(n, static_cast<int32_t>(colour)); });
    // The rest belongs to the swapped block's colour and runs at most once a move; without a swap
    // source no colour gets past here.
    if (colour != sourceColour) continue;
    if (setSize >= 3 && achievements != nullptr) achievements->CountMaxMatchLength(n);
    if (const float radius = ShockwaveRadius(setSize); radius > 0.0f && source != nullptr)
      TriggerFX(source->m_TargetCell[0], source->m_TargetCell[1], radius, 0);
  }
  if (achievements != nullptr) achievements->CountMatch();
}

void KL3Well::EndTurn() {
  m_Moved = true;
  for (wx::WXVisBase* object : m_Objects.Items()) object->OnTurnEnd();
  for (wx::WXBlock* block : m_Blocks)
    if (block != nullptr) GameBlock(block)->OnTurnEnd();
  // Ooze spreads only if none has burst since the last turn ended. The flag is lowered right
  // after, so the next turn is judged afresh.
  if (!m_OozeBurst) m_Tiles.SpreadOoze();
  m_OozeBurst = false;
  m_OnTurnEnded.Invoke();
  // Raised after the turn-ended listeners ran, so during their call the count does not yet include
  // this turn.
  ++m_MovesMade;
  if (m_UIFX) m_UIFX->ShowOneStarArrow(false);
}

void KL3Well::OnClearTiles(int32_t count) {
  KL3_LOG(MSG_COMMENT, "OnClearTiles count = ", count);
  ForEachCondition([count](KL3Condition& c) { c.OnTilesCleared(count); });
}

void KL3Well::TriggerFX(int32_t x, int32_t y, float radius, int32_t kind) {
  const math::Vec2 centre = GetCellPosition(x, y) + m_CellSize * 0.5f;
  m_FX.Trigger(centre, radius, kind);
}
