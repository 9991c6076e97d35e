// The cutscene triggers of the sample content on a fresh profile: what plays
// once and what every time, which storyboard kind a name makes, where a
// finished cutscene returns to, and a storyboard that waits while the window
// is in the background.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/board/well.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/save/save.h"
#include "engine/cutscene/cutscene_storyboard.h"
#include "engine/cutscene/video_storyboard.h"
#include "tests/app/app_support.h"
#include "tests/game/app/recording_game_state.h"
#include "tests/game/cutscene/cutscene_fixture.h"

namespace {

using kl3test::RecordingGameState;

// Registers the real cutscene state beside a recording game state and a plain map state, the two
// places a finished cutscene can lead to here. Tests drive m_State directly or through m_Player,
// then read the running transition and what m_Game recorded.
class CutsceneTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    if (HasFatalFailure()) return;
    m_State = Add(KL3CutsceneState::kName, new KL3CutsceneState(nullptr));
    m_Game = Add("game", new RecordingGameState);
    Add("map", new gameflow::UIState(nullptr, ""));
  }
  void TearDown() override {
    // The board goes before the base fixture takes down the singletons it was built over.
    m_Board.reset();
    StateContentTest::TearDown();
  }

  // Gives "none" when the state holds no storyboard, so a comparison with a kind name fails
  // cleanly instead of reading a null pointer.
  std::string Kind() const { return m_State->GetStoryboard() ? m_State->GetStoryboard()->GetKindName() : "none"; }
  // Ends the playing storyboard as its skip button would, and lets the state see it.
  void SkipToTheEnd() {
    ASSERT_NE(m_State->GetStoryboard(), nullptr);
    m_State->GetStoryboard()->Skip();
    // Drops the transition that led into the cutscene, so the target read afterwards is the one
    // this Tick starts. The zero time step lets the state notice the end without advancing
    // anything else.
    gameflow::GameFlowManager::Instance().m_Transitions.Clear();
    m_State->Tick(0.0f);
  }
  // Builds a trigger that need not be in the sample table. Handing it to the state's Prepare
  // bypasses the player's lookup, so the kind is fixed and does not matter to the tests.
  static KL3CutsceneTriggerInfo Trigger(int32_t id, const std::string& board, const std::string& back) {
    KL3CutsceneTriggerInfo t;
    t.m_ID = id;
    t.m_Kind = eCutsceneTrigger::NewGame;
    t.m_CutsceneName = board;
    t.m_ReturnToState = back;
    return t;
  }

  KL3CutscenePlayer m_Player;
  KL3CutsceneState* m_State = nullptr;
  RecordingGameState* m_Game = nullptr;
  std::unique_ptr<KL3Well> m_Board;
};

