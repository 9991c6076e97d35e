// The board's pointer input: which gesture becomes a swap and which a scroll,
// the cursor over the board, and the two locks that keep the player off the
// blocks or the player walker.

#include "demos/bms/kl3_block.h"
#include "demos/bms/kl3_brush_match.h"
#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_tiles.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_well.h"
#include "demos/bms/kl3_well_uifx.h"
#include "engine/app/window_cursor.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_game_brush.h"

namespace {

// While a brush of this kind exists, MouseWheel does nothing, and ShouldScroll carries on even
// where the base board refuses.
constexpr int32_t kSpellBrushKind = 0;

// Reads the current state of the first mouse, not the event being handled. The index isn't
// range-checked here.
bool ButtonDown(int32_t button) { return input::Mouse::Instance().m_Mice[0].m_Buttons[button].m_Down; }

}  // namespace

void KL3Well::MouseMoveEx(int32_t pointerId, const math::Vec2& previous, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseMoveEx ", pointerId);
  WXWell::MouseMoveEx(pointerId, previous, position);
}

void KL3Well::MouseButtonPressedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseButtonPressedEx ", pointerId);
  if (button == 1) {
    WXWell::MouseButtonPressedEx(pointerId, button, position);
    return;
  }
  // Buttons other than 0 and 1 stop here and don't reach the base board, whereas
  // MouseButtonReleasedEx passes every button on.
  if (button != 0) return;
  WXWell::MouseButtonPressedEx(pointerId, button, position);
  if (m_TileClearMode) {
    const math::Vec2 world = ScreenToWorld(position);
    // In clear mode a press strips the tile only when a block sits at that point; a cell without
    // one keeps its covers.
    if (GetBlockAtPos(world) != nullptr)
      if (KL3Tile* tile = m_Tiles.GetTileAtPos(world)) {
        tile->SetLayer(0, false);
        tile->SetIce(false);
        tile->SetOoze(false);
        tile->SetWeb(false);
      }
  }
  // The base board has already had the press by now; over the UI only the board-pressed event is
  // held back.
  if (ui::UIManager::Instance().IsPointOverUI(position)) return;
  m_OnBoardPressed.Invoke();
}

void KL3Well::MouseButtonReleasedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseButtonReleasedEx ", pointerId);
  WXWell::MouseButtonReleasedEx(pointerId, button, position);
}

void KL3Well::MouseWheel(int32_t pointerId, int32_t delta, const math::Vec2& position) {
  if (FindBrushByKind(kSpellBrushKind) != nullptr || !KL3Utils::IsCameraScrollUnlocked()) return;
  if (m_CameraCutscene != nullptr) return;
  WXWell::MouseWheel(pointerId, delta, position);
}

bool KL3Well::ShouldScroll(int32_t pointerId, const math::Vec2& position, bool* out) const {
  // Pointers other than 0 scroll without asking the base, the camera lock or the buttons, and out
  // is left untouched.
  if (pointerId != 0) return true;
  if (!WXWell::ShouldScroll(pointerId, position, out) && FindBrushByKind(kSpellBrushKind) == nullptr) return false;
  if (!KL3Utils::IsCameraScrollUnlocked() || m_CameraCutscene != nullptr) return false;
  // With a background or parallax editor open the buttons don't matter, but the camera lock and a
  // running cutscene have already had their say.
  if (m_Background.GetEditor() != nullptr || m_Parallax.GetEditor() != nullptr) return true;
  const bool left = ButtonDown(0);
  // Left held on a block must not scroll, or the board would move under a swap. Right alone on the
  // same block passes to the next test and scrolls; with both held, this test wins.
  if (left && GetBlockAtPos(ScreenToWorld(position)) != nullptr) return false;
  if (ButtonDown(1) && !left) return true;
  return left;
}

void KL3Well::BeginBrush(const math::Vec2& position, int32_t pointerId) {
  const math::Vec2 world = ScreenToWorld(position);
  auto* block = static_cast<KL3Block*>(GetBlockAtPos(world));
  if (block == nullptr) return;
  if (KL3Utils::GetConstantInt(&KL3GameConstants::MATCH_ONLY_AFTER_WELL_SETTLE) > 0 && !m_WellSettled) return;
  // The web test looks at the block's target cell, which need not be the cell under the pointer.
  const KL3Tile* tile = m_Tiles.GetTile(block->m_TargetCell[0], block->m_TargetCell[1]);
  if (tile == nullptr || !block->CanMove() || tile->HasWeb()) return;
  auto* brush = new KL3BrushMatch(this, pointerId);
  brush->Start(world);
  m_Brushes.push_back(brush);
}

// This only ever locks. A block that joins during a lock needs it, because a second
// SetBlocksLock(true) returns early and would not reach the newcomer.
void KL3Well::ApplyInputLock(wx::WXBlock* block) {
  if (m_LockBlocks && block != nullptr) static_cast<KL3Block*>(block)->m_Locked = true;
}

void KL3Well::SetBlocksLock(bool lock) {
  if (lock == m_LockBlocks) return;
  KL3_LOG(MSG_COMMENT, "SetBlockLock to ", lock ? 1 : 0);
  m_LockBlocks = lock;
  for (wx::WXBlock* block : m_Blocks)
    if (block != nullptr) static_cast<KL3Block*>(block)->m_Locked = lock;
}

void KL3Well::SetPlayerControlLock(bool lock) {
  if (lock == m_LockPlayerControl) return;
  KL3_LOG(MSG_COMMENT, "SetPlayerControlLock to ", lock ? 1 : 0);
  m_LockPlayerControl = lock;
}

std::string KL3Well::ChooseCursor() const {
  if (!m_Brushes.empty()) {
    // The front brush decides before the UI and the tiles are looked at, so a drag keeps its
    // cursor wherever the mouse goes.
    std::string name = m_Brushes.front()->GetCursorName();
    return name.empty() ? "pointer" : name;
  }
  const math::Vec2 mouse = input::Mouse::Instance().GetPosition(0);
  if (ui::UIManager::Instance().IsPointOverUI(mouse) || gameflow::UIPopupManager::Instance().IsAnyPopupShown())
    return "pointer";
  if (m_UIFX && m_UIFX->HitTestArrows(mouse) != KL3WellUIFX::kHitNothing) return "pointer";
  const KL3Tile* tile = const_cast<KL3Tiles&>(m_Tiles).GetTileAtPos(ScreenToWorld(mouse));
  if (tile != nullptr && !tile->IsHole()) return "pointer_swap";
  return "pointer_pan";
}

void KL3Well::UpdateCursor() { WindowCursor::Instance().SetCursor(ChooseCursor(), false); }
