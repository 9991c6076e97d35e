#pragma once
// The engine's settings object: it registers the standard dialogs as popups
// (settings, language, profile list, create-profile form, prompt, yes/no,
// pause and the in-game panel), shows the save header's options and the
// devices' state in the settings dialog and writes every change back at once,
// drives the profile and language dialogs, confirms quitting and owns the
// switch between full screen and a window. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/num/notify_event.h"
#include "engine/ui/ui_widget.h"

class GameApp;
class GameRMS;

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIScrollList;
class UIWidget;
}

class GameSettings {
 public:
  struct LanguageEntry {
    std::string m_Language;
    ui::UIWidget* m_Widget = nullptr;
  };

  GameSettings();
  virtual ~GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  virtual void Init();
  virtual bool ShowCreateWhenEmpty() { return true; }
  virtual bool ShowCredits() { return true; }
  virtual bool UseDefaultName() { return false; }
  virtual bool MakeDefaultNameUnique() { return false; }
  virtual bool UseAlphanumericFilter() { return false; }
  virtual bool ShowLanguageImages() { return false; }
  virtual bool HideEmptyLanguageRows() { return false; }
  virtual bool ShowLanguageButtonForManyOnly() { return false; }
  virtual bool EnableLanguageButtonForManyOnly() { return false; }
  virtual bool NameInDeleteConfirmation() { return false; }
  virtual bool SlidersIgnoreRelease() { return false; }
  virtual bool AskBeforeForcedWindow() { return false; }
  virtual std::string GetSpecialLanguageFont() { return {}; }
  virtual std::string GetDefaultNameKey() { return "DEFAULT_NAME"; }
  virtual std::string GetTitleKey() { return {}; }
  virtual int32_t GetMaxProfiles() { return 7; }
  virtual bool HideProfileArrows() { return false; }
  virtual bool DisableProfileArrows() { return false; }
  virtual bool UseNameFieldOption() { return false; }
  virtual std::string GetSettingsFile() { return "ui/settings.ui"; }
  virtual void OnSystemCursorChanged(bool /*on*/) {}
  virtual void OnDeviceRestored() {}
  virtual bool CanShowFullScreenOption();
  virtual bool CanToggleFullScreen();
  virtual void ToggleFullScreen(ui::UIWidget* widget, bool withMessages);
  virtual void ToggleBorderless(ui::UIWidget* widget);
  virtual void FillSettingsPanel(gameflow::UIPopup* popup, bool first);
  virtual void OnSoundVolumeChanged(ui::UIWidget* slider);
  virtual void OnSoundSliderReleased();
  virtual void OnMusicSliderReleased() {}
  virtual void OnMusicVolumeChanged(ui::UIWidget* slider);
  virtual void OnVoiceSliderReleased();
  virtual void OnVoiceVolumeChanged(ui::UIWidget* slider);
  virtual void OnGammaSliderReleased() {}
  virtual void OnGammaChanged(ui::UIWidget* slider);
  virtual void OnQuitConfirmed();

  // The profile list, the create-profile form and the language list.
  virtual void FillProfilePanel(gameflow::UIPopup* popup, bool first);
  virtual void OnProfileEntryClicked(ui::UIWidget* widget);
  virtual void OnDeleteConfirmed();
  virtual void InitCreateProfilePanel(gameflow::UIPopup* popup, bool first);
  virtual void OnNewProfile();
  virtual void OnCreateProfileOk();
  virtual void OnCreateProfileCancel();
  virtual bool UseProfileScrollList() { return false; }
  virtual void FillLanguagePanel(gameflow::UIPopup* popup, bool first, bool showCurrent);
  virtual void OnLanguageClicked(ui::UIWidget* widget);
  virtual uint32_t GetSelectedLanguageColor() { return 0xFFFFFFFFu; }
  virtual uint32_t GetLanguageColor() { return 0xFF808080u; }
  virtual void FillProfileEntry(ui::UIWidget* widget, int32_t index, bool first);
  virtual void FillSelectedProfileEntry(ui::UIWidget* widget, int32_t index);
  virtual void FillUnselectedProfileEntry(ui::UIWidget* widget, int32_t index);
  virtual std::string GetProfileEntryFormat() { return "ProfileEntry%i"; }
  virtual std::string GetProfileScrollListName() { return "profile_scrolllist"; }
  virtual std::string GetEntryImageChildName() { return {}; }
  virtual std::string GetEntryTextChildName() { return {}; }
  virtual uint32_t GetSelectedEntryImageColor() { return 0xFFFFFFFFu; }
  virtual uint32_t GetEntryImageColor() { return 0xFFFFFFFFu; }
  virtual uint32_t GetSelectedEntryTextColor() { return 0xFFFFFFFFu; }
  virtual uint32_t GetEntryTextColor() { return 0xFF808080u; }

  virtual void SetupToggle(ui::UIWidget* widget, bool available, bool on);
  virtual bool ShowWhenUnavailable(ui::UIWidget* widget);
  virtual std::string GetFullScreenWidgetName() { return "FULLSCREEN_ON"; }
  virtual std::string GetLanguageButtonName() { return "Language"; }
  virtual std::string GetCreditsButtonName() { return "Credits"; }
  virtual std::string GetSettingsCloseButtonName() { return "Resume"; }

  // The application's settings command, and its change-user command: the
  // profile list, or the create-profile form while there is no profile.
  virtual void Open() { OpenSettings(); }
  virtual void ChangeUser();
  // The window handler's orientation update: the full-screen choice is
  // applied again; false when nothing switched.
  virtual bool SetupFullscreenMode();

