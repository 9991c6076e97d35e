// The background editor's element brushes: stamping particle systems, soft
// bodies, figures, animations and the six decal kinds, the moving decals'
// second click, turning, layers, deleting, taking over and the particle
// pre-roll, each scene saved with F9 and read back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/background/bg_anim_elements.h"
#include "engine/background/bg_decal.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_cache.h"
#include "engine/editor/bg_element_brush.h"
#include "engine/input/key_codes.h"
#include "engine/vfs/vfs.h"
#include "tests/bones/biped_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/editor/bg_editor_test_support.h"
#include "tests/vfs/archive_fixture.h"

namespace {

using background::BGElement;
using background::BGScene;
using background::DecalBrush;
using background::ElementBrush;
using bgeditortest::BGEditorTest;
using math::Vec2;
namespace kind = background;

// One Lua particle system, kept as text so the same source can be written as a loose file in SetUp
// and packed into an archive in the pick list test. Its picture is the dot.png that SetUp makes.
constexpr const char* kParticles = R"(Part2D = {
  { Image = "dot.png", MaxC = 20, SizeFromMin = { 0.01, 0.01 }, SizeFromMax = { 0.01, 0.01 },
    SizeToMin = { 0.01, 0.01 }, SizeToMax = { 0.01, 0.01 }, Lifespan = { 1, 1 }, GenRate = 0.05,
    Color = { { 1, 1, 1, 1 } } },
}
)";
constexpr const char* kSoftbody = R"(Softbody = {
  Image = "cloth.png", Type = "cloth", Clamping = "top", Width = 3, Height = 3,
  SpringTension = { 1, 1 }, Mass = 1, SpringStrength = 3, Gravity = 0.5, Friction = 0.2,
}
)";

// The accessors ask for the current brush at each call instead of storing it, because picks,
// clicks and key presses swap the held element and Space or a save ends the brush. A pointer kept
// across such a step may no longer be the held one, so tests call Element() again after it.
class BGElementBrushTest : public BGEditorTest {
 protected:
  void SetUp() override {
    BGEditorTest::SetUp();
    Solid("dot.png", 4, 4);
    Solid("cloth.png", 32, 24);
    Solid("leaf.png", 20, 10);
    Solid("stone.png", 10, 10);
    File("decals/sprites.lua", "Sprites = { { Name = 'leaf', ImageFile = 'leaf.png', SpriteC = 1 } }\n");
    File("decals/sprites2.lua", "Sprites = { { Name = 'stone', ImageFile = 'stone.png', SpriteC = 1 } }\n");
    // The decal list offers what the loaded sprite sets hold, as the game loads them at start.
    ASSERT_TRUE(Set().AddSet("decals/sprites.lua", false));
    // The order of the two AddSet calls matters: the decal list shows the set added last first,
    // and a test below expects "stone" before "leaf". A failed ASSERT here keeps the test body
    // from running.
    ASSERT_TRUE(Set().AddSet("decals/sprites2.lua", false));
    File("effects/fall.p2d", kParticles);
    File("effects/flag.sbd", kSoftbody);
  }
  // Null when no brush is active and also when the active brush is of another kind, so one null
  // check covers both.
  ElementBrush* Held() const { return dynamic_cast<ElementBrush*>(Brush()); }
  DecalBrush* Decals() const { return dynamic_cast<DecalBrush*>(Brush()); }
  // Null without an element brush; with one it is whatever that brush holds, which may itself be
  // null.
  BGElement* Element() const { return Held() ? Held()->GetElement() : nullptr; }
  // The decal brush holding the sprite "leaf".
  DecalBrush* LeafBrush() {
    // Each call presses the decal key again and so starts with a fresh brush, which the turning
    // test relies on. The checks are EXPECT with an early return because ASSERT cannot be used in
    // a function that returns a value; callers assert on the pointer instead.
    Tap(SDLK_1);
    EXPECT_NE(Decals(), nullptr);
    if (!Decals()) return nullptr;
    Decals()->OnSelect("leaf");
    Frame();
    return Decals();
  }
  // Moved there with a frame drawn (the held element follows at drawing), then clicked.
  void ClickAfterMove(const Vec2& p) {
    MoveTo(p);
    Frame();
    Click(p);
  }
  // Gives the first element of that kind in the order of All, or null. The result is unambiguous
  // only where a scene holds one of the kind, as in the decal test.
  static BGElement* ByKind(const BGScene& s, int32_t k) {
    for (BGElement* e : All(s)) {
      if (e->GetKind() == k) return e;
    }
    return nullptr;
  }
};

