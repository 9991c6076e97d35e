#include "demos/bms/tutorial/utils.h"

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace KL3TutorialUtils {

int32_t CellOf(float value) { return static_cast<int32_t>(value); }

math::Vec2& TranslateCoord(math::Vec2& out, const KL3Coord& coord, const KL3Well* board, const math::Vec2& offset,
                           float zoom, bool convert) {
  out = math::Vec2(coord.m_X, coord.m_Y);
  const int32_t x = CellOf(coord.m_X);
  const int32_t y = CellOf(coord.m_Y);
  bool inBoardSpace = false;
  switch (coord.m_Space) {
    case eCoordSpace::Screen: {
      // The drawing offset is added to everything drawn: take it back out so
      // the point lands at the given fraction of the screen.
      const GraphicsScreen& screen = Graphics::Screen();
      const math::Vec2 size = screen.RenderPixels();
      out = math::Vec2(coord.m_X - static_cast<float>(screen.m_PixelOffsetX) / size.x,
                       coord.m_Y - static_cast<float>(screen.m_PixelOffsetY) / size.y);
      break;
    }
    case eCoordSpace::World:
      inBoardSpace = true;
      break;
    case eCoordSpace::Widget: {
      ui::UIWidget* root = board != nullptr && board->GetDisplay() != nullptr ? board->GetDisplay()->GetRoot() : nullptr;
      ui::UIWidget* child = root != nullptr ? root->FindChild(coord.m_Widget) : nullptr;
      // A step may point into the popup it opened over the level screen (the minimap's close button).
      if (child == nullptr)
        if (const gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup())
          if (top->m_Root != nullptr) child = top->m_Root->FindChild(coord.m_Widget);
      if (child != nullptr) out = child->GetPosition() + out;
      break;
    }
    case eCoordSpace::Block:
    case eCoordSpace::BlockTL: {
      inBoardSpace = true;
      const wx::WXBlock* block = board != nullptr ? board->GetBlock(x, y) : nullptr;
      if (block == nullptr) {
        KL3_LOG(MSG_ERROR, "Block not found");
        break;
      }
      out = block->m_Position;
      if (coord.m_Space == eCoordSpace::Block) out = out + block->m_Size * 0.5f;
      break;
    }
    case eCoordSpace::Tile:
    case eCoordSpace::TileTL: {
      inBoardSpace = true;
      if (board == nullptr || board->m_Tiles.GetTile(x, y) == nullptr) {
        KL3_LOG(MSG_ERROR, "Block not found");
        break;
      }
      const KL3Tiles& tiles = board->m_Tiles;
      out = tiles.GetCellPosition(x, y);
      if (coord.m_Space == eCoordSpace::Tile) out = out + tiles.m_CellSize * 0.5f;
      break;
    }
    default:
      break;
  }
  if (inBoardSpace && convert) out = (out - offset) * zoom;
  return out;
}

void LockAllBlocks(KL3Well& board, bool lock) {
  for (int32_t x = 0; x < board.GetWidth(); ++x)
    for (int32_t y = 0; y < board.GetHeight(); ++y)
      if (auto* block = static_cast<KL3Block*>(board.GetBlock(x, y))) block->m_Locked = lock;
}

void UnlockBlocks(KL3Well& board, const KL3TutorialInfo& info) {
  for (const math::Vec2& cell : info.m_UnlockedBlocks)
    if (auto* block = static_cast<KL3Block*>(board.GetBlock(CellOf(cell.x), CellOf(cell.y)))) block->m_Locked = false;
}

void CenterCamera(const KL3Coord& coord, KL3Well& board) {
  if (board.m_Scroll == nullptr) return;
  const float zoom = board.GetZoom() > 0.0f ? board.GetZoom() : 1.0f;
  math::Vec2 point;
  TranslateCoord(point, coord, &board, board.GetScrollOffset(), zoom, false);
  const math::Vec2 target = point - math::Vec2(0.5f, 0.5f) * (1.0f / zoom);
  const math::Vec2 gap = board.m_Scroll->m_Position - target;
  if (gap.x * gap.x + gap.y * gap.y > 0.01f) board.m_Scroll->SetScrollPos(target, false);
}

bool OtherMessageShown() {
  const KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  return (notices != nullptr && notices->IsBusy()) || gameflow::UIPopupManager::Instance().IsScreenHeld();
}

}  // namespace KL3TutorialUtils