  void OpenSettings();
  virtual void ConfirmQuit();
  void ForceToggleFullScreen();
  // The game's own settings screens' switch: no messages, widgets, cheat test
  // or notify event; false when the switch was refused.
  static bool SetupFullscreenMode(bool force, int32_t width, int32_t height);
  void DeleteProfileAndRefresh(int32_t index);

  ui::UIWidget* GetSettingsRoot() const { return m_SettingsRoot; }
  const std::vector<LanguageEntry>& GetLanguageEntries() const { return m_LanguageEntries; }
  int32_t GetProfileFirstVisible() const { return m_ProfileFirstVisible; }
  int32_t GetLanguageFirstVisible() const { return m_LanguageFirstVisible; }
  void SetLanguageFirstVisible(int32_t index) { m_LanguageFirstVisible = index; }

  // Told with this object after every completed full-screen toggle.
  num::NotifyEvent<GameSettings> m_FullScreenToggled;

 protected:
  // Loads the language through the script API (which also stores it in the
  // save's header).
  virtual void SetupLanguage(const std::string& language);

  ui::UIWidget* m_SettingsRoot = nullptr;
  std::vector<LanguageEntry> m_LanguageEntries;
  std::string m_LanguageLabelFont;
  int32_t m_ProfileRows = -1;
  int32_t m_ProfileFirstVisible = 0;
  int32_t m_LanguageRows = -1;
  int32_t m_LanguageFirstVisible = 0;
  ui::UIWidget* m_ProfileScrollList = nullptr;
  ui::UIWidget* m_ProfileArrowUp = nullptr;
  ui::UIWidget* m_ProfileArrowDown = nullptr;
  uint8_t m_HasSoundTest = 0;
  uint8_t m_HasVoiceTest = 0;
  uint8_t m_Forcing = 0;

 private:
  // After a switch to full screen: a device whose earlier reset failed is
  // whole again, and the edition hears of it once.
  void TakeDeviceRestore(bool fullscreen);
  // The event handlers bound to the dialogs' widgets.
  void OnFullScreenReleased(int32_t event, ui::UIWidget* sender);
  void OnBorderlessReleased(int32_t event, ui::UIWidget* sender);
  void OnSystemCursorReleased(int32_t event, ui::UIWidget* sender);
  void OnNotificationReleased(int32_t event, ui::UIWidget* sender);
  void OnHintsReleased(int32_t event, ui::UIWidget* sender);
  void OnLanguageButton(int32_t event, ui::UIWidget* sender);
  void OnMusicSlider(int32_t event, ui::UIWidget* sender);
  void OnMusicRelease(int32_t event, ui::UIWidget* sender);
  void OnSoundSlider(int32_t event, ui::UIWidget* sender);
  void OnSoundRelease(int32_t event, ui::UIWidget* sender);
  void OnVoiceSlider(int32_t event, ui::UIWidget* sender);
  void OnVoiceRelease(int32_t event, ui::UIWidget* sender);
  void OnGammaSlider(int32_t event, ui::UIWidget* sender);
  void OnGammaRelease(int32_t event, ui::UIWidget* sender);
  void OnQuitYes(int32_t event, ui::UIWidget* sender);
  void OnProfileArrowUp(int32_t event, ui::UIWidget* sender);
  void OnProfileArrowDown(int32_t event, ui::UIWidget* sender);
  void OnProfileOk(int32_t event, ui::UIWidget* sender);
  void OnNewProfileButton(int32_t event, ui::UIWidget* sender);
  void OnDeleteProfileButton(int32_t event, ui::UIWidget* sender);
  void OnDeleteYes(int32_t event, ui::UIWidget* sender);
  void OnProfileRow(int32_t event, ui::UIWidget* sender);
  void OnCreateOk(int32_t event, ui::UIWidget* sender);
  void OnCreateCancel(int32_t event, ui::UIWidget* sender);
  void OnLanguageRow(int32_t event, ui::UIWidget* sender);
  void OnLanguageOk(int32_t event, ui::UIWidget* sender);
  void OnLanguageArrowUp(int32_t event, ui::UIWidget* sender);
  void OnLanguageArrowDown(int32_t event, ui::UIWidget* sender);
  void OnForceYes(int32_t event, ui::UIWidget* sender);
  void OnNoAnswer(int32_t /*event*/, ui::UIWidget* /*sender*/) {}
  // The profile scroll list's item handlers; an item's data is its number from 1.
  static int32_t ItemIndex(void* itemData);
  static void BindProfileItem(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* self);
  static void SelectProfileItem(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* self);
  static void DeselectProfileItem(ui::UIScrollList* list, ui::UIWidget* widget, void* itemData, void* self);

  // The volume box and slider of one channel.
  void FillVolume(ui::UIWidget* root, const char* boxName, const char* sliderName, float stored, bool audioReady,
                  bool first, int32_t channel);
  void RefillProfiles();
  void RefillLanguages(bool showCurrent);
  void ShowCreateProfile();
  // The "Yesno" popup with the text and the string table's answers; no does nothing.
  void AskYesNo(const std::u16string& text, const ui::UIWidget::EventHandler& yes);
  // Shows the message prompt with texts from the string table.
  static void Prompt(const std::string& titleKey, const std::u16string& text, const std::string& buttonKey);
  // Plays "vo_test" as a voice at the voice volume.
  void PlayVoiceTest();

  std::string m_MaxProfilesText;
};
