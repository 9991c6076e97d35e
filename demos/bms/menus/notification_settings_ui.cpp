/*
 * Ties the popup's check boxes to the current profile's notification flags: Show finds the boxes
 * and fills them from the profile, and OnToggled writes a changed box straight back, with no
 * separate confirm step.
 */
#include "demos/bms/menus/notification_settings_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

KL3NotificationSettingsUI::~KL3NotificationSettingsUI() { KL3Utils::ClosePopup(m_Popup); }

bool KL3NotificationSettingsUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Emptied before the early return, so a failed Show leaves no pointers from an earlier popup.
  m_Boxes.fill(nullptr);
  if (!m_Popup || !m_Popup->m_Root) return false;
  const KL3Save* save = KL3Save::GetCurrent();
  for (int32_t i = 0; i < kBoxes; ++i) {
    ui::UIWidget* found = m_Popup->m_Root->FindCheckBox(util::Format("notif_%02i_checkbox", i + 1));
    if (!found) continue;
    auto* box = static_cast<ui::UICheckBox*>(found);
    m_Boxes[i] = box;
    box->SetEventHandler(ui::eWidgetEvent::LmbRelease,
                         ui::UIWidget::EventHandler(this, &KL3NotificationSettingsUI::OnToggled));
    // Without a profile each box shows unchecked.
    box->SetChecked(save && save->GetLocalNotification(i));
  }
  return true;
}

void KL3NotificationSettingsUI::OnToggled(int32_t /*event*/, ui::UIWidget* sender) {
  KL3Save* save = KL3Save::GetCurrent();
  for (int32_t i = 0; i < kBoxes; ++i) {
    // The null test keeps a null sender from matching an unbound box, which the next line would
    // dereference.
    if (m_Boxes[i] == nullptr || m_Boxes[i] != sender) continue;
    if (save) save->SetLocalNotification(i, m_Boxes[i]->IsChecked());
    return;
  }
}
