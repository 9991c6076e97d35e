/*
 * Connects named web popups to the game's popup manager. PopupManager builds a WEBUIPopup by name
 * on first use, through a registered creator, and keeps it; Show then asks the game's manager for
 * the actual window and wires its widgets. The window may go away while the WEBUIPopup lives on,
 * so Show checks for that each time.
 */
#include "engine/web/web_ui_popup.h"

#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"
#include "engine/web/send_message_ui.h"

namespace web {

namespace {

gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }

template <typename T>
std::unique_ptr<WEBUIPopup> MakePopup(const std::string& name) {
  // Returns the base type, so that each instance fits the same Creator pointer.
  return std::make_unique<T>(name);
}

}  // namespace

void ShowPrompt(const std::string& textKey) {
  const lang::StrMan& texts = lang::StrMan::Instance();
  Popups().StartPrompt(std::u16string(), texts.GetTextOr(textKey, ""), texts.GetTextOr("OK_TXT", ""),
                       gameflow::UIPopupManager::Handler(), false, true, true);
}

bool WEBUIPopup::HoldsLivePopup() const {
  // The stored pointer is only compared, never followed, since the window behind it may be gone.
  return m_Popup != nullptr && Popups().FindPopup(m_Name, false, false) == m_Popup;
}

void WEBUIPopup::Show() {
  bool fresh = false;
  if (!HoldsLivePopup()) {
    m_Popup = Popups().AddPopup(m_Name, std::string());
    // The old root belonged to the former window; Init takes the new one.
    m_Root = nullptr;
    fresh = true;
  }
  Popups().ShowPopup(m_Name, 0, 0, false, false);
  // Only a new window needs its handlers set; OnShow runs on every showing.
  if (fresh) Init();
  OnShow();
}

void WEBUIPopup::Close() {
  OnHide();
  Popups().HidePopup(m_Name, 0, 0, false);
}

void WEBUIPopup::Init() {
  if (m_Popup) m_Root = m_Popup->m_Root;
  if (!m_Root) return;
  if (ui::UIWidget* close = m_Root->FindChild("close_btn")) {
    close->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &WEBUIPopup::OnCloseEvent));
  }
  // The address field is edited as it stands: no swear filter on it.
  if (ui::UIWidget* email = m_Root->FindChild("email")) email->m_Text.SetSwearFilter(false);
}

void WEBUIPopup::SetStatusW(const std::u16string& text) {
  // Without a root, before Init has found one, the status text is dropped.
  if (!m_Root) return;
  if (ui::UIWidget* status = m_Root->FindChild("connection_status")) status->SetTextW(text);
  if (ui::UIWidget* back = m_Root->FindChild("bg_connection_status")) back->SetVisible(true);
}

void WEBUIPopup::SetStatus(const std::string& utf8) { SetStatusW(util::Utf8ToWide(utf8)); }

void WEBUIPopup::HideStatus() {
  if (!m_Root) return;
  if (ui::UIWidget* back = m_Root->FindChild("bg_connection_status")) back->SetVisible(false);
}

PopupManager& PopupManager::Instance() {
  static PopupManager manager;
  return manager;
}

PopupManager::PopupManager() {
  RegisterPopup(kSendMessagePopup, &MakePopup<SendMessageUI>, false);
  RegisterPopup("", &MakePopup<WEBUIPopup>, false);
}

bool PopupManager::RegisterPopup(const std::string& name, Creator creator, bool replace) {
  // Without replace the first registration wins.
  if (!replace && m_Creators.count(name) != 0) return false;
  m_Creators[name] = creator;
  return true;
}

WEBUIPopup* PopupManager::GetPopup(const std::string& name) {
  // A popup already built is returned as it is, so replacing its creator later does not change it.
  if (auto made = m_Popups.find(name); made != m_Popups.end()) return made->second.get();
  const auto creator = m_Creators.find(name);
  if (creator == m_Creators.end() || creator->second == nullptr) return nullptr;
  std::unique_ptr<WEBUIPopup> popup = creator->second(name);
  if (!popup) return nullptr;
  // The map owns the popup; callers get a borrowed pointer.
  return (m_Popups[name] = std::move(popup)).get();
}

WEBUIPopup* PopupManager::ShowPopup(const std::string& name) {
  WEBUIPopup* popup = GetPopup(name);
  if (!popup) {
    KL3_LOG(MSG_ERROR, "Unregistered web popup: ", name);
    return nullptr;
  }
  popup->Show();
  return popup;
}

}  // namespace web
