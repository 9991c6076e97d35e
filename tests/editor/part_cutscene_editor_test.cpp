// The particle cutscene editor and its brushes over a two-group cutscene:
// synthetic keys, typed text and pointer on the test's clock, each case's
// result saved with F9 and read back.
#include "engine/editor/part_cutscene_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/cutscene/part_cutscene.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/editor/part_cutscene_brush.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "tests/editor/video_editor_test_support.h"

namespace {

using cutscene::ParticleCutsceneGroup;
using cutscene::ParticleEditor;
using cutscene::ParticleSystem;
using math::Vec2;

// "Fire" keyed at frames 0 and 30 on a sphere source; "Smoke" without keys.
const char* const kScene =
    "ParticleCutscene = { Settings = { Looping = 1 }, Particles = {\n"
    "{ Name = 'Fire', MaxC = 40, Lifespan = { 0.5, 2 }, Source = { Type = 'sphere' }, Timeline = {\n"
    "  { Name = 'Pos', Type = 1, Values = { { Frame = 0, Value = { -0.2, -0.2 } }, { Frame = 30, Value = { 0, 0 } } } } } },\n"
    "{ Name = 'Smoke', MaxC = 10, Source = { Type = 'sphere' } },\n"
    "} }\n";
// Parses to a system with no groups, which still opens in the editor; the cases that begin without
// a current group start from it.
const char* const kEmpty = "ParticleCutscene = { Settings = { }, Particles = { } }\n";

// Tests drive the editor through the base fixture's keys, pointer and frames, then check live
// state through sys(), ed() and Group(), and the file through SaveAndReload. Raw pointers from
// these helpers belong to the open entry, so fetch them again after another Open.
class ParticleEditorTest : public editortest::EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    Solid("effects/default_part.png", 8, 8);
    cutscene::InstallParticleCutsceneEditor();
    // The counter is static and outlives each editor, so without this reset the GROUP_ numbers
    // would depend on which tests ran earlier in the process.
    ParticleEditor::s_GroupCounter = 1;
  }
  // The base closes its entry while the factory and cache set are still in place. Both are
  // process-wide, so they are cleared afterwards to keep the next test from inheriting them.
  void TearDown() override {
    EntryEditorTest::TearDown();
    ParticleSystem::SetEditorFactory(nullptr);
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
  }
  // The static_cast holds because Open creates no other kind of entry in this fixture.
  editor::EditorMain* EditorOf(cutscene::VFXEntry& e) const override {
    return static_cast<ParticleSystem&>(e).GetEditor();
  }
  ParticleSystem* Open(const char* scene = kScene) { return OpenEntry<ParticleSystem>("cutscenes/part.lua", scene); }
  ParticleSystem* sys() const { return static_cast<ParticleSystem*>(entry.get()); }
  // Gives null if the open entry has some other editor or none, which is why the first test
  // asserts on it before going further.
  ParticleEditor* ed() const { return dynamic_cast<ParticleEditor*>(Editor()); }
  ParticleCutsceneGroup* Group(size_t i) const { return sys()->GetGroups().at(i); }
  // Null means either that no brush is active or that the active one is of another type, so one
  // ASSERT_NE covers both.
  template <typename Brush>
  Brush* BrushNow() const {
    return dynamic_cast<Brush*>(Editor()->GetBrush());
  }
  // A null group, a missing track and a track without keys all come back as an empty list, so a
  // caller that cares about the difference must check the group itself.
  static std::vector<int32_t> Frames(ParticleCutsceneGroup* g, const char* track) {
    std::vector<int32_t> frames;
    if (g != nullptr && g->GetTimeline().FindTimeline(track) != nullptr)
      g->GetTimeline().FindTimeline(track)->GetKeyFrames(-1, -1, frames);
    return frames;
  }
  // The result of the lookup is not checked; the start value of -9 lies far from every value
  // expected here, so a lookup that writes nothing fails the comparison that follows.
  static Vec2 Vec2At(ParticleCutsceneGroup* g, const char* track, int32_t frame) {
    Vec2 v(-9.0f, -9.0f);
    g->GetTimeline().GetVec2(track, frame, v);
    return v;
  }
  // The popup manager is ticked by hand, half a second before the search and half a second after
  // the click, so the answer has been worked off when the caller looks at the groups. A failed
  // ASSERT here leaves just this helper, not the calling test.
  void AnswerDelete(const char* widget) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    for (int i = 0; i < 5; ++i) popups.Tick(0.1f);
    gameflow::UIPopup* question = popups.FindPopup("Yesno", false, false);
    ASSERT_NE(question, nullptr);
    Click(question->GetWidget(widget));
    for (int i = 0; i < 5; ++i) popups.Tick(0.1f);
  }
};

