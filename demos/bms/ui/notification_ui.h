#pragma once
// One in-game notification on screen: the popup "notification" with its
// icon, header and body. The popup leaves the input to the screen below.

#include <cstdint>

#include "demos/bms/base/notification_popup.h"

namespace gameflow {
class UIPopup;
}
struct KL3NotificationDesc;

class KL3NotificationUI : public KL3NotificationPopup {
 public:
  static constexpr const char* kPopupName = "notification";

  KL3NotificationUI() = default;
  // Closes the popup.
  ~KL3NotificationUI() override;
  KL3NotificationUI(const KL3NotificationUI&) = delete;
  KL3NotificationUI& operator=(const KL3NotificationUI&) = delete;

  void Show(const KL3NotificationDesc& desc) override;

  int32_t GetKind() const override { return m_Kind; }
  gameflow::UIPopup* GetPopup() const override { return m_Popup; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  int32_t m_Kind = 36;
};
