/*
 * Resolves the positions a tutorial step names into points, then uses them to place the step's
 * text box and aim the camera. TranslateCoord is the shared core: PlaceTextBox calls it with
 * conversion on and compares boxes in screen units, while CenterCamera leaves conversion off and
 * works in board units. The lock functions set a flag on the blocks standing on the board at that
 * moment, so LockAllBlocks has to run before UnlockBlocks if only the step's cells are to stay
 * free.
 */
#include "demos/bms/tutorial/utils.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils_above.h"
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

namespace {

struct Box {
  math::Vec2 m_Min;
  math::Vec2 m_Max;
};

// Both extents are tested before multiplying, since two negative ones would give a positive area
// for boxes apart on both axes. Boxes (0, 0) to (2, 2) and (1, 1) to (3, 3) give 1; boxes that
// merely touch give 0.
float OverlapArea(const Box& a, const Box& b) {
  const float w = std::min(a.m_Max.x, b.m_Max.x) - std::max(a.m_Min.x, b.m_Min.x);
  const float h = std::min(a.m_Max.y, b.m_Max.y) - std::max(a.m_Min.y, b.m_Min.y);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

// The cell on the screen: its block, else its tile; false for neither.
bool CellBox(Box& out, const KL3Well& board, int32_t x, int32_t y, const math::Vec2& offset, float zoom) {
  math::Vec2 at;
  math::Vec2 size;
  if (const wx::WXBlock* block = board.GetBlock(x, y)) {
    at = block->m_Position;
    size = block->m_Size;
  } else if (board.m_Tiles.GetTile(x, y) != nullptr) {
    at = board.m_Tiles.GetCellPosition(x, y);
    size = board.m_Tiles.m_CellSize;
  } else {
    return false;
  }
  // Written only on success: a false result leaves out as it was.
  out = {(at - offset) * zoom, (at + size - offset) * zoom};
  return true;
}

bool IsCellSpace(int32_t space) {
  return space == eCoordSpace::Block || space == eCoordSpace::BlockTL || space == eCoordSpace::Tile ||
         space == eCoordSpace::TileTL;
}

}  // namespace

namespace KL3TutorialUtils {

int32_t CellOf(float value) { return static_cast<int32_t>(value); }

math::Vec2& TranslateCoord(math::Vec2& out, const KL3Coord& coord, const KL3Well* board, const math::Vec2& offset,
                           float zoom, bool convert) {
  // The raw numbers go in first, so a case that breaks off early still leaves a defined point; the
  // Widget case adds them to the widget's position as a displacement.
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
      // With a 10 pixel offset on a screen 1000 pixels wide, 0.5 becomes 0.49.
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
  // inBoardSpace is set before the lookups, so the raw numbers of a missing block or tile are
  // converted as well.
  if (inBoardSpace && convert) out = (out - offset) * zoom;
  return out;
}

math::Vec2 PlaceTextBox(const KL3TutorialInfo& info, const math::Vec2& size, const KL3Well* board,
                        const math::Vec2& offset, float zoom) {
  math::Vec2 wanted;
  TranslateCoord(wanted, info.m_TextPosition, board, offset, zoom, true);
  if (board == nullptr) return wanted;

  std::vector<Box> asked;
  const auto ask = [&](float x, float y) {
    Box cell;
    if (CellBox(cell, *board, CellOf(x), CellOf(y), offset, zoom)) asked.push_back(cell);
  };
  for (const math::Vec2& cell : info.m_UnlockedBlocks) ask(cell.x, cell.y);
  for (const auto* coords : {&info.m_LightPositions, &info.m_ArrowPositions})
    for (const KL3Coord& coord : *coords)
      if (IsCellSpace(coord.m_Space)) ask(coord.m_X, coord.m_Y);
  std::vector<Box> cells;
  for (int32_t x = 0; x < board->GetWidth(); ++x)
    for (int32_t y = 0; y < board->GetHeight(); ++y) {
      Box cell;
      if (CellBox(cell, *board, x, y, offset, zoom)) cells.push_back(cell);
    }

  // The bottom edge, where the spell slots are, only when the others hide what the step asks for.
  std::vector<math::Vec2> candidates{wanted};
  // Only a screen position gets alternatives; in other spaces the wanted point is the sole
  // candidate and is returned whatever it hides. A box 0.2 high is tried at 0.0 and at 0.8.
  if (info.m_TextPosition.m_Space == eCoordSpace::Screen) {
    for (float top : {0.0f, 1.0f - size.y}) {
      KL3Coord edge = info.m_TextPosition;
      edge.m_Y = top;
      TranslateCoord(candidates.emplace_back(), edge, board, offset, zoom, true);
    }
  }
  // Tuples compare left to right: hiding an asked cell outweighs the rest, then the bottom
  // candidate (index 2) loses to the others, and the covered area decides last. If wanted and top
  // both hide an asked cell and the bottom does not, the bottom wins even when it covers more of
  // the board.
  const auto rank = [&](size_t index) {
    const Box box{candidates[index], candidates[index] + size};
    bool hidesAsked = false;
    for (const Box& cell : asked) hidesAsked = hidesAsked || OverlapArea(box, cell) > 0.0f;
    float hidden = 0.0f;
    for (const Box& cell : cells) hidden += OverlapArea(box, cell);
    return std::make_tuple(hidesAsked, index == 2, hidden);
  };
  // The step's own position stands as long as the player can see what it asks for.
  if (!std::get<0>(rank(0))) return wanted;
  size_t best = 0;
  // The comparison is strict, so a tie keeps the earlier candidate.
  for (size_t i = 1; i < candidates.size(); ++i)
    if (rank(i) < rank(best)) best = i;
  return candidates[best];
}

void LockAllBlocks(KL3Well& board, bool lock) {
  for (int32_t x = 0; x < board.GetWidth(); ++x)
    for (int32_t y = 0; y < board.GetHeight(); ++y)
      if (auto* block = static_cast<KL3Block*>(board.GetBlock(x, y))) block->m_Locked = lock;
}

// Blocks outside the list keep the lock they have, and a listed cell without a block is skipped.
void UnlockBlocks(KL3Well& board, const KL3TutorialInfo& info) {
  for (const math::Vec2& cell : info.m_UnlockedBlocks)
    if (auto* block = static_cast<KL3Block*>(board.GetBlock(CellOf(cell.x), CellOf(cell.y)))) block->m_Locked = false;
}

void CenterCamera(const KL3Coord& coord, KL3Well& board) {
  if (board.m_Scroll == nullptr) return;
  // The zoom is a divisor below, so zero or less falls back to 1.
  const float zoom = board.GetZoom() > 0.0f ? board.GetZoom() : 1.0f;
  math::Vec2 point;
  TranslateCoord(point, coord, &board, board.GetScrollOffset(), zoom, false);
  // The screen spans 1 / zoom board units, and half of that is taken off to turn the wanted centre
  // into a scroll position: at zoom 0.1 the point (12, 8) gives the target (7, 3).
  const math::Vec2 target = point - math::Vec2(0.5f, 0.5f) * (1.0f / zoom);
  const math::Vec2 gap = board.m_Scroll->m_Position - target;
  if (gap.x * gap.x + gap.y * gap.y > 0.01f) board.m_Scroll->SetScrollPos(target, false);
}

// Without a notification manager the popup manager's answer decides alone.
bool OtherMessageShown() {
  const KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  return (notices != nullptr && notices->IsBusy()) || gameflow::UIPopupManager::Instance().IsScreenHeld();
}

}  // namespace KL3TutorialUtils
