// The selection lists on the sample layouts, and the spline and colour-picker
// brushes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/editor/color_picker_brush.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/editor/spline_brush.h"
#include "engine/input/key_codes.h"
#include "engine/input/mouse.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_slider.h"
#include "tests/editor/editor_test_support.h"

namespace {

using editortest::EditorTest;
using editortest::TestBrush;
using math::Vec2;

// Gives the lists the sample's real layouts, so that rows, cells, arrows and slider are found by
// the names used there.
class EditorListTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (const char* name : {"editor_selection.ui", "editor_panel.ui"}) {
      // A file that cannot be opened raises no error here: the copy is simply empty, and the
      // failure shows later in the checks on the panel.
      std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/framework/" + name);
      std::stringstream text;
      text << in.rdbuf();
      File(std::string("framework/") + name, text.str());
    }
  }
  // A press and a release at the widget's centre, routed as the pointer would be.
  static void Click(ui::UIWidget* widget) {
    // This returns from Click alone; the calling test carries on after the failure.
    ASSERT_NE(widget, nullptr);
    const Vec2 centre = widget->GetPos(true, true) + widget->GetSize() * 0.5f;
    Manager().MouseButtonPressed(centre, 0);
    Manager().MouseButtonReleased(centre, 0);
  }
  // The editor owns the brush. The pointer is good until the brush ends or is replaced, which may
  // happen in a Tick.
  TestBrush* PaintBrush(editor::EditorMain& e) {
    e.RegisterBrush("Paint", 'B', &editortest::MakeTestBrush);
    e.OnKeyDown('B');
    return static_cast<TestBrush*>(e.GetBrush());
  }
  // The number in a name is its index, so a row's text tells directly which entry it shows.
  static std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("entry" + std::to_string(i));
    return names;
  }
};

TEST_F(EditorListTest, FiveEntriesFillRowsOneToFiveAndTheSixthRowClosesTheList) {
  editor::EditorMain& e = Open();
  TestBrush* brush = PaintBrush(e);
  editor::TextSelect* list = e.OpenTextSelection(brush, "Sprites");
  ASSERT_NE(list->GetPanel(), nullptr);
  EXPECT_EQ(list->GetPanel()->GetSourceText(), "Sprites");
  list->SetEntries({"a", "b", "c", "d", "e"}, false);
  // Rows past the last entry must exist and be blank, so a to e are followed by empty strings.
  for (int i = 0; i < editor::TextSelect::kRows; ++i) {
    ASSERT_NE(list->GetRow(i), nullptr) << "Entry" << i + 1;
    EXPECT_EQ(list->GetRow(i)->GetText(), i < 5 ? std::string(1, char('a' + i)) : std::string()) << i;
  }

  Click(list->GetRow(1));
  EXPECT_EQ(brush->selected, (std::vector<std::string>{"b"}));
  // The choice is handed over during the click, but the list is let go in the tick, so the click
  // handler does not lose its own list midway.
  e.Tick(0.016f);
  EXPECT_EQ(e.GetSelection(), nullptr) << "a choice closes the list";
  EXPECT_EQ(e.GetBrush(), brush);

  // The earlier list went with the tick, so the pointer has to be taken afresh.
  list = e.OpenTextSelection(brush, "Again");
  list->SetEntries({"a", "b", "c", "d", "e"}, false);
  // Rows count from zero: index 5 is the sixth row, the first one past the five entries.
  Click(list->GetRow(5));
  EXPECT_FALSE(list->IsPanelVisible());
  // Unlike a choice, a click on an empty row also marks the brush as done.
  EXPECT_TRUE(brush->m_Done);
  // The empty row chose nothing; the brush goes at the next tick.
  EXPECT_EQ(brush->selected.size(), 1u);
  e.Tick(0.016f);
  EXPECT_EQ(e.GetSelection(), nullptr);
  EXPECT_EQ(e.GetBrush(), nullptr) << "the brush ended with it";
}

