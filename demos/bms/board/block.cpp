/*
 * Moves a piece around the board and keeps its hop, light and clear notices in step with that.
 * Fall chooses a cell and starts the move; Tick then raises the fall speed, lets the framework's
 * Tick advance the block, and starts the hop once the move has ended. TileAt links the block to
 * the floor, whose coverings decide whether it may fall or be selected. Loading this code also
 * registers the game's block kinds with the framework's factory, through a constant initialised at
 * start-up.
 */
#include "demos/bms/board/block.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block_cannon.h"
#include "demos/bms/board/block_light.h"
#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/block_portal.h"
#include "demos/bms/board/block_special.h"
#include "demos/bms/board/block_trigger.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_well.h"

namespace {

wx::WXBlock* CreateBlock(wx::WXWell* well, wx::WXBlockInfo* info) { return new KL3Block(well, info); }

// The game's tokens replace the framework's plain ones.
const bool kRegistered = [] {
  wx::WXBlock::RegisterBlockKind("token", &CreateBlock);
  KL3BlockSpecial::RegisterKinds();
  KL3BlockObstacle::RegisterKinds();
  KL3BlockEntrance::RegisterKinds();
  KL3BlockTrigger::RegisterKinds();
  KL3BlockLight::RegisterKinds();
  KL3BlockCannon::RegisterKinds();
  return true;
}();

// Scales a constant to a colour channel, dropping the fraction: 0.5 with scale 255 gives 127. The
// clamp comes before the cast because converting a negative float to an unsigned integer is
// undefined.
uint32_t ColourByte(KL3GameConstant KL3GameConstants::*constant, float scale) {
  return static_cast<uint32_t>(std::clamp(KL3Utils::GetConstant(constant) * scale, 0.0f, 255.0f));
}

// Another game's block on the board (tests place framework blocks too) is held only by being static.
bool BlockMayFall(const wx::WXBlock* block) {
  const auto* own = dynamic_cast<const KL3Block*>(block);
  return own != nullptr ? own->MayFall() : !block->m_IsStatic;
}

}  // namespace

// m_Board is the same board as m_Well seen as the game's type. The cast gives null for another
// type, so code that needs the game's tiles or effects checks m_Board first.
KL3Block::KL3Block(wx::WXWell* well, wx::WXBlockInfo* info)
    : WXBlock(well, info), m_Board(dynamic_cast<KL3Well*>(well)) {
  (void)kRegistered;
}

KL3Block::~KL3Block() = default;

bool KL3Block::Tick(float dt) {
  // A second call in the same frame only reports the state, so the clock, the hop and the fall
  // speed do not advance twice.
  if (m_TickedThisFrame) return m_Moving;
  m_Clock += dt;
  // A negative remaining time means no hop is running. Moving or dying cancels a hop midway and
  // puts the drawing offset back to zero.
  if (m_BounceTimer.m_Remaining < 0.0f || IsDyingOrDead() || m_Moving) {
    m_BounceTimer.m_Remaining = -1.0f;
    m_ExtraOffset.y = 0.0f;
  } else {
    m_BounceTimer.Step(dt);
    // f runs from 0 to 1 over the hop, and half a sine wave lifts the block and sets it down
    // again. With 0.075 of 0.15 seconds left, f is 0.5 and the offset is the full height, negative
    // because y grows downward.
    const float f = std::clamp(1.0f - m_BounceTimer.m_Remaining / m_BounceTimer.m_Duration, 0.0f, 1.0f);
    m_ExtraOffset.y = -kBounceHeight * std::sin(f * 3.14159f);
  }
  // The speed grows with the time spent moving and is cleared only by a tick that finds the block
  // at rest. A block that starts its next cell before that tick therefore keeps its speed.
  if (m_Moving)
    m_FallSpeed += dt * KL3Utils::GetConstant(&KL3GameConstants::BLOCK_FALL_SPEED);
  else
    m_FallSpeed = 0.0f;
  // Read before the framework's Tick, which may end the move; the change from moving to resting is
  // what starts the hop.
  const bool wasMoving = m_Moving;
  WXBlock::Tick(dt);
  if (wasMoving && !m_Moving) m_BounceTimer.m_Remaining = m_BounceTimer.m_Duration;
  return m_Moving;
}

const KL3Tile* KL3Block::TileAt(int32_t x, int32_t y) const {
  return m_Board != nullptr ? m_Board->m_Tiles.GetTile(x, y) : nullptr;
}

bool KL3Block::MayFall() const {
  if (m_IsStatic) return false;
  // A missing tile, or a board of another kind, holds nothing, so the block may fall there.
  const KL3Tile* tile = TileAt(m_Cell[0], m_Cell[1]);
  return tile == nullptr || !(tile->HasWeb() || tile->HasOoze() || tile->HasIce());
}

