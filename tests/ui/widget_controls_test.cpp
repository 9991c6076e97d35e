// The standard controls from their layout tables: check boxes flipping on a
// release, progress bars of every type with their animation, sliders under
// the manager's capture with stops and the wheel, drop-down lists as the
// manager's popup; every kind's keys saved and loaded back, and tables of
// the wrong shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window/window.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widget.h"
#include "tests/platform/sdl_events.h"
#include "tests/ui/panel_test_support.h"
#include "tests/ui/window_pointer_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::UIWidget;

class ControlsTest : public paneltest::PanelTest {
 protected:
  template <typename T>
  T* Load(const std::string& table) {
    m_Widget = FromTable(table);
    EXPECT_NE(m_Widget, nullptr) << table;
    T* typed = dynamic_cast<T*>(m_Widget.get());
    EXPECT_NE(typed, nullptr) << table;
    if (typed) typed->m_Manager = &Manager();
    return typed;
  }
  // Saved, loaded back and saved again: the two texts must agree.
  void ExpectRoundTrip(UIWidget& w) {
    const std::string first = Saved(w);
    auto again = FromTable("{\n" + first + "}");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Saved(*again), first);
  }
  std::vector<NullDrawCall> Drawn(UIWidget& w) {
    graphics->m_Calls.clear();
    w.Render(false);
    return graphics->m_Calls;
  }
  // The control holds pictures of the resources, which the base empties.
  void TearDown() override {
    m_Widget.reset();
    PanelTest::TearDown();
  }
  std::unique_ptr<UIWidget> m_Widget;
};

// --- check boxes ---

TEST_F(ControlsTest, ACheckBoxFlipsOnAReleaseOverItUnlessAChildTakesIt) {
  Solid("on.png", 4, 4, 0xFF00FF00u);
  Solid("off.png", 4, 4, 0xFFFF0000u);
  auto* box = Load<ui::UICheckBox>(R"lua({ Type = "checkbox", Name = "box", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 },
      CheckedImg = "on.png", UncheckedImg = "off.png", Children = {
      { Name = "kid", Type = "checkbox", Pos = { 0.1, 0.1 }, Size = { 0.05, 0.05 } } } })lua");
  ASSERT_NE(box, nullptr);
  box->SetEventHandler(eWidgetEvent::LmbRelease, m_Log.Handler());
  EXPECT_FALSE(box->m_Checked);
  struct Case {
    Vec2 at;
    bool taken, checked;
  } cases[] = {
      {Vec2(0.28f, 0.28f), true, true},   // over the box
      {Vec2(0.28f, 0.28f), true, false},  // and back
      {Vec2(0.5f, 0.5f), false, false},   // outside
      {Vec2(0.22f, 0.22f), true, false},  // over a child that takes releases: no flip
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box->OnMouseRelease(c.at, false), c.taken) << c.at.x;
    EXPECT_EQ(box->m_Checked, c.checked) << c.at.x;
  }
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"box:lmb_release", "box:lmb_release"}));
  EXPECT_TRUE(static_cast<ui::UICheckBox*>(box->FindChild("kid"))->m_Checked);
  // A numbered pointer's release flips it too; an inactive box takes nothing.
  EXPECT_TRUE(box->OnButtonRelease(Vec2(0.28f, 0.28f), 3));
  EXPECT_TRUE(box->m_Checked);
  box->SetActive(false);
  EXPECT_FALSE(box->OnMouseRelease(Vec2(0.28f, 0.28f), false));
  EXPECT_TRUE(box->m_Checked);
}

