// Sprite batching on the recording device: draw calls per texture run, the
// fixed capacity, the split at the end of the scratch array, camera and zoom.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/sprite_batch.h"
#include "engine/ui/ui_sprite.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;
using ui::UISprite;

// Sprites made by Make are queued in a batch, a batch set or a run, flushed to the null graphics
// device, and checked against the draw calls that device recorded. The tests compare two sources:
// the count a flush returns and the contents of graphics->m_Calls. Recorded calls pile up from one
// flush to the next, so a test that starts a new round of counting clears m_Calls first. The base
// SetUp has to run before the images are written, since it creates the device and enters the
// test's folder.
class SpriteBatchTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Solid("a.png", 16, 16);
    Solid("b.png", 16, 16);
  }
  // n sprites of one image at small steps.
  std::vector<std::unique_ptr<UISprite>> Make(const std::string& image, int n) {
    // The batches take raw pointers. Growing the vector moves only the unique_ptrs, so each sprite
    // keeps its address.
    std::vector<std::unique_ptr<UISprite>> out;
    for (int i = 0; i < n; ++i) {
      auto s = std::make_unique<UISprite>();
      s->SetImage(image);
      // x repeats after 500 sprites: number 499 sits at 0.499 and number 500 at 0 again, so large
      // counts stay in the same strip.
      s->Setup(Vec2(0.001f * static_cast<float>(i % 500), 0.1f), Vec2(0.01f, 0.02f), 0.0f, 0xFFFFFFFFu);
      out.push_back(std::move(s));
    }
    return out;
  }
  size_t Calls() const { return graphics->m_Calls.size(); }
};

TEST_F(SpriteBatchTest, SortingMakesOneDrawCallPerTexture) {
  auto a = Make("a.png", 2);
  auto b = Make("b.png", 1);
  // Queued as a, b, a. Unsorted, the texture changes twice and gives three runs; sorted, the two a
  // sprites become neighbours and share one call.
  for (bool sort : {false, true}) {
    graphics->m_Calls.clear();
    ui::SpriteBatch batch;
    ASSERT_TRUE(batch.Add(a[0].get(), a[0]->m_Position));
    ASSERT_TRUE(batch.Add(b[0].get(), b[0]->m_Position));
    ASSERT_TRUE(batch.Add(a[1].get(), a[1]->m_Position));
    EXPECT_EQ(batch.Flush(Vec2(0, 0), 1.0f, sort), sort ? 2u : 3u);
    EXPECT_EQ(Calls(), sort ? 2u : 3u);
    // Flushing empties the batch as well as drawing it.
    EXPECT_EQ(batch.Count(), 0u);
    for (const NullDrawCall& c : graphics->m_Calls) EXPECT_NE(c.m_Textures[0], nullptr);
    // Holds in both passes: neighbouring runs differ in texture, or they would have been one run.
    EXPECT_NE(graphics->m_Calls.front().m_Textures[0], graphics->m_Calls[1].m_Textures[0]);
  }
  ui::SpriteBatch empty;
  EXPECT_EQ(empty.Flush(Vec2(0, 0), 1.0f, true), 0u);
  EXPECT_TRUE(empty.Add(nullptr, Vec2(0, 0))) << "null is accepted";
  EXPECT_EQ(empty.Count(), 0u) << "and not queued";
}

TEST_F(SpriteBatchTest, AFullBatchRefusesTheNextSpriteAndDrawsInOneCall) {
  auto a = Make("a.png", 1001);
  ui::SpriteBatch batch;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(batch.Add(a[i].get(), a[i]->m_Position)) << i;
  // The default capacity is 1000. The refused sprite leaves the queue as it was: the flush below
  // draws 1000 x 6 = 6000 vertices.
  EXPECT_FALSE(batch.Add(a[1000].get(), a[1000]->m_Position));
  EXPECT_EQ(batch.Flush(Vec2(0, 0), 1.0f, true), 1u);
  ASSERT_EQ(Calls(), 1u);
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 6000u);
}

