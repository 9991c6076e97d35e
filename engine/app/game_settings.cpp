/*
 * Fills the settings, language, profile and create-profile popups from the save and the running
 * devices, and carries the player's choices back to them. Init registers the popups and fills
 * these four with first set, the pass that binds their buttons and sliders; later openings refill
 * the same widgets with first false. An event arrives in a small handler with the event signature,
 * which passes the new value on or refills the list it belongs to. ToggleFullScreen and the sized
 * SetupFullscreenMode test whether the other mode can be had, then share CompleteToggle for the
 * switch itself. Both lists scroll by a first visible index that a refill clamps to the current
 * count.
 */
#include "engine/app/game_settings.h"

#include <algorithm>

#include "engine/app/achievements.h"
#include "engine/app/game_app.h"
#include "engine/app/game_rms.h"
#include "engine/app/game_script.h"
#include "engine/app/window_cursor.h"
#include "engine/app/window_handler.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_state.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/keyboard.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

using Handler = ui::UIWidget::EventHandler;
using ui::eWidgetEvent;
using ui::eWidgetKind;

// ShowPopup, FindPopup, HidePopup and the yes/no request take these names, not the .ui paths that
// Init registers.
constexpr const char* kSettingsPopup = "Settings";
constexpr const char* kLanguagePopup = "language";
constexpr const char* kProfilePopup = "Profile";
constexpr const char* kCreateProfilePopup = "CreateProfile";
constexpr const char* kYesNoPopup = "Yesno";

// Registration options of the popups (the popup manager's flags): an open
// dialog is modal, a blocking one takes the pointer from what is beneath,
// and the third lets it show while the game flow is busy.
constexpr uint32_t kOpenDialog = 0x02;
constexpr uint32_t kBlockInput = 0x04;
constexpr uint32_t kShowWhileBusy = 0x20;

gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
// Can be null, so the users below test it before they touch the save.
GameRMS* Store() { return GameRMS::Instance(); }
bool AudioReady() { return audio::BassAudio::Instance().m_Ready; }
audio::BassAudio& Device() { return audio::BassAudio::Instance(); }

// A checked downcast: null for a null widget and for one of another kind. Callers use the null to
// tell that a sender has no tick to correct.
ui::UICheckBox* AsCheckBox(ui::UIWidget* widget) {
  return widget && widget->GetType() == eWidgetKind::CheckBox ? static_cast<ui::UICheckBox*>(widget) : nullptr;
}
// Horizontal and vertical sliders share UISliderBase, so either kind passes; anything else, null
// included, gives null.
ui::UISliderBase* AsSlider(ui::UIWidget* widget) {
  if (!widget) return nullptr;
  const int32_t kind = widget->GetType();
  return kind == eWidgetKind::Slider || kind == eWidgetKind::VerSlider ? static_cast<ui::UISliderBase*>(widget)
                                                                       : nullptr;
}
// Casts without a check, so the volume handlers call AsSlider first. The fraction is cut, not
// rounded: 0.756 gives 75.
int32_t Percent(ui::UIWidget* slider) {
  return static_cast<int32_t>(static_cast<ui::UISliderBase*>(slider)->GetValue(false) * 100.0f);
}
// A control the layout leaves out is skipped, so a popup's .ui file need not hold them all.
void Bind(ui::UIWidget* widget, int32_t event, const Handler& handler) {
  if (widget) widget->SetEventHandler(event, handler);
}
std::u16string Text(const std::string& key) { return lang::StrMan::Instance().GetString(key, util::Utf8ToWide(key)); }
ui::UIWidget* Root(gameflow::UIPopup* popup) { return popup ? popup->m_Root : nullptr; }
// Zero without a save, so range checks and loops over the profiles treat that case as an empty
// list.
int32_t ProfileCount() { return Store() ? Store()->m_Header.m_ProfileCount : 0; }
// Widget, language and profile names are compared through this, without regard to case.
bool SameText(std::string_view a, std::string_view b) { return util::EqualsIgnoreCase(a, b); }
gameflow::GameState* CurrentState() { return gameflow::GameFlowManager::Instance().GetCurrentState(); }

// The named child, or the widget itself for an empty name.
ui::UIWidget* ChildOrSelf(ui::UIWidget* widget, const std::string& name) {
  // Null stays null. The empty name serves layouts in which the row widget is itself the text or
  // the image.
  if (!widget || name.empty()) return widget;
  return widget->FindChild(name);
}

// After a switch every popup and panel is placed for the new screen.
void RelayoutPanels() {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().FitPanels(false, nullptr, true, true);
}

// Step 2 of the toggle to a window: false (after the refusal's side effects)
// when the window cannot be had; width may become the 4:3 width.
bool WindowFits(GameApp& app, int32_t& width, int32_t height, uint32_t desktopWidth, uint32_t desktopHeight,
                const char* where) {
  bool narrow = false;
  if (!app.CanSupportWindowedMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height), desktopWidth,
                                  desktopHeight, narrow)) {
    KL3_LOG(MSG_WARNING, where, ": Computer unable to support windowed mode, resolution too low! Changing to fullscreen");
    return false;
  }
  // The factor lies a hair above 4/3 so that the cut to an integer does not fall one short: a
  // height of 768 gives 1024, where 1.3333333f would give 1023. The height is kept.
  if (narrow) width = static_cast<int32_t>(static_cast<float>(height) * 1.3333334f);
  return true;
}

}  // namespace

GameSettings::GameSettings() = default;
GameSettings::~GameSettings() = default;

// The table's order matters: popups[0] to popups[3] are taken below as settings, language, profile
// and create-profile. The last three popups are registered but not filled here. A popup that could
// not be added stays null and its fill returns at once.
void GameSettings::Init() {
  struct Registration {
    std::string file;
    std::string closeButton;
    uint32_t options;
  };
  const Registration registrations[] = {
      {GetSettingsFile(), GetSettingsCloseButtonName(), kOpenDialog | kBlockInput},
      {"ui/language.ui", "", kOpenDialog | kBlockInput},
      {"ui/profile.ui", "", kOpenDialog | kBlockInput},
      {"ui/createprofile.ui", "", kOpenDialog | kShowWhileBusy},
      {"ui/prompt.ui", "btn_ok", 0},
      {"ui/yesno.ui", "", kShowWhileBusy},
      {"ui/pause.ui", "", kOpenDialog | kBlockInput},
  };
  // Holds one slot for each row of the table above; a new row needs a larger array.
  gameflow::UIPopup* popups[7] = {};
  int index = 0;
  for (const Registration& r : registrations) {
    gameflow::UIPopup* popup = Popups().AddPopup(r.file, r.closeButton);
    // Stored before the null test, so a popup that failed still uses up its slot and the later
    // ones keep their positions.
    popups[index++] = popup;
    if (!popup) continue;
    // Only the flagged options are set: the others keep the manager's defaults.
    if (r.options & kOpenDialog) popup->m_Modal = true;
    if (r.options & kBlockInput) popup->m_BlockInput = true;
    if (r.options & kShowWhileBusy) popup->m_ShowWhileBusy = true;
  }
  if (ui::UIManager::IsAlive()) {
    // The game's panel is loaded at the start but kept hidden.
    if (ui::UIWidget* gameUI = ui::UIManager::Instance().AddPanel("ui/gameui.ui")) gameUI->SetVisible(false);
  }
  FillSettingsPanel(popups[0], true);
  FillProfilePanel(popups[2], true);
  InitCreateProfilePanel(popups[3], true);
  // Passes false for showCurrent: the list is scrolled to the current language when
  // OnLanguageButton opens it.
  FillLanguagePanel(popups[1], true, false);
  // An empty title key leaves the window's title as it is.
  if (!GetTitleKey().empty()) {
    if (GameApp* app = GameApp::Instance()) app->UpdateWindowTitle(GetTitleKey());
  }
}

