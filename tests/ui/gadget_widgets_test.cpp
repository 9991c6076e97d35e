/*
 * Exercises the auto-arrange, dial, roller and drag widgets by reading their fields and positions
 * after calls and hand-fed ticks, not by looking at drawn output. Widgets are mainly loaded from
 * Lua tables; the save tests wrap the saved text in braces and load it again to compare. Time
 * moves only through Tick, so each expected value follows from the step lengths passed in. The
 * dragged widget and the mouse button are shared by the whole process, and the common fixture
 * resets them after each test.
 */
#include "engine/ui/ui_gadget_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/mouse.h"
#include "engine/ui/ui_auto_arrange.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::UIAutoarrangeWidget;
using ui::UIDialWidget;
using ui::UIDragWidget;
using ui::UIRollerWidget;

class GadgetWidgetsTest : public paneltest::PanelTest {
 protected:
  // Both values are static, so a test that stops in the middle of a drag would otherwise hand its
  // drag, or a held button, to the next one.
  void TearDown() override {
    input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = false;
    UIDragWidget::s_Dragged = nullptr;
    PanelTest::TearDown();
  }
  template <typename T>
  static T* As(const std::unique_ptr<ui::UIWidget>& w) {
    // The check is not fatal and a wrong type comes back as null, so the ASSERT_NE in a caller is
    // what ends the test before the pointer is used.
    T* typed = dynamic_cast<T*>(w.get());
    EXPECT_NE(typed, nullptr);
    return typed;
  }
  static float X(ui::UIWidget* w) { return w->GetLocalPos().x; }
};

// --- auto-arrange ---

constexpr const char* kRow = R"lua({ Name = 'row', Type = 'autoarrange', AlignMethod = 'BEGIN', AlignType = 'Horz',
    Children = { { Name = 'a', Pos = { 0.1, 0.2 }, Size = { 0.1, 0.05 } },
                 { Name = 'b', Pos = { 0.3, 0.2 }, Size = { 0.1, 0.05 } },
                 { Name = 'c', Pos = { 0.5, 0.2 }, Size = { 0.1, 0.05 } } } })lua";

TEST_F(GadgetWidgetsTest, AutoArrangeFollowsVisibilityAndHidesWhenEmpty) {
  auto w = FromTable(kRow);
  UIAutoarrangeWidget* row = As<UIAutoarrangeWidget>(w);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_Method, ui::eArrangeMethod::Begin);
  EXPECT_EQ(row->m_Axis, ui::eArrangeDirection::Horz);
  ui::UIWidget *a = row->FindChild("a"), *b = row->FindChild("b"), *c = row->FindChild("c");
  // Hiding a child closes its gap: b moves from 0.3 to the 0.1 that a held, and c from 0.5 to 0.3.
  a->SetVisible(false);
  EXPECT_NEAR(X(b), 0.1f, 1e-6f);
  EXPECT_NEAR(X(c), 0.3f, 1e-6f);
  b->SetVisible(false);
  EXPECT_TRUE(row->IsVisible());
  c->SetVisible(false);
  EXPECT_FALSE(row->IsVisible());  // no child left to show
  // The row hid itself when its last child went, so showing a child has to bring the row back as
  // well.
  c->SetVisible(true);
  EXPECT_TRUE(row->IsVisible());
  EXPECT_NEAR(X(c), 0.1f, 1e-6f);
  // After a new layout is stored the group is made again from it.
  row->StoreLayout();
  // Storing a layout only marks the group as out of date. The next change of visibility rebuilds
  // it and clears the mark; a is still hidden then, so b leads at 0.1.
  EXPECT_TRUE(row->m_RegroupPending);
  b->SetVisible(true);
  EXPECT_FALSE(row->m_RegroupPending);
  EXPECT_NEAR(X(b), 0.1f, 1e-6f);
  EXPECT_NEAR(X(c), 0.3f, 1e-6f);
}