TEST_F(SpriteBatchTest, ARunLongerThanTheScratchArrayIsSplitAndRebound) {
  auto a = Make("a.png", 4000);
  auto batch = std::make_unique<ui::BasicSpriteBatch<4000>>();
  for (auto& s : a) ASSERT_TRUE(batch->Add(s.get(), s->m_Position));
  EXPECT_EQ(batch->Flush(Vec2(0, 0), 1.0f, false), 2u);
  ASSERT_EQ(Calls(), 2u);
  // The split falls between whole quads: 19998 / 6 = 3333 sprites in the first call, and the
  // remaining 667 x 6 = 4002 vertices in the second.
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 19998u);
  EXPECT_EQ(graphics->m_Calls[1].m_VertexCount, 4002u);
  // The second call must carry the texture too, although the image did not change between the two.
  EXPECT_EQ(graphics->m_Calls[1].m_Textures[0], a[0]->GetImage());
}

TEST_F(SpriteBatchTest, CameraZoomAndRotationShapeEachQuad) {
  auto a = Make("a.png", 3);
  a[1]->m_Rotation = 0.05f;
  a[2]->m_Rotation = 30.0f;
  ui::SpriteBatch batch;
  // The position comes from the argument, not from the sprite's m_Position, so all three quads
  // land on the same spot and differ only by rotation.
  for (auto& s : a) batch.Add(s.get(), Vec2(0.3f, 0.2f));
  a[0]->m_Rotation = 45.0f;  // changes after queuing do not count
  batch.Flush(Vec2(0.1f, 0.1f), 2.0f, false);
  ASSERT_EQ(Calls(), 1u);
  const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
  // Three quads of six vertices in queue order: 0 to 5 is a[0], 6 to 11 is a[1], 12 to 17 is a[2].
  // Differing rotations do not split the call.
  ASSERT_EQ(v.size(), 18u);
  Vertex2D expected[6];
  // (0.3 - 0.1) x 2 and the size doubled.
  Graphics::BuildQuad(expected, Vec2(0.4f, 0.2f), Vec2(0.02f, 0.04f), Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFFu);
  // a[0] is compared with the unrotated quad, so reading its 45 degrees at flush time would fail
  // here.
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(v[6 + i].x, expected[i].x) << "0.05 degrees draws unrotated, " << i;
    EXPECT_FLOAT_EQ(v[6 + i].y, expected[i].y) << i;
  }
  Graphics::BuildRotatedQuad(expected, Vec2(0.4f, 0.2f), Vec2(0.02f, 0.04f), 30.0f, Vec2(0, 0), Vec2(1, 1),
                             0xFFFFFFFFu);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(v[12 + i].x, expected[i].x) << i;
}

