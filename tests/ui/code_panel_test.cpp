// Panels built in code: names reused instead of built twice, sizes taking the
// cell size, fitting with and without centring, teardown, and the scroll
// panel's rows moved by its buttons and its slider.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_code_panel.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_slider.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::UIWidget;

// The render target of the fixture is 1000 x 500: a cell of 200 x 15 pixels
// and spacing of 5 x 2 pixels in UI units.
const Vec2 kCell(0.2f, 0.03f), kSpacing(0.005f, 0.004f);

// The tolerance absorbs the rounding of summed cell sizes and spacings. A failure is reported at
// these lines and not at the caller, which is why the tests that loop over cases add a trace.
void ExpectNear(const Vec2& seen, const Vec2& wanted) {
  EXPECT_NEAR(seen.x, wanted.x, 1e-5f);
  EXPECT_NEAR(seen.y, wanted.y, 1e-5f);
}

class CodePanelTest : public paneltest::PanelTest {
 protected:
  // The skin's pictures have to exist before a panel is built, since the builders look them up by
  // these names.
  void SetUp() override {
    PanelTest::SetUp();
    for (const char* name : {"panel_bg", "entry", "button_off", "button_over", "button_click", "unchecked", "light"}) {
      Solid(std::string("framework/") + name + ".png", 8, 8);
    }
    // This size differs from the 8 x 8 of the other pictures, so a check box's size tells which
    // picture it was taken from. On the 1000 x 500 target it comes to 0.012 x 0.02.
    Solid("framework/checked.png", 12, 10);
  }
  // Handlers from this log add one "name:event" line per event, so a test can check both the
  // sender and the order.
  widgettest::EventLog events;
};

// A scroll panel that keeps the texts of the chosen rows and lets a test read the rows and press
// the buttons by name.
class RecordingScroll : public ui::UICodeScrollPanel {
 public:
  explicit RecordingScroll(bool slider) : m_WithSlider(slider) {}
  bool HasSlider() override { return m_WithSlider; }
  void OnRowSelected(const Row& row) override { chosen.push_back(row.m_Text); }
  // Reads the text from the row widgets and not from the row records, so it gives what is really
  // on display.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const Row& row : GetRows()) out.push_back(row.m_Widget->GetText());
    return out;
  }
  // Fires the release event directly, without any mouse input. The panel has to be built and the
  // button has to exist, as neither pointer is checked.
  void Press(const std::string& button) { GetPanel()->FindChild(button)->FireEvent(ui::eWidgetEvent::LmbRelease); }

  bool m_WithSlider;
  std::vector<std::string> chosen;
};

