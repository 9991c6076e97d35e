#pragma once
// The registered popups and the queue of popup requests. The game-flow work
// fills it in; until then no popup is registered.

#include <string>

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIPopup;

class UIPopupManager {
 public:
  static UIPopupManager& Instance() {
    static UIPopupManager s_Manager;
    return s_Manager;
  }

  UIPopup* FindPopup(const std::string& /*name*/, bool /*moveToTop*/, bool /*registerWhenMissing*/) {
    return nullptr;
  }
  bool IsAnyPopupShown() const { return false; }
  // A popup takes the keys while one is active; Escape and the bound
  // confirm key then never reach the screen below it.
  bool IsPopupActive() const { return m_ActivePopups > 0; }
  bool IsConfirmKeyBound() const { return m_ConfirmKeyBound; }
  void Tick(float /*dt*/) {}
  // What the popups draw over the screen; nothing until they show.
  void RenderOverlays() {}
  // Opens the prompt popup with these text keys and no delegate; there is no
  // prompt popup to open yet.
  void StartPrompt(const std::string& /*titleKey*/, const std::string& /*messageKey*/,
                   const std::string& /*buttonKey*/, bool /*modal*/, bool /*queued*/) {}
  // Shows the popup of that name; false when none is registered.
  bool ShowPopup(const std::string& /*name*/) { return false; }
  // Deletes every popup and every queued request.
  void DeleteAll() {}
  // The full-screen backdrop shown behind popups, which the UI manager never
  // scales to the screen; none until popups show one.
  bool IsBackgroundPanel(const ui::UIWidget* widget) const { return widget && widget == m_BackgroundPanel; }

  ui::UIWidget* m_BackgroundPanel = nullptr;
  // Kept by the popups as they open and close.
  int m_ActivePopups = 0;
  bool m_ConfirmKeyBound = false;

 private:
  UIPopupManager() = default;
};

}  // namespace gameflow
