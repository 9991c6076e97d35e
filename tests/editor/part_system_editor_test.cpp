// The 2-D particle system editor and its node brushes, opened on a "P2DVFX"
// entry as the game opens it: synthetic keys and pointer on the test's clock,
// each edit saved with F9 and the ".p2d" file read back.
#include "engine/editor/part_system_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_p2d.h"
#include "engine/dd/manager.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/part_node_brush.h"
#include "engine/math/color.h"
#include "engine/part2d/part2d_force.h"
#include "engine/util/logger.h"
#include "tests/editor/video_editor_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using cutscene::eP2DEmitterKind;
using cutscene::VFXP2D;
using math::Vec2;
using part2d::Part2D;
using part2d::Part2DGroup;
using part2d::PartEditor;

// "Left" 0.2 left of the centre, emitting every 0.05 s; "Right" with a linear force.
const char* const kTwoGroups =
    "Part2D = {\n"
    "{ Image = 'effects/default_part.png', MaxC = 40, Offset = { -0.2, 0 }, GenRate = 0.05 },\n"
    "{ Image = 'effects/default_part.png', MaxC = 10, Offset = { 0.2, 0.1 }, GenRate = 0,\n"
    "  Forces = { { Type = 'Linear', Force = { 0, 0.5 } } } },\n"
    "}\n";
// Opened as an entry this gives a system with no groups, while loading it into an editor that is
// already open changes nothing; both uses are tested.
const char* const kNoGroups = "Part2D = { }\n";

// 20 pixels of the 1000 x 500 render size.
const Vec2 kHandle(0.02f, 0.04f);

