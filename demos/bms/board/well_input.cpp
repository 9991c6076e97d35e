// The board's pointer input: which gesture becomes a swap, a walk or a
// scroll, the cursor over the board, the camera's fly-bys and how it follows
// the hero, and the two locks that keep the player off the blocks or the hero.

#include <algorithm>
#include <random>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/brush_match.h"
#include "demos/bms/board/hero.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker_makers.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_tutorial.h"
#include "demos/bms/save/progress.h"
#include "engine/app/window_cursor.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "engine/wx/wx_game_brush.h"

namespace {

// While a brush of this kind is on the board, the wheel is ignored and no second spell brush can
// begin.
constexpr int32_t kSpellBrushKind = 0;

bool ButtonDown(int32_t button) { return input::Mouse::Instance().m_Mice[0].m_Buttons[button].m_Down; }

// The generator is static and seeded once, so successive calls continue one sequence. Draws lie
// from 0 up to but not including 1.
float VoiceDraw() {
  static std::mt19937 generator(std::random_device{}());
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

}  // namespace

void KL3Well::MouseMoveEx(int32_t pointerId, const math::Vec2& previous, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseMoveEx ", pointerId);
  WXWell::MouseMoveEx(pointerId, previous, position);
}

// The screen arrows come first and swallow the press, then the framework handles it, then a
// running fly-by is cut short. Button 1 goes to the framework alone, and buttons beyond it are
// ignored.
void KL3Well::MouseButtonPressedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseButtonPressedEx ", pointerId);
  if (button == 1) {
    WXWell::MouseButtonPressedEx(pointerId, button, position);
    return;
  }
  if (button != 0) return;
  if (m_GameState == eWellState::Play && m_UIFX && m_CameraCutscene == nullptr) {
    const int32_t arrow = m_UIFX->HitTestArrows(position);
    if (arrow == KL3WellDisplay::kHitGoalArrow) {
      // With no target hidden the press is not used up and goes on to the board.
      if (const KL3Tile* target = FirstHiddenTarget()) {
        // Returning here matters: further down the same press would skip the flight it has just
        // started.
        FlyCamera({ViewCentre(), GetCellPosition(target->m_X, target->m_Y)});
        return;
      }
    } else if (arrow == KL3WellDisplay::kHitPlayerArrow && m_Player != nullptr) {
      FlyCamera({ViewCentre(), m_Player->GetWorldPosition()});
      return;
    }
  }
  WXWell::MouseButtonPressedEx(pointerId, button, position);
  if (m_TileClearMode) {
    const math::Vec2 world = ScreenToWorld(position);
    if (GetBlockAtPos(world) != nullptr)
      if (KL3Tile* tile = m_Tiles.GetTileAtPos(world)) {
        tile->SetLayer(0, false);
        tile->SetIce(false);
        tile->SetOoze(false);
        tile->SetWeb(false);
      }
  }
  if (m_CameraCutscene != nullptr) {
    // Any left press that gets this far ends the fly-by. The pointer is cleared before the display
    // is told, so code that asks for a flight then finds none.
    m_CameraCutscene->Skip();
    delete m_CameraCutscene;
    m_CameraCutscene = nullptr;
    if (m_UIFX) m_UIFX->OnFlyByEnded();
  }
  // Worked out afresh, since skipping the flight may have moved the view.
  const math::Vec2 world = ScreenToWorld(position);
  if (!m_UIFX || !m_UIFX->HasSelectedSpell()) {
    for (wx::WXVisBase* object : m_Objects.Items())
      if (object->IsWalker() && static_cast<KL3Walker*>(object)->HitTest(world))
        static_cast<KL3Walker*>(object)->SetHighlight(true);
  } else if (!m_UIFX->IsSelectedSpellCharged() && !ui::UIManager::Instance().IsPointOverImage(position)) {
    // A slot that cannot cast yet lets go at the next press on the board.
    m_UIFX->RefreshSpellSlots();
  }
  // A press on the interface has still ended a fly-by above, but does not count as a press on the
  // board.
  if (ui::UIManager::Instance().IsPointOverUI(position)) return;
  m_OnBoardPressed.Invoke();
}

void KL3Well::MouseButtonReleasedEx(int32_t pointerId, int32_t button, const math::Vec2& position) {
  KL3_LOG(MSG_COMMENT, "MouseButtonReleasedEx ", pointerId);
  WXWell::MouseButtonReleasedEx(pointerId, button, position);
  // Every walker loses its highlight, wherever the button is let go, as the pointer may have left
  // the one that was pressed.
  for (wx::WXVisBase* object : m_Objects.Items())
    if (object->IsWalker()) static_cast<KL3Walker*>(object)->SetHighlight(false);
}

// The wheel reaches the framework only when scrolling is unlocked, the tutorial allows it and
// neither a spell brush nor a fly-by is active.
void KL3Well::MouseWheel(int32_t pointerId, int32_t delta, const math::Vec2& position) {
  if (FindBrushByKind(kSpellBrushKind) != nullptr || !KL3Utils::IsCameraScrollUnlocked()) return;
  if (!KL3WellTutorial::Instance().AllowsCameraControl()) return;
  if (m_CameraCutscene != nullptr) return;
  WXWell::MouseWheel(pointerId, delta, position);
}

