/*
 * Owns the game's states and drives one frame at a time. GameLoop ticks the current state, or the
 * running transition together with it, then draws, then runs at most one delayed command or counts
 * down the pending switch, and last updates sound, video and input clocks. Every switch made here
 * goes through JumpToState, which keeps the current, previous and pending pointers in step.
 * Services outside the flow are mostly reached through the host.
 */
#include "engine/gameflow/game_flow_manager.h"

#include "engine/audio/bass_audio.h"
#include "engine/gameflow/game_flow_host.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"

namespace gameflow {

namespace {

// States, transitions and videos stand still this long after the focus returns.
constexpr float kFrozenAfterFocus = 0.3f;

}  // namespace

GameFlowManager& GameFlowManager::Instance() {
  static GameFlowManager s_Manager;
  return s_Manager;
}

GameFlowManager::GameFlowManager() : m_Host(&GetDefaultGameFlowHost()) {
  // The set deletes its states when cleared, so callers must not delete a state they have added.
  m_OwnsValues = 1;
  m_IgnoreCase = 1;
  // The manager reports refused names itself, with the name.
  m_LogDuplicates = 0;
}

// m_Host is thus never null and is used without a check. A host passed in must outlive its use
// here.
void GameFlowManager::SetHost(GameFlowHost* host) { m_Host = host ? host : &GetDefaultGameFlowHost(); }

GameState* GameFlowManager::AddTransitionState(const std::string& name, GameState* state) {
  if (Find(name) != nullptr) {
    KL3_LOG(MSG_ERROR, "Duplicating the same game name into the game flow manager: ", name);
    delete state;
    return nullptr;
  }
  if (!state) return nullptr;
  state->m_Name = name;
  Add(name, state);
  return state;
}

void GameFlowManager::JumpToState(GameState* state) {
  if (!state) {
    KL3_LOG(MSG_WARNING, "Trying to enter an invalid state into game flow manager");
    return;
  }
  GameState* old = m_CurrentState;
  // The old state leaves while it is still current. The pending state is cleared before the new
  // one enters, so a TransitionToState made from OnEnter survives.
  if (old) old->OnExit();
  m_PreviousState = old;
  m_CurrentState = state;
  m_PendingState = nullptr;
  state->BeforeEnter();
  state->OnEnter();
  // The switch may have taken a while: the next frame must not see it as its time step.
  util::FrameTimer& timer = util::FrameTimer::Instance();
  timer.Tick();
  timer.Tick();
}

void GameFlowManager::JumpToState(const std::string& name) {
  GameState* state = Find(name);
  if (!state) {
    KL3_LOG(MSG_WARNING, "Trying to jump to an invalid state");
    return;
  }
  JumpToState(state);
}

void GameFlowManager::TransitionToState(const std::string& name, float delay) {
  GameState* state = Find(name);
  if (!state) {
    KL3_LOG(MSG_FATAL, "Unable to go to state ", name);
    return;
  }
  // A later call replaces an earlier one. With a delay of 0.05 and frames of 0.02 the remainder
  // runs 0.03, 0.01, -0.01, so the switch comes on the third frame.
  m_PendingState = state;
  m_PendingDelay = delay;
}

void GameFlowManager::GoToState(const std::string& transition, const std::string& target, const std::string& command,
                                void* doneObject, TransitionManager::DoneFunc done) {
  if (!m_CurrentState && !m_PendingState) {
    JumpToState(target);
    return;
  }
  m_Transitions.Start(transition, target, command, doneObject, done);
}

const std::string& GameFlowManager::GetCurrentStateName() const {
  static const std::string s_Unknown = "unknown";
  return m_CurrentState ? m_CurrentState->m_Name : s_Unknown;
}

void GameFlowManager::GameLoop() {
  GameFlowHost& host = *m_Host;
  const util::FrameTimer& timer = util::FrameTimer::Instance();
  float dt = timer.m_FrameTime;
  const float total = timer.m_TotalTime;
  const bool hasApp = host.HasApp();
  // With the focus regained at 10.0, a total of 10.2 is still frozen and 10.35 is not, unless the
  // application is paused.
  const bool frozen = m_FreezeOnReset && (total - m_ResetTime <= kFrozenAfterFocus || (hasApp && host.IsPaused()));
  // Taken before TickDialog may change dt, so st keeps the timer's own step. Popups, UI, input and
  // delayed commands go on with dt even while frozen.
  const float st = frozen ? 0.0f : dt;
  // Frozen parts are ticked with no time, or not at all.
  const bool tickFrozen = !frozen || m_TickWhileFrozen;
  bool delivered = false;

  if (GameState* state = m_CurrentState) {
    host.CheckSystemError();
    if (hasApp) host.TickDialog(dt);
    host.TickPopups(dt);
    if (m_Transitions.IsRunning()) {
      util::ProfilingScope scope("GameLoop");
      if (tickFrozen) m_Transitions.Tick(st);
      const GameTransition* deciding = m_Transitions.Deciding();
      // A transition can hold the state still: it is then ticked with zero time, not skipped.
      float t = (!deciding || deciding->TicksStateDuring() || deciding->IsFinished()) ? dt : 0.0f;
      if (frozen) t = 0.0f;
      // The transition's end may have switched the state.
      if (tickFrozen && m_CurrentState) m_CurrentState->TransitionTick(t);
      host.TickUI(dt);
    } else {
      util::ProfilingScope scope("GameLoop");
      if (tickFrozen) state->Tick(st);
      host.DispatchInput(dt);
      delivered = true;
    }
    if (hasApp) {
      util::ProfilingScope scope("Render");
      Render();
    }
  }

  bool commandRan = false;
  for (size_t i = 0; i < m_DelayedCommands.size(); ++i) {
    DelayedCommand& entry = m_DelayedCommands[i];
    entry.m_Delay -= dt;
    if (entry.m_Delay < 0.0f) {
      // Copied and erased first, because the command may add another delayed one and so move the
      // vector's entries. The entries behind it are not counted down this frame.
      const std::string command = entry.m_Command;
      m_DelayedCommands.erase(m_DelayedCommands.begin() + static_cast<std::ptrdiff_t>(i));
      host.ExecuteCommand(command);
      commandRan = true;
      break;
    }
  }
  // A frame that ran a command leaves the pending switch and its delay untouched.
  if (!commandRan && m_PendingState) {
    m_PendingDelay -= dt;
    if (m_PendingDelay < 0.0f) JumpToState(m_PendingState);
  }

  host.UpdateAudio(dt);
  host.UpdateVideo(st);
  if (!delivered) host.AdvanceInputClocks(dt);
}

bool GameFlowManager::Render() {
  GameState* state = m_CurrentState;
  if (!state || !state->IsActive()) return true;
  // A suspended frame returns false without being reported as a failed one.
  if (m_Host->IsRenderSuspended()) return false;
  if (state->Render()) return true;
  m_Host->OnRenderFailed();
  return false;
}

void GameFlowManager::OnLanguageChanged(const std::string& language) {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().m_CurrentLanguage = language;
  for (uint32_t i = 0; i < Count(); ++i) {
    if (GameState* state = ValueAt(i)) state->OnLanguageChanged();
  }
  audio::BassAudio::Instance().StopSampleStreams();
}

void GameFlowManager::Shutdown() {
  // OnExit runs while all states still exist; Clear deletes them last.
  if (m_CurrentState) m_CurrentState->OnExit();
  m_CurrentState = nullptr;
  // The states go with the set: nothing may keep pointing at them.
  m_PreviousState = nullptr;
  m_PendingState = nullptr;
  m_Transitions.Clear();
  Clear();
}

void GameFlowManager::Reset() {
  // Unlike Shutdown, this calls no OnExit.
  Clear();
  m_CurrentState = nullptr;
  m_PreviousState = nullptr;
  m_PendingState = nullptr;
  m_PendingDelay = 0.0f;
  m_ResetTime = 0.0f;
  m_FreezeOnReset = true;
  m_TickWhileFrozen = true;
}

void GameFlowManager::OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action) {
  // Events that arrive during a transition are dropped, not queued.
  if (m_CurrentState && !m_Transitions.IsRunning()) m_CurrentState->OnUIEvent(horizontal, vertical, action);
}

void GameFlowManager::AddDelayedCommand(float delay, const std::string& command) {
  m_DelayedCommands.push_back({delay, command, std::string()});
}

}  // namespace gameflow