// For positions the tolerance of 1e-4 is a tenth of a pixel across and a twentieth down, at the
// 1000 x 500 render size. Both components carry the same label on failure.
void ExpectVec2(const Vec2& actual, const Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Holds one open "P2DVFX" entry whose system is edited live, plus the last copy read back from
// disk. Select a group with Pick first if a case needs one, since opening leaves none selected.
class PartSystemEditorTest : public editortest::EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    Solid("effects/default_part.png", 8, 8);
    Solid("framework/color_current.png", 4, 4);
    part2d::InstallParticleSystemEditor();
  }
  // The reloaded entry goes first, while the base fixture is still set up; as a member it would
  // otherwise be destroyed after the base's TearDown. The factory and the debug shapes are
  // process-wide and are cleared for the next test.
  void TearDown() override {
    m_Saved.reset();
    EntryEditorTest::TearDown();
    VFXP2D::SetEditorFactory(nullptr);
    dd::Manager::Instance().Clear();
  }
  editor::EditorMain* EditorOf(cutscene::VFXEntry& e) const override { return static_cast<VFXP2D&>(e).GetEditor(); }
  VFXP2D* Open(const char* text = kTwoGroups) { return OpenEntry<VFXP2D>("effects/edited.p2d", text); }
  VFXP2D* p2d() const { return static_cast<VFXP2D*>(entry.get()); }
  PartEditor* ed() const { return dynamic_cast<PartEditor*>(Editor()); }
  // Asks the editor and not the entry, so it needs an open editor. Loading another file replaces
  // the system, and pointers taken earlier then no longer refer to the edited one.
  Part2D* sys() const { return ed()->GetSystem(); }
  Part2DGroup* Group(int32_t i) const { return sys()->GetGroup(i); }
  // The system centre plus the group's offset: (0.5, 0.5) + (-0.2, 0) puts "Left" at (0.3, 0.5),
  // and "Right" sits at (0.7, 0.6). It moves with the offset, so take it anew after an edit.
  Vec2 Centre(int32_t i) const { return ed()->GroupCentre(*Group(i)); }
  template <typename Brush>
  Brush* BrushNow() const {
    return dynamic_cast<Brush*>(Editor()->GetBrush());
  }
  // A left click of the group brush on the group: it becomes the selected one.
  void Pick(int32_t i) {
    // This leaves the group brush active. A caller can go straight on to another brush's number
    // key, but ends it with Space before using plain editor keys.
    Tap(SDLK_1);
    ReleaseAt(Centre(i));
    ASSERT_EQ(ed()->GetSelected(), Group(i));
  }
  void CtrlClickAt(const Vec2& p) {
    // Ctrl has to be down while the button is released, because that is when the brush decides
    // between selecting a group and making one.
    Hold(SDLK_LCTRL, true);
    ReleaseAt(p);
    Hold(SDLK_LCTRL, false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // F9, then the file read back as a fresh entry reads it; the fixture keeps the entry.
  Part2D* Saved() {
    // The returned system belongs to the entry in m_Saved, so a second call replaces that entry
    // and the earlier pointer must not be used again.
    m_Saved = SaveAndReload<VFXP2D>();
    return m_Saved->GetSystem();
  }

  std::unique_ptr<VFXP2D> m_Saved;
};

TEST_F(PartSystemEditorTest, CtrlClickMakesAGroupOfAHundredAndHeldArrowsChangeItsCountWithinOneTo2000) {
  Open(kNoGroups);
  ASSERT_NE(ed(), nullptr);
  EXPECT_EQ(PartEditor::Current(), ed());
  Tap(SDLK_1);
  auto* brush = BrushNow<part2d::GroupBrush>();
  ASSERT_NE(brush, nullptr);
  // (0.6, 0.4) minus the centre (0.5, 0.5) gives the offset of (0.1, -0.1) checked below.
  CtrlClickAt(Vec2(0.6f, 0.4f));
  ASSERT_EQ(sys()->GroupCount(), 1);
  Part2DGroup* made = Group(0);
  EXPECT_EQ(ed()->GetSelected(), made);
  EXPECT_EQ(made->m_MaxC, 100);
  EXPECT_EQ(made->ImageName(), "effects/default_part.png");
  ExpectVec2(made->m_Offset, Vec2(0.1f, -0.1f), "the offset is the cursor from the centre");
  Frames(30);
  EXPECT_EQ(made->m_MaxC, 100) << "no arrow, no change";
  EXPECT_GT(made->m_Live, 10) << "the editor's emitter keeps the group going";

  Hold(SDLK_UP, true);
  // Sixty frames make one second here, so 100 a second takes the count from 100 to 200, with one
  // to spare for rounding. Each new count restarts the group, which keeps the live number near
  // zero while the key is held.
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_LE(made->m_Live, 2) << "a count set while held restarts the particles";
  }
  EXPECT_NEAR(made->m_MaxC, 200, 1) << "100 a second";
  // m_Counter is the fractional count behind m_MaxC. Setting it near the limit spares about 18
  // seconds of held key: 30 frames add 50, so 1990 would reach 2040 and stops at 2000.
  brush->m_Counter = 1990.0f;
  Frames(30);
  EXPECT_EQ(made->m_MaxC, 2000) << "capped";
  Hold(SDLK_UP, false);
  Hold(SDLK_DOWN, true);
  // Half a second down takes 50 off, so 5 would end at -45 and is held at 1.
  brush->m_Counter = 5.0f;
  Frames(30);
  EXPECT_EQ(made->m_MaxC, 1) << "one at the least";
  Hold(SDLK_DOWN, false);

  Part2D* saved = Saved();
  ASSERT_EQ(saved->GroupCount(), 1);
  EXPECT_EQ(saved->GetGroup(0)->m_MaxC, 1);
  EXPECT_EQ(saved->GetGroup(0)->ImageName(), "effects/default_part.png");
  ExpectVec2(saved->GetGroup(0)->m_Offset, Vec2(0.1f, -0.1f), "saved offset");
}

TEST_F(PartSystemEditorTest, RightClickRemovesOnlyTheGroupUnderTheCursorAndPassesOtherClicksOn) {
  Open();
  Pick(1);
  // The handle reaches 0.02 to the side, and this point lies 0.005 beyond it. The pointer is moved
  // to the same spot before each release, so cursor and event agree.
  const Vec2 beside = Centre(1) + kHandle + Vec2(0.005f, 0.0f);
  MoveTo(beside);
  EXPECT_FALSE(ed()->OnMouseRelease(1, beside)) << "not consumed";
  EXPECT_EQ(sys()->GroupCount(), 2);
  const Vec2 edge = Centre(1) + kHandle;
  MoveTo(edge);
  EXPECT_TRUE(ed()->OnMouseRelease(1, edge)) << "the box edge counts";
  ASSERT_EQ(sys()->GroupCount(), 1);
  EXPECT_EQ(ed()->GetSelected(), nullptr) << "the selected group went";
  // The groups are told apart by their counts: 40 is "Left", so the one that went is "Right" with
  // its 10.
  EXPECT_EQ(Group(0)->m_MaxC, 40);

  Part2D* saved = Saved();
  ASSERT_EQ(saved->GroupCount(), 1);
  EXPECT_EQ(saved->GetGroup(0)->m_MaxC, 40);
}

