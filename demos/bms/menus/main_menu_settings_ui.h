#pragma once
// The game's options, "main_menu_settings": music and sound sliders, full
// screen, the social connection, about, how to play, credits, notifications,
// language, restoring purchases, erasing downloaded content and the player's
// friend code. It owns the screens it opens and the advanced menu. The main
// menu, the map and the in-level display each make one; only the menu's
// ticks.

#include <cstdint>
#include <memory>

#include "demos/bms/level/settings_screen.h"
#include "demos/bms/menus/settings_advanced_ui.h"
#include "demos/bms/ui/ui_base.h"

class KL3AboutUI;
class KL3HowToPlayUI;
class KL3NotificationSettingsUI;
class KL3SelectLanguageUI;
namespace ui {
class UIWidget;
}

class KL3MainMenuSettingsUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "main_menu_settings";
  static constexpr const char* kSliderSound = "lantern_activate";

  KL3MainMenuSettingsUI();
  // Closes the popup; the owned screens go with it.
  ~KL3MainMenuSettingsUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  // Shown, or on its way.
  bool IsShown() const;
  void Tick(float dt);
  void RefreshFriendCode();
  // The shown buttons of the grid in its first places, so none leaves a gap.
  void ArrangeGrid();
  // The full-screen box shows the mode in force.
  void ShowFullscreenMode();

  void OnConnect(int32_t event, ui::UIWidget* sender);
  void OnAbout(int32_t event, ui::UIWidget* sender);
  void OnHowToPlay(int32_t event, ui::UIWidget* sender);
  void OnLanguage(int32_t event, ui::UIWidget* sender);
  void OnNotification(int32_t event, ui::UIWidget* sender);
  void OnRestorePurchases(int32_t event, ui::UIWidget* sender);
  void OnCredits(int32_t event, ui::UIWidget* sender);
  void OnResetContent(int32_t event, ui::UIWidget* sender);
  void OnAdvancedOptions(int32_t event, ui::UIWidget* sender);
  void OnMusicSlider(int32_t event, ui::UIWidget* sender);
  void OnSoundSlider(int32_t event, ui::UIWidget* sender);
  void OnFullscreen(int32_t event, ui::UIWidget* sender);

  KL3SelectLanguageUI* GetLanguageUI() const { return m_Language.get(); }
  KL3AboutUI* GetAboutUI() const { return m_About.get(); }
  KL3HowToPlayUI* GetHowToPlayUI() const { return m_HowToPlay.get(); }
  KL3NotificationSettingsUI* GetNotificationUI() const { return m_Notification.get(); }
  KL3MainMenuAdvancedUI& GetAdvancedUI() { return m_Advanced; }

 private:
  void OnResetContentConfirmed(int32_t event, ui::UIWidget* sender);
  void OnNothing(int32_t /*event*/, ui::UIWidget* /*sender*/) {}

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_Fullscreen = nullptr;
  ui::UIWidget* m_Connect = nullptr;
  ui::UIWidget* m_HowToPlayButton = nullptr;
  ui::UIWidget* m_RestoreButton = nullptr;
  ui::UIWidget* m_CreditsButton = nullptr;
  ui::UIWidget* m_ResetContentButton = nullptr;
  ui::UIWidget* m_AboutButton = nullptr;
  ui::UIWidget* m_NotificationButton = nullptr;
  ui::UIWidget* m_LanguageButton = nullptr;
  ui::UIWidget* m_GameServicesButton = nullptr;
  ui::UIWidget* m_CustomerSupport = nullptr;
  ui::UIWidget* m_MusicSlider = nullptr;
  ui::UIWidget* m_SoundSlider = nullptr;
  std::unique_ptr<KL3HowToPlayUI> m_HowToPlay;
  std::unique_ptr<KL3NotificationSettingsUI> m_Notification;
  std::unique_ptr<KL3AboutUI> m_About;
  std::unique_ptr<KL3SelectLanguageUI> m_Language;
  KL3MainMenuAdvancedUI m_Advanced;
};

// The in-level display makes its settings screen through this port; the application installs it.
class KL3SettingsScreenMaker : public KL3SettingsScreenPort {
 public:
  KL3SettingsScreen::Owner Make() override;
  void Show(KL3MainMenuSettingsUI* screen) override;
  void Delete(KL3MainMenuSettingsUI* screen) override;
};