TEST_F(ParticleEditorTest, EmptySystemBindsNothingBrushesWithoutAGroupEndAndNewGroupsCountOnAcrossSystems) {
  Open(kEmpty);
  ASSERT_NE(ed(), nullptr);
  EXPECT_EQ(ed()->GetTimeline().GetRowCount(), 0);
  EXPECT_EQ(ed()->GetCurrentGroup(), nullptr);
  // The tap starts the brush and the following frame lets it notice that there is no group, so the
  // check has to come after Frame.
  for (SDL_Keycode key : {SDLK_1, SDLK_2, SDLK_3}) {
    Tap(key);
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "brush " << static_cast<char>(key) << " ends at once";
  }
  Tap(SDLK_4);
  Frame();
  auto* autoBrush = BrushNow<cutscene::ParticleAutoBrush>();
  ASSERT_NE(autoBrush, nullptr) << "the auto brush stays";
  // Called directly rather than through the pointer, so the press reaches the brush whatever lies
  // under the cursor.
  autoBrush->OnLeftPress();
  EXPECT_FALSE(autoBrush->IsRecording()) << "and does nothing";
  // Space ends the auto brush, so that N is pressed with no brush active.
  Tap(SDLK_SPACE);
  Frame();

  Tap(SDLK_n);
  ASSERT_EQ(sys()->GetGroups().size(), 1u);
  EXPECT_EQ(Group(0)->m_Name, "GROUP_1");
  EXPECT_EQ(Group(0)->GetCapacity(), 100);
  EXPECT_EQ(ed()->GetCurrentGroup(), Group(0));
  EXPECT_EQ(ed()->GetTimeline().GetRowCount(), 1);
  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ASSERT_EQ(saved->GetGroups().size(), 1u);
  EXPECT_EQ(saved->GetGroups()[0]->m_Name, "GROUP_1");

  // Another system of the run goes on counting.
  Open(kEmpty);
  // The first N moved the static counter from 1 to 2 and opening a new system does not set it
  // back, hence GROUP_2 for what is the first group of this system.
  Tap(SDLK_n);
  ASSERT_EQ(sys()->GetGroups().size(), 1u);
  EXPECT_EQ(Group(0)->m_Name, "GROUP_2");
}