TEST_F(PartSystemEditorTest, ShiftMovesAltSpreadsTheBirthAreaAndCentringUndoesAMoveInTheSameTick) {
  Open();
  Pick(0);
  Hold(SDLK_LSHIFT, true);
  // The offset is the cursor from the system centre: (0.4, 0.3) - (0.5, 0.5) = (-0.1, -0.2). It is
  // taken during the frame, so Shift must stay down until after it.
  MoveTo(Vec2(0.4f, 0.3f));
  Frame();
  Hold(SDLK_LSHIFT, false);
  ExpectVec2(Group(0)->m_Offset, Vec2(-0.1f, -0.2f), "moved with Shift");
  Hold(SDLK_LALT, true);
  // The birth area is measured from the group's own centre, now (0.4, 0.3), and keeps its sign:
  // (0.35, 0.27) gives (-0.05, -0.03).
  MoveTo(Vec2(0.35f, 0.27f));
  Frame();
  Hold(SDLK_LALT, false);
  ExpectVec2(Group(0)->m_FuzzyBirth, Vec2(-0.05f, -0.03f), "the birth area may point left and up");
  // The handle spans the same area either way round.
  ed()->Select(nullptr);
  // The click lies 0.06 off the centre on the side away from the birth area, outside the plain
  // handle of 0.02 by 0.04. Handle and birth area together reach 0.07 each way, so it hits. The
  // selection was cleared first, so it can come from no other click.
  ReleaseAt(Vec2(0.4f, 0.3f) + Vec2(0.06f, 0.06f));
  EXPECT_EQ(ed()->GetSelected(), Group(0));

  Tap(SDLK_f);
  EXPECT_TRUE(ed()->IsCentring());
  Hold(SDLK_LSHIFT, true);
  // Shift alone would put the group at (0.2, 0.1). Centring has to run after the move within the
  // same tick, or that offset would show for a frame.
  MoveTo(Vec2(0.7f, 0.6f));
  Frame();
  Hold(SDLK_LSHIFT, false);
  ExpectVec2(Group(0)->m_Offset, Vec2(0.0f, 0.0f), "centred again in the same tick");
  ExpectVec2(Group(1)->m_Offset, Vec2(0.0f, 0.0f), "every group is centred");
  EXPECT_NE(ed()->GetStatusText().find("Forcing groups centered"), std::string::npos);

  Part2D* saved = Saved();
  ExpectVec2(saved->GetGroup(0)->m_Offset, Vec2(0.0f, 0.0f), "saved offset");
  // Centring resets the offsets and leaves the birth area alone.
  ExpectVec2(saved->GetGroup(0)->m_FuzzyBirth, Vec2(-0.05f, -0.03f), "saved birth area");
}

TEST_F(PartSystemEditorTest, TabCyclesTheEmitterAndClosingHandsSystemAndEmitterToTheEntry) {
  Open();
  part2d::Part2DEmitter* emitter = ed()->GetEmitter();
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->m_FillMode, eP2DEmitterKind::Continuous);
  EXPECT_FLOAT_EQ(emitter->m_Interval, 0.01f);
  ExpectVec2(sys()->m_Origin, Vec2(0.5f, 0.5f), "the system centre");
  struct Step {
    int32_t kind;
    float interval;
  };
  // The cycle runs continuous, follow, burst and round again, and burst brings its longer interval
  // of 2 s, which must go back to 0.01 on leaving it. The fourth tap stops on follow so that the
  // saved kind differs from the one at opening.
  for (const Step& s : {Step{eP2DEmitterKind::Follow, 0.01f}, Step{eP2DEmitterKind::Burst, 2.0f},
                        Step{eP2DEmitterKind::Continuous, 0.01f}, Step{eP2DEmitterKind::Follow, 0.01f}}) {
    Tap(SDLK_TAB);
    EXPECT_EQ(emitter->m_FillMode, s.kind);
    EXPECT_FLOAT_EQ(emitter->m_Interval, s.interval) << s.kind;
  }
  // Kept now because sys() goes through the editor, which is gone after the toggle.
  Part2D* edited = sys();
  // Clears out the particles made under the earlier kinds, so those counted next come from the
  // follow kind.
  Group(0)->Reset();
  Frames(5);
  EXPECT_GT(Group(0)->m_Live, 0) << "follow emits as continuous";

  p2d()->ToggleEditor();
  EXPECT_FALSE(p2d()->IsEditing());
  EXPECT_EQ(PartEditor::Current(), nullptr);
  EXPECT_EQ(p2d()->GetSystem(), edited);
  EXPECT_EQ(p2d()->GetEmitter(), emitter) << "the editor's emitter goes on";
  // The emitter must still point at the system that was handed over, or the entry would play
  // something other than what was edited.
  EXPECT_EQ(p2d()->GetEmitter()->m_System, edited);
  const std::string path = m_Dir / "closed.lua";
  // With the editor closed there is no F9, so the entry is saved directly. The text is then copied
  // under a relative name, which is how Load is given its file.
  ASSERT_TRUE(p2d()->SaveToFile(path));
  File("closed_copy.lua", Slurp(path));
  VFXP2D back;
  ASSERT_TRUE(back.Load("closed_copy.lua"));
  EXPECT_EQ(back.GetEmitter()->m_FillMode, eP2DEmitterKind::Follow);
  EXPECT_EQ(back.GetSystem()->GroupCount(), 2);
}