TEST_F(EditorListTest, ARowShowsANameThatIsAlsoATextKeyAsItIs) {
  // The string table is shared by the whole process, so it is emptied before and after to keep
  // this entry out of other tests.
  lang::StrMan& strings = lang::StrMan::Instance();
  strings.Reset();
  // The key equals the second entry's name. Looked up as text, that row would read "Alpha figure"
  // instead.
  strings.Add("alpha_biped", new lang::StrEntry{u"Alpha figure", "alpha_biped"});
  editor::EditorMain& e = Open();
  editor::TextSelect* list = e.OpenTextSelection(PaintBrush(e), "Objects");
  list->SetEntries({"biped", "alpha_biped"}, false);
  EXPECT_EQ(list->GetRow(1)->GetText(), "alpha_biped");
  strings.Reset();
}

TEST_F(EditorListTest, ATextListScrollsWithinItsEntriesByArrowsAndSlider) {
  editor::EditorMain& e = Open();
  TestBrush* brush = PaintBrush(e);
  editor::TextSelect* list = e.OpenTextSelection(brush, "Names");
  list->SetEntries(Names(30), false);
  // More steps than there is room for: 30 entries less 19 rows leave 11 as the last offset, where
  // row 0 shows entry11 and row 18 shows entry29.
  for (int i = 0; i < 15; ++i) list->Scroll(1);
  EXPECT_EQ(list->GetScroll(), 11);
  EXPECT_EQ(list->GetRow(0)->GetText(), "entry11");
  EXPECT_EQ(list->GetRow(18)->GetText(), "entry29");
  Click(list->GetPanel()->FindChild("ArrowUp"));
  EXPECT_EQ(list->GetScroll(), 10);
  for (int i = 0; i < 20; ++i) list->Scroll(-1);
  EXPECT_EQ(list->GetScroll(), 0);

  auto* slider = dynamic_cast<ui::UISliderBase*>(list->GetPanel()->FindSlider("Slider"));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(0.5f);
  // The slider is moved by value and not by the pointer, so the change event is fired by hand for
  // the list to follow.
  slider->FireEvent(ui::eWidgetEvent::SliderChange);
  EXPECT_EQ(list->GetScroll(), 5) << "trunc(0.5 x 11)";

  list->SetEntries(Names(10), false);
  // Put back by hand, so the check rests on Scroll alone and not on what SetEntries does with the
  // old offset of 5.
  list->m_Scroll = 0;
  for (int i = 0; i < 5; ++i) list->Scroll(1);
  EXPECT_EQ(list->GetScroll(), 0) << "ten entries never scroll";
}

TEST_F(EditorListTest, SortingIgnoresCase) {
  editor::EditorMain& e = Open();
  editor::TextSelect* list = e.OpenTextSelection(PaintBrush(e), "Sorted");
  list->SetEntries({"b", "A", "c"}, true);
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"A", "b", "c"}));
  // With the flag false the order given is kept, which callers rely on when the order itself has a
  // meaning.
  list->SetEntries({"b", "A", "c"}, false);
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"b", "A", "c"}));
}

