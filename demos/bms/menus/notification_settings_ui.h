#pragma once
// The screen "notification_settings": five check boxes, "notif_01_checkbox"
// to "notif_05_checkbox", each showing and setting one of the current
// profile's notification flags 0 to 4. A box the layout lacks stays unbound.

#include <array>
#include <cstdint>

#include "demos/bms/ui/ui_base.h"

namespace ui {
class UICheckBox;
class UIWidget;
}  // namespace ui

class KL3NotificationSettingsUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "notification_settings";
  static constexpr int32_t kBoxes = 5;

  KL3NotificationSettingsUI() = default;
  // Closes the popup.
  ~KL3NotificationSettingsUI() override;

  // False when the popup cannot be shown.
  bool Show();
  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  ui::UICheckBox* GetBox(int32_t index) const { return index >= 0 && index < kBoxes ? m_Boxes[index] : nullptr; }

 private:
  void OnToggled(int32_t event, ui::UIWidget* sender);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  std::array<ui::UICheckBox*, kBoxes> m_Boxes{};
};
