/*
 * Runs the title screen and leads from it to the map, the first level, a cutscene or one of the
 * dialogs. OnEnter calls Prepare, which creates the dialogs and has BuildScreen look up the
 * panel's widgets by name and attach the button callbacks. From then on Tick sets what is visible
 * from the edition, the profiles and the save, so changes made in a dialog show without entering
 * again. The widget pointers found while building are kept as bare members and used by later
 * calls.
 */
#include "demos/bms/app/main_menu.h"

#include <cstdio>

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/cutscene/bonus_menu.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/menus/character_select_ui.h"
#include "demos/bms/menus/expert_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/menus/menu_character.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/facebook_login_ui.h"
#include "demos/bms/social/rating_ui.h"
#include "demos/bms/social/server.h"
#include "demos/bms/store/ads.h"
#include "demos/bms/ui/popup.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/game_rms.h"
#include "engine/app/window_cursor.h"
#include "engine/app/window_handler.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

// The application's answer counts when there is one; the branding flag only stands in for it.
bool IsCollectorsEdition() {
  KL3App* app = KL3Utils::GetApp();
  return app ? app->IsCollectorsEdition() : KL3Branding::Instance().EnableCE;
}

// Without a store the count is 0, which the screen treats like a first start: OnPlay then opens
// the character selection.
int32_t ProfileCount() {
  GameRMS* store = GameRMS::Instance();
  return store ? store->m_Header.m_ProfileCount : 0;
}

using KL3Utils::SetShown;

void GoTo(const char* state) { gameflow::GameFlowManager::Instance().GoToState("fade", state, "", nullptr, nullptr); }

}  // namespace

KL3MainMenuState::KL3MainMenuState(camera::AbstractCamera* camera) : UIState(camera, "") {}

// The connection's delegate points to this object, so it is dropped before the members are
// destroyed.
KL3MainMenuState::~KL3MainMenuState() { m_CharacterConnection = nullptr; }

ui::UIWidget* KL3MainMenuState::Panel() { return ui::UIManager::Instance().FindPanel(kPanelName); }

void KL3MainMenuState::Prepare() {
  // The dialogs must exist before BuildScreen, whose callbacks use m_Settings and m_SocialLogin
  // without a test. Each is created once and kept for later visits.
  if (!m_Settings) m_Settings = std::make_unique<KL3MainMenuSettingsUI>();
  if (!m_SocialLogin) m_SocialLogin = std::make_unique<KL3FacebookLoginUI>();
  if (!m_CharacterSelect) m_CharacterSelect = std::make_unique<KL3CharacterSelectUI>();
  if (!m_GpgsLogin) m_GpgsLogin = std::make_unique<KL3GpgsLoginUI>();
  m_CharacterConnection =
      m_CharacterSelect->m_OnConfirmed.Connect(util::Delegate<void()>(this, &KL3MainMenuState::OnCharacterConfirmed));

  WindowCursor::Instance().SetCursor("pointer", false);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (popups.FindPopup("playconfirm", false, false)) popups.HidePopup("playconfirm", 0, 0, true);

  // The base class is entered from here, between creating the dialogs and building the screen;
  // OnEnter therefore does not call it itself.
  UIState::OnEnter();
  BuildScreen();

  if (ui::UIWidget* panel = Panel()) {
    panel->SetVisible(true);
    m_ProfileSlot = panel->FindChild("profile_name_slot");
    // The slot reacts to a click only in a layout that has the change text inside it.
    if (m_ProfileSlot && m_ProfileSlot->FindChild("profile_change_txt")) {
      SetWidgetCallback("profile_name_slot", [this](int32_t, int32_t) { m_CharacterSelect->Show(); });
    }
  }
  audio::AudioManager::Instance().PlayMusic("theme_main", false);
  if (KL3Ads* ads = KL3Utils::GetAds()) ads->TryShowInterstitial(8);
}

