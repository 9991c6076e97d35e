/*
 * Forwards the game flow's questions to the application, fetching its window handler and dialog
 * anew on each call because either may be absent. Without a window handler it reports not paused,
 * no save folder and a scale of 1 by 1.
 */
#include "engine/app/app_game_flow_host.h"

#include "engine/app/app_dialog.h"
#include "engine/app/game_app.h"
#include "engine/app/window_handler.h"

namespace app {

bool AppGameFlowHost::IsPaused() {
  const WindowHandler* window = m_App.GetWindowHandler();
  return window && window->m_PausedWhileInactive;
}

void AppGameFlowHost::TickDialog(float& dt) {
  AppDialog* dialog = m_App.GetDialog();
  if (!dialog) return;
  dialog->Tick(dt);
  // A finished dialog is closed and not touched again, as closing may destroy it. One still open
  // may change dt, which the caller sees through the reference.
  if (dialog->m_Done) {
    m_App.CloseDialog();
  } else {
    dialog->AdjustFrameTime(dt);
  }
}

bool AppGameFlowHost::IsRenderSuspended() { return GameApp::SleepWhileInactive(); }

void AppGameFlowHost::OnRenderFailed() {
  if (m_App.GetWindowHandler()) m_App.TryResume();
}

bool AppGameFlowHost::AllowsDeveloperFeatures() { return m_App.IsDeveloperBuild(); }
bool AppGameFlowHost::AllowsCheats() { return m_App.CheatsAllowed(); }

bool AppGameFlowHost::IsShuttingDown() { return m_App.IsShuttingDown(); }
std::string AppGameFlowHost::GetConfigString(const std::string& key, const std::string& fallback) {
  return m_App.GetConfigString(key, fallback);
}
bool AppGameFlowHost::IsCollectorsEdition() { return m_App.IsCollectorsEdition(); }
bool AppGameFlowHost::IsDeluxe() { return m_App.IsDeluxe(); }
bool AppGameFlowHost::AddSpriteList(const std::string& file) {
  m_App.AddSpriteList(file);
  // True whatever became of the file, as no result of the loading is looked at.
  return true;
}
bool AppGameFlowHost::GetSaveFolder(std::string* folder) {
  WindowHandler* window = m_App.GetWindowHandler();
  if (!window) return false;
  *folder = window->GetSaveFolder();
  return true;
}
math::Vec2 AppGameFlowHost::GetWindowDownsizing() {
  const WindowHandler* window = m_App.GetWindowHandler();
  return window ? math::Vec2(window->m_ScaleX, window->m_ScaleY) : math::Vec2(1.0f, 1.0f);
}
bool AppGameFlowHost::RoutesWarningsThroughStates() { return m_App.DefersWarnings(); }

bool AppGameFlowHost::ShowNextWarning() {
  m_App.ShowNextWarning();
  // Read after the showing, so it tells whether warnings are still listed.
  return !m_App.GetWarnings().empty();
}

}  // namespace app