TEST_F(PartSystemEditorTest, FlagKeysChangeOnlyASelectedGroupAndShiftFFlipsTheSystem) {
  Open();
  // No group is selected yet, so the keys must neither fail nor fall back to the first group.
  for (SDL_Keycode key : {SDLK_a, SDLK_r, SDLK_s}) Tap(key);
  EXPECT_FALSE(Group(0)->m_Additive) << "nothing without a selected group";
  EXPECT_FALSE(Group(0)->m_LockRect);
  Pick(0);
  // Ends the group brush that Pick left active, so the flag keys are pressed with no brush
  // running.
  Tap(SDLK_SPACE);
  for (SDL_Keycode key : {SDLK_a, SDLK_r, SDLK_s}) Tap(key);
  EXPECT_TRUE(Group(0)->m_Additive);
  EXPECT_TRUE(Group(0)->m_LockRect);
  EXPECT_TRUE(Group(0)->m_LockSize);
  EXPECT_FALSE(Group(1)->m_Additive);
  // F alone switches centring and Shift+F flips the system, so the handler has to look at the
  // modifier before doing either.
  TapWith(SDLK_LSHIFT, SDLK_f);
  EXPECT_TRUE(sys()->m_Mirror);
  EXPECT_FALSE(ed()->IsCentring()) << "Shift+F is the flip only";
  // The status text is read after a frame so that it takes in the flags just set.
  Frame();
  EXPECT_NE(ed()->GetStatusText().find("Force Rectangular, Lock Size"), std::string::npos);

  Part2D* saved = Saved();
  EXPECT_TRUE(saved->GetGroup(0)->m_Additive);
  EXPECT_TRUE(saved->GetGroup(0)->m_LockRect);
  EXPECT_TRUE(saved->GetGroup(0)->m_LockSize);
  EXPECT_FALSE(saved->GetGroup(1)->m_LockSize);
}

// The rate is a whole number of particles a second; a group that never emits shows 0.
TEST_F(PartSystemEditorTest, StatusTextShowsTheRateAndZeroForAGroupWithoutOne) {
  Open();
  Pick(0);
  Frame();
  // A particle every 0.05 s is 1 / 0.05 = 20 a second. The match takes in the padding and the tab,
  // so a change to the layout of the status text has to be made here too.
  EXPECT_NE(ed()->GetStatusText().find("Max PartC              : 40\nParts / second\t        : 20\n"),
            std::string::npos)
      << ed()->GetStatusText();
  Tap(SDLK_SPACE);
  // This group's GenRate is 0, for which the rate cannot be worked out as one over the interval
  // and is shown as 0.
  Pick(1);
  Frame();
  EXPECT_NE(ed()->GetStatusText().find("Parts / second\t        : 0\n"), std::string::npos) << ed()->GetStatusText();
}

