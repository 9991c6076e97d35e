/*
 * Lets the player pick a friend and send that friend a text. OnShow empties the fields and asks
 * the server for the list, OnFriends fills the drop-down from it, and Send turns the selected
 * index back into a user id. That last step needs the drop-down and the server's list to keep the
 * same order. Both answers arrive through m_Listener, and each callback stops listening before it
 * does anything else.
 */
#include "engine/web/send_message_ui.h"

#include "engine/gameflow/ui_popup.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/util/utf8.h"

namespace web {

namespace {

ui::UIDropDown* FindRecipients(ui::UIWidget* root) {
  // A null root and a widget of another type both give null, which the callers test for.
  return root ? dynamic_cast<ui::UIDropDown*>(root->FindDropDown("message_receiver")) : nullptr;
}

SocialServer* LoggedInServer() {
  SocialServer* server = SocialServer::GetInstance();
  return server != nullptr && server->IsLoggedIn() ? server : nullptr;
}

}  // namespace

SendMessageUI* SendMessageUI::ShowForRecipient(const std::string& name) {
  auto* popup = dynamic_cast<SendMessageUI*>(PopupManager::Instance().ShowPopup(kSendMessagePopup));
  // Set after OnShow, so it is the friend chosen when the list arrives.
  if (popup) popup->m_Recipient = name;
  return popup;
}

void SendMessageUI::Init() {
  WEBUIPopup::Init();
  if (m_Popup) {
    m_Popup->SetEventHandler("send_txt", ui::eWidgetEvent::LmbRelease,
                             ui::UIWidget::EventHandler(this, &SendMessageUI::OnSendClicked));
  }
}

void SendMessageUI::OnShow() {
  if (m_Root) {
    for (const char* name : {"message_body", "message_subject"}) {
      if (ui::UIWidget* field = m_Root->FindChild(name)) field->SetTextW(std::u16string());
    }
  }
  SocialServer* server = LoggedInServer();
  if (!server) {
    ShowPrompt("feature_needs_internet_txt");
    return;
  }
  SetStatus("downloading_friends_txt");
  // Listening starts before the request goes out, so an answer delivered during GetFriends itself
  // still reaches OnFriends.
  m_Listener.Listen(*server, SocialServer::REQUEST_LIST_FRIENDS, &SendMessageUI::OnFriends, this);
  server->GetFriends();
}

void SendMessageUI::OnFriends(SocialServer::ServerNotification* note, int32_t, void* self) {
  auto* screen = static_cast<SendMessageUI*>(self);
  screen->m_Listener.Stop(SocialServer::REQUEST_LIST_FRIENDS);
  screen->HideStatus();
  if (!note->success) {
    ShowPrompt("error_downloading_friends_txt");
    return;
  }
  if (const SocialServer* server = SocialServer::GetInstance()) screen->FillRecipients(*server);
}

void SendMessageUI::FillRecipients(const SocialServer& server) {
  ui::UIDropDown* recipients = FindRecipients(m_Root);
  if (!recipients) return;
  // Entries of an earlier opening are dropped first; otherwise entry i would no longer be friend
  // i, and Send relies on that.
  recipients->m_Entries.clear();
  for (const auto& record : server.GetFriendList()) {
    recipients->AddItem(record->m_Name);
    // Players' names are shown as they are, never looked up as text keys.
    recipients->m_Entries.back()->m_Localize = false;
    recipients->m_Entries.back()->RefreshText();
  }
  // Adding selects the first entry; only the recipient, when listed, is chosen.
  recipients->m_SelectedIndex = -1;
  recipients->SetTextW(std::u16string());
  recipients->SelectByText(m_Recipient);
}

void SendMessageUI::Send() {
  ui::UIWidget* bodyField = m_Root ? m_Root->FindChild("message_body") : nullptr;
  const std::string body = bodyField ? bodyField->GetSourceText() : std::string();
  if (body.empty()) {
    ShowPrompt("please_enter_message_txt");
    return;
  }
  const SocialServer* current = SocialServer::GetInstance();
  const ui::UIDropDown* recipients = FindRecipients(m_Root);
  const int32_t index = recipients ? recipients->m_SelectedIndex : -1;
  // The list is read afresh and may have changed since the drop-down was filled, so the index is
  // checked against its present size: with 3 friends, index 3 is refused.
  if (index < 0 || current == nullptr || static_cast<size_t>(index) >= current->GetFriendList().size()) {
    ShowPrompt("please_select_friend_txt");
    return;
  }
  // The friend is addressed by user id; the name serves for display and for the first selection
  // only.
  const std::string to = std::to_string(current->GetFriendList()[static_cast<size_t>(index)]->m_UserId);
  SocialServer* server = LoggedInServer();
  if (!server) {
    ShowPrompt("send_message_internet_needed_txt");
    Close();
    return;
  }
  SetStatus("sending_message_txt");
  m_Listener.Listen(*server, SocialServer::REQUEST_SEND_MESSAGE, &SendMessageUI::OnSent, this);
  server->SendMessage(to, body, std::string(), -1);
}

void SendMessageUI::OnSent(SocialServer::ServerNotification* note, int32_t, void* self) {
  auto* screen = static_cast<SendMessageUI*>(self);
  screen->m_Listener.Stop(SocialServer::REQUEST_SEND_MESSAGE);
  screen->HideStatus();
  ShowPrompt(note->success ? "message_send_success_txt" : "message_send_error_txt");
  // The screen closes after a failed send as well as after a successful one.
  screen->Close();
}

}  // namespace web