TEST_F(ParticleEditorTest, BindingPicksTheFirstGroupAndTheFilterPanelShowsOnlyCheckedTracks) {
  Open();
  ASSERT_EQ(ed()->GetTimeline().GetRowCount(), 2);
  EXPECT_EQ(ed()->GetCurrentGroup(), Group(0));
  // The current group is already set by the opening itself; the selected row of the timeline is
  // read after one frame.
  Frame();
  EXPECT_EQ(ed()->GetTimeline().GetSelectedIndex(), 0);

  Tap(SDLK_f);
  auto* brush = BrushNow<cutscene::ParticleVisSettingBrush>();
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->PanelWidget("PosLBL"), nullptr);
  ASSERT_NE(brush->PanelWidget("Gravity"), nullptr);
  // The filter is a plain string of track names, each followed by a comma and a space. A click on
  // an unchecked box appends its name and a second click takes it out, leaving the others in
  // place.
  Click(brush->PanelWidget("Pos"));
  EXPECT_EQ(ed()->GetTimeline().m_Filter, "Pos, ");
  Click(brush->PanelWidget("Gravity"));
  EXPECT_EQ(ed()->GetTimeline().m_Filter, "Pos, Gravity, ");
  Click(brush->PanelWidget("Gravity"));
  EXPECT_EQ(ed()->GetTimeline().m_Filter, "Pos, ");
  // Fetched while the brush still exists, because the way to the panel goes through it.
  ui::UIWidget* panel = brush->GetPanel()->GetPanel();
  Tap(SDLK_SPACE);
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr);
  // IsPanel asks the manager about the bare pointer first, and the && stops there if the panel is
  // gone, so IsVisible is not called on a destroyed widget.
  EXPECT_FALSE(ui::UIManager::Instance().IsPanel(panel) && panel->IsVisible()) << "the panel goes with the brush";

  // A second opening checks what the filter holds.
  Tap(SDLK_f);
  // The filter is kept by the timeline and outlasts the brush, so a newly made panel has to take
  // its ticks from it. The old brush pointer is stale by now and is replaced.
  brush = BrushNow<cutscene::ParticleVisSettingBrush>();
  ASSERT_NE(brush, nullptr);
  auto* pos = dynamic_cast<ui::UICheckBox*>(brush->PanelWidget("Pos"));
  auto* size = dynamic_cast<ui::UICheckBox*>(brush->PanelWidget("Size"));
  ASSERT_NE(pos, nullptr);
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(pos->IsChecked());
  EXPECT_FALSE(size->IsChecked());
}

TEST_F(ParticleEditorTest, RightClickOnAGroupAsksAndOnlyYesDeletesIt) {
  // The names must match what AnswerDelete looks up: the popup "Yesno" and its two answer widgets.
  // The file has to exist before the first right click raises the question.
  File("ui/yesno.ui", R"(Panel = { Name = "Yesno", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.3 }, Children = {
    { Name = "YesNoText", Pos = { 0, 0 }, Size = { 0.4, 0.1 } },
    { Name = "YesWidget", Pos = { 0, 0.2 }, Size = { 0.1, 0.05 } },
    { Name = "NoWidget", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.05 } } } })");
  Open();
  const Vec2 smoke = Group(1)->GetEmitterWorldPosition();
  // The presses go straight to the editor, so the point must lie clear of the timeline panel for
  // them to be about the group.
  ASSERT_FALSE(ed()->GetTimeline().IsPointOverPanel(smoke));
  ed()->OnMousePress(0, Vec2(0.01f, 0.01f));
  EXPECT_EQ(ed()->GetCurrentGroup(), Group(0)) << "a click beside every group changes nothing";

  // Button 1 is the right one. The group becomes current at once, before the question is answered.
  ed()->OnMousePress(1, smoke);
  EXPECT_EQ(ed()->GetCurrentGroup(), Group(1));
  AnswerDelete("NoWidget");
  ASSERT_EQ(sys()->GetGroups().size(), 2u);
  EXPECT_EQ(ed()->GetCurrentGroup(), Group(1)) << "No keeps the group current";

  // Asking a second time also shows that a No leaves the editor able to raise the question again.
  ed()->OnMousePress(1, smoke);
  AnswerDelete("YesWidget");
  ASSERT_EQ(sys()->GetGroups().size(), 1u);
  // Deleting the current group leaves none current; the editor does not fall back to the remaining
  // one.
  EXPECT_EQ(ed()->GetCurrentGroup(), nullptr);
  EXPECT_EQ(ed()->GetTimeline().GetRowCount(), 1);
  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ASSERT_EQ(saved->GetGroups().size(), 1u);
  EXPECT_EQ(saved->GetGroups()[0]->m_Name, "Fire");
}