// Runs the same sequence for four kinds: pick a resource, place three copies, save, read back.
// Each pass opens an empty scene, so the counts start from zero and hold just the brush's own
// element and what was clicked.
TEST_F(BGElementBrushTest, EachAnimatedKindStampsOneElementPerClickAndKeepsAFreshCopyAtThePointer) {
  bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
  Solid("bone.png", 10, 20);
  const std::string bones = bipedtest::Bone("body", 20, "bone.png", 0, bipedtest::Walk(4, 0, 0, 0));
  // The figure is offered under its file name without folder and ending, so heron.sbp is picked as
  // "heron".
  ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(File("bganim/heron.sbp", bipedtest::Source(bones))));
  Solid("t.png", 4, 4);
  vanimtest::LoadQuadPack(m_Dir, "t.png", {{"sway", {"leaf"}}});

  struct Case {
    SDL_Keycode key;
    const char* title;
    const char* entry;
    int32_t kind;
    const char* help;
  };
  const Case cases[] = {
      {SDLK_3, "Particles", "effects/fall.p2d", kind::eBGElementKind::PartSys,
       "[insert & delete] Adjust start particle generation: -1.000"},
      {SDLK_6, "Softbody", "effects/flag.sbd", kind::eBGElementKind::Softbody, "[SHIFT] Toggle Additive"},
      {SDLK_4, "Bipeds", "heron", kind::eBGElementKind::Biped, "[CTRL]: toggle Biped flipping"},
      {SDLK_8, "VAnims", "sway", kind::eBGElementKind::VAnim, "[CTRL]: toggle VAnim flipping"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    OpenScene("");
    Tap(c.key);
    ASSERT_NE(Held(), nullptr);
    ASSERT_NE(Element(), nullptr) << "an element from the start, named by nothing yet";
    auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_Title, c.title);
    EXPECT_NE(std::find(list->GetEntries().begin(), list->GetEntries().end(), c.entry), list->GetEntries().end());
    // Picks by calling the brush directly, so the test does not depend on where the list draws its
    // entries. The pick replaces the unnamed element, which is why the count below stays at 1.
    Held()->OnSelect(c.entry);
    EXPECT_EQ(Held()->m_Name, c.entry);
    EXPECT_EQ(Held()->m_HelpText, c.help);
    EXPECT_EQ(Count(*scene), 1u) << "the first copy went with the pick";
    const Vec2 spots[] = {Vec2(0.2f, 0.3f), Vec2(0.5f, 0.5f), Vec2(0.7f, 0.2f)};
    // Each click leaves the held element in the scene and the brush makes another: 1 held + 3
    // placed = 4.
    for (const Vec2& p : spots) ClickAfterMove(p);
    EXPECT_EQ(Count(*scene), 4u) << "three placed and one at the pointer";
    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(Element()->GetKind(), c.kind);
    EXPECT_EQ(Element()->GetResourceName(), c.entry);
    MoveTo(Vec2(0.9f, 0.9f));
    Frame();
    EXPECT_FLOAT_EQ(Element()->m_Pos.x, 0.9f) << "the fresh copy follows the pointer";

    // Saving ends the brush, which takes its own copy out first, so 4 elements become 3 in the
    // file.
    std::unique_ptr<BGScene> saved = SaveAndReload();
    ASSERT_EQ(Count(*saved), 3u) << "the held copy is not saved";
    std::vector<float> xs;
    for (const BGElement* e : All(*saved)) {
      EXPECT_EQ(e->GetKind(), c.kind);
      EXPECT_EQ(e->GetResourceName(), c.entry);
      EXPECT_FLOAT_EQ(e->m_Dir.x, 0.0f);
      xs.push_back(e->m_Pos.x);
    }
    // Sorted so the check does not depend on the order in which elements are written. The count
    // asserted above makes xs[0] and xs[2] valid.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.2f, 1e-4f);
    EXPECT_NEAR(xs[2], 0.7f, 1e-4f);
  }
}

