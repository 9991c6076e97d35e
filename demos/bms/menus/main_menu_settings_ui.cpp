/*
 * Wires up the settings popup and applies what the player changes in it. Show looks up the
 * widgets, binds them to handlers and decides from the save and the game state what is offered;
 * Tick keeps the friend code and the fullscreen box current while the popup is up. Several buttons
 * close this popup and open another screen that this object owns. The sliders drive the audio
 * device and write the volume to the store. ArrangeGrid works from the buttons' visibility, so it
 * has to run after that is set.
 */
#include "demos/bms/menus/main_menu_settings_ui.h"

#include <string>
#include <vector>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/level/settings_screen.h"
#include "demos/bms/menus/about_ui.h"
#include "demos/bms/menus/how_to_play_ui.h"
#include "demos/bms/menus/language_ui.h"
#include "demos/bms/menus/notification_settings_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/facebook_login_ui.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/popup.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/game_app.h"
#include "engine/app/game_rms.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widget.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

// Passes over a null widget, so Show can bind by name without testing whether the layout has each
// one.
void Bind(ui::UIWidget* widget, int32_t event, const Handler& handler) {
  if (widget) widget->SetEventHandler(event, handler);
}

using KL3Utils::SetShown;

// The kind is tested first because static_cast checks nothing at run time. Both slider kinds share
// the base class; any other widget gives null.
ui::UISliderBase* AsSlider(ui::UIWidget* widget) {
  if (!widget) return nullptr;
  const int32_t kind = widget->GetType();
  return kind == ui::eWidgetKind::Slider || kind == ui::eWidgetKind::VerSlider ? static_cast<ui::UISliderBase*>(widget)
                                                                               : nullptr;
}

// The audio the sliders drive: the manager's device, while it plays at all.
audio::BassAudio* Audio() {
  audio::BassAudio& device = audio::AudioManager::Instance().GetDevice();
  return device.m_Ready ? &device : nullptr;
}

// The null test matters: with no game state and no current state the two pointers would be equal
// and pass for a running level.
bool InLevel() {
  const gameflow::GameState* game = KL3Utils::GetGameState();
  return game && gameflow::GameFlowManager::Instance().GetCurrentState() == game;
}

// The same guard as in InLevel, so that the absence of both states does not count as the title.
bool OnTitle() {
  const gameflow::GameState* menu = KL3Utils::GetMainMenuState();
  return menu && gameflow::GameFlowManager::Instance().GetCurrentState() == menu;
}

}  // namespace

// The other screens belong to this object and not to its popup, so they can stay open after the
// settings popup has closed.
KL3MainMenuSettingsUI::KL3MainMenuSettingsUI()
    : m_HowToPlay(std::make_unique<KL3HowToPlayUI>()),
      m_Notification(std::make_unique<KL3NotificationSettingsUI>()),
      m_About(std::make_unique<KL3AboutUI>()),
      m_Language(std::make_unique<KL3SelectLanguageUI>()) {}

// Only this popup is closed here; the screens held as members are destroyed after this body, each
// through its own destructor.
KL3MainMenuSettingsUI::~KL3MainMenuSettingsUI() { KL3Utils::ClosePopup(m_Popup); }

// Queued requests count ahead of what is on screen. A popup waiting to be hidden is already
// reported as not shown, and that test comes first, so it wins over a queued show; one waiting to
// be shown already counts as shown.
bool KL3MainMenuSettingsUI::IsShown() const {
  if (!m_Popup || !m_Popup->m_Root) return false;
  const gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  const std::string& name = m_Popup->m_Root->GetName();
  if (popups.IsHideQueued(name)) return false;
  return popups.IsShowQueued(name) || KL3Utils::IsPopupShown(m_Popup, false);
}

