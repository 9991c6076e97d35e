// The UI cutscene editor, its timeline view and its widget and clone brushes
// over a two-element animation: synthetic keys and typed text, the test's
// clock, and each case's result saved with F9 and read back.
#include "engine/editor/ui_cutscene_editor.h"

#include <gtest/gtest.h>


#include "engine/editor/cutscene_timeline_editor.h"
#include "engine/editor/ui_cutscene_clone_brush.h"
#include "engine/editor/ui_cutscene_widget_brush.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/key_codes.h"
#include "tests/editor/ui_cutscene_editor_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using cutscene::CutsceneTimelineEditor;
using cutscene::UICutscene;
using editortest::UICutsceneEditorTest;
using math::Vec2;

// A single element gives a single row, so Down and Up have nowhere to go and the selection stays
// at 0.
TEST_F(UICutsceneEditorTest, TimelineWindowKeysStayInTheirBoundsAndOneRowNeverMoves) {
  Open("UICutscene = { Settings = { }, Elements = { { Name = 'Only' } } }\n");
  ASSERT_NE(ed(), nullptr);
  CutsceneTimelineEditor& tl = ed()->GetTimeline();
  ASSERT_EQ(tl.GetRowCount(), 1);
  Tap(SDLK_DOWN);
  Tap(SDLK_UP);
  EXPECT_EQ(tl.GetSelectedIndex(), 0);

  // Each X adds 5 frames: 90 + 45 * 5 = 315, which is past the 300 that the next Left press
  // enforces.
  for (int i = 0; i < 45; ++i) tl.OnKeyDown('X');
  EXPECT_EQ(tl.GetWindowLength(), 90 + 45 * 5) << "X alone is not clamped";
  // Left and Right bring the length back into 10 to 300 as they act: 315 becomes 300 here, and
  // further down 0 becomes 10.
  tl.OnKeyDown(input::kKeyLeft);
  EXPECT_EQ(tl.GetWindowLength(), 300);
  // With Ctrl held X takes 5 off instead, and 60 presses bring 300 down to exactly 0.
  Hold(SDLK_LCTRL, true);
  for (int i = 0; i < 60; ++i) tl.OnKeyDown('X');
  Hold(SDLK_LCTRL, false);
  EXPECT_EQ(tl.GetWindowLength(), 0);
  tl.OnKeyDown(input::kKeyRight);
  EXPECT_EQ(tl.GetWindowLength(), 10);

  for (int i = 0; i < 12; ++i) tl.OnKeyDown('P');
  EXPECT_EQ(tl.GetWindowStart(), 300) << "P stops once the start reaches 300";
  tl.OnKeyDown('O');
  EXPECT_EQ(tl.GetWindowStart(), 270);
  // O goes back 30 at a time: nine presses take 270 to 0, and the tenth has to stay there.
  for (int i = 0; i < 10; ++i) tl.OnKeyDown('O');
  EXPECT_EQ(tl.GetWindowStart(), 0) << "O from 30 or less gives 0";

  // Relies on the steps above having left the window at start 0 and length 10: that makes 10 the
  // last frame Right can reach, and 0 the first for Left.
  tl.SetFrame(0);
  tl.OnKeyDown(input::kKeyLeft);
  EXPECT_EQ(tl.GetFrame(), 0);
  for (int i = 0; i < 30; ++i) tl.OnKeyDown(input::kKeyRight);
  EXPECT_EQ(tl.GetFrame(), 10) << "Right is held inside the window";
}

TEST_F(UICutsceneEditorTest, PageDownTakesTheFirstRowWithALaterKeyAndUndoKeysSkipTheTimeline) {
  Open();
  CutsceneTimelineEditor& tl = ed()->GetTimeline();
  // Frame 5 has a later key in both rows, 30 in Title and 12 in Loose. Row order decides, not the
  // distance, and PageUp then goes from 30 to Title's key at 0.
  tl.SetFrame(5);
  tl.OnKeyDown(input::kKeyPageDown);
  EXPECT_EQ(tl.GetFrame(), 30) << "Title comes first although Loose keys frame 12";
  EXPECT_EQ(Element("Title")->GetFrame(), 30);
  tl.OnKeyDown(input::kKeyPageUp);
  EXPECT_EQ(tl.GetFrame(), 0);

  const int32_t length = tl.GetWindowLength();
  // Sent through the window and not straight to the timeline, because the editor has to take the
  // press first. Had it reached the timeline, Ctrl with X would have cut 5 frames off the length.
  TapWith(SDLK_LCTRL, SDLK_x);
  EXPECT_EQ(tl.GetWindowLength(), length) << "the redo press does not also shorten the window";
}