TEST_F(BGElementBrushTest, PickListsOfferThePackedFilesFirstThenTheLooseOnesEachOnce) {
  // The game runs from its archive: a list of loose files alone would be empty there.
  const std::string archive = testutil::WriteBytes(
      m_Dir / "content.arc",
      testutil::BuildArchive({{"effects/packed.p2d", kParticles}, {"effects/fall.p2d", kParticles},
                              {"effects/packed.sbd", kSoftbody}, {"bganim/packed.sbp", ""},
                              {"backgrounds/packed.jpg", ""}, {"backgrounds/sky.jpg", ""}}));
  // effects/fall.p2d is now both in the archive and loose from SetUp, and sky.jpg gets a loose
  // twin below. These pairs show that a name present in both places is listed once, at its packed
  // position.
  ASSERT_NE(vfs::VFS::Instance().AddArchive(archive), nullptr);
  // The VFS is one instance shared by the whole test program. Unmounting in a destructor also
  // covers an early return from a failed ASSERT, so the archive cannot leak into later tests.
  struct Unmount {
    std::string path;
    ~Unmount() { vfs::VFS::Instance().RemoveArchive(path); }
  } unmount{archive};
  File("bganim/loose.sbp", "");
  File("backgrounds/sky.jpg", "");
  File("backgrounds/hill.jpg", "");
  struct Case {
    SDL_Keycode key;
    std::vector<std::string> entries;
  };
  // The expected lists are compared in full, order included: packed names in archive order, then
  // loose names not yet listed. Figures appear without folder and ending, the other kinds with
  // their full path.
  const Case cases[] = {
      {SDLK_3, {"effects/packed.p2d", "effects/fall.p2d"}},
      {SDLK_6, {"effects/packed.sbd", "effects/flag.sbd"}},
      {SDLK_4, {"packed", "loose"}},
      {SDLK_2, {"backgrounds/packed.jpg", "backgrounds/sky.jpg", "backgrounds/hill.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.front());
    OpenScene("");
    Tap(c.key);
    // The brushes use two list classes, text for most and pictures for backgrounds, so both casts
    // are tried. If neither fits, the list stays empty and the comparison fails.
    std::vector<std::string> entries;
    if (auto* text = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection())) entries = text->GetEntries();
    if (auto* sprites = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection())) entries = sprites->GetEntries();
    EXPECT_EQ(entries, c.entries);
  }
}

