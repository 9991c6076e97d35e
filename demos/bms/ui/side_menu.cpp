/*
 * Runs the in-level side menu: Init finds the widgets under a root and hooks their release events
 * to the handlers, and SetOpen shows or hides the submenu part. The handlers pass the work on to
 * the sound and music toggles, the store and the game flow manager. Init has to run before the
 * back button is of use, since it also stores the state to return to.
 */
#include "demos/bms/ui/side_menu.h"

#include "demos/bms/base/utils_above.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/ui/ui_widget.h"

namespace {

using Handler = ui::UIWidget::EventHandler;
constexpr int32_t kRelease = ui::eWidgetEvent::LmbRelease;
constexpr const char* kLevelBackState = "map";

// Hands the widget back, so finding, hooking and storing fit in one expression; a null from the
// lookup passes through.
ui::UIWidget* Bind(ui::UIWidget* widget, const Handler& handler) {
  if (widget) widget->SetEventHandler(kRelease, handler);
  return widget;
}

void SetShown(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

}  // namespace

KL3SideMenu::KL3SideMenu() : m_Store(KL3Utils::MakeSideMenuStore()) {}

KL3SideMenu::~KL3SideMenu() = default;

void KL3SideMenu::Init(ui::UIWidget* root, const std::string& backState) {
  m_BackState = backState;
  m_Toggles.Snapshot();
  // Without a root the back state is still stored, but no widget is looked up or hooked.
  if (root) {
    m_PauseBackground = root->FindChild("PauseBG");
    m_BackButton = Bind(root->FindChild("BackMenu"), Handler(this, &KL3SideMenu::OnBackMenu));
    m_SoundSwitch = Bind(root->FindCheckBox("SoundSwitch"), Handler(this, &KL3SideMenu::OnSoundSwitch));
    m_MusicSwitch = Bind(root->FindCheckBox("MusicSwitch"), Handler(this, &KL3SideMenu::OnMusicSwitch));
    m_Toggles.ShowOn(m_SoundSwitch, m_MusicSwitch);
    m_HowToPlay = Bind(root->FindChild("HowToPlay"), Handler(this, &KL3SideMenu::OnHowToPlay));
    m_Background = root->FindChild("submenu_bg");
    m_ToggleButton = Bind(root->FindChild("closebutton"), Handler(this, &KL3SideMenu::OnToggle));
    Bind(root->FindChild("Shop"), Handler(this, &KL3SideMenu::OnShop));
  }
  SetOpen(false);
}

void KL3SideMenu::SetOpen(bool on) {
  if (on == m_Open) return;
  m_Open = on;
  // The back and toggle buttons are not in this list, so closing the menu does not hide the button
  // that reopens it.
  for (ui::UIWidget* widget : {m_MusicSwitch, m_SoundSwitch, m_HowToPlay, m_Background, m_PauseBackground})
    SetShown(widget, on);
}

void KL3SideMenu::Tick(float dt) {
  if (m_Store) m_Store->Tick(dt);
}

void KL3SideMenu::OnToggle(int32_t, ui::UIWidget*) { SetOpen(!m_Open); }

void KL3SideMenu::OnBackMenu(int32_t, ui::UIWidget*) {
  // Leaving a level costs the try: the player is asked first, as the pause menu's Leave level does.
  if (m_BackState == kLevelBackState && KL3Utils::AskLeaveLevel()) return;
  gameflow::GameFlowManager::Instance().GoToState("", m_BackState, "", nullptr, nullptr);
}

void KL3SideMenu::OnSoundSwitch(int32_t, ui::UIWidget*) { m_Toggles.ToggleSound(m_SoundSwitch); }

void KL3SideMenu::OnMusicSwitch(int32_t, ui::UIWidget*) { m_Toggles.ToggleMusic(m_MusicSwitch); }

void KL3SideMenu::OnHowToPlay(int32_t, ui::UIWidget*) {
  KL3Utils::ShowHowToPlay(1, true);
}

void KL3SideMenu::OnShop(int32_t, ui::UIWidget*) {
  if (m_Store) m_Store->Open(nullptr);
}