// Pointers other than the first always scroll. For the first, the left button scrolls only from a
// place without a block, because a press on a block belongs to the swap.
bool KL3Well::ShouldScroll(int32_t pointerId, const math::Vec2& position, bool* out) const {
  if (pointerId != 0) return true;
  // The framework's refusal is overruled while a spell brush is active, so the board can still be
  // moved during the aiming.
  if (!WXWell::ShouldScroll(pointerId, position, out) && FindBrushByKind(kSpellBrushKind) == nullptr) return false;
  if (!KL3Utils::IsCameraScrollUnlocked() || m_CameraCutscene != nullptr) return false;
  if (!KL3WellTutorial::Instance().AllowsCameraControl()) return false;
  if (m_Background.GetEditor() != nullptr || m_Parallax.GetEditor() != nullptr) return true;
  const bool left = ButtonDown(0);
  if (left && GetBlockAtPos(ScreenToWorld(position)) != nullptr) return false;
  // The right button alone scrolls from anywhere, even over a block. With both down, the block
  // test above has already decided.
  if (ButtonDown(1) && !left) return true;
  return left;
}

// The hero is tested before the blocks, so a press on it starts a path and not a swap of the block
// behind it.
void KL3Well::BeginBrush(const math::Vec2& position, int32_t pointerId) {
  const math::Vec2 world = ScreenToWorld(position);
  if (KL3Utils::GetConstant(&KL3GameConstants::DRAG_PATH_ENABLED) > 0.0f && m_Player != nullptr &&
      m_Player->ContainsPoint(world)) {
    // Without a maker for the drag brush the press ends here and does not fall through to the
    // block.
    if (KL3WalkerMakers::Installed().m_DragBrush == nullptr) return;
    wx::WXGameBrush* brush = KL3WalkerMakers::Installed().m_DragBrush(this, pointerId);
    brush->Start(world);
    m_Brushes.push_back(brush);
    return;
  }
  auto* block = static_cast<KL3Block*>(GetBlockAtPos(world));
  if (block == nullptr) return;
  // When the constant is above 0, no swap can begin until the board has settled.
  if (KL3Utils::GetConstantInt(&KL3GameConstants::MATCH_ONLY_AFTER_WELL_SETTLE) > 0 && !m_WellSettled) return;
  const KL3Tile* tile = m_Tiles.GetTile(block->m_TargetCell[0], block->m_TargetCell[1]);
  if (tile == nullptr || !block->CanMove() || tile->HasWeb()) return;
  auto* brush = new KL3BrushMatch(this, pointerId);
  brush->Start(world);
  m_Brushes.push_back(brush);
}

void KL3Well::OnUIEvent(int32_t /*pointerId*/) { m_OnUIEvent.Invoke(); }

// Gives a block the lock now in force. It only ever locks; unlocking is left to SetBlocksLock.
void KL3Well::ApplyInputLock(wx::WXBlock* block) {
  if (m_LockBlocks && block != nullptr) static_cast<KL3Block*>(block)->m_Locked = true;
}

void KL3Well::SetBlocksLock(bool lock) {
  // A call that changes nothing returns early, so it does not overwrite locks set on single
  // blocks.
  if (lock == m_LockBlocks) return;
  KL3_LOG(MSG_COMMENT, "SetBlockLock to ", lock ? 1 : 0);
  m_LockBlocks = lock;
  for (wx::WXBlock* block : m_Blocks)
    if (block != nullptr) static_cast<KL3Block*>(block)->m_Locked = lock;
}

// Blocks MovePlayerTo only; the walk to the finish gives the hero its orders directly and goes on.
void KL3Well::SetPlayerControlLock(bool lock) {
  if (lock == m_LockPlayerControl) return;
  KL3_LOG(MSG_COMMENT, "SetPlayerControlLock to ", lock ? 1 : 0);
  m_LockPlayerControl = lock;
}

// The first rule that fits wins: an active brush, then the interface or a popup, then the arrows,
// then the tile under the mouse. A hole or a place off the board shows the panning cursor.
std::string KL3Well::ChooseCursor() const {
  if (!m_Brushes.empty()) {
    std::string name = m_Brushes.front()->GetCursorName();
    return name.empty() ? "pointer" : name;
  }
  const math::Vec2 mouse = input::Mouse::Instance().GetPosition(0);
  if (ui::UIManager::Instance().IsPointOverUI(mouse) || gameflow::UIPopupManager::Instance().IsAnyPopupShown())
    return "pointer";
  if (m_UIFX && m_UIFX->HitTestArrows(mouse) != KL3WellDisplay::kHitNothing) return "pointer";
  // The lookup is not const, though nothing is changed here, hence the cast.
  const KL3Tile* tile = const_cast<KL3Tiles&>(m_Tiles).GetTileAtPos(ScreenToWorld(mouse));
  if (tile != nullptr && !tile->IsHole()) return "pointer_swap";
  return "pointer_pan";
}