void KL3MainMenuState::BuildScreen() {
  // The panel is the state's from the first build on; its scene script runs as it is added.
  if (m_Panels.empty()) AddPanel(kPanelFile, false);
  ui::UIWidget* panel = Panel();
  // The "play" button serves as the test of the whole layout: a panel without it counts as
  // damaged.
  if (!panel || !panel->FindChild("play")) {
    // Without its layout the title has nothing to show or press: the player
    // is told, and the game ends instead of standing on a black screen.
    const std::string message =
        std::string("The title's layout ") + kPanelFile + " is missing or damaged; reinstall the game. The program ends.";
    KL3_LOG(MSG_FATAL, message);
    std::fprintf(stderr, "%s\n", message.c_str());
    if (GameApp* app = GameApp::Instance()) app->GetWindowHandler()->QuitOnFault();
    return;
  }
  panel->SetVisible(true);
  SetWidgetCallback("play", [this](int32_t, int32_t) { OnPlay(); });
  SetWidgetCallback("setting_btn", [this](int32_t, int32_t) { m_Settings->Show(); });
  SetWidgetCallback("exit_btn", [this](int32_t, int32_t) { OnExitPressed(); });
  m_ExitButton = panel->FindChild("exit_btn");
  // Up and down walk the three buttons in the order they stand.
  if (m_NavButtons.empty()) {
    for (const char* name : {"play", "setting_btn", "exit_btn"}) {
      // A button absent from the layout is left out, so the list can be shorter than three and
      // holds no null.
      if (ui::UIWidget* button = panel->FindChild(name)) m_NavButtons.push_back(button);
    }
  }
  const bool ce = IsCollectorsEdition();

  // Created on the first build only and hung under its holder; later entries find the pointer set,
  // and OnEnter just refreshes the figure.
  if (!m_Character) {
    if (ui::UIWidget* holder = panel->FindChild("character_video")) {
      m_Character = new KL3MenuCharacter(holder, "_CHARACTER");
      holder->AddChild(m_Character);
      RefreshCharacter();
    }
  }

  m_ChangeOutfitLabel = panel->FindChild("CLICK_TO_CHANGE_BG");
  if (ce) SetWidgetCallback("CLICK_TO_CHANGE_BG", [this](int32_t, int32_t) { ChangeOutfit(); });
  SetShown(m_ChangeOutfitLabel, ce && ProfileCount() > 0);

  RefreshBranding();
  SetShown(panel->FindChild("ce_btn"), ce);
  // Only the collector's edition has the extras menu.
  if (ce && !m_Bonus) {
    m_Bonus = std::make_unique<KL3CEBonusUI>();
    SetWidgetCallback("ce_btn", [this](int32_t, int32_t) { m_Bonus->Show(); });
  }
  SetShown(panel->FindChild("expert_levels"), ce);
  SetWidgetCallback("expert_levels", [this](int32_t, int32_t) { OnExpertLevels(); });

  m_SocialButton = panel->FindChild("btn_holder");
  SetWidgetCallback("btn_holder", [this](int32_t, int32_t) { m_SocialLogin->Show(); });
  m_RatingButton = panel->FindChild("rating_btn");
  const KL3Save* save = KL3Save::GetCurrent();
  // Without a save the player counts as not having rated, so the button shows.
  SetShown(m_RatingButton, !(save && save->IsRated));
  SetWidgetCallback("rating_btn", [](int32_t, int32_t) { KL3RatingHelper::ShowRating(true); });
}

void KL3MainMenuState::HideRatingButton() { SetShown(m_RatingButton, false); }

void KL3MainMenuState::RefreshCharacter() {
  if (!m_Character) return;
  m_Character->Refresh();
  // Attached again after each refresh, and only in the collector's edition; elsewhere this handler
  // is not set on the figure.
  if (IsCollectorsEdition()) {
    m_Character->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3MainMenuState::OnCharacterClicked));
  }
}