TEST_F(ControlsTest, ACheckBoxDrawsOnlyThePictureOfItsState) {
  Solid("on.png", 4, 4, 0xFF00FF00u);
  Solid("off.png", 4, 4, 0xFFFF0000u);
  Solid("dis.png", 4, 4);
  auto* box = Load<ui::UICheckBox>(R"lua({ Type = "checkbox", Size = { 0.2, 0.2 }, MouseOff = "dis.png",
      CheckedImg = "on.png", UncheckedImg = "off.png", DisabledImg = "dis.png" })lua");
  ASSERT_NE(box, nullptr);
  struct Case {
    bool checked, active;
    int32_t slot;
  } cases[] = {{false, true, ui::UICheckBox::kUncheckedSlot}, {true, true, ui::UICheckBox::kCheckedSlot},
               {true, false, UIWidget::kDisabledSlot}};
  for (const Case& c : cases) {
    box->SetChecked(c.checked);
    box->SetActive(c.active);
    const auto calls = Drawn(*box);
    ASSERT_EQ(calls.size(), 1u) << c.slot;
    EXPECT_EQ(calls[0].m_Textures[0], box->m_StateImages[c.slot].GetImage()) << c.slot;
  }
}

TEST_F(ControlsTest, ACheckBoxKeepsItsKeysAndItsCopyItsState) {
  Solid("on.png", 4, 4);
  auto* box = Load<ui::UICheckBox>(R"lua({ Type = "checkbox", IsChecked = 1, CheckedImg = "on.png" })lua");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->m_Checked);
  ExpectRoundTrip(*box);
  std::unique_ptr<UIWidget> copy(box->CreateNew());
  auto* typed = dynamic_cast<ui::UICheckBox*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->m_Checked);
  // Kind keys of the wrong type take their defaults.
  auto* bad = Load<ui::UICheckBox>(R"lua({ Type = "checkbox", IsChecked = "yes", CheckedImg = 5 })lua");
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->m_Checked);
  EXPECT_FALSE(bad->m_StateImages[ui::UICheckBox::kCheckedSlot].HoldsImage());
  EXPECT_EQ(Drawn(*bad).size(), 0u);  // no pictures: nothing drawn, no crash
}

// --- progress bars ---