TEST_F(ParticleEditorTest, RedoKeyWithoutABrushLeavesTheTimelineWindowAlone) {
  Open();
  const int32_t length = ed()->GetTimeline().GetWindowLength();
  TapWith(SDLK_LCTRL, SDLK_x);
  EXPECT_EQ(ed()->GetTimeline().GetWindowLength(), length);
  // Without this half the test would also pass if X did nothing at all: the plain key lengthens
  // the window by 5, so the Ctrl form above really was kept from the timeline.
  Tap(SDLK_x);
  EXPECT_EQ(ed()->GetTimeline().GetWindowLength(), length + 5) << "a plain X still reaches the timeline";
}

TEST_F(ParticleEditorTest, EmitterPanelEntriesSetRatePoolSizesAndOrderedLifespan) {
  Open();
  // The keys laid at the end of the test go to the timeline's frame, so 12 is the frame read back
  // after saving.
  ed()->GetTimeline().SetFrame(12);
  Tap(SDLK_1);
  auto* brush = BrushNow<cutscene::ParticleSourceBrush>();
  ASSERT_NE(brush, nullptr);
  ParticleCutsceneGroup* fire = Group(0);
  EXPECT_EQ(brush->PanelWidget("PartMax")->GetText(), "40");
  // The rate is the pool size over the longest lifespan: 40 / 2 = 20. Typing a rate works the
  // other way, pool = rate times longest lifespan.
  EXPECT_EQ(brush->PanelWidget("PartSec")->GetText(), "20") << "40 particles over 2 s";
  EXPECT_EQ(brush->PanelWidget("PartLifeMax")->GetText(), "2.00");

  TypeInto(brush->PanelWidget("PartSec"), "0");
  EXPECT_EQ(fire->GetCapacity(), 0) << "a rate of 0 makes an empty pool";
  // Coming from an empty pool, the new size is built from the typed rate alone: 600 * 2 = 1200.
  // The PartMax entry follows and shows it with a thousands separator.
  TypeInto(brush->PanelWidget("PartSec"), "600");
  EXPECT_EQ(fire->GetCapacity(), 1200);
  EXPECT_EQ(brush->PanelWidget("PartMax")->GetText(), "1,200");

  // The wrong way round: a minimum of 3 over a maximum of 2.
  TypeInto(brush->PanelWidget("PartLifeMin"), "3");
  EXPECT_FLOAT_EQ(fire->m_LifespanMin, 2.0f);
  EXPECT_FLOAT_EQ(fire->m_LifespanMax, 3.0f);
  EXPECT_EQ(fire->GetCapacity(), 1800);
  // The text reads as 0, which puts the maximum below the minimum of 2, so the pair is swapped
  // again and ends as 0 and 2.
  TypeInto(brush->PanelWidget("PartLifeMax"), "oops");
  EXPECT_FLOAT_EQ(fire->m_LifespanMin, 0.0f) << "text without a number is 0";
  EXPECT_FLOAT_EQ(fire->m_LifespanMax, 2.0f) << "the ordered minimum stays";

  // Sizes are typed as percentages and stored as factors, 150 becoming 1.5 and 25 becoming 0.25.
  TypeInto(brush->PanelWidget("PartSizeFrom"), "150");
  TypeInto(brush->PanelWidget("PartSizeTo"), "25");
  EXPECT_FLOAT_EQ(fire->m_PartSizeStart, 1.5f);
  EXPECT_FLOAT_EQ(fire->m_PartSizeEnd, 0.25f);
  // The last entry still has the text focus, so it is dropped first; otherwise the digits would be
  // typed into the entry instead of laying keys.
  Manager().SetTextFocus(nullptr);
  // With the emitter brush active, 3 and 4 do not start the brushes of those numbers; they lay the
  // PartSize and Lifespan keys.
  Tap(SDLK_3);
  Tap(SDLK_4);
  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ParticleCutsceneGroup* back = saved->GetGroups().at(0);
  const Vec2 sizes = Vec2At(back, "PartSize", 12), life = Vec2At(back, "Lifespan", 12);
  EXPECT_NEAR(sizes.x, 1.5f, 1e-5f);
  EXPECT_NEAR(sizes.y, 0.25f, 1e-5f);
  EXPECT_NEAR(life.x, 0.0f, 1e-5f);
  EXPECT_NEAR(life.y, 2.0f, 1e-5f) << "the key is laid in order";
}

