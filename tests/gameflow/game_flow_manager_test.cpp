// The game-flow manager: registration by name, the order of a frame, switches
// at once and after a delay, delayed commands, frozen time after the focus
// returns and while paused, transition frames, drawing and bad input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gameflow/transition_manager.h"
#include "tests/gameflow/game_flow_support.h"
#include "tests/util/log_capture.h"

namespace {

using flowtest::Calls;
using flowtest::FlowTest;
using flowtest::RecordingState;

class GameFlowManagerTest : public FlowTest {
 protected:
  // Each test gets a fresh capture with its fixture, so the message counts below are exact for
  // that test.
  testutil::LogCapture log;
};

// A transition that runs until told to finish.
class StubTransition : public gameflow::GameTransition {
 public:
  // The transition writes into the test's own call list, so its updates appear in sequence with
  // those of the host and the states. The list must outlive it.
  explicit StubTransition(Calls& calls, bool ticksState = false)
      : GameTransition("stub"), m_Calls(calls), m_TicksState(ticksState) {}
  void Update(float dt) override { m_Calls.push_back(flowtest::WithTime("Transition", dt)); }
  bool IsFinished() const override { return m_Finished; }
  bool TicksStateDuring() const override { return m_TicksState; }
  Calls& m_Calls;
  // Decides whether the state's transition tick carries the frame's time or 0.
  bool m_TicksState;
  bool m_Finished = false;
};

TEST_F(GameFlowManagerTest, NamesRegisterOnceIgnoringCase) {
  RecordingState* menu = Add("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetName(), "menu");
  EXPECT_EQ(Manager().FindState("MENU"), menu);

  bool deleted = false;
  // The manager takes ownership even when it refuses a state: the duplicate is deleted, null comes
  // back, and the first registration stays in place.
  EXPECT_EQ(Add("Menu", &deleted), nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Duplicating the same game name into the game flow manager: Menu"), 1);
  EXPECT_EQ(Manager().FindState("menu"), menu);
  // A null state is refused as well and leaves no entry behind, so the count stays at 1.
  EXPECT_EQ(Manager().AddTransitionState("empty", nullptr), nullptr);
  EXPECT_EQ(Manager().Count(), 1u);
}

TEST_F(GameFlowManagerTest, AFrameTicksDispatchesRendersThenUpdatesAudioAndVideo) {
  Manager().JumpToState(Add("menu"));
  Frame(0.05f);
  // The list holds this frame's calls only; the entry calls made by the jump before it are not in
  // it.
  EXPECT_EQ(calls, (Calls{"CheckSystemError", "TickDialog 0.05", "TickPopups 0.05", "menu:Tick 0.05",
                          "DispatchInput 0.05", "menu:Render", "UpdateAudio 0.05", "UpdateVideo 0.05"}));
  EXPECT_EQ(Manager().GetCurrentStateName(), "menu");
}

TEST_F(GameFlowManagerTest, WithoutAStateTheLoopStillCountsDownUpdatesAndAdvancesTheClocks) {
  Add("loading");
  EXPECT_EQ(Manager().GetCurrentStateName(), "unknown");
  // The first frame leaves 0.08 - 0.05 = 0.03 s. The second takes the delay below zero and makes
  // the switch.
  Manager().TransitionToState("loading", 0.08f);
  EXPECT_TRUE(Manager().IsBusy());
  Frame(0.05f);
  EXPECT_EQ(calls, (Calls{"UpdateAudio 0.05", "UpdateVideo 0.05", "AdvanceInputClocks 0.05"}));
  EXPECT_FLOAT_EQ(Manager().m_PendingDelay, 0.03f);
  Frame(0.05f);
  // The switch comes before audio and video but too late for the state to be ticked or drawn. The
  // frame still ends as one without a state, with AdvanceInputClocks and no input dispatch.
  EXPECT_EQ(calls, (Calls{"loading:BeforeEnter", "loading:OnEnter", "UpdateAudio 0.05", "UpdateVideo 0.05",
                          "AdvanceInputClocks 0.05"}));
  EXPECT_FALSE(Manager().IsBusy());
}

TEST_F(GameFlowManagerTest, ASwitchAskedForInATickHappensAfterThatFramesRender) {
  RecordingState* menu = Add("menu");
  Add("map");
  Manager().JumpToState(menu);
  // Even with no delay the request is only noted here. The state finishes its tick, takes its
  // input and is drawn before it is exited, so it is never replaced in the middle of its own tick.
  menu->m_OnTick = [] { gameflow::GameFlowManager::Instance().TransitionToState("map", 0.0f); };
  Frame(0.05f);
  EXPECT_EQ(calls, (Calls{"CheckSystemError", "TickDialog 0.05", "TickPopups 0.05", "menu:Tick 0.05",
                          "DispatchInput 0.05", "menu:Render", "menu:OnExit", "map:BeforeEnter", "map:OnEnter",
                          "UpdateAudio 0.05", "UpdateVideo 0.05"}));
  EXPECT_EQ(Manager().m_PreviousState, menu);
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");
  EXPECT_EQ(host.m_Sounds, (Calls{"screen_transition"}));
}

TEST_F(GameFlowManagerTest, AFrameThatRunsACommandLeavesThePendingCountdownAlone) {
  Add("map");
  Manager().AddDelayedCommand(0.01f, "first()");
  Manager().AddDelayedCommand(0.5f, "second()");
  Manager().TransitionToState("map", 0.0f);
  // The first command is due, since 0.01 is less than 0.05, and running it ends the counting for
  // this frame. The switch to the map is due too, but has to wait for the next one.
  Frame(0.05f);
  EXPECT_EQ(calls, (Calls{"Execute first()", "UpdateAudio 0.05", "UpdateVideo 0.05", "AdvanceInputClocks 0.05"}));
  EXPECT_FLOAT_EQ(Manager().m_PendingDelay, 0.0f);
  ASSERT_EQ(Manager().m_DelayedCommands.size(), 1u);
  // The entry after the one that ran was not counted down in that frame.
  EXPECT_FLOAT_EQ(Manager().m_DelayedCommands[0].m_Delay, 0.5f);
  Frame(0.05f);
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");
  // Nothing was due to run in this frame, so the remaining command is counted down as usual: 0.5 -
  // 0.05 = 0.45.
  EXPECT_FLOAT_EQ(Manager().m_DelayedCommands[0].m_Delay, 0.45f);
}

struct FrozenCase {
  const char* name;
  // Seconds between the return of the focus and the tested frame.
  float sinceFocus;
  bool paused;
  bool hasApp;
  // When false, a frozen state is not ticked at all, instead of being ticked with 0.
  bool tickWhileFrozen;
  const char* stateTick;  // "" when the state is not ticked
  const char* video;
};

class FrozenTimeTest : public GameFlowManagerTest, public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(FrozenTimeTest, StatesAndVideoStandStillWhileAudioAndTheCountdownKeepRealTime) {
  const FrozenCase& c = GetParam();
  RecordingState* menu = Add("menu");
  Add("map");
  Manager().JumpToState(menu);
  Manager().TransitionToState("map", 1.0f);
  // The frame below runs at clock time 10. For 0.28 the reset time is 9.72 and time is still
  // frozen; for 0.31 it is 9.69 and time runs again.
  Manager().m_ResetTime = 10.0f - c.sinceFocus;
  Manager().m_TickWhileFrozen = c.tickWhileFrozen;
  host.m_Paused = c.paused;
  host.m_HasApp = c.hasApp;
  Frame(0.05f, 10.0f);
  Calls ticks;
  for (const std::string& call : calls) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that gathers the state's ticks whatever their time.
    if (call.rfind("menu:Tick", 0) == 0) ticks.push_back(call);
  }
  // Whole lists are compared, so a second tick in the same frame would fail too.
  EXPECT_EQ(ticks, std::string(c.stateTick).empty() ? Calls{} : Calls{c.stateTick});
  EXPECT_NE(std::find(calls.begin(), calls.end(), "UpdateAudio 0.05"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), c.video), calls.end());
  // 1.0 - 0.05 in every case: a pending switch comes nearer even while the state's time is frozen
  // or paused.
  EXPECT_FLOAT_EQ(Manager().m_PendingDelay, 0.95f);
}

// The cases at 0.28 and 0.31 enclose the end of the freeze. PausedWithoutApp shows that a pause
// counts only when there is an application, and FrozenAndSkipped that video still gets its update
// of 0 when the state's tick is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenTimeTest,
    ::testing::Values(FrozenCase{"JustRegainedFocus", 0.0f, false, true, true, "menu:Tick 0", "UpdateVideo 0"},
                      FrozenCase{"NearlyOver", 0.28f, false, true, true, "menu:Tick 0", "UpdateVideo 0"},
                      FrozenCase{"LongAfterFocus", 0.31f, false, true, true, "menu:Tick 0.05", "UpdateVideo 0.05"},
                      FrozenCase{"Paused", 5.0f, true, true, true, "menu:Tick 0", "UpdateVideo 0"},
                      FrozenCase{"PausedWithoutApp", 5.0f, true, false, true, "menu:Tick 0.05", "UpdateVideo 0.05"},
                      FrozenCase{"FrozenAndSkipped", 0.1f, false, true, false, "", "UpdateVideo 0"}),
    [](const ::testing::TestParamInfo<FrozenCase>& info) { return std::string(info.param.name); });