TEST_F(UICutsceneEditorTest, KeysAreDraggedWithCtrlAndARightPressDeletesOneWithoutSelectingItsRow) {
  Open();
  CutsceneTimelineEditor& tl = ed()->GetTimeline();
  // Each row is selected and given a frame before its m_View is used to find key boxes. Row 0 is
  // left selected, so the check after the right press on row 1 can show that the selection did not
  // move.
  tl.Select(1);
  Frame();
  tl.Select(0);
  Frame();
  CutsceneTimelineEditor::Row& loose = *tl.GetRows()[1];
  const cutscene::TimelineKeyBox key = loose.m_Timeline->KeyRect(12, 1, loose.m_View);
  // Button 1 is the right one. The press on the middle of the box deletes Loose's only key, so its
  // track reads back empty.
  ed()->OnMousePress(1, (key.m_Min + key.m_Max) * 0.5f);
  EXPECT_EQ(tl.GetSelectedIndex(), 0);
  EXPECT_TRUE(Frames(Element("Loose"), "Pos").empty());

  CutsceneTimelineEditor::Row& title = *tl.GetRows()[0];
  const cutscene::TimelineKeyBox first = title.m_Timeline->KeyRect(0, 1, title.m_View);
  const Vec2 grab = (first.m_Min + first.m_Max) * 0.5f;
  ed()->OnMousePress(0, grab);
  ASSERT_TRUE(title.m_Drag.m_Active);
  Hold(SDLK_LCTRL, true);
  // Width of one frame on the row, used to turn a number of frames into a pointer distance.
  const float cell = title.m_View.m_Width / static_cast<float>(title.m_View.m_VisibleFrames);
  // Half a cell more than ten keeps the drop clear of the border between two frames. The shift is
  // 10 for the whole track, so the keys at 0 and 30 go to 10 and 40.
  const Vec2 drop(grab.x + cell * 10.5f, grab.y);
  ed()->OnMouseHeld(0, drop);
  // The button goes up before Ctrl does, so the drop still counts as a Ctrl drag.
  ed()->OnMouseRelease(0, drop);
  Hold(SDLK_LCTRL, false);
  EXPECT_EQ(Frames(Element("Title"), "Pos"), (std::vector<int32_t>{10, 40}));

  auto loaded = SaveAndReload<UICutscene>();
  EXPECT_EQ(Frames(loaded->FindElement("Title"), "Pos"), (std::vector<int32_t>{10, 40}));
  EXPECT_TRUE(Frames(loaded->FindElement("Loose"), "Pos").empty() ||
              Frames(loaded->FindElement("Loose"), "Pos") == std::vector<int32_t>{0})
      << "a save keys an empty position at frame 0";
}

TEST_F(UICutsceneEditorTest, NewElementsCountOnAcrossEditorsAndNotWhileABrushIsActive) {
  Open();
  // The counter is static and outlives each editor, so an earlier case may have moved it. Setting
  // it to 1 makes the first new name GROUP_1.
  cutscene::UICutsceneEditor::s_ElementCounter = 1;
  Tap(SDLK_n);
  ASSERT_NE(Element("GROUP_1"), nullptr);
  EXPECT_EQ(ed()->GetSelected(), Element("GROUP_1"));
  // Rows 0 and 1 are Title and Loose, so the new element is row 2.
  EXPECT_EQ(ed()->GetTimeline().GetSelectedIndex(), 2);
  // Two toggles close the editor and open another one. Pointers taken from the first are stale
  // after this, which is why ed() is asked again.
  entry->ToggleEditor();
  entry->ToggleEditor();
  Frame();
  Tap(SDLK_n);
  EXPECT_NE(Element("GROUP_2"), nullptr) << "the count goes on after reopening";

  Tap(SDLK_2);
  ASSERT_NE(Editor()->GetBrush(), nullptr);
  const size_t count = scene()->GetElements().size();
  Tap(SDLK_n);
  EXPECT_EQ(scene()->GetElements().size(), count);

  auto loaded = SaveAndReload<UICutscene>();
  EXPECT_NE(loaded->FindElement("GROUP_2"), nullptr);
}