void KL3Block::Fall() {
  if (m_Well == nullptr || !m_Well->HasGrid() || m_Moving || !MayFall()) return;
  const int32_t x = m_Cell[0], y = m_Cell[1];
  // The whole width under the block must be free. A block two wide and one high at (3, 4) needs
  // cells 3 and 4 of row 5, and row 5 must exist.
  if (x >= 0 && x + m_CellWidth <= m_Well->GetWidth() && y >= 0 && y + m_CellHeight < m_Well->GetHeight() &&
      m_Well->IsRowSpanEmpty(x, x + m_CellWidth, y + m_CellHeight)) {
    MoveTo(x, y + 1);
    return;
  }
  // The left is tried only after the right has failed, so at most one slide starts.
  if (!TrySlide(x + 1, y + 1)) TrySlide(x - 1, y + 1);
}

// Moves a single-cell block diagonally into a free, unheld cell that has a floor. Larger blocks
// never slide. Unlike in MayFall, a missing tile refuses the move. A null answer from MoveTo
// counts as success.
bool KL3Block::TrySlide(int32_t column, int32_t row) {
  if (m_CellWidth != 1 || m_CellHeight != 1 || !m_Well->RectInside(column, row, 1, 1)) return false;
  if (m_Well->GetBlock(column, row) != nullptr || m_Well->IsCellHeld(column, row)) return false;
  const KL3Tile* tile = TileAt(column, row);
  if (tile == nullptr || tile->HasNoFloor() || SomethingFallsInto(column, row)) return false;
  return MoveTo(column, row) == nullptr;
}

// Keeps a slider from taking a cell that its own column is about to fill. For a slide from (2, 5)
// to (3, 6) it looks at (3, 5), then (3, 4), and so on up to row 0.
bool KL3Block::SomethingFallsInto(int32_t column, int32_t /*row*/) const {
  // From beside the slider upward: the first thing met in the column decides.
  for (int32_t y = m_Cell[1]; y >= 0; --y) {
    if (const wx::WXBlock* above = m_Well->GetBlock(column, y)) {
      // A held block also stops whatever is above it, so the slide may go ahead.
      if (!BlockMayFall(above)) return false;
      if (above->m_CellWidth == 1 && above->m_CellHeight == 1) return true;
      // A larger block drops only if the full span under its target cell is empty; the target is
      // used because the block may still be travelling.
      const int32_t tx = above->m_TargetCell[0], ty = above->m_TargetCell[1];
      return m_Well->IsRowSpanEmpty(tx, tx + above->m_CellWidth, ty + above->m_CellHeight);
    }
    const KL3Tile* tile = TileAt(column, y);
    // Passing this check also proves that m_Board is set, which the spawn query below relies on.
    if (tile == nullptr) return false;
    // New tokens drop in through a hole only where the cell under it is a spawn cell.
    if (tile->HasNoFloor()) return m_Board->IsSpawnCell(column, y + 1);
  }
  return false;
}

// Refuses while the block itself or its neighbour directly above or below is moving, since the
// column is still settling. Ice and ooze prevent selection; a web stops only the fall.
bool KL3Block::CanSelect() const {
  if (!m_CanSelect || IsDyingOrDead()) return false;
  const int32_t x = m_TargetCell[0], y = m_TargetCell[1];
  if (m_Well != nullptr && m_Well->HasGrid()) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      // In the top and bottom rows this asks for a row outside the grid, so GetBlock must accept
      // one.
      const wx::WXBlock* block = m_Well->GetBlock(x, y + dy);
      if (block != nullptr && block->m_Moving) return false;
    }
  }
  const KL3Tile* tile = TileAt(x, y);
  return tile == nullptr || !(tile->HasIce() || tile->HasOoze());
}

void KL3Block::OnCreated() {
  WXBlock::OnCreated();
  AttachLight(m_Board != nullptr ? m_Board->GetLightScene() : nullptr);
  // A static block that can be walked on switches off layer 0 of every floor tile under its
  // footprint; the other blocks leave the floor as it is.
  if (!m_IsStatic || !CanWalk() || m_Board == nullptr) return;
  for (int32_t j = m_Cell[1]; j < m_Cell[1] + m_CellHeight; ++j)
    for (int32_t i = m_Cell[0]; i < m_Cell[0] + m_CellWidth; ++i)
      if (KL3Tile* tile = m_Board->m_Tiles.GetTile(i, j)) tile->SetLayer(0, false);
}

void KL3Block::Release() {
  WXBlock::Release();
  ReleaseLight();
}

// Starts the animation at a random point, so that blocks made together do not animate in unison.
void KL3Block::RandomizeAnimationPhase() {
  if (m_Visual != nullptr) m_Visual->SetProgress(num::Random::Instance().RangeFloat(0.0f, 1.0f));
}