TEST_F(ControlsTest, AProgressBarMovesAtItsSpeedOrAtOnce) {
  struct Case {
    float speed;
    float afterOneSecond, afterTwoSeconds;
  } cases[] = {{0.5f, 0.5f, 1.0f}, {-1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    ui::UIProgress bar(nullptr, "bar");
    bar.m_Manager = &Manager();
    bar.m_Speed = c.speed;
    bar.SetProgress(1.5f, false);
    EXPECT_FLOAT_EQ(bar.m_Target, 1.0f);
    for (int i = 0; i < 10; ++i) bar.Tick(0.1f);
    EXPECT_NEAR(bar.GetProgress(), c.afterOneSecond, 1e-5f) << c.speed;
    for (int i = 0; i < 15; ++i) bar.Tick(0.1f);
    EXPECT_FLOAT_EQ(bar.GetProgress(), c.afterTwoSeconds) << c.speed;  // never past the target
  }
  ui::UIProgress bar(nullptr, "bar");
  bar.m_Speed = 0.5f;
  bar.SetProgress(-3.0f, true);
  EXPECT_FLOAT_EQ(bar.GetProgress(), 0.0f);
}

TEST_F(ControlsTest, ProgressTypeNamesAndTheKeysThatChooseThem) {
  struct Case {
    const char* keys;
    int32_t type;
    bool flipFade;
  } cases[] = {
      {"", ui::UIProgress::kVert, false},
      {"HorizProgress = 1", ui::UIProgress::kHorz, false},
      {"ProgressType = 'FADE_horz', Flipped = 1", ui::UIProgress::kFadeHorz, true},
      {"ProgressType = 'clock', Flipped = 1, FlipFade = 0", ui::UIProgress::kClock, false},
      {"ProgressType = 'vert', Flipped = 1, FlipFade = 1", ui::UIProgress::kVert, false},  // not a fade type
      {"ProgressType = 'sideways', HorizProgress = 0", ui::UIProgress::kHorz, false},
      {"ProgressType = 7", ui::UIProgress::kVert, false},  // the wrong type: as if absent
  };
  for (const Case& c : cases) {
    auto* bar = Load<ui::UIProgress>(std::string("{ Type = 'progress', ") + c.keys + " }");
    ASSERT_NE(bar, nullptr) << c.keys;
    EXPECT_EQ(bar->m_ProgressType, c.type) << c.keys;
    EXPECT_EQ(bar->m_FlipFade, c.flipFade) << c.keys;
    ExpectRoundTrip(*bar);
  }
  EXPECT_STREQ(ui::UIProgress::GetTypeName(4), "fade_vert");
  EXPECT_STREQ(ui::UIProgress::GetTypeName(9), "horz");
}

TEST_F(ControlsTest, ProgressKeysSurviveSaveAndLoad) {
  Solid("full.png", 4, 4);
  Solid("empty.png", 4, 4);
  auto* bar = Load<ui::UIProgress>(R"lua({ Type = "progress", ProgressFull = "full.png", ProgressEmpty = "empty.png",
      ProgressSpeed = 2, Progress = 0.75, ProgressType = "fade_vert", Flipped = 1, SlideFill = 1, FlipFade = 0,
      Color = { 1, 0, 0, 1 } })lua");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->HasImage(ui::UIProgress::kFullSlot));
  EXPECT_TRUE(bar->HasImage(ui::UIProgress::kEmptySlot));
  EXPECT_FLOAT_EQ(bar->m_Speed, 2.0f);
  EXPECT_FLOAT_EQ(bar->m_Target, 0.75f);
  EXPECT_TRUE(bar->m_Flipped && bar->m_SlideFill && !bar->m_FlipFade);
  EXPECT_EQ(bar->m_FullColor, 0xFFFF0000u);
  EXPECT_EQ(bar->m_EmptyColor, 0xFFFF0000u);
  ExpectRoundTrip(*bar);
  const std::string saved = Saved(*bar);
  EXPECT_LT(saved.find("ProgressEmpty"), saved.find("ProgressFull"));
  std::unique_ptr<UIWidget> copy(bar->CreateNew());
  const std::string copied = Saved(*copy);
  EXPECT_EQ(copied.substr(copied.find("Color")), saved.substr(saved.find("Color")));
  bar->SetColorF(0.0f, 0.0f, 1.0f, 0.5f);
  EXPECT_EQ(bar->m_FullColor, 0x7F0000FFu);
  EXPECT_EQ(bar->m_EmptyColor, 0x7F0000FFu);
}

// The corners of a draw's quad in pixels of the 1000 x 500 screen (vertices
// sit half a pixel up and left, on the texel centres).
struct Box {
  float x0, y0, x1, y1;
};
Box BoxOf(const NullDrawCall& call) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vertex2D& v : call.m_Vertices2D) {
    b.x0 = std::min(b.x0, v.x + 0.5f), b.y0 = std::min(b.y0, v.y + 0.5f);
    b.x1 = std::max(b.x1, v.x + 0.5f), b.y1 = std::max(b.y1, v.y + 0.5f);
  }
  return b;
}

