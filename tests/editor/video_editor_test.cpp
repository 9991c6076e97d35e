// The video editor and its brushes, driven as the running game drives a
// video: the editor toggle, synthetic keys and typed text, pointer events
// handed to the video, the test's clock. Cases save the video with F9 and
// read the file back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/editor/base/editor_file_dialog.h"
#include "engine/editor/video_editor.h"
#include "engine/editor/video_timeline.h"
#include "engine/ui/ui_manager.h"
#include "tests/editor/video_editor_test_support.h"
#include "tests/util/fake_chooser.h"

namespace {

using cutscene::Video;
using cutscene::VideoEditor;
using cutscene::VidObjBase;
using editortest::ScriptedDialog;
using math::Vec2;

// An object of no visual (a plain box for the hit test) with one keyframe at frame 0.
std::string Box(const std::string& name, int id, float x, float y, float size = 0.2f) {
  // The same position goes to the object and to its keyframe at frame 0, so the box stays where
  // the case put it when the keyframe is applied.
  const std::string pos = "{ " + std::to_string(x) + ", " + std::to_string(y) + " }";
  // The closing comma lets cases join several boxes with + into the one Lua table that OpenVideo
  // wraps around them.
  return "{ Type = 'sprite', Name = '" + name + "', ID = " + std::to_string(id) + ", Pos = " + pos + ", Size = { " +
         std::to_string(size) + ", " + std::to_string(size) + " }, Timeline = { { Frame = 0, Pos = " + pos + " } } },";
}

// Looks up the editor, brush and objects afresh at each call instead of holding pointers, since a
// click or key in a case can replace the brush or delete an object. A case has to call OpenVideo
// first, because the lookups go through the loaded entry.
class VideoEditorTest : public editortest::VideoEntryTest {
 protected:
  VideoEditor* Vid() const { return dynamic_cast<VideoEditor*>(Editor()); }
  // Null both when no brush is active and when the active one is of another type; cases that must
  // tell these apart check GetBrush itself. The editor has to exist, as it is dereferenced here.
  template <typename Brush>
  Brush* BrushAs() const {
    return dynamic_cast<Brush*>(Editor()->GetBrush());
  }
  // Gives the first object of that exact name, or null, which is how cases see that an object has
  // been deleted. Find hands out const pointers, so the cast is what lets a case change the
  // object.
  VidObjBase* Object(const std::string& name) const { return const_cast<VidObjBase*>(Find(*video(), name)); }
  static std::vector<std::string> Names(const Video& v) {
    std::vector<std::string> names;
    for (const VidObjBase* o : v.m_Objects) names.push_back(o->m_Name);
    return names;
  }
};

// The boxes are laid out so that a wrong choice shows: two overlap, one gets switched off, and one
// lies beneath the timeline panel.
TEST_F(VideoEditorTest, CanvasClicksEditTheEarlierEditableObjectAndARightClickDeletesIt) {
  OpenVideo(Box("first", 0, 0.3f, 0.3f) + Box("second", 1, 0.35f, 0.35f) + Box("locked", 2, 0.6f, 0.5f) +
            Box("under", 3, 0.5f, 0.9f, 0.1f));
  ReleaseAt(Vec2(0.05f, 0.6f));
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "empty canvas opens nothing";
  // The box "under" is centred on this very point, so only the panel lying over it keeps the
  // release from selecting it.
  ReleaseAt(Vec2(0.5f, 0.9f));
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a release on the timeline panel is not the canvas's";

  // Boxes are centred on their position: "first" covers 0.2 to 0.4 on both axes and "second" 0.25
  // to 0.45, so 0.33 lies in both.
  ReleaseAt(Vec2(0.33f, 0.33f));
  auto* brush = BrushAs<cutscene::VidSetKeyframeBrush>();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_Object, Object("first")) << "both hold the point: the earlier one";
  Frame();
  EXPECT_EQ(video()->m_Selected, Object("first"));
  EXPECT_EQ(brush->m_HelpText, cutscene::VidSetKeyframeBrush::kHelp);

