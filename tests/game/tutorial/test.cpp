// The tutorial of a level on a live board with a hero, the display's spell
// slots and a save: steps made from the data set, shown one at a time on the
// test's clock and ended by the board's own events, the locks they put on the
// blocks, the chains they follow and what the save keeps of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "demos/bms/board/graph.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/level/well_logic_ending.h"
#include "demos/bms/save/save.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/tutorial/visuals.h"
#include "demos/bms/walkers/brush_spell.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_widget.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "tests/game/level/display_fixture.h"
#include "tests/game/save/save_support.h"
#include "tests/game/tutorial/support.h"
#include "tests/util/log_capture.h"

namespace {

// One frame at 60 a second. Waits counted in frames are written as multiples of it, longer ones in
// seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the tutorial manager over the display fixture's board. A test sets up the save, calls Load
// with its steps as Lua text, then advances time with Run or Show and ends steps through the
// board's events. The manager is a singleton that outlives each test, so its steps are cleared
// before the base takes down the board they were made with.
class TutorialTest : public displaytest::DisplayTest {
 protected:
  void TearDown() override {
    Tutorial().Clear();
    DisplayTest::TearDown();
  }

  static KL3TutorialManager& Tutorial() { return KL3TutorialManager::Instance(); }

  // The steps of the data set, then the level's tutorial on the board.
  void Load(const std::string& steps) {
    // The steps are the inner entries of the table and may end in a comma, which Lua accepts. Load
    // may be called again within a test, replacing the file. LoadLevel consults the save while it
    // makes the steps, so records a test relies on must be set before this call.
    m_Dir.Write("infos/tutorials.lua", "Tutorials = {\n" + steps + "\n}\n");
    KL3TutorialData::Instance().LoadData();
    Tutorial().LoadLevel(1, board.get());
  }
  void Run(float seconds) {
    // The small slack keeps rounding in the summed time from adding a frame: for two frames, t
    // runs 0 and 1/60, and at 2/60 it is no longer below the limit less 0.0001.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) Tutorial().Tick(kFrame);
  }
  // The first frame ends a step's start delay, the second lets a step that is ready at once show.
  void Show() { Run(2 * kFrame); }
  // Finds a step by its exact name; null when the level made no such step, which some tests check
  // for. The manager owns the step, so look it up again after another Load.
  KL3Tutorial* Step(const char* name) const {
    for (const auto& step : Tutorial().GetSteps())
      if (step->GetInfo().m_Name.m_Name == name) return step.get();
    return nullptr;
  }
  static std::string CurrentName() { return tutorialtest::ShownStep(); }
  std::string FreeCells() const { return tutorialtest::FreeCells(*board); }
  int FreeCount() const {
    const std::string free = FreeCells();
    // FreeCells puts one space after each cell, so the spaces count the cells: "1,1 4,4 " gives 2.
    return static_cast<int>(std::count(free.begin(), free.end(), ' '));
  }
  // Ask only for spells that have a slot, such as blaze and sprout here: for others FindSpellSlot
  // gives kNoSlot, which is no index to look up.
  bool SlotEnabled(const char* spell) const {
    return !board->GetUIFX()->GetSpellSlot(board->GetUIFX()->FindSpellSlot(spell)).m_Disabled;
  }
};

TEST_F(TutorialTest, ALevelWonBeforeShowsNoTutorialUnlessTheReplayIsAsked) {
  Save().SetLevelState(Save().GetOrCreateLevelData(1), eLevelState::OneStar);
  Load(R"({ Name = "a", LevelID = 1, TutorialType = "MatchBlocks" },
          { Name = "other_level", LevelID = 2, TutorialType = "MatchBlocks" },)");
  EXPECT_TRUE(Tutorial().GetSteps().empty());
  // The board is 6 by 6 and full, so 36 means that every block is free.
  EXPECT_EQ(FreeCount(), 36) << "no tutorial, no locks";
  EXPECT_FALSE(Tutorial().HasPendingStep());

  Save().m_ShouldReplayTutorials = true;
  // The data set is still loaded; making the level's steps again is enough for the changed save
  // flag to count.
  Tutorial().LoadLevel(1, board.get());
  ASSERT_EQ(Tutorial().GetSteps().size(), 1u) << "only the level's own steps";
  EXPECT_TRUE(Tutorial().HasPendingStep());
  EXPECT_EQ(FreeCells(), "") << "a tutorial starts with every block locked";
}

// One message at a time: a step ready to show waits while a notice shows or
// waits to (the level's goals at its start), and shows once they are done.
TEST_F(TutorialTest, AStepWaitsForTheNoticesBeforeItShows) {
  Load(R"({ Name = "first", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[1,1]" },)");
  wellHost.m_Notices.Queue(28);
  // Half a second is about 30 frames, far more than the two Show needs, so it is the notice alone
  // that keeps the step at Ready.
  Run(0.5f);
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr);
  EXPECT_EQ(Step("first")->GetState(), eTutorialState::Ready);
  wellHost.m_Notices.Reset();
  Show();
  EXPECT_EQ(CurrentName(), "first");
}