// Walks one brush through types 0, 2, 1 and 5. The type survives a placement, so the number of
// Ctrl taps before each step is counted from the previous type, modulo 6.
TEST_F(BGElementBrushTest, PlainAndGlowDecalsTakeOneClickAndTheMovingKindsASecondForTheirVelocity) {
  OpenScene("");
  Tap(SDLK_1);
  auto* list = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_Title, "Decals");
  EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"stone", "leaf"})) << "sprites2.lua first";
  DecalBrush* brush = LeafBrush();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->m_HelpText, "Decal Type [CTRL]: Plain\n[SHIFT] Toggle Additive");

  ClickAfterMove(Vec2(0.1f, 0.1f));  // Plain
  // One placed and a fresh one in hand; a plain decal needs no second click.
  EXPECT_EQ(Count(*scene), 2u);
  EXPECT_FALSE(brush->InMotionMode());

  // Rotating (2) shows its velocity while it is set.
  Tap(SDLK_LCTRL);
  Tap(SDLK_LCTRL);
  ASSERT_EQ(brush->m_Type, 2);
  ClickAfterMove(Vec2(0.3f, 0.3f));
  EXPECT_TRUE(brush->InMotionMode());
  EXPECT_EQ(Count(*scene), 2u) << "not placed yet";
  MoveTo(Vec2(0.5f, 0.4f));
  Frame();
  // The velocity is the pointer minus the first click: 0.5 - 0.3 = 0.2 across and 0.4 - 0.3 = 0.1
  // down. The position has to stay fixed meanwhile, or there would be nothing to measure from.
  EXPECT_NEAR(Element()->m_Dir.x, 0.2f, 1e-5f);
  EXPECT_NEAR(Element()->m_Pos.x, 0.3f, 1e-5f) << "it stays where the first click put it";
  Click(Vec2(0.5f, 0.4f));
  EXPECT_FALSE(brush->InMotionMode());
  EXPECT_EQ(Count(*scene), 3u);

  // transient (1) does not show it, and Enter ends it as a second click does.
  for (int i = 0; i < 5; ++i) Tap(SDLK_LCTRL);
  // Five taps on from type 2 wrap round: (2 + 5) % 6 = 1.
  ASSERT_EQ(brush->m_Type, 1);
  ClickAfterMove(Vec2(0.6f, 0.6f));
  MoveTo(Vec2(0.6f, 0.9f));
  Frame();
  EXPECT_FLOAT_EQ(Element()->m_Dir.y, 0.0f) << "no preview";
  // Enter takes the velocity from where the pointer stands, 0.9 - 0.6 = 0.3 down, although the
  // element showed none until then. The saved scene confirms it below.
  Tap(SDLK_RETURN);
  EXPECT_EQ(Count(*scene), 4u);

  // GLOW (5): one click.
  for (int i = 0; i < 4; ++i) Tap(SDLK_LCTRL);
  ASSERT_EQ(brush->m_Type, 5);
  ClickAfterMove(Vec2(0.8f, 0.1f));
  EXPECT_FALSE(brush->InMotionMode());
  EXPECT_EQ(Count(*scene), 5u);

  std::unique_ptr<BGScene> saved = SaveAndReload();
  // Four placements of four different kinds, the held copy left out, so each ByKind lookup has a
  // single match.
  ASSERT_EQ(Count(*saved), 4u);
  const BGElement* rot = ByKind(*saved, kind::eBGElementKind::RotDecal);
  const BGElement* pan = ByKind(*saved, kind::eBGElementKind::PanDecal);
  ASSERT_NE(rot, nullptr);
  ASSERT_NE(pan, nullptr);
  EXPECT_NEAR(rot->m_Dir.x, 0.2f, 1e-4f);
  EXPECT_NEAR(rot->m_Dir.y, 0.1f, 1e-4f);
  EXPECT_NEAR(pan->m_Dir.y, 0.3f, 1e-4f) << "the pointer's way from the first click";
  EXPECT_FLOAT_EQ(ByKind(*saved, kind::eBGElementKind::Decal)->m_Dir.x, 0.0f);
  EXPECT_NE(ByKind(*saved, kind::eBGElementKind::GlowDecal), nullptr);
}