TEST_F(GadgetWidgetsTest, AutoArrangeRegroupsWhenChildrenComeAndGo) {
  auto w = FromTable(kRow);
  UIAutoarrangeWidget* row = As<UIAutoarrangeWidget>(w);
  ASSERT_NE(row, nullptr);
  row->FindChild("a")->SetVisible(false);
  auto* d = new ui::UIWidget(row, "d");
  d->Init("d", Vec2(0.7f, 0.2f), Vec2(0.1f, 0.05f));
  // This child is built in code and not from a table, so its layout position is filled in by hand
  // to agree with Init.
  d->m_LayoutPos = Vec2(0.7f, 0.2f);
  ASSERT_TRUE(row->AddChild(d));
  EXPECT_NEAR(X(row->FindChild("b")), 0.1f, 1e-6f);
  EXPECT_NEAR(X(row->FindChild("c")), 0.3f, 1e-6f);
  // With a hidden, three children are shown, and d takes the third place at 0.5 instead of its own
  // 0.7.
  EXPECT_NEAR(X(d), 0.5f, 1e-6f);
  // Removing a child closes the gap just as hiding does, so c and d each move up one place.
  ASSERT_TRUE(row->RemoveChild(row->FindChild("b"), true, true));
  EXPECT_NEAR(X(row->FindChild("c")), 0.1f, 1e-6f);
  EXPECT_NEAR(X(d), 0.3f, 1e-6f);
}

TEST_F(GadgetWidgetsTest, AutoArrangeKeysSurviveSaveAndLoadAndCopiesGroupApart) {
  // One name in mixed case and one that is not listed: the first must still be recognised, the
  // second must fall back to a default. Both are then saved in their lower-case listed form.
  auto w = FromTable(R"lua({ Name = 'col', Type = 'autoarrange', AlignMethod = 'End', AlignType = 'sideways' })lua");
  UIAutoarrangeWidget* col = As<UIAutoarrangeWidget>(w);
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->m_Axis, ui::eArrangeDirection::Vert);  // an unlisted name is the first
  const std::string saved = Saved(*col);
  EXPECT_NE(saved.find("AlignMethod = \"end\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("AlignType = \"vert\""), std::string::npos) << saved;
  auto again = FromTable("{\n" + saved + "}");
  UIAutoarrangeWidget* back = As<UIAutoarrangeWidget>(again);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Method, ui::eArrangeMethod::End);
  // Group names are numbers counted up per widget, so the two loads must follow each other with no
  // other auto-arrange widget made between them.
  EXPECT_EQ(std::stoi(back->m_GroupName), std::stoi(col->m_GroupName) + 1);  // a name of its own
  std::unique_ptr<ui::UIWidget> copy(col->CreateNew());
  auto* typed = dynamic_cast<UIAutoarrangeWidget*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->m_Method, ui::eArrangeMethod::End);
  // A copy keeps the settings but not the group, since a shared name would tie its children to the
  // original's.
  EXPECT_NE(typed->m_GroupName, col->m_GroupName);
}

// --- dial ---

TEST_F(GadgetWidgetsTest, DialPositionsAndAngles) {
  UIDialWidget dial;
  struct Case {
    float max;
    bool reversed;
    float position;
    float angle;
  };
  // The middle position 0.5 points to 0 degrees, and the sweep spreads evenly to both sides.
  // Position 0.25 with a sweep of 180 gives (0.25 - 0.5) * 180 = -45, which wraps to 315;
  // reversing flips the sign first, so 0.75 reversed lands on 315 too. Each row is checked in both
  // directions.
  const Case cases[] = {
      {180, false, 0.25f, 315}, {180, false, 1, 90},    {180, true, 0, 90},  {180, false, 0, 270},
      {180, true, 1, 270},      {180, true, 0.75f, 315}, {90, false, 0.5f, 0}, {360, false, 0.75f, 90},
  };
  for (const Case& c : cases) {
    dial.m_MaxAngle = c.max;
    dial.m_Reversed = c.reversed;
    EXPECT_NEAR(dial.PositionToAngle(c.position), c.angle, 1e-4f) << c.position << " " << c.reversed;
    EXPECT_NEAR(dial.AngleToPosition(c.angle), c.position, 1e-5f) << c.angle << " " << c.reversed;
  }
  dial.m_MaxAngle = 180;
  dial.m_Reversed = false;
  EXPECT_NEAR(dial.PositionToAngle(3.0f), 90.0f, 1e-4f);  // clamped
  // An angle beyond the sweep is held at an end: 180 lies past the last angle, 90, and reads as
  // position 1.
  EXPECT_FLOAT_EQ(dial.AngleToPosition(180.0f), 1.0f);
  // A sweep of zero leaves nothing to divide by, so the answer has to be a plain 0.
  dial.m_MaxAngle = 0;
  EXPECT_FLOAT_EQ(dial.AngleToPosition(45.0f), 0.0f);
}

