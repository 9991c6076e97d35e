// The in-level display's minimap popup and the off-screen arrows toward the
// exit and the hero.

#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/ui/utils_ui.h"
#include "demos/bms/walkers/player.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/ui/ui_manager.h"

namespace {

// The name both opens the popup and finds its panel again in CloseMinimap, so the two uses have to
// match.
constexpr const char* kMinimapPopup = "minimap";
constexpr const char* kMinimapBox = "minimap_box";
constexpr float kOnScreenBottom = 0.85f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
// The top byte is the alpha: 0x80 of 0xFF is about half.
constexpr uint32_t kHalfTransparent = 0x80FFFFFFu;
constexpr float kRadToDeg = 57.29578f;

// Where the segment a -> b first crosses a side of the box, testing top, bottom, left, right.
bool CrossBox(const math::Vec2& a, const math::Vec2& b, const math::Vec2& min, const math::Vec2& max, math::Vec2* at) {
  // Each side is solved as a + d * t with t from 0 to 1. With a (0.5, 0.5), b (1.5, 0.7) and a box
  // from (0.1, 0.1) to (0.9, 0.9), the top, bottom and left give t = -2, 2 and -0.4 and are
  // skipped; the right gives 0.4, so the point is (0.9, 0.58).
  const math::Vec2 d = b - a;
  const struct {
    bool vertical;
    float edge;
  } sides[] = {{false, min.y}, {false, max.y}, {true, min.x}, {true, max.x}};
  for (const auto& side : sides) {
    const float span = side.vertical ? d.x : d.y;
    // A segment parallel to this side has no single crossing, and the division below would be by
    // zero.
    if (span == 0.0f) continue;
    const float t = ((side.vertical ? side.edge - a.x : side.edge - a.y)) / span;
    if (t < 0.0f || t > 1.0f) continue;
    const math::Vec2 p = a + d * t;
    const float along = side.vertical ? p.y : p.x;
    const float lo = side.vertical ? min.y : min.x;
    const float hi = side.vertical ? max.y : max.x;
    // The side is treated as an endless line up to here; this keeps only hits between its two
    // corners.
    if (along < lo || along > hi) continue;
    *at = p;
    return true;
  }
  // Also the result when both points lie inside the box, and *at is then left untouched.
  return false;
}

}  // namespace

void KL3WellUIFX::SetupArrows() {
  for (auto [sprite, name] : {std::pair{&m_ExitArrow, "btn_exit_marker_arrow"}, std::pair{&m_PlayerArrow, "btn_player_marker_arrow"}}) {
    sprite->SetImage(name);
    math::Vec2 size;
    sprite->GetSize(&size, 1.0f);
    sprite->Setup(math::Vec2(0.0f, 0.0f), size, 0.0f, kOpaque);
  }
  const float fade = KL3Utils::GetConstant(&KL3GameConstants::OBJECTIVE_MARKER_TRANSPARENCY_TIME);
  m_ArrowFade.m_Duration = m_ArrowFade.m_Remaining = fade;
}

void KL3WellUIFX::OnMiniMapButton(int32_t /*event*/, ui::UIWidget* /*sender*/) { OpenMinimap(); }

void KL3WellUIFX::OpenMinimap() {
  // One popup at a time: while the list holds an entry, a further press does nothing.
  if (!m_Popups.empty()) return;
  auto popup = std::make_unique<KL3LevelPopup>(kMinimapPopup);
  ui::UIWidget* box = popup->GetPopup() != nullptr ? popup->GetPopup()->GetWidget(kMinimapBox) : nullptr;
  if (KL3MapWidget* widget = KL3MapWidget::InBox(box)) {
    m_MapView = widget->ShowBoard(m_Board);
  }
  // The popup is kept even when it has no minimap box; m_MapView is then simply not set.
  m_Popups.push_back(std::move(popup));
}

void KL3WellUIFX::CloseMinimap() {
  if (m_MapView == nullptr) return;
  // The popup's widget outlives the display: it must not keep the map.
  if (ui::UIManager::IsAlive())
    if (ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(kMinimapPopup))
      if (auto* widget = dynamic_cast<KL3MapWidget*>(panel->FindChild(KL3MapWidget::kBoxChildName))) widget->SetWellMap(nullptr);
  m_MapView.reset();
}

// Takes a top-left corner and a size in board units and maps them to screen shares by (position -
// scroll) * zoom. With scroll (2, 1), zoom 0.1, position (4, 9.2) and size (1, 1), the centre
// lands at (0.25, 0.87), below the 0.85 limit, so the answer is false.
bool KL3WellUIFX::IsOnScreen(const math::Vec2& position, const math::Vec2& size) const {
  // Without a board there is nothing to point at, and true keeps the arrows away.
  if (m_Board == nullptr) return true;
  const math::Vec2 o = m_Board->GetScrollOffset();
  const float z = m_Board->GetZoom();
  const math::Vec2 corner = (position - o) * z;
  // A target hidden behind the UI counts as off-screen, so it still gets an arrow.
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().IsRectOverUI(corner, corner + size * z, true)) return false;
  const math::Vec2 c = (position + size * 0.5f - o) * z;
  return c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= kOnScreenBottom;
}

