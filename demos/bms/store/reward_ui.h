#pragma once
// The reward screen: the popup "reward" with an offer's icon video, title
// and description. It grants the offer itself unless the caller already has,
// and tells its closed list every time it closes.

#include <string>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/ui/ui_base.h"

struct KL3IapInfo;
namespace ui {
class UIWidget;
}

class KL3RewardUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "reward";

  KL3RewardUI() = default;
  ~KL3RewardUI() override = default;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }

  void ShowReward(KL3IapInfo* offer, bool alreadyGranted);
  void Close();
  // Shown, or its show or hide still running.
  bool IsOpen() const;
  const KL3IapInfo* GetOffer() const { return m_Offer; }

  // The description key of an offer: the token and charge kinds have their
  // own, in a second form when the caller granted the reward itself.
  static std::string DescriptionKey(const KL3IapInfo& offer, bool alreadyGranted);

  KL3DelegateList0 Closed;

 private:
  void OnCloseClicked(int32_t value, ui::UIWidget* widget);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  KL3IapInfo* m_Offer = nullptr;         // not owned
};