TEST_F(TutorialTest, OfTwoChainHeadsWithoutDelayOneIsShownAndTheOtherWaitsForIt) {
  Load(R"({ Name = "first", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[1,1]" },
          { Name = "second", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[4,4]" },)");
  // Neither step is named by the other's chain, so both are heads and both wait from the start.
  ASSERT_EQ(Tutorial().GetWaiting().size(), 2u);
  Run(0.5f);
  EXPECT_EQ(CurrentName(), "first");
  EXPECT_EQ(Step("second")->GetState(), eTutorialState::Ready) << "it asks again every frame";
  EXPECT_EQ(FreeCells(), "1,1 ");

  // The end of a turn is what finishes a MatchBlocks step. Only the shown step hears it: the
  // second, though ready, is still to come.
  board->EndTurn();
  EXPECT_EQ(Step("first")->GetState(), eTutorialState::Done);
  Show();
  EXPECT_EQ(CurrentName(), "second");
  // Show stops at the frame in which the step appears; its locks are read one frame later.
  Run(kFrame);
  EXPECT_EQ(FreeCells(), "4,4 ") << "the shown step locks the board again but for its own blocks";
  board->EndTurn();
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr);
  EXPECT_FALSE(Tutorial().HasPendingStep());
  EXPECT_EQ(FreeCount(), 36) << "after the last step every block is free";
}

TEST_F(TutorialTest, BetweenStepsAndThroughStartDelaysEveryBlockStaysHeld) {
  Load(R"({ Name = "first", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[1,1]",
            ChainedTutorial = "second" },
          { Name = "second", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[4,4]",
            StartDelay = 3 },)");
  Show();
  Run(kFrame);
  ASSERT_EQ(CurrentName(), "first");
  ASSERT_EQ(FreeCells(), "1,1 ");
  board->EndTurn();
  ASSERT_EQ(Tutorial().GetCurrent(), nullptr);
  EXPECT_TRUE(Tutorial().HoldsBlocks());
  EXPECT_EQ(FreeCells(), "") << "the finished step's block is held until the next step shows";

  // A token that comes in while the next step waits out its delay is held too.
  board->RemoveBlock(board->GetBlock(0, 0), true);
  ASSERT_NE(board->SpawnRandomToken(0, 0, -1.0f), nullptr);
  // The board's own frames are run here instead of the manager's alone: they move the new token
  // and tick the tutorial too. After 2.5 s the 3 s delay still holds.
  for (float t = 0.0f; t < 2.5f; t += kFrame) board->Tick(kFrame);
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr) << "still in its delay";
  EXPECT_EQ(FreeCells(), "");

  // Another second brings the wait to 3.5 s, past the delay of 3 s.
  for (float t = 0.0f; t < 1.0f; t += kFrame) board->Tick(kFrame);
  ASSERT_EQ(CurrentName(), "second");
  EXPECT_EQ(FreeCells(), "4,4 ");
  board->EndTurn();
  EXPECT_FALSE(Tutorial().HoldsBlocks());
  EXPECT_EQ(FreeCount(), 36);
}