// An arrow adds or takes 90 degrees and lands on a quarter turn. From 45, Right gives 135 and ends
// at 180; from 10, Left gives -80 and ends at -90, which is stored as 270.
TEST_F(BGElementBrushTest, TheWheelTurnsOneDegreeAStepAndLeftAndRightSnapToQuarterTurns) {
  OpenScene("");
  struct Case {
    int32_t wheel;
    SDL_Keycode key;
    float expected;
  };
  for (const Case& c : {Case{45, SDLK_RIGHT, 180.0f}, Case{10, SDLK_LEFT, 270.0f}, Case{-1, SDLK_RIGHT, 90.0f}}) {
    DecalBrush* brush = LeafBrush();  // a fresh brush at 0 degrees
    ASSERT_NE(brush, nullptr);
    for (int i = 0; i < std::abs(c.wheel); ++i) Wheel(c.wheel > 0 ? 1 : -1);
    // One step below zero wraps to 359, so the angle is kept as a positive value.
    EXPECT_FLOAT_EQ(brush->m_Rotation, c.wheel < 0 ? 359.0f : static_cast<float>(c.wheel));
    scene->OnKeyHeld(input::kKeyLeft);
    EXPECT_FLOAT_EQ(Element()->m_Rotation, brush->m_Rotation) << "a held arrow does not turn";
    // The arrow turns the decal and still reports the key as not taken, so the return value says
    // nothing about whether a turn happened.
    EXPECT_FALSE(Tap(c.key));
    EXPECT_FLOAT_EQ(brush->m_Rotation, c.expected) << c.wheel;
    EXPECT_FLOAT_EQ(Element()->m_Rotation, c.expected);
  }
  // Places with the brush of the last pass, which stands at 90 degrees. The brushes of the earlier
  // passes left no elements behind, as the saved count of 1 shows.
  ClickAfterMove(Vec2(0.4f, 0.4f));
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(Count(*saved), 1u);
  EXPECT_FLOAT_EQ(All(*saved)[0]->m_Rotation, 90.0f) << "359 + 90 snaps to 450, which wraps";
}

// The layer decides which of the two scene lists holds the element. From 1, two Downs reach -1 and
// the back list; Alt+Up then adds 10, giving 9 and the front list.
TEST_F(BGElementBrushTest, AltUpRaisesTheLayerByTenAndMovesTheElementToTheFrontList) {
  OpenScene("");
  DecalBrush* brush = LeafBrush();
  ASSERT_NE(brush, nullptr);
  EXPECT_FLOAT_EQ(brush->m_Layer, 1.0f);
  EXPECT_TRUE(Tap(SDLK_DOWN));
  EXPECT_TRUE(Tap(SDLK_DOWN));
  EXPECT_FLOAT_EQ(Element()->m_Sort, -1.0f);
  ASSERT_EQ(scene->GetBackElements().size(), 1u);
  EXPECT_EQ(scene->GetBackElements()[0], Element());
  EXPECT_TRUE(TapWith(SDLK_LALT, SDLK_UP));
  EXPECT_FLOAT_EQ(brush->m_Layer, 9.0f);
  EXPECT_TRUE(scene->GetBackElements().empty());
  // With the back list empty, a size of 1 here shows that the element was moved and not entered
  // twice.
  ASSERT_EQ(scene->GetFrontElements().size(), 1u);
  ClickAfterMove(Vec2(0.4f, 0.4f));
  EXPECT_FLOAT_EQ(Element()->m_Sort, 9.0f) << "the next decal takes the layer";
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(saved->GetFrontElements().size(), 1u);
  EXPECT_FLOAT_EQ(saved->GetFrontElements()[0]->m_Sort, 9.0f);
}

TEST_F(BGElementBrushTest, ARightClickDeletesAnotherElementNeverTheHeldOne) {
  OpenScene("Background = { " + Decal("other", Vec2(0.6f, 0.6f), Vec2(0.1f, 0.1f)) + " }");
  ASSERT_NE(LeafBrush(), nullptr);
  BGElement* held = Element();
  // The element covers 0.6 to 0.7 on both axes, so this point is inside it, and the frame brings
  // the held decal to the same place.
  MoveTo(Vec2(0.65f, 0.65f));
  Frame();
  // Without this overlap the test would prove nothing: the deletion has to pass over the held
  // decal although it is hit as well.
  ASSERT_TRUE(held->Contains(Vec2(0.65f, 0.65f))) << "the held decal is under the pointer too";
  EXPECT_TRUE(RightClick(Vec2(0.65f, 0.65f)));
  ASSERT_EQ(Count(*scene), 1u);
  EXPECT_EQ(All(*scene)[0], held);
  EXPECT_FALSE(RightClick(Vec2(0.2f, 0.2f))) << "nothing else there";
  EXPECT_EQ(Count(*scene), 1u);
  EXPECT_TRUE(held->m_Selectable);
  std::unique_ptr<BGScene> saved = SaveAndReload();
  EXPECT_EQ(Count(*saved), 0u);
}