TEST_F(ParticleEditorTest, ColourKeysLandOnTheirOwnTrackAtTheTimelineFrame) {
  Open();
  ed()->GetTimeline().SetFrame(8);
  Tap(SDLK_5);
  auto* brush = BrushNow<cutscene::ParticleColorBrush>();
  ASSERT_NE(brush, nullptr);
  ASSERT_EQ(brush->m_Group, Group(0));
  brush->OnColorChanged(1.0f, 0.0f, 0.0f, 1.0f);
  // The number keys write the brush's present colour to a track: 1 to ColorStart, 3 to ColorEnd.
  // Red is set before the first and blue before the second, and since 2 is not pressed ColorMid
  // must stay empty.
  Tap(SDLK_1);
  brush->OnColorChosen(0.0f, 0.0f, 1.0f, 0.5f);
  // The mask drops the top byte, so the check does not depend on how an alpha of 0.5 is rounded
  // into it.
  EXPECT_EQ(brush->m_ColourARGB & 0x00FFFFFFu, 0x0000FFu) << "blue, packed";
  Tap(SDLK_3);
  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ParticleCutsceneGroup* back = saved->GetGroups().at(0);
  EXPECT_EQ(Frames(back, "ColorStart"), std::vector<int32_t>{8});
  EXPECT_TRUE(Frames(back, "ColorMid").empty());
  EXPECT_EQ(Frames(back, "ColorEnd"), std::vector<int32_t>{8});
  math::Vec4 end(0.0f, 0.0f, 0.0f, 0.0f);
  back->GetTimeline().GetVec4("ColorEnd", 8, end);
  EXPECT_FLOAT_EQ(end.z, 1.0f);
  EXPECT_FLOAT_EQ(end.w, 0.5f);
}

TEST_F(ParticleEditorTest, ZeroLifespanShowsARateOfZero) {
  Open("ParticleCutscene = { Particles = { { Name = 'Still', MaxC = 30, Lifespan = { 0, 0 } } } }\n");
  Tap(SDLK_1);
  auto* brush = BrushNow<cutscene::ParticleSourceBrush>();
  ASSERT_NE(brush, nullptr);
  // The rate divides by the longest lifespan, 30 / 0 here, so a zero lifespan needs its own answer
  // of 0.
  EXPECT_EQ(brush->GetRate(), 0);
  EXPECT_EQ(brush->PanelWidget("PartSec")->GetText(), "0");
}

TEST_F(ParticleEditorTest, GravityFollowsThePointerEveryFrameAndKeysOnOne) {
  Open();
  ed()->GetTimeline().SetFrame(5);
  Tap(SDLK_3);
  ASSERT_NE(BrushNow<cutscene::ParticleGravityBrush>(), nullptr);
  ParticleCutsceneGroup* fire = Group(0);
  const Vec2 source = fire->GetEmitterWorldPosition();
  // The vector is the pointer's position minus the source's. The brush samples it during a frame,
  // so each MoveTo needs a Frame before the check.
  MoveTo(source + Vec2(0.0f, 0.1f));
  Frame();
  EXPECT_NEAR(fire->m_GravityVector.x, 0.0f, 1e-4f);
  EXPECT_NEAR(fire->m_GravityVector.y, 0.1f, 1e-4f);
  MoveTo(source + Vec2(-0.2f, 0.0f));
  Frame();
  EXPECT_NEAR(fire->m_GravityVector.x, -0.2f, 1e-4f) << "no button needed";
  EXPECT_NEAR(fire->m_GravityVector.y, 0.0f, 1e-4f);
  // While the gravity brush is active, 1 lays the present vector as a key at the timeline's frame,
  // 5, instead of starting the emitter brush.
  Tap(SDLK_1);
  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  const Vec2 g = Vec2At(saved->GetGroups().at(0), "Gravity", 5);
  EXPECT_NEAR(g.x, -0.2f, 1e-4f);
  EXPECT_NEAR(g.y, 0.0f, 1e-4f);
}

