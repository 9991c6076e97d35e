/*
 * Shows the login popup and follows an attempt from the Connect click to the server's
 * LoginFinished event. Show opens the popup and subscribes; OnConnect only allows the network on
 * the save and marks the attempt pending; OnLoginFinished clears the mark and reports the result.
 * Close drops the subscription, so Show must run again before another result is heard.
 */
#include "demos/bms/social/facebook_login_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/settings_helpers.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

}  // namespace

KL3FacebookLoginUI::~KL3FacebookLoginUI() { m_LoginConnection = nullptr; }

void KL3FacebookLoginUI::Show() {
  KL3Server* server = KL3Utils::GetServer();
  // Without the game's server there is no one to log in to: the player is told, as a connect offline is.
  if (!server) {
    KL3Settings::ShowMessage("Facebook", "NO_INTERNET_ACCESS", "OK_TXT");
    return;
  }
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Without a popup nothing is subscribed either, so no result is reported for a screen the player
  // never saw.
  if (!m_Popup) return;
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3FacebookLoginUI::Close));
  m_ConnectButton = m_Popup->GetWidget("ConnectBtn");
  if (m_ConnectButton) {
    m_ConnectButton->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3FacebookLoginUI::OnConnect));
  }
  // Connecting again hands back the connection already held.
  m_LoginConnection = server->LoginFinished.Connect(
      util::Delegate<void(bool, eKL3SocialLoginProtocol::Val)>(this, &KL3FacebookLoginUI::OnLoginFinished));
}

void KL3FacebookLoginUI::Close(int32_t, ui::UIWidget*) {
  KL3Utils::ClosePopup(m_Popup);
  // A result that arrives after closing is nobody's.
  m_LoginConnection = nullptr;
}

bool KL3FacebookLoginUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3FacebookLoginUI::OnConnect(int32_t, ui::UIWidget*) {
  if (!KL3Utils::IsOnline()) {
    KL3Settings::ShowMessage("Facebook", "NO_INTERNET_ACCESS", "OK_TXT");
    return;
  }
  // Further clicks are ignored until OnLoginFinished clears the flag, so the save is told once per
  // attempt.
  if (m_LoginPending) return;
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetAllowFacebook(true, 1);
  m_LoginPending = true;
}

void KL3FacebookLoginUI::OnLoginFinished(bool success, eKL3SocialLoginProtocol::Val) {
  KL3_LOG(MSG_COMMENT, "[FB] Login finished: ", success ? "success" : "failure");
  m_LoginPending = false;
  if (success) {
    KL3Settings::ShowMessage("Facebook", "FB_LOGIN_SUCCESS", "OK_TXT");
    Close();
    return;
  }
  // After a failure the popup and the subscription stay, so the player can press Connect again.
  KL3Settings::ShowMessage("Facebook", "FB_LOGIN_FAIL", "OK_TXT");
}
