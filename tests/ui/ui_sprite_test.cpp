// UI sprites on the recording device: what each way of drawing sends, hit
// tests with and without the alpha mask, animation, deferral and retries.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/alpha_mask.h"
#include "engine/render/image.h"
#include "engine/render/surface.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_sprite.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;
using ui::UISprite;

// Fixture for the sprite tests. The expected pixels assume a 1000 x 500 screen, on which pic.png,
// 100 x 50 texels, covers 0.1 x 0.1 at its own size. A test that sets another screen size needs
// its numbers worked out again.
class UISpriteTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Solid("pic.png", 100, 50);
  }
  // The sprite over pic.png at (0.1, 0.1), 0.2 x 0.1 of the screen.
  void Place(UISprite& s) {
    s.SetImage("pic.png");
    s.Setup(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.1f), 0.0f, 0xFFFFFFFFu);
  }
  // Hands back the single recorded draw. The count is checked with EXPECT, which does not stop the
  // test, so a draw must have been recorded before the call. The reference points into m_Calls and
  // is dead once that list is cleared, which is why the tests clear the list before each new
  // drawing and fetch the call again.
  const NullDrawCall& Only() {
    EXPECT_EQ(graphics->m_Calls.size(), 1u);
    return graphics->m_Calls.back();
  }
};

TEST_F(UISpriteTest, RenderSendsOneQuadWithTheSpritesStatesAndPutsThemBack) {
  UISprite s;
  Place(s);
  ASSERT_NE(s.GetImage(), nullptr);
  EXPECT_TRUE(s.OwnsImage());
  // Half a texel of a 100-texel width: 0.5 / 100 = 0.005.
  EXPECT_FLOAT_EQ(s.m_HalfTexel.x, 0.005f);
  // Linear filtering is switched on first so that the point-filtered draw below has a state to
  // change and to put back; with the flag off, the check for restoring would pass without any
  // restoring.
  graphics->SetLinearFilteringFlag(true);
  ASSERT_TRUE(s.Render());
  const NullDrawCall& plain = Only();
  EXPECT_EQ(plain.m_VertexCount, 6u);
  EXPECT_EQ(plain.m_Textures[0], s.GetImage());
  // The left edge is 0.1 x 1000 - 0.5 = 99.5, and the right edge (0.1 + 0.2) x 1000 - 0.5 = 299.5.
  EXPECT_FLOAT_EQ(plain.m_Vertices2D[1].x, 99.5f);  // top-left, with the texel offset
  EXPECT_FLOAT_EQ(plain.m_Vertices2D[2].x, 299.5f);

  graphics->m_Calls.clear();
  s.m_PointFiltering = true;
  ASSERT_TRUE(s.Render());
  EXPECT_FALSE(Only().m_LinearFiltering);
  EXPECT_TRUE(graphics->GetLinearFilteringFlag()) << "restored";

  graphics->m_Calls.clear();
  s.m_Additive = true;
  ASSERT_TRUE(s.Render());
  EXPECT_EQ(Only().m_RenderStates[7], 3) << "one as destination factor";
  EXPECT_NE(graphics->GetRenderState(7), 3) << "the default blend afterwards";

  UISprite empty;
  EXPECT_FALSE(empty.Render());
  EXPECT_FALSE(empty.RenderRotated());
}

TEST_F(UISpriteTest, RotatedSpritesTurnAboutTheirPositionAndOrbitAPivot) {
  // On a square screen a fraction is the same number of pixels both ways, so the 0.2 x 0.1 sprite
  // is 200 x 100 pixels and its upright form 100 x 200.
  Graphics::SetScreenSize(1000, 1000);
  UISprite s;
  Place(s);
  s.m_Rotation = 90.0f;
  ASSERT_TRUE(s.RenderRotated());
  const Vertex2D* v = Only().m_Vertices2D.data();
  // Centred on (100, 100): the 200 x 100 rectangle stands upright.
  EXPECT_NEAR(v[0].x, 50.0f, 0.2f);
  // Around the centre (100, 100) the upright rectangle runs from 50 to 150 across and from 0 to
  // 200 down; vertices 0 and 2 are opposite corners of it.
  EXPECT_NEAR(v[0].y, 200.0f, 0.2f);
  EXPECT_NEAR(v[2].x, 150.0f, 0.2f);
  EXPECT_NEAR(v[2].y, 0.0f, 0.2f);

  // A quarter turn about the sprite's left end, unrotated: the centre goes
  // from right of the pivot to above it.
  graphics->m_Calls.clear();
  // In pixels the pivot is (100, 150) and the unrotated centre (200, 150), 100 to the right. The
  // 90 degrees left in m_Rotation carry the centre to (100, 50), while the picture itself stays
  // unturned.
  ASSERT_TRUE(s.RenderAboutPivot(Vec2(0.1f, 0.15f), false, false, 0.0f));
  v = Only().m_Vertices2D.data();
  // Vertices 1 and 2 are opposite corners here, so their mean is the centre; the added 0.5 takes
  // the texel offset out again.
  EXPECT_NEAR((v[1].x + v[2].x) * 0.5f + 0.5f, 100.0f, 0.3f);
  EXPECT_NEAR((v[1].y + v[2].y) * 0.5f + 0.5f, 50.0f, 0.3f);
  EXPECT_EQ(s.m_Position.x, 0.1f) << "restored";
  EXPECT_EQ(s.m_Rotation, 90.0f);
}