TEST_F(GameFlowManagerTest, WhileATransitionRunsTheStateGetsTransitionTicksAndNoInput) {
  Manager().JumpToState(Add("menu"));
  auto out = std::make_unique<StubTransition>(calls);
  // Ownership moves to the manager below, so this plain pointer is kept to steer the transition.
  // It must not be used after the frame in which the transition ends.
  StubTransition* running = out.get();
  Manager().m_Transitions.m_Out = std::move(out);
  Manager().m_Transitions.m_Target = "menu";
  EXPECT_TRUE(Manager().IsBusy());
  Frame(0.05f);
  // The state is still drawn, but its tick becomes a transition tick with time 0, and TickUI takes
  // the place of the input dispatch.
  EXPECT_EQ(calls, (Calls{"CheckSystemError", "TickDialog 0.05", "TickPopups 0.05", "Transition 0.05",
                          "menu:TransitionTick 0", "TickUI 0.05", "menu:Render", "UpdateAudio 0.05",
                          "UpdateVideo 0.05", "AdvanceInputClocks 0.05"}));
  // A transition that keeps the state's time hands it the frame's.
  running->m_TicksState = true;
  Frame(0.05f);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "menu:TransitionTick 0.05"), calls.end());
  // Its end asks for the switch to its target.
  running->m_Finished = true;
  // All in one frame, the finished transition is dropped, its target becomes the pending state and
  // the switch is made. That is why nothing is pending afterwards and OnEnter is already recorded.
  Frame(0.05f);
  EXPECT_FALSE(Manager().m_Transitions.IsRunning());
  EXPECT_EQ(Manager().m_PendingState, nullptr);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "menu:OnEnter"), calls.end());
}