TEST_F(EditorListTest, ASpriteListScrollsBySixAndStopsThirtySixFromTheEnd) {
  editor::EditorMain& e = Open();
  editor::UISpriteSet* list = e.OpenSpriteSelection(PaintBrush(e), "Sprites");
  ASSERT_NE(list->GetPanel(), nullptr);
  for (int i = 0; i < editor::UISpriteSet::kCells; ++i) {
    ASSERT_NE(list->GetCell(i).m_Picture, nullptr) << i;
    ASSERT_NE(list->GetCell(i).m_Caption, nullptr) << i;
  }
  // The entries stay in the order given, so the cell at index i shows the entry at the scroll
  // offset plus i.
  list->SetEntries(Names(50), true);
  std::vector<int> offsets;
  for (int i = 0; i < 4; ++i) {
    list->Scroll(1);
    offsets.push_back(list->GetScroll());
  }
  // 50 entries less 36 cells leave 14 as the last offset. The third step would reach 18 and is cut
  // to 14; a step back then gives 8, not a multiple of six.
  EXPECT_EQ(offsets, (std::vector<int>{6, 12, 14, 14}));
  EXPECT_EQ(list->GetCell(0).m_Caption->GetText(), "entry14");
  list->Scroll(-1);
  EXPECT_EQ(list->GetScroll(), 8);
  // Fewer entries than cells: 30 - 36 is negative, and the limit must come out as 0. Cells from
  // index 30 on are blank.
  list->SetEntries(Names(30), true);
  list->m_Scroll = 0;
  list->Scroll(1);
  EXPECT_EQ(list->GetScroll(), 0);
  EXPECT_EQ(list->GetCell(29).m_Caption->GetText(), "entry29");
  EXPECT_EQ(list->GetCell(30).m_Caption->GetText(), "");
}

TEST_F(EditorListTest, ASpritePictureKeepsItsProportionsInItsCellAndAClickHandsItsNameOver) {
  Solid("square.png", 40, 40);
  ui::SpriteInstance* sprite =
      Set().CreateSprite("square", "square.png", 1, 0, false, false, 0, 0, false, -1, false, false, 1, 1, false);
  ASSERT_NE(sprite, nullptr);
  editor::EditorMain& e = Open();
  TestBrush* brush = PaintBrush(e);
  editor::UISpriteSet* list = e.OpenSpriteSelection(brush, "Sprites");
  list->SetEntries({"square"}, true);
  const Vec2 cell = list->m_CellSize;
  const Vec2 size = list->GetCell(0).m_Picture->GetSize();
  // A square picture stays square on the wide screen: half the cell's width in screen units.
  EXPECT_NEAR(size.x, cell.x / 2.0f, 1e-5f);
  // The screen is 1000 x 500, so a cell of 0.1 by 0.1 would be 100 x 50 pixels. The square picture
  // is then limited by the height to 50 x 50 pixels, which is 0.05 by 0.1 in screen units.
  EXPECT_NEAR(size.y, cell.y, 1e-5f);
  Click(list->GetCell(0).m_Picture);
  EXPECT_EQ(brush->selected, (std::vector<std::string>{"square"}));
  e.Tick(0.016f);
  EXPECT_EQ(e.GetSelection(), nullptr);
}

// Records the number of points of each spline handed over. Keeping the count and not the pointer
// means nothing here depends on how long the spline lives.
struct SplineEditor : editor::EditorMain {
  explicit SplineEditor(editor::GameBase* game) : EditorMain(game) {
    RegisterBrush("Spline", 'S', [](editor::EditorMain* e) -> editor::EditorBrush* { return new editor::SplineBrush(e); });
  }
  void AddSpline(math::SplineCache2D* spline) override { handed.push_back(spline->GetPointCount()); }
  std::vector<int32_t> handed;
};

