// The cheat board: Ctrl+C toggles it (once per press, never while a field has
// the focus, never without cheats), the rows list the groups and then a
// group's commands, labels are asked again every 0.1 s, the scroll buttons
// stop at the ends, QUIT steps back, and the board's geometry follows the
// visible area. The recording device is 1000 x 500 pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/cheat_panel.h"
#include "tests/gameflow/cheat_panel_support.h"
#include "tests/ui/panel_test_support.h"

namespace {

using gameflow::GameCheatManager;
using math::Vec2;

// A fixed layout makes the expected boxes computable by hand. Only the row count varies, so a test
// can choose how many entries overflow the board.
class TestCheatUI : public gameflow::GameCheatUI {
 public:
  explicit TestCheatUI(int32_t rows = 10) : m_RowCount(rows) {}
  int32_t GetRowCount() override { return m_RowCount; }
  std::pair<float, float> GetPanelSize() override { return {0.9f, 0.75f}; }
  int32_t m_RowCount;
};

// A command that counts how often its label was asked and how often it ran.
struct Counted {
  std::string name;
  // Counts each call of the label function, a performing one included, so a press raises it as
  // well as performed.
  int asked = 0;
  int performed = 0;
};

// One function serves both to ask for the text and to run the command. The run is counted before
// the text is made, so a press on "game.0 0" already yields "game.0 1".
std::string& CountedLabel(std::string& label, bool perform, void* user) {
  auto* c = static_cast<Counted*>(user);
  if (perform) ++c->performed;
  ++c->asked;
  label = c->name + " " + std::to_string(c->performed);
  return label;
}

class CheatPanelTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    m_Keys = std::make_unique<cheattest::CheatSurroundings>();
    ASSERT_TRUE(m_Keys->m_WindowMade) << platform::Window::LastError();
  }
  void TearDown() override {
    // The manager goes first, while the host and the window it was used with still exist. The base
    // fixture, set up first, is torn down last.
    m_Manager.reset();
    m_Keys.reset();
    PanelTest::TearDown();
  }

  // A built board with the groups, each holding its count of commands.
  GameCheatManager& Build(const std::vector<std::pair<std::string, int>>& groups, int32_t rows = 10) {
    // A second Build in the same test replaces the old manager before the commands it points to
    // are cleared.
    m_Manager = std::make_unique<GameCheatManager>();
    // The panel has to be built before commands are added, because building empties the group
    // list.
    m_Manager->BuildPanel(new TestCheatUI(rows));
    m_Commands.clear();
    // Each command's address is handed to the manager as its user pointer. Without the reserve, a
    // growing vector would move the elements and leave those pointers dangling, so a test may add
    // at most 64 commands.
    m_Commands.reserve(64);
    for (const auto& [group, count] : groups) {
      for (int i = 0; i < count; ++i) {
        m_Commands.push_back(Counted{group + "." + std::to_string(i)});
        m_Manager->AddCommand(group, &CountedLabel, &m_Commands.back());
      }
    }
    // The build leaves the board showing and the first tick hides it, so tests start from a closed
    // board.
    m_Manager->Tick(0.0f);
    return *m_Manager;
  }
  // Ctrl+C pressed for one tick, then a tick with the keys up.
  void Toggle() {
    // The first tick sees the keys held and toggles. The second sees them up, so that the next
    // Toggle counts as a new press.
    m_Keys->CtrlC();
    m_Manager->Tick(0.0f);
    m_Keys->Release();
    m_Manager->Tick(0.0f);
  }
  // Opened with Ctrl+C, shown, and its rows refreshed.
  void Open() {
    Toggle();
    Frame();
  }
  // One frame: the opening or closing shows, then a refresh is due.
  void Frame(float dt = 0.2f) { m_Manager->Tick(dt); }
  bool Shown() const { return m_Manager->GetPanel()->IsShown(); }
  std::vector<std::string> Rows() const { return cheattest::RowTexts(*m_Manager); }

  std::unique_ptr<cheattest::CheatSurroundings> m_Keys;
  std::unique_ptr<GameCheatManager> m_Manager;
  std::vector<Counted> m_Commands;
};