TEST_F(GameFlowManagerTest, JumpingToTheCurrentStateExitsAndEntersItAgain) {
  RecordingState* menu = Add("menu");
  Manager().JumpToState(menu);
  calls.clear();
  // A jump to the state already current is not skipped: it is a full exit and entry, after which
  // the previous and the current state are the same object.
  Manager().JumpToState("MENU");
  EXPECT_EQ(calls, (Calls{"menu:OnExit", "menu:BeforeEnter", "menu:OnEnter"}));
  EXPECT_EQ(Manager().m_PreviousState, menu);
  EXPECT_EQ(Manager().GetCurrentState(), menu);
  EXPECT_TRUE(menu->IsActive());
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Exiting game state menu"), 1);
  // One entry from the first jump and one from the second, against a single exit.
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Entering game state menu"), 2);
}

TEST_F(GameFlowManagerTest, DrawingSkipsInactiveStatesAndRecoversFromAFailedRender) {
  RecordingState* menu = Add("menu");
  Manager().JumpToState(menu);
  // It stays false for the rest of the test; the later checks only look at whether a render was
  // recorded.
  menu->m_RenderResult = false;
  Frame();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "OnRenderFailed"), calls.end());

  host.m_RenderSuspended = true;
  Frame();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "menu:Render"), calls.end());
  host.m_RenderSuspended = false;

  // Left inactive by its exit, it is not drawn until entered again.
  menu->OnExit();
  Frame();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "menu:Render"), calls.end());
  // Without an application nothing is drawn at all.
  menu->OnEnter();
  host.m_HasApp = false;
  Frame();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "menu:Render"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "TickDialog 0.05"), calls.end());
}

