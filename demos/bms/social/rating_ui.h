#pragma once
// The rating prompt: a rate button that opens the game's rating page and
// remembers on the profile that the player has rated, and a close button that
// leaves it for later.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

class KL3RatingUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "rating";

  KL3RatingUI() = default;
  ~KL3RatingUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override;

  // Shows the prompt.
  void Init();
  void OnRateClicked(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void OnCancelClicked(int32_t event = 0, ui::UIWidget* sender = nullptr);

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_RateButton = nullptr;
  ui::UIWidget* m_CloseButton = nullptr;
};

class KL3RatingHelper {
 public:
  // Never for a profile that has rated; otherwise when the prompt is due or
  // with force.
  static void ShowRating(bool force);
  // The same decision for a given screen (the application's above).
  static void ShowRating(bool force, KL3RatingUI* screen);
};
