#include "engine/gameflow/game_state.h"

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/util/clock.h"
#include "engine/util/logger.h"

namespace gameflow {

namespace {

// The application is asked once, by the first state entered, whether its
// start-up warnings wait for a state; the first state that takes them clears it.
enum class eWarningRoute { Unasked, Routed, Done };
eWarningRoute g_WarningRoute = eWarningRoute::Unasked;

}  // namespace

bool GameState::OnEnter() {
  GameFlowHost& host = GameFlowManager::Instance().Host();
  if (g_WarningRoute == eWarningRoute::Unasked) {
    g_WarningRoute = host.RoutesWarningsThroughStates() ? eWarningRoute::Routed : eWarningRoute::Done;
  }
  KL3_LOG(MSG_COMMENT, "Entering game state ", m_Name);
  m_EnterTime = util::GetTimeSeconds();
  m_Active = true;
  if (g_WarningRoute == eWarningRoute::Routed && AcceptsAppWarnings()) {
    m_ShowWarnings = true;
    g_WarningRoute = eWarningRoute::Done;
  }
  return true;
}

bool GameState::OnExit() {
  KL3_LOG(MSG_COMMENT, "Exiting game state ", m_Name);
  GameFlowManager::Instance().Host().PlaySound("screen_transition");
  m_Active = false;
  return true;
}

bool GameState::Tick(float /*dt*/) {
  if (m_ShowWarnings) m_ShowWarnings = GameFlowManager::Instance().Host().ShowNextWarning();
  return true;
}

void GameState::GoToStateDelayed(const std::string& name, float delay, int32_t /*unused*/) {
  if (!name.empty()) GameFlowManager::Instance().TransitionToState(name, delay);
}

}  // namespace gameflow
