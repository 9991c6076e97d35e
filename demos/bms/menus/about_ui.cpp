/*
 * Shows the about popup and ties its buttons to their actions. Show has to obtain the popup before
 * it calls Bind, which looks the buttons up in it. The link handlers pass straight on to KL3Utils,
 * and Close alone ends the popup.
 */
#include "demos/bms/menus/about_ui.h"

#include "demos/bms/base/utils.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"

void KL3AboutUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  Bind("closebutton", &KL3AboutUI::Close);
  m_VideoButton = Bind("Video", &KL3AboutUI::OnVideo);
  m_PolicyButton = Bind("POLICY", &KL3AboutUI::OnPolicy);
  m_TermsButton = Bind("TERMS", &KL3AboutUI::OnTerms);
  if (ui::UIWidget* version = m_Popup->GetWidget("VersionNumber")) {
    // The minor number is padded to two digits, so 1 and 1 read "Version 1.01".
    version->SetTextF("Version %i.%02i", kVersionMajor, kVersionMinor);
  }
  Bind("OTHER_VENDREL_GAMES", &KL3AboutUI::OnOtherGames);
}

ui::UIWidget* KL3AboutUI::Bind(const char* name, void (KL3AboutUI::*action)(int32_t, ui::UIWidget*)) {
  ui::UIWidget* button = m_Popup ? m_Popup->GetWidget(name) : nullptr;
  // A button the layout lacks is skipped without an error, and the others still work.
  if (button) button->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, action));
  return button;
}

void KL3AboutUI::Close(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

bool KL3AboutUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

// Opening a link leaves the popup open.
void KL3AboutUI::OnVideo(int32_t, ui::UIWidget*) { KL3Utils::OpenVideoLink(); }
void KL3AboutUI::OnPolicy(int32_t, ui::UIWidget*) { KL3Utils::OpenPrivacyLink(); }
void KL3AboutUI::OnTerms(int32_t, ui::UIWidget*) { KL3Utils::OpenTermsLink(); }
void KL3AboutUI::OnOtherGames(int32_t, ui::UIWidget*) { KL3Utils::OpenVendrelPcLink(); }
