/*
 * Opens the notification popup, fills its widgets from a descriptor and closes it again when the
 * object is destroyed, so the popup's time on screen is tied to this object's lifetime.
 */
#include "demos/bms/ui/notification_ui.h"

#include <string>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"

namespace {

// The given text, else the key's text; nothing for neither.
std::u16string TextOf(const std::u16string& text, const std::string& key) {
  // Ready-made text wins over a key, and a key the string table lacks is shown as it stands.
  if (!text.empty()) return text;
  if (key.empty()) return {};
  return lang::StrMan::Instance().GetTextOr(key, key);
}

}  // namespace

KL3NotificationUI::~KL3NotificationUI() { KL3Utils::ClosePopup(m_Popup); }

void KL3NotificationUI::Show(const KL3NotificationDesc& desc) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Stored before the null check, so GetKind reports the requested kind even when no popup came
  // up.
  m_Kind = desc.m_Kind;
  if (!m_Popup) return;
  m_Popup->m_BlockInput = false;
  if (ui::UIWidget* icon = m_Popup->GetWidget("icon")) {
    icon->SetVisible(!desc.m_Icon.empty());
    if (!desc.m_Icon.empty()) KL3Utils::SetAllStateImages(icon, desc.m_Icon);
  }
  if (ui::UIWidget* header = m_Popup->GetWidget("header")) header->SetTextW(TextOf(desc.m_HeaderText, desc.m_HeaderKey));
  if (ui::UIWidget* body = m_Popup->GetWidget("body")) body->SetTextW(TextOf(desc.m_BodyText, desc.m_BodyKey));
}
