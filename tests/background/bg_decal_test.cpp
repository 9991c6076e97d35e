// The decal kinds on a fixed clock: their state after fixed steps, what
// they draw, what a reset restores, and the element rules they share.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/background/bg_test_support.h"

namespace {

using background::BGDecal;
using background::BGElement;
using background::BGScene;
using math::Vec2;

// Loads small decal scenes, ticks them with fixed time steps, and compares positions, phases,
// recorded draw calls and saved text with values worked out by hand. Make writes a one-entry Lua
// file and loads it into the shared scene, Steps advances that scene, and the tests read the
// result from the decal or from graphics->m_Calls. A new Make replaces the scene's elements, so a
// pointer from an earlier Make must not be used after it. Drawing tests empty the recorded calls
// before rendering, since their counts start from there.
class BGDecalTest : public bgtest::BGSceneTest {
 protected:
  void SetUp() override {
    BGSceneTest::SetUp();
    Solid("d.png", 16, 16, 0xFFFFFFFFu);
    scene.FreeTiles();
    scene.m_Max = Vec2(10.0f, 10.0f);
  }
  // The decals hold pictures of the resource manager, which the base empties.
  void TearDown() override {
    // The scene is a member and is destroyed only after TearDown returns, so its elements have to
    // go here, ahead of the base class.
    scene.ClearContent();
    BGSceneTest::TearDown();
  }
  // A decal of the kind over d.png, loaded from a file entry so it has a
  // loaded state; sizes and steps are powers of two so the sums are exact.
  BGDecal* Make(const std::string& type, Vec2 pos, Vec2 dir, float size = 0.125f) {
    // std::to_string writes six decimals, enough to carry values such as 0.0625 and 0.875 through
    // the text unchanged. No Sort is written, so it stays 0 and the decal lands in the front list.
    m_Dir.Write("one.lua", "BGScene = { Background = { { Type = '" + type + "', SpriteImg = 'd.png', Pos = { " +
                               std::to_string(pos.x) + ", " + std::to_string(pos.y) + " }, Size = { " +
                               std::to_string(size) + ", " + std::to_string(size) + " }, Dir = { " +
                               std::to_string(dir.x) + ", " + std::to_string(dir.y) + " } } } }\n");
    EXPECT_TRUE(scene.Load("one.lua"));
    // The ASSERT macros cannot be used in a function that returns a value. If the load fails and
    // leaves no element, at(0) throws instead of reading past the list; an element of another
    // class gives null.
    return dynamic_cast<BGDecal*>(scene.GetFrontElements().at(0));
  }
  void Steps(int n, float dt) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }

  BGScene scene;
};

