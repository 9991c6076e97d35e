// The scene's camera and its drawing on the recording device: clamping,
// edge scrolling, the visible cells, wrapping, what is ticked, and the
// states and texture rectangles the tile pass draws with.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "tests/background/bg_test_support.h"

namespace {

using background::BGRotDecal;
using background::BGScene;
using math::Vec2;

// Drives scenes whose camera, zoom, extent and grid are set directly, then checks the camera, the
// cell range or the draw calls kept in graphics->m_Calls. Spinner adds a decal whose rotation
// shows whether the scene ticked it. Positions are in screens and recorded vertices in pixels,
// hence the factors 1366 and 768. Render draws the background, the tiles and the back elements,
// and RenderFront the front ones, both adding to the same list of calls until a test clears it.
class BGSceneCameraTest : public bgtest::BGSceneTest {
 protected:
  // A spin decal over the image, at the position, 0.1 screens square.
  BGRotDecal* Spinner(BGScene& scene, Vec2 pos, const char* image = "a.png") {
    auto* d = new BGRotDecal(&scene);
    d->SetResource(image);
    d->m_Pos = pos;
    d->m_Size = Vec2(0.1f, 0.1f);
    // Keeps the first tick from replacing the 0.1 size with the image's own.
    d->m_SizeFromFile = true;
    d->m_Dir = Vec2(1.0f, 0.0f);
    // Computes m_Radius from the size set above; the on-screen test that decides on ticking
    // depends on it.
    d->UpdateExtent();
    scene.AddElement(d);
    return d;
  }
};

// The far limit is the extent minus 1/zoom, the part of the scene the screen shows. For a width of
// 3 that gives 2 at zoom 1, 2.5 at zoom 2 and 1 at zoom 0.5. An extent of 0.5 gives a limit of
// -0.5, below the minimum, and the camera goes to 0. Wrapped and fixed scenes take the target
// unchanged.
TEST_F(BGSceneCameraTest, ClampingKeepsTheScreenInsideTheExtentAtEveryZoom) {
  struct Case {
    Vec2 max;
    float zoom;
    Vec2 target;
    bool wrap, fixed;
    Vec2 expected;
  };
  const Case cases[] = {
      {{3, 2}, 1.0f, {5, 5}, false, false, {2, 1}},
      {{3, 2}, 2.0f, {5, 5}, false, false, {2.5f, 1.5f}},  // half a screen more at zoom 2
      {{3, 2}, 0.5f, {5, 5}, false, false, {1, 0}},
      {{3, 2}, 1.0f, {-1, -1}, false, false, {0, 0}},
      {{0.5f, 0.5f}, 1.0f, {0.3f, 0.3f}, false, false, {0, 0}},  // narrower than the screen: Min wins
      {{3, 2}, 1.0f, {-4, 9}, true, false, {-4, 9}},
      {{3, 2}, 1.0f, {-4, 9}, false, true, {-4, 9}},
  };
  for (const Case& c : cases) {
    BGScene scene;
    scene.m_Max = c.max;
    scene.m_Zoom = c.zoom;
    scene.m_Wrap = c.wrap;
    scene.m_FixedCamera = c.fixed;
    scene.ClampCamera(c.target);
    EXPECT_FLOAT_EQ(scene.m_Camera.x, c.expected.x) << c.zoom << " " << c.target.x;
    EXPECT_FLOAT_EQ(scene.m_Camera.y, c.expected.y) << c.zoom << " " << c.target.y;
  }
}

TEST_F(BGSceneCameraTest, EdgeScrollingMovesEachAxisNearItsEdges) {
  struct Case {
    Vec2 pointer;
    Vec2 expected;
  };
  // 0.8 screens a second for half a second from (5, 5).
  const Case cases[] = {
      {{0.01f, 0.99f}, {4.6f, 5.4f}},  // a corner scrolls both axes
      {{0.99f, 0.01f}, {5.4f, 4.6f}},
      {{0.01f, 0.5f}, {4.6f, 5.0f}},
      {{0.5f, 0.5f}, {5.0f, 5.0f}},
      {{0.02f, 0.98f}, {5.0f, 5.0f}},  // the band's own edge does not scroll
  };
  for (const Case& c : cases) {
    BGScene scene;
    // An extent of 10 keeps the clamp away from the 0.4 moved in these cases.
    scene.m_Max = Vec2(10.0f, 10.0f);
    scene.m_Camera = Vec2(5.0f, 5.0f);
    // True in each row, even with the pointer in the middle, so the result does not tell whether
    // the camera moved.
    EXPECT_TRUE(scene.EdgeScroll(c.pointer, 0.5f));
    EXPECT_NEAR(scene.m_Camera.x, c.expected.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(scene.m_Camera.y, c.expected.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
  }
  BGScene edge;
  edge.m_Max = Vec2(2.0f, 2.0f);
  edge.EdgeScroll(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(math::Vec2Equal(edge.m_Camera, Vec2(0.0f, 0.0f))) << "clamped at the extent";
}

// The reach is the number of cells a screen holds plus one: 1/0.25 + 1 = 5 at zoom 1 and 3 at zoom
// 2. The range runs from the camera cell minus the reach to the camera cell plus the reach plus
// one, so column 4 gives -1 to 10. Without wrapping it is then cut to 0 to 19.
TEST_F(BGSceneCameraTest, VisibleTileRangeSpansTheScreenWithAMargin) {
  struct Case {
    Vec2 camera;
    float zoom;
    bool wrap;
    int32_t c0, r0, c1, r1;
  };
  const Case cases[] = {
      {{1.125f, 0.3f}, 1.0f, false, 0, 0, 10, 7},    // camera cell (4, 1), five cells either way
      {{1.125f, 0.3f}, 1.0f, true, -1, -4, 10, 7},   // wrapped ranges leave the grid
      {{1.125f, 0.3f}, 2.0f, false, 1, 0, 8, 5},     // three at zoom 2
      {{4.9f, 4.9f}, 1.0f, false, 14, 14, 19, 19},   // limited at the far side
      {{-0.1f, 0.0f}, 1.0f, true, -5, -5, 6, 6},     // truncated toward zero
  };
  for (const Case& c : cases) {
    BGScene scene;
    ASSERT_TRUE(scene.ResizeTileGrid(20, 20, Vec2(0.25f, 0.25f), 0, 0));
    scene.m_Camera = c.camera;
    scene.m_Zoom = c.zoom;
    scene.m_Wrap = c.wrap;
    int32_t c0, r0, c1, r1;
    scene.GetVisibleTileRange(&c0, &r0, &c1, &r1);
    EXPECT_EQ((std::vector<int32_t>{c0, r0, c1, r1}), (std::vector<int32_t>{c.c0, c.r0, c.c1, c.r1}))
        << c.camera.x << " zoom " << c.zoom << " wrap " << c.wrap;
  }
  // A tile width of zero cannot be divided by. The range comes back with its start after its end,
  // so a loop over it runs zero times.
  BGScene flat;
  flat.m_TileSize = Vec2(0.0f, 0.25f);
  int32_t c0, r0, c1, r1;
  flat.GetVisibleTileRange(&c0, &r0, &c1, &r1);
  EXPECT_GT(c0, c1) << "no usable tile size: nothing";
}

TEST_F(BGSceneCameraTest, WrappedCellsRepeatTheGridBothWays) {
  Solid("a.png", 16, 16, 0xFFFF0000u);
  Solid("b.png", 16, 16, 0xFF00FF00u);
  BGScene scene;
  ASSERT_TRUE(scene.ResizeTileGrid(2, 1, Vec2(0.5f, 1.0f), 0, 0));
  scene.SetTile(0, 0, "a.png", 0, true);
  scene.SetTile(1, 0, "b.png", 0, true);
  scene.m_Wrap = true;
  // The remainder has to be made positive for negative cells: -1 and -3 both name column 1, where
  // the C++ % operator alone would give -1.
  for (int32_t cell : {-3, -1, 1, 3}) EXPECT_EQ(scene.TileAt(cell, 0)->m_Img, "b.png") << cell;
  // Row 7 shows that rows repeat too, onto the single row 0.
  for (int32_t cell : {-4, -2, 0, 2}) EXPECT_EQ(scene.TileAt(cell, 7)->m_Img, "a.png") << cell;

  // The last column's image stands left of column 0.
  scene.m_Camera = Vec2(-0.1f, 0.0f);
  scene.Render(1.0f);
  // With the camera at -0.1, cell -1 covers -0.4 to 0.1 of the screen, cell 0 covers 0.1 to 0.6
  // and cell 1 covers 0.6 to 1.1.
  ASSERT_EQ(graphics->m_Calls.size(), 3u) << "cells -1, 0 and 1 meet the screen";
  const Image* b = scene.TileAt(1, 0)->m_Sprite.GetImage();
  EXPECT_EQ(graphics->m_Calls[0].m_Textures[0], b);
  EXPECT_EQ(graphics->m_Calls[2].m_Textures[0], b);
  // For tiles, vertex 1 is on the left edge and vertex 2 on the right; the positions are shifted
  // by half a pixel.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[1].x, -0.4f * 1366.0f - 0.5f, 0.01f);
  EXPECT_NEAR(graphics->m_Calls[1].m_Vertices2D[1].x, 0.1f * 1366.0f - 0.5f, 0.01f);
}

TEST_F(BGSceneCameraTest, TilesDrawOpaqueWithAOneTexelInsetAndPutTheStatesBack) {
  Solid("a.png", 16, 16);
  BGScene scene;
  ASSERT_TRUE(scene.ResizeTileGrid(3, 3, Vec2(0.25f, 0.25f), 0, 0));
  // Index 4 is the middle cell (1, 1), which gets the name of an image that does not exist.
  for (int32_t i = 0; i < 9; ++i) scene.SetTile(i % 3, i / 3, i == 4 ? "missing.png" : "a.png", 0, true);
  graphics->m_Calls.clear();
  scene.Render(1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 8u) << "the cell without an image is skipped";
  const NullDrawCall& first = graphics->m_Calls[0];
  EXPECT_EQ(first.m_RenderStates[0], 0) << "blending off while tiles draw";
  // One texel of the 16 is left out at each side, so u runs from 1/16 to 15/16.
  EXPECT_NEAR(first.m_Vertices2D[1].u, 1.0f / 16.0f, 1e-6f);
  EXPECT_NEAR(first.m_Vertices2D[2].u, 15.0f / 16.0f, 1e-6f);
  EXPECT_EQ(graphics->GetRenderState(0), 1);

  scene.m_OpaqueTiles = false;
  scene.m_ClampedTileTextures = true;
  scene.m_PixelSnappedTiles = true;
  scene.m_TileOverlap = Vec2(0.01f, 0.0f);
  graphics->m_Calls.clear();
  scene.Render(2.0f);
  EXPECT_FLOAT_EQ(scene.m_Zoom, 2.0f);
  // At zoom 2 a cell covers half the screen, so the third column and row begin at 1.0 and are not
  // drawn. Of the four cells left, (1, 1) has no image.
  ASSERT_EQ(graphics->m_Calls.size(), 3u) << "two by two cells at zoom 2, less the missing one";
  EXPECT_EQ(graphics->m_Calls[0].m_RenderStates[0], 1);
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[1].u, 0.0f) << "the full rectangle when clamped";
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[2].u, 1.0f);
  // 0.5 wide plus the overlap on both sides, snapped to whole pixels.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[2].x - graphics->m_Calls[0].m_Vertices2D[1].x, 0.52f * 1366.0f,
              1.0f);
  EXPECT_TRUE(graphics->GetTextureWrapU(0)) << "wrapping again afterwards";
  EXPECT_FALSE(Graphics::Screen().m_SnapToPixels);
}

// The camera offset 0.1 is 136.6 pixels, about 2.13 widths of the 64 pixel image, and is not
// scaled by the zoom. The zoom only shortens the stretch shown: 1366 / 128, about 10.7 repeats
// across, and 768 / 64 = 12 down.
TEST_F(BGSceneCameraTest, TheBackgroundSpriteScrollsOneImagePixelPerScreenPixel) {
  Solid("sky.png", 64, 32);
  BGScene scene;
  scene.FreeTiles();
  scene.m_BackgroundSprite.SetImage("sky.png");
  scene.m_Camera = Vec2(0.1f, 0.0f);
  scene.Render(2.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const Vertex2D* v = graphics->m_Calls[0].m_Vertices2D.data();
  EXPECT_NEAR(v[1].u, 0.1f * 1366.0f / 64.0f, 1e-4f);
  EXPECT_NEAR(v[2].u, 0.1f * 1366.0f / 64.0f + 1366.0f / (2.0f * 64.0f), 1e-4f);
  EXPECT_NEAR(v[0].v, 768.0f / (2.0f * 32.0f), 1e-4f);
  EXPECT_NEAR(v[2].x, 1366.0f - 0.5f, 0.01f) << "over the whole screen";
  // Without tiles the extent comes from the background image, 64 pixels of 1366.
  scene.UpdateBounds();
  EXPECT_NEAR(scene.m_Max.x, 64.0f / 1366.0f, 1e-6f);
}

TEST_F(BGSceneCameraTest, OnlyWhatIsOnScreenIsTickedAndOnlyVisibleElementsDraw) {
  Solid("a.png", 16, 16);
  BGScene scene;
  scene.FreeTiles();
  scene.m_Max = Vec2(10.0f, 10.0f);
  BGRotDecal* shown = Spinner(scene, Vec2(0.5f, 0.5f));
  BGRotDecal* hidden = Spinner(scene, Vec2(0.2f, 0.2f));
  hidden->m_Visible = false;
  BGRotDecal* away = Spinner(scene, Vec2(5.0f, 5.0f));
  BGRotDecal* behind = Spinner(scene, Vec2(0.7f, 0.5f));
  behind->m_Sort = -1.0f;
  // Which list holds an element is settled when it is added. After changing m_Sort it has to be
  // removed and added again to reach the back list; removing does not delete it.
  scene.RemoveElement(behind);
  scene.AddElement(behind);
  scene.Tick(0.5f);
  // Half a second at 300 degrees a second.
  EXPECT_FLOAT_EQ(shown->m_Rotation, 150.0f);
  EXPECT_FLOAT_EQ(hidden->m_Rotation, 150.0f) << "hidden but on screen: still ticked";
  EXPECT_FLOAT_EQ(away->m_Rotation, 0.0f);
  EXPECT_FLOAT_EQ(behind->m_Rotation, 150.0f);

  graphics->m_Calls.clear();
  scene.Render(1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u) << "the back pass: the back element";
  scene.RenderFront(1.0f);
  // The list was not cleared between the passes, so the front pass added one call to the back
  // pass's one.
  ASSERT_EQ(graphics->m_Calls.size(), 2u) << "the front pass: the shown one only";
  const Vertex2D* v = graphics->m_Calls[1].m_Vertices2D.data();
  EXPECT_NEAR((v[0].x + v[2].x) * 0.5f, 0.55f * 1366.0f, 0.05f) << "rotated about its centre";
}

TEST_F(BGSceneCameraTest, ElementsWrapRoundTheExtentAndANonPositiveExtentDoesNotWrap) {
  BGScene scene;
  scene.m_Wrap = true;
  scene.m_Max = Vec2(3.0f, 3.0f);
  background::BGDecal e(&scene);
  e.m_Size = Vec2(0.2f, 0.2f);
  struct Case {
    float x, centre;
  };
  // The centre is x + 0.1, shifted by whole extents of 3 to the copy near the screen: 2.6 becomes
  // -0.4, -2.4 becomes 0.6 and 300.6 becomes 0.6.
  for (const Case& c : {Case{2.5f, -0.4f}, Case{-2.5f, 0.6f}, Case{0.5f, 0.6f}, Case{300.5f, 0.6f}}) {
    e.m_Pos = Vec2(c.x, 0.0f);
    EXPECT_NEAR(e.ScreenCentre(Vec2(0.0f, 0.0f), 1.0f).x, c.centre, 1e-4f) << c.x;
  }
  // Neither a zero nor a negative extent can serve as a wrapping period, so the position is used
  // as it stands. At 1e30 the half width of 0.1 vanishes in float rounding.
  scene.m_Max = Vec2(0.0f, -1.0f);
  e.m_Pos = Vec2(1e30f, -1e30f);
  EXPECT_FLOAT_EQ(e.ScreenCentre(Vec2(0.0f, 0.0f), 1.0f).x, 1e30f);
  EXPECT_FALSE(e.IsVisible(Vec2(0.0f, 0.0f), 1.0f));
  scene.m_Max = Vec2(3.0f, 3.0f);
  scene.m_Camera = Vec2(-1e30f, 0.0f);
  ASSERT_TRUE(scene.ResizeTileGrid(2, 2, Vec2(0.5f, 0.5f), 0, 0));
  scene.m_Wrap = true;
  scene.Tick(0.1f);  // a far camera is bounded, not walked
  int32_t c0, r0, c1, r1;
  scene.GetVisibleTileRange(&c0, &r0, &c1, &r1);
  // Cells of 0.5 give a reach of 2 + 1 = 3, so the range spans 3 + 3 + 1 = 7 cells.
  EXPECT_LE(c1 - c0, 8);
}

}  // namespace