// Sets a control to one of two states. An unavailable one is inactive and unticked whatever the
// value of on, and ShowWhenUnavailable decides whether it can still be seen. A widget that is not
// a checkbox gets the activity and visibility but no tick.
void GameSettings::SetupToggle(ui::UIWidget* widget, bool available, bool on) {
  if (!widget) return;
  const bool showAnyway = ShowWhenUnavailable(widget);
  ui::UICheckBox* box = AsCheckBox(widget);
  if (available) {
    widget->SetActive(true);
    widget->SetVisible(true);
    if (box) box->SetChecked(on);
  } else {
    widget->SetActive(false);
    widget->SetVisible(showAnyway);
    if (box) box->SetChecked(false);
  }
}

// The notification and borderless boxes disappear when they cannot be used; other controls stay
// visible but inactive. A null widget counts as shown.
bool GameSettings::ShowWhenUnavailable(ui::UIWidget* widget) {
  return !widget || !(SameText(widget->GetName(), "NOTIFICATION_ON") || SameText(widget->GetName(), "borderless_window"));
}

// Fills one volume's box and slider from the stored percentage, 0 to 100; the root must not be
// null. The channel is 0 for music, 1 for sound and 2 for voice and indexes the handler tables
// below, so their order has to match. Without audio the slider rests at 0 and cannot be moved.
void GameSettings::FillVolume(ui::UIWidget* root, const char* boxName, const char* sliderName, float stored,
                              bool audioReady, bool first, int32_t channel) {
  // The box is ticked above 5 percent: a stored 5 shows as off, 6 as on.
  if (ui::UIWidget* box = root->FindCheckBox(boxName)) SetupToggle(box, audioReady, stored > 5.0f);
  ui::UISliderBase* slider = AsSlider(root->FindSlider(sliderName));
  if (!slider) return;
  slider->SetActive(audioReady);
  // The slider works in fractions: a stored 75 puts it at 0.75, the reverse of what Percent does.
  slider->SetValue(audioReady ? stored * 0.01f : 0.0f);
  if (!first) return;
  using Method = void (GameSettings::*)(int32_t, ui::UIWidget*);
  static constexpr Method kChange[] = {&GameSettings::OnMusicSlider, &GameSettings::OnSoundSlider,
                                       &GameSettings::OnVoiceSlider};
  static constexpr Method kRelease[] = {&GameSettings::OnMusicRelease, &GameSettings::OnSoundRelease,
                                        &GameSettings::OnVoiceRelease};
  slider->SetEventHandler(eWidgetEvent::SliderChange, Handler(this, kChange[channel]));
  slider->SetEventHandler(eWidgetEvent::LmbRelease, Handler(this, kRelease[channel]));
  slider->m_IgnoreRelease = SlidersIgnoreRelease();
  // Music has no test sample, so the rest concerns sound and voice.
  if (channel == 0) return;
  // Looked up on the first fill and kept in a flag, which the change and release handlers read
  // before they play the sample.
  const bool has = audio::AudioManager::Exists() &&
                   audio::AudioManager::Instance().HasSound(channel == 1 ? "sound_test" : "vo_test");
  (channel == 1 ? m_HasSoundTest : m_HasVoiceTest) = has ? 1 : 0;
  // The test sound is the slider's answer; its own click would drown it.
  if (has) slider->m_DisableClickSound = true;
}

// Brings the dialog in line with the present state, on the first fill and at each OpenSettings. It
// is not purely a display step: the saved cursor and notification choices are also applied to the
// cursor and the achievements on the way.
void GameSettings::FillSettingsPanel(gameflow::UIPopup* popup, bool first) {
  ui::UIWidget* root = Root(popup);
  if (!root) return;
  // Kept for ForceToggleFullScreen and the SetupFullscreenMode without arguments, which have no
  // sender and must find the full-screen box themselves.
  if (first) m_SettingsRoot = root;
  GameApp* app = GameApp::Instance();
  GameRMS* store = Store();
  const bool audioReady = AudioReady();

  if (ui::UIWidget* hints = root->FindCheckBox("HintsOn")) SetupToggle(hints, true, store && store->IsHintsOn());
  if (ui::UIWidget* full = root->FindCheckBox(GetFullScreenWidgetName())) {
    // Uses the lasting conditions, not CanToggleFullScreen, so a passing block such as a busy game
    // flow does not grey the box out. OnFullScreenReleased tests those at the click.
    SetupToggle(full, CanShowFullScreenOption(), app && app->IsFullscreen());
  }
  if (ui::UIWidget* borderless = root->FindCheckBox("borderless_window")) {
    WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
    const bool on = window && window->IsBorderless();
    SetupToggle(borderless, window && window->CanSwitchBorderless(on), on);
  }
  if (ui::UIWidget* cursor = root->FindCheckBox("SYSTEMCURSOR_ON")) {
    WindowCursor& cursors = WindowCursor::Instance();
    if (!cursors.m_AllowToggle) {
      SetupToggle(cursor, false, false);
    } else {
      const bool system = store && store->IsSystemCursor();
      SetupToggle(cursor, true, system);
      // The two settings are opposites: the system cursor on means software mode off.
      cursors.SetSoftwareMode(!system);
    }
  }
  if (ui::UIWidget* notify = root->FindCheckBox("NOTIFICATION_ON")) {
    Achievements* achievements = app ? app->GetAchievements() : nullptr;
    if (!achievements) {
      SetupToggle(notify, false, false);
    } else {
      const bool on = store && store->IsNotificationOn();
      // The achievements object gets the saved value here, so it agrees with the box as soon as
      // the panel is filled.
      achievements->m_Notifications = on;
      SetupToggle(notify, true, on);
    }
  }
  // Without a save the volumes count as 0, which unticks the boxes and puts the sliders at the
  // left end of their range of values.
  FillVolume(root, "Music_volume1", "Music_volume2", store ? store->GetMusicVolume() : 0.0f, audioReady, first, 0);
  FillVolume(root, "Sound_volume1", "Sound_volume2", store ? store->GetSoundVolume() : 0.0f, audioReady, first, 1);
  FillVolume(root, "vo_volume1", "vo_volume2", store ? store->GetVoiceVolume() : 0.0f, audioReady, first, 2);

  ui::UISliderBase* gamma = AsSlider(root->FindSlider("gamma_level"));
  if (gamma) {
    Graphics* graphics = Graphics::Instance();
    const bool supported = graphics && !graphics->IsNoGammaCalibration();
    // Red stands for the three channels, since OnGammaChanged sets them alike. Where gamma cannot
    // be set, the slider is parked in the middle and disabled.
    gamma->SetValue(supported ? graphics->GetGammaR() : 0.5f);
    gamma->SetActive(supported);
    if (first) {
      gamma->SetEventHandler(eWidgetEvent::SliderChange, Handler(this, &GameSettings::OnGammaSlider));
      gamma->SetEventHandler(eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnGammaRelease));
    }
  }
  ui::UIWidget* credits = root->FindChild(GetCreditsButtonName());
  if (credits) credits->SetVisible(ShowCredits());
  ui::UIWidget* language = root->FindChild(GetLanguageButtonName());
  if (language) {
    // Many means eight or more. With seven languages the button is hidden or disabled, depending
    // on which of the two options is on; with neither on it stays visible and usable.
    const bool many = lang::LangManager::Instance().GetLanguages().size() > 7;
    language->SetVisible(!ShowLanguageButtonForManyOnly() || many);
    language->SetActive(!EnableLanguageButtonForManyOnly() || many);
  }
  // The handlers stay on the widgets, so a refill has nothing to bind.
  if (!first) return;
  Bind(root->FindChild(GetFullScreenWidgetName()), eWidgetEvent::LmbRelease,
       Handler(this, &GameSettings::OnFullScreenReleased));
  Bind(root->FindChild("borderless_window"), eWidgetEvent::LmbRelease,
       Handler(this, &GameSettings::OnBorderlessReleased));
  Bind(root->FindChild("SYSTEMCURSOR_ON"), eWidgetEvent::LmbRelease,
       Handler(this, &GameSettings::OnSystemCursorReleased));
  Bind(root->FindChild("NOTIFICATION_ON"), eWidgetEvent::LmbRelease,
       Handler(this, &GameSettings::OnNotificationReleased));
  Bind(root->FindChild("HintsOn"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnHintsReleased));
  Bind(language, eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageButton));
  if (credits) popup->SetupTransition(GetCreditsButtonName(), "credits", "", 0, 0);
}

