/*
 * Plays screen transitions in pairs: one covers the old state, then its reversed twin uncovers the
 * new one. Start creates both by name or at random, Tick runs the first to its end, switches the
 * game flow to the target state and then runs the second, and Render draws whichever is current.
 * UI input is off while Tick advances either half and comes back when the second ends. Widgets can
 * be bound so that releasing the left button on them starts a state change.
 */
#include "engine/gameflow/transition_manager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/game_transitions.h"
#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace gameflow {

// ---- the transition base ----

GameTransition::GameTransition(const std::string& name, float mainSeconds) : m_MainPhase(mainSeconds), m_Name(name) {}

// The main phase runs out first, then the hold phase. The end actions run once, in the call that
// takes the hold phase below zero; later calls stop at the first test.
void GameTransition::Update(float dt) {
  if (m_HoldPhase.m_Remaining < 0.0f) return;
  m_MainPhase.Tick(dt);
  if (m_MainPhase.m_Remaining >= 0.0f) return;
  m_HoldPhase.Tick(dt);
  if (m_HoldPhase.m_Remaining < 0.0f) RunEndActions();
}

float GameTransition::GetProgress() const {
  const float f = RawFraction();
  // The reversed twin plays the same shape backwards: a fraction of 0.25 gives a progress of 0.75.
  return m_Reverse ? 1.0f - f : f;
}

// Ends both phases without the end actions, because Update returns at once when the hold phase is
// below zero.
void GameTransition::FinishNow() {
  m_MainPhase.m_Remaining = -1.0f;
  m_HoldPhase.m_Remaining = -1.0f;
}

// Packs alpha, red, green and blue from the top byte down: alpha 128 with colour 255, 0, 0 gives
// 0x80FF0000.
uint32_t GameTransition::ShapeColour(uint8_t alpha) const {
  return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(m_Colour[0]) << 16) |
         (static_cast<uint32_t>(m_Colour[1]) << 8) | m_Colour[2];
}

void GameTransition::RunEndActions() {
  if (!m_Command.empty()) GameFlowManager::Instance().Host().ExecuteCommand(m_Command);
  if (m_Done) m_Done(m_DoneObject);
}

// ---- the manager ----

namespace {

// Gives each kind a plain function of the one signature the registry stores; the caller owns the
// object.
template <typename Kind>
GameTransition* Make(const std::string& name) {
  return new Kind(name);
}

GameTransition* MakeSwirl(const std::string& name) { return new GameTransitionSwirl(name, false); }
GameTransition* MakeSwirlAll(const std::string& name) { return new GameTransitionSwirl(name, true); }

}  // namespace

TransitionManager::TransitionManager() {
  // The third argument puts a kind into the random draw; the last four registered here must be
  // asked for by name.
  RegisterTransition("xwipe", &Make<GameTransitionXWipe>, true, false);
  RegisterTransition("circle", &Make<GameTransitionCircle>, true, false);
  RegisterTransition("grid", &Make<GameTransitionGrid>, true, false);
  RegisterTransition("roll", &Make<GameTransitionRoll>, true, false);
  RegisterTransition("iris", &Make<GameTransitionIris>, true, false);
  RegisterTransition("fade", &Make<GameTransitionFade>, true, false);
  RegisterTransition("fadewhite", &Make<GameTransitionFadeWhite>, false, false);
  RegisterTransition("swirl", &MakeSwirl, false, false);
  RegisterTransition("swirl_all", &MakeSwirlAll, false, false);
  RegisterTransition("xfade", &Make<GameTransitionXFade>, false, false);
}

TransitionManager::~TransitionManager() = default;

// Names are matched by hash alone, so two names with the same hash count as one.
TransitionManager::TransitionCreator* TransitionManager::FindCreator(const std::string& name) const {
  const uint32_t hash = num::HashString(name, true);
  for (const auto& creator : m_Creators) {
    if (num::HashString(creator->m_Name, true) == hash) return creator.get();
  }
  return nullptr;
}

void TransitionManager::RegisterTransition(const std::string& name, CreateFunc create, bool inRandom, bool replace) {
  if (TransitionCreator* old = FindCreator(name)) {
    if (!replace) {
      KL3_LOG(MSG_WARNING, "already created a transition ", name);
      return;
    }
    // The random list holds plain pointers into m_Creators, so its entry must go before the
    // creator is destroyed, or a later draw could use a dangling pointer.
    m_RandomCreators.erase(std::remove(m_RandomCreators.begin(), m_RandomCreators.end(), old),
                           m_RandomCreators.end());
    m_Creators.erase(std::find_if(m_Creators.begin(), m_Creators.end(),
                                  [old](const std::unique_ptr<TransitionCreator>& c) { return c.get() == old; }));
  }
  auto creator = std::make_unique<TransitionCreator>();
  creator->m_Create = create;
  creator->m_Name = name;
  // Taken before the move below, which leaves the local pointer empty.
  if (inRandom) m_RandomCreators.push_back(creator.get());
  m_Creators.push_back(std::move(creator));
}