void KL3Well::UpdateCursor() { WindowCursor::Instance().SetCursor(ChooseCursor(), false); }

// Null without a player and also when the player is some other kind of walker, so callers test the
// result.
KL3Hero* KL3Well::GetHero() const { return dynamic_cast<KL3Hero*>(m_Player); }

// The view is 1 / zoom wide in board units: at zoom 2 the centre lies 0.25 from the scroll offset
// on both axes. A zoom of 0 counts as 1 to avoid the division.
math::Vec2 KL3Well::ViewCentre() const {
  const float zoom = GetZoom();
  return GetScrollOffset() + math::Vec2(0.5f, 0.5f) * (zoom > 0.0f ? 1.0f / zoom : 1.0f);
}

// False means nothing was started. One spell brush at a time, only in play and only with a hero to
// cast it.
bool KL3Well::BeginSpellBrush(const std::string& spellName, int32_t pointerId) {
  if (m_GameState != eWellState::Play || GetHero() == nullptr || FindBrushByKind(kSpellBrushKind) != nullptr ||
      KL3WalkerMakers::Installed().m_SpellBrush == nullptr)
    return false;
  m_Brushes.push_back(KL3WalkerMakers::Installed().m_SpellBrush(this, pointerId, spellName));
  return true;
}

void KL3Well::MovePlayerTo(int32_t x, int32_t y) {
  KL3Hero* player = GetHero();
  if (player == nullptr || m_LockPlayerControl || m_GameState != eWellState::Play) return;
  player->MoveToCell(x, y, true);
  if (KL3Utils::GetConstant(&KL3GameConstants::PLAYER_WALK_VO_PROB) < VoiceDraw())
    audio::AudioManager::Instance().PlayVO(player->GetAnimPrefix() + "walk", 1.0f);
  m_Moved = true;
}

void KL3Well::SendPlayerToPoint(const math::Vec2& screen) {
  if (ui::UIManager::Instance().IsPointOverUI(screen) || !KL3Utils::IsSetPathUnlocked()) return;
  // The range test below turns away a cell that was not filled in, as well as one off the board.
  int32_t x = -1;
  int32_t y = -1;
  ScreenToCell(screen, &x, &y);
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  const KL3Tile* tile = m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole()) return;
  MovePlayerTo(x, y);
}

// A new flight replaces the running one, which is deleted first; deleting null does nothing, so no
// test is needed.
void KL3Well::FlyCamera(const std::vector<math::Vec2>& points) {
  delete m_CameraCutscene;
  auto* flight = new wx::WXCameraCutscene(this);
  flight->m_Waypoints = points;
  m_CameraCutscene = flight;
  // At the player's own zoom, to the end: a flight's target zoom left at
  // nothing eases toward 1.0, which on a board fitted to the free area
  // pushed its outer rows under the bars for the rest of the level.
  flight->Start(GetZoom(), GetZoom());
}

// Lights every block of the colour that can be lit, then flies over them along the longer side of
// the area they span. With fewer than two the blocks are lit but the camera stays.
void KL3Well::LightUpColor(int32_t colour) {
  std::vector<math::Vec2> points;
  for (size_t i = 0; i < m_Blocks.size(); ++i) {
    auto* block = static_cast<KL3Block*>(m_Blocks[i]);
    // Once per block, at its own cell.
    if (block == nullptr || block->m_TargetCell[0] + block->m_TargetCell[1] * m_Width != static_cast<int32_t>(i))
      continue;
    if (!block->IsLight() || block->m_Color != static_cast<uint32_t>(colour)) continue;
    block->SetLit(true);
    points.push_back(block->m_Position);
  }
  if (points.size() < 2) return;
  // The corners start inside out, so the first point sets both of them.
  math::Vec2 low(100.0f, 100.0f), high(-100.0f, -100.0f);
  for (const math::Vec2& p : points) {
    low = math::Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
    high = math::Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
  }
  // Lights spread 0.6 across and 0.2 down are visited from left to right.
  const bool across = high.x - low.x > high.y - low.y;
  std::stable_sort(points.begin(), points.end(),
                   [across](const math::Vec2& a, const math::Vec2& b) { return across ? a.x < b.x : a.y < b.y; });
  const math::Vec2 centre = ViewCentre();
  // The flight begins and ends at the present view, so the player gets back the place they were
  // looking at.
  points.insert(points.begin(), centre);
  points.push_back(centre);
  FlyCamera(points);
}

void KL3Well::FollowPlayer() {
  if (m_Player == nullptr || m_Scroll == nullptr) return;
  // The scroll position is the view's corner, so half a view is taken off to centre the hero: 0.25
  // at zoom 2, the reverse of ViewCentre.
  const float half = 0.5f / (GetZoom() > 0.0f ? GetZoom() : 1.0f);
  m_Scroll->SetScrollPos(m_Player->GetWorldPosition() - math::Vec2(half, half), false);
}