// --- the settings dialog's controls ---

void GameSettings::OnFullScreenReleased(int32_t, ui::UIWidget* sender) {
  // The click may come at a moment when the mode cannot change. The box is then set back to the
  // mode the application is really in, so its tick does not show a switch that did not happen.
  if (CanToggleFullScreen()) {
    ToggleFullScreen(sender, true);
    return;
  }
  GameApp* app = GameApp::Instance();
  if (AsCheckBox(sender)) SetupToggle(sender, true, app && app->IsFullscreen());
}

void GameSettings::OnBorderlessReleased(int32_t, ui::UIWidget* sender) { ToggleBorderless(sender); }

// The state is read back after the switch instead of being assumed, so the box also tells the
// truth when the window stayed as it was.
void GameSettings::ToggleBorderless(ui::UIWidget* widget) {
  GameApp* app = GameApp::Instance();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  if (!window) return;
  window->SwitchBorderlessWindow(!window->IsBorderless());
  if (AsCheckBox(widget)) SetupToggle(widget, true, window->IsBorderless());
}

// The new value is the reverse of the saved one, not the box's tick; the save, the cursor and the
// hook then get it in that order.
void GameSettings::OnSystemCursorReleased(int32_t, ui::UIWidget*) {
  GameRMS* store = Store();
  if (!store) return;
  const bool on = !store->IsSystemCursor();
  store->SetSystemCursor(on);
  WindowCursor::Instance().SetSoftwareMode(!on);
  OnSystemCursorChanged(on);
}

void GameSettings::OnNotificationReleased(int32_t, ui::UIWidget*) {
  GameApp* app = GameApp::Instance();
  Achievements* achievements = app ? app->GetAchievements() : nullptr;
  GameRMS* store = Store();
  // Both are required, so that the achievements and the save change together or not at all.
  if (!achievements || !store) return;
  const bool on = !store->IsNotificationOn();
  achievements->m_Notifications = on;
  store->SetNotificationOn(on);
}

void GameSettings::OnHintsReleased(int32_t, ui::UIWidget*) {
  if (GameRMS* store = Store()) store->SetHintsOn(!store->IsHintsOn());
}

// The fill follows the showing because it needs the popup returned; showCurrent is set so that the
// list opens with the language in use among its visible rows.
void GameSettings::OnLanguageButton(int32_t, ui::UIWidget*) {
  gameflow::UIPopup* popup = Popups().ShowPopup(kLanguagePopup, 0, 0, false, false);
  if (popup) FillLanguagePanel(popup, false, true);
}

// These forwarders give the slider methods the (event, sender) signature that Handler takes, and
// drop what the method does not use.
void GameSettings::OnMusicSlider(int32_t, ui::UIWidget* sender) { OnMusicVolumeChanged(sender); }
void GameSettings::OnMusicRelease(int32_t, ui::UIWidget*) { OnMusicSliderReleased(); }
void GameSettings::OnSoundSlider(int32_t, ui::UIWidget* sender) { OnSoundVolumeChanged(sender); }
void GameSettings::OnSoundRelease(int32_t, ui::UIWidget*) { OnSoundSliderReleased(); }
void GameSettings::OnVoiceSlider(int32_t, ui::UIWidget* sender) { OnVoiceVolumeChanged(sender); }
void GameSettings::OnVoiceRelease(int32_t, ui::UIWidget*) { OnVoiceSliderReleased(); }
void GameSettings::OnGammaSlider(int32_t, ui::UIWidget* sender) { OnGammaChanged(sender); }
void GameSettings::OnGammaRelease(int32_t, ui::UIWidget*) { OnGammaSliderReleased(); }

// The device and the save get the same whole percentage, so the next fill puts the slider back at
// it: 0.756 becomes 75, then 0.75.
void GameSettings::OnMusicVolumeChanged(ui::UIWidget* slider) {
  if (!AsSlider(slider) || !AudioReady()) return;
  const int32_t volume = Percent(slider);
  Device().SetMusicVolume(volume);
  if (GameRMS* store = Store()) store->SetMusicVolume(static_cast<float>(volume));
}

void GameSettings::OnSoundVolumeChanged(ui::UIWidget* slider) {
  if (!AsSlider(slider) || !AudioReady()) return;
  const int32_t volume = Percent(slider);
  // Moves inside one percent are dropped: 0.501 and 0.509 both give 50, so the second neither
  // writes the save nor asks for the test sound.
  if (volume == static_cast<int32_t>(Device().GetSoundVolume())) return;
  Device().SetSoundVolume(volume);
  if (audio::AudioManager::Exists()) audio::AudioManager::Instance().RefreshLoopVolumes();
  if (GameRMS* store = Store()) store->SetSoundVolume(static_cast<float>(volume));
  // Lets the player hear the new volume during the drag, not just when the slider is let go.
  OnSoundSliderReleased();
}

// Runs for many small steps of one drag, so a sample still playing is left to finish instead of
// being started over.
void GameSettings::OnSoundSliderReleased() {
  if (!m_HasSoundTest || !audio::AudioManager::Exists()) return;
  audio::AudioManager& manager = audio::AudioManager::Instance();
  if (!manager.IsSoundPlaying("sound_test")) manager.PlaySound("sound_test", true);
}

// Works like the sound slider, with a drop of moves inside one percent, but the sample needs
// PlayVoiceTest. The volume is set and saved even when there is no sample to play.
void GameSettings::OnVoiceVolumeChanged(ui::UIWidget* slider) {
  if (!AsSlider(slider) || !AudioReady()) return;
  const int32_t volume = Percent(slider);
  if (volume == static_cast<int32_t>(Device().GetVoiceVolume())) return;
  Device().SetVoiceVolume(volume);
  if (GameRMS* store = Store()) store->SetVoiceVolume(static_cast<float>(volume));
  if (!m_HasVoiceTest || !audio::AudioManager::Exists()) return;
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // A sample still sounding has its volume set again instead of being started a second time, so a
  // drag does not pile up voices.
  if (manager.IsSoundPlaying("vo_test")) {
    manager.SetSoundVolume("vo_test", 1.0f);
  } else {
    PlayVoiceTest();
  }
}