TEST_F(TutorialTest, ARecordedOneShotStepIsNotMadeAndItsSuccessorHeadsOnlyWhenNoOtherNamesIt) {
  // In the first case only the recorded step names "next", and as that step is not made, "next"
  // must head the chain. In the second, "other" is made and names it too, so "next" has to wait
  // for "other".
  struct Case {
    const char* extra;
    bool nextIsHead;
  } cases[] = {
      {"", true},
      {R"({ Name = "other", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "next", StartDelay = 9 },)",
       false},
  };
  // Recorded before Load, because the steps to leave out are chosen while the level's tutorial is
  // loaded.
  Save().SetTutorialTriggered(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    Load(std::string(R"({ Name = "seen", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "next",
                          OneShotID = 5 },
                        { Name = "next", LevelID = 1, TutorialType = "MatchBlocks" },)") +
         c.extra);
    EXPECT_EQ(Step("seen"), nullptr);
    ASSERT_NE(Step("next"), nullptr);
    const auto& waiting = Tutorial().GetWaiting();
    // Looks for the step itself and not at the list's size, since in the second case "other" is
    // waiting there.
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), Step("next")) != waiting.end(), c.nextIsHead);
  }
}

TEST_F(TutorialTest, ADialogIgnoresPressesForItsFirstSecondAndAHalf) {
  Load(R"({ Name = "hello", LevelID = 1, TutorialType = "ShowDialog", ChainedTutorial = "after" },
          { Name = "after", LevelID = 1, TutorialType = "MatchBlocks" },)");
  // The hero's magic animation counts as busy, and a dialog does not show until it is over. With
  // the idle animation one frame is enough, because the start delay has already passed.
  hero->PlayAnimation("magic", true);
  Run(0.5f);
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr) << "the hero is busy";
  hero->PlayAnimation("idle", true);
  Run(kFrame);
  ASSERT_EQ(CurrentName(), "hello");
  // The press 1.0 s after the dialog shows falls inside the 1.5 s in which it is ignored; 0.6 s
  // more makes 1.6 s, and the next press counts.
  Run(1.0f);
  board->m_OnBoardPressed.Invoke();
  EXPECT_EQ(CurrentName(), "hello") << "too early";
  Run(0.6f);
  board->m_OnBoardPressed.Invoke();
  EXPECT_EQ(Step("hello")->GetState(), eTutorialState::Done);
  const auto& waiting = Tutorial().GetWaiting();
  EXPECT_EQ(std::find(waiting.begin(), waiting.end(), Step("after")) != waiting.end(), true);
  board->m_OnBoardPressed.Invoke();
  EXPECT_EQ(Step("after")->GetState(), eTutorialState::Waiting) << "the dialog let go of the press";
}

TEST_F(TutorialTest, ACameraStepLetsTheCameraMoveAndEndsOnADragAfterItsTimer) {
  Load(R"({ Name = "look", LevelID = 1, TutorialType = "MoveCamera" },)");
  // 1.0 s is short of the 1.5 s start, and the 0.6 s that follows makes 1.6 s.
  Run(1.0f);
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr) << "it shows after 1.5 s";
  Run(0.6f);
  ASSERT_EQ(CurrentName(), "look");
  EXPECT_TRUE(Tutorial().AllowsCameraControl());
  board->OnUIEvent(0);
  EXPECT_EQ(CurrentName(), "look") << "its timer started again";
  // The timer runs anew from the moment the step shows, so the time waited before that does not
  // count towards the drag: 1.6 s more is needed to pass 1.5 s again.
  Run(1.6f);
  board->OnUIEvent(0);
  EXPECT_EQ(Step("look")->GetState(), eTutorialState::Done);
}

