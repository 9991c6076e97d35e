// Screen transitions: the timeline of a fade through the game loop, the
// random choice, the kinds' pictures at their start and middle as the
// device receives them, the captures of swirl and cross-fade, and bad names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/gameflow/game_transitions.h"
#include "engine/gameflow/transition_manager.h"
#include "engine/vfx/vfx_vertgrid.h"
#include "tests/gameflow/popup_flow_support.h"
#include "tests/util/log_capture.h"

namespace {

using flowtest::Calls;
using gameflow::GameTransition;

// Tests drive transitions in two ways: through the flow manager with GoToState and Frame, or by
// creating a pair with Create and updating the halves by hand. The second way leaves the manager's
// own m_Out and m_In untouched.
class TransitionTest : public popuptest::PopupFlowTest {
 protected:
  gameflow::TransitionManager& Transitions() { return Manager().m_Transitions; }
  // Fills both halves at once, replacing the previous pair: out covers the old screen and in
  // uncovers the new one.
  void Create(const std::string& name) { Transitions().GetTransition(name, out, in); }
  // Renders once and adds up the vertices of every draw call. The calls stay recorded afterwards,
  // so a test can go on to look at their colours.
  uint32_t DrawnVertices(GameTransition& t) {
    graphics->m_Calls.clear();
    t.Render();
    uint32_t count = 0;
    for (const NullDrawCall& call : graphics->m_Calls) count += call.m_VertexCount;
    return count;
  }
  // The order of the casts matters. XWipe and Circle are also Grids, so asking for Grid first
  // would report all three as "grid". FadeWhite is likewise asked before Fade.
  static std::string Kind(const GameTransition* t) {
    if (dynamic_cast<const gameflow::GameTransitionXWipe*>(t)) return "xwipe";
    if (dynamic_cast<const gameflow::GameTransitionCircle*>(t)) return "circle";
    if (dynamic_cast<const gameflow::GameTransitionGrid*>(t)) return "grid";
    if (dynamic_cast<const gameflow::GameTransitionRoll*>(t)) return "roll";
    if (dynamic_cast<const gameflow::GameTransitionIris*>(t)) return "iris";
    if (dynamic_cast<const gameflow::GameTransitionFadeWhite*>(t)) return "fadewhite";
    if (dynamic_cast<const gameflow::GameTransitionFade*>(t)) return "fade";
    return "other";
  }