// Also answers a release that changed nothing, for which OnVoiceVolumeChanged returns before it
// reaches the sample.
void GameSettings::OnVoiceSliderReleased() {
  if (!m_HasVoiceTest || !audio::AudioManager::Exists()) return;
  if (!audio::AudioManager::Instance().IsSoundPlaying("vo_test")) PlayVoiceTest();
}

void GameSettings::PlayVoiceTest() {
  // The sample plays as a sound: for the call the sound volume is the voice volume.
  const float soundVolume = Device().GetSoundVolume();
  // With voice at 80 and sound at 30 the device stands at 80 while the sample starts and goes back
  // to 30 right after. The restore has to follow the call directly, or other sounds would start at
  // the voice volume. The save is not touched.
  Device().SetSoundVolume(static_cast<int32_t>(Device().GetVoiceVolume()));
  audio::AudioManager::Instance().PlaySound("vo_test", true);
  Device().SetSoundVolume(static_cast<int32_t>(soundVolume));
}

// One value goes to red, green and blue, which keeps greys neutral and lets FillSettingsPanel read
// back red alone. Nothing is saved here.
void GameSettings::OnGammaChanged(ui::UIWidget* slider) {
  ui::UISliderBase* gamma = AsSlider(slider);
  Graphics* graphics = Graphics::Instance();
  if (!gamma || !graphics) return;
  const float value = gamma->GetValue(false);
  graphics->SetGammaRamp(value, value, value);
}

void GameSettings::OnQuitConfirmed() {
  if (GameApp* app = GameApp::Instance()) app->OnSuspend();
}

// Refilled on each opening, because the mode, volumes or cursor may have changed since the last
// one.
void GameSettings::OpenSettings() {
  gameflow::UIPopup* popup = Popups().ShowPopup(kSettingsPopup, 0, 0, false, false);
  if (popup) FillSettingsPanel(popup, false);
}

void GameSettings::ConfirmQuit() {
  GameApp* app = GameApp::Instance();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  // The window handler can supply its own question; without one the general quit text is asked.
  // The key is wide there, while Text takes UTF-8.
  AskYesNo(Text(util::WideToUtf8(window ? window->GetQuitMessageKey() : u"QUIT_YES_NO")),
           Handler(this, &GameSettings::OnQuitYes));
}

// Callers supply just the question and what a yes does. The labels and the no handler are the same
// for the quit, delete and forced-window questions.
void GameSettings::AskYesNo(const std::u16string& text, const Handler& yes) {
  gameflow::UIPopupManager::YesNoRequest request;
  request.m_Text = text;
  request.m_YesLabel = Text("YES_TXT");
  request.m_NoLabel = Text("NO_TXT");
  request.m_Yes = yes;
  request.m_No = Handler(this, &GameSettings::OnNoAnswer);
  request.m_PopupName = kYesNoPopup;
  Popups().StartYesNo(request);
}

void GameSettings::OnQuitYes(int32_t, ui::UIWidget*) { OnQuitConfirmed(); }

// --- full screen ---

bool GameSettings::CanShowFullScreenOption() {
  // Says whether the option makes sense at all, apart from momentary blocks, which
  // CanToggleFullScreen adds.
  GameApp* app = GameApp::Instance();
  if (!app || app->IsStreamBuild()) return false;
  // Tested before the forced size: a player already in full screen keeps the way out.
  if (app->IsFullscreen()) return true;
  WindowHandler* window = app->GetWindowHandler();
  // The size counts as forced when both numbers are set; a width of 800 with a height of 0 still
  // leaves the option.
  return window && !(window->m_ForcedWidth != 0 && window->m_ForcedHeight != 0);
}

bool GameSettings::CanToggleFullScreen() {
  if (!CanShowFullScreenOption()) return false;
  // Not null here: CanShowFullScreenOption has returned false for a missing application.
  GameApp* app = GameApp::Instance();
  if (app->IsQuitRequested()) return false;
  WindowHandler* window = app->GetWindowHandler();
  if (!window || !window->AllowsDisplayChange() || !window->IsActive()) return false;
  if (!app->GetWarnings().empty()) return false;
  Graphics* graphics = Graphics::Instance();
  // The switch changes the size the device draws at, so it waits until no loss, reset, recreation
  // or start-up of the device is under way.
  if (!graphics || !graphics->IsDeviceUsable() || graphics->IsDeviceLost() || graphics->IsResetting() ||
      graphics->IsRecreatePending() || graphics->IsInitializing()) {
    return false;
  }
  if (gameflow::GameFlowManager::Instance().IsBusy()) return false;
  gameflow::GameState* state = CurrentState();
  // Having no current state does not block the switch; a state can refuse it.
  return !state || state->AllowsSettingsChange();
}

// Steps 4 to 7 of the toggle: the switch itself, once it is allowed.
static void CompleteToggle(GameApp& app, bool fullscreen, int32_t width, int32_t height, uint32_t desktopWidth,
                           uint32_t desktopHeight) {
  // The application must have a window handler; both callers have tested it. The given width and
  // height count for a window, while full screen takes the desktop's size.
  WindowHandler& window = *app.GetWindowHandler();
  app.SetFullscreenState(fullscreen);
  if (fullscreen) {
    window.SetFullscreenSize(static_cast<int32_t>(desktopWidth), static_cast<int32_t>(desktopHeight));
  } else {
    window.SetWindowedSize(width, height);
  }
  // The save follows the mode really set, so the next start can begin from it.
  if (GameRMS* store = Store()) store->SetFullScreen(fullscreen);
  app.RefreshPixelOffsets(fullscreen);
  // Comes last, because the panels are placed for the size set above.
  RelayoutPanels();
}

// Switches to the other mode, or refuses. A refusal leaves the mode alone, sets the box and the
// save to the mode still in force and, with withMessages, tells the player why. The widget may be
// null or no checkbox; it serves only to show the state.
void GameSettings::ToggleFullScreen(ui::UIWidget* widget, bool withMessages) {
  GameApp* app = GameApp::Instance();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  if (!window) return;
  uint32_t desktopWidth = 0, desktopHeight = 0, bits = 0;
  window->GetDesktopResolution(desktopWidth, desktopHeight, bits);
  ui::UICheckBox* box = AsCheckBox(widget);
  int32_t width = window->GetReferenceWidth();
  int32_t height = window->GetReferenceHeight();
  if (app->IsFullscreen()) {
    // Ctrl on a cheat profile skips the size test, as m_Forcing does.
    const bool cheat = app->IsCheatProfile() && input::IsCtrlDown();
    if (app->AllowsFullscreen() && !m_Forcing && !cheat) {
      if (!WindowFits(*app, width, height, desktopWidth, desktopHeight, "GameSettings::ToggleFullScreen")) {
        if (withMessages) {
          // Either the player may insist, and a yes leads through OnForceYes to a toggle without
          // the test, or a plain notice with one button appears.
          if (AskBeforeForcedWindow()) {
            AskYesNo(Text("RESOLUTION_TOO_SMALL_TXT"), Handler(this, &GameSettings::OnForceYes));
          } else {
            Prompt("", Text("RESOLUTION_TOO_SMALL_TXT"), "OK");
          }
        }
        if (box) SetupToggle(box, true, true);
        if (GameRMS* store = Store()) store->SetFullScreen(true);
        return;
      }
      // WindowFits may have narrowed the width: a reference size of 1366 by 768 becomes 1024 by
      // 768. Storing it makes later toggles start from the size used. A forced switch skips this
      // and keeps the reference size.
      window->m_ReferenceWidth = width;
      window->m_ReferenceHeight = height;
    }
  } else {
    Graphics* graphics = Graphics::Instance();
    // A portrait game goes to full screen only when the graphics support it; missing graphics
    // count as no support.
    if ((!graphics || !graphics->SupportsPortraitFullscreen()) && window->m_Portrait) {
      if (withMessages) Prompt("", Text("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT"), "OK");
      if (box) SetupToggle(box, true, false);
      if (GameRMS* store = Store()) store->SetFullScreen(false);
      return;
    }
  }
  // Read before CompleteToggle, which changes the state it is derived from.
  const bool fullscreen = !app->IsFullscreen();
  CompleteToggle(*app, fullscreen, width, height, desktopWidth, desktopHeight);
  // The listeners, the device's restore and the refreshed popup follow the switch, so they see the
  // new mode.
  m_FullScreenToggled.Notify(this);
  TakeDeviceRestore(fullscreen);
  app->RefreshSettingsPopup();
}

