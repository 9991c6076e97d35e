#pragma once
// The about screen the settings open while the branding enables links: the
// game's version and four buttons that open the localised video, privacy,
// terms and other-games addresses, leaving the popup open.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

class KL3AboutUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "about";
  static constexpr int32_t kVersionMajor = 1;
  static constexpr int32_t kVersionMinor = 1;

  KL3AboutUI() = default;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  bool IsShown() const;
  void OnVideo(int32_t, ui::UIWidget*);
  void OnPolicy(int32_t, ui::UIWidget*);
  void OnTerms(int32_t, ui::UIWidget*);
  void OnOtherGames(int32_t, ui::UIWidget*);

 private:
  // The popup's button of that name bound to the action; null without it.
  ui::UIWidget* Bind(const char* name, void (KL3AboutUI::*action)(int32_t, ui::UIWidget*));

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_VideoButton = nullptr;
  ui::UIWidget* m_PolicyButton = nullptr;
  ui::UIWidget* m_TermsButton = nullptr;
};