TEST_F(CutsceneTest, SampleTriggersPlayOncePerProfileAndGatesEveryTime) {
  struct Step {
    const char* what;
    std::function<bool(KL3CutscenePlayer&)> call;
    bool plays;
    const char* kind;
    // The trigger ID expected to be noted in the save after the step; -1 skips that check for
    // steps that match no trigger.
    int32_t seen;
  };
  // The order matters, because the steps share one profile: "second new game" stays silent only
  // since the first row noted trigger 1. Gate 1 notes trigger 2 and still plays again.
  const Step steps[] = {
      {"new game", [](KL3CutscenePlayer& p) { return p.OnNewGame(); }, true, "video", 1},
      {"second new game", [](KL3CutscenePlayer& p) { return p.OnNewGame(); }, false, "", 1},
      {"gate 1", [](KL3CutscenePlayer& p) { return p.OnGateOpened(1); }, true, "video", 2},
      {"gate 1 again", [](KL3CutscenePlayer& p) { return p.OnGateOpened(1); }, true, "video", 2},
      {"gate 2", [](KL3CutscenePlayer& p) { return p.OnGateOpened(2); }, true, "video", 6},
      {"gate 4 has no scene", [](KL3CutscenePlayer& p) { return p.OnGateOpened(4); }, false, "", -1},
      {"level 2 starts", [](KL3CutscenePlayer& p) { return p.OnLevelStarted(2); }, true, "video", 3},
      {"level 2 starts again", [](KL3CutscenePlayer& p) { return p.OnLevelStarted(2); }, false, "", 3},
      {"level 1 has no start scene", [](KL3CutscenePlayer& p) { return p.OnLevelStarted(1); }, false, "", -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // A transition left running by the step before could otherwise satisfy the check on the target
    // below.
    gameflow::GameFlowManager::Instance().m_Transitions.Clear();
    EXPECT_EQ(s.call(m_Player), s.plays);
    if (s.seen >= 0) {
      EXPECT_TRUE(Current().IsCutsceneTriggered(s.seen));
    }
    if (!s.plays) continue;
    EXPECT_EQ(Kind(), s.kind);
    // The first switch jumps, later ones fade.
    EXPECT_TRUE(CurrentState() == KL3CutsceneState::kName || TransitionTarget() == KL3CutsceneState::kName);
  }
  // The final level's end scene is not seen yet.
  EXPECT_FALSE(Current().IsCutsceneTriggered(5));
}

TEST_F(CutsceneTest, ALevelsEndSceneNeedsTheLevelWonAndAMissingStoryboardStillCountsAsSeen) {
  // The final level's: its scene, then the credits.
  for (int32_t state : {eLevelState::NeverPlayed, eLevelState::Played}) {
    // Both states mean a level not yet won, so OnLevelFinished has to refuse before it looks for a
    // trigger.
    Current().SetLevelState(Current().GetOrCreateLevelData(8), state);
    EXPECT_FALSE(m_Player.OnLevelFinished(8)) << state;
    // The triggers were not consulted: the end scene is not noted as seen.
    EXPECT_FALSE(Current().IsCutsceneTriggered(5)) << state;
  }
  // One star is the lowest won state used here, and it is enough to let trigger 5 play.
  Current().SetLevelState(Current().GetOrCreateLevelData(8), eLevelState::OneStar);
  EXPECT_TRUE(m_Player.OnLevelFinished(8));
  EXPECT_TRUE(Current().IsCutsceneTriggered(5));
  EXPECT_EQ(Kind(), "video");
  ASSERT_NE(m_State->GetTrigger(), nullptr);
  EXPECT_EQ(m_State->GetTrigger()->m_ReturnToState, "credits");

  KL3CutsceneTriggerInfo ghost = Trigger(77, "no_such_board", "map");
  // The storyboard cannot be made, so the call returns false, yet ID 77 is noted. The state is
  // left without a storyboard rather than with the earlier video.
  EXPECT_FALSE(m_Player.PlayTrigger(&ghost, false));
  EXPECT_TRUE(Current().IsCutsceneTriggered(77));
  EXPECT_EQ(m_State->GetStoryboard(), nullptr);

  // Without a registered cutscene state nothing plays, forced or not.
  gameflow::GameFlowManager::Instance().Shutdown();
  // Gate 1 plays on every call while the state is registered, so false here comes from the absent
  // state and not from the trigger having been seen.
  EXPECT_FALSE(m_Player.OnGateOpened(1));
  EXPECT_EQ(m_Player.FindTrigger(eCutsceneTrigger::Gate, 1)->m_CutsceneName, "opening_gate");
  // The number is ignored for the new game kind: asking for 99 still finds the trigger with ID 1.
  EXPECT_EQ(m_Player.FindTrigger(eCutsceneTrigger::NewGame, 99)->m_ID, 1);
}

TEST_F(CutsceneTest, AReturnToALevelHandsItOverAndPlaysItsUnseenStartSceneFirst) {
  // Level 12 has no start scene: straight into the game.
  ASSERT_TRUE(m_State->Prepare(Trigger(50, "opening_gate", "level[12]")));
  gameflow::GameFlowManager::Instance().JumpToState(KL3CutsceneState::kName);
  SkipToTheEnd();
  EXPECT_EQ(m_Game->m_Levels, (std::vector<int32_t>{12}));
  EXPECT_EQ(TransitionTarget(), "game");
  EXPECT_EQ(m_State->GetStoryboard(), nullptr);
  EXPECT_EQ(m_State->GetTrigger(), nullptr);

  // Level 2's start scene plays before the level, and only once.
  gameflow::GameFlowManager::Instance().m_Transitions.Clear();
  ASSERT_TRUE(m_State->Prepare(Trigger(51, "opening_gate", "level[2]")));
  SkipToTheEnd();
  // The level is handed over before its start scene plays, which is why 2 is already in the list
  // while trigger 3 is on screen.
  EXPECT_EQ(m_Game->m_Levels, (std::vector<int32_t>{12, 2}));
  EXPECT_EQ(Kind(), "video");
  ASSERT_NE(m_State->GetTrigger(), nullptr);
  EXPECT_EQ(m_State->GetTrigger()->m_ID, 3);
  SkipToTheEnd();
  // The end of the start scene hands level 2 over a second time, giving 12, 2, 2. The scene is
  // noted as seen by now, so the game follows instead of another video.
  EXPECT_EQ(m_Game->m_Levels, (std::vector<int32_t>{12, 2, 2}));
  EXPECT_EQ(TransitionTarget(), "game");
  EXPECT_EQ(m_Game->m_MusicPlays, 0);
}

TEST_F(CutsceneTest, AReturnToTheMapFadesAndRestartsTheLevelMusicOnlyWhileABoardExists) {
  gameflow::GameFlowManager::Instance().JumpToState(KL3CutsceneState::kName);
  // The pass without a board comes first because the play count adds up over both passes: 0 after
  // the first, 1 after the second.
  for (bool board : {false, true}) {
    SCOPED_TRACE(board);
    if (board) m_Board = std::make_unique<KL3Well>();
    gameflow::GameFlowManager::Instance().m_Transitions.Clear();
    ASSERT_TRUE(m_State->Prepare(Trigger(60, "stripes_outro", "map")));
    SkipToTheEnd();
    EXPECT_EQ(TransitionTarget(), "map");
    EXPECT_EQ(m_Game->m_MusicPlays, board ? 1 : 0);
    EXPECT_TRUE(m_Game->m_Levels.empty());
  }
}

TEST_F(CutsceneTest, TheStoryboardWaitsWhileTheWindowHasNoFocusAndDuringTheFadeIn) {
  apptest::Calls calls;
  apptest::RecordingRenderPort render(calls);
  auto* window = new apptest::RecordingWindow(calls, render);
  apptest::TestApp app(window, m_Dir / "app.log", nullptr, calls);

  ASSERT_TRUE(m_State->Prepare(Trigger(70, "opening", "map")));
  gameflow::GameFlowManager::Instance().JumpToState(KL3CutsceneState::kName);
  auto* board = dynamic_cast<cutscene::VideoStoryboard*>(m_State->GetStoryboard());
  ASSERT_NE(board, nullptr);
  const float start = board->GetShade();
  // The tick used during a transition must leave the shade alone, so the fade-in takes nothing
  // from the storyboard's own time.
  m_State->TransitionTick(0.25f);
  EXPECT_FLOAT_EQ(board->GetShade(), start);

  window->m_HasFocus = false;
  // Five ticks of 0.05 add up to 0.25 seconds without focus, the same span that has to move the
  // shade once focus is back.
  for (int i = 0; i < 5; ++i) m_State->Tick(0.05f);
  EXPECT_FLOAT_EQ(board->GetShade(), start);

  window->m_HasFocus = true;
  for (int i = 0; i < 5; ++i) m_State->Tick(0.05f);
  EXPECT_GT(board->GetShade(), start + 0.3f);
  // The app, its render port and the call list are locals that end before TearDown runs. Shutting
  // the flow down here lets the states go while those still exist.
  gameflow::GameFlowManager::Instance().Shutdown();
}

}  // namespace
