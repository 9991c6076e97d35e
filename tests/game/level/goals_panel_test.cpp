// The in-level goals panel: the first three objectives the player works on
// get an entry with icon (the score star and the colour's token for goals
// without one), counter, tick and arrow, none left from the level before; a click on an open goal
// brings its nearest target cell to the middle of the screen, and the
// notifications switch the matching goal's arrow on and off.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/level/goals_panel.h"
#include "engine/ui/touch_scroll.h"
#include "tests/game/level/display_fixture.h"

namespace {

// An objective with the icon, the notification kind and the target cells the test gives it.
class TestGoal : public KL3Condition {
 public:
  TestGoal(KL3Well* well, const char* icon, int32_t kind, std::vector<const KL3Tile*> targets = {})
      : KL3Condition(well), m_IconName(icon), m_Kind(kind), m_Targets(std::move(targets)) {}
  const char* GetIcon() const override { return m_IconName; }
  int32_t GetIconIndex() const override { return m_Kind; }
  bool MatchesPlayer() const override { return m_ForPlayer; }
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    tiles.insert(tiles.end(), m_Targets.begin(), m_Targets.end());
  }
  const char* m_IconName;
  int32_t m_Kind;
  std::vector<const KL3Tile*> m_Targets;
  bool m_ForPlayer = true;
};

class GoalsPanelTest : public displaytest::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    // A display of the test's own, so the level's own goal takes no entry.
    display = std::make_unique<KL3WellUIFX>(board.get());
    ASSERT_NE(display->GetGoalsPanel(), nullptr);
    display->Tick(0.0f);
  }
  void TearDown() override {
    display.reset();
    goals.clear();
    DisplayTest::TearDown();
  }
  TestGoal& Goal(const char* icon, int32_t kind, int32_t target, std::vector<const KL3Tile*> targets = {}) {
    goals.push_back(std::make_unique<TestGoal>(board.get(), icon, kind, std::move(targets)));
    goals.back()->m_Target = target;
    return *goals.back();
  }
  const KL3GoalsPanel::Entry& Entry(int32_t i) { return display->GetGoalsPanel()->GetEntry(i); }

  std::unique_ptr<KL3WellUIFX> display;
  std::vector<std::unique_ptr<TestGoal>> goals;
};

TEST_F(GoalsPanelTest, TheFirstThreeGoalsTakeEntriesAndTheRestAndTheTurnLimitAreLeftOut) {
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(Entry(i).m_Icon->IsVisible()) << "hidden until a goal takes it";
    EXPECT_FALSE(Entry(i).m_Arrow->IsVisible());
    EXPECT_FALSE(Entry(i).m_DoneVideo->IsVisible());
  }
  TestGoal& limit = Goal("goal_icon_turns", 1, 20);
  limit.m_ForPlayer = false;
  EXPECT_FALSE(display->AddCondition(&limit)) << "not the player's goal";
  EXPECT_FALSE(display->AddCondition(nullptr));
  for (int32_t i = 0; i < 4; ++i) Goal("goal_icon_tiles_01", 1, 10 + i);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(display->AddCondition(goals[static_cast<size_t>(i + 1)].get()));
  TestGoal& fourth = *goals[4];
  EXPECT_FALSE(display->AddCondition(&fourth));
  EXPECT_EQ(display->GetGoalsPanel()->GetEntryCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Entry(i).m_Icon->IsVisible());
    EXPECT_EQ(Entry(i).m_Icon->m_StateImages[0].GetName(), "goal_icon_tiles_01");
    EXPECT_EQ(Entry(i).m_Counter->GetText(), "0/" + std::to_string(10 + i));
  }
  fourth.m_Progress = 13;
  display->RefreshCondition(&fourth);
  EXPECT_EQ(display->GetGoalsPanel()->IndexOf(&fourth), -1);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(Entry(i).m_DoneVideo->IsVisible()) << "the fourth's refresh did nothing";

  goals[2]->m_Progress = 4;
  display->RefreshCondition(goals[2].get());
  EXPECT_EQ(Entry(1).m_Counter->GetText(), "4/11");

  // The level's own goal, on the board's display, refreshes itself as its progress is set.
  const KL3GoalsPanel& own = *board->GetUIFX()->GetGoalsPanel();
  ASSERT_GE(own.GetEntryCount(), 1);
  KL3Condition& level = *board->GetGoals()[0];
  level.SetTarget(5);
  level.SetProgress(2);
  EXPECT_EQ(own.GetEntry(0).m_Counter->GetText(), "2/5");
}

TEST_F(GoalsPanelTest, AGoalWithoutAnIconKeepsItHiddenAndUnclickableButShowsItsCounter) {
  TestGoal& plain = Goal(nullptr, 1, 20, {&Tile(5, 5)});
  plain.m_Progress = 3;
  ASSERT_TRUE(display->AddCondition(&plain));
  EXPECT_FALSE(Entry(0).m_Icon->IsVisible());
  EXPECT_TRUE(Entry(0).m_Counter->IsVisible());
  EXPECT_EQ(Entry(0).m_Counter->GetText(), "3/20");
  const math::Vec2 before = board->m_Scroll->m_ScrollTarget;
  Click(Entry(0).m_Icon);
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.x, before.x) << "nothing to click";
}