TEST_F(PartSystemEditorTest, EmptyColourListShowsOneWhiteStripAndTheFirstPickAddsWhite) {
  Open();
  Pick(0);
  Tap(SDLK_0);
  auto* brush = BrushNow<part2d::ColorRampBrush>();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->StripColours(), std::vector<uint32_t>{0xFFFFFFFFu});
  // Cleared so that the last recorded call is sure to come from this Render.
  graphics->m_Calls.clear();
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_FALSE(graphics->m_Calls.empty());
  const std::vector<Vertex2D>& strip = graphics->m_Calls.back().m_Vertices2D;
  ASSERT_FALSE(strip.empty());
  // The width is taken from the outermost vertices, so the check does not depend on their order or
  // number. A single colour has the full 200 pixels to itself.
  float left = strip[0].x, right = strip[0].x;
  for (const Vertex2D& v : strip) {
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    left = std::min(left, v.x);
    right = std::max(right, v.x);
  }
  EXPECT_NEAR(right - left, 200.0f, 1.0f) << "one strip 200 pixels wide";

  // The first change puts in white and not the red passed in; y, the green part, is 1 for white
  // and 0 for red, which tells them apart.
  brush->OnColorChanged(1.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(Group(0)->m_ColorKeys.size(), 1u);
  EXPECT_FLOAT_EQ(Group(0)->m_ColorKeys[0].y, 1.0f) << "white first";
  // From here on a change rewrites the last key, turning white into green, while a chosen colour
  // is appended as a new key.
  brush->OnColorChanged(0.0f, 1.0f, 0.0f, 1.0f);
  brush->OnColorChosen(0.0f, 0.0f, 1.0f, 0.5f);
  const uint32_t green = math::ColorToARGB(0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(brush->StripColours(), (std::vector<uint32_t>{green, math::ColorToARGB(0.0f, 0.0f, 1.0f, 0.5f)}));
  EXPECT_EQ(Group(0)->m_Ramp[0], green) << "the ramp is baked";
  MoveTo(Vec2(0.9f, 0.9f));
  // A right click takes off the last key, here the blue one, yet returns false so that it can
  // still be handled elsewhere.
  EXPECT_FALSE(ed()->OnMouseRelease(1, Vec2(0.9f, 0.9f))) << "the right click is passed on";
  EXPECT_EQ(brush->StripColours(), std::vector<uint32_t>{green});

  Part2D* saved = Saved();
  ASSERT_EQ(saved->GetGroup(0)->m_ColorKeys.size(), 1u);
  EXPECT_FLOAT_EQ(saved->GetGroup(0)->m_ColorKeys[0].x, 0.0f);
  EXPECT_FLOAT_EQ(saved->GetGroup(0)->m_ColorKeys[0].y, 1.0f);
  EXPECT_TRUE(saved->GetGroup(1)->m_ColorKeys.empty());
}

TEST_F(PartSystemEditorTest, SavingWithoutGroupsWritesNothingAndAFileWithoutGroupsLoadsNothing) {
  Open(kNoGroups);
  const std::string path = m_Dir / "empty.p2d";
  // The answer must be queued before the key is pressed, because F9 asks the scripted dialog for
  // its path.
  editortest::ScriptedDialog::Get().answers.push_back(path);
  Tap(SDLK_F9);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(Editor()->GetHelpLine().empty()) << "no failure shown";

  Part2D* before = sys();
  File("nothing.p2d", kNoGroups);
  editortest::ScriptedDialog::Get().answers.push_back("nothing.p2d");
  // The capture starts right before F10, so it counts what this load reports and nothing from the
  // opening.
  testutil::LogCapture log;
  Tap(SDLK_F10);
  EXPECT_EQ(sys(), before);
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 0u) << "without a message";

  File("two.p2d", kTwoGroups);
  // A file with groups replaces the system, and the new one needs the same set-up as at opening:
  // its origin at the centre and the emitter pointed at it. Otherwise the emitter would go on
  // serving the old system.
  ASSERT_TRUE(ed()->LoadSystem("two.p2d"));
  EXPECT_EQ(sys()->GroupCount(), 2);
  ExpectVec2(sys()->m_Origin, Vec2(0.5f, 0.5f), "the new system's centre");
  EXPECT_EQ(ed()->GetEmitter()->m_System, sys());
}