TEST_F(BGElementBrushTest, AltClickTakesOverOnlyAnElementOfTheSameKind) {
  OpenScene("Background = { " + Decal("mine", Vec2(0.6f, 0.6f), Vec2(0.1f, 0.1f)) +
            "{ Type = 'partsys', ID = 'fx', PartSys = 'effects/fall.p2d', Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } }, }");
  DecalBrush* brush = LeafBrush();
  ASSERT_NE(brush, nullptr);
  // Alt stays down over both clicks. The first lands on the particle system and neither takes it
  // nor places a decal, so the count remains 2 from the file + 1 held.
  Hold(SDLK_LALT, true);
  ClickAfterMove(Vec2(0.15f, 0.15f));
  EXPECT_EQ(Count(*scene), 3u) << "a particle system is not a decal";
  EXPECT_EQ(Element()->m_ID, "");
  ClickAfterMove(Vec2(0.65f, 0.65f));
  Hold(SDLK_LALT, false);
  // Taking over drops the brush's own copy and holds the scene's element in its place: 3 - 1 = 2.
  // The brush also takes on that element's resource name.
  EXPECT_EQ(Count(*scene), 2u) << "the brush's own copy went";
  ASSERT_NE(Element(), nullptr);
  EXPECT_EQ(Element()->m_ID, "mine");
  EXPECT_EQ(brush->m_Name, "pic.png");
  MoveTo(Vec2(0.3f, 0.8f));
  Frame();
  EXPECT_FLOAT_EQ(Element()->m_Pos.y, 0.8f) << "the taken element follows the pointer";
  // With Alt released this is an ordinary placing click, which leaves the element in the scene at
  // its new position.
  Click(Vec2(0.3f, 0.8f));
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(Count(*saved), 2u);
  for (const BGElement* e : All(*saved)) {
    if (e->m_ID == "mine") {
      EXPECT_NEAR(e->m_Pos.y, 0.8f, 1e-4f);
    }
  }
}

// A taken element belongs to the scene, unlike a copy the brush made itself. Ending the brush must
// therefore return it to its old place and not discard it.
TEST_F(BGElementBrushTest, AnElementTakenOverAndNotPlacedAgainGoesBackWhenTheBrushEnds) {
  OpenScene("Background = { " + Decal("mine", Vec2(0.6f, 0.6f), Vec2(0.1f, 0.1f)) + " }");
  ASSERT_NE(LeafBrush(), nullptr);
  Hold(SDLK_LALT, true);
  ClickAfterMove(Vec2(0.65f, 0.65f));
  Hold(SDLK_LALT, false);
  ASSERT_EQ(Element()->m_ID, "mine");
  // Moved away from 0.6 first, so that the saved position shows a real return and not an element
  // that was left standing.
  MoveTo(Vec2(0.2f, 0.2f));
  Frame();
  // F9 ends the brush before it writes, as Space does.
  std::unique_ptr<BGScene> saved = SaveAndReload();
  EXPECT_EQ(Brush(), nullptr);
  ASSERT_EQ(Count(*saved), 1u) << "the scene keeps the element";
  EXPECT_NEAR(All(*saved)[0]->m_Pos.x, 0.6f, 1e-4f) << "where it stood";
  ASSERT_EQ(Count(*scene), 1u);
  // The element in the open scene can be picked again after its return.
  EXPECT_TRUE(All(*scene)[0]->m_Selectable);
}

