#pragma once
// The screen on which the player writes to a friend: the friend list is
// fetched on every opening to fill the recipient drop-down, and the written
// body goes to the social server's mailbox.

#include <cstdint>
#include <string>

#include "engine/web/social_listener.h"
#include "engine/web/social_server.h"
#include "engine/web/web_ui_popup.h"

namespace web {

inline constexpr const char* kSendMessagePopup = "send_message";

class SendMessageUI : public WEBUIPopup {
 public:
  explicit SendMessageUI(std::string name) : WEBUIPopup(std::move(name)) {}
  ~SendMessageUI() override = default;

  // Opens the screen with that friend to be chosen once the list arrives.
  static SendMessageUI* ShowForRecipient(const std::string& name);

  void Init() override;
  void OnShow() override;
  virtual void Send();

  std::string m_Recipient;

 private:
  void OnSendClicked(int32_t, ui::UIWidget*) { Send(); }
  static void OnFriends(SocialServer::ServerNotification* note, int32_t id, void* self);
  static void OnSent(SocialServer::ServerNotification* note, int32_t id, void* self);
  void FillRecipients(const SocialServer& server);

  // The friend list and the send result it waits for.
  SocialListener m_Listener;
};

}  // namespace web