// Twelve groups against ten rows leave a scroll range of 0 to 2.
std::vector<std::pair<std::string, int>> TwelveGroups() {
  std::vector<std::pair<std::string, int>> groups;
  for (int i = 0; i < 12; ++i) groups.push_back({"group" + std::to_string(i), 1});
  return groups;
}

TEST_F(CheatPanelTest, CtrlCOpensAtTheGroupListOncePerPressAndNeverWhileAFieldHasTheFocus) {
  GameCheatManager& m = Build({{"game", 2}, {"levels", 1}});
  EXPECT_FALSE(Shown()) << "the board starts closed";
  EXPECT_FALSE(m.m_IsOpen);

  m_Keys->CtrlC();
  m.Tick(0.0f);
  EXPECT_TRUE(m.m_IsOpen);
  for (int frame = 0; frame < 5; ++frame) m.Tick(0.02f);
  EXPECT_TRUE(m.m_IsOpen) << "holding the keys toggles once";
  EXPECT_TRUE(Shown());
  EXPECT_EQ(m.GetCurrentGroup(), "");
  Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"game", "levels", "", "", "", "", "", "", "", ""}));
  m_Keys->Release();

  // C alone, or while a text field has the focus, changes nothing.
  m_Keys->Hold(SDLK_c, true);
  m.Tick(0.0f);
  m_Keys->Hold(SDLK_c, false);
  EXPECT_TRUE(m.m_IsOpen);
  ui::UIWidget* field = Make(nullptr, "field", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.06f));
  field->SetCanEdit(true);
  Manager().SetTextFocus(field);
  ASSERT_NE(Manager().GetFocusedText(), nullptr);
  m_Keys->CtrlC();
  m.Tick(0.0f);
  EXPECT_TRUE(m.m_IsOpen) << "typing into a field never toggles the board";
  Manager().SetTextFocus(nullptr);
  // The keys are still held from before the focus was dropped. Had the press not been used up
  // while the field had the focus, this tick would close the board.
  m.Tick(0.0f);
  EXPECT_TRUE(m.m_IsOpen) << "a press made while the field had the focus stays spent";
  m_Keys->Release();
  // A tick with the keys up arms the shortcut again; without it the Toggle below might still
  // belong to the old press.
  m.Tick(0.0f);

  Toggle();
  EXPECT_FALSE(m.m_IsOpen);
  m.Tick(0.0f);
  EXPECT_FALSE(Shown());
}

TEST_F(CheatPanelTest, WithoutCheatsOrWithoutAnApplicationNothingIsBuiltOrToggled) {
  for (const bool hasApp : {false, true}) {
    m_Keys->m_Host.m_HasApp = hasApp;
    // Each round withholds exactly one of the two conditions: first there is no application but
    // cheats are allowed, then there is an application but cheats are not.
    m_Keys->m_Host.m_Allowed = !hasApp;
    GameCheatManager& m = Build({{"game", 1}});
    EXPECT_EQ(m.GetPanel(), nullptr) << hasApp;
    EXPECT_EQ(Manager().FindPanel(GameCheatManager::kPanelName), nullptr);
    // Set by hand so that a working toggle would show, since it would turn the flag to false.
    m.m_IsOpen = true;
    Toggle();
    m.Tick(0.2f);
    EXPECT_TRUE(m.m_IsOpen) << "the tick does nothing at all";
    EXPECT_EQ(m_Commands[0].asked, 0) << "no label is ever asked for";
  }
}

