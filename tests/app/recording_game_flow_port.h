/*
 * Logs game-flow requests in the shared call list and carries out only one of them: registered
 * states are stored and can then be found by name. Switching to a state checks that it is
 * registered but makes nothing current. Resetting or shutting down the flow is only recorded, so
 * the states live as long as this object.
 */
#pragma once
// Records the game-flow calls and keeps the states registered; there is
// never a current state or a popup.
#include <map>
#include <memory>
#include <string>

#include "engine/app/ports/game_flow_port.h"
#include "engine/gameflow/game_state.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingGameFlowPort : public app::GameFlowPort, public Recorder {
 public:
  using Recorder::Recorder;

  KL3_RECORD0(RunGameLoop)
  KL3_RECORD0(InstallUIHooks)
  // Every application attaches its host as it is made: not worth a line in each sequence.
  void AttachHost(gameflow::GameFlowHost*) override {}
  KL3_RECORD0(ResetGameFlow)
  KL3_RECORD0(ShutdownGameFlow)
  gameflow::GameState* GetCurrentState() override { return nullptr; }
  // The time is not part of the line, so a test can compare the call without knowing the clock.
  void SetFocusReturnTime(float) override { Add("SetFocusReturnTime"); }
  KL3_RECORD0(DeleteAllPopups)
  gameflow::UIPopup* FindPopup(const std::string&) override { return nullptr; }
  bool IsPopupOnScreen(gameflow::UIPopup*) override { return false; }
  bool ShowQuitConfirmation(const std::u16string&) override { return false; }
  void StartGameLinks(bool force) override { Add(std::string("StartGameLinks ") + (force ? "1" : "0")); }
  bool IsAnyPopupShown() override { return m_PopupShown; }
  void StartPrompt(const std::string& title, const std::string& message, const std::string& button) override {
    Add("StartPrompt '" + title + "' " + message + " " + button);
  }
  KL3_RECORD0(ReleaseScreenScaleCache)
  KL3_RECORD0(ClearParticleCache)
  gameflow::GameState* FindState(const std::string& name) override {
    const auto found = m_States.find(name);
    return found == m_States.end() ? nullptr : found->second.get();
  }
  bool RegisterState(const std::string& name, gameflow::GameState* state) override {
    Add("RegisterState " + name);
    // Ownership is taken before the check, so a refused or duplicate state is deleted on return
    // and the caller must not use its pointer after a false answer.
    std::unique_ptr<gameflow::GameState> owned(state);
    if (m_RefuseStates || m_States.count(name)) return false;
    m_States[name] = std::move(owned);
    return true;
  }
  bool SwitchState(const std::string& name, const std::string& transition) override {
    Add("SwitchState " + name + " '" + transition + "'");
    // True only for a registered name; the line is added in both cases.
    return m_States.count(name) != 0;
  }
  bool ShowPopup(const std::string& name) override {
    Add("ShowPopup " + name);
    // Recorded, but answered as if no such popup could be shown.
    return false;
  }
  bool ShowGameLink(const std::string& name) override {
    Add("ShowGameLink " + name);
    return false;
  }
  KL3_RECORD0(LoadGameLinkPanels)

  bool m_PopupShown = false;
  bool m_RefuseStates = false;
  std::map<std::string, std::unique_ptr<gameflow::GameState>> m_States;
};

}  // namespace apptest