// The logo gets its image for all widget states even while hidden. The window title is set apart
// from the panel, so it is right even when the layout has no logo.
void KL3MainMenuState::RefreshBranding() {
  const bool ce = IsCollectorsEdition();
  ui::UIWidget* panel = Panel();
  if (ui::UIWidget* logo = panel ? panel->FindChild("CE_LOGO") : nullptr) {
    logo->SetVisible(ce);
    KL3Utils::SetAllStateImages(logo, KL3Branding::Instance().GetEditionImage());
  }
  KL3App* app = KL3Utils::GetApp();
  if (WindowHandler* window = app ? app->GetWindowHandler() : nullptr) window->SetTitle(KL3Branding::Instance().GetTitle());
}

bool KL3MainMenuState::OnEnter() {
  Prepare();
  RefreshCharacter();
  // A negative number is an expert level to come back to: -3 opens the expert list at -3, while 0
  // and above leave the plain title.
  if (s_ReturnLevel < 0) ShowExpertLevels(s_ReturnLevel);
  return true;
}

bool KL3MainMenuState::OnExit() { return UIState::OnExit(); }

void KL3MainMenuState::ShowExpertLevels(int32_t levelID) {
  if (!m_Expert) m_Expert = std::make_unique<KL3ExpertUI>();
  m_Expert->Show(levelID);
}

// With at least one profile the press starts the game. Without one it has the map state count an
// entry and opens the character selection instead.
void KL3MainMenuState::OnPlay() {
  if (ProfileCount() > 0) {
    StartGame();
    return;
  }
  if (auto* map = dynamic_cast<KL3MapState*>(KL3Utils::GetMapState())) map->CountEntry();
  if (m_CharacterSelect) m_CharacterSelect->Show();
}

// Tries the ways onward in a fixed order: a new-game cutscene, then an interstitial, then the map
// or level 1. When one of the first two answers true, nothing further happens here, so a caller
// cannot count on a state switch having been asked for.
void KL3MainMenuState::StartGame() {
  KL3App* app = KL3Utils::GetApp();
  if (KL3CutscenePlayer* cutscenes = app ? app->GetCutscenePlayer() : nullptr; cutscenes && cutscenes->OnNewGame()) {
    return;
  }
  if (KL3Ads* ads = KL3Utils::GetAds(); ads && ads->TryShowInterstitial(9)) return;
  KL3Save* save = KL3Save::GetCurrent();
  const LevelData* first = save ? save->GetOrCreateLevelData(1) : nullptr;
  // Relies on the order of eLevelState: OneStar and the values after it lead to the map. A lower
  // state, or no save at all, starts level 1.
  if (first && first->State >= eLevelState::OneStar) {
    GoTo("map");
    return;
  }
  // The level is set before the switch; a game state without a board loads it right here, before
  // the fade is asked for.
  if (auto* game = dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState())) game->SetLevel(1);
  GoTo("game");
}

void KL3MainMenuState::OnExitPressed() {
  // Only the yes button has a handler; the empty one for no leaves the title as it was.
  KL3Popup::ShowMessage(u"QUIT_YESNO", Handler(this, &KL3MainMenuState::OnExitConfirmed), Handler(), u"YES_TXT",
                        u"NO_TXT", true, true, "Yesno");
}

void KL3MainMenuState::OnExitConfirmed(int32_t, ui::UIWidget*) {
  // The window closes and the next frame ends the program.
  if (GameApp* app = GameApp::Instance()) app->OnSuspend();
}

void KL3MainMenuState::OnExpertLevels() {
  const KL3Save* save = KL3Save::GetCurrent();
  const LevelData* highest = save ? save->FindHighestPassedLevel() : nullptr;
  // A highest passed level equal to kExpertLevelsFrom is already enough. No save or no passed
  // level takes the other way, to the notice. The list is opened with 0, as no particular expert
  // level is meant; those are negative.
  if (highest && highest->LevelID >= kExpertLevelsFrom) {
    ShowExpertLevels(0);
    return;
  }
  KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  if (!notices) return;
  KL3NotificationDesc notice;
  notice.m_Icon = "goal_icon_boss_wizard_01";
  notice.m_BodyKey = "GET_FURTHER_TO_OPEN_EXPERT";
  notice.m_Unique = true;
  notices->Queue(notice);
}