// An empty name draws from the random list, or from all kinds when that list is empty. If nothing
// is found, both outputs stay untouched, which Start relies on to detect failure.
void TransitionManager::GetTransition(const std::string& name, std::unique_ptr<GameTransition>& out,
                                      std::unique_ptr<GameTransition>& in) {
  const TransitionCreator* creator = nullptr;
  if (!name.empty()) {
    creator = FindCreator(name);
  } else if (!m_RandomCreators.empty()) {
    creator = m_RandomCreators[static_cast<size_t>(std::rand()) % m_RandomCreators.size()];
  } else {
    KL3_LOG(MSG_WARNING, "No random transitions were registered; getting from the master set...");
    if (!m_Creators.empty()) creator = m_Creators[static_cast<size_t>(std::rand()) % m_Creators.size()].get();
  }
  if (!creator || !creator->m_Create) {
    KL3_LOG(MSG_WARNING, "Couldn't find transition ", name);
    return;
  }
  // Two separate objects, since each half keeps its own phase timers.
  out.reset(creator->m_Create(name));
  in.reset(creator->m_Create(name));
  in->m_Reverse = true;
  std::copy(std::begin(m_Colour), std::end(m_Colour), out->m_Colour);
  std::copy(std::begin(m_Colour), std::end(m_Colour), in->m_Colour);
}

// The first half counts until it has finished, then the second; a finished first half is returned
// when there is no second.
const GameTransition* TransitionManager::Deciding() const {
  if (m_Out && !m_Out->IsFinished()) return m_Out.get();
  return m_In ? m_In.get() : m_Out.get();
}

void TransitionManager::SetUIInput(bool on) {
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().m_InputEnabled = on;
}

void TransitionManager::Tick(float dt) {
  if (m_Out) {
    SetUIInput(false);
    m_Out->Update(dt);
    if (m_Out->IsFinished()) {
      // Dropped before the switch, so a transition that the switch itself starts is not destroyed
      // here. An empty target plays both halves without changing state.
      m_Out.reset();
      if (!m_Target.empty()) GameFlowManager::Instance().TransitionToState(m_Target, 0.0f);
    }
    // The second half waits for the next tick, so the dt spent on the first half is not charged to
    // it as well.
    return;
  }
  if (m_In) {
    SetUIInput(false);
    m_In->Update(dt);
    if (m_In->IsFinished()) {
      m_In.reset();
      SetUIInput(true);
    }
  }
}

void TransitionManager::Render() {
  GameTransition* shown = m_Out ? m_Out.get() : m_In.get();
  if (!shown) return;
  if (Graphics* g = Graphics::Instance()) g->SetDefaultRenderStates();
  shown->Render();
}

// A running transition is discarded without its command, callback or state switch.
void TransitionManager::Start(const std::string& transition, const std::string& target, const std::string& command,
                              void* doneObject, DoneFunc done) {
  m_Out.reset();
  m_In.reset();
  GetTransition(transition, m_Out, m_In);
  m_Target = target;
  if (!m_Out) {
    // An unknown kind must not strand the player on the old screen: the
    // switch and what was asked with it happen without a transition.
    m_In.reset();
    SetUIInput(true);
    GameFlowManager& manager = GameFlowManager::Instance();
    if (!command.empty()) manager.Host().ExecuteCommand(command);
    if (done) done(doneObject);
    if (!target.empty()) manager.TransitionToState(target, 0.0f);
    return;
  }
  // The first half alone carries the command and callback, so they run once, while the screen is
  // covered and before the state switch.
  m_Out->m_Command = command;
  m_Out->m_DoneObject = doneObject;
  m_Out->m_Done = done;
}

void TransitionManager::SetupTransitionDg(ui::UIWidget* widget, const std::string& target,
                                          const std::string& secondName, void* beforeObject, BeforeFunc before,
                                          void* doneObject, DoneFunc done) {
  if (!widget) return;
  // One binding per widget: a second request is logged and the first stays in force.
  for (const auto& record : m_WidgetTransitions) {
    if (record->m_Widget == widget) {
      KL3_LOG(MSG_ERROR, "There's already a transition state registered for ", widget->GetName());
      return;
    }
  }
  auto record = std::make_unique<WidgetTransition>();
  record->m_Target = target;
  record->m_SecondName = secondName;
  record->m_Widget = widget;
  record->m_BeforeObject = beforeObject;
  record->m_Before = before;
  record->m_DoneObject = doneObject;
  record->m_Done = done;
  m_WidgetTransitions.push_back(std::move(record));
  widget->SetEventHandler(ui::eWidgetEvent::LmbRelease,
                          ui::UIWidget::EventHandler(this, &TransitionManager::OnWidgetRelease));
}

void TransitionManager::OnWidgetRelease(int32_t /*event*/, ui::UIWidget* sender) {
  for (const auto& record : m_WidgetTransitions) {
    if (record->m_Widget != sender) continue;
    if (record->m_Before) record->m_Before(record->m_BeforeObject, 0);
    // Copied: the state switch may reach back into the bindings.
    const WidgetTransition copy = *record;
    GameFlowManager::Instance().GoToState(copy.m_TransitionName, copy.m_Target, "", copy.m_DoneObject, copy.m_Done);
    return;
  }
}

// Stops the running pair without its end actions or state switch; registered kinds and widget
// bindings remain.
void TransitionManager::Clear() {
  // A transition cut short must not leave the UI deaf.
  if (IsRunning()) SetUIInput(true);
  m_Out.reset();
  m_In.reset();
  m_Target.clear();
}

}  // namespace gameflow