// A score goal and a colour goal have no icon of their own: the panel shows
// the score star and the colour's token. The entries' widgets outlive a
// level's display, but the next level starts with none of its counters.
TEST_F(GoalsPanelTest, ScoreAndColourGoalsShowTheirPicturesAndTheNextDisplayStartsWithoutTheLastCounters) {
  const struct {
    const char* kind;
    const char* data;
    const char* picture;
    const char* count;
  } cases[] = {{"points", "2000", "goal_icon_score_01", "0/2000"},
               {"match", "red|15", "goal_icon_match_red", "0/15"},
               {"match", "purple|12", "goal_icon_match_purple", "0/12"}};
  std::vector<std::unique_ptr<KL3Condition>> real;
  for (const auto& c : cases) {
    util::NameValueEntry entry;
    entry.Parse(std::string(c.kind) + "[" + c.data + "]");
    real.emplace_back(KL3Condition::CreateFromName(entry, board.get()));
    ASSERT_NE(real.back(), nullptr) << c.kind;
    ASSERT_TRUE(display->AddCondition(real.back().get())) << c.kind;
  }
  for (int32_t i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    EXPECT_TRUE(Entry(i).m_Icon->IsVisible()) << c.data;
    EXPECT_EQ(Entry(i).m_Icon->m_StateImages[0].GetName(), c.picture) << c.data;
    EXPECT_TRUE(Entry(i).m_Counter->IsVisible()) << c.data;
    EXPECT_EQ(Entry(i).m_Counter->GetText(), c.count) << c.data;
  }

  // The next level's display, over the same panel, with one goal.
  display = std::make_unique<KL3WellUIFX>(board.get());
  display->Tick(0.0f);
  ASSERT_TRUE(display->AddCondition(&Goal("goal_icon_tiles_01", 1, 6)));
  EXPECT_EQ(Entry(0).m_Counter->GetText(), "0/6");
  for (int32_t i = 1; i < 3; ++i) {
    EXPECT_FALSE(Entry(i).m_Counter->IsVisible()) << i;
    EXPECT_EQ(Entry(i).m_Counter->GetText(), "") << i;
    EXPECT_FALSE(Entry(i).m_Icon->IsVisible()) << i;
  }
  display.reset();
}

TEST_F(GoalsPanelTest, ACompleteGoalsTickStartsOnceAndItsIconNoLongerMovesTheBoard) {
  TestGoal& goal = Goal("goal_icon_key_01", 1, 2, {&Tile(5, 5)});
  ASSERT_TRUE(display->AddCondition(&goal));
  EXPECT_FALSE(Entry(0).m_DoneVideo->IsVisible());
  goal.m_Progress = 2;
  display->RefreshCondition(&goal);
  EXPECT_TRUE(Entry(0).m_DoneVideo->IsVisible());
  EXPECT_EQ(Entry(0).m_Counter->GetText(), "2/2");
  // The clip is already shown: a second refresh leaves it playing.
  display->RefreshCondition(&goal);
  EXPECT_TRUE(Entry(0).m_DoneVideo->IsVisible());

  const math::Vec2 before = board->m_Scroll->m_ScrollTarget;
  Click(Entry(0).m_Icon);
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.x, before.x) << "a complete goal does nothing";
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.y, before.y);
}

TEST_F(GoalsPanelTest, ClickingAnOpenGoalScrollsToItsTargetNearestTheHero) {
  // The hero stands at (2, 2): (3, 3) is nearer than (5, 0) or (0, 5).
  TestGoal& goal = Goal("goal_icon_cage_01", 1, 5, {&Tile(5, 0), &Tile(3, 3), &Tile(0, 5)});
  TestGoal& none = Goal("goal_icon_tiles_01", 1, 5);
  ASSERT_TRUE(display->AddCondition(&goal));
  ASSERT_TRUE(display->AddCondition(&none));
  ASSERT_NE(board->m_Scroll, nullptr);
  board->m_Scroll->SetViewRect(math::Vec2(-10.0f, -10.0f), math::Vec2(10.0f, 10.0f));

  const math::Vec2 before = board->m_Scroll->m_ScrollTarget;
  Click(Entry(1).m_Icon);
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.x, before.x) << "no target cells: the board stays";
  EXPECT_EQ(board->m_Scroll->m_ScrollTarget.y, before.y);

  Click(Entry(0).m_Icon);
  const float back = 0.5f / board->GetZoom();
  const math::Vec2 cell = board->m_Tiles.GetCellPosition(3, 3);
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.x, cell.x - back);
  EXPECT_FLOAT_EQ(board->m_Scroll->m_ScrollTarget.y, cell.y - back);
}

TEST_F(GoalsPanelTest, TheNotificationsEventsSwitchTheArrowOfTheGoalOfTheirKind) {
  TestGoal& cages = Goal("goal_icon_cage_01", 13, 3);
  TestGoal& keys = Goal("goal_icon_key_01", 5, 3);
  ASSERT_TRUE(display->AddCondition(&cages));
  ASSERT_TRUE(display->AddCondition(&keys));
  KL3NotificationDesc note(13);
  wellHost.m_Notices.m_OnShown.Invoke(&note);
  EXPECT_TRUE(Entry(0).m_Arrow->IsVisible());
  EXPECT_FALSE(Entry(1).m_Arrow->IsVisible()) << "another kind";
  wellHost.m_Notices.m_OnHidden.Invoke(&note);
  EXPECT_FALSE(Entry(0).m_Arrow->IsVisible());

  // Once the display has gone the events reach nobody.
  display.reset();
  wellHost.m_Notices.m_OnShown.Invoke(&note);
}

}  // namespace
