#pragma once
// The game's screens as named states, the current one, and the per-frame
// loop that ticks, draws and switches them. There is no stack: a current, a
// previous and a pending state, the pending one switched to once its delay
// has run out.

#include <string>
#include <vector>

#include "engine/gameflow/game_state.h"
#include "engine/gameflow/transition_manager.h"
#include "engine/num/named_set.h"

namespace gameflow {

class GameFlowHost;

class GameFlowManager : public num::NamedSet<GameState*> {
 public:
  struct DelayedCommand {
    float m_Delay = 0.0f;
    std::string m_Command;
    std::string m_Second;
  };

  static GameFlowManager& Instance();

  // Takes the state; null (and the state deleted) when the name is taken.
  GameState* AddTransitionState(const std::string& name, GameState* state);
  void JumpToState(GameState* state);
  void JumpToState(const std::string& name);
  // Switches once the delay has run out, after that frame's drawing.
  void TransitionToState(const std::string& name, float delay);
  // Behind a screen transition (an empty name picks one); before any state
  // is current it jumps straight to the target.
  void GoToState(const std::string& transition, const std::string& target, const std::string& command,
                 void* doneObject, TransitionManager::DoneFunc done);
  bool IsBusy() const { return m_PendingState != nullptr || m_Transitions.IsOutRunning(); }
  const std::string& GetCurrentStateName() const;
  GameState* GetCurrentState() const { return m_CurrentState; }
  GameState* FindState(const std::string& name) const { return Find(name); }

  void GameLoop();
  // True when nothing was to be drawn or the state drew.
  bool Render();
  void OnLanguageChanged(const std::string& language);
  void Shutdown();
  void Reset();
  virtual void OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action);

  // Runs the command line through the console once the delay has run out.
  void AddDelayedCommand(float delay, const std::string& command);

  // Null goes back to the default host; not owned.
  void SetHost(GameFlowHost* host);
  GameFlowHost& Host() const { return *m_Host; }

  GameState* m_CurrentState = nullptr;
  GameState* m_PreviousState = nullptr;
  GameState* m_PendingState = nullptr;
  float m_PendingDelay = 0.0f;
  TransitionManager m_Transitions;
  // The frame timer's total when the window last regained the focus.
  float m_ResetTime = 0.0f;
  bool m_FreezeOnReset = true;
  bool m_TickWhileFrozen = true;
  std::vector<DelayedCommand> m_DelayedCommands;

 private:
  GameFlowManager();

  GameFlowHost* m_Host;
};

}  // namespace gameflow