  Object("locked")->m_Enabled = false;
  // Space closes the brush opened for "first". Without it a brush would still be active, and the
  // null check after the next release would say nothing about the locked object.
  Tap(SDLK_SPACE);
  ReleaseAt(Vec2(0.6f, 0.5f));
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "an object off for editing is not selected";
  ReleaseAt(Vec2(0.6f, 0.5f), 1);
  // A deletion shows in the object list after a frame, so one has to run before the object can be
  // said to have survived.
  Frame();
  EXPECT_NE(Object("locked"), nullptr) << "nor deleted";

  // The selection is dropped at once, while the list is compared after a frame. The point is the
  // one that selected "first" above, so left and right click are shown to pick the same object.
  ReleaseAt(Vec2(0.33f, 0.33f), 1);
  EXPECT_EQ(video()->m_Selected, nullptr);
  Frame();
  EXPECT_EQ(Names(*video()), (std::vector<std::string>{"second", "locked", "under"}));
  EXPECT_EQ(Names(*SaveAndReload<Video>()), (std::vector<std::string>{"second", "locked", "under"}));
}

// The number in a name carries on from the objects already there: with sort values 0 and 1 taken,
// the three new ones get 002, 003 and 004. The text before it comes from the visual, so the kind
// "partsys" gives "p2d_003".
TEST_F(VideoEditorTest, ANewObjectTakesItsKindsVisualAndANameOfVisualAndSortValue) {
  OpenVideo(Box("a", 0, 0.1f, 0.1f) + Box("b", 1, 0.9f, 0.9f));
  struct Case {
    const char* kind;
    const char* visual;
    const char* name;
  };
  const Case cases[] = {{"sprite", "sprite", "sprite_002"}, {"partsys", "p2d", "p2d_003"}, {"vanim", "vanim", "vanim_004"}};
  for (const Case& c : cases) {
    Tap(SDLK_1);
    auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_Title, "Objects");
    MoveTo(Vec2(0.5f, 0.4f));
    Choose(c.kind);
    Frame();
    VidObjBase* made = Object(c.name);
    ASSERT_NE(made, nullptr) << c.kind;
    ASSERT_NE(made->m_Visual, nullptr);
    EXPECT_EQ(made->m_Visual->m_Name, c.visual);
    EXPECT_TRUE(made->m_Visible);
    // A new object goes to the end of the list, and its index agrees with its place there.
    EXPECT_EQ(made->m_Index, static_cast<int32_t>(video()->m_Objects.size()) - 1);
    auto* brush = BrushAs<cutscene::VidSetKeyframeBrush>();
    ASSERT_NE(brush, nullptr) << "the keyframe brush follows";
    EXPECT_EQ(brush->m_Object, made);
    Tap(SDLK_SPACE);
    // No keyframe key was pressed, yet one exists at frame 0, the frame the video stands on
    // throughout this case.
    EXPECT_EQ(Frames(*made), (std::vector<int32_t>{0})) << "an edited object keeps a keyframe";
  }
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  EXPECT_EQ(Names(*saved), (std::vector<std::string>{"a", "b", "sprite_002", "p2d_003", "vanim_004"}));
  ASSERT_NE(Find(*saved, "p2d_003")->m_Visual, nullptr);
  EXPECT_EQ(Find(*saved, "p2d_003")->m_Visual->m_Name, "p2d");
}

