#pragma once
// The reward prompt the level result screen opens: the popup "powerup_prompt"
// with the offer's icon and what the player receives. Closing it grants one
// item of the offer, once, and tells the result screen the reward was taken.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

struct KL3IapInfo;
namespace ui {
class UIWidget;
}

class KL3PowerupUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "powerup_prompt";

  KL3PowerupUI() = default;
  // A reward that was shown is never lost.
  ~KL3PowerupUI() override;

  // Keeps the offer (not owned) even when the popup cannot show.
  void Show(const KL3IapInfo* reward);
  // Grants one item of a reward not yet taken; a popup still sliding in stays open.
  void Close();

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }

  const KL3IapInfo* GetPendingReward() const { return m_Reward; }
  // Cleared when a prompt shows, set when one closes: whether the player took the reward.
  static bool IsPopupClosed() { return s_PopupClosed; }

 private:
  void OnOk(int32_t event, ui::UIWidget* sender);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  const KL3IapInfo* m_Reward = nullptr;
  static inline bool s_PopupClosed = true;
};
