/*
 * Forwards the board's requests for a display or a level logic to the installed port; without one
 * both come back null and a line is logged, so callers must be ready for null.
 */
#include "demos/bms/board/screens_port.h"

#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_logic.h"

std::unique_ptr<KL3WellDisplay> KL3WellScreensPort::MakeDisplay(KL3Well* /*board*/) {
  LogMissing("make the board's display");
  return nullptr;
}

std::unique_ptr<KL3WellDisplay> KL3WellDisplay::Create(KL3Well* board) {
  return KL3WellScreensPort::Get()->MakeDisplay(board);
}

bool KL3WellDisplay::IsDialogOpen() { return gameflow::UIPopupManager::Instance().IsPopupActive(true, nullptr, false); }

KL3WellLogic* KL3WellLogic::CreateFromName(const std::string& name, KL3Well* board) {
  return KL3WellScreensPort::Get()->MakeLogic(name, board);
}