TEST_F(UICutsceneEditorTest, XOverNothingGoesToTheTimelineAndARightPressOnARowOnlyAsks) {
  Open();
  CutsceneTimelineEditor& tl = ed()->GetTimeline();
  // Clear of both panel widgets: the image ends at (0.2, 0.3) and the button at (0.6, 0.6). X
  // therefore falls through to the timeline and adds its 5 frames.
  MoveTo(Vec2(0.9f, 0.05f));
  const int32_t length = tl.GetWindowLength();
  Tap(SDLK_x);
  EXPECT_EQ(tl.GetWindowLength(), length + 5);

  Frame();
  CutsceneTimelineEditor::Row& loose = *tl.GetRows()[1];
  const Vec2 onName = (loose.m_NameMin + loose.m_NameMax) * 0.5f;
  ASSERT_TRUE(tl.IsPointOverPanel(onName));
  // A right press on the name asks before it deletes, unlike one on a key, which deletes at once.
  // Without an answer both elements and the key at 12 remain.
  ed()->OnMousePress(1, onName);
  EXPECT_EQ(ed()->GetSelected(), Element("Loose")) << "the row's element is selected and kept";
  EXPECT_EQ(scene()->GetElements().size(), 2u);
  EXPECT_EQ(Frames(Element("Loose"), "Pos"), std::vector<int32_t>{12});
}

TEST_F(UICutsceneEditorTest, ClosingTheEditorPutsAwayItsOpenDeleteQuestion) {
  // The question is a popup built from this panel file, so the case has to supply it before the
  // right press.
  File("ui/yesno.ui", R"(Panel = { Name = "Yesno", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.3 }, Children = {
    { Name = "YesNoText", Pos = { 0, 0 }, Size = { 0.4, 0.1 } },
    { Name = "YesWidget", Pos = { 0, 0.2 }, Size = { 0.1, 0.05 } },
    { Name = "NoWidget", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.05 } } } })");
  Open();
  Frame();
  CutsceneTimelineEditor::Row& loose = *ed()->GetTimeline().GetRows()[1];
  ed()->OnMousePress(1, (loose.m_NameMin + loose.m_NameMax) * 0.5f);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // Half a second of ticks brings the question on screen. The same time is allowed after the
  // editor closes for it to leave.
  for (int i = 0; i < 5; ++i) popups.Tick(0.1f);
  // Looked up while the question is open and read again after the editor has gone, so the popup
  // object has to outlive the editor.
  gameflow::UIPopup* question = popups.FindPopup("Yesno", false, false);
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->IsOnScreen());
  // Its answers point into the editor: they go with it.
  entry->ToggleEditor();
  EXPECT_EQ(ed(), nullptr);
  for (int i = 0; i < 5; ++i) popups.Tick(0.1f);
  EXPECT_FALSE(question->IsOnScreen());
  // Closing does not count as a yes: neither element was deleted.
  EXPECT_EQ(scene()->GetElements().size(), 2u);
}