TEST_F(EditorListTest, ASplineOfOnePointHandsNothingOverAndTheFiftyFirstPointIsRefused) {
  SplineEditor& e = Open<SplineEditor>();
  e.OnKeyDown('S');
  e.OnMouseMove(Vec2(), Vec2(0.1f, 0.1f));
  e.Render(Vec2(), 1.0f);
  auto* brush = static_cast<editor::SplineBrush*>(e.GetBrush());
  EXPECT_EQ(brush->m_Spline.GetPointCount(), 1) << "the first point follows the pointer";
  // Space ends the brush. A single point makes no curve, so AddSpline must not be called.
  e.OnKeyDown(input::kKeySpace);
  EXPECT_TRUE(e.handed.empty());

  // The first brush has ended, so this makes a new one with an empty spline; the pointer is
  // fetched again after the loop for the same reason.
  e.OnKeyDown('S');
  for (int i = 0; i < 60; ++i) {
    // Points lie 0.05 apart, so the one at index 10 is at 0.5, the spot clicked further down. The
    // last ten of the 60 clicks must add nothing.
    const Vec2 p(0.05f * float(i), 0.1f);
    e.OnMouseMove(Vec2(), p);
    e.Render(Vec2(), 1.0f);
    e.OnMouseRelease(0, p);
  }
  brush = static_cast<editor::SplineBrush*>(e.GetBrush());
  EXPECT_EQ(brush->m_Spline.GetPointCount(), 50);
  // An inner point is picked up by a click and deleted by a right click.
  e.OnMouseMove(Vec2(), Vec2(0.5f, 0.1f));
  e.OnMouseRelease(0, Vec2(0.5f, 0.1f));
  EXPECT_EQ(brush->m_Grabbed, 10);
  EXPECT_TRUE(brush->OnRightClick(Vec2(0.5f, 0.1f)));
  EXPECT_EQ(brush->m_Spline.GetPointCount(), 49);
  e.OnKeyDown(input::kKeySpace);
  // One entry in all: the one-point spline left none, and this one has 50 points less the deleted
  // one.
  EXPECT_EQ(e.handed, (std::vector<int32_t>{49}));
}

TEST_F(EditorListTest, PureRedIsHueZeroFullSaturationHalfDarkAndBack) {
  editor::EditorMain& e = Open();
  editor::ColorPickerBrush picker(&e);
  picker.m_Red = 1.0f, picker.m_Green = 0.0f, picker.m_Blue = 0.0f, picker.m_Alpha = 0.25f;
  picker.SetFromRGB();
  EXPECT_FLOAT_EQ(picker.m_Hue, 0.0f);
  EXPECT_FLOAT_EQ(picker.m_Saturation, 1.0f);
  // Darkness is one minus the lightness, and lightness is the mean of the largest and smallest
  // channel: for red (1 + 0) / 2 = 0.5, for the grey below 1 - 0.3 = 0.7.
  EXPECT_FLOAT_EQ(picker.m_Darkness, 0.5f);
  EXPECT_FLOAT_EQ(picker.m_AlphaPos, 0.25f);
  // The way back, from hue, saturation and darkness to the channels; the rounding on the way is
  // why the checks allow a small error.
  picker.UpdateRGB();
  EXPECT_NEAR(picker.m_Red, 1.0f, 1e-4f);
  EXPECT_NEAR(picker.m_Green, 0.0f, 1e-4f);
  EXPECT_NEAR(picker.m_Blue, 0.0f, 1e-4f);
  // A grey has no hue or saturation.
  picker.m_Red = picker.m_Green = picker.m_Blue = 0.3f;
  picker.SetFromRGB();
  EXPECT_FLOAT_EQ(picker.m_Saturation, 0.0f);
  EXPECT_FLOAT_EQ(picker.m_Darkness, 0.7f);
}

// Keeps one value per call, so the sizes of the two lists tell how often a colour was changed and
// how often it was finally chosen.
struct RecordingPicker : editor::ColorPickerBrush {
  using ColorPickerBrush::ColorPickerBrush;
  void OnColorChanged(float, float, float, float a) override { changed.push_back(a); }
  void OnColorChosen(float r, float, float, float) override { chosen.push_back(r); }
  std::vector<float> changed, chosen;
};