// At 60 frames a second two frames only just reach the gap, so keys come every
// second or third frame; at 20 every frame lays one.
TEST_F(ParticleEditorTest, RecordingLaysAKeyPerThirtiethOfASecond) {
  // The presses span one gap fewer than their number. At 60 a second, 61 presses give 60 steps and
  // a key on every second or third, so 30 or 20; at 20 a second, 21 presses give 20 steps of 0.05
  // s, each longer than 1/30 s, so exactly 20.
  struct Case {
    float fps;
    int presses;
    size_t minKeys, maxKeys;
  };
  for (const Case& c : {Case{60.0f, 61, 20, 30}, Case{20.0f, 21, 20, 20}}) {
    Open();
    ParticleCutsceneGroup* smoke = Group(1);
    // Smoke is used because the scene gives it no keys, so its Pos track holds nothing but what
    // the recording lays.
    ed()->OnMousePress(0, smoke->GetEmitterWorldPosition());
    ASSERT_EQ(ed()->GetCurrentGroup(), smoke);
    ed()->GetTimeline().SetFrame(3);
    Tap(SDLK_4);
    auto* brush = BrushNow<cutscene::ParticleAutoBrush>();
    ASSERT_NE(brush, nullptr);
    util::FrameTimer& timer = util::FrameTimer::Instance();
    timer.m_TotalTime = 0.0f;
    for (int i = 0; i < c.presses; ++i) {
      // Total time is moved by hand to set the frame rate, and before the press, because the gap
      // between keys is measured on this clock. Repeating OnLeftPress each frame stands for a
      // button held down.
      timer.m_TotalTime += 1.0f / c.fps;
      MoveTo(Vec2(0.3f + 0.001f * static_cast<float>(i), 0.4f));
      Frame();
      brush->OnLeftPress();
    }
    // Letting go of the button ends the recording.
    brush->OnLeftClick();
    EXPECT_FALSE(brush->IsRecording());
    std::vector<int32_t> frames;
    for (int32_t f : Frames(smoke, "Pos")) {
      if (f > 3) frames.push_back(f);
    }
    EXPECT_GE(frames.size(), c.minKeys) << c.fps;
    EXPECT_LE(frames.size(), c.maxKeys) << c.fps;
    // The size checks above do not stop the test, and reading the minimum of an empty list would
    // dereference its end.
    if (!frames.empty()) {
      EXPECT_EQ(*std::min_element(frames.begin(), frames.end()), 4) << "keys start after the frame";
    }
    EXPECT_EQ(ed()->GetTimeline().GetFrame(), 3) << "the timeline's own frame stays";
    std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
    EXPECT_EQ(Frames(saved->GetGroups().at(1), "Pos").size(), Frames(smoke, "Pos").size());
  }
}

