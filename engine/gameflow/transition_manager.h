#pragma once
// The screen transitions between states: an out-transition over the old
// screen and an in-transition over the new one. Until the transition kinds
// exist no transition runs: a requested screen change runs its command,
// calls its delegate and switches at once.

#include <memory>
#include <string>

namespace gameflow {

class ScreenTransition {
 public:
  virtual ~ScreenTransition() = default;
  virtual void Tick(float dt) = 0;
  virtual void Render() = 0;
  virtual bool IsFinished() const = 0;
  // Whether the state keeps its time while this transition runs.
  virtual bool TicksStateDuring() const { return false; }
};

class TransitionManager {
 public:
  using DoneFunc = void (*)(void* object);

  bool IsRunning() const { return m_Out != nullptr || m_In != nullptr; }
  bool IsOutRunning() const { return m_Out != nullptr && !m_Out->IsFinished(); }
  // The transition that decides the state's time: the out-transition, or the
  // in-transition once there is no unfinished out-transition.
  const ScreenTransition* Deciding() const;
  // Ticks the running transitions; a finished one goes, and the end of the
  // out-transition switches to its target.
  void Tick(float dt);
  void Render();
  void Start(const std::string& transition, const std::string& target, const std::string& command, void* doneObject,
             DoneFunc done);
  void Clear();

  std::unique_ptr<ScreenTransition> m_Out;
  std::unique_ptr<ScreenTransition> m_In;
  std::string m_Target;
};

}  // namespace gameflow
