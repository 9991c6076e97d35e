// The in-level display's part of the menus beside the level: the shuffle
// notice and the backdrops drawn under the pause menu and the store.

#include "demos/bms/base/utils_above.h"
#include "demos/bms/level/pause_ui.h"
#include "demos/bms/level/shuffle_notice.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/ui/side_menu.h"

void KL3WellUIFX::ShowShuffleNotice() {
  if (m_ShuffleNotice) m_ShuffleNotice->Show();
}

void KL3WellUIFX::RenderMenuBackdrops() {
  if (m_SideMenu && m_SideMenu->GetStoreUI()) m_SideMenu->GetStoreUI()->Render();
  if (KL3Iap* iap = KL3Utils::GetIap()) iap->Render();
  if (m_PauseUI) m_PauseUI->RenderBackdrop();
}