TEST_F(EditorListTest, AnAlphaDragAcrossTheWheelChangesAlphaOnly) {
  editor::EditorMain& e = Open();
  RecordingPicker picker(&e);
  const editor::ColorPickerBrush::Layout l = picker.ComputeLayout();
  input::Mouse& mouse = input::Mouse::Instance();
  // OnLeftPress takes no position; the picker reads the shared mouse, so that has to be moved
  // first.
  mouse.OnMouseMove(l.barPos + Vec2(l.barSize.x * 0.5f, l.barSize.y * 0.5f), 0);
  picker.OnLeftPress();
  EXPECT_EQ(picker.m_DragMode, editor::ColorPickerBrush::eDragMode::Alpha);
  // Alpha grows down the bar: 0 at the top, 0.5 in the middle.
  EXPECT_NEAR(picker.m_Alpha, 0.5f, 1e-3f);
  // Across the left of the wheel's ring, a quarter of the bar down.
  mouse.OnMouseMove(Vec2(l.wheelPos.x + l.wheelSize.x * 0.05f, l.barPos.y + l.barSize.y * 0.25f), 0);
  // A second press without a release stands for a held button. The first press fixed the drag to
  // alpha, so the hue and saturation must stay put although the pointer is now over the wheel.
  picker.OnLeftPress();
  EXPECT_NEAR(picker.m_Alpha, 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(picker.m_Hue, 0.0f);
  EXPECT_FLOAT_EQ(picker.m_Saturation, 0.0f);
  EXPECT_EQ(picker.changed.size(), 2u);
  // The release ends the drag, and a new press is then free to pick another mode.
  picker.OnLeftClick();
  EXPECT_EQ(picker.m_DragMode, editor::ColorPickerBrush::eDragMode::None);
  EXPECT_TRUE(picker.chosen.empty()) << "not released on the swatch";

  // A fresh drag on the same spot now turns the hue: left of the centre is a quarter turn.
  mouse.OnMouseMove(l.wheelCentre - Vec2(l.wheelSize.x * 0.45f, 0.0f), 0);
  picker.OnLeftPress();
  EXPECT_EQ(picker.m_DragMode, editor::ColorPickerBrush::eDragMode::Wheel);
  // Hue is measured in whole turns, so 0.25 is a quarter turn.
  EXPECT_NEAR(picker.m_Hue, 0.25f, 0.01f);
  EXPECT_NEAR(picker.m_Alpha, 0.25f, 1e-3f);
  // The marker follows the hue, so the layout is computed again; l still holds the positions from
  // before the drag.
  const editor::ColorPickerBrush::Layout after = picker.ComputeLayout();
  EXPECT_LT(after.hueMarker.x, after.wheelCentre.x) << "the marker sits where the click was";
  picker.OnLeftClick();
  mouse.OnMouseMove(l.swatchPos + l.swatchSize * 0.5f, 0);
  // A release over the swatch is what chooses the colour. The two earlier releases, off the
  // swatch, chose nothing, hence one entry.
  picker.OnLeftClick();
  EXPECT_EQ(picker.chosen.size(), 1u);
}

TEST_F(EditorListTest, AHeldButtonKeepsDraggingThePickerThroughTheEditor) {
  editor::EditorMain& e = Open();
  e.RegisterBrush("Colour", 'C', [](editor::EditorMain* m) -> editor::EditorBrush* { return new RecordingPicker(m); });
  e.OnKeyDown('C');
  auto* picker = static_cast<RecordingPicker*>(e.GetBrush());
  ASSERT_NE(picker, nullptr);
  // With this flag off, held calls must still reach the picker: the three below give three
  // changes.
  EXPECT_FALSE(e.m_RepeatPressWhileHeld) << "cleared by the brush change";
  const editor::ColorPickerBrush::Layout l = picker->ComputeLayout();
  input::Mouse& mouse = input::Mouse::Instance();
  for (float f : {0.2f, 0.4f, 0.6f}) {
    const Vec2 p = l.barPos + Vec2(l.barSize.x * 0.5f, l.barSize.y * f);
    // The shared mouse is moved as well, because the picker takes its position from there and not
    // from the point given to OnMouseHeld.
    mouse.OnMouseMove(p, 0);
    e.OnMouseHeld(0, p);
    EXPECT_NEAR(picker->m_Alpha, f, 1e-3f);
  }
  EXPECT_EQ(picker->changed.size(), 3u);
}

}  // namespace