  testutil::LogCapture log;
  std::unique_ptr<GameTransition> out;
  std::unique_ptr<GameTransition> in;
};

TEST_F(TransitionTest, AFadeCoversHoldsSwitchesUncoversAndKeepsInputOffThroughout) {
  Manager().JumpToState(Add("menu"));
  Add("map");
  std::vector<std::string> order;
  // The delegate writes into the frame's calls, after whatever came before it.
  Manager().GoToState("fade", "map", "go()", &calls, [](void* o) { static_cast<Calls*>(o)->push_back("done"); });
  float time = 0.0f;
  float switchedAt = -1.0f;
  float inputBackAt = -1.0f;
  float progressAtMiddle = -1.0f;
  // At most 60 frames of 0.05 s, or 3 s, so a transition that never ends fails the checks below
  // and does not hang the test.
  for (int i = 0; i < 60 && inputBackAt < 0.0f; ++i) {
    Frame(0.05f);
    time += 0.05f;
    for (const std::string& c : calls) {
      if (c == "Execute go()") order.push_back("command");
      if (c == "done") order.push_back("done");
      if (c == "map:OnEnter") order.push_back("switch");
    }
    if (switchedAt < 0.0f && Manager().GetCurrentStateName() == "map") switchedAt = time;
    // Frame index 7 is the eighth frame, at 0.4 s, which is half of the 0.8 s covering phase.
    if (i == 7 && Transitions().m_Out) progressAtMiddle = Transitions().m_Out->GetProgress();
    if (Manager().m_Transitions.IsRunning()) {
      EXPECT_FALSE(UI().m_InputEnabled) << time;
    } else if (inputBackAt < 0.0f) {
      inputBackAt = time;
    }
  }
  EXPECT_NEAR(progressAtMiddle, 0.5f, 0.01f);
  // 0.8 s covering and 0.1 s held, then the switch; as long again to uncover.
  EXPECT_NEAR(switchedAt, 0.9f, 0.051f);
  // Times are only sampled every 0.05 s. The switch may therefore be one frame off, and the end of
  // the second half, which follows it, two frames.
  EXPECT_NEAR(inputBackAt, 1.8f, 0.101f);
  EXPECT_TRUE(UI().m_InputEnabled);
  // The command and the delegate both run before the new state is entered, and each exactly once.
  EXPECT_EQ(order, (std::vector<std::string>{"command", "done", "switch"}));
}

TEST_F(TransitionTest, AnEmptyNamePicksOnlyTheSixRandomKindsAndTheSeedRepeatsThem) {
  // The choice draws on the C library's rand, so the same seed must give the same sequence again
  // below.
  std::srand(1234);
  std::set<std::string> seen;
  std::string first;
  for (int i = 0; i < 200; ++i) {
    Create("");
    ASSERT_NE(out, nullptr);
    // Both halves are of one kind and differ in direction: only the in half runs reversed.
    EXPECT_TRUE(in->m_Reverse);
    EXPECT_FALSE(out->m_Reverse);
    EXPECT_EQ(Kind(out.get()), Kind(in.get()));
    seen.insert(Kind(out.get()));
    // The six kinds start with different letters (x, c, g, r, i, f), so one character per pick is
    // enough to compare the two sequences.
    first += Kind(out.get()).substr(0, 1);
  }
  // Kinds such as fadewhite, swirl and xfade can be created by name but must not turn up here.
  EXPECT_EQ(seen, (std::set<std::string>{"xwipe", "circle", "grid", "roll", "iris", "fade"}));
  std::srand(1234);
  std::string again;
  for (int i = 0; i < 200; ++i) {
    Create("");
    again += Kind(out.get()).substr(0, 1);
  }
  EXPECT_EQ(again, first);
}

TEST_F(TransitionTest, GridKindsAtTheirStartCoverTheirFirstCellsOnly) {
  struct Case {
    const char* name;
    std::set<std::pair<int, int>> covered;  // empty: computed below
  };
  std::set<std::pair<int, int>> oddBandsColumn0;
  for (int j = 0; j < 40; ++j) {
    // Rows are grouped in bands of four and every second band is covered: rows 4 to 7, 12 to 15
    // and so on up to 36 to 39, 20 cells in all.
    if ((j / 4) % 2 == 1) oddBandsColumn0.insert({0, j});
  }
  // The grid has 60 x 40 cells, so the circle starts from its middle cell (30, 20). The capitals
  // in "CIRCLE" show that names are matched without regard to case.
  for (const Case& c : {Case{"grid", {{0, 0}}}, Case{"CIRCLE", {{30, 20}}}, Case{"xwipe", oddBandsColumn0}}) {
    Create(c.name);
    ASSERT_NE(out, nullptr) << c.name;
    auto* grid = dynamic_cast<gameflow::GameTransitionGrid*>(out.get());
    auto* reversed = dynamic_cast<gameflow::GameTransitionGrid*>(in.get());
    ASSERT_NE(grid, nullptr);
    std::set<std::pair<int, int>> covered;
    int reversedCovered = 0;
    for (int i = 0; i < 60; ++i) {
      for (int j = 0; j < 40; ++j) {
        if (grid->IsCellCovered(i, j)) covered.insert({i, j});
        reversedCovered += reversed->IsCellCovered(i, j) ? 1 : 0;
      }
    }
    EXPECT_EQ(covered, c.covered) << c.name;
    // The reversed half starts where the forward half ends, with all 60 * 40 = 2400 cells covered.
    EXPECT_EQ(reversedCovered, 2400) << c.name;
    // Each covered cell is one quad of 6 vertices: 6 for grid and circle, 120 for the 20 cells of
    // xwipe. The full grid further down is 2400 * 6 = 14400.
    EXPECT_EQ(DrawnVertices(*out), 6u * c.covered.size()) << c.name;
    // At the end of the main phase every cell is covered: one batch of the whole grid.
    out->Update(0.8f);
    EXPECT_EQ(DrawnVertices(*out), 14400u) << c.name;
  }
}

TEST_F(TransitionTest, ShapesReachTheDeviceWithTheirAlphaAndVertexCounts) {
  Create("fade");
  out->Update(0.4f);
  ASSERT_EQ(DrawnVertices(*out), 6u);
  // 0.4 s of 0.8 s gives an alpha of 127.5, which is cut down to 127, or 0x7F.
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour, 0x7F000000u);  // half of 255, black
  EXPECT_EQ(DrawnVertices(*in), 6u);
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour, 0xFF000000u);  // the in half starts covered
  Create("iris");
  EXPECT_EQ(DrawnVertices(*out), 192u);
  Create("roll");
  out->Update(0.4f);
  ASSERT_EQ(DrawnVertices(*out), 6u);
  Create("fadewhite");
  // The white fade has a shorter main phase than the 0.8 s of the black one.
  EXPECT_FLOAT_EQ(out->m_MainPhase.m_Duration, 0.3f);
}