TEST_F(BGElementBrushTest, CtrlCyclesTheSixDecalTypesKeepingTheSize) {
  OpenScene("");
  DecalBrush* brush = LeafBrush();
  ASSERT_NE(brush, nullptr);
  // Set by hand so the size differs from what the sprite would give; a type change that rebuilt
  // the size from the picture would fail the checks below.
  Element()->m_Size = Vec2(0.3f, 0.2f);
  // Listed from the second type on, because the first tap already leaves the plain decal. The
  // sixth tap wraps back to it, hence (i + 1) % 6 for the name: i = 5 gives 0.
  const int32_t kinds[] = {kind::eBGElementKind::PanDecal, kind::eBGElementKind::RotDecal,
                           kind::eBGElementKind::BobDecal, kind::eBGElementKind::UVDecal,
                           kind::eBGElementKind::GlowDecal, kind::eBGElementKind::Decal};
  for (int32_t i = 0; i < 6; ++i) {
    Tap(SDLK_LCTRL);
    Frame();
    ASSERT_NE(Element(), nullptr);
    EXPECT_EQ(Element()->GetKind(), kinds[i]);
    EXPECT_EQ(brush->m_HelpText, std::string("Decal Type [CTRL]: ") + DecalBrush::kTypeNames[(i + 1) % 6] +
                                     "\n[SHIFT] Toggle Additive");
    EXPECT_FLOAT_EQ(Element()->m_Size.x, 0.3f) << i;
    EXPECT_FLOAT_EQ(Element()->m_Size.y, 0.2f) << i;
    EXPECT_EQ(Count(*scene), 1u);
  }
  ClickAfterMove(Vec2(0.5f, 0.5f));
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(Count(*saved), 1u);
  EXPECT_FLOAT_EQ(All(*saved)[0]->m_Size.x, 0.3f);
}

// The rate is scaled by the frame time: four calls of 0.25 s make one second, 4 * 20 * 0.25 = 20,
// which takes the start value from -1 to 19.
TEST_F(BGElementBrushTest, InsertHeldRaisesAParticleBrushsStartGenerationByTwentyASecond) {
  OpenScene("");
  Tap(SDLK_3);
  ASSERT_NE(Held(), nullptr);
  Held()->OnSelect("effects/fall.p2d");
  auto* system = dynamic_cast<background::BGPartSys*>(Element());
  ASSERT_NE(system, nullptr);
  const float before = system->GetStartTime();
  // Set just before the key calls, with no frame drawn in between, so that each call sees exactly
  // this frame time.
  util::FrameTimer::Instance().m_FrameTime = 0.25f;
  for (int i = 0; i < 4; ++i) scene->OnKeyHeld(input::kKeyInsert);
  EXPECT_NEAR(system->GetStartTime() - before, 20.0f, 1e-4f);
  EXPECT_EQ(Held()->m_HelpText, "[insert & delete] Adjust start particle generation: 19.000");
  ClickAfterMove(Vec2(0.5f, 0.5f));
  std::unique_ptr<BGScene> saved = SaveAndReload();
  ASSERT_EQ(Count(*saved), 1u);
  EXPECT_NEAR(dynamic_cast<background::BGPartSys*>(All(*saved)[0])->GetStartTime(), 19.0f, 1e-4f);
}

// After the first click the decal stands in the scene without a velocity. Space must remove it as
// unfinished, while the element from the file stays.
TEST_F(BGElementBrushTest, SpaceInMotionModeDeletesTheElementBeingGivenItsMotion) {
  OpenScene("Background = { " + Decal("keep", Vec2(0.8f, 0.1f), Vec2(0.1f, 0.1f)) + " }");
  DecalBrush* brush = LeafBrush();
  ASSERT_NE(brush, nullptr);
  for (int i = 0; i < 3; ++i) Tap(SDLK_LCTRL);  // Bobbing
  ClickAfterMove(Vec2(0.3f, 0.3f));
  ASSERT_TRUE(brush->InMotionMode());
  // The decal awaiting its velocity is still the brush's own, so there is no second copy: 1 from
  // the file + 1.
  EXPECT_EQ(Count(*scene), 2u);
  Tap(SDLK_SPACE);
  EXPECT_EQ(Brush(), nullptr);
  ASSERT_EQ(Count(*scene), 1u);
  EXPECT_EQ(All(*scene)[0]->m_ID, "keep");
  std::unique_ptr<BGScene> saved = SaveAndReload();
  EXPECT_EQ(Count(*saved), 1u);
}

}  // namespace