TEST_F(UICutsceneEditorTest, WidgetBrushShowsWholePixelsAndKeysTheLastTypedSound) {
  Open();
  ed()->SetSelected(Element("Title"));
  ed()->GetTimeline().SetFrame(0);
  Tap(SDLK_1);
  auto* brush = dynamic_cast<cutscene::UIEditWidgetBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  ui::UIWidget* posX = brush->PanelWidget("PosX");
  ASSERT_NE(posX, nullptr);
  // The panel shows positions in native pixels cut to whole numbers: 0.15 of a 1000 wide scene is
  // 150.
  EXPECT_EQ(posX->GetText(), std::to_string(static_cast<int>(Element("Title")->m_Pos.x * 1000.0f)));
  EXPECT_EQ(brush->PanelWidget("PosEasingFunc")->GetText(), "linear");

  // Frame 7 lies between the Pos keys at 0 and 30. The easing box is blank there, and a click on
  // it must not create a key.
  ed()->GetTimeline().SetFrame(7);
  EXPECT_EQ(brush->PanelWidget("PosEasingFunc")->GetText(), "") << "no key at frame 7";
  Click(brush->PanelWidget("PosEasingFunc"));
  EXPECT_FALSE(Element("Title")->GetTimeline().FindTimeline("Pos")->HasKeyAt(7));

  // 123 pixels of 1000 move the element to 0.123 at once. The digits go to the text box while it
  // has the focus, so the 1 among them does not act as the brush's key command.
  TypeInto(brush->PanelWidget("PosX"), "123");
  EXPECT_FALSE(Element("Title")->GetTimeline().FindTimeline("Pos")->HasKeyAt(7)) << "digits typed set no key";
  EXPECT_NEAR(Element("Title")->m_Pos.x, 0.123f, 1e-5f);
  Manager().SetTextFocus(nullptr);  // as a click beside the panel does
  // With the focus gone, 1 is a command again and keys the position at frame 7.
  Tap(SDLK_1);
  EXPECT_NEAR(Vec2At(Element("Title"), "Pos", 7).x, 0.123f, 1e-5f);

  TypeInto(brush->PanelWidget("SoundInput"), "pop.wav");
  Manager().SetTextFocus(nullptr);
  Tap(SDLK_4);
  ed()->GetTimeline().SetFrame(9);
  // An empty name is a value too: 4 keys it at frame 9, beside pop.wav at 7.
  TypeInto(brush->PanelWidget("SoundInput"), "");
  Manager().SetTextFocus(nullptr);
  Tap(SDLK_4);
  ASSERT_EQ(Editor()->GetBrush(), brush);
  auto loaded = SaveAndReload<UICutscene>();
  EXPECT_EQ(Frames(loaded->FindElement("Title"), "Sound"), (std::vector<int32_t>{7, 9}));
  // Starts as something other than the expected result, so a GetString that wrote nothing would
  // fail the check.
  std::string sound = "x";
  loaded->FindElement("Title")->GetTimeline().GetString("Sound", 9, sound);
  EXPECT_EQ(sound, "");
}

TEST_F(UICutsceneEditorTest, RebindingMovesAndScalesKeysAndAFirstBindingKeepsThem) {
  Open();
  cutscene::UICutsceneElement* title = Element("Title");
  ed()->SetSelected(title);
  Tap(SDLK_1);
  auto* brush = dynamic_cast<cutscene::UIEditWidgetBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  // The corner moves by (0.3, 0.4) and the half size changes by (0.05, -0.05), so the key goes
  // from the image's centre (0.15, 0.2) to the button's (0.5, 0.55). Size keys scale by 2 and 0.5:
  // 0.1 x 0.2 becomes 0.2 x 0.1.
  brush->OnSelect("button");
  // image (0.1, 0.1) 0.1 x 0.2 -> button (0.4, 0.5) 0.2 x 0.1
  EXPECT_NEAR(Vec2At(title, "Pos", 0).x, 0.15f + 0.3f + 0.05f, 1e-5f);
  EXPECT_NEAR(Vec2At(title, "Pos", 0).y, 0.2f + 0.4f - 0.05f, 1e-5f);
  EXPECT_NEAR(Vec2At(title, "Size", 0).x, 0.2f, 1e-5f);
  EXPECT_NEAR(Vec2At(title, "Size", 0).y, 0.1f, 1e-5f);

  // Space ends the brush, so the next 1 starts one for the newly selected element. The pointer has
  // to be fetched again.
  Tap(SDLK_SPACE);
  ed()->SetSelected(Element("Loose"));
  Tap(SDLK_1);
  brush = dynamic_cast<cutscene::UIEditWidgetBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  // Loose had no widget, so there is no old rectangle to move or scale from, and its key at 12
  // keeps 0.7.
  brush->OnSelect("image");
  EXPECT_NEAR(Vec2At(Element("Loose"), "Pos", 12).x, 0.7f, 1e-5f);

  Tap(SDLK_SPACE);
  ed()->SetSelected(nullptr);
  Tap(SDLK_1);
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "without a target the brush ends";
}

