/*
 * Runs the pause menu from opening to closing. Show opens the popup, wires its buttons, pauses the
 * board and builds the minimap; Close applies the switches, closes the popup, lets the board run
 * and then tells the listeners. The popup's widgets can disappear before this object does, so
 * later uses of the map widget go through LiveMapWidget. The map itself is owned here, and the
 * widget has to let go of it before it is freed. Restarting and quitting are carried out only in
 * the handlers of the confirmed questions.
 */
#include "demos/bms/level/pause_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/level_state_link.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/ads.h"
#include "demos/bms/tutorial/manager.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace {

using Handler = ui::UIWidget::EventHandler;
constexpr int32_t kRelease = ui::eWidgetEvent::LmbRelease;
constexpr const char* kMinimapBox = "minimap_box";

// The root must not be null, but a missing child is tolerated: nothing is wired and null is
// returned, which callers have to expect.
ui::UIWidget* Bind(ui::UIWidget* root, const char* name, const Handler& handler) {
  ui::UIWidget* widget = root->FindChild(name);
  if (widget) widget->SetEventHandler(kRelease, handler);
  return widget;
}

// Null when the current game state is not a level state, so callers test the result.
KL3LevelStateLink* GameState() { return dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState()); }

}  // namespace

KL3PauseUI::KL3PauseUI(KL3WellUIFX* display) : m_Display(display) {
  m_Backdrop.SetImage(kBackdropImage);
  // Over the whole screen, under the popup.
  m_Backdrop.Setup(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, kBackdropColour);
}

// Does not go through Close: neither the switches nor the board's pause are touched here.
KL3PauseUI::~KL3PauseUI() {
  if (KL3MapWidget* widget = LiveMapWidget()) {
    // The widget drops its pointer before m_BoardMap is reset below, otherwise it would be left
    // pointing at a freed map.
    widget->SetWellMap(nullptr);
    widget->GetParent()->RemoveChild(widget, true, true);
  }
  m_MapWidget = nullptr;
  m_BoardMap.reset();
  KL3Utils::ClosePopup(m_Popup);
}

// Looks the widget up afresh by panel and child name and only compares the stored pointer with
// what it finds. The pointer is not dereferenced, so it may be stale: a popup that is gone or
// rebuilt gives null.
KL3MapWidget* KL3PauseUI::LiveMapWidget() const {
  if (!m_MapWidget || !ui::UIManager::IsAlive()) return nullptr;
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(kPopupName);
  ui::UIWidget* box = panel ? panel->FindChild(kMinimapBox) : nullptr;
  return box && box->FindChild(kMapWidgetName) == m_MapWidget ? m_MapWidget : nullptr;
}