TEST_F(CheatPanelTest, LabelsAreAskedOnlyEveryTenthOfASecondAndForVisibleRows) {
  // With ten rows, commands 0 to 9 are in view and 10 and 11 are not.
  GameCheatManager& m = Build({{"game", 12}});
  Open();
  cheattest::PressRow(m, 0);
  EXPECT_EQ(m.GetCurrentGroup(), "game");
  Frame();
  EXPECT_EQ(Rows()[0], "game.0 0");
  EXPECT_EQ(m_Commands[0].asked, 1);
  EXPECT_EQ(m_Commands[11].asked, 0) << "rows out of view are not asked";
  // Time since the last refresh is now 0.05 s, too little. The 0.06 s that follow bring it to 0.11
  // s, past the limit, and the label is asked a second time.
  m.Tick(0.05f);
  EXPECT_EQ(m_Commands[0].asked, 1);
  m.Tick(0.06f);
  EXPECT_EQ(m_Commands[0].asked, 2);

  // The press runs the command at once, but the widget keeps its old text until a refresh copies
  // the new label.
  cheattest::PressRow(m, 0);
  EXPECT_EQ(m_Commands[0].performed, 1);
  EXPECT_EQ(Rows()[0], "game.0 0") << "the row shows the new label at the next refresh";
  Frame();
  EXPECT_EQ(Rows()[0], "game.0 1");

  // A scroll press refreshes at the very next tick.
  cheattest::PressButton(m, "__DOWN");
  // No time passes in this tick, so the new text can only come from the refresh the scroll press
  // asked for.
  m.Tick(0.0f);
  EXPECT_EQ(Rows()[0], "game.1 0");
}

TEST_F(CheatPanelTest, ScrollingStopsAtBothEnds) {
  GameCheatManager& m = Build(TwelveGroups());
  Open();
  cheattest::PressButton(m, "__UP");
  EXPECT_EQ(m.m_TopScroll, 0);
  // The last valid top entry is 12 - 10 = 2, so the third and fourth presses leave the scroll
  // there, with group2 to group11 in view.
  for (const int wanted : {1, 2, 2, 2}) {
    cheattest::PressButton(m, "__DOWN");
    EXPECT_EQ(m.m_TopScroll, wanted);
  }
  m.Tick(0.0f);
  EXPECT_EQ(Rows().front(), "group2");
  EXPECT_EQ(Rows().back(), "group11");
  cheattest::PressButton(m, "__UP");
  EXPECT_EQ(m.m_TopScroll, 1);
}

TEST_F(CheatPanelTest, SpareRowsOfAShortGroupAreEmptyAndInert) {
  GameCheatManager& m = Build({{"game", 3}, {"other", 1}});
  Open();
  cheattest::PressRow(m, 0);
  Frame();
  cheattest::PressButton(m, "__DOWN");
  // Three commands fit in ten rows, so there is nothing to scroll to, and the offset must stay at
  // 0 rather than go to 3 - 10.
  EXPECT_EQ(m.FindGroup("game")->m_Scroll, 0);
  m.Tick(0.0f);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"game.0 0", "game.1 0", "game.2 0", "", "", "", "", "", "", ""}));
  for (size_t row = 3; row < 10; ++row) cheattest::PressRow(m, row);
  for (const Counted& c : m_Commands) EXPECT_EQ(c.performed, 0) << c.name;
  EXPECT_EQ(m.GetCurrentGroup(), "game");
}

// A label that reads like a group's name, whatever its case.
std::string& GroupLikeLabel(std::string& label, bool perform, void* user) {
  if (perform) ++*static_cast<int*>(user);
  label = "LeVeLs";
  return label;
}

