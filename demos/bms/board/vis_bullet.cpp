/*
 * Carries a projectile over the board one cell step at a time and strikes the cells it enters.
 * Tick runs the trail and step timers; when a step ends it moves the cell, then either finishes
 * the flight or calls HitCell. Drawing and trail both take their place from GetWorldPosition,
 * which reads the same step timer, so they stay together between cells.
 */
#include "demos/bms/board/vis_bullet.h"

#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/num/hash.h"
#include "engine/wx/wx_vfx.h"

namespace {

constexpr int32_t kTrailCount = 2;
constexpr int32_t kCoverBurst = 4;
constexpr int32_t kLayerBurst = 5;

}  // namespace

KL3VisBullet::KL3VisBullet(wx::WXWell* well, int32_t stepX, int32_t stepY)
    : WXVisBase(well), m_StepX(stepX), m_StepY(stepY) {
  m_TypeName = kKindName;
  m_TypeHash = static_cast<int32_t>(num::HashString(kKindName, true));
}

void KL3VisBullet::SetData(const std::string& data) {
  WXVisBase::SetData(data);
  PlayWalkAnimation();
}

void KL3VisBullet::PlayWalkAnimation() { m_Sprite.SetImage("firefx"); }

// The stored cell is the one being left until the step ends. At progress 0.25 the result lies a
// quarter of the way to the next cell.
math::Vec2 KL3VisBullet::GetWorldPosition() const {
  if (m_Well == nullptr) return math::Vec2(0.0f, 0.0f);
  const math::Vec2 from = m_Well->GetCellPosition(m_X, m_Y);
  const math::Vec2 to = m_Well->GetCellPosition(m_X + m_StepX, m_Y + m_StepY);
  return from + (to - from) * m_StepTimer.GetProgress();
}

void KL3VisBullet::Tick(float dt) {
  m_TrailTimer.m_Remaining -= dt;
  if (m_TrailTimer.m_Remaining < 0.0f) {
    if (m_Well != nullptr && m_Well->m_VFX != nullptr)
      m_Well->m_VFX->PlayParticlesAt("cannon_trail", GetWorldPosition() + m_Well->m_CellSize * 0.5f, kTrailCount);
    m_TrailTimer.m_Remaining = m_TrailTimer.m_Duration;
  }
  WXVisBase::Tick(dt);
  m_Sprite.Tick(dt);
  m_StepTimer.m_Remaining -= dt;
  if (m_StepTimer.m_Remaining >= 0.0f) return;

  // Restarting at the full duration drops any overshoot, so a long tick advances one cell at most
  // and no cell is passed over.
  m_StepTimer.m_Remaining = m_StepTimer.m_Duration;
  m_X += m_StepX;
  m_Y += m_StepY;
  // Counted before the hit, so the cell reached by the last step is not struck: with 3 steps left,
  // two cells are hit and the third step ends the flight.
  if (--m_StepsLeft <= 0) {
    m_Finished = true;
    if (auto* board = dynamic_cast<KL3Well*>(m_Well)) board->QueueAutoFinishCheck(this);
    return;
  }
  HitCell();
}

void KL3VisBullet::HitCell() {
  auto* board = dynamic_cast<KL3Well*>(m_Well);
  if (board == nullptr) return;
  wx::WXVFX* vfx = board->m_VFX;
  if (KL3Tile* tile = board->m_Tiles.GetTile(m_X, m_Y)) {
    // One hit takes off one thing, covers before layers: an iced tile with two layers loses its
    // ice and keeps both layers.
    if (tile->HasIce()) {
      tile->SetIce(false);
      if (vfx != nullptr) vfx->PlayParticlesAtCell("ice_burst", m_X, m_Y, kCoverBurst);
    } else if (tile->HasOoze()) {
      tile->SetOoze(false);
      if (vfx != nullptr) vfx->PlayParticlesAtCell("ooze_burst", m_X, m_Y, kCoverBurst);
    } else if (tile->HasWeb()) {
      tile->SetWeb(false);
    } else if (tile->HasLayers()) {
      tile->RemoveLayer();
      if (vfx != nullptr) vfx->PlayParticlesAtCell("tile_burst", m_X, m_Y, kLayerBurst);
    }
  }
  // Checked whatever happened to the tile, so one hit can strip a cover and also kill a cannon or
  // rock.
  if (auto* block = dynamic_cast<KL3Block*>(board->GetBlock(m_X, m_Y)); block != nullptr && (block->IsCannon() || block->IsRock()))
    block->Kill();
  const wx::WXVisBase* player = board->m_Player;
  // The player is needed for the kind comparison below, which spares objects of the player's own
  // kind.
  if (player == nullptr) return;
  wx::WXVisBase* hit = board->FindObjectAt(m_X, m_Y);
  if (hit != nullptr && !hit->IsSameKind(*player))
    hit->Damage(KL3Utils::GetConstant(&KL3GameConstants::CANNON_DAMAGE));
}

void KL3VisBullet::Render(const math::Vec2& camera, float zoom) {
  if (m_Well == nullptr) return;
  math::Vec2 size;
  m_Sprite.GetSize(&size, zoom);
  // Step (0,1) gives 360 degrees, (1,0) gives 90, (0,-1) gives 180 and (-1,0) gives 270.
  const float angle = std::atan2(static_cast<float>(-m_StepX), static_cast<float>(-m_StepY)) * math::kRadToDeg + 180.0f;
  m_Sprite.Setup((GetWorldPosition() + m_Well->m_CellSize * 0.5f - camera) * zoom, size, angle, m_Sprite.m_Colour);
  m_Sprite.RenderRotated();
}