TEST_F(CodePanelTest, BuildersReuseNamesTakeTheCellSizeAndLookLikeTheSkin) {
  ui::UICodePanel code;
  // The panel outlives its builder unless this is set; with it, the destructor takes "tools" out
  // of the manager.
  code.m_RemovePanelOnTeardown = true;
  EXPECT_EQ(code.AddButton("ok", "OK", Vec2(0, 0), Vec2(-1, -1), events.Handler()), nullptr) << "no panel yet";
  UIWidget* panel = code.CreatePanel("tools", Vec2(0.1f, 0.2f), nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Manager().FindPanel("tools"), panel);
  EXPECT_EQ(panel->m_StateImages[0].GetName(), "framework/panel_bg.png");
  // One spacing lies before each cell, the first included: column 2, row 1 starts at 0.005 + 2 x
  // 0.205 = 0.415 across and 0.004 + 0.034 = 0.038 down.
  ExpectNear(code.GetCellPosition(2, 1), Vec2(kSpacing.x + 2 * (kCell.x + kSpacing.x), kSpacing.y + kCell.y + kSpacing.y));

  UIWidget* ok = code.AddButton("ok", "OK", code.CellPosition(0, 1), Vec2(-1, -1), events.Handler());
  ASSERT_NE(ok, nullptr);
  // The name is matched in any case, so this gives back the first button. The new text, place and
  // size are dropped, as the next checks show.
  EXPECT_EQ(code.AddButton("OK", "Again", Vec2(0.3f, 0.3f), Vec2(0.1f, 0.1f), events.Handler()), ok);
  EXPECT_EQ(ok->GetText(), "OK");
  ExpectNear(ok->GetSize(), kCell);
  // Widget places are relative to the panel: 0.1 + 0.005 across and 0.2 + 0.038 down.
  ExpectNear(ok->GetPosition(), Vec2(0.1f, 0.2f) + code.GetCellPosition(0, 1));
  EXPECT_EQ(ok->m_StateImages[1].GetName(), "framework/button_over.png");
  EXPECT_EQ(ok->m_StateImages[2].GetName(), "framework/button_click.png");
  EXPECT_EQ(ok->GetFontName(), "default");
  ok->FireEvent(ui::eWidgetEvent::LmbRelease);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"ok:lmb_release"}));

  // One negative component is enough to take the whole cell size, so the width of 0.5 is not used
  // either.
  UIWidget* label = code.AddLabel("title", "Tools", Vec2(0, 0), Vec2(0.5f, -1.0f));
  ASSERT_NE(label, nullptr);
  ExpectNear(label->GetSize(), kCell);
  UIWidget* input = code.AddTextInput("value", Vec2(0, 0.1f), Vec2(0.3f, 0.05f), events.Handler());
  ASSERT_NE(input, nullptr);
  ExpectNear(input->GetSize(), Vec2(0.3f, 0.05f));
  EXPECT_EQ(input->m_StateImages[0].GetName(), "framework/entry.png");
  input->FireEvent(ui::eWidgetEvent::TextEnter);
  EXPECT_EQ(events.lines.back(), "value:text_enter");

  ui::UICheckBox* box = code.AddCheckBox("flag", Vec2(0, 0.2f), events.Handler(), true);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsChecked());
  ExpectNear(box->GetSize(), Vec2(0.012f, 0.02f));  // the checked picture's own size
  // Check boxes, drop-downs and sliders follow the same rule as buttons: a name already used gives
  // back the existing widget.
  EXPECT_EQ(code.AddCheckBox("flag", Vec2(0, 0), events.Handler(), false), box);
  ui::UIDropDown* drop = code.AddDropDown("pick", Vec2(0, 0.3f), Vec2(-1, -1), events.Handler());
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(code.AddDropDown("pick", Vec2(0, 0), Vec2(-1, -1), events.Handler()), drop);
  ui::UISlider* slider = code.AddSlider("volume", Vec2(0, 0.4f), Vec2(-1, -1), events.Handler());
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(code.AddSlider("volume", Vec2(0, 0), Vec2(-1, -1), events.Handler()), slider);
  ui::UIVerSlider* bar = code.AddVerSlider("bar", Vec2(0.4f, 0), Vec2(0.02f, 0.3f), events.Handler());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetType(), ui::eWidgetKind::VerSlider);
  // Button, label, input, check box, drop-down and two sliders. The repeated calls added nothing
  // to the list.
  EXPECT_EQ(code.GetBuiltWidgets().size(), 7u);

  // The name of any widget in the UI: that widget is reused and moved (within its parent).
  ui::UICodePanel other;
  // This builder leaves its remove flag unset and is destroyed before the first one, so the button
  // it took over stays in place until "tools" itself is removed.
  EXPECT_EQ(other.CreatePanel("OK", Vec2(0.5f, 0.5f), nullptr), ok);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Panel already exists!"), 1);
  // The place given is taken within the button's parent, so the panel's 0.1, 0.2 is added to 0.5,
  // 0.5.
  ExpectNear(ok->GetPosition(), Vec2(0.6f, 0.7f));
  EXPECT_EQ(Manager().GetPanels().size(), 1u);
}