// Each step moves 0.5 * 0.125 = 0.0625. Going right from 0.875, two steps reach 1.0; the third
// reaches 1.0625, past 1.05, and the decal restarts at minus its own width, -0.125. Going left,
// the first step re-enters at 1.0 and two more steps give 0.875.
TEST_F(BGDecalTest, PanDecalsComeBackInFromTheOtherSide) {
  struct Case {
    const char* name;
    Vec2 pos, dir;
    int steps;
    Vec2 expected;
  };
  // Steps of 1/8 s; a 0.125 decal leaves the screen once its left edge is past 1.05.
  const Case cases[] = {
      {"right, still on", {0.875f, 0.25f}, {0.5f, 0.0f}, 2, {1.0f, 0.25f}},
      {"right, re-enters with its right edge at the camera", {0.875f, 0.25f}, {0.5f, 0.0f}, 3, {-0.125f, 0.25f}},
      {"left re-enters at the right edge", {-0.125f, 0.5f}, {-0.5f, 0.0f}, 1, {1.0f, 0.5f}},
      {"left, back in and moving on", {-0.125f, 0.5f}, {-0.5f, 0.0f}, 3, {0.875f, 0.5f}},
      {"down re-enters above on its column", {0.25f, 0.875f}, {0.0f, 0.5f}, 3, {0.25f, -0.125f}},
      {"a tie counts as vertical", {0.25f, 0.875f}, {0.5f, 0.5f}, 3, {0.25f, -0.125f}},
  };
  for (const Case& c : cases) {
    BGDecal* d = Make("pandecal", c.pos, c.dir);
    Steps(c.steps, 0.125f);
    EXPECT_FLOAT_EQ(d->m_Pos.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(d->m_Pos.y, c.expected.y) << c.name;
  }
}

// The start phase is only known to lie between 0 and 10, so each check gets the value read before
// the steps and tests the difference. Checks are functions because each kind changes another
// field.
TEST_F(BGDecalTest, MotionKindsAfterFixedSteps) {
  struct Case {
    const char* type;
    Vec2 dir;
    int steps;
    float dt;
    std::function<void(BGDecal&, float phase0)> check;
  };
  // Rotation gains 300 degrees a second for each unit of Dir.x + Dir.y. The first row gives 0.01 *
  // 300 * 2 s = 6, the second (0.25 - 0.5) * 300 * 2 s = -150.
  const Case cases[] = {
      {"rotdecal", {0.01f, 0.0f}, 8, 0.25f,
       [](BGDecal& d, float) { EXPECT_NEAR(d.m_Rotation, 6.0f, 1e-4f) << "3 degrees a second"; }},
      {"rotdecal", {0.25f, -0.5f}, 4, 0.5f,
       [](BGDecal& d, float) { EXPECT_NEAR(d.m_Rotation, -150.0f, 1e-3f) << "the sum of both axes"; }},
      {"bobdecal", {0.5f, 0.0f}, 4, 0.25f,
       [](BGDecal& d, float phase0) {
         EXPECT_FLOAT_EQ(d.m_Phase, phase0 + 1.0f);
         EXPECT_TRUE(math::Vec2Equal(d.m_Pos, Vec2(0.5f, 0.5f))) << "bobbing moves the drawing only";
       }},
      {"glowdecal", {0.0f, 0.0f}, 2, 0.5f, [](BGDecal& d, float phase0) { EXPECT_FLOAT_EQ(d.m_Phase, phase0 + 1.0f); }},
      {"decal", {0.5f, 0.0f}, 4, 0.25f,
       [](BGDecal& d, float phase0) {
         EXPECT_FLOAT_EQ(d.m_Phase, phase0) << "the plain decal's clock stands";
         EXPECT_TRUE(math::Vec2Equal(d.m_Pos, Vec2(0.5f, 0.5f)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BGDecal* d = Make(c.type, Vec2(0.5f, 0.5f), c.dir);
    const float phase0 = d->m_Phase;
    EXPECT_GE(phase0, 0.0f);
    EXPECT_LE(phase0, 10.0f);
    Steps(c.steps, c.dt);
    c.check(*d, phase0);
  }
}

TEST_F(BGDecalTest, DrawingFollowsEachKindsFormula) {
  const float W = 1366.0f;
  // The middle of two opposite corners is the centre at any rotation.
  auto centreOf = [](const NullDrawCall& call) {
    const Vertex2D* v = call.m_Vertices2D.data();
    return Vec2((v[0].x + v[2].x) * 0.5f, (v[0].y + v[2].y) * 0.5f);
  };

  BGDecal* bob = Make("bobdecal", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.0f));
  // The phase is set to zero so that a single one-second tick makes it exactly 1, which the sine
  // below relies on.
  bob->m_Phase = 0.0f;
  bob->m_Scale = Vec2(4.0f, 4.0f);  // not applied when bobbing
  Steps(1, 1.0f);
  graphics->m_Calls.clear();
  scene.RenderFront(2.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // The resting centre 0.5625 is scaled by zoom 2 to 1.125 screens. The swing adds Dir.x *
  // sin(phase) * 0.1, also scaled by the zoom, about 0.084.
  EXPECT_NEAR(centreOf(graphics->m_Calls[0]).x, ((0.5f + 0.0625f) * 2.0f + 0.5f * std::sin(1.0f) * 0.1f * 2.0f) * W,
              0.05f);
  // The size 0.125 at zoom 2 covers 0.25 of the screen; with the scale of 4 applied it would cover
  // a whole one.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[1].x - graphics->m_Calls[0].m_Vertices2D[0].x, 0.25f * W, 0.05f);

  BGDecal* glow = Make("glowdecal", Vec2(0.25f, 0.25f), Vec2(0.0f, 0.0f));
  glow->m_Phase = 0.0f;
  // Turned off so that the additive state checked below cannot come from this flag.
  glow->m_Additive = false;
  Steps(1, 1.0f);
  graphics->m_Calls.clear();
  scene.RenderFront(1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // The pulse swings between 0.5 and 1 with the phase times 1.57 as its angle, so phase 1 is close
  // to the peak.
  const float pulse = 0.75f + 0.25f * std::sin(1.57f);
  EXPECT_FLOAT_EQ(glow->GetAlpha(), pulse);
  // Alpha sits in the top byte of the colour and is cut down to a whole number, not rounded.
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour >> 24, static_cast<uint32_t>(pulse * 255.0f));
  EXPECT_EQ(graphics->m_Calls[0].m_RenderStates[7], 3) << "always additive";
  EXPECT_NE(Written(*glow).find("Alpha = " + std::to_string(pulse) + ","), std::string::npos)
      << "a save mid-pulse writes the pulse";

  BGDecal* uv = Make("uvdecal", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.0f));
  // The cast is unchecked and holds only because Make was asked for "uvdecal".
  auto* scroll = static_cast<background::BGUVDecal*>(uv);
  for (int frame = 1; frame <= 7; ++frame) {
    Steps(1, 0.5f);
    graphics->m_Calls.clear();
    scene.RenderFront(1.0f);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    // One texture width a second; past three widths it wraps (3 itself stays).
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 0.5f};
    // Each half-second frame adds 0.5. Frame 6 reaches exactly 3.0 and keeps it; frame 7 would
    // reach 3.5 and shows 0.5.
    EXPECT_FLOAT_EQ(scroll->m_TexOffset.x, expected[frame - 1]) << frame;
    EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[0].u, scroll->m_TexOffset.x);
    EXPECT_FLOAT_EQ(uv->m_Sprite.m_TexTopLeft.x, 0.0f) << "the rectangle is put back";
  }
  scene.RenderFront(1.0f);
  EXPECT_FLOAT_EQ(scroll->m_TexOffset.x, 0.5f) << "nothing moves without a tick between";
}

TEST_F(BGDecalTest, ResetRestoresTheLoadedStateAndThePhaseRunsOn) {
  BGDecal* d = Make("rotdecal", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.0f));
  // Changed before the first tick, so a reset that used the state at that tick would give 0.75 and
  // fail.
  d->m_Alpha = 0.75f;  // as loaded: 1
  // Half a second turns the decal by 0.5 * 300 * 0.5 = 75 degrees, so the rotation has something
  // to restore.
  Steps(2, 0.25f);
  d->m_Pos = Vec2(0.5f, 0.5f);
  d->m_Size = Vec2(0.5f, 0.5f);
  d->m_Sort = 3.0f;
  d->m_Additive = true;
  d->m_Alpha = 0.25f;
  const float phase = d->m_Phase;
  scene.Reset();
  EXPECT_TRUE(math::Vec2Equal(d->m_Pos, Vec2(0.25f, 0.25f)));
  EXPECT_TRUE(math::Vec2Equal(d->m_Size, Vec2(0.125f, 0.125f)));
  EXPECT_FLOAT_EQ(d->m_Rotation, 0.0f);
  EXPECT_FLOAT_EQ(d->m_Sort, 0.0f);
  EXPECT_FLOAT_EQ(d->m_Alpha, 1.0f);
  EXPECT_FALSE(d->m_Additive);
  EXPECT_FLOAT_EQ(d->m_Phase, phase);

  // Never loaded: nothing to restore, and the kind's own reset does not run.
  BGDecal fresh(&scene);
  fresh.m_Pos = Vec2(0.5f, 0.5f);
  fresh.m_Alpha = 0.25f;
  fresh.RestoreInitialState();
  EXPECT_TRUE(math::Vec2Equal(fresh.m_Pos, Vec2(0.5f, 0.5f)));
  EXPECT_FLOAT_EQ(fresh.m_Alpha, 0.25f);
}

TEST_F(BGDecalTest, ImagesSizesAndSaving) {
  // Made by hand, the first tick takes the image's own size; loaded, the file's.
  auto* made = new BGDecal(&scene);
  // Setting the resource only names the image; IsImageSet turns true at the first tick.
  made->SetResource("d.png");
  made->m_Pos = Vec2(0.5f, 0.5f);
  // The scene owns the element from here on. The deferred decal below is never added, so the test
  // deletes it itself.
  scene.AddElement(made);
  EXPECT_FALSE(made->IsImageSet());
  made->Tick(0.0f);
  EXPECT_TRUE(made->IsImageSet());
  EXPECT_NEAR(made->m_Size.x, 16.0f / 1366.0f, 1e-6f);
  EXPECT_NEAR(made->m_Size.y, 16.0f / 768.0f, 1e-6f);
  // Sixteen pixels are a larger share of the height, 16/768, than of the width, 16/1366, so the
  // height decides the radius.
  EXPECT_NEAR(made->m_Radius.x, 8.0f / 768.0f, 1e-6f) << "half the larger side";

  ui::SetImageLoadingDeferred(true);
  auto* deferred = new BGDecal(&scene);
  deferred->SetResource("d.png");
  deferred->Tick(0.1f);
  EXPECT_FALSE(deferred->IsImageSet()) << "waits while loading is put off";
  // The switch is not tied to one decal; left on, it would also hold back the images loaded
  // further down.
  ui::SetImageLoadingDeferred(false);
  delete deferred;

  BGDecal* missing = Make("decal", Vec2(0.25f, 0.25f), Vec2(0.0f, 0.0f));
  missing->SetResource("nothing.png");
  Steps(1, 0.1f);
  graphics->m_Calls.clear();
  scene.RenderFront(1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty()) << "an image that does not load is not drawn";
  EXPECT_FLOAT_EQ(missing->m_Size.x, 0.125f);
  // UsesImage matches part of a name: "thing" is found inside "nothing.png".
  EXPECT_TRUE(missing->UsesImage("thing"));
  EXPECT_FALSE(missing->UsesImage("d.png"));

  // Saving writes the values held, the common keys first.
  BGDecal* saved = Make("bobdecal", Vec2(0.25f, 0.5f), Vec2(0.0f, 0.0f));
  saved->m_Rotation = 45.0f;
  saved->m_ID = "lamp";
  saved->m_Additive = true;
  EXPECT_EQ(Written(*saved),
            "Type = \"bobdecal\",\nPos = { 0.250000, 0.500000 },\nSize = { 0.125000, 0.125000 },\n"
            "Dir = { 0.000000, 0.000000 },\nSort = 0.000000,\nRotation = 45.000000,\nID = \"lamp\",\n"
            "SpriteImg = \"d.png\",\nAdditive = 1,\nAlpha = 1.000000,\n");
}

TEST_F(BGDecalTest, SortPhaseExtentAndTheOnScreenMargin) {
  scene.m_RandomSortPhase = true;
  m_Dir.Write("sorted.lua",
              "BGScene = { Background = { { Type = 'decal', Sort = 2 }, { Type = 'decal', Sort = 2.5 } } }\n");
  // The added phase varies from load to load, so one round would prove little. It stays at or
  // below 0.32767, which keeps the first element under 2.5 and the order of the two fixed.
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(scene.Load("sorted.lua"));
    const auto& front = scene.GetFrontElements();
    ASSERT_EQ(front.size(), 2u);
    EXPECT_GE(front[0]->m_Sort, 2.0f);
    EXPECT_LE(front[0]->m_Sort, 2.32767f + 1e-5f);
    EXPECT_FLOAT_EQ(front[1]->m_Sort, 2.5f) << "only whole numbers gain a phase";
  }

  BGDecal e(&scene);
  e.m_Size = Vec2(0.2f, 0.1f);
  e.UpdateExtent();
  EXPECT_TRUE(math::Vec2Equal(e.m_Radius, Vec2(0.1f, 0.1f)));
  struct Case {
    float centreX;
    bool visible;
  };
  // The radius 0.1 plus a margin of 0.05 lets a centre lie up to 0.15 outside the screen: -0.14
  // and 1.14 are visible, -0.16 and 1.16 are not.
  for (const Case& c : {Case{-0.16f, false}, Case{-0.14f, true}, Case{0.5f, true}, Case{1.14f, true},
                        Case{1.16f, false}}) {
    e.m_Pos = Vec2(c.centreX - 0.1f, 0.5f);
    EXPECT_EQ(e.IsVisible(Vec2(0.0f, 0.0f), 1.0f), c.visible) << c.centreX;
  }
  e.m_Pos = Vec2(0.5f, 0.5f);
  // Both corners, (0.5, 0.5) and (0.7, 0.6), count as inside.
  for (const Vec2& p : {Vec2(0.5f, 0.5f), Vec2(0.7f, 0.6f), Vec2(0.6f, 0.55f)}) EXPECT_TRUE(e.Contains(p));
  EXPECT_FALSE(e.Contains(Vec2(0.71f, 0.55f)));
  // With width -0.2 from x = 0.5 the decal covers 0.3 to 0.5, so 0.35 is inside.
  e.m_Size = Vec2(-0.2f, 0.1f);
  EXPECT_TRUE(e.Contains(Vec2(0.35f, 0.55f))) << "a negative size counts the other way";
  // Touching counts as overlapping: the box ends at 0.5, where m_Pos lies, while one ending at
  // 0.49 falls short of it.
  EXPECT_TRUE(e.Overlaps(Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(e.Overlaps(Vec2(0.0f, 0.0f), Vec2(0.49f, 0.5f)));
}

}  // namespace