TEST_F(ControlsTest, ProgressFillsOfEveryType) {
  Solid("full.png", 4, 4);
  Solid("empty.png", 4, 4);
  // A bar of 200 x 100 pixels at (100, 50).
  struct Case {
    const char* keys;
    Box full;
    uint32_t alpha;
  } cases[] = {
      {"ProgressType = 'horz', Progress = 0.25", {100, 50, 150, 150}, 0xFF},
      {"ProgressType = 'horz', Progress = 0.25, Flipped = 1", {100, 50, 250, 150}, 0xFF},
      {"ProgressType = 'vert', Progress = 0.25", {100, 75, 300, 150}, 0xFF},
      {"ProgressType = 'vert', Progress = 0.25, Flipped = 1", {100, 125, 300, 150}, 0xFF},
      {"ProgressType = 'fade', Progress = 0.5", {100, 50, 300, 150}, 127},
      {"ProgressType = 'fade_horz', Progress = 0.5", {100, 50, 200, 150}, 127},
      {"ProgressType = 'fade_vert', Progress = 0.5, FlipFade = 1", {100, 100, 300, 150}, 127},
      {"ProgressType = 'horz', Progress = 1", {100, 50, 300, 150}, 0xFF},
  };
  for (const Case& c : cases) {
    auto* bar = Load<ui::UIProgress>(std::string("{ Type = 'progress', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, "
                                                 "ProgressFull = 'full.png', ProgressEmpty = 'empty.png', ") +
                                     c.keys + " }");
    ASSERT_NE(bar, nullptr);
    const auto calls = Drawn(*bar);
    ASSERT_EQ(calls.size(), 2u) << c.keys;
    EXPECT_EQ(calls[0].m_Textures[0], bar->m_StateImages[ui::UIProgress::kEmptySlot].GetImage());
    const Box empty = BoxOf(calls[0]), full = BoxOf(calls[1]);
    EXPECT_NEAR(empty.x0, 100, 0.01) << c.keys;
    EXPECT_NEAR(empty.y1, 150, 0.01) << c.keys;
    EXPECT_NEAR(full.x0, c.full.x0, 0.01) << c.keys;
    EXPECT_NEAR(full.y0, c.full.y0, 0.01) << c.keys;
    EXPECT_NEAR(full.x1, c.full.x1, 0.01) << c.keys;
    EXPECT_NEAR(full.y1, c.full.y1, 0.01) << c.keys;
    EXPECT_EQ(calls[1].m_Vertices2D[0].colour >> 24, c.alpha) << c.keys;
  }
}

TEST_F(ControlsTest, ProgressSlidesClocksAndEmptyCases) {
  Solid("full.png", 4, 4);
  Solid("empty.png", 4, 4);
  const std::string base =
      "{ Type = 'progress', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, ProgressFull = 'full.png', "
      "ProgressEmpty = 'empty.png', ";
  // Slide fill: the picture's right part shows in the fill.
  auto* slide = Load<ui::UIProgress>(base + "ProgressType = 'horz', Progress = 0.25, SlideFill = 1 }");
  auto calls = Drawn(*slide);
  ASSERT_EQ(calls.size(), 2u);
  float leftU = 1.0f;
  for (const Vertex2D& v : calls[1].m_Vertices2D) leftU = std::min(leftU, v.u);
  EXPECT_NEAR(leftU, 0.75f, 1e-4f);
  EXPECT_NEAR(BoxOf(calls[1]).x1, 150, 0.01);
  // Nothing to fill: only the empty picture.
  for (const char* keys : {"ProgressType = 'horz', Progress = 0 }", "ProgressType = 'clock', Progress = 0 }"}) {
    auto* none = Load<ui::UIProgress>(base + keys);
    EXPECT_EQ(Drawn(*none).size(), 1u) << keys;
  }
  // A quarter clock: a fan about the centre, indexed.
  auto* clock = Load<ui::UIProgress>(base + "ProgressType = 'clock', Progress = 0.25 }");
  calls = Drawn(*clock);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].m_Call, eNullDraw::IndexVertex2D);
  EXPECT_EQ(calls[1].m_VertexCount, 11u);  // centre and ten rim points for 90 degrees
  EXPECT_NEAR(calls[1].m_Vertices2D[0].x, 200, 0.01);
  EXPECT_NEAR(calls[1].m_Vertices2D[0].u, 0.5, 0.01);
  // No pictures at all: nothing drawn, no crash.
  auto* bare = Load<ui::UIProgress>("{ Type = 'progress', ProgressFull = 'missing.png', Progress = 0.5 }");
  EXPECT_EQ(Drawn(*bare).size(), 0u);
}

// --- sliders ---