TEST_F(UICutsceneEditorTest, CloneOffsetAloneShiftsTracksAndAMissingSourceKeepsTheBrush) {
  Open();
  ed()->SetSelected(Element("Title"));
  Tap(SDLK_3);
  auto* brush = dynamic_cast<cutscene::UICutsceneCloneAnim*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  {
    testutil::LogCapture log;
    // No source has been chosen yet: the click logs one error, and the brush is still there a
    // frame later, so the user can pick one.
    Click(brush->PanelWidget("CloneAnim"));
    EXPECT_EQ(log.Count(util::MSG_ERROR, "You need to clone FROM something"), 1);
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), brush);
  }
  brush->OnSelect("Loose");
  // These clicks switch the copying of tracks off, which leaves the offset as the only thing to
  // apply. Title keeps its own keys, shifted by 5: Pos 0 and 30 become 5 and 35, Size 0 becomes 5.
  // A copied Pos would have brought Loose's key at 12.
  for (const char* box : {"ClonePos", "CloneSize", "CloneRotation", "CloneColor"}) Click(brush->PanelWidget(box));
  TypeInto(brush->PanelWidget("OffsetFrames"), "5");
  Manager().SetTextFocus(nullptr);
  Click(brush->PanelWidget("CloneAnim"));
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr);
  auto loaded = SaveAndReload<UICutscene>();
  EXPECT_EQ(Frames(loaded->FindElement("Title"), "Pos"), (std::vector<int32_t>{5, 35}));
  EXPECT_EQ(Frames(loaded->FindElement("Title"), "Size"), std::vector<int32_t>{5});
}

TEST_F(UICutsceneEditorTest, WithOneElementFromElementOpensNoList) {
  // The only element is the one being edited, so there is no other to offer as a source.
  Open("UICutscene = { Settings = { UIFile = 'ui/anim.ui' }, Elements = { { Name = 'Only', Widget = 'image' } } }\n");
  ed()->SetSelected(Element("Only"));
  Tap(SDLK_3);
  auto* brush = dynamic_cast<cutscene::UICutsceneCloneAnim*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  Click(brush->PanelWidget("FromElement"));
  EXPECT_EQ(Editor()->GetSelection(), nullptr);
}

}  // namespace

namespace {

TEST_F(UICutsceneEditorTest, RelativePositionFromAnUnboundSourceCopiesTheKeysUnchanged) {
  Open();
  ed()->SetSelected(Element("Title"));
  Tap(SDLK_3);
  auto* brush = dynamic_cast<cutscene::UICutsceneCloneAnim*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  // Lower case on purpose: the element is called Loose, and the lookup still finds it.
  brush->OnSelect("loose");
  Click(brush->PanelWidget("RelativePos"));
  Click(brush->PanelWidget("CloneAnim"));
  auto loaded = SaveAndReload<UICutscene>();
  cutscene::UICutsceneElement* title = loaded->FindElement("Title");
  // Loose's track replaces Title's keys at 0 and 30. With no widget on the source there is no
  // offset to work out, so (0.7, 0.7) arrives as it was.
  ASSERT_EQ(Frames(title, "Pos"), std::vector<int32_t>{12});
  EXPECT_NEAR(Vec2At(title, "Pos", 12).x, 0.7f, 1e-5f);
  EXPECT_NEAR(Vec2At(title, "Pos", 12).y, 0.7f, 1e-5f);
}

TEST_F(UICutsceneEditorTest, TheColourBrushTintsAtOnceAndKeysTheHeldColourOnOne) {
  Open();
  ed()->SetSelected(Element("Loose"));
  ed()->GetTimeline().SetFrame(4);
  Tap(SDLK_2);
  auto* brush = dynamic_cast<cutscene::UIColorBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  // Red, green, blue and alpha go in as fractions, and the element holds them packed with alpha in
  // the top byte: opaque red is 0xFFFF0000.
  brush->OnColorChosen(1.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(Element("Loose")->m_Colour, 0xFFFF0000u);
  // Replaces the red as the held colour, so the key that 1 sets at frame 4 is blue at half alpha.
  brush->OnColorChanged(0.0f, 0.0f, 1.0f, 0.5f);
  Tap(SDLK_1);
  EXPECT_EQ(Editor()->GetBrush(), brush) << "1 is the brush's, not the widget brush's key";
  auto loaded = SaveAndReload<UICutscene>();
  math::Vec4 colour;
  ASSERT_TRUE(loaded->FindElement("Loose")->GetTimeline().GetVec4("Color", 4, colour));
  EXPECT_FLOAT_EQ(colour.z, 1.0f);
  EXPECT_FLOAT_EQ(colour.w, 0.5f);
}

}  // namespace
