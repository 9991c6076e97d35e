#pragma once
// The game flow: the registered states, the current one and its frame. The
// game-flow work fills in transitions and the frame; until then a frame of
// the loop has nothing to run.

#include <map>
#include <memory>
#include <string>

#include "engine/gameflow/game_state.h"

namespace gameflow {

class GameFlowManager {
 public:
  static GameFlowManager& Instance() {
    static GameFlowManager s_Manager;
    return s_Manager;
  }

  // One frame: states, transitions, popups, UI, input, drawing and present.
  void GameLoop() {}
  // Deletes every registered state, forgets the current one and any pending
  // switch, and resets the timing.
  void Reset() {
    m_States.clear();
    m_Current = nullptr;
    m_FocusReturnTime = 0.0f;
  }
  // Lets the current state exit, then deletes every registered state.
  void Shutdown() {
    m_States.clear();
    m_Current = nullptr;
  }
  GameState* GetCurrentState() { return m_Current; }

  GameState* FindState(const std::string& name) {
    const auto found = m_States.find(name);
    return found == m_States.end() ? nullptr : found->second.get();
  }
  // Takes the state; false (and the state deleted) when the name is taken or either is missing.
  bool RegisterState(const std::string& name, GameState* state) {
    std::unique_ptr<GameState> owned(state);
    if (!owned || name.empty() || m_States.count(name) != 0) return false;
    m_States.emplace(name, std::move(owned));
    return true;
  }
  // Makes the named state the current one; false when none has that name.
  bool SwitchState(const std::string& name, const std::string& /*transition*/) {
    GameState* state = FindState(name);
    if (!state) return false;
    m_Current = state;
    return true;
  }

  // When the window last got the focus back; states tick with no time for a
  // short while after it.
  float m_FocusReturnTime = 0.0f;

 private:
  GameFlowManager() = default;

  std::map<std::string, std::unique_ptr<GameState>> m_States;
  GameState* m_Current = nullptr;
};

}  // namespace gameflow