TEST_F(ControlsTest, SliderStopsAndTheValuesTheyReport) {
  struct Case {
    int32_t steps;
    float value, stepped;
  } cases[] = {{5, 0.6f, 0.5f}, {1, 0.2f, 0.5f}, {0, 0.6f, 0.6f}, {3, 0.76f, 1.0f}, {3, 0.25f, 0.5f}};
  for (const Case& c : cases) {
    ui::UISlider s(nullptr, "s");
    s.m_StepCount = c.steps;
    s.SetValue(c.value);
    EXPECT_FLOAT_EQ(s.GetValue(false), c.stepped) << c.steps << " " << c.value;
    EXPECT_FLOAT_EQ(s.GetValue(true), c.value);
  }
  auto* s = Load<ui::UISlider>("{ Type = 'slider', SliderStepC = 5 }");
  s->SetValue(0.6f);
  EXPECT_NE(Saved(*s).find("SliderValue = 0.500000,"), std::string::npos) << Saved(*s);
  auto* loaded = Load<ui::UISlider>("{ Type = 'slider', SliderStepC = 3, SliderValue = 0.4 }");
  EXPECT_FLOAT_EQ(loaded->GetValue(true), 0.5f);
}

TEST_F(ControlsTest, SliderKeysSurviveSaveAndLoadAndTheKnobIsFitted) {
  Solid("knob.png", 20, 40);  // 0.02 x 0.08 of the 1000 x 500 screen
  auto* s = Load<ui::UIVerSlider>(R"lua({ Type = "verslider", Size = { 0.04, 0.5 }, SliderIcon = "knob.png",
      FollowWhileDown = 0, UseMouseWheel = 0, MouseWheelSpeed = 0.2, EnableInput = 0, SliderValue = 0.3,
      SliderStepC = 4, HideDisabled = 1, FitButton = 1 })lua");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsVertical());
  EXPECT_FALSE(s->m_FollowWhileDown || s->m_UseMouseWheel || s->m_EnableInput);
  EXPECT_FLOAT_EQ(s->m_MouseWheelSpeed, 0.2f);
  EXPECT_EQ(s->m_StepCount, 4);
  EXPECT_FLOAT_EQ(s->GetValue(true), 1.0f / 3.0f);
  EXPECT_TRUE(s->m_HideDisabled && s->m_FitButton);
  // Fitted across the track: the width becomes the slider's, the height scales with it.
  EXPECT_FLOAT_EQ(s->m_KnobSize.x, 0.04f);
  EXPECT_FLOAT_EQ(s->m_KnobSize.y, 0.16f);
  ExpectRoundTrip(*s);
  std::unique_ptr<UIWidget> copy(s->CreateNew());
  auto* typed = dynamic_cast<ui::UIVerSlider*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->m_StepCount, 4);
  EXPECT_TRUE(typed->m_FollowWhileDown && typed->m_UseMouseWheel);  // these take their defaults in a copy
  // Wrong types and a missing knob: defaults, nothing drawn for the knob.
  auto* bad = Load<ui::UISlider>(R"lua({ Type = "slider", SliderIcon = "none.png", SliderStepC = "many",
      SliderValue = {}, UseMouseWheel = "no" })lua");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->m_StepCount, 0);
  EXPECT_FLOAT_EQ(bad->GetValue(true), 0.0f);
  EXPECT_TRUE(bad->m_UseMouseWheel);
  EXPECT_EQ(Drawn(*bad).size(), 0u);
}

TEST_F(ControlsTest, TheWheelMovesASliderAndStillFiresAtTheEnd) {
  auto* s = Load<ui::UISlider>("{ Type = 'slider', Pos = { 0.1, 0.1 }, Size = { 0.5, 0.1 }, SliderValue = 1 }");
  ASSERT_NE(s, nullptr);
  s->SetEventHandler(eWidgetEvent::SliderChange, m_Log.Handler());
  s->OnMouseWheel(1, Vec2(0.3f, 0.15f));
  EXPECT_FLOAT_EQ(s->GetValue(true), 1.0f);
  s->OnMouseWheel(-2, Vec2(0.3f, 0.15f));
  EXPECT_FLOAT_EQ(s->GetValue(true), 0.9f);
  s->OnMouseWheel(-2, Vec2(0.9f, 0.9f));  // missed
  EXPECT_FLOAT_EQ(s->GetValue(true), 0.9f);
  EXPECT_EQ(m_Log.lines.size(), 2u);
}

// --- drop-down lists ---

