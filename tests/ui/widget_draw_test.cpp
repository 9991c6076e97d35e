// Widgets drawing on the recording device: which state image is drawn, the
// cross-fade between two of them, rotation, mirroring, tiling, skins, drawing
// at an offset and a scale, and the render cache with its visible region.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/null/null_graphics.h"
#include "engine/ui/ui_skin_element.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;
using ui::UIWidget;

// Screen 1000 x 500 (the sprite fixture's).
constexpr float kSW = 1000.0f, kSH = 500.0f;

// Builds widgets on the fixture's screen, renders them and checks the calls the recording device
// keeps: how many there are, their texture, corner positions, UVs and alpha. Draw empties the
// shared call list before rendering and returns a copy, while SlotOf and Alpha turn a recorded
// call back into widget terms. Tests that call RenderAt, RenderClipped or Render directly must
// clear graphics->m_Calls themselves. A cached widget needs a Tick before Render, because the
// cache is taken and filled there.
class WidgetDrawTest : public widgettest::WidgetTest {
 protected:
  // A widget with normal, over, pressed and disabled pictures.
  UIWidget* Button(Vec2 position = Vec2(0.1f, 0.2f), Vec2 size = Vec2(0.2f, 0.1f)) {
    UIWidget* b = Make(nullptr, "button", position, size);
    const char* files[] = {"normal.png", "over.png", "click.png"};
    for (int32_t s = 0; s < 3; ++s) EXPECT_TRUE(b->SetStateImage(s, Solid(files[s], 8, 8)));
    EXPECT_TRUE(b->SetImage(UIWidget::kDisabledSlot, Solid("disabled.png", 8, 8)));
    return b;
  }
  std::vector<NullDrawCall> Draw(UIWidget* w) {
    graphics->m_Calls.clear();
    w->Render(false);
    return graphics->m_Calls;
  }
  // The slot whose image a draw used, -1 for none of them.
  static int32_t SlotOf(const UIWidget* w, const NullDrawCall& call) {
    // Empty slots are skipped, so a draw without a texture cannot match one of them. If two slots
    // shared a picture, the lower number would be reported.
    for (int32_t s = 0; s < UIWidget::kStateImages; ++s) {
      if (w->m_StateImages[s].GetImage() && call.m_Textures[0] == w->m_StateImages[s].GetImage()) return s;
    }
    return -1;
  }
  static int32_t Alpha(const NullDrawCall& call) { return static_cast<int32_t>(call.m_Vertices2D[0].colour >> 24); }
};

TEST_F(WidgetDrawTest, TheImageOfTheStateOrTheNormalOne) {
  UIWidget* b = Button();
  // State 5 has no picture and falls back to slot 0. An inactive widget in state 2 takes slot 9
  // instead of 2, or slot 0 once the disabled picture is gone. A selected one shows slot 1 even
  // when pressed, and a missing over picture gives slot 0.
  const struct {
    int32_t state;
    bool active, selected;
    bool withDisabled, withOver;
    int32_t slot;
  } cases[] = {
      {0, true, false, true, true, 0},  {1, true, false, true, true, 1},   {2, true, false, true, true, 2},
      {5, true, false, true, true, 0},  {2, false, false, true, true, 9},  {2, false, false, false, true, 0},
      {0, true, true, true, true, 1},   {2, true, true, true, true, 1},    {1, true, false, true, false, 0},
  };
  for (const auto& c : cases) {
    b->SetImage(9, c.withDisabled ? "disabled.png" : "");
    b->SetImage(1, c.withOver ? "over.png" : "");
    b->m_Active = c.active;
    b->m_Selected = c.selected;
    b->SetStateRaw(c.state);
    const std::vector<NullDrawCall> calls = Draw(b);
    ASSERT_EQ(calls.size(), 1u) << c.state << c.active << c.selected;
    EXPECT_EQ(SlotOf(b, calls[0]), c.slot) << c.state << c.active << c.selected << c.withDisabled << c.withOver;
    // Drawn over the widget's rectangle, in its colour.
    EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[1].x, 0.1f * kSW - 0.5f);
    // Vertex 0 is the bottom left corner, vertex 1 the top left: 0.2 + 0.1 = 0.3 of 500 is 150,
    // less half a pixel is 149.5.
    EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[0].y, 0.3f * kSH - 0.5f);
  }
  // Without any image only the text and the children are drawn.
  UIWidget* bare = Make(nullptr, "bare", Vec2(0, 0), Vec2(0.5f, 0.5f));
  UIWidget* child = Make(bare, "child", Vec2(0, 0), Vec2(0.1f, 0.1f));
  child->SetImage(0, "normal.png");
  const std::vector<NullDrawCall> calls = Draw(bare);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(SlotOf(child, calls[0]), 0);
}