TEST_F(PartSystemEditorTest, ASixthGroupLogsTheSizeWarningAndIsMade) {
  std::string five = "Part2D = {\n";
  for (int i = 0; i < 5; ++i) five += "{ Image = 'effects/default_part.png', MaxC = 5 },\n";
  Open((five + "}\n").c_str());
  ASSERT_EQ(sys()->GroupCount(), 5);
  Tap(SDLK_1);
  // Started after the opening, so the count of 1 belongs to the click that makes the sixth group.
  // The message is a warning in effect: the group is made and saved all the same.
  testutil::LogCapture log;
  CtrlClickAt(Vec2(0.3f, 0.3f));
  EXPECT_EQ(sys()->GroupCount(), 6);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "VERY VERY big particle system"), 1);
  Part2D* saved = Saved();
  ASSERT_EQ(saved->GroupCount(), 6);
  EXPECT_EQ(saved->GetGroup(5)->m_MaxC, 100);
}

TEST_F(PartSystemEditorTest, SpriteBrushListsTheEffectSpritesAndAChosenOneBecomesTheSelectedGroupsImage) {
  Solid("effects/spark.png", 6, 6);
  File("effects/sprites.lua", "Sprites = { { Name = 'spark', ImageFile = 'effects/spark.png', SpriteC = 1 } }\n");
  ASSERT_TRUE(Set().AddSet("effects/sprites.lua", false));
  Open();
  Pick(1);
  Tap(SDLK_2);
  ASSERT_NE(BrushNow<part2d::SpriteSelectBrush>(), nullptr);
  // Key 2 brings up the list along with the brush, with no further key needed.
  auto* list = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_Title, "Sprites");
  ASSERT_EQ(list->GetEntries(), std::vector<std::string>{"spark"});
  Click(list->GetCell(0).m_Picture);
  Frame();
  EXPECT_EQ(Group(1)->ImageName(), "spark");
  // The name alone would not show that the sprite was found, so the picture is checked as well.
  EXPECT_TRUE(Group(1)->HasPicture());
  EXPECT_EQ(Group(0)->ImageName(), "effects/default_part.png");
  ASSERT_NE(BrushNow<part2d::SpriteSelectBrush>(), nullptr) << "the brush stays until ended";

  Part2D* saved = Saved();
  EXPECT_EQ(saved->GetGroup(1)->ImageName(), "spark");
}

// ---- node brushes ----

TEST_F(PartSystemEditorTest, SizeBrushGivesPositiveSizesWithTheCursorLeftOfOrAboveTheOrigins) {
  Open();
  Pick(0);
  Tap(SDLK_4);
  auto* brush = BrushNow<part2d::ParticleSizeBrush>();
  ASSERT_NE(brush, nullptr);
  // Each node has its own origin and the size is the distance from it on each axis, without sign:
  // from (0.25, 0.25) to (0.15, 0.1) is 0.1 by 0.15.
  MoveTo(Vec2(0.15f, 0.1f));
  Frame();
  ExpectVec2(Group(0)->m_SizeFromMin, Vec2(0.1f, 0.15f), "left of and above (0.25, 0.25)");
  ExpectVec2(Group(0)->m_SizeToMax, Vec2(0.0f, 0.0f), "later nodes are empty");
  // A right click normally goes back one node, so on the first it has to stop at 0 and not run
  // below the array.
  ReleaseAt(Vec2(0.15f, 0.1f), 1);
  EXPECT_EQ(brush->m_Current, 0) << "a right click on the first node stays there";
  ReleaseAt(Vec2(0.15f, 0.1f));
  MoveTo(Vec2(0.2f, 0.6f));
  Frame();
  ExpectVec2(Group(0)->m_SizeFromMax, Vec2(0.05f, 0.15f), "above (0.25, 0.75)");
  ReleaseAt(Vec2(0.2f, 0.6f));
  // The third and fourth nodes measure from (0.75, 0.25) and (0.75, 0.75), so both points give a
  // size of 0.05 by 0.05. Each left click fixes its node and moves on to the next.
  MoveTo(Vec2(0.8f, 0.3f));
  Frame();
  ReleaseAt(Vec2(0.8f, 0.3f));
  MoveTo(Vec2(0.7f, 0.7f));
  Frame();
  ReleaseAt(Vec2(0.7f, 0.7f));
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "the fourth node ends the brush";

  Part2D* saved = Saved();
  const Part2DGroup& g = *saved->GetGroup(0);
  ExpectVec2(g.m_SizeFromMin, Vec2(0.1f, 0.15f), "Min From");
  ExpectVec2(g.m_SizeFromMax, Vec2(0.05f, 0.15f), "Max From");
  ExpectVec2(g.m_SizeToMin, Vec2(0.05f, 0.05f), "Min To");
  ExpectVec2(g.m_SizeToMax, Vec2(0.05f, 0.05f), "Max To");
}