void GameSettings::TakeDeviceRestore(bool fullscreen) {
  Graphics* graphics = Graphics::Instance();
  // A device the switch could not reset either keeps the flag for the next one.
  if (!fullscreen || !graphics || !graphics->IsResetPending() || graphics->IsDeviceLost()) return;
  // Cleared before the call, so one reset leads to one OnDeviceRestored even if that call comes
  // back here.
  graphics->SetResetPending(false);
  OnDeviceRestored();
}

void GameSettings::OnForceYes(int32_t, ui::UIWidget*) { ForceToggleFullScreen(); }

// The way round the size test once the player has agreed. It needs a settings panel filled before
// and its full-screen box; without them nothing happens.
void GameSettings::ForceToggleFullScreen() {
  if (!m_SettingsRoot) return;
  ui::UIWidget* box = m_SettingsRoot->FindCheckBox(GetFullScreenWidgetName());
  if (!box) return;
  // The old value is put back afterwards instead of zero, so a forced toggle inside another does
  // not end the outer one's forcing.
  const uint8_t before = m_Forcing;
  m_Forcing = 1;
  ToggleFullScreen(box, false);
  m_Forcing = before;
}

// The toggle for callers that bring their own window size. It shows no message and does not notify
// m_FullScreenToggled; false means the mode was refused and the save was set to the mode still in
// force. Force skips the size test.
bool GameSettings::SetupFullscreenMode(bool force, int32_t width, int32_t height) {
  GameApp* app = GameApp::Instance();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  if (!window) return false;
  uint32_t desktopWidth = 0, desktopHeight = 0, bits = 0;
  window->GetDesktopResolution(desktopWidth, desktopHeight, bits);
  if (app->IsFullscreen()) {
    if (app->AllowsFullscreen() && !force &&
        !WindowFits(*app, width, height, desktopWidth, desktopHeight, "GameSettings::SetupFullscreenMode")) {
      if (GameRMS* store = Store()) store->SetFullScreen(true);
      return false;
    }
    // The caller's size becomes the reference even when the test was skipped, unlike in
    // ToggleFullScreen, where the size already came from the reference.
    window->m_ReferenceWidth = width;
    window->m_ReferenceHeight = height;
  } else {
    Graphics* graphics = Graphics::Instance();
    if ((!graphics || !graphics->SupportsPortraitFullscreen()) && window->m_Portrait) {
      if (GameRMS* store = Store()) store->SetFullScreen(false);
      return false;
    }
  }
  const bool fullscreen = !app->IsFullscreen();
  CompleteToggle(*app, fullscreen, width, height, desktopWidth, desktopHeight);
  // Goes through the application's settings object and does without it when there is none.
  if (GameSettings* settings = app->GetSettings()) settings->TakeDeviceRestore(fullscreen);
  app->RefreshSettingsPopup();
  return true;
}

bool GameSettings::SetupFullscreenMode() {
  if (!CanToggleFullScreen()) return false;
  GameApp* app = GameApp::Instance();
  // ToggleFullScreen returns nothing and may refuse, so comparing the mode before and after tells
  // whether it switched. A missing box does not stop the toggle.
  const bool before = app->IsFullscreen();
  ui::UIWidget* box = m_SettingsRoot ? m_SettingsRoot->FindCheckBox(GetFullScreenWidgetName()) : nullptr;
  ToggleFullScreen(box, false);
  return app->IsFullscreen() != before;
}

// The title and the button are keys, the text is already translated. An empty title key gives an
// empty title instead of a lookup, and the empty handler means that closing the prompt runs
// nothing of ours.
void GameSettings::Prompt(const std::string& titleKey, const std::u16string& text, const std::string& buttonKey) {
  Popups().StartPrompt(titleKey.empty() ? std::u16string() : Text(titleKey), text, Text(buttonKey), Handler(), false,
                       true, true);
}

// --- the profile list ---

void GameSettings::ChangeUser() {
  // With no profile there is nothing to choose from, so the player goes straight to the form.
  if (ProfileCount() == 0) {
    ShowCreateProfile();
    return;
  }
  gameflow::UIPopup* popup = Popups().ShowPopup(kProfilePopup, 0, 0, false, false);
  if (popup) FillProfilePanel(popup, false);
}

// Serves two kinds of layout: a scroll list that asks for its rows through the item callbacks, or
// a fixed set of numbered row widgets that show a window onto the profiles, starting at
// m_ProfileFirstVisible.
void GameSettings::FillProfilePanel(gameflow::UIPopup* popup, bool first) {
  ui::UIWidget* root = Root(popup);
  GameRMS* store = Store();
  if (!root || !store) return;
  const int32_t count = ProfileCount();
  // Deletions can leave the start beyond the end: 5 with three profiles left becomes 2, and with
  // none left 0.
  if (m_ProfileFirstVisible > 0 && m_ProfileFirstVisible >= count) m_ProfileFirstVisible = std::max(0, count - 1);
  if (UseProfileScrollList()) {
    if (!m_ProfileScrollList) m_ProfileScrollList = root->FindScrollList(GetProfileScrollListName());
    if (auto* list = static_cast<ui::UIScrollList*>(m_ProfileScrollList)) {
      list->Clear();
      // The list calls back with the pointer given here, and the handlers are in place before the
      // items are added.
      list->SetItemHandler(ui::eScrollListEvent::ItemBind, &GameSettings::BindProfileItem, this);
      list->SetItemHandler(ui::eScrollListEvent::ItemSelect, &GameSettings::SelectProfileItem, this);
      list->SetItemHandler(ui::eScrollListEvent::ItemDeselect, &GameSettings::DeselectProfileItem, this);
      // An item's data is its number, from 1.
      for (intptr_t n = 1; n <= count; ++n) list->AddItem(reinterpret_cast<void*>(n), -1, nullptr);
      if (count > 0) list->SelectItemData(reinterpret_cast<void*>(intptr_t{1}), ui::eScrollListEvent::ItemSelect);
    }
  } else {
    int32_t rows = 0;
    const std::string format = GetProfileEntryFormat();
    // The layout decides the number of rows: counting ends at the first number without a widget,
    // so a gap in the numbering cuts off the rows after it.
    for (int32_t n = 1;; ++n) {
      ui::UIWidget* row = root->FindChildF(format.c_str(), n);
      if (!row) break;
      // Row 1 shows the first visible profile: with a start of 2, row 3 shows index 4. Rows past
      // the last profile get an index out of range and are blanked.
      FillProfileEntry(row, m_ProfileFirstVisible + n - 1, first);
      rows = n;
    }
    m_ProfileRows = rows;
    if (first) {
      m_ProfileArrowUp = root->FindChild("arrowup");
      m_ProfileArrowDown = root->FindChild("arrowdown");
      Bind(m_ProfileArrowUp, eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnProfileArrowUp));
      Bind(m_ProfileArrowDown, eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnProfileArrowDown));
    }
    const bool canUp = m_ProfileFirstVisible > 0;
    // The last visible index must lie before the last profile: with five rows and seven profiles,
    // a start of 0 gives 4 < 6 and can go down; a start of 2 gives 6 < 6 and cannot.
    const bool canDown = m_ProfileFirstVisible + m_ProfileRows - 1 < count - 1;
    for (auto [arrow, can] : {std::pair{m_ProfileArrowUp, canUp}, std::pair{m_ProfileArrowDown, canDown}}) {
      if (!arrow) continue;
      // Hiding and disabling are separate options; with both off the arrows stay usable, and their
      // handlers test the limits themselves.
      if (HideProfileArrows()) arrow->SetVisible(can);
      if (DisableProfileArrows()) arrow->SetActive(can);
    }
  }
  if (!first) return;
  Bind(root->FindChild("OkBtn"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnProfileOk));
  Bind(root->FindChild("NewProfile"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnNewProfileButton));
  Bind(root->FindChild("DeleteProfile"), eWidgetEvent::LmbRelease,
       Handler(this, &GameSettings::OnDeleteProfileButton));
}

