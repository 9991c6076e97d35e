#include "demos/bms/level/powerup_ui.h"

#include <string>

#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"

namespace {

// One item of the reward's kind; the other kinds are never offered here.
void GrantOne(int32_t logic) {
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  switch (logic) {
    case eIapLogic::SpellCharge:
      save->SetSpellCharges(save->GetSpellCharges() + 1);
      break;
    case eIapLogic::WildTokens:
      save->SetWildBundles(save->GetWildBundles() + 1);
      break;
    case eIapLogic::RowTokens:
      save->SetRowBundles(save->GetRowBundles() + 1);
      break;
    case eIapLogic::BombTokens:
      save->SetBombBundles(save->GetBombBundles() + 1);
      break;
    default:
      break;
  }
}

}  // namespace

KL3PowerupUI::~KL3PowerupUI() { Close(); }

void KL3PowerupUI::Show(const KL3IapInfo* reward) {
  s_PopupClosed = false;
  m_Reward = reward;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  // The result under the prompt holds the board; a press beside the prompt's
  // frame (which takes its own) reaches the result's buttons, also while the
  // prompt leaves, so Continue after OK is never lost.
  m_Popup->m_BlockInput = false;
  if (reward) {
    KL3Utils::SetAllStateImages(m_Popup->GetWidget("powerup_icon"), reward->m_Icon);
    if (ui::UIWidget* text = m_Popup->GetWidget("receive_powerup_txt"))
      text->SetTextW(lang::StrMan::Instance().GetEither("receive_powerup_" + std::to_string(reward->m_ID), ""));
  }
  m_Popup->SetEventHandler("ok_btn", ui::eWidgetEvent::LmbRelease,
                           gameflow::UIPopupManager::Handler(this, &KL3PowerupUI::OnOk));
}

void KL3PowerupUI::Close() {
  if (m_Reward) GrantOne(m_Reward->m_Logic);
  m_Reward = nullptr;
  s_PopupClosed = true;
  if (!m_Popup) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (KL3Utils::IsPopupBusy(m_Popup) || (m_Popup->m_Root && popups.IsShowQueued(m_Popup->m_Root->GetName()))) return;
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
}

void KL3PowerupUI::OnOk(int32_t, ui::UIWidget*) { Close(); }