TEST_F(TutorialTest, ASpellStepFillsItsSpellAtOnceAndLeavesOnlyItsSlotOn) {
  Load(R"({ Name = "cast", LevelID = 1, TutorialType = "CastSpell", SpellToCast = "Blaze",
            UnlockedBlocks = "a[3,3]" },)");
  // Loading alone switches the spell slots off, before any step shows, just as it locks the
  // blocks.
  EXPECT_FALSE(SlotEnabled("blaze"));
  EXPECT_FALSE(SlotEnabled("sprout"));
  Show();
  ASSERT_EQ(CurrentName(), "cast");
  const KL3SpellSlot& blaze = Display().GetSpellSlot(Display().FindSpellSlot("blaze"));
  EXPECT_FLOAT_EQ(blaze.m_Charge, 100.0f) << "castable at once";
  EXPECT_TRUE(SlotEnabled("blaze"));
  EXPECT_FALSE(SlotEnabled("sprout"));

  // The spell aims only at the cells the step unlocks.
  ASSERT_TRUE(board->BeginSpellBrush("blaze"));
  // The brush is looked up by KL3BrushSpell's own kind, which is what makes the static_cast valid.
  auto* brush = static_cast<KL3BrushSpell*>(board->FindBrushByKind(KL3BrushSpell::kKind));
  ASSERT_NE(brush, nullptr);
  // Half a cell is added to aim at the middle of the cell and not at its corner, where rounding
  // could pick a neighbour. Cell 1,1 is not among the unlocked ones, so no target is taken.
  brush->Press(board->GetCellPosition(1, 1) + board->m_CellSize * 0.5f);
  EXPECT_EQ(brush->m_TargetCount, 0);
  brush->Press(board->GetCellPosition(3, 3) + board->m_CellSize * 0.5f);
  EXPECT_EQ(brush->m_TargetCount, 1);

  // The event is raised directly, without a real cast. A spell other than the step's own must
  // leave the step on show.
  board->m_OnSpellCast.Invoke("sprout");
  EXPECT_EQ(CurrentName(), "cast");
  board->m_OnSpellCast.Invoke("blaze");
  EXPECT_EQ(Step("cast")->GetState(), eTutorialState::Done);
  EXPECT_TRUE(SlotEnabled("sprout")) << "the last step gave the slots back";
}

// A step asking for a spell the player did not choose takes the spell the
// player has in that colour, and with no spell of its colour it ends at once:
// it never waits for a spell that cannot come.
TEST_F(TutorialTest, ASpellStepTakesThePlayersSpellOfItsColourOrEndsAtOnce) {
  Load(R"({ Name = "cast", LevelID = 1, TutorialType = "CastSpell", SpellToCast = "Cinder", ChainedTutorial = "sun" },
          { Name = "sun", LevelID = 1, TutorialType = "CastSpell", SpellToCast = "Glare" },)");
  Show();
  ASSERT_EQ(CurrentName(), "cast");
  // Cinder has no slot, so the full charge below can only have gone to the spell standing in for
  // it, blaze.
  EXPECT_EQ(Display().FindSpellSlot("cinder"), KL3WellUIFX::kNoSlot);
  EXPECT_FLOAT_EQ(Display().GetSpellSlot(Display().FindSpellSlot("blaze")).m_Charge, 100.0f);
  EXPECT_TRUE(SlotEnabled("blaze"));
  EXPECT_FALSE(SlotEnabled("sprout"));
  board->m_OnSpellCast.Invoke("blaze");
  EXPECT_EQ(Step("cast")->GetState(), eTutorialState::Done);
  // Two frames are enough to bring the chained step on, as in Show; the other two leave room for
  // it to end by itself.
  Run(kFrame * 4);
  EXPECT_EQ(Step("sun")->GetState(), eTutorialState::Done) << "no yellow spell on the board";
  EXPECT_TRUE(SlotEnabled("sprout"));
}