TEST_F(WidgetDrawTest, AReversedCrossFadeStartsWhereTheFirstOneWasAndTakesAsLong) {
  UIWidget* b = Button();
  b->m_StateFadeTime = 0.5f;
  b->SetStateRaw(1);
  std::vector<NullDrawCall> calls = Draw(b);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SlotOf(b, calls[0]), 1);
  EXPECT_EQ(SlotOf(b, calls[1]), 0);  // the normal image fades out over the over image
  EXPECT_EQ(Alpha(calls[0]), 255);
  EXPECT_EQ(Alpha(calls[1]), 255);
  b->Tick(0.2f);
  // The over image has come 0.2 / 0.5 = 0.4 of the way. Turning back makes it the outgoing image,
  // which starts at that 0.4 (0.4 * 255 = 102) and has 0.2 s left, not a fresh 0.5 s.
  b->SetStateRaw(0);
  calls = Draw(b);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SlotOf(b, calls[0]), 0);
  EXPECT_EQ(SlotOf(b, calls[1]), 1);
  EXPECT_NEAR(Alpha(calls[1]), 102, 1);  // 0.4
  b->Tick(0.1f);
  calls = Draw(b);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NEAR(Alpha(calls[1]), 51, 1);
  // Slightly more than the 0.1 s left, so float rounding cannot keep the fade open.
  b->Tick(0.11f);
  EXPECT_EQ(Draw(b).size(), 1u);  // over after 0.2 s

  // Pressing never fades; leaving the pressed state fades the pressed image out.
  b->SetStateRaw(2);
  EXPECT_EQ(Draw(b).size(), 1u);
  b->SetStateRaw(1);
  calls = Draw(b);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SlotOf(b, calls[1]), 2);
}

TEST_F(WidgetDrawTest, RotationMirroringAndTiling) {
  UIWidget* b = Make(nullptr, "b", Vec2(0.1f, 0.2f), Vec2(0.2f, 0.1f));
  b->SetImage(0, Solid("n.png", 8, 8));
  std::vector<NullDrawCall> calls = Draw(b);
  const Vertex2D plainTopLeft = calls[0].m_Vertices2D[1];

  // A tiny angle counts as none. Were 0.005 degrees applied, a corner 100 pixels from the centre
  // would move by about 0.009 pixels, more than EXPECT_FLOAT_EQ lets through.
  b->m_Rotation = 0.005f;
  calls = Draw(b);
  EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[1].x, plainTopLeft.x);
  EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[1].y, plainTopLeft.y);
  b->m_Rotation = 10.0f;
  calls = Draw(b);
  ASSERT_EQ(calls[0].m_Vertices2D.size(), 6u);
  float cx = 0, cy = 0;
  // These indices are the four distinct corners of the two triangles. Turning about the centre
  // leaves their mean at (200, 125). The tolerance of 0.01 also shows that a rotated draw lacks
  // the half-pixel shift of the plain one, which would give 199.5.
  for (int i : {0, 1, 2, 5}) cx += calls[0].m_Vertices2D[i].x / 4, cy += calls[0].m_Vertices2D[i].y / 4;
  EXPECT_NEAR(cx, 0.2f * kSW, 0.01f);  // turned about the centre
  EXPECT_NEAR(cy, 0.25f * kSH, 0.01f);
  EXPECT_GT(std::fabs(calls[0].m_Vertices2D[0].y - calls[0].m_Vertices2D[1].y), 1.0f);
  b->m_Rotation = 0.0f;

  b->SetSize(Vec2(-0.2f, 0.1f));
  calls = Draw(b);
  EXPECT_GT(calls[0].m_Vertices2D[1].u, calls[0].m_Vertices2D[3].u);  // left edge shows the right of the picture
  // The positive width must undo the horizontal mirror of the size before, hence the check on u as
  // well as on v.
  b->SetSize(Vec2(0.2f, -0.1f));
  calls = Draw(b);
  EXPECT_LT(calls[0].m_Vertices2D[1].u, calls[0].m_Vertices2D[3].u);
  EXPECT_GT(calls[0].m_Vertices2D[1].v, calls[0].m_Vertices2D[0].v);

  // Tiled: copies at the picture's own size (8 x 8 pixels) over the rectangle.
  b->SetSize(Vec2(0.032f, 0.016f));
  // 0.032 * 1000 is 32 pixels across and 0.016 * 500 is 8 down, so 4 x 1 copies of 6 vertices each
  // go out in a single call.
  b->m_Tiled = true;
  calls = Draw(b);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].m_VertexCount, 24u);  // four copies
  EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[2].x - calls[0].m_Vertices2D[1].x, 8.0f);
}