void GameSettings::RefillProfiles() {
  if (gameflow::UIPopup* popup = Popups().FindPopup(kProfilePopup, false, false)) FillProfilePanel(popup, false);
}

void GameSettings::OnProfileArrowUp(int32_t, ui::UIWidget*) {
  if (m_ProfileFirstVisible < 1) return;
  --m_ProfileFirstVisible;
  RefillProfiles();
}

void GameSettings::OnProfileArrowDown(int32_t, ui::UIWidget*) {
  // The reverse of canDown in FillProfilePanel, repeated because the arrow may still be clickable
  // at the end of the list.
  if (m_ProfileFirstVisible + m_ProfileRows - 1 >= ProfileCount() - 1) return;
  ++m_ProfileFirstVisible;
  RefillProfiles();
}

// An index outside the list makes a blank row in the normal colours. The empty text has a meaning:
// OnProfileEntryClicked takes a click on it as a wish for a new profile.
void GameSettings::FillProfileEntry(ui::UIWidget* widget, int32_t index, bool first) {
  if (!widget) return;
  GameRMS* store = Store();
  if (store && index >= 0 && index < ProfileCount()) {
    if (index == store->m_Header.m_CurrentProfile) {
      FillSelectedProfileEntry(widget, index);
    } else {
      FillUnselectedProfileEntry(widget, index);
    }
  } else {
    if (ui::UIWidget* text = ChildOrSelf(widget, GetEntryTextChildName())) {
      text->SetText("");
      text->SetTextColor(GetEntryTextColor());
    }
    if (ui::UIWidget* image = ChildOrSelf(widget, GetEntryImageChildName())) image->SetColor(GetEntryImageColor());
  }
  if (first) widget->SetEventHandler(eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnProfileRow));
}

// The index must be a valid one, because the profile is used without a test; FillProfileEntry
// checks the range before it calls.
void GameSettings::FillSelectedProfileEntry(ui::UIWidget* widget, int32_t index) {
  GameRMS* store = Store();
  if (!widget || !store) return;
  if (ui::UIWidget* text = ChildOrSelf(widget, GetEntryTextChildName())) {
    text->SetText(store->GetProfile(index)->m_Name);
    text->SetTextColor(GetSelectedEntryTextColor());
  }
  if (ui::UIWidget* image = ChildOrSelf(widget, GetEntryImageChildName())) image->SetColor(GetSelectedEntryImageColor());
}

void GameSettings::FillUnselectedProfileEntry(ui::UIWidget* widget, int32_t index) {
  GameRMS* store = Store();
  if (!widget || !store) return;
  if (ui::UIWidget* text = ChildOrSelf(widget, GetEntryTextChildName())) {
    text->SetText(store->GetProfile(index)->m_Name);
    text->SetTextColor(GetEntryTextColor());
  }
  if (ui::UIWidget* image = ChildOrSelf(widget, GetEntryImageChildName())) image->SetColor(GetEntryImageColor());
}

void GameSettings::OnProfileRow(int32_t, ui::UIWidget* sender) { OnProfileEntryClicked(sender); }

// The row is identified by its text, not its position, so it works the same for scrolled rows and
// list items. The first profile whose name matches, case aside, is made current; a text that
// matches none changes nothing.
void GameSettings::OnProfileEntryClicked(ui::UIWidget* widget) {
  ui::UIWidget* textChild = ChildOrSelf(widget, GetEntryTextChildName());
  GameRMS* store = Store();
  if (!textChild || !store) return;
  const std::string text = textChild->GetSourceText();
  if (text.empty()) {
    OnNewProfile();
    return;
  }
  for (int32_t i = 0; i < ProfileCount(); ++i) {
    if (!SameText(store->GetProfile(i)->m_Name, text)) continue;
    store->SetProfile(i);
    // Fixed rows need the refill to move the highlight. A scroll list colours its rows in its
    // select and deselect callbacks, and a refill would rebuild it in the middle of its own event.
    if (!UseProfileScrollList()) RefillProfiles();
    return;
  }
}

void GameSettings::OnProfileOk(int32_t, ui::UIWidget* sender) {
  GameRMS* store = Store();
  // Without a profile the popup stays open, since there is nothing to confirm.
  if (!store || ProfileCount() == 0) return;
  Popups().HidePopup(kProfilePopup, 0, 0, false);
  GameApp* app = GameApp::Instance();
  // The chosen profile may have been saved in the other mode; the toggle runs just when the two
  // differ, as it flips the mode instead of setting one.
  if (app && app->AllowsFullscreen() && store->HasProfileSettings() && app->IsFullscreen() != store->IsFullScreen()) {
    ToggleFullScreen(sender, false);
  }
}

void GameSettings::ShowCreateProfile() {
  gameflow::UIPopup* popup = Popups().ShowPopup(kCreateProfilePopup, 0, 0, false, false);
  if (popup) InitCreateProfilePanel(popup, false);
}

void GameSettings::OnNewProfileButton(int32_t, ui::UIWidget*) { OnNewProfile(); }

void GameSettings::OnNewProfile() {
  // With a limit of six, the sixth profile can still be made and the next click brings the prompt.
  // OnCreateProfileOk tests the limit again when the form is confirmed.
  if (ProfileCount() < GetMaxProfiles()) {
    ShowCreateProfile();
    Popups().HidePopup(kProfilePopup, 0, 0, false);
    return;
  }
  if (m_MaxProfilesText.empty()) m_MaxProfilesText = std::to_string(GetMaxProfiles());
  Prompt("TOO_MANY_PROFILES", lang::StrMan::Instance().FormatParam("TOO_MANY_PROFILES_TXT", m_MaxProfilesText),
         "OK_TXT");
}

void GameSettings::OnDeleteProfileButton(int32_t, ui::UIWidget*) {
  GameRMS* store = Store();
  if (!store) return;
  GameApp* app = GameApp::Instance();
  // Ctrl on a cheat profile deletes the whole list without asking, taking index 0 until the count
  // is zero, and then asks for a new profile.
  if (app && app->IsCheatProfile() && input::IsCtrlDown()) {
    while (ProfileCount() > 0) store->DeleteProfile(0);
    ShowCreateProfile();
    Popups().HidePopup(kProfilePopup, 0, 0, false);
    return;
  }
  GameRMSProfile* current = store->GetCurrentProfile();
  // Nothing is selected, so there is nothing to ask about.
  if (!current) return;
  AskYesNo(NameInDeleteConfirmation() ? lang::StrMan::Instance().FormatParam("CONFIRM_DELETE_PROFILE", current->m_Name)
                                      : Text("CONFIRM_DELETE_PROFILE"),
           Handler(this, &GameSettings::OnDeleteYes));
}