TEST_F(TutorialTest, TheHeroStepsFollowWhereItIsSentAndWhereItStands) {
  Load(R"({ Name = "path", LevelID = 1, TutorialType = "SetPath", GoToBlock = "[2,4]", ChainedTutorial = "go" },
          { Name = "go", LevelID = 1, TutorialType = "GoToBlock", GoToBlock = "[4,2]", ChainedTutorial = "arrive" },
          { Name = "arrive", LevelID = 1, TutorialType = "ArriveToBlock", ArriveToBlock = "[4,2]" },)");
  // The path is already hidden after loading, before a step has shown.
  EXPECT_TRUE(Tutorial().HidesPlayerPath());
  Show();
  // A SetPath step sends the hero and is done in the same frame, so it is never seen as the
  // current step here; the goal it set remains on the hero.
  EXPECT_EQ(Step("path")->GetState(), eTutorialState::Done) << "done as soon as the hero was sent";
  EXPECT_EQ(hero->m_GoalX, 2);
  EXPECT_EQ(hero->m_GoalY, 4);
  Run(kFrame * 2);
  ASSERT_EQ(CurrentName(), "go");
  // The hero is still bound for 2,4 from the first step; that walk is stopped before the new goal
  // is given. The GoToBlock step is done once the hero is sent to 4,2, without waiting for it to
  // get there.
  hero->Stop();
  hero->MoveToCell(4, 2, false);
  Run(kFrame);
  EXPECT_EQ(Step("go")->GetState(), eTutorialState::Done);
  Run(kFrame * 2);
  ASSERT_EQ(CurrentName(), "arrive");
  // Puts the hero on the cell without the walk; the step checks where it stands on the next frame.
  hero->SetCell(4, 2);
  Run(kFrame);
  EXPECT_EQ(Step("arrive")->GetState(), eTutorialState::Done);
}

TEST_F(TutorialTest, AWalkerStepWakesTheEnemyOnItsCellAndEndsWhenItsMagicIsOver) {
  auto* enemy = Add<walkertest::TestEnemy>("stepper", 4, 4, "imp");
  Load(R"({ Name = "wake", LevelID = 1, TutorialType = "ActivateWalker", GoToBlock = "[4,4]", ChainedTutorial = "none" },
          { Name = "none", LevelID = 1, TutorialType = "ActivateWalker", GoToBlock = "[0,5]" },)");
  // Empties the shared record of walker actions, so that the comparison below sees just what the
  // step caused: a single act by the imp.
  walkertest::Actions().clear();
  Show();
  ASSERT_EQ(CurrentName(), "wake");
  EXPECT_EQ(walkertest::Actions(), std::vector<std::string>{"imp act 4,4"});
  // The step ends when the enemy's magic animation is over, not when the enemy is woken, so the
  // test plays that animation and then replaces it with idle.
  enemy->PlayAnimation("magic", true);
  Run(kFrame);
  EXPECT_EQ(CurrentName(), "wake");
  enemy->PlayAnimation("idle", true);
  Run(kFrame);
  EXPECT_EQ(Step("wake")->GetState(), eTutorialState::Done);
  Run(kFrame * 2);
  EXPECT_EQ(Step("none")->GetState(), eTutorialState::Done) << "no enemy there: done at once";
}

TEST_F(TutorialTest, AFlybyStepFliesTheCameraAlongItsTilesAndEndsWithTheFlight) {
  Load(R"({ Name = "fly", LevelID = 1, TutorialType = "CameraFlyby", PathWaypoints = "tile[1,1] tile[4,4]",
            DrawPath = true },)");
  Show();
  ASSERT_EQ(CurrentName(), "fly");
  ASSERT_NE(board->m_CameraCutscene, nullptr);
  EXPECT_EQ(board->m_CameraCutscene->GetWaypointCount(), 3) << "from the view's centre through both tiles";
  // The shown step was made from the type CameraFlyby, which is what makes this cast valid.
  auto* flyby = static_cast<KL3TutorialCameraFlyby*>(Tutorial().GetCurrent());
  ASSERT_NE(flyby->GetPath(), nullptr);
  // The drawn path starts at the first tile named, while the camera's flight has the view's centre
  // as an extra waypoint before it.
  EXPECT_EQ(flyby->GetPath()->Current(), board->m_Tiles.GetTile(1, 1));
  // Deleting the cutscene stands in for the end of the flight. The pointer must be cleared as
  // well: the step takes a missing cutscene as the sign that the flight is over.
  delete board->m_CameraCutscene;
  board->m_CameraCutscene = nullptr;
  Run(kFrame);
  EXPECT_EQ(Step("fly")->GetState(), eTutorialState::Done);
}