// A pressed row is matched by its text against the group names, ignoring case, before it is
// treated as a command. A label equal to a group's name therefore makes its command unreachable by
// a press.
TEST_F(CheatPanelTest, ACommandLabelledLikeAGroupOpensThatGroupInsteadOfRunning) {
  GameCheatManager& m = Build({{"levels", 1}});
  int ran = 0;
  m.AddCommand("game", &GroupLikeLabel, &ran);
  Open();
  // Groups are listed in the order they were added, so "levels" is row 0 and "game" is row 1.
  cheattest::PressRow(m, 1);
  EXPECT_EQ(m.GetCurrentGroup(), "game");
  Frame();
  EXPECT_EQ(Rows()[0], "LeVeLs");
  cheattest::PressRow(m, 0);
  EXPECT_EQ(ran, 0);
  // The current group keeps the spelling of the label that was pressed; the rows below still come
  // from "levels" because the lookup ignores case.
  EXPECT_EQ(m.GetCurrentGroup(), "LeVeLs");
  Frame();
  EXPECT_EQ(Rows()[0], "levels.0 0");
}

TEST_F(CheatPanelTest, QuitStepsBackToTheGroupsThenClosesAndAReopenedBoardStartsAtTheGroups) {
  GameCheatManager& m = Build({{"game", 12}, {"other", 1}});
  Open();
  cheattest::PressRow(m, 0);
  cheattest::PressButton(m, "__DOWN");
  // Inside a group the scroll buttons move that group's own offset, not m_TopScroll. Twelve
  // commands in ten rows allow steps up to 2.
  EXPECT_EQ(m.FindGroup("GAME")->m_Scroll, 1);
  cheattest::PressButton(m, "__QUIT");
  EXPECT_EQ(m.GetCurrentGroup(), "");
  EXPECT_TRUE(m.m_IsOpen);
  cheattest::PressRow(m, 0);
  // The first press leaves the group and the second, made at the group list, closes the board. The
  // open flag drops at once, while the panel is hidden by a later tick.
  cheattest::PressButton(m, "__QUIT");
  cheattest::PressButton(m, "__QUIT");
  EXPECT_FALSE(m.m_IsOpen);
  m.Tick(0.0f);
  EXPECT_FALSE(Shown());

  // Closed from inside a group: the reopened board lists the groups, and
  // the group keeps its scroll.
  Open();
  cheattest::PressRow(m, 0);
  Toggle();
  m.Tick(0.0f);
  EXPECT_FALSE(Shown());
  Open();
  EXPECT_EQ(m.GetCurrentGroup(), "");
  cheattest::PressRow(m, 0);
  Frame();
  EXPECT_EQ(m.FindGroup("game")->m_Scroll, 1);
  EXPECT_EQ(Rows()[0], "game.1 0");
}

TEST_F(CheatPanelTest, CommandsBeforeTheBuildAreLostAndAnEmptyGroupNameIsNeverFound) {
  // Made without Build, which would build the panel before any command could be added. It is still
  // stored in the fixture, so that Open and TearDown work on it.
  auto& m = *(m_Manager = std::make_unique<GameCheatManager>());
  Counted early{"early"};
  m.AddCommand("early", &CountedLabel, &early);
  ASSERT_NE(m.FindGroup("EARLY"), nullptr);
  m.BuildPanel(new TestCheatUI());
  EXPECT_TRUE(m.GetGroups().empty());
  EXPECT_EQ(m.FindGroup("early"), nullptr);

  // An empty name never matches an existing group, so the second call cannot join the first one's
  // group and adds another.
  m.AddCommand("", nullptr, nullptr);
  m.AddCommand("", nullptr, nullptr);
  EXPECT_EQ(m.GetGroups().size(), 2u) << "each empty name makes a group of its own";
  EXPECT_EQ(m.FindGroup(""), nullptr);
  m.AddCommand("named", nullptr, nullptr);
  m.Tick(0.0f);
  Open();
  EXPECT_EQ(Rows()[0], "");
  cheattest::PressRow(m, 0);
  EXPECT_EQ(m.GetCurrentGroup(), "");
  // The two nameless groups take rows 0 and 1, which puts "named" on row 2.
  cheattest::PressRow(m, 2);
  Frame();
  EXPECT_EQ(Rows()[0], GameCheatManager::kNothingYet) << "a command without a label function";
  // Pressing a command with no label function must do no harm. No tick follows, so the row still
  // shows the text of the last refresh.
  cheattest::PressRow(m, 0);
  EXPECT_EQ(Rows()[0], GameCheatManager::kNothingYet);
}