TEST_F(GadgetWidgetsTest, DialLoadsSavesAndTurnsTheShortWay) {
  auto w = FromTable(R"lua({ Name = 'gauge', Type = 'dial', Size = { 0.2, 0.2 }, MaxAngle = 180, DialPos = 0.25,
      AngleOffset = -400, DialSpeed = 90, DialAxis = { 0.01, 0.02 } })lua");
  UIDialWidget* dial = As<UIDialWidget>(w);
  ASSERT_NE(dial, nullptr);
  // The needle stands at the loaded position at once; no tick has run yet, so it does not turn
  // there from zero.
  EXPECT_NEAR(dial->m_Heading.m_Angle, 315.0f, 1e-4f);
  // The offset is clamped at -360 and not wrapped, which would have given -40.
  EXPECT_FLOAT_EQ(dial->m_AngleOffset, -360.0f);
  EXPECT_FLOAT_EQ(dial->m_Heading.m_TurnRate, 90.0f);
  EXPECT_FLOAT_EQ(dial->m_DialAxis.y, 0.02f);
  auto again = FromTable("{\n" + Saved(*dial) + "}");
  UIDialWidget* back = As<UIDialWidget>(again);
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->AngleToPosition(back->m_Heading.m_Target), 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(back->m_Heading.m_TurnRate, 90.0f);
  // From 315 to 45 the short way runs up through 0, at 90 degrees a second.
  dial->m_Heading.m_Target = dial->PositionToAngle(0.75f);
  // Each tick of 0.25 s turns 90 * 0.25 = 22.5 degrees, so the 90 degrees from 315 to 45 take four
  // ticks.
  const float expected[] = {337.5f, 360.0f, 22.5f, 45.0f};
  for (float angle : expected) {
    dial->Tick(0.25f);
    float shown = dial->m_Heading.m_Angle;
    // At the crossing the angle may read as just under 360 or as about 0. Both are right, so a
    // small value is lifted by a full turn before comparing.
    if (angle == 360.0f && shown < 1.0f) shown += 360.0f;
    EXPECT_NEAR(shown, angle, 1e-3f);
  }
  EXPECT_FLOAT_EQ(dial->m_Heading.m_Angle, dial->m_Heading.m_Target);
}

// --- roller ---

class RollerTest : public GadgetWidgetsTest {
 protected:
  // Lua allows a trailing comma in a table, so the last entry needs no special care and the extra
  // keys may be left empty.
  std::unique_ptr<ui::UIWidget> Roller(int entries, const std::string& extra) {
    std::string list;
    for (int i = 0; i < entries; ++i) list += "'" + Solid("reel" + std::to_string(i) + ".png", 4, 4) + "', ";
    return FromTable("{ Name = 'reel', Type = 'roller', Size = { 0.1, 0.1 }, Entries = { " + list + "}, " + extra + " }");
  }
};