// A step that looks at its cell, or flies the camera and its zoom away, ends
// with the view the player had: the camera heads back there at that zoom.
TEST_F(TutorialTest, AStepThatTakesTheCameraGivesThePlayersViewBackWhenItEnds) {
  struct Case {
    const char* what;
    const char* step;
    bool flies;
  };
  const Case cases[] = {
      {"a look at a cell", R"({ Name = "look", LevelID = 1, TutorialType = "MatchBlocks", CenterCamera = "block[5,5]" },)",
       false},
      {"a flight", R"({ Name = "look", LevelID = 1, TutorialType = "CameraFlyby", PathWaypoints = "tile[5,5] tile[0,5]" },)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a flight, so that the check for a cutscene further down speaks of
    // this case's step alone. Deleting null does nothing.
    delete board->m_CameraCutscene;
    board->m_CameraCutscene = nullptr;
    TouchScroll& scroll = *board->m_Scroll;
    // Room to move: a view smaller than the board.
    scroll.SetViewRect(math::Vec2(-10.0f, -10.0f), math::Vec2(10.0f, 10.0f));
    // The zoom is set before the view is noted and the step loaded, so that 0.8 is part of the
    // view the step has to give back.
    scroll.ZoomTo(0.8f, true, false);
    scroll.SetScrollPos(math::Vec2(0.0f, 0.0f), true);
    // A copy, since the scroll's own position changes while the step has the camera.
    const math::Vec2 view = scroll.m_Position;
    Load(c.step);
    Show();
    ASSERT_EQ(CurrentName(), "look");
    // The camera goes where the step looks, as the board's frames would take it.
    for (int i = 0; i < 120; ++i) {
      // Only the flight has a cutscene; the look at a cell moves the scroll itself. 120 frames are
      // 2 s for the scroll and the tutorial, but 6 s for a flight at 0.05 s a tick.
      if (board->m_CameraCutscene != nullptr) board->m_CameraCutscene->Tick(0.05f);
      scroll.Update(kFrame);
      Run(kFrame);
    }
    // Without this check a step that did not move the camera at all would pass the return test
    // below.
    ASSERT_GT(std::fabs(scroll.m_Position.x - view.x) + std::fabs(scroll.m_Position.y - view.y), 0.01f)
        << "the step moved the view";
    ASSERT_EQ(board->m_CameraCutscene != nullptr, c.flies);
    // Each kind of step gets its own ending: the flight by removing its cutscene, the look by
    // ending the turn.
    if (c.flies) {
      delete board->m_CameraCutscene;
      board->m_CameraCutscene = nullptr;
    } else {
      board->EndTurn();
    }
    Run(kFrame);
    ASSERT_EQ(Step("look")->GetState(), eTutorialState::Done);
    // The zoom is back as soon as the step is done, but the position is not: the scroll glides
    // there, for which the 300 frames below give it 5 s.
    EXPECT_FLOAT_EQ(board->GetZoom(), 0.8f);
    for (int i = 0; i < 300; ++i) scroll.Update(kFrame);
    EXPECT_NEAR(scroll.m_Position.x, view.x, 1e-3f);
    EXPECT_NEAR(scroll.m_Position.y, view.y, 1e-3f);
    Tutorial().Clear();
  }
}

TEST_F(TutorialTest, StepsThatCannotShowTheirScreenEndAtOnceAndTheMinimapStepOpensTheMap) {
  Load(R"({ Name = "gift", LevelID = 1, TutorialType = "AddReward", ChainedTutorial = "map" },
          { Name = "map", LevelID = 1, TutorialType = "OpenMinimap" },)");
  Show();
  // The gift step is chained to the map step, so ending at once is what lets the chain go on;
  // waiting for a screen that cannot open would hold it up for good.
  EXPECT_EQ(Step("gift")->GetState(), eTutorialState::Done) << "no offer for the reward";
  Run(kFrame * 2);
  ASSERT_EQ(CurrentName(), "map");
  EXPECT_EQ(Display().GetPopupCount(), 1u) << "the minimap popup is open";
  Run(kFrame);
  EXPECT_EQ(CurrentName(), "map") << "until it closes";
}

TEST_F(TutorialTest, ASwitchedOffHeadIsNeverShownAndItsChainStartsAfterIt) {
  Load(R"({ Name = "off", LevelID = 1, TutorialType = "ShowDialog", ChainedTutorial = "on", DisableTutorial = true },
          { Name = "on", LevelID = 1, TutorialType = "MatchBlocks" },
          { Name = "alone", LevelID = 1, TutorialType = "ShowDialog", DisableTutorial = true },)");
  // "off" passes its place as head on to "on", while "alone" has no successor and so leaves
  // nothing to wait.
  ASSERT_EQ(Tutorial().GetWaiting().size(), 1u);
  EXPECT_EQ(Tutorial().GetWaiting()[0], Step("on"));
  Run(0.5f);
  EXPECT_EQ(CurrentName(), "on");
}

TEST_F(TutorialTest, ChainsStepOverSwitchedOffStepsAndEndWhereTheyLeadBack) {
  Load(R"({ Name = "a", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "off" },
          { Name = "off", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "b", DisableTutorial = true },
          { Name = "b", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "A" },)");
  // The chain runs a, off, b and back to a. The last link is written "A" and still finds "a", so
  // names are matched without regard to case; otherwise "a" would be a head.
  ASSERT_EQ(Tutorial().GetWaiting().size(), 0u) << "every step is named by another: no head";
  testutil::LogCapture log;
  // With no head nothing starts by itself, so the test makes the first step active by hand for the
  // end of the turn to finish it.
  Step("a")->SetState(eTutorialState::Active);
  board->EndTurn();
  ASSERT_EQ(Tutorial().GetWaiting().size(), 1u);
  EXPECT_EQ(Tutorial().GetWaiting()[0], Step("b"));
  Run(kFrame * 2);
  board->EndTurn();
  EXPECT_TRUE(Tutorial().GetWaiting().empty());
  // When b ends, its chain points at a step already done. The chain stops there with one logged
  // error, and "a" is not started a second time.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "leads back to a"), 1);
  EXPECT_EQ(Step("a")->GetState(), eTutorialState::Done);
}

TEST_F(TutorialTest, AnUnknownTypeIsLoggedAndMakesNoStep) {
  KL3TutorialInfo info;
  info.m_Type = 12;
  testutil::LogCapture log;
  // CreateTutorial is static and reads the type from the info it is given, so this needs neither a
  // data set nor a loaded level.
  EXPECT_EQ(KL3TutorialManager::CreateTutorial(board.get(), &info), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unknown tutorial type"), 1);
}

TEST_F(TutorialTest, FinishedStepsAreRecordedInTheSaveAndSurviveARestart) {
  Load(R"({ Name = "Counted", LevelID = 1, TutorialType = "MatchBlocks", OneShotID = 7, NotifyObjectives = true },)");
  EXPECT_TRUE(Tutorial().HasObjectiveNotifyStep());
  Show();
  board->EndTurn();
  EXPECT_TRUE(Save().IsTutorialTriggered(7));
  // One number holds two tallies, one counted in units of 256 and the other in units of 1, so one
  // of each makes 257.
  EXPECT_EQ(Save().TutorialsState["Counted"], 256 + 1) << "shown once, completed once";

  // The record as the save file holds it, read into the record of a new run.
  const std::string bytes = kl3test::RecordBytes(Save());
  Save().Reset(true);
  // Shows that the reset really cleared the record, so that what is found after loading can only
  // have come from the saved bytes.
  EXPECT_FALSE(Save().IsTutorialTriggered(7));
  ASSERT_TRUE(kl3test::LoadRecord(Save(), bytes));
  EXPECT_TRUE(Save().IsTutorialTriggered(7));
  EXPECT_EQ(Save().TutorialsState["Counted"], 257);
  Tutorial().LoadLevel(1, board.get());
  EXPECT_TRUE(Tutorial().GetSteps().empty()) << "a one-shot step never comes back";
}

TEST_F(TutorialTest, ABoardWideStageOfTheLevelScriptHidesTheDisplayAndEndsTheTutorialForGood) {
  // The same ground, now a level with the final level's script.
  board.reset();
  // Written before the new board is made, because InitLevel picks the logic by the level's entry:
  // "ending" must give a KL3WellLogicEnding, which the dynamic_cast below checks.
  WriteLevels(R"({ ID = 1, LevelName = "Plain", LevelFile = "levels/plain.lua", WinCon = "rec",
                   LoseCon = "rec_lose", Logic = "ending", blue = true, green = true, red = true },)");
  board = std::make_unique<KL3Well>();
  ASSERT_TRUE(board->InitLevel(1));
  auto* ending = dynamic_cast<KL3WellLogicEnding*>(board->GetLogic());
  ASSERT_NE(ending, nullptr);
  for (wx::WXBlock* block : board->m_Blocks)
    if (block != nullptr) board->RemoveBlock(block, true);
  // Fills all 36 cells with plain ground, so the counts of free blocks are known whatever the
  // script had placed.
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) ASSERT_TRUE(board->PlaceBlock(Block("ground"), x, y, false));
  board->SetGameState(eWellState::Play);
  ui::UIWidget* root = Display().GetRoot();
  ASSERT_NE(root, nullptr);

  // Three fates to tell apart by their one-shot ids: 5 is on show when the script steps in, 6 is
  // next in its chain and 7 is ready but waiting.
  Load(R"({ Name = "first", LevelID = 1, TutorialType = "MatchBlocks", UnlockedBlocks = "a[1,1]", OneShotID = 5,
            ChainedTutorial = "after" },
          { Name = "after", LevelID = 1, TutorialType = "MatchBlocks", OneShotID = 6 },
          { Name = "second", LevelID = 1, TutorialType = "MatchBlocks", OneShotID = 7 },)");
  Run(0.5f);
  Display().Tick(kFrame);
  ASSERT_EQ(CurrentName(), "first");
  ASSERT_EQ(Step("second")->GetState(), eTutorialState::Ready) << "waiting for the shown step";
  ASSERT_EQ(FreeCells(), "1,1 ");
  EXPECT_TRUE(root->IsVisible());
  EXPECT_FALSE(board->IsFullBoardSequenceRunning());

  // The script fortifies the floor after a hit.
  ending->m_Step = 7;
  // Setting the script's step is enough to change this answer, so the display and the tutorial can
  // be tested without playing the level that far.
  ASSERT_TRUE(board->IsFullBoardSequenceRunning());
  // Run ticks the tutorial alone, so the display needs a tick of its own to notice the stage. The
  // tutorial in turn ends in the Run below.
  Display().Tick(kFrame);
  EXPECT_FALSE(root->IsVisible()) << "the screen is out of the way while the whole board changes";
  Run(kFrame);
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr);
  EXPECT_TRUE(Tutorial().GetSteps().empty());
  EXPECT_TRUE(Tutorial().GetWaiting().empty());
  EXPECT_FALSE(Tutorial().HoldsBlocks());
  EXPECT_FALSE(Tutorial().HasPendingStep());
  EXPECT_EQ(FreeCount(), 36) << "no step is left to free the blocks";
  EXPECT_TRUE(SlotEnabled("blaze"));
  EXPECT_TRUE(SlotEnabled("sprout"));
  // The shown step was finished; neither the waiting one nor the one its chain leads to was seen.
  EXPECT_TRUE(Save().IsTutorialTriggered(5));
  EXPECT_EQ(Save().TutorialsState["first"], 256 + 1) << "shown once, completed once";
  for (int32_t id : {6, 7}) EXPECT_FALSE(Save().IsTutorialTriggered(id)) << id;
  // Asks with count because indexing a map would add the missing entry.
  EXPECT_EQ(Save().TutorialsState.count("after"), 0u);
  EXPECT_EQ(Save().TutorialsState.count("second"), 0u);
  ASSERT_NE(Tutorial().GetVisuals(), nullptr);
  EXPECT_EQ(Tutorial().GetVisuals()->GetStep(), nullptr) << "the visuals keep no step that is gone";

  // The script goes back to waiting for the hero: the screen returns, no step does.
  ending->m_Step = 5;
  Display().Tick(kFrame);
  EXPECT_TRUE(root->IsVisible());
  // Two seconds and the end of a turn would have brought on or finished any step still kept, as
  // these have no start delay. Nothing may come of either.
  Run(2.0f);
  board->EndTurn();
  EXPECT_EQ(Tutorial().GetCurrent(), nullptr);
  EXPECT_FALSE(Tutorial().HasPendingStep());
  EXPECT_EQ(FreeCount(), 36);
}

}  // namespace