TEST_F(SpriteBatchTest, ASetSplitsByTextureAndFlushesEachBatch) {
  auto a = Make("a.png", 3);
  auto b = Make("b.png", 2);
  ui::SpriteBatchSet set(8);
  EXPECT_TRUE(set.Add(nullptr, 0.0f));
  // Unlike SpriteBatch::Add, the second argument here is a rotation, which is written into the
  // sprite; the sprite supplies its own position.
  for (auto& s : a) ASSERT_TRUE(set.Add(s.get(), 12.0f));
  for (auto& s : b) ASSERT_TRUE(set.Add(s.get(), 0.0f));
  EXPECT_EQ(a[0]->m_Rotation, 12.0f) << "the rotation given is set";
  uint32_t queued = 0, used = 0;
  // Which batch a texture lands in is left open, so the counts are summed over all batches; 3 + 2
  // sprites must come out either way.
  for (uint32_t i = 0; i < set.BatchCount(); ++i) {
    queued += set.Batch(i).Count();
    used += set.Batch(i).Count() > 0 ? 1u : 0u;
  }
  EXPECT_EQ(queued, 5u);
  const uint32_t calls = set.Flush(Vec2(0, 0), 1.0f, true);
  EXPECT_EQ(calls, Calls());
  EXPECT_EQ(calls, 2u) << "one call per texture, whether they share a batch or not (" << used << " batches)";
  set.Add(a[0].get(), 0.0f);
  // Reset drops the sprite just queued without drawing it, so the flush after it has nothing to
  // do.
  set.Reset();
  graphics->m_Calls.clear();
  EXPECT_EQ(set.Flush(Vec2(0, 0), 1.0f, true), 0u);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(SpriteBatchTest, SpritesWithoutAnImageAreSkipped) {
  auto a = Make("a.png", 1);
  UISprite blank;
  ui::SpriteBatch batch;
  // The result of Add is not checked for the blank sprite; what counts is that the flush yields
  // six vertices, one quad, for two queued sprites.
  batch.Add(&blank, Vec2(0, 0));
  batch.Add(a[0].get(), a[0]->m_Position);
  EXPECT_EQ(batch.Flush(Vec2(0, 0), 1.0f, true), 1u);
  ASSERT_EQ(Calls(), 1u);
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 6u);
}

}  // namespace

namespace {

TEST_F(SpriteBatchTest, ARunKeepsTheOrderAndSplitsOnTextureAndBlend) {
  auto a = Make("a.png", 3);
  auto b = Make("b.png", 1);
  a[2]->m_Additive = true;
  // Runs are never reordered: a[2] shares its image with the first two sprites but stays behind b,
  // in a run of its own.
  ui::SpriteRun run;
  // a a | b | a(additive): three runs, each sprite as RenderRotated draws it.
  for (UISprite* s : {a[0].get(), a[1].get(), b[0].get(), a[2].get()}) ASSERT_TRUE(run.AddRotated(*s));
  const float queuedX = a[0]->m_Position.x;
  a[0]->m_Position.x = 0.9f;  // built when added: later changes do not count
  UISprite empty;
  // A sprite without an image is refused when added, where a batch only skips it when drawing.
  EXPECT_FALSE(run.AddRotated(empty));
  EXPECT_EQ(run.Flush(), 3u);
  ASSERT_EQ(Calls(), 3u);
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 12u);
  // Images of one file share their surface, which is what a run is keyed on.
  EXPECT_EQ(graphics->m_Calls[0].m_Textures[0]->GetSurface(), a[0]->GetSurface());
  EXPECT_EQ(graphics->m_Calls[1].m_Textures[0]->GetSurface(), b[0]->GetSurface());
  EXPECT_EQ(graphics->m_Calls[2].m_RenderStates[7], 3) << "the additive run blends additively";
  EXPECT_NE(graphics->GetRenderState(7), 3) << "and the blend is put back";

  // The direct draw and the run must start from the same sprite state, so the position goes back
  // before both. Call 0 is then RenderRotated's and call 1 the run's.
  a[0]->m_Position.x = queuedX;
  graphics->m_Calls.clear();
  a[0]->m_Rotation = 30.0f;
  ASSERT_TRUE(a[0]->RenderRotated());
  ASSERT_TRUE(run.AddRotated(*a[0]));
  // The returned count goes on from the earlier flush of the same run: 3 + 1 = 4, while only two
  // calls were recorded since the clear.
  EXPECT_EQ(run.Flush(), 4u);
  ASSERT_EQ(Calls(), 2u);
  for (size_t v = 0; v < 6; ++v) {
    EXPECT_FLOAT_EQ(graphics->m_Calls[1].m_Vertices2D[v].x, graphics->m_Calls[0].m_Vertices2D[v].x);
    EXPECT_FLOAT_EQ(graphics->m_Calls[1].m_Vertices2D[v].v, graphics->m_Calls[0].m_Vertices2D[v].v);
  }
}

}  // namespace
