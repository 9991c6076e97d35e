#pragma once
// The engine's settings object: its dialogs and the full-screen switch. The
// settings work fills it in; until then it loads no dialog and cannot switch.

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}

class GameSettings {
 public:
  GameSettings() = default;
  virtual ~GameSettings() = default;
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  // Registers the standard dialogs as popups.
  virtual void Init() {}
  virtual bool CanToggleFullScreen() { return false; }
  virtual void ToggleFullScreen(ui::UIWidget* /*widget*/, bool /*withMessages*/) {}
  // Refills the settings popup from the save store and the devices.
  virtual void FillSettingsPanel(gameflow::UIPopup* /*popup*/, bool /*first*/) {}
  // Puts the full-screen choice back after the window changed; false when it did not.
  virtual bool SetupFullscreenMode() { return false; }
  // Opens the settings popup.
  virtual void Open() {}
  // Opens the profile list, or the new-profile popup when there is no profile.
  virtual void ChangeUser() {}
  // The yes/no quit popup.
  virtual void ConfirmQuit() {}
};