TEST_F(PartSystemEditorTest, GravityBrushAddsExactlyOneLinearForceHoweverLongItRuns) {
  Open();
  // "Left" starts without a force and "Right" with a linear one from the file, so the loop covers
  // both adding a force and taking over the one present.
  for (int32_t i : {0, 1}) {
    Pick(i);
    Tap(SDLK_5);
    ASSERT_NE(BrushNow<part2d::GravityBrush>(), nullptr);
    MoveTo(Centre(i) + Vec2(0.1f, 0.05f));
    // The brush writes during each frame; if it added a force each time there would be 20 by now.
    Frames(20);
    ASSERT_EQ(Group(i)->m_Forces.size(), 1u) << i;
    ReleaseAt(Centre(i) + Vec2(0.1f, 0.05f));
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), nullptr);
  }
  Part2D* saved = Saved();
  for (int32_t i : {0, 1}) {
    ASSERT_EQ(saved->GetGroup(i)->m_Forces.size(), 1u) << i;
    auto* linear = dynamic_cast<part2d::P2DForceLinear*>(saved->GetGroup(i)->m_Forces[0]);
    ASSERT_NE(linear, nullptr);
    // 3 * (0.1, 0.05) = (0.3, 0.15), which also shows that the (0, 0.5) loaded for "Right" was
    // overwritten.
    ExpectVec2(linear->m_Force, Vec2(0.3f, 0.15f), "three times the cursor from the centre");
  }
}

TEST_F(PartSystemEditorTest, LifespanBrushKeepsTheSecondNodeOnTheCentreWhileTheFirstIsPlaced) {
  Open();
  Pick(0);
  Tap(SDLK_6);
  auto* brush = BrushNow<part2d::LifespanBrush>();
  ASSERT_NE(brush, nullptr);
  const Vec2 c = Centre(0);
  // The lifespan is the node's distance from the centre times 50: 0.02 gives 1 second, and 0.04 in
  // the second step gives 2.
  MoveTo(c + Vec2(0.02f, 0.0f));
  Frame();
  EXPECT_NEAR(Group(0)->m_LifeMin, 1.0f, 1e-4f);
  // The maximum may lie below the minimum for as long as the first node is being placed.
  EXPECT_FLOAT_EQ(Group(0)->m_LifeMax, 0.0f) << "the second node lies on the centre";
  ExpectVec2(brush->m_Nodes[1], c, "second node");
  EXPECT_EQ(brush->GetNodeLabel(0), "Min life range 1.00");
  ReleaseAt(c + Vec2(0.02f, 0.0f));
  MoveTo(c + Vec2(0.0f, 0.04f));
  Frame();
  EXPECT_NEAR(Group(0)->m_LifeMin, 1.0f, 1e-4f) << "the first node is fixed";
  EXPECT_NEAR(Group(0)->m_LifeMax, 2.0f, 1e-4f);
  EXPECT_EQ(brush->GetNodeLabel(1), "Max life range 2.00");
  ReleaseAt(c + Vec2(0.0f, 0.04f));
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr);
  Part2D* saved = Saved();
  EXPECT_NEAR(saved->GetGroup(0)->m_LifeMin, 1.0f, 1e-4f);
  EXPECT_NEAR(saved->GetGroup(0)->m_LifeMax, 2.0f, 1e-4f);
}