bool KL3PauseUI::IsShown() const { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3PauseUI::SetBoardPaused(bool on) {
  if (KL3LevelStateLink* game = GameState()) game->SetBoardPaused(on);
}

void KL3PauseUI::Show() {
  m_Toggles.Snapshot();
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Leaves before the board is paused, so a popup that failed to open cannot freeze the level with
  // no menu to release it.
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* root = m_Popup->m_Root;

  m_SoundSwitch = root->FindCheckBox("Sound_OnOff");
  if (m_SoundSwitch) m_SoundSwitch->SetEventHandler(kRelease, Handler(this, &KL3PauseUI::OnSoundToggle));
  m_MusicSwitch = root->FindCheckBox("Music_OnOff");
  if (m_MusicSwitch) m_MusicSwitch->SetEventHandler(kRelease, Handler(this, &KL3PauseUI::OnMusicToggle));
  m_Toggles.ShowOn(m_SoundSwitch, m_MusicSwitch);
  // A tutorial step must not be left for the settings.
  if (ui::UIWidget* settings = Bind(root, "Settings_btn", Handler(this, &KL3PauseUI::OnSettings)))
    settings->SetVisible(!KL3TutorialManager::Instance().IsAnyStepActive());
  m_Restart = Bind(root, "Restart", Handler(this, &KL3PauseUI::OnRestart));
  m_Quit = Bind(root, "QuitLevel", Handler(this, &KL3PauseUI::OnQuitLevel));
  // Escape answers the menu as its X does, so the board is let go either way.
  m_Popup->SetEscapeWidget(Bind(root, "closebutton", Handler(this, &KL3PauseUI::OnCloseButton)), kRelease);

  // The level's texts are filled in only when the display has a board; otherwise the labels keep
  // what the popup came with.
  const KL3LevelInfo* info = m_Display && m_Display->m_Board ? m_Display->m_LevelInfo : nullptr;
  if (info) {
    if (ui::UIWidget* name = root->FindChild("Level_counter")) name->SetText(info->m_LevelName.m_Name);
    if (ui::UIWidget* goal = root->FindChild("GoalRecap")) goal->SetText(info->m_GoalTxt);
  }
  SetBoardPaused(true);
  // Has to be found before BuildMinimap, which reads this member.
  m_MinimapBox = root->FindChild(kMinimapBox);
  BuildMinimap();
}

void KL3PauseUI::BuildMinimap() {
  // Overwritten even with null, so a popup without a minimap box does not keep the widget of an
  // earlier one.
  m_MapWidget = KL3MapWidget::InBox(m_MinimapBox);
  if (!m_MapWidget) return;
  // A fresh map each time: the board has changed since the last pause.
  m_BoardMap = m_MapWidget->ShowBoard(m_Display ? m_Display->m_Board : nullptr);
}

void KL3PauseUI::Close() {
  // Tested before the popup is closed, since afterwards it no longer counts as shown. A Close
  // while the popup is not yet settled skips Apply, but the remaining steps still run.
  if (IsShown()) m_Toggles.Apply();
  KL3Utils::ClosePopup(m_Popup);
  SetBoardPaused(false);
  // Only the widget's link is cut; the map object stays until the next BuildMinimap, the X button
  // or the destructor.
  if (KL3MapWidget* widget = LiveMapWidget()) widget->SetWellMap(nullptr);
  // Last, so listeners find the board already released.
  m_OnClosed.Invoke();
}

void KL3PauseUI::RenderBackdrop() {
  // The popup belongs to the manager, so it is asked whether it still holds this one before m_Root
  // is read; the order of the tests matters.
  if (m_Popup && gameflow::UIPopupManager::Instance().Contains(m_Popup) && m_Popup->m_Root &&
      m_Popup->m_Root->IsVisible())
    m_Backdrop.Render();
}

void KL3PauseUI::OnSoundToggle(int32_t, ui::UIWidget*) { m_Toggles.ToggleSound(m_SoundSwitch); }

void KL3PauseUI::OnMusicToggle(int32_t, ui::UIWidget*) { m_Toggles.ToggleMusic(m_MusicSwitch); }

void KL3PauseUI::OnSettings(int32_t, ui::UIWidget*) {
  // The settings take the menu's place: the board is let go first, and the
  // settings open at once, while the menu's closing animation still plays.
  Close();
  if (m_Display) m_Display->ShowSettings();
}

void KL3PauseUI::OnCloseButton(int32_t, ui::UIWidget*) {
  if (KL3MapWidget* widget = LiveMapWidget()) widget->SetWellMap(nullptr);
  // Unlike an outside press, the X frees the map at once, which is why the widget is detached
  // first.
  m_BoardMap.reset();
  Close();
}

void KL3PauseUI::OnRestartConfirmed(int32_t, ui::UIWidget*) {
  // The menu is closed and the pause lifted before the same level is requested again.
  Close();
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLives(0);
  if (m_Display) m_Display->RecordFailedAttempt();
  // The board, this display and this menu go on the game state's next frame.
  if (KL3LevelStateLink* game = GameState()) game->SetLevel(game->GetCurrentLevel());
}

void KL3PauseUI::OnQuitConfirmed(int32_t, ui::UIWidget*) {
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLives(0);
  // Counted first: the switch is only asked for here and happens later.
  if (m_Display) m_Display->RecordFailedAttempt();
  const KL3Ads* ads = KL3Utils::GetAds();
  // If the ads object reports an ad before quitting, the map is not requested here. With no ads
  // object the switch is requested directly. Close is not called on this path, so the board stays
  // paused meanwhile.
  if (!ads || !ads->IsShowingAdBeforeQuit()) gameflow::GameFlowManager::Instance().GoToState("", "map", "", nullptr, nullptr);
}
