/*
 * Turns a drag into a previewed route and, on release, an order to walk the hero to one cell.
 * Start drops the hero's current path, Move searches a route into the preview path, and
 * RenderOverlay repeats that search whenever it draws. End hands the board only the target cell,
 * so the preview itself is never walked.
 */
#include "demos/bms/walkers/brush_drag_player.h"

#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/walkers/player.h"
#include "engine/input/mouse.h"

KL3BrushDragPlayer::KL3BrushDragPlayer(KL3Well* well, KL3WalkerPlayer* player, int32_t pointerId)
    : wx::WXGameBrush(well, pointerId), m_Board(well), m_Player(player) {
  if (m_Board != nullptr)
    if (KL3Graph* graph = m_Board->GetGraph(0)) m_Preview = graph->CreatePath();
}

KL3BrushDragPlayer::~KL3BrushDragPlayer() {
  // The graph made this path, so the path goes back to its graph instead of being deleted here.
  if (m_Preview != nullptr)
    if (KL3Graph* graph = m_Preview->GetGraph()) graph->DestroyPath(m_Preview);
}

void KL3BrushDragPlayer::Start(const math::Vec2& position) {
  if (m_Player == nullptr || m_Board == nullptr || !KL3Utils::IsSetPathUnlocked()) {
    // A null hero marks the refused drag: Move then returns at once and End sends nobody.
    m_Player = nullptr;
    SetDone();
    return;
  }
  m_Target = m_Board->m_Tiles.GetTileAtPos(position);
  m_Player->ResetPath();
}

void KL3BrushDragPlayer::Move(const math::Vec2& position) {
  if (m_Player == nullptr || m_Preview == nullptr) return;
  m_Target = m_Board->m_Tiles.GetTileAtPos(position);
  m_Preview->FindPath(m_Player->GetTile(), m_Target, true);
}

void KL3BrushDragPlayer::End(const math::Vec2& /*position*/) {
  if (m_Player != nullptr && m_Target != nullptr) m_Board->MovePlayerTo(m_Target->m_X, m_Target->m_Y);
  SetDone();
}

void KL3BrushDragPlayer::RenderOverlay(const math::Vec2& camera, float zoom) {
  if (m_Board == nullptr || zoom <= 0.0f) return;
  // Screen to world: at zoom 2 a pointer at 300 lies 150 past the scroll offset. Searching here
  // keeps the route current when the hero or the view moves under a still pointer.
  Move(input::Mouse::Instance().GetPosition(0) * (1.0f / zoom) + m_Board->GetScrollOffset());
  if (m_Preview != nullptr) m_Preview->Draw(camera, zoom, kPreviewColour, true, 0.0f);
}
