/*
 * Polls for the player at a fixed period and, once the player is in range, passes the plate's
 * colour to the board. m_Pressed latches the press, so the board is told once until ResetTrigger
 * opens the latch again. Apart from that, Tick strips the layer from the floor tile beneath.
 */
#include "demos/bms/board/block_trigger.h"

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vis_base.h"

void KL3BlockTrigger::RegisterKinds() { wx::WXBlock::RegisterBlockKind("trigger", &MakeKind<KL3BlockTrigger>); }

KL3BlockTrigger::KL3BlockTrigger(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  m_UpdateTimer.m_Duration = m_UpdateTimer.m_Remaining = kCheckPeriod;
}

void KL3BlockTrigger::UpdateVisual() {
  SetState(m_Pressed ? wx::eBlockState::Critical : wx::eBlockState::Idle);
  KL3Block::UpdateVisual();
}

bool KL3BlockTrigger::Tick(float dt) {
  // Tested on each tick, so a layer that returns to this tile is taken off again; the test for a
  // non-zero layer avoids needless SetLayer calls.
  if (KL3Well* board = GetBoard())
    if (KL3Tile* tile = board->m_Tiles.GetTile(m_Cell[0], m_Cell[1]); tile != nullptr && tile->m_Layer != 0)
      tile->SetLayer(0, false);
  return KL3Block::Tick(dt);
}

void KL3BlockTrigger::SetColor(uint32_t color) {
  // Larger values are clamped: 5 becomes 2.
  KL3Block::SetColor(color <= kLastColour ? color : kLastColour);
  UpdateVisual();
}

void KL3BlockTrigger::Update() {
  // Restarted ahead of the early return, so polling goes on while pressed and the plate can react
  // again after a reset.
  RestartTimer();
  const KL3Well* board = GetBoard();
  if (m_Pressed || board == nullptr || board->m_Player == nullptr) return;
  const int32_t range = KL3Utils::GetConstantInt(&KL3GameConstants::TRIGGER_RANGE);
  const wx::WXVisBase& player = *board->m_Player;
  // The range is a square with its edges included: with range 1, a plate at (4, 4) answers to
  // columns and rows 3 to 5.
  if (player.m_X >= m_Cell[0] - range && player.m_X <= m_Cell[0] + range && player.m_Y >= m_Cell[1] - range &&
      player.m_Y <= m_Cell[1] + range)
    Press();
}

void KL3BlockTrigger::Press() {
  if (m_Pressed) return;
  m_Pressed = true;
  wx::WXBlockSoundGuard::Instance().Play("lantern_press");
  UpdateVisual();
  if (KL3Well* board = GetBoard()) {
    board->TriggerWaters(static_cast<int32_t>(m_Color));
    board->LightUpColor(static_cast<int32_t>(m_Color));
  }
}

void KL3BlockTrigger::ResetTrigger() {
  // Waters and lanterns are not touched here, and a player still in range presses the plate again
  // at the next Update.
  m_Pressed = false;
  UpdateVisual();
}