TEST_F(TransitionTest, ACrossFadeHandsOverAtOnceAndStillRunsWhatWasAskedWithIt) {
  widgettest::CountingPool* pool = UseCountingPool();
  Manager().JumpToState(Add("menu"));
  Add("map");
  int done = 0;
  Manager().GoToState("xfade", "map", "go()", &done, [](void* o) { ++*static_cast<int*>(o); });
  // Both halves captured the old screen into their own target.
  EXPECT_EQ(UsedCaches(pool), 2);
  Frame(0.05f);
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Execute go()"), calls.end());
  EXPECT_EQ(done, 1);
  ASSERT_NE(Transitions().m_In, nullptr);
  // The out half has given its target back. The in half keeps its own, because it still has to
  // draw the old screen while fading it away.
  EXPECT_EQ(UsedCaches(pool), 1);
  ASSERT_EQ(DrawnVertices(*Transitions().m_In), 6u);
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour >> 24, 0xFFu);  // the old screen, not yet faded
  EXPECT_TRUE(FramesUntil("map"));
  for (int i = 0; i < 50 && Transitions().IsRunning(); ++i) Frame(0.05f);
  EXPECT_FALSE(Transitions().IsRunning());
  EXPECT_EQ(UsedCaches(pool), 0);
  // Checked again after the end: finishing the second half must not call the delegate a second
  // time.
  EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, WithoutRenderTargetsSwirlAndCrossFadeFinishAtOnceAndTheSwitchHappens) {
  graphics->SetRenderTargetsDisabled(true);
  for (const char* kind : {"xfade", "swirl"}) {
    // Clears the states of the previous round, so that "menu" and "map" can be added again for the
    // next kind.
    Manager().Shutdown();
    Manager().JumpToState(Add("menu"));
    Add("map");
    Manager().GoToState(kind, "map", "", nullptr, nullptr);
    // The swirl captures on its first tick with time; paused frames leave it waiting.
    EXPECT_TRUE(FramesUntil("map", 3)) << kind;
    for (int i = 0; i < 3 && Transitions().IsRunning(); ++i) Frame(0.05f);
    EXPECT_FALSE(Transitions().IsRunning()) << kind;
  }
  graphics->SetRenderTargetsDisabled(false);
}

TEST_F(TransitionTest, ASwirlCapturesOnItsFirstTimedTickAndGivesItsTargetBack) {
  widgettest::CountingPool* pool = UseCountingPool();
  Manager().JumpToState(Add("menu"));
  Create("swirl");
  auto* swirl = dynamic_cast<gameflow::GameTransitionSwirl*>(out.get());
  ASSERT_NE(swirl, nullptr);
  // A tick of zero length must not start the swirl: no grid is built until time passes.
  swirl->Update(0.0f);
  EXPECT_EQ(swirl->m_Grid, nullptr);
  swirl->Update(0.05f);
  ASSERT_NE(swirl->m_Grid, nullptr);
  ASSERT_NE(swirl->m_Target.m_Cache, nullptr);
  // At least the render size in powers of two.
  EXPECT_EQ(swirl->m_Target.m_Cache->m_Width, 1024u);
  EXPECT_EQ(swirl->m_Target.m_Cache->m_Height, 512u);
  EXPECT_FALSE(swirl->TicksStateDuring());
  // Up to 1.5 s of updates. The in half is never updated, so it takes no target and the pool can
  // reach 0 once the out half finishes.
  for (int i = 0; i < 30 && !swirl->IsFinished(); ++i) swirl->Update(0.05f);
  EXPECT_TRUE(swirl->IsFinished());
  // The target goes back as soon as the swirl finishes, without waiting for the object to be
  // destroyed.
  EXPECT_EQ(swirl->m_Target.m_Cache, nullptr);
  EXPECT_EQ(UsedCaches(pool), 0);
}