TEST_F(WidgetDrawTest, ASkinElementDrawsInPlaceOfTheStateImages) {
  UIWidget* b = Button();
  UIWidget* child = Make(b, "child", Vec2(0, 0), Vec2(0.1f, 0.1f));
  child->SetImage(0, "normal.png");
  b->m_SkinElement = ui::UISkinElement::Create("no_such_skin");
  // The button still has its state images, yet an element without a definition does not fall back
  // to them.
  EXPECT_TRUE(b->HasStateImage());
  std::vector<NullDrawCall> calls = Draw(b);
  ASSERT_EQ(calls.size(), 1u);  // no skin definition: only the child
  EXPECT_EQ(SlotOf(child, calls[0]), 0);

  ui::GetSkinDataSet().Add("frame", new ui::UISkinData{"frame", Solid("skin.png", 16, 16)});
  delete b->m_SkinElement;
  // Added as "frame" and found as "FRAME": the lookup ignores case.
  b->m_SkinElement = ui::UISkinElement::Create("FRAME");
  calls = Draw(b);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SlotOf(b, calls[0]), -1);
  EXPECT_FLOAT_EQ(calls[0].m_Vertices2D[2].x - calls[0].m_Vertices2D[1].x, 0.2f * kSW);
  ui::GetSkinDataSet().Clear();
}

TEST_F(WidgetDrawTest, OffsetScaleAndClippedDrawing) {
  UIWidget* b = Button(Vec2(0.3f, 0.3f), Vec2(0.2f, 0.2f));
  graphics->m_Calls.clear();
  b->RenderAt(Vec2(0.1f, 0.1f), 0.5f, false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // This reference points into the device's call list, so it must not be used after the next
  // clear.
  const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
  EXPECT_FLOAT_EQ(v[1].x, 0.1f * kSW - 0.5f);
  EXPECT_FLOAT_EQ(v[2].x - v[1].x, 0.1f * kSW);

  b->m_RenderOffset = Vec2(0, 0);
  b->m_RenderScale = 1.0f;
  graphics->m_Calls.clear();
  // The widget spans 0.3 to 0.5 across, so a clip starting at 0.4 cuts off its left half and u
  // begins at 0.1 / 0.2 = 0.5. The tolerance is just above half a texel of the 8-pixel picture,
  // 0.0625.
  b->RenderClipped(Vec2(0.3f, 0.3f), Vec2(0.4f, 0.0f), Vec2(1.0f, 1.0f));
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const std::vector<Vertex2D>& c = graphics->m_Calls[0].m_Vertices2D;
  EXPECT_FLOAT_EQ(c[1].x, 0.4f * kSW - 0.5f);
  EXPECT_NEAR(c[1].u, 0.5f, 0.07f);
  graphics->m_Calls.clear();
  b->RenderClipped(Vec2(0.3f, 0.3f), Vec2(0.8f, 0.8f), Vec2(1.0f, 1.0f));
  EXPECT_TRUE(graphics->m_Calls.empty());

  // Hidden widgets draw only when forced.
  b->m_Visible = false;
  EXPECT_FALSE(b->Render(false));
  EXPECT_TRUE(b->Render(true));
}

TEST_F(WidgetDrawTest, TheCacheIsThePowersOfTwoAboveTheWidgetsPixels) {
  // Half of this screen is 683 x 384 pixels, neither a power of two, so the rounding up to 1024 x
  // 512 becomes visible.
  Graphics::SetScreenSize(1366, 768);
  widgettest::CountingPool* pool = UseCountingPool();
  UIWidget* w = Make(nullptr, "cached", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f));
  UIWidget* child = Make(w, "child", Vec2(0.0f, 0.0f), Vec2(0.25f, 0.25f));
  child->SetImage(0, Solid("n.png", 8, 8));
  w->SetCached(true);
  // SetCached only asks for a cache; the next Tick takes it from the pool and draws into it.
  EXPECT_EQ(w->GetRenderCache(), nullptr);
  EXPECT_TRUE(w->HitTest(Vec2(0.7f, 0.7f)));  // without a region set, all of it
  w->Tick(0.016f);
  auto* cache = static_cast<widgettest::CountingCache*>(w->GetRenderCache());
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->m_Width, 1024u);
  EXPECT_EQ(cache->m_Height, 512u);
  EXPECT_EQ(cache->m_Begins, 1);
  EXPECT_EQ(cache->m_Ends, 1);
  EXPECT_EQ(cache->lastClear, 0x00FFFFFFu);
  EXPECT_NE(cache->m_Label.find("ui::UIWidget::RenderToCache"), std::string::npos);
  // Drawn into the cache from its origin, and back in place afterwards.
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.25f);
  EXPECT_FALSE(w->m_RenderingToCache);

  graphics->m_Calls.clear();
  EXPECT_TRUE(w->Render(false));
  ASSERT_EQ(graphics->m_Calls.size(), 1u);  // the picture, not the child
  const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
  // Only the used part of the cache is shown, 683 of its 1024 columns and 384 of its 512 rows; a
  // UV of 1 would show the unused rest too.
  EXPECT_FLOAT_EQ(v[3].u, 683.0f / 1024.0f);
  EXPECT_FLOAT_EQ(v[0].v, 384.0f / 512.0f);
  EXPECT_EQ(cache->binds, 1);

  // A size change gives the cache back; the next tick takes one again.
  w->SetSize(Vec2(0.25f, 0.25f));
  EXPECT_EQ(w->GetRenderCache(), nullptr);
  EXPECT_EQ(pool->GetUsed().size(), 0u);
  w->Tick(0.016f);
  ASSERT_NE(w->GetRenderCache(), nullptr);
  EXPECT_EQ(w->GetRenderCache()->m_Width, 512u);
  w->SetCached(false);
  w->Tick(0.016f);
  EXPECT_EQ(w->GetRenderCache(), nullptr);
}

