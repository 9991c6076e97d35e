// The video editor's timeline panel: its rows, window, keys and object
// panel, driven through the video with synthetic keys, pointer events on the
// rows through the UI and the test's clock. Cases save the video with F9 and
// read the file back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/dd/manager.h"
#include "engine/editor/video_editor.h"
#include "engine/editor/video_timeline.h"
#include "engine/math/ease.h"
#include "tests/editor/video_editor_test_support.h"

namespace {

using cutscene::TimelineObjectWidget;
using cutscene::Video;
using cutscene::VideoTimeline;
using cutscene::VidObjBase;
using math::Vec2;

// Checks that work on the timeline's rows changes the right keyframes, objects and window. Obj
// turns a list of frame numbers into the Lua text that OpenVideo loads, and the fixture turns a
// row and a frame into a screen point within the window then shown. A case must open its video
// first, since panel and rows are reached through it. Commands depend on the video's selection and
// current frame or on the pointer's row, which cases set up before pressing a key.
std::string Obj(const std::string& name, int id, const std::string& frames) {
  std::string keys;
  size_t start = 0;
  while (start < frames.size()) {
    size_t end = frames.find(',', start);
    // The last number has no comma after it, so it runs to the end of the text; start then passes
    // the end and the loop stops. An empty list gives an object without keyframes.
    if (end == std::string::npos) end = frames.size();
    keys += "{ Frame = " + frames.substr(start, end - start) + ", Pos = { 0.5, 0.4 } },";
    start = end + 1;
  }
  return "{ Type = 'sprite', Name = '" + name + "', ID = " + std::to_string(id) +
         ", Pos = { 0.5, 0.4 }, Size = { 0.1, 0.1 }, Timeline = { " + keys + " } },";
}

class VideoTimelineTest : public editortest::VideoEntryTest {
 protected:
  VideoTimeline* Panel() const { return dynamic_cast<VideoTimeline*>(video()->GetPanel()); }
  TimelineObjectWidget* Row(int i) const { return Panel()->GetRow(i); }
  // The pointer over the middle of a frame of a row.
  Vec2 OnFrame(int row, int frame) const {
    const TimelineObjectWidget* r = Row(row);
    const VideoTimeline* p = Panel();
    // Adding half a frame aims at the middle of the frame instead of its edge. For frame 10 in a
    // window from 0 to 3 s, at 30 frames a second, this is 10.5/30 = 0.35 s, or about 0.117 of the
    // row's width. A frame outside the window gives a point off the row.
    const float fraction = ((static_cast<float>(frame) + 0.5f) * VideoTimeline::kFrame - p->m_WindowStart) / p->m_WindowSpan;
    return Vec2(r->GetPosition().x + fraction * r->GetSize().x, r->GetPosition().y + r->GetSize().y * 0.5f);
  }
};

// The steps build on each other: 20 is taken, so the keyframe stays at 10; 15 is free; 0 is taken,
// so it stays at 15; 17 is free.
TEST_F(VideoTimelineTest, ADraggedKeyframeNeverLandsOnAnotherOfItsFrames) {
  OpenVideo(Obj("o", 0, "0,10,20"));
  ASSERT_NE(Row(0), nullptr);
  ASSERT_EQ(Row(0)->m_Object, video()->m_Objects[0]);
  Hold(SDLK_LSHIFT, true);
  MoveTo(OnFrame(0, 10));
  Manager().MouseButtonPressed(OnFrame(0, 10), 0);
  // Shift is needed to start the drag, not to keep it going: the moves below work without it,
  // until the button is released.
  Hold(SDLK_LSHIFT, false);
  EXPECT_TRUE(Panel()->m_Dragging);
  EXPECT_EQ(video()->GetFrame(), 10);
  struct Step {
    int to;
    std::vector<int32_t> frames;
  };
  const Step steps[] = {{20, {0, 10, 20}}, {15, {0, 15, 20}}, {0, {0, 15, 20}}, {17, {0, 17, 20}}};
  for (const Step& s : steps) {
    MoveTo(OnFrame(0, s.to));
    Frame();
    EXPECT_EQ(Frames(*video()->m_Objects[0]), s.frames) << "to " << s.to;
  }
  // The release is over frame 20, which is taken, and the keyframe still stays at 17.
  Manager().MouseButtonReleased(OnFrame(0, 20), 0);
  EXPECT_FALSE(Panel()->m_Dragging);
  // The reloaded video lives only until the end of this statement; Frames copies the numbers out
  // of it in time.
  EXPECT_EQ(Frames(*Find(*SaveAndReload<Video>(), "o")), (std::vector<int32_t>{0, 17, 20}));
}

TEST_F(VideoTimelineTest, SpareRowsStayEmptyAndTheWindowStopsAtTheVideosEnd) {
  OpenVideo(Obj("a", 0, "0") + Obj("b", 1, "0"));
  Tap(SDLK_HOME);
  Frame();
  EXPECT_EQ(Panel()->m_FirstRow, 0);
  EXPECT_EQ(Row(0)->m_Object, video()->m_Objects[0]);
  EXPECT_EQ(Row(1)->m_Object, video()->m_Objects[1]);
  EXPECT_EQ(Row(2)->m_Object, nullptr);
  EXPECT_EQ(Row(3)->m_Object, nullptr);

  Tap(SDLK_p);
  EXPECT_FLOAT_EQ(Panel()->m_WindowStart, 1.0f);
  // From 1 s it takes 56 steps of a second to reach 57, so 70 presses run well into the stop. The
  // same count on the way back runs into 0.
  for (int i = 0; i < 70; ++i) Tap(SDLK_p);
  EXPECT_FLOAT_EQ(Panel()->m_WindowStart, 57.0f) << "60 minus the 3 s span";
  Tap(SDLK_o);
  EXPECT_FLOAT_EQ(Panel()->m_WindowStart, 56.0f);
  for (int i = 0; i < 70; ++i) Tap(SDLK_o);
  EXPECT_FLOAT_EQ(Panel()->m_WindowStart, 0.0f);
}

// The easing value joins a type and a mode. One E on a track without easing gives "back (in)", as
// the second track shows; Shift+E then turns the first track's mode to out, and Ctrl+E moves on to
// the next track.
TEST_F(VideoTimelineTest, EasingKeysActOnlyOnAKeyframeAtTheCurrentFrame) {
  OpenVideo(Obj("o", 0, "0,30"));
  VidObjBase* o = video()->m_Objects[0];
  o->ReplaceVisual("sprite");
  video()->m_Selected = o;
  video()->SeekToFrame(5);
  Tap(SDLK_e);
  TapWith(SDLK_LSHIFT, SDLK_e);
  for (const cutscene::VidKeyframe* k : o->m_Keyframes.GetKeyframes())
    for (const cutscene::KeyEasing& e : k->m_Easings) EXPECT_EQ(e.m_Easing, 0) << "no keyframe at frame 5";
  EXPECT_EQ(Panel()->m_EasingTrack, 0);

  // Left goes back one frame at a time, so five presses lead from frame 5 to the keyframe at 0.
  Tap(SDLK_LEFT);
  for (int i = 0; i < 4; ++i) Tap(SDLK_LEFT);
  EXPECT_EQ(video()->GetFrame(), 0);
  Tap(SDLK_e);
  TapWith(SDLK_LSHIFT, SDLK_e);
  TapWith(SDLK_LCTRL, SDLK_e);
  EXPECT_EQ(Panel()->m_EasingTrack, 1);
  Tap(SDLK_e);
  EXPECT_EQ(Panel()->GetObjectPanel()->FindChildByName("EasingEntry")->GetText(), "rot: back (in)");
  Tap(SDLK_PAGEDOWN);
  EXPECT_EQ(video()->GetFrame(), 30);
  Tap(SDLK_PAGEUP);
  EXPECT_EQ(video()->GetFrame(), 0);

  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  const cutscene::VidKeyframe& k = *Find(*saved, "o")->m_Keyframes.GetKeyframes()[0];
  EXPECT_EQ(static_cast<uint32_t>(k.m_Easings[0].m_Easing), math::EaseType::Back | math::EaseMode::Out);
  EXPECT_EQ(static_cast<uint32_t>(k.m_Easings[1].m_Easing), math::EaseType::Back | math::EaseMode::In);
}

// The window's end belongs to it: frame 90 lies exactly at 3 s and is drawn, while frame 91, at
// about 3.03 s, is not.
TEST_F(VideoTimelineTest, AKeyframeAtTheWindowsEndIsDrawnAndOneFrameLaterIsNot) {
  OpenVideo(Obj("o", 0, "90,91"));
  dd::Manager& dd = dd::Manager::Instance();
  // Opening the video has already run a frame that may have drawn boxes. Clearing first and
  // rendering the one row directly leaves just its own boxes to count.
  dd.Clear();
  Row(0)->Render(true);
  EXPECT_EQ(dd.GetBoxCount(), 2u) << "the row's outline and frame 90 (3 s)";
  // Three steps would put the window's start exactly on frame 90; the fourth leaves both keyframes
  // behind.
  for (int i = 0; i < 4; ++i) Tap(SDLK_p);
  dd.Clear();
  Row(0)->Render(true);
  EXPECT_EQ(dd.GetBoxCount(), 1u) << "both before the window";
  dd.Clear();
}

TEST_F(VideoTimelineTest, CtrlRightClickDeletesTheRowsObjectOnlyWithoutABrush) {
  OpenVideo(Obj("a", 0, "0") + Obj("b", 1, "0"));
  cutscene::VideoEditor* e = dynamic_cast<cutscene::VideoEditor*>(Editor());
  e->EditObject(video()->m_Objects[1]);
  Hold(SDLK_LCTRL, true);
  // Frame 40 has no keyframe, so the click falls on the bare row and concerns the object as a
  // whole.
  ClickAt(OnFrame(0, 40), 1);
  Frame();
  EXPECT_EQ(video()->m_Objects.size(), 2u) << "a brush is active";
  Hold(SDLK_LCTRL, false);
  Tap(SDLK_SPACE);
  // A right click without Ctrl on a keyframe removes it.
  ClickAt(OnFrame(1, 0), 1);
  EXPECT_TRUE(video()->m_Objects[1]->m_Keyframes.IsEmpty());
  Hold(SDLK_LCTRL, true);
  ClickAt(OnFrame(0, 40), 1);
  Hold(SDLK_LCTRL, false);
  Frame();
  ASSERT_EQ(video()->m_Objects.size(), 1u);
  EXPECT_EQ(video()->m_Objects[0]->m_Name, "b");
  // The remaining object moves up to the first row, which leaves the second empty.
  EXPECT_EQ(Row(1)->m_Object, nullptr);
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  ASSERT_EQ(saved->m_Objects.size(), 1u);
  EXPECT_EQ(saved->m_Objects[0]->m_Name, "b");
}

TEST_F(VideoTimelineTest, XTogglesTheRowUnderThePointerAndNeverRedoesWhileCtrlZUndoes) {
  OpenVideo(Obj("a", 0, "0") + Obj("b", 1, "0"));
  VidObjBase* a = video()->m_Objects[0];
  VidObjBase* b = video()->m_Objects[1];
  video()->m_Selected = b;
  MoveTo(OnFrame(1, 12));
  Tap(SDLK_x);
  EXPECT_TRUE(a->m_Enabled);
  EXPECT_FALSE(b->m_Enabled);
  // Switching off the selected object also drops the selection; switching it on again is a plain
  // second press.
  EXPECT_EQ(video()->m_Selected, nullptr);
  Tap(SDLK_x);
  EXPECT_TRUE(b->m_Enabled);

  video()->m_Selected = a;
  video()->SeekToFrame(6);
  // The snapshot index is shared by all editors, so the case compares against its value here and
  // not against a fixed number.
  const int32_t before = editor::EditorMain::GetSnapshotIndex();
  Tap(SDLK_f);
  EXPECT_EQ(Frames(*a), (std::vector<int32_t>{0, 6}));
  EXPECT_EQ(editor::EditorMain::GetSnapshotIndex(), before + 1);
  TapWith(SDLK_LCTRL, SDLK_z);
  Frame();
  EXPECT_EQ(editor::EditorMain::GetSnapshotIndex(), before);
  // Undo may rebuild the video's objects, so from here on the object is found by name and the
  // pointer a is no longer used.
  ASSERT_NE(Find(*video(), "a"), nullptr);
  EXPECT_EQ(Frames(*Find(*video(), "a")), (std::vector<int32_t>{0})) << "undone";
  TapWith(SDLK_LCTRL, SDLK_x);
  EXPECT_EQ(editor::EditorMain::GetSnapshotIndex(), before) << "no redo";
  EXPECT_EQ(Frames(*Find(*SaveAndReload<Video>(), "a")), (std::vector<int32_t>{0}));
}

// Positions are shown in pixels of the 1000 wide render size, so 0.5 reads "500" and typing 250
// gives 0.25. Scales are percentages: 150 gives 1.5.
TEST_F(VideoTimelineTest, TheObjectPanelShowsAndEditsTheSelection) {
  OpenVideo(Obj("a", 0, "0"));
  VidObjBase* a = video()->m_Objects[0];
  a->ReplaceVisual("sprite");
  video()->m_Selected = a;
  Frame();
  ui::UIWidget* panel = Panel()->GetObjectPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FindChildByName("NameEntry")->GetText(), "a");
  EXPECT_EQ(panel->FindChildByName("XEntry")->GetText(), "500");
  EXPECT_TRUE(panel->FindChildByName("SFXEntry")->IsVisible()) << "a keyframe at frame 0";
  TypeInto(panel->FindChildByName("NameEntry"), "renamed");
  TypeInto(panel->FindChildByName("XEntry"), "250");
  TypeInto(panel->FindChildByName("ScaleXEntry"), "1");
  // The event belongs to the keyframe at the current frame, here frame 0, and not to the object.
  TypeInto(panel->FindChildByName("EventEntry"), "boom");
  EXPECT_EQ(a->m_Name, "renamed");
  EXPECT_NEAR(a->m_Position.x, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(a->m_Scale.x, 1.0f) << "scales below 2 are ignored";
  TypeInto(panel->FindChildByName("ScaleXEntry"), "150");
  EXPECT_FLOAT_EQ(a->m_Scale.x, 1.5f);
  Frame();
  EXPECT_EQ(panel->FindChildByName("NameEntry")->GetText(), "renamed");
  video()->SeekToFrame(3);
  // Seeking alone is not relied on to update the panel, so it is refreshed by hand before the
  // entry's visibility is read.
  Panel()->RefreshPanel();
  EXPECT_FALSE(panel->FindChildByName("SFXEntry")->IsVisible()) << "no keyframe at frame 3";
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  ASSERT_NE(Find(*saved, "renamed"), nullptr);
  EXPECT_EQ(Find(*saved, "renamed")->m_Keyframes.GetKeyframes()[0]->m_TriggerEvent, "boom");
}

}  // namespace