KL3Block* KL3Well::FindOffscreenExit() const {
  const KL3WellUIFX* display = GetUIFX();
  std::vector<wx::WXBlock*> exits;
  CollectBlocksOfType(util::HashedName("exit").m_Hash, exits);
  for (wx::WXBlock* exit : exits) {
    const math::Vec2 size(m_CellSize.x * static_cast<float>(exit->m_CellWidth),
                          m_CellSize.y * static_cast<float>(exit->m_CellHeight));
    // Returns the first hidden exit in collection order, not the nearest. Without a display no
    // visibility can be tested and the first exit is returned.
    if (display == nullptr || !display->IsOnScreen(GetCellPosition(exit->m_TargetCell[0], exit->m_TargetCell[1]), size))
      return static_cast<KL3Block*>(exit);
  }
  return nullptr;
}

bool KL3WellUIFX::PlaceArrow(ui::UISprite& arrow, const math::Vec2& target) {
  const math::Vec2 centre(0.5f, 0.5f);
  math::Vec2 crossing;
  // A target inside the free box gives no crossing, so no arrow is drawn and the caller's shown
  // flag stays false.
  if (!CrossBox(centre, target, m_FreeMin, m_FreeMax, &crossing)) return false;
  math::Vec2 d = target - centre;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length <= 0.0f) return false;
  d = d / length;
  math::Vec2 size;
  arrow.GetSize(&size, 1.0f);
  arrow.m_Size = size;
  // Pulled back from the box's side toward the centre by half the picture's height, along the line
  // to the target.
  arrow.m_Position = crossing - d * (size.y * 0.5f);
  // The pictures point right: turned toward the target.
  arrow.m_Rotation = std::atan2(d.y, d.x) * kRadToDeg;
  arrow.RenderRotated();
  return true;
}

void KL3WellUIFX::RenderArrows(const math::Vec2& offset, float zoom) {
  // Cleared on each render, so HitTestArrows answers only for arrows drawn by the latest one.
  m_ExitArrowShown = m_PlayerArrowShown = false;
  if (m_Board != nullptr) {
    if (const KL3Block* exit = m_Board->FindOffscreenExit()) {
      const math::Vec2 cell = m_Board->m_Tiles.GetCellPosition(exit->m_TargetCell[0], exit->m_TargetCell[1]);
      const math::Vec2 size(m_Board->m_CellSize.x * static_cast<float>(exit->m_CellWidth),
                            m_Board->m_CellSize.y * static_cast<float>(exit->m_CellHeight));
      // Asked again because FindOffscreenExit skips the test when the board has no display.
      // IsOnScreen reads the board's own scroll and zoom while the placing uses the arguments, so
      // both must describe the same view.
      if (!IsOnScreen(cell, size)) m_ExitArrowShown = PlaceArrow(m_ExitArrow, (cell + size * 0.5f - offset) * zoom);
    }
    if (const KL3WalkerPlayer* hero = m_Board->GetPlayer()) {
      const math::Vec2 size = m_Board->m_CellSize * static_cast<float>(hero->m_CellsWide);
      // The hero's world position is the middle of the body, while IsOnScreen wants the corner.
      const math::Vec2 world = hero->GetWorldPosition() - size * 0.5f;
      if (!IsOnScreen(world, size)) m_PlayerArrowShown = PlaceArrow(m_PlayerArrow, (world + size * 0.5f - offset) * zoom);
    }
  }
  if (m_EffectMan) m_EffectMan->RenderBoardEffects(offset, zoom);
}

int32_t KL3WellUIFX::HitTestArrows(const math::Vec2& point) const {
  // The hero's arrow is tested first and wins where the two overlap.
  if (m_PlayerArrowShown && m_PlayerArrow.HitTest(point, true, 1.0f)) return kHitPlayerArrow;
  if (m_ExitArrowShown && m_ExitArrow.HitTest(point, true, 1.0f)) return kHitGoalArrow;
  return kHitNothing;
}

void KL3WellUIFX::TickArrows(float dt) {
  // The arrows turn half transparent only after a button has been held for the whole fade time.
  // Letting go restores them at once and refills the timer, so short presses do not add up.
  if (KL3Utils::IsAnyMouseButtonDown()) {
    m_ArrowFade.Step(dt);
    if (m_ArrowFade.HasElapsed()) {
      m_ArrowFade.m_Remaining = m_ArrowFade.m_Duration;
      m_ExitArrow.SetColor(kHalfTransparent);
      m_PlayerArrow.SetColor(kHalfTransparent);
    }
  } else {
    m_ArrowFade.m_Remaining = m_ArrowFade.m_Duration;
    m_ExitArrow.SetColor(kOpaque);
    m_PlayerArrow.SetColor(kOpaque);
  }
  m_ExitArrow.Tick(dt);
  m_PlayerArrow.Tick(dt);
}
