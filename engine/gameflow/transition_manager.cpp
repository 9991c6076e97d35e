#include "engine/gameflow/transition_manager.h"

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"

namespace gameflow {

const ScreenTransition* TransitionManager::Deciding() const {
  if (m_Out && !m_Out->IsFinished()) return m_Out.get();
  return m_In ? m_In.get() : m_Out.get();
}

void TransitionManager::Tick(float dt) {
  if (m_Out) {
    m_Out->Tick(dt);
    if (m_Out->IsFinished()) {
      m_Out.reset();
      GameFlowManager::Instance().TransitionToState(m_Target, 0.0f);
    }
    return;
  }
  if (m_In) {
    m_In->Tick(dt);
    if (m_In->IsFinished()) m_In.reset();
  }
}

void TransitionManager::Render() {
  if (m_Out) {
    m_Out->Render();
  } else if (m_In) {
    m_In->Render();
  }
}

void TransitionManager::Start(const std::string& /*transition*/, const std::string& target, const std::string& command,
                              void* doneObject, DoneFunc done) {
  GameFlowManager& manager = GameFlowManager::Instance();
  if (!command.empty()) manager.Host().ExecuteCommand(command);
  if (done) done(doneObject);
  m_Target = target;
  manager.TransitionToState(target, 0.0f);
}

void TransitionManager::Clear() {
  m_Out.reset();
  m_In.reset();
  m_Target.clear();
}

}  // namespace gameflow