TEST_F(CheatPanelTest, ACloseScheduledOnTheProcessWideManagerLeavesThisBoardOpen) {
  GameCheatManager& m = Build({{"game", 1}});
  Open();
  // The process-wide manager is a separate object from the one under test, and a scheduled close
  // belongs to the manager it was asked of.
  GameCheatManager::Instance().ScheduleClose();
  GameCheatManager::Instance().Tick(0.0f);
  m.Tick(0.0f);
  EXPECT_TRUE(m.m_IsOpen);
  m.ScheduleClose();
  // One tick both carries out the scheduled close and hides the panel.
  m.Tick(0.0f);
  EXPECT_FALSE(m.m_IsOpen);
  EXPECT_FALSE(Shown());
}

// The assertion on null returns from this helper only; the calling test goes on to its next box.
void ExpectBox(ui::UIWidget* widget, const Vec2& at, const Vec2& size) {
  ASSERT_NE(widget, nullptr);
  EXPECT_NEAR(widget->GetPosition().x, at.x, 1e-5f) << widget->GetName();
  EXPECT_NEAR(widget->GetPosition().y, at.y, 1e-5f) << widget->GetName();
  EXPECT_NEAR(widget->GetSize().x, size.x, 1e-5f) << widget->GetName();
  EXPECT_NEAR(widget->GetSize().y, size.y, 1e-5f) << widget->GetName();
}

TEST_F(CheatPanelTest, RowsAndButtonsFillTheBlockOfTheVisibleArea) {
  GameCheatManager& m = Build({{"game", 1}});
  ui::UIWidget* panel = m.GetPanelWidget();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetName(), GameCheatManager::kPanelName);
  ASSERT_EQ(m.GetRows().size(), 10u);
  // 10 pixels are 0.02 high, 2 pixels 0.004; the buttons are 0.1 x 0.08.
  for (size_t i = 0; i < 10; ++i) {
    ui::UIWidget* row = m.GetRows()[i]->m_Widget;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetName(), "_ROW_" + std::to_string(i));
    // Ten rows share the height of 0.75, which gives a pitch of 0.075, and each gives up 0.004 as
    // a gap, leaving 0.071. Row 9 thus starts at 0.695 and ends at 0.766.
    ExpectBox(row, Vec2(0.05f, 0.02f + 0.075f * static_cast<float>(i)), Vec2(0.8f, 0.071f));
  }
  const Vec2 button(0.1f, 0.08f);
  ExpectBox(panel->FindChild("__UP"), Vec2(0.9f, 0.02f), button);
  // QUIT sits midway between the other two: (0.02 + 0.65) / 2 = 0.335.
  ExpectBox(panel->FindChild("__QUIT"), Vec2(0.9f, 0.335f), button);
  ExpectBox(panel->FindChild("__DOWN"), Vec2(0.9f, 0.65f), button);

  // A rebuild replaces the widgets with bound ones.
  m.BuildPanel(new TestCheatUI(4));
  Counted c{"again"};
  // The rebuild dropped "game", so this group is the only one and lands on row 0.
  m.AddCommand("again", &CountedLabel, &c);
  m.Tick(0.0f);
  EXPECT_FALSE(Shown()) << "the first tick hides the board the build showed";
  Open();
  ASSERT_EQ(m.GetRows().size(), 4u);
  // The name must lead to the new panel, not to the one the rebuild replaced.
  EXPECT_EQ(Manager().FindPanel(GameCheatManager::kPanelName), m.GetPanelWidget());
  cheattest::PressRow(m, 0);
  EXPECT_EQ(m.GetCurrentGroup(), "again");
}

}  // namespace