// Runs the brush's keys on a frame that has no keyframe at first, then on the same frame once it
// has one, and reads the results from the saved file.
TEST_F(VideoEditorTest, KeyframeKeysActOnTheCurrentFrame) {
  OpenVideo("{ Type = 'sprite', Name = 'hero', ID = 0, Vis = 'sprite', Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 }, "
            "Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } } } },");
  VidObjBase* hero = Object("hero");
  Vid()->EditObject(hero);
  video()->SeekToFrame(10);

  // Q needs an existing keyframe to put the sound on, so on a bare frame it must stop before
  // asking for a file.
  Tap(SDLK_q);
  EXPECT_TRUE(ScriptedDialog::Get().calls.empty()) << "no keyframe at frame 10: no dialog";
  // Between them these four keys leave a keyframe at frame 10. The reloaded file shows the rest of
  // their work: the additive flag on that keyframe, the mask on the visual and the path mode on
  // the whole keyframe list.
  Tap(SDLK_a);
  Tap(SDLK_m);
  Tap(SDLK_l);
  Tap(SDLK_f);
  EXPECT_EQ(Frames(*hero), (std::vector<int32_t>{0, 10}));
  // The answer is queued before the key because the scripted dialog replies while the key is being
  // handled. The absolute path is expected back as "sounds/boom.ogg", cut down to start at the
  // sounds folder.
  ScriptedDialog::Get().answers.push_back("/somewhere/sounds/boom.ogg");
  Tap(SDLK_q);
  ASSERT_EQ(ScriptedDialog::Get().calls.size(), 1u);
  EXPECT_EQ(ScriptedDialog::Get().calls[0].extension, "*.ogg, *.wav, *.mp3");
  EXPECT_EQ(ScriptedDialog::Get().calls[0].title, "Sound File");
  Tap(SDLK_i);
  ASSERT_NE(Editor()->GetSelection(), nullptr);
  EXPECT_EQ(Editor()->GetSelection()->m_Title, "Sprite");
  Tap(SDLK_v);  // the framework hides the list

  Tap(SDLK_c);
  // The key only asks for the change of brush; the new one is in place after a frame.
  Frame();
  auto* colour = BrushAs<cutscene::VidSetColorBrush>();
  ASSERT_NE(colour, nullptr) << "C hands over to the colour brush";
  // The colour is packed as alpha, red, green, blue, one byte each. Alpha 0.5 becomes 127.5 of 255
  // and rounds to 128, hence the leading 0x80.
  colour->OnColorChanged(1.0f, 0.0f, 0.0f, 0.5f);
  EXPECT_EQ(hero->m_Colour, 0x80FF0000u);
  Tap(SDLK_f);
  // Confirming turns the object itself opaque green but writes no keyframe, so frame 10 still
  // holds the red that F stored just before.
  colour->OnColorChosen(0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(hero->m_Colour, 0xFF00FF00u);
  Frame();
  EXPECT_NE(BrushAs<cutscene::VidSetKeyframeBrush>(), nullptr) << "confirming goes back to the keyframe brush";
  Tap(SDLK_SPACE);

  // The pointers and references taken below point into this video, so it has to stay alive until
  // the last check.
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  const VidObjBase* h = Find(*saved, "hero");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(Frames(*h), (std::vector<int32_t>{0, 10}));
  const cutscene::VidKeyframe& k = *h->m_Keyframes.GetKeyframes()[1];
  EXPECT_TRUE(k.m_IsAdditive);
  EXPECT_EQ(k.m_TriggerSound, "sounds/boom.ogg");
  EXPECT_FLOAT_EQ(k.m_Color.x, 1.0f) << "the colour brush's F kept the half-transparent red";
  EXPECT_FLOAT_EQ(k.m_Color.y, 0.0f);
  // The alpha went through a byte on its way to the keyframe, so it comes back as 128/255, about
  // 0.502, and not as the 0.5 that was passed in.
  EXPECT_NEAR(k.m_Color.w, 128.0f / 255.0f, 1e-4f);
  EXPECT_FALSE(h->m_Keyframes.GetKeyframes()[0]->m_IsAdditive) << "frame 0 untouched";
  ASSERT_NE(h->m_Visual, nullptr);
  EXPECT_TRUE(h->m_Visual->m_Mask);
  EXPECT_EQ(h->m_Keyframes.GetPathMode(), 1);
}

TEST_F(VideoEditorTest, QPicksTheKeyframesSoundInTheDesktopsChooserOrWithoutOneInTheEditorsOwnDialog) {
  // The second round replaces PATH for the whole process. A destructor puts it back even when a
  // failed ASSERT leaves the test early.
  struct RestorePath {
    std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ~RestorePath() { setenv("PATH", saved.c_str(), 1); }
  } restore;
  // With no scripted dialog installed, Q takes the route it has in the running editor: the
  // desktop's chooser, or failing that the editor's own dialog.
  editor::EditorMain::SetFileDialog(nullptr);
  std::filesystem::create_directories(m_Dir / "sounds");
  const std::string sound = m_Dir.Write("sounds/boom.ogg", "ogg");
  // Looks the object up by name at each call, because each round opens a new video and destroys
  // the last one's objects. It needs a keyframe at the current time; both rounds stay on frame 0,
  // which has one.
  const auto keyframeSound = [this]() { return Object("hero")->FindKeyframeAtTime()->m_TriggerSound; };
  for (const bool desktop : {true, false}) {
    SCOPED_TRACE(desktop ? "desktop chooser" : "none");
    OpenVideo("{ Type = 'sprite', Name = 'hero', ID = 0, Vis = 'sprite', Pos = { 0.5, 0.5 }, Size = { 0.2, 0.2 }, "
              "Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } } } },");
    Vid()->EditObject(Object("hero"));
    if (desktop) {
      testutil::FakeChooser chooser(m_Dir, sound, 0);
      Tap(SDLK_q);
      EXPECT_FALSE(chooser.Arguments().empty()) << "the desktop's chooser was asked";
      EXPECT_EQ(Vid()->GetFileDialog(), nullptr);
      EXPECT_EQ(keyframeSound(), "sounds/boom.ogg");
      continue;
    }
    std::filesystem::create_directories(m_Dir / "empty");
    // An empty folder as the whole PATH means no chooser program can be found. setenv copies the
    // text, so the temporary path may go away afterwards.
    setenv("PATH", (m_Dir / "empty").c_str(), 1);
    Tap(SDLK_q);
    ASSERT_NE(Vid()->GetFileDialog(), nullptr) << "the editor's own dialog opens";
    ASSERT_NE(ui::UIManager::Instance().GetFocusedText(), nullptr);
    // The name is relative to the folder shown, the working folder.
    testutil::PushText("sounds/boom.ogg");
    Pump();
    EXPECT_EQ(Vid()->GetFileDialog()->GetName(), "sounds/boom.ogg");
    EXPECT_EQ(keyframeSound(), "") << "nothing before it is confirmed";
    Tap(SDLK_RETURN);
    Frame();
    EXPECT_EQ(Vid()->GetFileDialog(), nullptr);
    EXPECT_EQ(keyframeSound(), "sounds/boom.ogg");
  }
  editor::EditorMain::SetFileDialog(&ScriptedDialog::Answer);
}

// The pointer travels by +0.1 and -0.05, so the keyframe at (0.2, 0.2) ends at (0.3, 0.15) and the
// one at (0.6, 0.4) at (0.7, 0.35). Both move although the video stands on frame 0.
TEST_F(VideoEditorTest, CtrlAMovesEveryKeyframeByThePointersTravel) {
  OpenVideo("{ Type = 'sprite', Name = 'o', ID = 0, Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, Timeline = { "
            "{ Frame = 0, Pos = { 0.2, 0.2 } }, { Frame = 30, Pos = { 0.6, 0.4 } } } },");
  Vid()->EditObject(Object("o"));
  MoveTo(Vec2(0.5f, 0.5f));
  Hold(SDLK_LCTRL, true);
  Hold(SDLK_a, true);
  // One frame with the keys down and the pointer still at rest fixes the start, so the travel is
  // measured from (0.5, 0.5).
  Frame();
  MoveTo(Vec2(0.6f, 0.45f));
  Frame();
  // A is let go before Ctrl, so it is at no time held alone; without Ctrl it is a different
  // command.
  Hold(SDLK_a, false);
  Hold(SDLK_LCTRL, false);
  Tap(SDLK_SPACE);
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  const auto& keys = Find(*saved, "o")->m_Keyframes.GetKeyframes();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NEAR(keys[0]->m_Pos.x, 0.3f, 1e-4f);
  EXPECT_NEAR(keys[0]->m_Pos.y, 0.15f, 1e-4f);
  EXPECT_NEAR(keys[1]->m_Pos.x, 0.7f, 1e-4f);
  EXPECT_NEAR(keys[1]->m_Pos.y, 0.35f, 1e-4f);
}

// Names are matched without regard to case. "TARGET" is therefore left out of the list along with
// "target", and choosing "src" copies from "src" and then from "Src". The second copy replaces the
// first: frame 5 gives way to 7 and 9.
TEST_F(VideoEditorTest, CloningListsOtherNamesAndCopiesEachChosenObjectInListOrder) {
  OpenVideo(
      "{ Type = 'sprite', Name = 'target', ID = 0, Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 }, "
      "Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } } } },"
      "{ Type = 'sprite', Name = 'TARGET', ID = 1, Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, Timeline = { { Frame = 3 } } },"
      "{ Type = 'sprite', Name = 'src', ID = 2, Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, "
      "Timeline = { { Frame = 5, Pos = { 0.2, 0.2 } } } },"
      "{ Type = 'sprite', Name = 'Src', ID = 3, Pos = { 0.3, 0.3 }, Size = { 0.1, 0.1 }, "
      "Timeline = { { Frame = 7, Pos = { 0.3, 0.3 } }, { Frame = 9, Pos = { 0.4, 0.4 } } } },");
  Vid()->EditObject(Object("target"));
  TapWith(SDLK_LSHIFT, SDLK_t);
  Frame();
  auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"src", "Src"})) << "no object of the target's name";
  Choose("src");
  Frame();
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  const VidObjBase* t = Find(*saved, "target");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Frames(*t), (std::vector<int32_t>{7, 9})) << "the later of the two wins";
  for (const cutscene::VidKeyframe* k : t->m_Keyframes.GetKeyframes()) {
    EXPECT_NEAR(k->m_Pos.x, 0.5f, 1e-4f) << "Shift+T: the target's own position";
  }
}

