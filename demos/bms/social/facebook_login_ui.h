#pragma once
// The social network's login popup and the game-services login screen. Connect
// either says there is no connection or allows the network on the profile and
// waits for the server object's login result; without a server object the
// popup never shows. The game-services screen is only created and deleted.

#include <cstdint>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/social/server.h"
#include "demos/bms/ui/ui_base.h"

class KL3FacebookLoginUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "fb_interstitial";

  KL3FacebookLoginUI() = default;
  ~KL3FacebookLoginUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }

  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  bool IsShown() const;
  void OnConnect(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void OnLoginFinished(bool success, eKL3SocialLoginProtocol::Val protocol);

  bool IsLoginPending() const { return m_LoginPending; }
  bool IsConnected() const { return m_LoginConnection.Get() != nullptr; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_ConnectButton = nullptr;
  bool m_LoginPending = false;
  KL3DelegateList2<bool, eKL3SocialLoginProtocol::Val>::Connection m_LoginConnection;
};

class KL3GpgsLoginUI : public KL3UIBase {
 public:
  gameflow::UIPopup* GetPopup() override { return m_Popup; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;
  ui::UIWidget* m_Button = nullptr;
  KL3DelegateList1<bool>::Connection m_Connection;
};