TEST_F(GameFlowManagerTest, BadNamesAndNullStatesChangeNothing) {
  RecordingState* menu = Add("menu");
  Manager().JumpToState(menu);
  calls.clear();
  // The cast picks the overload that takes a state; a bare nullptr could also stand for a name.
  Manager().JumpToState(static_cast<gameflow::GameState*>(nullptr));
  Manager().JumpToState("nowhere");
  Manager().TransitionToState("nowhere", 0.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Manager().GetCurrentState(), menu);
  EXPECT_EQ(Manager().m_PendingState, nullptr);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Trying to enter an invalid state into game flow manager"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Trying to jump to an invalid state"), 1);
  // Even the fatal message is only logged: control returns and the current state stays as it was.
  EXPECT_EQ(log.Count(util::MSG_FATAL, "Unable to go to state nowhere"), 1);
}

TEST_F(GameFlowManagerTest, GoingToAStateBeforeAnyIsCurrentJumpsAtOnce) {
  Add("loading");
  // With nothing to leave, the state is entered within the call itself, without waiting for a
  // frame.
  Manager().GoToState("", "loading", "", nullptr, nullptr);
  EXPECT_EQ(calls, (Calls{"loading:BeforeEnter", "loading:OnEnter"}));
  // With a state current, the command runs, the delegate is told, and the
  // switch waits for the loop.
  Add("map");
  calls.clear();
  int done = 0;
  // The lambda captures nothing, so it can be passed as a plain function; the counter reaches it
  // through the object pointer. Command and delegate have both run by the time the call returns.
  Manager().GoToState("fade", "map", "go()", &done, [](void* object) { ++*static_cast<int*>(object); });
  EXPECT_EQ(calls, (Calls{"Execute go()"}));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Manager().IsBusy());
  Frame();
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");
}

TEST_F(GameFlowManagerTest, ShutdownExitsTheCurrentStateAndDeletesThemAll) {
  bool menuDeleted = false;
  bool mapDeleted = false;
  RecordingState* menu = Add("menu", &menuDeleted);
  Add("map", &mapDeleted);
  Manager().JumpToState(menu);
  // Still waiting when the shutdown comes, so the pending switch has to be dropped along with the
  // states.
  Manager().TransitionToState("map", 5.0f);
  calls.clear();
  Manager().Shutdown();
  // The map was never entered, so it is deleted without an exit call.
  EXPECT_EQ(calls, (Calls{"menu:OnExit"}));
  EXPECT_TRUE(menuDeleted);
  EXPECT_TRUE(mapDeleted);
  EXPECT_EQ(Manager().m_PendingState, nullptr);
  EXPECT_EQ(Manager().m_PreviousState, nullptr);
  // The loop may go on after a shutdown and then behaves as it does before any state is current.
  // No pointer to a deleted state may remain for it to use.
  Frame();
  EXPECT_EQ(calls, (Calls{"UpdateAudio 0.05", "UpdateVideo 0.05", "AdvanceInputClocks 0.05"}));
}

TEST_F(GameFlowManagerTest, UIEventsReachTheCurrentStateOnlyOutsideTransitions) {
  struct Navigated : RecordingState {
    using RecordingState::RecordingState;
    void OnUIEvent(int32_t h, int32_t v, int32_t a) override {
      // This is the recording state's Add, which puts the state's name in front of the text, not
      // the fixture's function that registers states.
      Add("OnUIEvent " + std::to_string(h) + "," + std::to_string(v) + "," + std::to_string(a));
    }
  };
  // The fixture's Add makes plain recording states, so this one is registered directly and the
  // returned pointer is cast back to the type it is known to have.
  auto* state = static_cast<RecordingState*>(Manager().AddTransitionState("menu", new Navigated(calls)));
  Manager().OnUIEvent(0, 1, 0);  // no current state
  Manager().JumpToState(state);
  calls.clear();
  Manager().OnUIEvent(-1, 1, 1);
  // An incoming transition blocks events just as an outgoing one does, so only the event sent
  // before it is recorded.
  Manager().m_Transitions.m_In = std::make_unique<StubTransition>(calls);
  Manager().OnUIEvent(0, 1, 0);
  EXPECT_EQ(calls, (Calls{"menu:OnUIEvent -1,1,1"}));
}

}  // namespace