// What is offered is decided on each opening. Afterwards Tick updates only the friend code, what
// hangs on it, and the fullscreen box, so a change in the other conditions appears at the next
// Show.
void KL3MainMenuSettingsUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* root = m_Popup->m_Root;
  constexpr int32_t kRelease = ui::eWidgetEvent::LmbRelease;
  Bind(root->FindChild("closebutton"), kRelease, Handler(this, &KL3MainMenuSettingsUI::Close));

  const KL3Save* save = KL3Save::GetCurrent();
  // No current save counts as social features being off, which hides both connect buttons.
  const bool social = save && save->IsSocialEnabled();
  m_Connect = root->FindChild("Connect");
  Bind(m_Connect, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnConnect));
  SetShown(m_Connect, social);
  m_GameServicesButton = root->FindChild("GPGS_Connect");
  Bind(m_GameServicesButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnNothing));
  SetShown(m_GameServicesButton, social);

  m_AboutButton = root->FindChild("About");
  if (KL3Utils::AreLinksEnabled()) {
    SetShown(m_AboutButton, true);
    Bind(m_AboutButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnAbout));
  } else {
    SetShown(m_AboutButton, false);
  }
  m_HowToPlayButton = root->FindChild("HowToPlay");
  Bind(m_HowToPlayButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnHowToPlay));
  // The advanced menu restarts the game or resets progress: offered on the title only.
  ui::UIWidget* advanced = root->FindChild("advanced_options");
  Bind(advanced, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnAdvancedOptions));
  SetShown(advanced, OnTitle());
  m_RestoreButton = root->FindChild("RestorePurchases");
  Bind(m_RestoreButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnRestorePurchases));

  m_CreditsButton = root->FindChild("Credits");
  Bind(m_CreditsButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnCredits));
  if (m_CreditsButton) {
    // Leaving for the credits would drop the running level.
    const bool inLevel = InLevel();
    KL3Utils::SetWidgetFaded(m_CreditsButton, inLevel, true);
    m_CreditsButton->SetActive(!inLevel);
  }

  m_NotificationButton = root->FindChild("Notification");
  Bind(m_NotificationButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnNotification));
  m_LanguageButton = root->FindChild("Language");
  Bind(m_LanguageButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnLanguage));
  m_CustomerSupport = root->FindChild("CustomerSupport");
  Bind(m_CustomerSupport, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnNothing));
  m_ResetContentButton = root->FindChild("ResetContent");
  Bind(m_ResetContentButton, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnResetContent));

  // The store keeps volumes on a scale to 100 and the sliders run to 1, so a stored 50 puts the
  // slider at 0.5. Without a store both sliders stand at 0.
  const GameRMS* store = GameRMS::Instance();
  constexpr int32_t kSlide = ui::eWidgetEvent::SliderChange;
  m_MusicSlider = root->FindSlider("music_slider");
  if (ui::UISliderBase* music = AsSlider(m_MusicSlider)) music->SetValue(store ? store->GetMusicVolume() * 0.01f : 0.0f);
  Bind(m_MusicSlider, kSlide, Handler(this, &KL3MainMenuSettingsUI::OnMusicSlider));
  m_SoundSlider = root->FindSlider("sound_slider");
  if (ui::UISliderBase* sound = AsSlider(m_SoundSlider)) sound->SetValue(store ? store->GetSoundVolume() * 0.01f : 0.0f);
  Bind(m_SoundSlider, kSlide, Handler(this, &KL3MainMenuSettingsUI::OnSoundSlider));

  SetShown(root->FindChild("fullscreen_settings"), !KL3Utils::HideWindowControls());
  m_Fullscreen = root->FindCheckBox("fullscreen_checkbox");
  // Needs m_Fullscreen from the line above, as it writes the tick into that box.
  ShowFullscreenMode();
  Bind(m_Fullscreen, kRelease, Handler(this, &KL3MainMenuSettingsUI::OnFullscreen));

  // Hidden first and then shown again only if there is a code. This comes last because the refresh
  // ends by arranging the grid, which counts the buttons made visible or hidden above.
  SetShown(root->FindChild("friendcode_panel"), false);
  RefreshFriendCode();
}