void GameSettings::OnDeleteYes(int32_t, ui::UIWidget*) { OnDeleteConfirmed(); }

void GameSettings::OnDeleteConfirmed() {
  // The index is read at the yes, not when the question was put, so the profile current at that
  // moment is the one deleted.
  if (GameRMS* store = Store()) DeleteProfileAndRefresh(store->m_Header.m_CurrentProfile);
}

void GameSettings::DeleteProfileAndRefresh(int32_t index) {
  GameRMS* store = Store();
  if (!store || index < 0 || index >= ProfileCount()) return;
  store->DeleteProfile(index);
  const int32_t count = ProfileCount();
  if (count > 0) {
    // Stays at the same place in the list, or at the last one: deleting index 2 of three profiles
    // selects 1, deleting index 0 selects 0 again.
    store->SetProfile(std::min(index, count - 1));
    RefillProfiles();
    return;
  }
  // The last profile is gone, so the list closes, with the form in its place where the option asks
  // for it.
  if (ShowCreateWhenEmpty()) ShowCreateProfile();
  Popups().HidePopup(kProfilePopup, 0, 0, false);
}

// --- the create-profile form ---

void GameSettings::InitCreateProfilePanel(gameflow::UIPopup* popup, bool first) {
  ui::UIWidget* root = Root(popup);
  if (!root) return;
  auto options = [this](ui::UIWidget* field) {
    field->SetCanEdit(true);
    if (UseAlphanumericFilter()) field->m_Text.m_CharFilter = &ui::UIWidgetText::LettersAndDigitsFilter;
  };
  ui::UIWidget* name = root->FindChild("NAME");
  if (name) {
    if (UseDefaultName()) {
      // Editing is off just while the default text is put in; options below turns it on again, so
      // the player can change the suggested name.
      name->SetCanEdit(false);
      if (MakeDefaultNameUnique()) {
        const std::u16string base = Text(GetDefaultNameKey());
        std::u16string text = base;
        GameRMS* store = Store();
        if (store && store->ProfileNameExistsW(base, false)) {
          // Tries one digit after the name: if Ann is taken, Ann1, then Ann2, up to Ann9. With all
          // of these taken the plain name stays in the field.
          for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            if (!store->ProfileNameExistsW(base + digit, false)) {
              text = base + digit;
              break;
            }
          }
        }
        name->SetTextW(text);
      } else {
        name->SetText(GetDefaultNameKey());
      }
    } else {
      name->SetText("");
    }
    options(name);
    // Left out at Init, when the form is being prepared and not shown.
    if (!first && ui::UIManager::IsAlive()) ui::UIManager::Instance().SetTextFocus(name);
  }
  if (ui::UIWidget* location = root->FindChild("LOC")) {
    // The field does not translate what is typed into it, so it gets the
    // village's text itself: the player sees, and the profile keeps, a name.
    location->SetTextW(Text("DEFAULT_LOC"));
    options(location);
  }
  if (!first) return;
  Bind(root->FindChild("OKWidget"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnCreateOk));
  Bind(root->FindChild("CancelButton"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnCreateCancel));
  // Enter in the name field does the same as the OK button. The name may be null here, which Bind
  // allows.
  Bind(name, eWidgetEvent::TextEnter, Handler(this, &GameSettings::OnCreateOk));
}

void GameSettings::OnCreateOk(int32_t, ui::UIWidget*) { OnCreateProfileOk(); }
void GameSettings::OnCreateCancel(int32_t, ui::UIWidget*) { OnCreateProfileCancel(); }

void GameSettings::OnCreateProfileOk() {
  gameflow::UIPopup* popup = Popups().FindPopup(kCreateProfilePopup, false, false);
  GameRMS* store = Store();
  // Tested again although OnNewProfile did so: ChangeUser and the deletions open the form without
  // going through that check.
  if (!popup || !popup->m_Root || !store || ProfileCount() >= GetMaxProfiles()) return;
  ui::UIWidget* nameField = popup->m_Root->FindChild("NAME");
  ui::UIWidget* locationField = popup->m_Root->FindChild("LOC");
  std::string name = nameField ? nameField->GetSourceText() : std::string();
  const std::string location = locationField ? locationField->GetSourceText() : std::string();
  // Checks the text as typed; the spaces at the ends go afterwards. A refused name or a failed
  // AddProfile leaves the form open for another try.
  if (!store->ValidateProfileName(name)) return;
  name = util::Trim(name);
  if (!store->AddProfile(name, store->GetLanguage(), location)) return;
  Popups().HidePopup(kCreateProfilePopup, 0, 0, false);
  GameApp* app = GameApp::Instance();
  if (app && app->AllowsFullscreen() && store->HasProfileSettings()) {
    // A new profile starts in full screen where the application allows it. The wish is recorded
    // first, and the toggle then runs just if the game is in a window.
    store->SetFullScreen(true);
    if (!app->IsFullscreen()) ToggleFullScreen(popup->m_Root->FindChild("OKWidget"), false);
  }
}

void GameSettings::OnCreateProfileCancel() {
  // While there is no profile, cancelling does nothing: the form stays until one is made.
  if (ProfileCount() > 0) Popups().HidePopup(kCreateProfilePopup, 0, 0, false);
}

// --- the language list ---

