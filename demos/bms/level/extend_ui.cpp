/*
 * Offers the player a way on when the turns run out, by tying the popup's buttons to the store,
 * the board and the view-level mode. Show opens the popup, hooks up the buttons, fills in the
 * price and listens for purchases; every button then ends in Close. Buying only starts the
 * purchase here, and the turns arrive from elsewhere. PlayOnLogic is asked both for the price and
 * for the purchase, so the two stay in step.
 */
#include "demos/bms/level/extend_ui.h"

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/iap.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

// The offer Play on buys: extra turns, or turn bundles where the game sells those instead.
int32_t PlayOnLogic() {
  return KL3Utils::GetConstantInt(&KL3GameConstants::ENABLE_TURN_TOKENS) != 0 ? eIapLogic::TurnsBonus
                                                                             : eIapLogic::AddTurns;
}

}  // namespace

KL3ExtendUI::~KL3ExtendUI() {
  Close();
  // Dropping the connection keeps a later purchase from calling into a destroyed dialog.
  m_PurchaseConnection = nullptr;
}

// The manager is asked whether it still holds m_Popup before the queue is searched by name, so a
// queued show counts only while the stored popup is known to it.
bool KL3ExtendUI::IsShown() const {
  // A show still queued counts: the level must not be lost meanwhile.
  return KL3Utils::IsPopupShown(m_Popup, false) ||
         (m_Popup && gameflow::UIPopupManager::Instance().Contains(m_Popup) &&
          gameflow::UIPopupManager::Instance().IsShowQueued(kPopupName));
}

void KL3ExtendUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // View-level mode ends even if no popup came back, because this runs before the null test.
  if (m_Display) m_Display->LeaveViewLevelMode();
  if (!m_Popup) return;
  using Handler = ui::UIWidget::EventHandler;
  m_Popup->SetEventHandler("PlayOn_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ExtendUI::OnPlayOn));
  m_Popup->SetEventHandler("EndLevel_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ExtendUI::OnEndLevel));
  m_Popup->SetEventHandler("ResumeLevel_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ExtendUI::OnResume));
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3ExtendUI::OnResume));

  // The price shown is the price of what Play on buys.
  if (ui::UIWidget* text = m_Popup->GetWidget("play_more_text")) {
    const KL3IapInfo* offer = KL3Utils::FindSinglePurchaseIap(PlayOnLogic());
    // Without an offer the line is still set, with an empty price.
    const std::u16string line =
        lang::StrMan::Instance().FormatParam("play_more_txt", offer ? offer->m_LocalizedPrice : std::string());
    text->SetTextW(line);
  }
  if (auto* head = dynamic_cast<ui::UIVideoWidget*>(m_Popup->m_Root ? m_Popup->m_Root->FindVideoWidget("head") : nullptr)) {
    head->SetVideo(KL3Save::SecondHeroChosen() ? "char1_head_cry" : "char2_head_cry");
    head->Restart();
  }
  if (KL3Iap* iap = KL3Utils::GetIap())
    m_PurchaseConnection = iap->PurchaseSucceeded.Connect({this, &KL3ExtendUI::OnPurchaseCompleted});
}

void KL3ExtendUI::Close() { KL3Utils::ClosePopup(m_Popup); }

void KL3ExtendUI::OnPlayOn(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  KL3IapInfo* offer = KL3Utils::FindSinglePurchaseIap(PlayOnLogic());
  // The purchase manager adds the turns once the purchase succeeds.
  if (KL3Iap* iap = KL3Utils::GetIap(); iap && offer) {
    KL3_LOG(MSG_COMMENT, "Play on buys ", offer->m_ProductID);
    iap->BuyOffer(offer);
  }
  // Closes without waiting for the outcome of the purchase. OnPurchaseCompleted may therefore call
  // Close again on a dialog that is already closed.
  Close();
}

void KL3ExtendUI::OnEndLevel(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  Close();
  // Lose comes last, after the dialog has been told to close, so the board handles the defeat
  // without it in the way.
  if (m_Display && m_Display->m_Board) m_Display->m_Board->Lose();
}

void KL3ExtendUI::OnResume(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (m_Display) m_Display->EnterViewLevelMode();
  Close();
}

void KL3ExtendUI::OnPurchaseCompleted(KL3IapInfo* offer) {
  if (!offer || offer->m_Logic != eIapLogic::AddTurns) return;
  KL3_LOG(MSG_COMMENT, "Turns bought: play goes on");
  Close();
}