// Of the four entries, the sprite layer and the one without a type become objects; the "anim"
// layer and the plain string are passed over. Names lose their bracketed part, and the picture
// loses its extension.
TEST_F(VideoEditorTest, F8ImportsSpriteAndUntypedLayersOfARoom) {
  Video* v = OpenVideo(Box("kept", 0, 0.1f, 0.1f));
  File("rooms/room.lua",
       "Info = { Width = 0, Height = 400 }\n"
       "Layers = {\n"
       "  { Name = 'hero[sprite:hero_idle.png]', X = 100, Y = 40, Width = 200, Height = 80 },\n"
       "  { Name = 'door[anim]', X = 10, Y = 10, Width = 10, Height = 10 },\n"
       "  { Name = 'tree', X = 500, Y = 200 },\n"
       "  'not a table',\n"
       "}\n");
  ScriptedDialog::Get().answers.push_back("rooms/room.lua");
  Tap(SDLK_F8);
  ASSERT_EQ(ScriptedDialog::Get().calls.size(), 1u);
  EXPECT_EQ(ScriptedDialog::Get().calls[0].title, "Load room file");
  EXPECT_EQ(ScriptedDialog::Get().calls[0].folder, "rooms");
  EXPECT_EQ(Names(*v), (std::vector<std::string>{"kept", "hero", "tree"}));
  const VidObjBase* hero = Object("hero");
  ASSERT_NE(hero->m_Visual, nullptr);
  EXPECT_EQ(hero->m_Visual->m_ResourceName, "hero_idle");
  // Width 0 takes the render width (1000).
  EXPECT_NEAR(hero->m_Position.x, 0.1f + 0.1f, 1e-5f);
  // The object's position is the layer's centre as a fraction of the room: 40/400 for the top edge
  // plus 40/400 for half the height of 80.
  EXPECT_NEAR(hero->m_Position.y, 0.1f + 0.1f, 1e-5f);
  EXPECT_EQ(Object("tree")->m_Visual->m_ResourceName, "");
  // A layer without a size counts as zero wide, so its centre is its X: 500/1000.
  EXPECT_NEAR(Object("tree")->m_Position.x, 0.5f, 1e-5f);

  // A file that does not run imports nothing.
  File("rooms/broken.lua", "Layers = { { Name = 'x' } \n");
  ScriptedDialog::Get().answers.push_back("rooms/broken.lua");
  Tap(SDLK_F8);
  EXPECT_EQ(video()->m_Objects.size(), 3u);
  std::unique_ptr<Video> saved = SaveAndReload<Video>();
  EXPECT_EQ(Names(*saved), (std::vector<std::string>{"kept", "hero", "tree"}));
}

TEST_F(VideoEditorTest, TogglingAgainClosesBothAndRewinds) {
  Video* v = OpenVideo(Box("a", 0, 0.5f, 0.5f));
  ASSERT_NE(v->GetPanel(), nullptr);
  ASSERT_NE(Manager().FindPanel("editor_timeline"), nullptr);
  v->SeekToFrame(12);
  v->ToggleEditor();
  EXPECT_FALSE(v->IsEditing());
  EXPECT_EQ(v->GetPanel(), nullptr);
  EXPECT_FLOAT_EQ(v->m_Time, 0.0f);
  // The panel is hidden, not taken out of the manager, so it can still be found by name here
  // although the video no longer hands it out.
  EXPECT_FALSE(Manager().FindPanel("editor_timeline")->IsVisible());
}

}  // namespace