void KL3Block::RenderHighlight(const math::Vec2& offset, float zoom) {
  if (m_Well == nullptr) return;
  const math::Vec2 cell = m_Well->m_CellSize;
  // The box is inset by a tenth of a cell on each side, hence the size of 0.8 cells below.
  const math::Vec2 corner = m_Well->GetCellPosition(m_Cell[0], m_Cell[1]) + cell * 0.1f;
  const math::Vec2 a = (corner - offset) * zoom;
  dd::Manager::Instance().AddBox2D(a, a + cell * (0.8f * zoom), 0xFFFF0000u, true);
}

// Forgets the pointer after removing the light, so a repeated call does nothing.
void KL3Block::ReleaseLight() {
  if (m_Light == nullptr) return;
  if (m_Light->scene != nullptr) m_Light->scene->RemoveLight(m_Light);
  m_Light = nullptr;
}

// The far edges are exclusive: a block two wide at column 3 covers columns 3 and 4, not 5.
bool KL3Block::CoversCell(int32_t x, int32_t y) const {
  return m_Cell[0] <= x && x < m_Cell[0] + m_CellWidth && m_Cell[1] <= y && y < m_Cell[1] + m_CellHeight;
}

void KL3Block::RemoveAndKill() {
  if (m_Board != nullptr)
    if (KL3WellSFX* effects = m_Board->GetWellSFX()) effects->AddBlockRing(this);
  Kill();
}

void KL3Block::NotifyBlocksCleared(KL3MatchSet& clearSet) {
  // The clock moves only in Tick, so an equal value means this tick's notice was already given.
  // Both values start at 0, so a block that has never ticked is skipped too. The exact comparison
  // works because the stored value is a plain copy.
  if (m_Clock == m_LastNotifyClock) return;
  // Stored before the call, so a clear that leads back here does not notify the block again.
  m_LastNotifyClock = m_Clock;
  OnBlocksCleared(clearSet);
}

void KL3Block::AttachPortalLight(vfx::LightingScene* scene) {
  if (scene == nullptr) {
    // The scene that stops deletes its lights itself.
    m_Light = nullptr;
    return;
  }
  // Attaching the same scene again keeps the present light instead of adding a second one.
  if (m_Light != nullptr && m_Light->scene == scene) return;
  // These constants are already on the 0 to 255 scale, hence the factor of 1; ColorToArgb
  // multiplies its constants by 255.
  const uint32_t rgb = ColourByte(&KL3GameConstants::LIGHT_PORTAL_COLOR_RED, 1.0f) << 16 |
                       ColourByte(&KL3GameConstants::LIGHT_PORTAL_COLOR_GREEN, 1.0f) << 8 |
                       ColourByte(&KL3GameConstants::LIGHT_PORTAL_COLOR_BLUE, 1.0f);
  m_Light = scene->AddLight(kPortalLightImage, GetLightCentre(), PackAlpha(rgb, 0x80u), 0);
  if (m_Light == nullptr) return;
  const float scale = KL3Utils::GetConstant(&KL3GameConstants::LIGHT_PORTAL_SCALE);
  m_Light->scaleX = m_Light->scaleY = scale;
}

math::Vec2 KL3Block::GetLightCentre() const {
  const math::Vec2 cell = m_Well != nullptr ? m_Well->m_CellSize : wx::WXWell::DefaultCellSize();
  return GetScreenPosition() + math::Vec2(cell.x * 0.5f * static_cast<float>(m_CellWidth),
                                          cell.y * 0.5f * static_cast<float>(m_CellHeight));
}

void KL3Block::GetTargetPixelPosition(math::Vec2& out) const {
  // Without a board there is no cell to convert, so the block's own position is the answer.
  out = m_Well != nullptr ? m_Well->CellToScreen(m_TargetCell[0], m_TargetCell[1]) : m_Position;
}

int32_t KL3Block::ColorToArgb(uint32_t colour) {
  using C = KL3GameConstants;
  struct Channels {
    KL3GameConstant C::*r, C::*g, C::*b;
  };
  // The row number is the colour number, so the order of the rows must not change.
  static constexpr Channels kChannels[] = {
      {&C::BLUE_R, &C::BLUE_G, &C::BLUE_B},       {&C::GREEN_R, &C::GREEN_G, &C::GREEN_B},
      {&C::RED_R, &C::RED_G, &C::RED_B},          {&C::YELLOW_R, &C::YELLOW_G, &C::YELLOW_B},
      {&C::PURPLE_R, &C::PURPLE_G, &C::PURPLE_B},
  };
  // The parameter is unsigned, so a negative colour passed in becomes a huge number and ends here
  // too.
  if (colour >= std::size(kChannels)) return -1;
  const Channels& c = kChannels[colour];
  const uint32_t rgb = ColourByte(c.r, 255.0f) << 16 | ColourByte(c.g, 255.0f) << 8 | ColourByte(c.b, 255.0f);
  return static_cast<int32_t>(PackAlpha(rgb, 0xFFu));
}