TEST_F(WidgetDrawTest, TheCacheRegionClipsDrawingAndHitTests) {
  UseCountingPool();
  UIWidget* w = Make(nullptr, "cell", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f));
  w->SetImage(0, Solid("n.png", 8, 8));
  w->SetCached(true);
  w->SetCacheRegion(Vec2(0.5f, 0.0f), Vec2(0.4f, 1.0f));  // right below left: zero width
  EXPECT_FALSE(w->m_CacheRegionValid);
  w->Tick(0.016f);
  EXPECT_EQ(w->GetRenderCache(), nullptr);
  graphics->m_Calls.clear();
  EXPECT_FALSE(w->Render(false));
  EXPECT_TRUE(graphics->m_Calls.empty());
  // The top left corner, the centre and the bottom right corner: an empty region lets none of them
  // be hit.
  for (const Vec2 p : {Vec2(0.2f, 0.2f), Vec2(0.4f, 0.3f), Vec2(0.6f, 0.4f)}) EXPECT_FALSE(w->HitTest(p));

  // Values outside 0 to 1 are clamped: -1 becomes 0 and 2 becomes 1. The region is then the left
  // half, which on screen runs from 0.2 to 0.4, so x = 0.3 hits and x = 0.5 misses.
  w->SetCacheRegion(Vec2(-1.0f, 0.0f), Vec2(0.5f, 2.0f));
  EXPECT_TRUE(w->m_CacheRegionValid);
  EXPECT_FLOAT_EQ(w->m_CacheRegion[0], 0.0f);
  EXPECT_FLOAT_EQ(w->m_CacheRegion[3], 1.0f);
  EXPECT_TRUE(w->HitTest(Vec2(0.3f, 0.3f)));
  EXPECT_FALSE(w->HitTest(Vec2(0.5f, 0.3f)));
  w->Tick(0.016f);
  graphics->m_Calls.clear();
  EXPECT_TRUE(w->Render(false));
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
  EXPECT_FLOAT_EQ(v[2].x - v[1].x, 0.2f * kSW);
  // The widget is 400 pixels wide in a cache of 512, and half of it is shown: 200 / 512 =
  // 0.390625.
  EXPECT_FLOAT_EQ(v[3].u, 0.5f * 400.0f / 512.0f);

  // A cache that will not start keeps showing its picture.
  static_cast<widgettest::CountingCache*>(w->GetRenderCache())->refuse = true;
  w->Tick(0.016f);
  graphics->m_Calls.clear();
  EXPECT_TRUE(w->Render(false));
  EXPECT_EQ(graphics->m_Calls.size(), 1u);
}

TEST_F(WidgetDrawTest, WithoutRenderTargetsACachedWidgetDrawsItself) {
  graphics->SetRenderTargetsDisabled(true);
  UIWidget* w = Make(nullptr, "w", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f));
  w->SetImage(0, Solid("n.png", 8, 8));
  w->SetCached(true);
  w->Tick(0.016f);
  EXPECT_EQ(w->GetRenderCache(), nullptr);
  const std::vector<NullDrawCall> calls = Draw(w);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(SlotOf(w, calls[0]), 0);
  graphics->SetRenderTargetsDisabled(false);
}

}  // namespace