TEST_F(PartSystemEditorTest, VelocityNodesSpanTheSpeedBoxAndStretchClearsOnARightClick) {
  Open();
  Pick(1);
  const Vec2 c = Centre(1);
  Tap(SDLK_3);
  ASSERT_NE(BrushNow<part2d::InitialForceBrush>(), nullptr);
  MoveTo(c + Vec2(0.1f, -0.05f));
  Frame();
  ReleaseAt(c + Vec2(0.1f, -0.05f));
  MoveTo(c + Vec2(-0.02f, 0.04f));
  Frame();
  // The two nodes are corners in either order. Their offsets (0.1, -0.05) and (-0.02, 0.04) give a
  // minimum of (-0.02, -0.05) and a maximum of (0.1, 0.04), sorted on each axis and then tripled.
  ExpectVec2(Group(1)->m_MinSpeed, Vec2(-0.06f, -0.15f), "box minimum from the centre, times 3");
  ExpectVec2(Group(1)->m_MaxSpeed, Vec2(0.3f, 0.12f), "box maximum from the centre, times 3");
  EXPECT_FLOAT_EQ(Group(1)->m_MinSpeedMag, 0.0f);
  ReleaseAt(c + Vec2(-0.02f, 0.04f));
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr);

  Tap(SDLK_7);
  ASSERT_NE(BrushNow<part2d::StretchPartBrush>(), nullptr);
  MoveTo(c + Vec2(0.03f, 0.04f));
  Frame();
  // The stretch is the mean of the two distances, (0.03 + 0.04) / 2 = 0.035, and not the
  // straight-line distance, which would be 0.05.
  EXPECT_NEAR(Group(1)->m_StretchSpeed, 0.035f, 1e-5f);
  MoveTo(Vec2(0.9f, 0.9f));
  EXPECT_FALSE(ed()->OnMouseRelease(1, Vec2(0.9f, 0.9f)));
  EXPECT_FLOAT_EQ(Group(1)->m_StretchSpeed, 0.0f);
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a right click ends the stretch brush";
  // The right click cleared the value and ended the brush, so it is started again to have a
  // stretch worth saving.
  Tap(SDLK_7);
  MoveTo(c + Vec2(0.03f, 0.04f));
  Frame();
  ReleaseAt(c + Vec2(0.03f, 0.04f));

  Part2D* saved = Saved();
  const Part2DGroup& g = *saved->GetGroup(1);
  ExpectVec2(g.m_MinSpeed, Vec2(-0.06f, -0.15f), "saved minimum");
  ExpectVec2(g.m_MaxSpeed, Vec2(0.3f, 0.12f), "saved maximum");
  EXPECT_NEAR(g.m_StretchSpeed, 0.035f, 1e-5f);
}

TEST_F(PartSystemEditorTest, WithoutASelectedGroupNodeBrushesWriteAndDrawNothingButClicksStillEndThem) {
  Open();
  ASSERT_EQ(ed()->GetSelected(), nullptr);
  struct Case {
    SDL_Keycode key;
    int clicks;
  };
  dd::Manager& debug = dd::Manager::Instance();
  // The number beside each key is how many nodes that brush has, and so how many left clicks it
  // takes to end it.
  for (const Case& c : {Case{SDLK_3, 2}, Case{SDLK_4, 4}, Case{SDLK_5, 1}, Case{SDLK_6, 2}, Case{SDLK_7, 1}}) {
    Tap(c.key);
    auto* brush = dynamic_cast<part2d::NodeBrush*>(Editor()->GetBrush());
    ASSERT_NE(brush, nullptr) << c.key;
    MoveTo(Vec2(0.9f, 0.1f));
    Frame();
    // Cleared after the frame, so that the lines and boxes counted come from this Render alone.
    debug.Clear();
    brush->Render(Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(debug.GetLineCount() + debug.GetBoxCount(), 0u) << c.key;
    ExpectVec2(brush->m_Nodes[0], Vec2(0.0f, 0.0f), "the node does not follow");
    for (int i = 0; i < c.clicks; ++i) {
      EXPECT_EQ(brush->m_Current, i);
      ReleaseAt(Vec2(0.9f, 0.1f));
    }
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << c.key;
  }
  const Part2DGroup& g = *Group(1);
  // The file gives no speed, so these are the group's defaults; the node brushes would have
  // changed them had they fallen back to some group.
  ExpectVec2(g.m_MaxSpeed, Vec2(0.1f, 0.01f), "velocity as loaded");
  ExpectVec2(g.m_SizeFromMin, Vec2(0.0f, 0.0f), "sizes as loaded");
  EXPECT_FLOAT_EQ(g.m_StretchSpeed, 0.0f);
  // "Left" is checked because "Right" already has a force from the file, which would hide an added
  // or rewritten one.
  EXPECT_EQ(Group(0)->m_Forces.size(), 0u) << "no force added";
  Part2D* saved = Saved();
  EXPECT_EQ(saved->GetGroup(0)->m_Forces.size(), 0u);
  // 0.4 and 1.0 are the default lifespan, unchanged by the lifespan brush and the same after a
  // save and reload.
  EXPECT_FLOAT_EQ(saved->GetGroup(0)->m_LifeMin, 0.4f);
  EXPECT_FLOAT_EQ(saved->GetGroup(0)->m_LifeMax, 1.0f);
}

}  // namespace