// Headings are degrees from straight up, clockwise on the screen: right is 270, below 180.
TEST_F(ParticleEditorTest, VelocityBrushAimsScalesAndSpreadsFromTheSourceAndKeysEachOnItsTrack) {
  Open();
  ed()->GetTimeline().SetFrame(6);
  Tap(SDLK_2);
  ASSERT_NE(BrushNow<cutscene::ParticleVelocityLife>(), nullptr);
  ParticleCutsceneGroup* fire = Group(0);
  const Vec2 source = fire->GetEmitterWorldPosition();
  MoveTo(source + Vec2(0.1f, 0.0f));
  Frame();
  EXPECT_NEAR(fire->m_Direction, 270.0f, 1e-3f) << "the pointer alone aims";
  // Each number key follows the step whose value it should fix, so a later step must not change a
  // key already laid.
  Tap(SDLK_1);
  Hold(SDLK_LSHIFT, true);
  // This point lies straight below the source and would aim at 180, so a heading still at 270
  // shows that Shift holds the aim.
  MoveTo(source + Vec2(0.0f, 0.2f));
  Frame();
  Hold(SDLK_LSHIFT, false);
  EXPECT_NEAR(fire->m_InitialForce, 0.2f, 1e-5f) << "Shift: the distance is the speed";
  EXPECT_NEAR(fire->m_Direction, 270.0f, 1e-3f) << "and the aim stays";
  Tap(SDLK_3);
  Hold(SDLK_LCTRL, true);
  // Right and below is a heading of 225, and 225 - 270 = -45: the spread is signed, measured from
  // the aim kept from the first step.
  MoveTo(source + Vec2(0.1f, 0.1f));
  Frame();
  EXPECT_NEAR(fire->m_DirRandom, -45.0f, 1e-3f) << "Ctrl: the angle from the aim is the spread";
  Tap(SDLK_2);
  Hold(SDLK_LCTRL, false);

  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ParticleCutsceneGroup* back = saved->GetGroups().at(0);
  struct Key {
    const char* track;
    float value;
  };
  // One key at frame 6 on each track also shows that no key press wrote to a neighbouring track.
  for (const Key& k : {Key{"Direction", 270.0f}, Key{"InitialForce", 0.2f}, Key{"DirRandom", -45.0f}}) {
    EXPECT_EQ(Frames(back, k.track), std::vector<int32_t>{6}) << k.track;
    float value = -1.0f;
    EXPECT_TRUE(back->GetTimeline().GetFloat(k.track, 6, value)) << k.track;
    EXPECT_NEAR(value, k.value, 1e-3f) << k.track;
  }
}

TEST_F(ParticleEditorTest, EmitterBrushListsEmitterKindsOnEnterAndSpritesOnT) {
  // The image and the sprite set naming it must be in place before the list is opened, since the
  // list takes its entries from the loaded sets.
  Solid("effects/spark.png", 6, 6);
  File("effects/sprites.lua", "Sprites = { { Name = 'spark', ImageFile = 'effects/spark.png', SpriteC = 1 } }\n");
  ASSERT_TRUE(Set().AddSet("effects/sprites.lua", false));
  Open();
  Tap(SDLK_1);
  ASSERT_NE(BrushNow<cutscene::ParticleSourceBrush>(), nullptr);
  Tap(SDLK_RETURN);
  auto* kinds = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->m_Title, "Emitter type");
  // Choosing a kind changes the group's source at once, and the burst flag comes with the type.
  Choose("burst_sphere");
  ASSERT_NE(Group(0)->GetSource(), nullptr);
  EXPECT_EQ(Group(0)->GetSource()->m_TypeName, "burst_sphere");
  EXPECT_TRUE(Group(0)->GetSource()->m_Burst);

  Tap(SDLK_t);
  auto* sprites = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection());
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(sprites->m_Title, "Texture");
  // The default particle image exists as a file but belongs to no sprite set, so it does not
  // appear here.
  ASSERT_EQ(sprites->GetEntries(), std::vector<std::string>{"spark"});
  Click(sprites->GetCell(0).m_Picture);
  Frame();
  EXPECT_EQ(Group(0)->GetTexture(), "spark");
  // Fetched afresh to show that the emitter brush is still the active one after the list has
  // closed, and that its panel took over the new name.
  auto* brush = BrushNow<cutscene::ParticleSourceBrush>();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->PanelWidget("Texture")->GetText(), "spark");

  std::unique_ptr<ParticleSystem> saved = SaveAndReload<ParticleSystem>();
  ParticleCutsceneGroup* back = saved->GetGroups().at(0);
  EXPECT_EQ(back->GetTexture(), "spark");
  ASSERT_NE(back->GetSource(), nullptr);
  EXPECT_EQ(back->GetSource()->m_TypeName, "burst_sphere");
  // The second group keeps its own kind, so the choice went to the current group alone.
  EXPECT_EQ(saved->GetGroups().at(1)->GetSource()->m_TypeName, "sphere");
}

}  // namespace