TEST_F(ControlsTest, ADropDownOpensAsThePopupAndChoosingFiresSelected) {
  Solid("button.png", 4, 4);
  Solid("list.png", 4, 4);
  auto* d = Load<ui::UIDropDown>(R"lua({ Type = "dropdown", Name = "drop", Pos = { 0.1, 0.9 }, Size = { 0.3, 0.05 },
      Options = { "low", 7, "medium", "high", "ultra" }, DropButton = "button.png", DropBG = "list.png",
      Text = "ignored", Localize = 0 })lua");
  ASSERT_NE(d, nullptr);
  d->SetEventHandler(eWidgetEvent::Selected, m_Log.Handler());
  ASSERT_EQ(d->GetItemCount(), 4);  // the number is skipped
  EXPECT_EQ(d->m_SelectedIndex, 0);
  EXPECT_EQ(d->GetText(), "low");
  // The button: a square of the widget's height at its right end.
  EXPECT_FLOAT_EQ(d->m_ButtonSize.x, 0.05f);
  EXPECT_FLOAT_EQ(d->m_ButtonPos.x, 0.35f);
  // A release off the button does nothing; on it the list opens, pushed up.
  EXPECT_FALSE(d->OnMouseRelease(Vec2(0.2f, 0.92f), false));
  EXPECT_FALSE(d->m_Open);
  EXPECT_TRUE(d->OnMouseRelease(Vec2(0.37f, 0.92f), false));
  EXPECT_TRUE(d->m_Open);
  EXPECT_EQ(Manager().m_PopupWidget, d);
  EXPECT_NEAR(d->m_ListOffset.y, 0.15f, 1e-5f);
  EXPECT_NEAR(d->m_ListOffset.x, 0.0f, 1e-6f);
  // The third entry sits at 0.9 + 0.05 * 3 - 0.15.
  EXPECT_TRUE(d->OnMouseRelease(Vec2(0.2f, 0.92f), false));
  EXPECT_FALSE(d->m_Open);
  EXPECT_EQ(d->m_SelectedIndex, 2);
  EXPECT_EQ(d->GetText(), "high");
  EXPECT_EQ(Manager().m_PopupWidget, nullptr);
  // The same entry again fires again.
  d->OnMouseRelease(Vec2(0.37f, 0.92f), false);
  d->OnMouseRelease(Vec2(0.2f, 0.92f), false);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"drop:selected", "drop:selected"}));
  // By text: an exact match selects without firing, anything else changes nothing.
  d->SelectByText(std::string("ultra"));
  EXPECT_EQ(d->m_SelectedIndex, 3);
  d->SelectByText(std::string("Ultra"));
  EXPECT_EQ(d->m_SelectedIndex, 3);
  EXPECT_EQ(m_Log.lines.size(), 2u);
}

