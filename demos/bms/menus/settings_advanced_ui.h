#pragma once
// The advanced settings, "main_menu_advanced": full screen, a window without
// a frame, replaying the tutorials, walking the path by itself, resetting
// the traveller's progress, and the window sizes. Choosing another size
// stores it in the profile and, once the player agrees, ends the program in
// order and starts it anew at that size.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/ui/settings_helpers.h"
#include "demos/bms/ui/ui_base.h"

namespace ui {
class UICheckBox;
class UIWidget;
}  // namespace ui

class KL3MainMenuAdvancedUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "main_menu_advanced";
  static constexpr int32_t kResolutionCount = 9;
  static constexpr std::array<const char*, kResolutionCount> kResolutions = {
      "1440x1080", "1600x1200", "1920x1440", "1440x900", "1920x1200",
      "2560x1600", "1366x768",  "1920x1080", "2560x1440"};
  static constexpr uint32_t kCurrentColor = 0xFFFFFF00u;
  static constexpr uint32_t kOtherColor = 0xFFC8C8C8u;

  KL3MainMenuAdvancedUI() = default;
  // Closes the popup.
  ~KL3MainMenuAdvancedUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void Show();
  // Closes the popup and writes the save.
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void RefreshResolutions();

  void OnFullscreen(int32_t event, ui::UIWidget* sender);
  void OnBorderless(int32_t event, ui::UIWidget* sender);
  void OnReplayTutorials(int32_t event, ui::UIWidget* sender);
  void OnAutoPath(int32_t event, ui::UIWidget* sender);
  void OnResetProgress(int32_t event, ui::UIWidget* sender);
  void OnResolutionChosen(int32_t event, ui::UIWidget* sender);
  // Stores the pending size in the profile, writes the save and, when the
  // program can start itself again, quits so that it does after the
  // shutdown; otherwise it keeps running with the size kept for next time.
  void RestartWithResolution(int32_t event = 0, ui::UIWidget* sender = nullptr);

  // The switch both settings screens share: asks the shell for the other
  // mode at the profile's window size, tells the player when it refused,
  // and leaves the box showing the mode in force.
  static void SwitchFullscreen(ui::UIWidget* box);

  // The size the resolution list chose; 0 before any choice.
  static int32_t GetPendingWidth() { return s_PendingWidth; }
  static int32_t GetPendingHeight() { return s_PendingHeight; }
  static void SetPending(int32_t width, int32_t height) {
    s_PendingWidth = width;
    s_PendingHeight = height;
  }
  // Whether the program is to start itself again after its shutdown.
  static bool IsRestartRequested() { return !s_RestartPath.empty(); }
  static void CancelRestart() { s_RestartPath.clear(); }
  // The arguments of the new start: this start's ones without a size, then
  // the pending size.
  static std::vector<std::string> RestartArguments(const std::vector<std::string>& current);
  // Replaces the process with the new start; returns only when that failed,
  // with the error number.
  static int RestartNow(const std::vector<std::string>& current);

 private:
  void OnResetConfirmed(int32_t event, ui::UIWidget* sender);
  // Takes "WIDTHxHEIGHT" apart; false unless it is two positive whole numbers around one "x".
  static bool ParseResolution(const std::string& text, int32_t& width, int32_t& height);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_ResetProgress = nullptr;
  ui::UIWidget* m_Fullscreen = nullptr;
  ui::UIWidget* m_Borderless = nullptr;
  ui::UIWidget* m_ReplayTutorials = nullptr;
  ui::UIWidget* m_AutoPath = nullptr;

  static inline int32_t s_PendingWidth = 0;
  static inline int32_t s_PendingHeight = 0;
  static inline std::string s_RestartPath;
};
