/*
 * Checks where a named group's visible widgets land when they are arranged along one axis. Groups
 * live in one registry shared by the tests, so the fixture empties it before and after each test.
 * AddGroup sets method and direction, AddWidget fills the group, measuring fixes its span from the
 * layout positions, and Arrange then moves the shown widgets inside that span. Measuring has to
 * come before arranging, and the span then holds although widgets are hidden or destroyed.
 */
#include "engine/ui/ui_auto_arrange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;
using ui::UIAutoArrange;

// Three buttons 0.1 wide at x 0.1, 0.3 and 0.5 on a panel at the origin.
class AutoArrangeTest : public widgettest::WidgetTest {
 protected:
  // The panel sits at the origin with size 1 by 1. The buttons are 0.1 wide and start 0.2 apart,
  // which leaves gaps of 0.1.
  void SetUp() override {
    WidgetTest::SetUp();
    Registry().Clear();
    panel = Make(nullptr, "panel", Vec2(0, 0), Vec2(1, 1));
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(Make(panel, "b" + std::to_string(i), Vec2(0.1f + 0.2f * i, 0.2f), Vec2(0.1f, 0.05f)));
      buttons.back()->StoreLayout();
    }
  }
  // The groups refer to the fixture's widgets, so they are dropped before the base fixture is torn
  // down.
  void TearDown() override {
    Registry().Clear();
    WidgetTest::TearDown();
  }
  static UIAutoArrange& Registry() { return UIAutoArrange::Instance(); }

  // AddGroup replaces a group of the same name with an empty one, so a loop can call this once per
  // case. The true passed to AddWidget has the span measured at once, with no separate call to
  // Measure.
  void MakeGroup(int32_t method) {
    Registry().AddGroup("row", method, ui::eArrangeDirection::Horz);
    for (ui::UIWidget* b : buttons) Registry().AddWidget("row", b, true);
  }

  ui::UIWidget* panel = nullptr;
  std::vector<ui::UIWidget*> buttons;
};

TEST_F(AutoArrangeTest, VisibleButtonsArePlacedByTheMethod) {
  struct Case {
    int32_t method;
    std::vector<bool> shown;
    std::vector<float> x;  // where each button ends up; hidden ones stay at home
  };
  // The span is 0.1 to 0.6. With two buttons shown, Expand puts them at its ends, 0.1 and 0.5,
  // while Begin packs them from the left at 0.1 and 0.3 and End from the right at 0.3 and 0.5. A
  // lone button under Expand or Middle goes to 0.3, so its centre is the span's centre, 0.35.
  const Case cases[] = {
      {ui::eArrangeMethod::Expand, {true, true, true}, {0.1f, 0.3f, 0.5f}},
      {ui::eArrangeMethod::Expand, {true, false, true}, {0.1f, 0.3f, 0.5f}},
      {ui::eArrangeMethod::Expand, {false, true, false}, {0.1f, 0.3f, 0.5f}},
      {ui::eArrangeMethod::Expand, {true, true, false}, {0.1f, 0.5f, 0.5f}},
      {ui::eArrangeMethod::Begin, {false, true, true}, {0.1f, 0.1f, 0.3f}},
      {ui::eArrangeMethod::Begin, {true, false, true}, {0.1f, 0.3f, 0.3f}},
      {ui::eArrangeMethod::Middle, {false, true, true}, {0.1f, 0.15f, 0.35f}},
      {ui::eArrangeMethod::Middle, {false, false, true}, {0.1f, 0.3f, 0.3f}},
      {ui::eArrangeMethod::End, {true, true, false}, {0.3f, 0.5f, 0.5f}},
      {ui::eArrangeMethod::End, {true, false, false}, {0.5f, 0.3f, 0.5f}},
      {7, {true, false, true}, {0.1f, 0.3f, 0.5f}},  // unknown: nothing moves
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Arrange leaves hidden buttons alone, so without this reset they would keep the place the
      // previous case gave them.
      buttons[i]->SetPosition(buttons[i]->m_LayoutPos);
      buttons[i]->SetVisible(c.shown[i]);
    }
    MakeGroup(c.method);
    // Hidden buttons count in the span: it runs from the first button's left edge to the last
    // one's right edge, 0.5 + 0.1, in every case.
    EXPECT_FLOAT_EQ(Registry().Find("row")->m_Start, 0.1f);
    EXPECT_FLOAT_EQ(Registry().Find("row")->m_End, 0.6f);
    EXPECT_TRUE(Registry().Arrange("row"));
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_NEAR(buttons[i]->GetLocalPos().x, c.x[i], 1e-6f) << "method " << c.method << " button " << i;
      EXPECT_FLOAT_EQ(buttons[i]->GetLocalPos().y, 0.2f);
    }
  }
}

