#pragma once
// The game flow: the registered states, the current one and its frame. The
// game-flow work fills in states, transitions and the frame; until then no
// state is registered, so a frame of the loop has nothing to run.

namespace gameflow {

class GameState;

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
  void Reset() { m_FocusReturnTime = 0.0f; }
  // Lets the current state exit, then deletes every registered state.
  void Shutdown() {}
  GameState* GetCurrentState() { return nullptr; }

  // When the window last got the focus back; states tick with no time for a
  // short while after it.
  float m_FocusReturnTime = 0.0f;

 private:
  GameFlowManager() = default;
};

}  // namespace gameflow