// The panel ends at the far edge of its widgets but never gets smaller than one cell with its
// spacings, 0.21 x 0.038. The button at column 2, row 3 needs 0.2 more than its start of 0.415, so
// the width becomes 0.615.
TEST_F(CodePanelTest, FitGrowsThePanelToItsWidgetsAndCanCentreIt) {
  struct Case {
    const char* what;
    int32_t column, row;  // of a button; -1 for none
    bool centre;
  } cases[] = {{"empty", -1, -1, false}, {"one button", 2, 3, false}, {"centred", 1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::UICodePanel code;
    // Each case uses the name "fit" again. If the panel stayed behind, the next case would get the
    // old one back, with its old size and button.
    code.m_RemovePanelOnTeardown = true;
    UIWidget* panel = code.CreatePanel("fit", Vec2(0.1f, 0.1f), nullptr);
    ASSERT_NE(panel, nullptr);
    // Hidden first, so that the visibility check at the end proves that Fit shows the panel.
    panel->SetVisible(false);
    Vec2 size = code.GetCellPosition(1, 1);  // one cell and two spacings
    if (c.column >= 0) {
      code.AddButton("b", "", code.CellPosition(c.column, c.row), Vec2(-1, -1), events.Handler());
      const Vec2 far = code.GetCellPosition(c.column, c.row) + kCell;
      // The two axes are compared separately. The centred case has its button in row 0, which
      // reaches down to 0.034 only, so the height stays at the minimum of 0.038 while the width
      // grows to 0.41.
      size = Vec2(std::max(size.x, far.x), std::max(size.y, far.y));
    }
    code.Fit(c.centre);
    ExpectNear(panel->GetSize(), size);
    ExpectNear(panel->GetPosition(), c.centre ? Vec2((1 - size.x) / 2, (1 - size.y) / 2) : Vec2(0.1f, 0.1f));
    EXPECT_TRUE(panel->IsVisible());
  }
}

TEST_F(CodePanelTest, TeardownUnbindsTheWidgetsAndRemovesThePanelWhenAsked) {
  {
    ui::UICodePanel keep;
    keep.CreatePanel("kept", Vec2(0, 0), nullptr);
    UIWidget* b = keep.AddButton("b", "", Vec2(0, 0), Vec2(-1, -1), events.Handler());
    UIWidget* t = keep.AddTextInput("t", Vec2(0, 0), Vec2(-1, -1), events.Handler());
    // The flag is not set, so the panel and its widgets live on and the pointers b and t stay
    // valid. Their handlers are gone, though, so firing an event reports that nobody handled it.
    keep.DestroyPanel();
    EXPECT_EQ(keep.GetPanel(), nullptr);
    EXPECT_TRUE(keep.GetBuiltWidgets().empty());
    ASSERT_NE(Manager().FindPanel("kept"), nullptr);
    EXPECT_FALSE(b->FireEvent(ui::eWidgetEvent::LmbRelease));
    EXPECT_FALSE(t->FireEvent(ui::eWidgetEvent::TextEnter));
    // After teardown the builder is back in the state it had before CreatePanel, and adding a
    // widget gives null.
    EXPECT_EQ(keep.AddLabel("late", "", Vec2(0, 0), Vec2(-1, -1)), nullptr);
  }
  {
    ui::UICodePanel gone;
    gone.m_RemovePanelOnTeardown = true;
    gone.CreatePanel("gone", Vec2(0, 0), nullptr);
    gone.AddButton("b", "", Vec2(0, 0), Vec2(-1, -1), events.Handler());
  }  // the destructor tears it down
  EXPECT_EQ(Manager().FindPanel("gone"), nullptr);
  // None of the events fired after teardown reached the log.
  EXPECT_TRUE(events.lines.empty());

  // Deleted by someone else (every panel removed at shutdown, say): forgotten, not touched again.
  {
    ui::UICodePanel early;
    early.m_RemovePanelOnTeardown = true;
    early.CreatePanel("early", Vec2(0, 0), nullptr);
    early.AddButton("b", "", Vec2(0, 0), Vec2(-1, -1), events.Handler());
    // The panel is deleted while its builder still exists. The builder has to drop its pointers by
    // then, or its destructor, told to remove the panel, would touch freed memory.
    Manager().RemoveAllPanels();
    EXPECT_EQ(early.GetPanel(), nullptr);
    EXPECT_TRUE(early.GetBuiltWidgets().empty());
  }

  // Under a parent the panel is a plain child of it.
  std::unique_ptr<UIWidget> host(new UIWidget(nullptr, "host"));
  // Declared after the host, so it is destroyed first and its parent is still there at that point.
  ui::UICodePanel inner;
  UIWidget* child = inner.CreatePanel("inner", Vec2(0.1f, 0.1f), host.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(host->FindChild("inner"), child);
  ExpectNear(child->GetSize(), Vec2(1.0f, 1.0f));
  inner.DestroyPanel();
}

TEST_F(CodePanelTest, TheScrollPanelMovesItsRowsByButtonsAndSlider) {
  // The scroll panel uses this fixed name. The count of one panel below shows that the old one was
  // removed and not kept beside the new one.
  Manager().CreateEmptyPanel("CombatScroll");  // an old one is replaced
  RecordingScroll scroll(true);
  // The entries go in before BuildRows, which fills the rows with the first five of them.
  for (int i = 0; i < 12; ++i) scroll.m_Entries.push_back("e" + std::to_string(i));
  scroll.BuildRows(5);
  ASSERT_NE(scroll.GetPanel(), nullptr);
  EXPECT_EQ(Manager().GetPanels().size(), 1u);
  EXPECT_FALSE(scroll.GetPanel()->IsVisible()) << "built hidden";
  // Row names count from 1 with two digits, while the row list counts from 0.
  EXPECT_EQ(scroll.GetPanel()->FindChild("Option_05"), scroll.GetRows()[4].m_Widget);
  EXPECT_EQ(scroll.GetPanel()->FindChild("DOWN_TXT")->GetText(), "DOWN");
  EXPECT_EQ(scroll.GetRows()[0].m_Widget->GetFontName(), "gamefont");
  ExpectNear(scroll.GetRows()[0].m_Widget->GetSize(), Vec2(0.8f, 0.05f));
  ASSERT_NE(scroll.GetSlider(), nullptr);
  EXPECT_NEAR(scroll.GetSlider()->GetSize().y, 0.05f * 7, 1e-5f);
  EXPECT_EQ(scroll.Shown(), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"}));
  scroll.BuildRows(3);  // built once
  EXPECT_EQ(scroll.GetRows().size(), 5u);

  // Twelve entries in five rows leave 7 as the last possible first entry, so the eighth press
  // changes nothing.
  for (int i = 0; i < 8; ++i) scroll.Press("DOWN_TXT");
  EXPECT_EQ(scroll.GetFirst(), 7);
  EXPECT_EQ(scroll.Shown(), (std::vector<std::string>{"e7", "e8", "e9", "e10", "e11"}));
  EXPECT_NEAR(scroll.GetSlider()->GetValue(true), 1.0f, 1e-6f);
  scroll.Press("UP_TXT");
  EXPECT_EQ(scroll.Shown(), (std::vector<std::string>{"e6", "e7", "e8", "e9", "e10"}));
  // The slider's value is the first entry divided by the last possible one, here 6 of 7.
  EXPECT_NEAR(scroll.GetSlider()->GetValue(true), 6.0f / 7.0f, 1e-6f);

  scroll.GetSlider()->SetValue(0.5f);
  // The event is fired by hand after the value is set; its handler is what moves the rows.
  scroll.GetSlider()->FireEvent(ui::eWidgetEvent::SliderChange);
  EXPECT_EQ(scroll.GetFirst(), 3);  // 7 x 0.5, truncated

  // The panel was built hidden, so it has to be shown first for the last check to mean anything.
  scroll.GetPanel()->SetVisible(true);
  scroll.GetRows()[2].m_Widget->FireEvent(ui::eWidgetEvent::LmbRelease);
  // The selected row is counted on the panel and not in the entries: row 2 with the first entry at
  // 3 shows entry 5, "e5".
  EXPECT_EQ(scroll.GetSelectedRow(), 2);
  EXPECT_EQ(scroll.chosen, (std::vector<std::string>{"e5"}));
  EXPECT_FALSE(scroll.GetPanel()->IsVisible()) << "a chosen row hides the panel";
}

// The two cases are a list shorter than the rows, where entries minus rows is -2, and one that
// fills them exactly, where it is 0. Both have to keep the first entry at 0, and rows without an
// entry show an empty text.
TEST_F(CodePanelTest, AShortListLeavesRowsEmptyAndTheSliderAtTheTop) {
  struct Case {
    int entries;
    std::vector<std::string> shown;
  } cases[] = {{3, {"e0", "e1", "e2", "", ""}}, {5, {"e0", "e1", "e2", "e3", "e4"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    RecordingScroll scroll(true);
    for (int i = 0; i < c.entries; ++i) scroll.m_Entries.push_back("e" + std::to_string(i));
    scroll.BuildRows(5);
    scroll.Press("DOWN_TXT");
    scroll.Press("DOWN_TXT");
    EXPECT_EQ(scroll.GetFirst(), 0);
    EXPECT_EQ(scroll.Shown(), c.shown);
    EXPECT_EQ(scroll.GetSlider()->GetValue(true), 0.0f) << "nothing to scroll: the top, not a division by zero";
    // Even the slider's far end leaves the first entry at 0, because there is no range to multiply
    // it by.
    scroll.GetSlider()->SetValue(1.0f);
    scroll.GetSlider()->FireEvent(ui::eWidgetEvent::SliderChange);
    EXPECT_EQ(scroll.GetFirst(), 0);
  }
}

}  // namespace