TEST_F(AutoArrangeTest, VerticalGroupsMoveOnlyY) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The y positions are 0.5, 0.3 and 0.1 for buttons 0, 1 and 2.
    buttons[i]->m_LayoutPos = Vec2(0.3f, 0.1f + 0.2f * static_cast<float>(2 - i));  // listed bottom first
    buttons[i]->m_Size = Vec2(0.05f, 0.1f);
  }
  Registry().AddGroup("col", ui::eArrangeMethod::Begin, ui::eArrangeDirection::Vert);
  for (ui::UIWidget* b : buttons) Registry().AddWidget("col", b, false);
  // The widgets were added with false, so the span has to be measured here before Arrange can use
  // it.
  Registry().Measure("col");
  buttons[2]->SetVisible(false);  // the top one
  Registry().Arrange("col");
  // Places follow the layout position and not the order of adding: button 1 was above button 0, so
  // it takes the start at 0.1 and button 0 follows at 0.3.
  EXPECT_NEAR(buttons[1]->GetLocalPos().y, 0.1f, 1e-6f);
  EXPECT_NEAR(buttons[0]->GetLocalPos().y, 0.3f, 1e-6f);
  // SetUp put this button at x 0.1, so 0.3 shows that the other axis is taken from the layout
  // position.
  EXPECT_FLOAT_EQ(buttons[0]->GetLocalPos().x, 0.3f);
}

// Names match in any case, and an unknown name falls back to 0. Going the other way, a value
// outside the range gives "unknown" and not a null pointer.
TEST_F(AutoArrangeTest, NamesAndValues) {
  EXPECT_EQ(UIAutoArrange::MethodFromName("MIDDLE"), 2);
  EXPECT_EQ(UIAutoArrange::MethodFromName("End"), 3);
  EXPECT_EQ(UIAutoArrange::MethodFromName("sideways"), 0);
  EXPECT_STREQ(UIAutoArrange::MethodName(1), "begin");
  EXPECT_STREQ(UIAutoArrange::MethodName(4), "unknown");
  EXPECT_EQ(UIAutoArrange::DirectionFromName("HoRz"), 1);
  EXPECT_EQ(UIAutoArrange::DirectionFromName("diagonal"), 0);
  EXPECT_STREQ(UIAutoArrange::DirectionName(0), "vert");
  EXPECT_STREQ(UIAutoArrange::DirectionName(-1), "unknown");
}

TEST_F(AutoArrangeTest, GroupsKeepEachWidgetOnceAndStartAfresh) {
  MakeGroup(ui::eArrangeMethod::Begin);
  Registry().AddWidget("ROW", buttons[0], true);  // names ignore case
  // A null widget and a group that does not exist are both ignored, so the count below stays at
  // three.
  Registry().AddWidget("row", nullptr, true);
  Registry().AddWidget("nothing", buttons[0], true);
  ASSERT_NE(Registry().Find("Row"), nullptr);
  EXPECT_EQ(Registry().Find("row")->m_Items.size(), 3u);
  EXPECT_TRUE(Registry().AddGroup("row", ui::eArrangeMethod::End, ui::eArrangeDirection::Horz));
  const ui::UIAutoArrange::ArrangeInfo* fresh = Registry().Find("row");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->m_Items.empty());
  EXPECT_FLOAT_EQ(fresh->m_Start, 0.0f);
  EXPECT_FLOAT_EQ(fresh->m_End, 0.0f);
  EXPECT_EQ(fresh->m_Method, ui::eArrangeMethod::End);
  EXPECT_FALSE(Registry().Arrange("row"));  // empty
  // A direction that is neither axis takes no widgets.
  Registry().AddGroup("odd", 0, 2);
  Registry().AddWidget("odd", buttons[0], true);
  EXPECT_TRUE(Registry().Find("odd")->m_Items.empty());
  Registry().RemoveGroup("odd");
  EXPECT_EQ(Registry().Find("odd"), nullptr);
  // Removing a group that is already gone does nothing.
  Registry().RemoveGroup("odd");
}

TEST_F(AutoArrangeTest, ADestroyedWidgetLeavesItsGroups) {
  MakeGroup(ui::eArrangeMethod::Begin);
  // Destroying the button takes it out of the group, so Arrange never meets a dangling pointer.
  ASSERT_TRUE(panel->RemoveChild(buttons[0], true, true));
  ASSERT_EQ(Registry().Find("row")->m_Items.size(), 2u);
  buttons[1]->SetVisible(false);
  EXPECT_TRUE(Registry().Arrange("row"));
  // A span measured again without button 0 would start at 0.3, and button 2 would land there.
  EXPECT_NEAR(buttons[2]->GetLocalPos().x, 0.1f, 1e-6f);  // the span measured with it stays
}

}  // namespace