TEST_F(ControlsTest, DropDownOffsetsHitAreasAndDrawing) {
  Solid("button.png", 4, 4);
  Solid("list.png", 4, 4);
  // Near the top the list is not pushed above the screen.
  auto* top = Load<ui::UIDropDown>(R"lua({ Type = "dropdown", Pos = { 0.1, 0.02 }, Size = { 0.3, 0.2 },
      Options = { "a", "b", "c", "d", "e" }, DropButton = "button.png", DropBG = "list.png" })lua");
  ASSERT_NE(top, nullptr);
  top->OnMouseRelease(Vec2(0.35f, 0.1f), false);
  ASSERT_TRUE(top->m_Open);
  EXPECT_FLOAT_EQ(top->m_ListOffset.y, 0.02f);
  EXPECT_TRUE(top->HitTest(Vec2(0.2f, 1.0f)));  // six rows of 0.2 from 0
  const auto calls = Drawn(*top);
  const Image* background = top->m_StateImages[ui::UIDropDown::kListSlot].GetImage();
  const auto drawn = std::find_if(calls.begin(), calls.end(), [&](const NullDrawCall& c) { return c.m_Textures[0] == background; });
  ASSERT_NE(drawn, calls.end());
  const Box list = BoxOf(*drawn);
  EXPECT_NEAR(list.y0, (0.22f - 0.02f) * 500, 0.01);
  EXPECT_NEAR(list.y1, (0.22f - 0.02f + 1.0f) * 500, 0.01);
  // An empty list opens and closes, draws no list and is one row high.
  auto* empty = Load<ui::UIDropDown>(R"lua({ Type = "dropdown", Pos = { 0.1, 0.1 }, Size = { 0.3, 0.1 },
      Options = "none", DropButton = "missing.png" })lua");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetItemCount(), 0);
  EXPECT_EQ(empty->m_SelectedIndex, -1);
  EXPECT_TRUE(empty->OnMouseRelease(Vec2(0.2f, 0.15f), false));  // no button picture: the whole widget
  EXPECT_TRUE(empty->m_Open);
  EXPECT_FALSE(empty->HitTest(Vec2(0.2f, 0.25f)));
  EXPECT_EQ(Drawn(*empty).size(), 0u);  // no pictures, no text, no list
  EXPECT_TRUE(empty->OnMouseRelease(Vec2(0.2f, 0.15f), false));
  EXPECT_FALSE(empty->m_Open);
  // Closing by the button clears it as the popup, so presses elsewhere reach the panels again.
  EXPECT_EQ(Manager().m_PopupWidget, nullptr);
}

TEST_F(ControlsTest, DropDownKeysSurviveSaveAndLoad) {
  Solid("button.png", 4, 4);
  auto* d = Load<ui::UIDropDown>(R"lua({ Type = "dropdown", Size = { 0.3, 0.1 }, Options = { "one", "two \"2\"" },
      CoversCompletely = 1, LinkedSize = 0, UseOrigText = 1, DropButton = "button.png" })lua");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->m_CoversCompletely && !d->m_LinkedSize && d->m_UseSourceText);
  EXPECT_EQ(d->GetText(), "one");  // set before the flags were read
  EXPECT_FLOAT_EQ(d->m_ButtonSize.x, 0.004f);  // the picture's own size
  ExpectRoundTrip(*d);
  std::unique_ptr<UIWidget> copy(d->CreateNew());
  auto* typed = dynamic_cast<ui::UIDropDown*>(copy.get());
  ASSERT_NE(typed, nullptr);
  ASSERT_EQ(typed->GetItemCount(), 2);
  EXPECT_EQ(typed->GetItem(1).GetSourceText(), u"two \"2\"");
  // Covering completely, a release anywhere on the closed widget opens it.
  d->m_Manager = &Manager();
  EXPECT_TRUE(d->OnMouseRelease(Vec2(0.05f, 0.05f), false));
  EXPECT_TRUE(d->m_Open);
}

// --- through the window layer and the manager ---

class ControlsPointerTest : public ControlsTest {
 protected:
  static constexpr int32_t kW = 400, kH = 200;
  void SetUp() override {
    ControlsTest::SetUp();
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 controls test", 0, 0, kW, kH, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    m_Window.Destroy();
    ControlsTest::TearDown();
  }
  void At(int32_t x, int32_t y) {
    testutil::PushMotion(x, y);
    Pump();
  }
  void Button(bool down) {
    testutil::PushButton(SDL_BUTTON_LEFT, down);
    Pump();
  }
  void Pump() { widgettest::PumpPointer(m_Window, kW, kH); }
  UIWidget* Panel(const std::string& body) {
    File("ui/controls.ui", "Panel = { Name = 'controls', Size = { 1, 1 }, Children = {" + body + "} }");
    return Manager().AddPanel("ui/controls.ui");
  }
  platform::Window m_Window;
};