void KL3MainMenuSettingsUI::Close(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

// Polling here lets a friend code that arrives while the popup is open appear without reopening
// it.
void KL3MainMenuSettingsUI::Tick(float /*dt*/) {
  if (!KL3Utils::IsPopupShown(m_Popup, true)) return;
  RefreshFriendCode();
  // Alt+Enter switches the window while the settings show.
  ShowFullscreenMode();
}

void KL3MainMenuSettingsUI::ShowFullscreenMode() {
  // Unchecked without the game's application.
  GameApp* app = KL3Utils::GetAppServices() ? GameApp::Instance() : nullptr;
  KL3Settings::SetChecked(m_Fullscreen, app && app->IsFullscreen());
}

void KL3MainMenuSettingsUI::ArrangeGrid() {
  if (!m_Popup || !m_Popup->m_Root) return;
  std::vector<ui::UIWidget*> grid;
  m_Popup->m_Root->FindChildrenByTag(grid, "grid", "", true);
  // The layout's places in order, row by row; the shown buttons take the
  // first of them, and the rows they fill spread over the grid's height so
  // that no empty band is left under them.
  size_t columns = 1;
  while (columns < grid.size() && grid[columns]->GetPos(false, false).y == grid[0]->GetPos(false, false).y) ++columns;
  size_t shown = 0;
  for (const ui::UIWidget* button : grid) shown += button->IsVisible() ? 1 : 0;
  // This also covers an empty grid, for which front() and back() below would be undefined.
  if (shown == 0) return;
  // Rounds up, so that a partly filled last row counts: 7 buttons in 3 columns give (7 + 2) / 3 =
  // 3 rows.
  const size_t rows = (shown + columns - 1) / columns;
  const float top = grid.front()->GetPos(false, false).y, bottom = grid.back()->GetPos(false, false).y;
  size_t place = 0;
  for (ui::UIWidget* button : grid) {
    // place counts shown buttons only, so a hidden one uses up no place. With 3 columns the fifth
    // shown button has place 4 and goes to row 1.
    if (!button->IsVisible()) continue;
    const size_t row = place / columns;
    // The first row lies at top and the last at bottom, with the others evenly between: three rows
    // from 100 to 400 lie at 100, 250 and 400. A single row stays at top, which also avoids
    // dividing by rows - 1 = 0.
    const float y = rows > 1 ? top + (bottom - top) * static_cast<float>(row) / static_cast<float>(rows - 1) : top;
    button->SetPosition(math::Vec2(grid[place % columns]->GetPos(false, false).x, y));
    ++place;
  }
}

// A code of 0 means there is none, and then both the panel and the customer support button are
// hidden. The grid is arranged after that, since it depends on which buttons are visible.
void KL3MainMenuSettingsUI::RefreshFriendCode() {
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* panel = m_Popup->m_Root->FindChild("friendcode_panel");
  const int64_t code = KL3Utils::GetMyFriendCode();
  if (code != 0) {
    SetShown(panel, true);
    if (ui::UIWidget* text = m_Popup->m_Root->FindChild("friendcode")) text->SetText(std::to_string(code));
    SetShown(m_CustomerSupport, true);
  } else {
    SetShown(panel, false);
    SetShown(m_CustomerSupport, false);
  }
  ArrangeGrid();
}

// The button works as a switch. If Facebook is allowed, a press withdraws that and needs no
// connection; otherwise being offline gives a message, and only when online does the login screen
// open. Without a login screen nothing happens.
void KL3MainMenuSettingsUI::OnConnect(int32_t, ui::UIWidget*) {
  KL3Save* save = KL3Save::GetCurrent();
  if (save && save->GetAllowFacebook()) {
    save->SetAllowFacebook(false, 0);
    save->SetCanPublishFacebook(true);
  } else if (!KL3Utils::IsOnline()) {
    KL3Settings::ShowMessage("Facebook", "NO_INTERNET_ACCESS", "OK_TXT");
  } else if (KL3FacebookLoginUI* login = KL3Utils::GetFacebookLoginUI()) {
    login->Show();
  }
}

// The test comes before Close, so that the settings stay open if there is no screen to replace
// them. OnHowToPlay and OnLanguage keep the same order.
void KL3MainMenuSettingsUI::OnAbout(int32_t, ui::UIWidget*) {
  if (!m_About) return;
  Close();
  m_About->Show();
}

// Opens at the first page whatever page was last read.
void KL3MainMenuSettingsUI::OnHowToPlay(int32_t, ui::UIWidget*) {
  if (!m_HowToPlay) return;
  Close();
  m_HowToPlay->Show(1, true);
}

void KL3MainMenuSettingsUI::OnLanguage(int32_t, ui::UIWidget*) {
  if (!m_Language) return;
  Close();
  m_Language->Show();
}

// The notification screen is shown first and the settings close after it.
void KL3MainMenuSettingsUI::OnNotification(int32_t, ui::UIWidget*) {
  if (m_Notification) m_Notification->Show();
  Close();
}

void KL3MainMenuSettingsUI::OnRestorePurchases(int32_t, ui::UIWidget*) {
  KL3Settings::ShowMessage("Restore", "Nothing to restore.", "OK_TXT");
}

void KL3MainMenuSettingsUI::OnCredits(int32_t, ui::UIWidget*) {
  Close();
  gameflow::GameFlowManager::Instance().GoToState("fade", "credits", "", nullptr, nullptr);
}

// Nothing is erased until the question is answered with yes; the handler for no is left empty.
void KL3MainMenuSettingsUI::OnResetContent(int32_t, ui::UIWidget*) {
  KL3Popup::ShowYesNo("reset_content_confirm", Handler(this, &KL3MainMenuSettingsUI::OnResetContentConfirmed),
                      Handler(), "YES_TXT", "NO_TXT", false, true);
}

// The content is erased before the reload is requested, so that the reload starts without it.
// Without a download manager there is no reload either.
void KL3MainMenuSettingsUI::OnResetContentConfirmed(int32_t, ui::UIWidget*) {
  KL3DownloadManager* downloads = KL3Utils::GetDownloadManager();
  if (!downloads) return;
  downloads->EraseContent();
  if (GameApp* app = GameApp::Instance()) app->RequestReload();
}

// m_Advanced is held by value, so it needs no null test like the other screens.
void KL3MainMenuSettingsUI::OnAdvancedOptions(int32_t, ui::UIWidget*) {
  Close();
  m_Advanced.Show();
}

// Works on the widget that sent the event. While the audio device is not ready, neither the device
// nor the store is changed.
void KL3MainMenuSettingsUI::OnMusicSlider(int32_t, ui::UIWidget* sender) {
  ui::UISliderBase* slider = AsSlider(sender);
  audio::BassAudio* audio = Audio();
  if (!slider || !audio) return;
  // Cut off rather than rounded: a slider at 0.756 gives 75.
  const int32_t volume = static_cast<int32_t>(slider->GetValue(false) * 100.0f);
  audio->SetMusicVolume(volume);
  if (GameRMS* store = GameRMS::Instance()) store->SetMusicVolume(static_cast<float>(volume));
}

void KL3MainMenuSettingsUI::OnSoundSlider(int32_t, ui::UIWidget* sender) {
  ui::UISliderBase* slider = AsSlider(sender);
  audio::BassAudio* audio = Audio();
  if (!slider || !audio) return;
  const int32_t volume = static_cast<int32_t>(slider->GetValue(false) * 100.0f);
  // Stops when the whole-number volume is unchanged. A drag from 0.502 to 0.507 stays at 50 and
  // neither writes the store nor starts the sample sound.
  if (volume == static_cast<int32_t>(audio->GetSoundVolume())) return;
  audio->SetSoundVolume(volume);
  audio::AudioManager& manager = audio::AudioManager::Instance();
  // Follows the change on the device, so that sounds already looping are refreshed with the new
  // volume.
  manager.RefreshLoopVolumes();
  if (GameRMS* store = GameRMS::Instance()) store->SetSoundVolume(static_cast<float>(volume));
  // A drag sends many changes; the sample starts only when it is not already playing, so copies of
  // it do not pile up.
  if (!manager.IsSoundPlaying(kSliderSound)) manager.PlaySound(kSliderSound, true);
}

// The switching is shared with the advanced menu, which is handed this screen's box.
void KL3MainMenuSettingsUI::OnFullscreen(int32_t, ui::UIWidget*) { KL3MainMenuAdvancedUI::SwitchFullscreen(m_Fullscreen); }

// Creation and deletion sit here, where the class is fully defined, so that code which only has it
// declared can still own a settings screen. The returned Owner takes over the new object.
KL3SettingsScreen::Owner KL3SettingsScreenMaker::Make() {
  return KL3SettingsScreen::Owner(new KL3MainMenuSettingsUI());
}
// The screen must not be null, as it is dereferenced without a test.
void KL3SettingsScreenMaker::Show(KL3MainMenuSettingsUI* screen) { screen->Show(); }
// Deleting through a type that is only declared would be undefined if its destructor does any
// work, as this one does.
void KL3SettingsScreenMaker::Delete(KL3MainMenuSettingsUI* screen) { delete screen; }