TEST_F(RollerTest, StepsGoTheShorterWayUnlessADirectionIsKept) {
  auto w = Roller(10, "");
  UIRollerWidget* reel = As<UIRollerWidget>(w);
  ASSERT_NE(reel, nullptr);
  struct Case {
    int from, to, direction;
    bool keep;
    int steps, directionAfter;
  };
  // On a reel of ten, 1 to 9 is eight steps forward or two back, so the reel goes back unless told
  // to keep its direction. Keeping a direction of 0 keeps nothing, and the shorter way is taken
  // again.
  const Case cases[] = {
      {1, 9, 0, false, 2, -1}, {1, 5, 0, false, 4, 1}, {0, 5, 0, false, 5, 1},  // a tie goes forward
      {3, 3, 0, false, 0, 0},  {1, 9, 1, true, 8, 1},  {9, 1, -1, true, 8, -1}, {1, 9, 0, true, 2, -1},
  };
  for (const Case& c : cases) {
    // StepsTo reads the direction and also writes the chosen one back, hence the copy of the
    // constant case.
    int direction = c.direction;
    EXPECT_EQ(reel->StepsTo(c.from, c.to, direction, c.keep), c.steps) << c.from << "->" << c.to;
    EXPECT_EQ(direction, c.directionAfter) << c.from << "->" << c.to;
  }
}

TEST_F(RollerTest, LoadClampsCurrentAndSaveWritesTheEntries) {
  auto w = Roller(5, "Current = 7, Duration = 0.5, Dir = -1");
  UIRollerWidget* reel = As<UIRollerWidget>(w);
  ASSERT_NE(reel, nullptr);
  // With five entries the last index is 4, so the 7 in the table is pulled down to it. A target of
  // -1 means no roll is wanted.
  EXPECT_EQ(reel->m_Current, 4);
  EXPECT_EQ(reel->m_Target, -1);
  EXPECT_FLOAT_EQ(reel->m_StepTimer.m_Duration, 0.5f);
  auto again = FromTable("{\n" + Saved(*reel) + "}");
  UIRollerWidget* back = As<UIRollerWidget>(again);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->EntryCount(), 5);
  EXPECT_EQ(back->m_Entries[3]->m_Name, "reel3.png");
  EXPECT_EQ(back->m_Current, 4);
  EXPECT_EQ(back->m_DirSetting, -1);
  auto empty = FromTable("{ Name = 'none', Type = 'roller', Current = 2 }");
  // An empty reel has no valid index, not even 0, so its current entry is -1.
  EXPECT_EQ(As<UIRollerWidget>(empty)->m_Current, -1);
}

TEST_F(RollerTest, RollsBackwardInTwoStepsAndForwardFasterWhenFar) {
  auto w = Roller(10, "Current = 1");
  UIRollerWidget* reel = As<UIRollerWidget>(w);
  ASSERT_NE(reel, nullptr);
  reel->m_Target = 9;
  std::vector<int> seen;
  // A step ends only when its time has run below zero, not when it reaches it. The half second is
  // used up after two ticks and the face changes on the third; the full second is used up after
  // four more and the face changes on the eighth. Time left over from one step is not carried into
  // the next.
  for (int i = 0; i < 8; ++i) {
    reel->Tick(0.25f);
    seen.push_back(reel->m_Current);
  }
  // Two steps to go: the first takes half a second, the last a whole one.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(reel->m_Target, -1);
  EXPECT_EQ(reel->m_Direction, 0);

  auto fresh = Roller(10, "Current = 1");
  UIRollerWidget* fast = As<UIRollerWidget>(fresh);
  fast->m_Target = 5;
  fast->Tick(0.24f);  // four steps to go: each takes a quarter second
  EXPECT_EQ(fast->m_Current, 1);
  // The two ticks add up to 0.26 s, just past the quarter second.
  fast->Tick(0.02f);
  EXPECT_EQ(fast->m_Current, 2);
  EXPECT_EQ(fast->m_Direction, 1);
  fast->Tick(0.3f);  // three to go now: a third of a second
  EXPECT_EQ(fast->m_Current, 2);
  // Now 0.35 s in all, past the third of a second that 0.3 s did not fill.
  fast->Tick(0.05f);
  EXPECT_EQ(fast->m_Current, 3);
}

