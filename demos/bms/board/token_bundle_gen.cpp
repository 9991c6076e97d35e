#include "demos/bms/board/token_bundle_gen.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/screens_port.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/num/hash.h"
#include "engine/num/random.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"

namespace {

struct KindInfo {
  KL3GameConstant KL3GameConstants::*m_Size;
  bool (*m_Unlocked)();
  int32_t (KL3Save::*m_Count)() const;
  int32_t (KL3Save::*m_SetCount)(int32_t);
};

const KindInfo* FindKind(int32_t kind) {
  static const KindInfo kKinds[] = {
      {&KL3GameConstants::IAP_WILD_BUNDLE_SIZE, &KL3Utils::IsWildTokenUnlocked, &KL3Save::GetWildBundles,
       &KL3Save::SetWildBundles},
      {&KL3GameConstants::IAP_SLASH_BUNDLE_SIZE, &KL3Utils::IsSlashTokenUnlocked, &KL3Save::GetRowBundles,
       &KL3Save::SetRowBundles},
      {&KL3GameConstants::IAP_BOMB_BUNDLE_SIZE, &KL3Utils::IsBombTokenUnlocked, &KL3Save::GetBombBundles,
       &KL3Save::SetBombBundles},
  };
  return kind >= 0 && kind < static_cast<int32_t>(std::size(kKinds)) ? &kKinds[kind] : nullptr;
}

// Whether the block may become a special token: alive, a plain token, under
// no widget that takes presses and standing on no covered tile. The level
// screen's own panel spans the whole window and draws nothing over the
// board, so widgets that only draw do not count.
bool IsCandidate(const KL3Well& well, const wx::WXBlock* block) {
  static const uint32_t kToken = num::HashString("token", true);
  if (block == nullptr || block->m_State == wx::eBlockState::Dead) return false;
  if (num::HashString(block->GetBaseType().m_Name, true) != kToken) return false;
  const math::Vec2 corner = well.CellToScreen(block->m_Cell[0], block->m_Cell[1]);
  const math::Vec2 span = well.CellSpanToScreen(block->m_CellWidth, block->m_CellHeight);
  if (ui::UIManager::Instance().IsRectOverUI(corner, corner + span, true)) return false;
  const KL3Tile* tile = well.m_Tiles.GetTile(block->m_Cell[0], block->m_Cell[1]);
  return tile == nullptr || (!tile->HasIce() && !tile->HasOoze() && !tile->HasWeb());
}

std::string TokenName(int32_t kind, const wx::WXBlock& replaced) {
  if (kind == KL3TokenBundleGen::kWild) return "wild";
  const std::string colour = wx::BlockColorName(replaced.m_Color);
  if (kind == KL3TokenBundleGen::kRow)
    return (num::Random::Instance().RangeInt(0, 1) == 1 ? "clear_vert_line_" : "clear_hor_line_") + colour;
  return "color_bomb_" + colour;
}

}  // namespace

void KL3TokenBundleGen::ConsumeBundle(int32_t kind) {
  const KindInfo* info = FindKind(kind);
  KL3Save* save = KL3Save::GetCurrent();
  if (info == nullptr || save == nullptr || !info->m_Unlocked()) return;
  const int32_t count = (save->*info->m_Count)();
  if (count > 0) (save->*info->m_SetCount)(count - 1);
}

void KL3TokenBundleGen::GenBundleBlocks(int32_t kind) {
  const KindInfo* info = FindKind(kind);
  if (info == nullptr || m_Well == nullptr) return;
  // A locked kind is not offered; a stray call places nothing rather than
  // handing out tokens the player has not reached.
  if (!info->m_Unlocked()) {
    KL3_LOG(MSG_COMMENT, "Bundle kind ", kind, " is locked");
    return;
  }
  int32_t want = KL3Utils::GetConstantInt(info->m_Size);

  // The visible cells, trimmed to those at least half on screen.
  wx::WXWell::CellRange range = m_Well->GetVisibleCellRange();
  const math::Vec2 half = m_Well->CellSpanToScreen(1, 1) * 0.5f;
  const math::Vec2 first = m_Well->CellToScreen(range.m_FirstColumn, range.m_FirstRow) + half;
  const math::Vec2 end = m_Well->CellToScreen(range.m_EndColumn, range.m_EndRow) + half;
  if (first.x < 0.0f) ++range.m_FirstColumn;
  if (first.y < 0.0f) ++range.m_FirstRow;
  if (end.x > 1.0f) --range.m_EndColumn;
  if (end.y > 1.0f) --range.m_EndRow;

  std::vector<wx::WXBlock*> candidates;
  for (int32_t x = range.m_FirstColumn; x < range.m_EndColumn; ++x)
    for (int32_t y = range.m_FirstRow; y < range.m_EndRow; ++y) {
      wx::WXBlock* block = m_Well->GetBlock(x, y);
      if (!IsCandidate(*m_Well, block)) continue;
      if (std::find(candidates.begin(), candidates.end(), block) == candidates.end()) candidates.push_back(block);
    }

  if (candidates.empty()) {
    if (KL3WellScreensPort* screens = KL3WellScreensPort::Get())
      screens->ShowMessage("BUNDLEGEN", "tb_no_valid_tiles", "OK_TXT");
    return;
  }
  if (static_cast<int32_t>(candidates.size()) < want) {
    if (!m_Confirmed) {
      m_PendingKind = kind;
      if (KL3WellScreensPort* screens = KL3WellScreensPort::Get())
        screens->ShowYesNo("tb_not_full_size", KL3WellScreensPort::Handler(this, &KL3TokenBundleGen::OnConfirmed),
                           KL3WellScreensPort::Handler(), "YES_TXT", "NO_TXT", false, true);
      return;
    }
    want = static_cast<int32_t>(candidates.size());
  }

  // Used only once all its tokens stand queued: a bundle of no tokens, or one
  // whose token the block data lacks, costs nothing.
  while (want > 0) {
    const auto i = static_cast<size_t>(num::Random::Instance().RangeInt(0, static_cast<int32_t>(candidates.size()) - 1));
    wx::WXBlock* replaced = candidates[i];
    wx::WXBlock* token = wx::WXBlock::CreateFromData(TokenName(kind, *replaced), m_Well);
    if (token == nullptr) {
      KL3_LOG(MSG_ERROR, "Failed to create special token");
      return;
    }
    m_Well->QueuePlacement(token, replaced->m_Cell[0], replaced->m_Cell[1], kPlaceDelay);
    replaced->SetDead();
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    if (--want == 0) ConsumeBundle(kind);
  }
}

void KL3TokenBundleGen::OnConfirmed(int32_t, ui::UIWidget*) {
  // Hidden meanwhile so the question does not count as interface over the board.
  ui::UIWidget* question = ui::UIManager::Instance().FindWidget("yesno");
  if (question) question->SetVisible(false);
  m_Confirmed = true;
  GenBundleBlocks(m_PendingKind);
  m_Confirmed = false;
  if (question) question->SetVisible(true);
}
