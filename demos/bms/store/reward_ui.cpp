/*
 * Shows one offer in the reward popup and grants it on the way. ShowReward opens the popup,
 * applies the offer through the active purchase manager unless told it is already granted, then
 * fills the widgets. The popup's buttons and a click outside it end in Close, which tells the
 * closed list.
 */
#include "demos/bms/store/reward_ui.h"

#include <string>

#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"

std::string KL3RewardUI::DescriptionKey(const KL3IapInfo& offer, bool alreadyGranted) {
  const char* key = nullptr;
  switch (offer.m_Logic) {
    case eIapLogic::SpellCharge:
      key = "reward_spellrecharge_desc";
      break;
    case eIapLogic::WildTokens:
      key = "reward_wildtoken_desc";
      break;
    case eIapLogic::RowTokens:
      key = "reward_slashtoken_desc";
      break;
    case eIapLogic::BombTokens:
      key = "reward_bombtoken_desc";
      break;
    default:
      return offer.m_LocalizedDesc;
  }
  // An already granted SpellCharge gives "reward_spellrecharge_desc_02"; offers in the default
  // case keep their own key whatever the flag says.
  return alreadyGranted ? std::string(key) + "_02" : std::string(key);
}

void KL3RewardUI::ShowReward(KL3IapInfo* offer, bool alreadyGranted) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  m_Offer = offer;
  // Granted even when the popup cannot show: the reward is the player's either way.
  if (!alreadyGranted) {
    if (KL3Iap* iap = KL3Iap::Active()) iap->ApplyOffer(offer);
  }
  if (!m_Popup) return;
  using Handler = gameflow::UIPopupManager::Handler;
  for (const char* name : {"closebutton", "Continue_btn"}) {
    if (ui::UIWidget* button = m_Popup->GetWidget(name))
      button->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3RewardUI::OnCloseClicked));
  }
  // The buttons are wired before this return, so a popup shown without an offer can still be
  // closed.
  if (!offer) return;
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(KL3Utils::FindVideoWidget(m_Popup->m_Root, "image"))) {
    video->SetVideo(offer->m_Icon);
    video->Restart();
  }
  if (ui::UIWidget* title = m_Popup->GetWidget("RewardText")) title->SetText(offer->m_LocalizedTitle);
  if (ui::UIWidget* desc = m_Popup->GetWidget("RewardDesc")) desc->SetText(DescriptionKey(*offer, alreadyGranted));
}

void KL3RewardUI::OnCloseClicked(int32_t /*value*/, ui::UIWidget* /*widget*/) { Close(); }

void KL3RewardUI::Close() {
  KL3Utils::ClosePopup(m_Popup);
  // Listeners are told on each call, even if no popup was open.
  Closed.Invoke();
  // The in-level power-up bar reads the profile's counts as it draws, so tokens just received show at once.
}

bool KL3RewardUI::IsOpen() const {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (popups.IsShowQueued(kPopupName)) return true;
  // Contains is asked before the popup is touched, because m_Popup may point at one the manager no
  // longer holds.
  return m_Popup && popups.Contains(m_Popup) && m_Popup->IsOnScreen();
}