// A target equal to the current entry is zero steps away, yet with a set direction it means a full
// round of ten. With direction 0 the request is dropped without a move.
TEST_F(RollerTest, AnEqualTargetSpinsOneWholeTurn) {
  struct Case {
    int dir;
    int moves;
  };
  for (const Case c : {Case{1, 10}, Case{-1, 10}, Case{0, 0}}) {
    auto w = Roller(10, "Current = 3, Dir = " + std::to_string(c.dir));
    UIRollerWidget* reel = As<UIRollerWidget>(w);
    reel->m_StepTimer.m_Remaining = -0.001f;  // at rest after an earlier roll
    reel->m_Target = 3;
    int moves = 0, last = reel->m_Current;
    // A full round takes about 3 s, as the steps last 1/10, 1/9 and so on up to 1 s. The limit of
    // 1000 ticks, or 50 s, makes a reel that never arrives fail instead of hanging the test.
    for (int i = 0; i < 1000 && reel->m_Target >= 0; ++i) {
      reel->Tick(0.05f);
      if (reel->m_Current != last) {
        ++moves;
        if (c.dir != 0) {
          // Adding 10 before the remainder keeps it positive when the reel steps back from 0 to 9.
          EXPECT_EQ(reel->m_Current, (last + c.dir + 10) % 10);
        }
        last = reel->m_Current;
      }
    }
    EXPECT_EQ(moves, c.moves) << c.dir;
    EXPECT_EQ(reel->m_Current, 3);
    EXPECT_EQ(reel->m_Target, -1);
  }
}

// --- drag ---

class DragTest : public GadgetWidgetsTest {
 protected:
  void SetUp() override {
    GadgetWidgetsTest::SetUp();
    // The handle sits inside a frame and the other drag widget directly on the panel, which gives
    // the two choices of what a drag moves.
    root = FromTable(R"lua({ Name = 'root', Type = 'panel', Size = { 1, 1 }, Children = {
        { Name = 'frame', Pos = { 0.2, 0.2 }, Size = { 0.3, 0.2 }, Children = {
            { Name = 'handle', Type = 'drag', Size = { 0.3, 0.05 }, StartDragScript = "Mark('start')",
              EndDragScript = 'Mark("end")' } } },
        { Name = 'solo', Type = 'drag', Pos = { 0.6, 0.6 }, Size = { 0.1, 0.1 }, DoNotPushToFront = 1 } } })lua");
    ASSERT_NE(root, nullptr);
    handle = dynamic_cast<UIDragWidget*>(root->FindChild("handle"));
    solo = dynamic_cast<UIDragWidget*>(root->FindChild("solo"));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(solo, nullptr);
    root->Tick(0.0f);  // set-up
  }
  // Sets the polled button state only and sends no event. A press starts a drag through
  // OnMousePress, while its end is noticed by Tick when the button is up.
  static void Button(bool down) { input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = down; }

  std::unique_ptr<ui::UIWidget> root;
  UIDragWidget* handle = nullptr;
  UIDragWidget* solo = nullptr;
};