TEST_F(UISpriteTest, ClippedSpritesShowOnlyThePartInsideAndKeepTheGridForCutEdges) {
  UISprite s;
  Place(s);
  // Cut on both horizontal sides: the middle half of the texture.
  ASSERT_TRUE(s.RenderClipped(Vec2(0.15f, 0.0f), Vec2(0.25f, 1.0f)));
  const Vertex2D* v = Only().m_Vertices2D.data();
  // The sprite spans 0.1 to 0.3, so a cut at 0.15 falls at (0.15 - 0.1) / 0.2 = 0.25 of the
  // texture and one at 0.25 falls at 0.75. The vertical bounds lie outside the sprite and leave v
  // whole.
  EXPECT_FLOAT_EQ(v[1].u, 0.25f);
  EXPECT_FLOAT_EQ(v[2].u, 0.75f);
  EXPECT_FLOAT_EQ(v[1].v, 0.0f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_NEAR(v[1].x, 149.5f, 0.01f);
  EXPECT_NEAR(v[2].x, 249.5f, 0.01f);

  // A cut left edge is built without snapping, which comes back afterwards.
  graphics->m_Calls.clear();
  Graphics::Screen().m_SnapToPixels = true;
  ASSERT_TRUE(s.RenderClipped(Vec2(0.1503f, 0.0f), Vec2(1.0f, 1.0f)));
  // The cut lies at 150.3 pixels, less the half pixel 149.8. Snapped to a whole pixel, the edge
  // would end in .5 and the visible part would no longer match its texture coordinate.
  EXPECT_NEAR(Only().m_Vertices2D[1].x, 149.8f, 0.01f);
  EXPECT_TRUE(Graphics::Screen().m_SnapToPixels);
  Graphics::Screen().m_SnapToPixels = false;

  graphics->m_Calls.clear();
  EXPECT_FALSE(s.RenderClipped(Vec2(0.5f, 0.5f), Vec2(0.9f, 0.9f))) << "wholly outside";
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(UISpriteTest, TilesCoverTheRegionAndTheLastOneIsCutInProportion) {
  UISprite s;
  Place(s);
  // 2.5 tiles across, one down: three tiles, the last half wide with half the texture.
  ASSERT_TRUE(s.RenderTiled(Vec2(0.0f, 0.0f), Vec2(0.5f, 0.1f), nullptr));
  const NullDrawCall& call = Only();
  ASSERT_EQ(call.m_VertexCount, 18u);
  // Six vertices a tile, so the third tile starts at index 12. It begins at 0.4 and is cut at 0.5,
  // which gives 399.5 and 499.5 pixels.
  const Vertex2D* last = &call.m_Vertices2D[12];
  EXPECT_NEAR(last[1].x, 399.5f, 0.01f);
  EXPECT_NEAR(last[2].x, 499.5f, 0.01f);
  EXPECT_FLOAT_EQ(last[1].u, 0.0f);
  EXPECT_FLOAT_EQ(last[2].u, 0.5f);
  EXPECT_FLOAT_EQ(last[0].v, 1.0f);

  struct Case {
    Vec2 max;
    uint32_t vertices;
  } cases[] = {
      {{0.2f, 0.1f}, 6},    // exactly one tile
      {{0.1f, 0.05f}, 6},   // smaller than a tile: one clipped copy
      {{0.4f, 0.2f}, 24},   // two by two, no slivers
      {{0.0f, 0.2f}, 0},    // no width
  };
  for (const Case& c : cases) {
    graphics->m_Calls.clear();
    EXPECT_EQ(s.RenderTiled(Vec2(0.0f, 0.0f), c.max, nullptr), c.vertices > 0) << c.max.x << "," << c.max.y;
    const uint32_t drawn = graphics->m_Calls.empty() ? 0 : graphics->m_Calls.back().m_VertexCount;
    EXPECT_EQ(drawn, c.vertices) << c.max.x << "," << c.max.y;
  }
  EXPECT_EQ(s.m_Position.x, 0.1f) << "placement restored";
  EXPECT_EQ(s.m_Size.x, 0.2f);

  // Many tiny tiles stop short of the scratch array's end.
  graphics->m_Calls.clear();
  const Vec2 tiny(0.001f, 0.001f);
  ASSERT_TRUE(s.RenderTiled(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), &tiny));
  // 19998 is 3333 quads of six vertices: a region of about a million tiles is cut off after a
  // whole quad, and the drawing still reports success.
  EXPECT_EQ(Only().m_VertexCount, 19998u);
}

TEST_F(UISpriteTest, HitTestsGrowWithTheScaleAndTheMaskSeesOnlySolidTexels) {
  Picture("half.png", 64, 64, [](uint32_t x, uint32_t) { return x < 32 ? 0x00000000u : 0xFF00FF00u; }, true);
  UISprite s;
  ASSERT_TRUE(s.SetFromPath("half.png", false, true));
  ASSERT_NE(s.GetAlphaMask(), nullptr);
  // 0.064 x 0.128 of the screen is 64 x 64 pixels, one for each texel. The point at 0.12 is 20
  // texels in, on the clear half, and the one at 0.15 is 50 in, on the solid half. The right edge
  // is at 0.164, so 0.17 misses until the scale enlarges the area.
  s.Setup(Vec2(0.1f, 0.1f), Vec2(0.064f, 0.128f), 0.0f, 0xFFFFFFFFu);
  struct Case {
    Vec2 point;
    float scale;
    bool hit, alpha;
  } cases[] = {
      {{0.12f, 0.15f}, 0.0f, true, false},  // the clear left half
      {{0.15f, 0.15f}, 0.0f, true, true},   // the solid right half
      {{0.17f, 0.15f}, 0.0f, false, false},
      {{0.17f, 0.15f}, 0.2f, true, true},   // inside once enlarged
      {{0.05f, 0.15f}, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.HitTest(c.point, false, c.scale), c.hit) << c.point.x << " scale " << c.scale;
    EXPECT_EQ(s.HitTestAlpha(c.point, false, c.scale), c.alpha) << c.point.x << " scale " << c.scale;
  }
  // Rotated, the position is the centre.
  s.m_Rotation = 45.0f;
  EXPECT_TRUE(s.HitTest(Vec2(0.1f, 0.1f), true, 0.0f));
  EXPECT_FALSE(s.HitTest(Vec2(0.3f, 0.3f), true, 0.0f));
  UISprite bare;
  bare.SetImage("half.png");
  EXPECT_FALSE(bare.HitTestAlpha(Vec2(0.0f, 0.0f), false, 0.0f)) << "no mask, no hit";
}

TEST_F(UISpriteTest, SheetSpritesAnimateAndCountTheirUsers) {
  Solid("sheet.png", 64, 32);
  Script("set.lua", "{ Name = \"walk\", ImageFile = \"sheet.png\", SpriteC = 4, GridU = 4, FrameTime = 8 },");
  ASSERT_TRUE(Set().AddSet("set.lua", true));
  ui::SpriteInstance* walk = Set().Find("walk");
  {
    UISprite s;
    ASSERT_TRUE(s.Set("walk", Vec2(0.3f, 0.3f), Vec2(0.4f, 0.4f), false));
    EXPECT_EQ(walk->m_Users, 1);
    EXPECT_FALSE(s.OwnsImage());
    EXPECT_FLOAT_EQ(s.m_TexBottomRight.x, 0.25f) << "the frame's rectangle replaces the given one";
    // Four frames across 64 texels make each 16 wide, a quarter of the texture.
    EXPECT_FLOAT_EQ(s.m_Size.x, 16.0f / 1000.0f);
    // Four frames in half a second are 0.125 s each, so FrameTime = 8 acts as frames per second.
    EXPECT_FLOAT_EQ(s.GetAnimDuration(), 0.5f);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(s.Tick(0.125f)) << i;
    // Three steps bring the time to 0.375, but the rectangle was chosen at 0.25, where frame 2
    // starts: 2 x 0.25 = 0.5.
    EXPECT_FLOAT_EQ(s.m_TexTopLeft.x, 0.5f) << "the rectangle of the time before the step";
    // The fourth step reaches 0.5 s exactly, so Tick returns false, counts a loop and starts again
    // at 0.
    EXPECT_FALSE(s.Tick(0.125f));
    EXPECT_EQ(s.GetLoopCount(), 1);
    EXPECT_EQ(s.GetAnimTime(), 0.0f);
    s.m_Paused = true;
    EXPECT_TRUE(s.Tick(10.0f));
    EXPECT_EQ(s.GetAnimTime(), 0.0f);
  }
  // The sprite's destruction at the end of the block gives its use of the sheet entry back.
  EXPECT_EQ(walk->m_Users, 0);
}

TEST_F(UISpriteTest, GivenTextureRectanglesApplyWhenAnyValueIsNotNegative) {
  UISprite s;
  ASSERT_TRUE(s.Set("pic.png", Vec2(-1, -1), Vec2(-1, -1), false));
  EXPECT_FLOAT_EQ(s.m_TexBottomRight.x, 1.0f);
  EXPECT_FLOAT_EQ(s.m_Size.x, 0.1f);
  ASSERT_TRUE(s.Set("pic.png", Vec2(-1, 0.5f), Vec2(-1, -1), false));
  // One value that is not negative makes the whole rectangle count as given, so even the -1 beside
  // it is stored as it stands.
  EXPECT_FLOAT_EQ(s.m_TexTopLeft.x, -1.0f);
  EXPECT_FLOAT_EQ(s.m_TexTopLeft.y, 0.5f);
  EXPECT_FALSE(s.Set("", Vec2(0, 0), Vec2(1, 1), false));
  EXPECT_EQ(s.GetImage(), nullptr);
  EXPECT_TRUE(s.GetName().empty());
}

TEST_F(UISpriteTest, NamesWithoutAnImageAreKeptAndTriedAgainOnTheNextTick) {
  UISprite s;
  s.SetImage("pic.png");
  testutil::LogCapture log;
  s.SetImage("missing.png");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load image missing.png into the UI sprite"), 1);
  EXPECT_EQ(s.GetImage(), nullptr);
  EXPECT_EQ(s.GetName(), "pic.png") << "the previous name stays";
  // The result of Tick does not tell whether the retry worked: it is false here although the image
  // is loaded.
  EXPECT_FALSE(s.Tick(0.1f));
  ASSERT_NE(s.GetImage(), nullptr) << "and its image comes back";

  s.SetImage("noextension");
  EXPECT_EQ(s.GetImage(), nullptr);
  EXPECT_EQ(s.GetName(), "pic.png");

  // Deferred: only the name is stored; the first tick after loads it.
  ui::SetImageLoadingDeferred(true);
  UISprite later;
  later.SetImage("pic.png");
  EXPECT_EQ(later.GetImage(), nullptr);
  EXPECT_EQ(later.GetName(), "pic.png");
  later.Tick(0.0f);
  EXPECT_EQ(later.GetImage(), nullptr) << "still deferred";
  ui::SetImageLoadingDeferred(false);
  later.Tick(0.0f);
  EXPECT_NE(later.GetImage(), nullptr);
  // Still the one message for missing.png: neither the name without an extension nor the deferred
  // loading adds another.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load image"), 1);
}

TEST_F(UISpriteTest, DeferredSheetSpritesLoadOnTheirFirstTickUnderLoadOnDemand) {
  Set().m_LoadOnDemand = true;
  Solid("sheet.png", 64, 32);
  Script("set.lua", "{ Name = \"walk\", ImageFile = \"sheet.png\", SpriteC = 4, GridU = 4 },");
  ASSERT_TRUE(Set().AddSet("set.lua", true));
  ui::SetImageLoadingDeferred(true);
  UISprite s;
  s.SetImage("walk");
  EXPECT_EQ(s.GetImage(), nullptr);
  // The switch is shared by all sprites and not held in one, so it is turned off before the tick
  // that is to load.
  ui::SetImageLoadingDeferred(false);
  s.Tick(0.0f);
  ASSERT_NE(s.GetImage(), nullptr);
  // A quarter, not the whole texture: the late load also applies the frame's rectangle.
  EXPECT_FLOAT_EQ(s.m_TexBottomRight.x, 0.25f);
}

TEST_F(UISpriteTest, LocalizedSpritesFollowTheLanguageWithoutAStaleImage) {
  Solid("english/flag.png", 8, 8);
  Solid("german/flag.png", 16, 16);
  Script("loc.lua", "{ Name = \"flag\", ImageFile = \"flag.png\", SpriteC = 1, Localized = true },");
  ASSERT_TRUE(Set().AddSet("loc.lua", true));
  UISprite s;
  s.SetImage("flag");
  ASSERT_NE(s.GetImage(), nullptr);
  // The two flags differ in width, 8 and 16, so the width tells which language's file was loaded.
  EXPECT_EQ(s.GetImage()->m_Width, 8u);
  ui::UIManager::Instance().m_CurrentLanguage = "german";
  // The language is changed first, then the old image dropped, then the sprite refreshed, so the
  // refresh loads from the new language's folder.
  Set().UnloadLocalized();
  EXPECT_EQ(s.GetImage(), nullptr) << "the dropped image is not drawn";
  EXPECT_FALSE(s.Render());
  s.RefreshLocalized();
  ASSERT_NE(s.GetImage(), nullptr);
  EXPECT_EQ(s.GetImage()->m_Width, 16u);
  // The refresh must not count the same sprite a second time.
  EXPECT_EQ(Set().Find("flag")->m_Users, 1);
}

}  // namespace