void KL3MainMenuState::ChangeOutfit() {
  if (!IsCollectorsEdition()) return;
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  // The next number is passed on as it stands, with no upper limit applied here. The figure is
  // refreshed after the change so that it is drawn from the new suit.
  save->SetSuit(save->m_Suit + 1);
  if (m_Character) m_Character->Refresh();
}

bool KL3MainMenuState::Tick(float dt) {
  if (KL3Server* server = KL3Utils::GetServer()) server->UpdateSessionTimer();
  const bool ce = IsCollectorsEdition();
  const int32_t profiles = ProfileCount();
  // Checked on each tick, because the first profile can be created while this screen is up and the
  // label has to appear then.
  SetShown(m_ChangeOutfitLabel, ce && profiles > 0);

  KL3App* app = KL3Utils::GetApp();
  WindowHandler* window = app ? app->GetWindowHandler() : nullptr;
  // An ordinary window has its own close button, so the exit button shows only in fullscreen or
  // borderless mode, and even then not when window controls are to be hidden.
  const bool frameless = app && (app->IsFullscreen() || (window && window->IsBorderless()));
  SetShown(m_ExitButton, frameless && !KL3Utils::HideWindowControls());

  ui::UIWidget* first = m_Panels.empty() ? nullptr : m_Panels.front();
  ui::UIWidget* vix = first ? first->FindChild("vix_video") : nullptr;
  ui::UIWidget* jorr = first ? first->FindChild("jorr_video") : nullptr;
  const KL3Save* save = KL3Save::GetCurrent();
  GameRMS* store = GameRMS::Instance();
  const GameRMSProfile* profile = store ? store->GetCurrentProfile() : nullptr;
  // A count above 0 is not enough: with no current profile there is no name to show, so the slot
  // and both videos are hidden.
  if (profiles == 0 || !profile) {
    SetShown(m_ProfileSlot, false);
    SetShown(vix, false);
    SetShown(jorr, false);
  } else {
    SetShown(m_ProfileSlot, true);
    if (ui::UIWidget* name = m_ProfileSlot ? m_ProfileSlot->FindChild("profile_name") : nullptr) {
      name->SetText(profile->m_Name);
    }
    // 1 shows "vix_video" and 0 shows "jorr_video"; another value hides both. Without a save
    // kNoHero is used.
    const int32_t gender = save ? save->PlayerGender : KL3MenuCharacter::kNoHero;
    SetShown(vix, gender == 1);
    SetShown(jorr, gender == 0);
  }

  if (m_SocialButton) {
    // Three cases: without a save or with social features off the button is hidden; while the
    // login dialog is open it stays as it is; otherwise it shows until the save allows Facebook.
    if (!save || !save->IsSocialEnabled()) {
      m_SocialButton->SetVisible(false);
    } else if (!m_SocialLogin || !m_SocialLogin->IsShown()) {
      m_SocialButton->SetVisible(!save->GetAllowFacebook());
    }
  }

  if (m_Settings) m_Settings->Tick(dt);
  if (m_Bonus) m_Bonus->Tick(dt);
  audio::AudioManager::Instance().Update(dt);
  return UIState::Tick(dt);
}

void KL3MainMenuState::KeyDown(const input::KeyState& key) {
  // Escape is the only key handled. It goes to the popup manager, whose answer is not used, and
  // the key is not passed on to UIState.
  if (key.m_Code == kKeyEscape) gameflow::UIPopupManager::Instance().IsPopupActive(false, nullptr, true);
}