void GameSettings::FillLanguagePanel(gameflow::UIPopup* popup, bool first, bool showCurrent) {
  ui::UIWidget* root = Root(popup);
  GameRMS* store = Store();
  if (!root || !store) return;
  lang::LangManager& languages = lang::LangManager::Instance();
  const std::vector<lang::LangInfo*>& list = languages.GetLanguages();
  const int32_t count = static_cast<int32_t>(list.size());
  const std::string current = store->GetLanguage();
  // Rebuilt with each fill, because scrolling puts other languages on the same widgets.
  // OnLanguageClicked finds the language of a clicked widget here.
  m_LanguageEntries.clear();
  if (m_LanguageFirstVisible > 0 && m_LanguageFirstVisible >= count) m_LanguageFirstVisible = std::max(0, count - 1);
  // Stays -1 when the current language is not in the list; then no row is highlighted and
  // showCurrent has no effect.
  int32_t currentIndex = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (SameText(list[i]->m_Name, current)) currentIndex = i;
  }
  const bool currentEastAsian = languages.IsEastAsian(current);
  int32_t rows = 0;
  for (int32_t n = 1;; ++n) {
    ui::UIWidget* label = root->FindChildF("language_%i", n);
    ui::UIWidget* image = root->FindChildF("flag_%i", n);
    // Without a numbered flag, one named after the language may stand in the row. It is looked up
    // by the row's number, not by the scrolled position. A row needs just one of label and image;
    // the first number with neither ends the list.
    if (!image && n - 1 < count) image = root->FindChildF("flag_%s", list[n - 1]->m_Name.c_str());
    if (!label && !image) break;
    rows = n;
    const int32_t at = m_LanguageFirstVisible + n - 1;
    const lang::LangInfo* info = at < count ? list[at] : nullptr;
    const bool isCurrent = info && at == currentIndex;
    if (label) {
      if (HideEmptyLanguageRows()) label->SetVisible(info != nullptr);
      // Taken from a label before a special font can replace it, so that it can be given back
      // later.
      if (m_LanguageLabelFont.empty()) m_LanguageLabelFont = label->GetFontName();
      if (info) {
        if (ShowLanguageImages()) {
          label->SetText("");
        } else {
          const std::string special = GetSpecialLanguageFont();
          if (!special.empty()) {
            // The special font is for East Asian names shown while the current language is not
            // East Asian. Other rows get the layout's font back, since the same label may have
            // shown such a name before the list was scrolled.
            label->SetFont(info->m_EastAsian && !currentEastAsian ? special : m_LanguageLabelFont);
          }
          label->SetText(languages.GetBaseLanguage(info->m_Name));
        }
        label->SetTextColor(isCurrent ? GetSelectedLanguageColor() : GetLanguageColor());
        // The label and the flag of a row are both entered, so a click on either finds the
        // language.
        m_LanguageEntries.push_back({info->m_Name, label});
      } else {
        label->SetText("");
      }
      if (first) label->SetEventHandler(eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageRow));
    }
    if (image) {
      if (info) {
        // A language variant without a flag of its own shows that of its base language. The second
        // test catches a call that succeeded but left no image.
        if (!image->SetImage(0, "flag_" + info->m_Name) || !image->HasImage(0)) {
          image->SetImage(0, "flag_" + languages.GetBaseLanguage(info->m_Name));
        }
        m_LanguageEntries.push_back({info->m_Name, image});
      } else {
        image->SetImage(0, "");
      }
      if (first) image->SetEventHandler(eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageRow));
    }
    if (ShowLanguageImages()) {
      if (ui::UIWidget* text = root->FindChildF("loctext_%i", n)) {
        if (info) {
          if (!text->SetImage(0, "language_" + info->m_Name) || !text->HasImage(0)) {
            text->SetImage(0, "language_" + languages.GetBaseLanguage(info->m_Name));
          }
          if (isCurrent) {
            // The language in use shows at full brightness, the others at half. The picture
            // already holds the name, so colour alone marks the choice.
            text->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
          } else {
            text->SetColorF(0.5f, 0.5f, 0.5f, 1.0f);
          }
        } else {
          text->SetImage(0, "");
        }
      }
    }
  }
  m_LanguageRows = rows;
  // Scrolls just far enough. With five rows from 0 and the current language at 9, the start
  // becomes 9 - 5 + 1 = 5 and it lands in the last row; if it lies above the window, it becomes
  // the first row.
  if (showCurrent && currentIndex >= 0) {
    bool moved = false;
    if (currentIndex < m_LanguageFirstVisible) {
      m_LanguageFirstVisible = currentIndex;
      moved = true;
    } else if (currentIndex >= m_LanguageFirstVisible + m_LanguageRows) {
      m_LanguageFirstVisible = currentIndex - m_LanguageRows + 1;
      moved = true;
    }
    if (moved) {
      // The rows were filled for the old start, so they are filled again. Passing false keeps this
      // to one repeat; first is handed on, so the inner call does the binding and this one returns
      // before it.
      FillLanguagePanel(popup, first, false);
      return;
    }
  }
  ui::UIWidget* up = root->FindChild("arrowup");
  ui::UIWidget* down = root->FindChild("arrowdown");
  // The arrows follow the same option as the empty rows; without it they stay visible and their
  // handlers stop at the ends.
  if (HideEmptyLanguageRows()) {
    if (up) up->SetVisible(m_LanguageFirstVisible > 0);
    if (down) down->SetVisible(m_LanguageFirstVisible + m_LanguageRows - 1 < count - 1);
  }
  if (!first) return;
  Bind(root->FindChild("OkBtn"), eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageOk));
  Bind(up, eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageArrowUp));
  Bind(down, eWidgetEvent::LmbRelease, Handler(this, &GameSettings::OnLanguageArrowDown));
}

void GameSettings::RefillLanguages(bool showCurrent) {
  if (gameflow::UIPopup* popup = Popups().FindPopup(kLanguagePopup, false, false)) {
    FillLanguagePanel(popup, false, showCurrent);
  }
}

void GameSettings::OnLanguageOk(int32_t, ui::UIWidget*) { Popups().HidePopup(kLanguagePopup, 0, 0, false); }

void GameSettings::OnLanguageArrowUp(int32_t, ui::UIWidget*) {
  if (m_LanguageFirstVisible < 1) return;
  --m_LanguageFirstVisible;
  // False, or the list would jump back to the current language and the player could not scroll
  // away from it.
  RefillLanguages(false);
}

void GameSettings::OnLanguageArrowDown(int32_t, ui::UIWidget*) {
  const int32_t count = static_cast<int32_t>(lang::LangManager::Instance().GetLanguages().size());
  // Stops when the last language is in view: with five rows and eight languages the start goes no
  // further than 3, where 7 >= 7.
  if (m_LanguageFirstVisible + m_LanguageRows - 1 >= count - 1) return;
  ++m_LanguageFirstVisible;
  RefillLanguages(false);
}

void GameSettings::OnLanguageRow(int32_t, ui::UIWidget* sender) { OnLanguageClicked(sender); }

void GameSettings::OnLanguageClicked(ui::UIWidget* widget) {
  GameRMS* store = Store();
  if (!store) return;
  const auto entry = std::find_if(m_LanguageEntries.begin(), m_LanguageEntries.end(),
                                  [widget](const LanguageEntry& e) { return e.m_Widget == widget; });
  // A click on the language in use is ignored, which spares a reload of strings and fonts.
  if (entry == m_LanguageEntries.end() || SameText(entry->m_Language, store->GetLanguage())) return;
  // A copy, because a refill clears m_LanguageEntries and the entry would be gone with it.
  const std::string language = entry->m_Language;
  SetupLanguage(language);
  // Comes after the switch so that the title is looked up in the new language; the refill then
  // moves the highlight.
  if (GameApp* app = GameApp::Instance()) app->UpdateWindowTitle(GetTitleKey());
  RefillLanguages(false);
}

// The script object loads the strings, records the language in the save and rebuilds the fonts.
// Without an application or script object nothing changes.
void GameSettings::SetupLanguage(const std::string& language) {
  GameApp* app = GameApp::Instance();
  if (GameScript* script = app ? app->GetScriptAPI() : nullptr) script->SetupLanguage(language, "");
}

// The reverse of the numbering in FillProfilePanel: data 1 is profile 0. Null data gives -1, which
// FillProfileEntry shows as a blank row.
int32_t GameSettings::ItemIndex(void* itemData) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(itemData)) - 1; }

// The pointer is the settings object handed to SetItemHandler. The row gets no click handler of
// its own, as the list reports choices through its select event.
void GameSettings::BindProfileItem(ui::UIScrollList*, ui::UIWidget* widget, void* itemData, void* self) {
  static_cast<GameSettings*>(self)->FillProfileEntry(widget, ItemIndex(itemData), false);
}

void GameSettings::SelectProfileItem(ui::UIScrollList*, ui::UIWidget* widget, void* itemData, void* self) {
  auto* settings = static_cast<GameSettings*>(self);
  // Makes the profile current by the row's text, so the row must have been bound before. The
  // method does not refill in list mode, hence the colouring that follows.
  settings->OnProfileEntryClicked(widget);
  settings->FillSelectedProfileEntry(widget, ItemIndex(itemData));
}

void GameSettings::DeselectProfileItem(ui::UIScrollList*, ui::UIWidget* widget, void* itemData, void* self) {
  static_cast<GameSettings*>(self)->FillUnselectedProfileEntry(widget, ItemIndex(itemData));
}