TEST_F(DragTest, DragsItsParentClampedToTheScreenWithScriptsAtBothEnds) {
  EXPECT_EQ(handle->m_DragTarget, root->FindChild("frame"));
  EXPECT_EQ(solo->m_DragTarget, solo);  // directly on the panel: drags itself
  EXPECT_FALSE(handle->m_CanDrag);
  // The press is 0.05 right of and 0.02 below the frame's corner. That distance is kept, so a
  // pointer at (0.45, 0.32) puts the frame at (0.4, 0.3).
  const Vec2 press(0.25f, 0.22f);
  handle->OnMousePress(press, true);  // the right button starts nothing
  EXPECT_EQ(UIDragWidget::s_Dragged, nullptr);
  handle->OnMousePress(press, false);
  EXPECT_EQ(UIDragWidget::s_Dragged, root->FindChild("frame"));
  EXPECT_EQ(Marks(), "start;");
  solo->OnMousePress(Vec2(0.65f, 0.65f), false);  // one drag at a time
  EXPECT_EQ(UIDragWidget::s_Dragged, root->FindChild("frame"));
  Button(true);
  PointerAt(Vec2(0.45f, 0.32f));
  root->Tick(0.016f);
  EXPECT_NEAR(root->FindChild("frame")->GetPosition().x, 0.4f, 1e-6f);
  EXPECT_NEAR(root->FindChild("frame")->GetPosition().y, 0.3f, 1e-6f);
  // Unclamped, the frame would go to (0.94, 0.97). It is 0.3 by 0.2, so the furthest it may go is
  // 1 - 0.3 = 0.7 and 1 - 0.2 = 0.8.
  PointerAt(Vec2(0.99f, 0.99f));
  root->Tick(0.016f);
  EXPECT_NEAR(root->FindChild("frame")->GetPosition().x, 0.7f, 1e-6f);  // right edge on the screen's
  EXPECT_NEAR(root->FindChild("frame")->GetPosition().y, 0.8f, 1e-6f);
  Button(false);
  root->Tick(0.016f);
  EXPECT_EQ(UIDragWidget::s_Dragged, nullptr);
  // The end script runs once, on the tick that sees the button up.
  EXPECT_EQ(Marks(), "start;end;");
  // A press that misses starts nothing.
  handle->OnMousePress(Vec2(0.05f, 0.05f), false);
  EXPECT_EQ(UIDragWidget::s_Dragged, nullptr);
}

TEST_F(DragTest, ScriptsRunOnlyAsCommandCalls) {
  struct Case {
    const char* script;
    bool ok;
    const char* function;
    const char* argument;
  };
  // A script is a bare name or one call with a single argument, quoted or not. Two calls, a dotted
  // name, an expression as argument and a name starting with a digit are refused, so a widget's
  // table cannot run free Lua through these keys.
  const Case cases[] = {
      {"Mark", true, "Mark", ""},           {"Mark('x')", true, "Mark", "x"},
      {"Mark(\"two words\")", true, "Mark", "two words"}, {"Mark(x)", true, "Mark", "x"},
      {"Mark('a') Mark('b')", false, "", ""}, {"os.exit()", false, "", ""},
      {"Mark('a'..Boom())", false, "", ""},  {"1x", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string function, argument;
    EXPECT_EQ(UIDragWidget::ParseCommand(c.script, &function, &argument), c.ok) << c.script;
    // The two outputs are compared only after success; what a refused script leaves in them is not
    // part of the contract.
    if (c.ok) {
      EXPECT_EQ(function, c.function) << c.script;
      EXPECT_EQ(argument, c.argument) << c.script;
    }
  }
  auto w = FromTable(R"lua({ Name = 'bad', Type = 'drag', Size = { 0.1, 0.1 }, StartDragScript = "Mark('a'); Mark('b')" })lua");
  // The bad script is reported once, on loading. It does not disable the widget: the press below
  // still starts the drag, and neither Mark is run.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "not a console command call"), 1);
  w->Tick(0.0f);
  w->OnMousePress(Vec2(0.05f, 0.05f), false);
  EXPECT_EQ(UIDragWidget::s_Dragged, w.get());
  EXPECT_EQ(Marks(), "");
}

TEST_F(DragTest, DestroyingTheDraggedHandleEndsTheDrag) {
  solo->OnMousePress(Vec2(0.65f, 0.65f), false);
  ASSERT_EQ(UIDragWidget::s_Dragged, solo);
  ASSERT_TRUE(root->RemoveChild(solo, true, true));
  // The static pointer must be cleared when its widget is destroyed, or the next tick or press
  // would work on freed memory.
  EXPECT_EQ(UIDragWidget::s_Dragged, nullptr);
}

}  // namespace
