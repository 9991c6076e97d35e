#pragma once
// The game links' side of every newly loaded panel: widgets that advertise
// other products are filled from the loaded links, or hidden while none are
// loaded. No links are loaded until the links catalogue exists.

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIGameLink {
 public:
  static UIGameLink& Instance();

  // Hides the widgets tagged "upsell" while no links are loaded.
  void ProcessPanel(ui::UIWidget* panel);

  bool m_LinksLoaded = false;

 private:
  UIGameLink() = default;
};

// Gives the UI manager the game flow's answers it needs while it loads panels:
// the popups' backdrop and the game links' processing of a new panel.
void InstallUIHooks();

}  // namespace gameflow
