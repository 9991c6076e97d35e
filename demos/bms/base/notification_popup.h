#pragma once
// The popup showing one notification, as the notification manager drives it;
// the screen (ui/notification_ui.h) implements it and the utilities make one,
// so the manager needs no screen header.

#include <cstdint>

namespace gameflow {
class UIPopup;
}
struct KL3NotificationDesc;

class KL3NotificationPopup {
 public:
  // Deleting one closes its popup.
  virtual ~KL3NotificationPopup() = default;
  virtual void Show(const KL3NotificationDesc& desc) = 0;
  virtual int32_t GetKind() const = 0;
  virtual gameflow::UIPopup* GetPopup() const = 0;
};
