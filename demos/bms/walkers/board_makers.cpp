/*
 * Connects the enemies, bosses, hero brushes and spawner to the board through function pointers,
 * so the board can make them without including their headers. Installing stores the pointer that
 * registers the enemy and boss kinds without calling it, but registers the spawner's kinds at
 * once.
 */
#include "demos/bms/walkers/board_makers.h"

#include <cstdint>
#include <string>

#include "demos/bms/board/walker_makers.h"
#include "demos/bms/board/well.h"
#include "demos/bms/walkers/boss.h"
#include "demos/bms/walkers/brush_drag_player.h"
#include "demos/bms/walkers/brush_spell.h"
#include "demos/bms/walkers/enemy.h"
#include "demos/bms/walkers/player.h"
#include "demos/bms/walkers/spawner.h"

namespace {

void RegisterKinds() {
  KL3RegisterEnemyKinds();
  KL3RegisterBossKinds();
}

wx::WXGameBrush* MakeDragBrush(KL3Well* board, int32_t pointerId) {
  // The brush gets the player the board has at this moment; nothing here keeps or frees the new
  // brush.
  return new KL3BrushDragPlayer(board, board->GetPlayer(), pointerId);
}

wx::WXGameBrush* MakeSpellBrush(KL3Well* board, int32_t pointerId, const std::string& spellName) {
  return new KL3BrushSpell(board, board->GetPlayer(), pointerId, spellName);
}

}  // namespace

void KL3InstallBoardMakers() {
  KL3WalkerMakers& makers = KL3WalkerMakers::Installed();
  makers.m_RegisterKinds = &RegisterKinds;
  makers.m_DragBrush = &MakeDragBrush;
  makers.m_SpellBrush = &MakeSpellBrush;
  KL3Spawner::RegisterKinds();
}