TEST_F(ControlsPointerTest, ASliderHoldsTheCaptureWhileDraggedAndTakesTheReleasePoint) {
  UIWidget* panel = Panel(R"lua({ Type = "slider", Name = "s", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.1 },
      SliderStepC = 5 }, { Name = "other", Pos = { 0.0, 0.8 }, Size = { 1, 0.2 }, lmb_release = "Mark('other')" })lua");
  ASSERT_NE(panel, nullptr);
  auto* s = dynamic_cast<ui::UISlider*>(panel->FindChild("s"));
  ASSERT_NE(s, nullptr);
  s->SetEventHandler(eWidgetEvent::SliderChange, m_Log.Handler());
  At(150, 60);  // 0.375 across: a quarter along the track
  Button(true);
  EXPECT_EQ(Manager().GetCapturedWidget(), s);
  EXPECT_TRUE(s->m_Dragging);
  // Held and moved off the slider, the knob keeps following at the next tick.
  At(390, 180);
  s->Tick(0.02f);
  EXPECT_FLOAT_EQ(s->GetValue(true), 1.0f);
  // Released far left over another widget: the slider takes it, at the start of its track.
  At(60, 180);
  Button(false);
  EXPECT_EQ(Manager().GetCapturedWidget(), nullptr);
  EXPECT_FALSE(s->m_Dragging);
  EXPECT_FLOAT_EQ(s->GetValue(true), 0.0f);
  EXPECT_EQ(Marks(), "");
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"s:slider_change", "s:slider_change"}));
  // Pressed at 0.6 of the track: stepped to 0.5, exactly 0.6.
  At(220, 60);
  Button(true);
  Button(false);
  EXPECT_FLOAT_EQ(s->GetValue(false), 0.5f);
  EXPECT_NEAR(s->GetValue(true), 0.6f, 1e-5f);
}

TEST_F(ControlsPointerTest, ASliderThatIgnoresReleasesEndsTheDragWhereTheLastHeldFrameLeftIt) {
  UIWidget* panel = Panel(R"lua({ Type = "slider", Name = "s", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.1 } })lua");
  ASSERT_NE(panel, nullptr);
  auto* s = dynamic_cast<ui::UISlider*>(panel->FindChild("s"));
  ASSERT_NE(s, nullptr);
  s->m_IgnoreRelease = true;
  s->SetEventHandler(eWidgetEvent::SliderChange, m_Log.Handler());
  s->SetEventHandler(eWidgetEvent::LmbRelease, m_Log.Handler());
  At(150, 60);
  Button(true);
  EXPECT_TRUE(s->m_Dragging);
  // One held frame at the middle of the track, as the manager delivers it.
  s->OnMouseDown(Vec2(0.5f, 0.3f), 0);
  EXPECT_FLOAT_EQ(s->GetValue(true), 0.5f);
  // Let go far right: the release point is not taken and no release event fires.
  At(290, 60);
  Button(false);
  EXPECT_EQ(Manager().GetCapturedWidget(), nullptr);
  EXPECT_FALSE(s->m_Dragging);
  EXPECT_FLOAT_EQ(s->GetValue(true), 0.5f);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"s:slider_change"}));
}

TEST_F(ControlsPointerTest, APressOutsideAnOpenDropDownOnlyClosesIt) {
  Solid("button.png", 4, 4);
  UIWidget* panel = Panel(R"lua({ Type = "dropdown", Name = "d", Pos = { 0.1, 0.1 }, Size = { 0.4, 0.1 },
      Options = { "a", "b" }, DropButton = "button.png" },
      { Name = "behind", Pos = { 0.6, 0.6 }, Size = { 0.3, 0.3 }, lmb_click = "Mark('behind')" })lua");
  ASSERT_NE(panel, nullptr);
  auto* d = dynamic_cast<ui::UIDropDown*>(panel->FindChild("d"));
  ASSERT_NE(d, nullptr);
  At(190, 30);  // on the button
  Button(true);
  Button(false);
  ASSERT_TRUE(d->m_Open);
  At(300, 150);
  Button(true);
  Button(false);
  EXPECT_FALSE(d->m_Open);
  EXPECT_EQ(Manager().m_PopupWidget, nullptr);
  EXPECT_EQ(Marks(), "");
  // Closed, the same press reaches the widget behind.
  Button(true);
  Button(false);
  EXPECT_EQ(Marks(), "behind;");
}

}  // namespace