// A larger cache the pool hands out holds the capture in its top-left part:
// swirl and cross-fade sample exactly the screen's share of its texture.
TEST_F(TransitionTest, CapturesInALargerPooledCacheSampleTheScreensShareOfIt) {
  UseCountingPool();
  // Creating and releasing at once leaves a free 4096 x 2048 cache in the pool, which then serves
  // the smaller request of the transition.
  graphics->ReleaseImageCache(graphics->CreateImageCache(4096, 2048, 32, "test", "larger", 1));
  Manager().JumpToState(Add("menu"));
  const GraphicsScreen& screen = Graphics::Screen();
  // The part of the texture the screen fills. A screen 1000 pixels wide, for example, would give u
  // = 1000 / 4096, about 0.244; sampling up to 1 would shrink the picture into a corner.
  const float u = float(screen.m_Width) / 4096.0f, v = float(screen.m_Height) / 2048.0f;

  Create("swirl");
  auto* swirl = dynamic_cast<gameflow::GameTransitionSwirl*>(out.get());
  ASSERT_NE(swirl, nullptr);
  swirl->Update(0.05f);
  ASSERT_NE(swirl->m_Target.m_Cache, nullptr);
  ASSERT_EQ(swirl->m_Target.m_Cache->m_Width, 4096u);
  swirl->Render();
  ASSERT_NE(swirl->m_Grid, nullptr);
  EXPECT_FLOAT_EQ(swirl->m_Grid->m_UV1.x, u);
  EXPECT_FLOAT_EQ(swirl->m_Grid->m_UV1.y, v);
  // Destroying the swirl returns the large cache to the pool, so that the cross-fade below can
  // receive it.
  out.reset();
  in.reset();

  // The first of the two halves to capture takes the larger cache.
  Create("xfade");
  auto* fade = dynamic_cast<gameflow::GameTransitionXFade*>(out.get());
  ASSERT_NE(fade, nullptr);
  ASSERT_NE(fade->m_Target.m_Cache, nullptr);
  ASSERT_EQ(fade->m_Target.m_Cache->m_Width, 4096u);
  EXPECT_FLOAT_EQ(fade->m_UV1.x, u);
  EXPECT_FLOAT_EQ(fade->m_UV1.y, v);
}

TEST_F(TransitionTest, BadNamesLogAndNeverStrandTheScreen) {
  // "Fade" clashes with the registered "fade" because case is ignored. The call is refused, so its
  // null creator is never stored and the random list keeps its six entries.
  Transitions().RegisterTransition("Fade", nullptr, true, false);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "already created a transition Fade"), 1);
  EXPECT_EQ(Transitions().m_RandomCreators.size(), 6u);

  Manager().JumpToState(Add("menu"));
  Add("map");
  // An unknown name costs only the effect: nothing runs, and the requested state is still entered
  // on the next frame.
  Manager().GoToState("sparkle", "map", "go()", nullptr, nullptr);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Couldn't find transition sparkle"), 1);
  EXPECT_FALSE(Transitions().IsRunning());
  Frame(0.05f);
  EXPECT_EQ(Manager().GetCurrentStateName(), "map");

  // With no random kinds the whole set is drawn from, with its warning.
  gameflow::TransitionManager bare;
  // A new manager registers the kinds by itself. Emptying only the random list leaves the master
  // set to choose from, and using a separate manager keeps the fixture's own list intact.
  bare.m_RandomCreators.clear();
  bare.GetTransition("", out, in);
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No random transitions were registered; getting from the master set..."), 1);

  ui::UIWidget* button = Make(nullptr, "go", {0.1f, 0.1f}, {0.1f, 0.1f});
  bare.SetupTransitionDg(button, "map", "", nullptr, nullptr, nullptr, nullptr);
  // A second registration for the same widget is logged and dropped, so the first target, "map",
  // stays in force.
  bare.SetupTransitionDg(button, "menu", "", nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "There's already a transition state registered for go"), 1);
  ASSERT_EQ(bare.m_WidgetTransitions.size(), 1u);
  EXPECT_EQ(bare.m_WidgetTransitions[0]->m_Target, "map");
}

}  // namespace
