#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/render/dx9/dx9_image_cache.h"
#include "engine/render/image_cache.h"
#include "tests/render/render_test_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

// A cache without a device, for the pool's choices.
class PlainCache : public ImageCache {
 public:
  // The size is recorded even when creation is told to fail.
  bool Create(uint32_t w, uint32_t h, uint32_t bits) override {
    m_Width = w, m_Height = h, m_BitsPerPixel = bits;
    return !s_Fail;
  }
  void Clear(uint32_t) override {}
  void ReleaseTargets() override { ++releases; }
  bool Recreate() override { return true; }
  void SetAsTexture(uint32_t) override {}
  int releases = 0;
  // Static because the pool makes the caches itself: a test has no instance to set up before
  // Create runs.
  static bool s_Fail;
};
bool PlainCache::s_Fail = false;

class PlainPool : public ImageCachePool {
 public:
  PlainPool() : ImageCachePool(-1.0f, 0, true, false) {}
  // Called here, while the object is still a PlainPool, so virtual calls made during the release
  // reach this class's overrides.
  ~PlainPool() override { ReleaseAll(); }
  ImageCache* NewCache() override { return new PlainCache(); }
};

TEST(ImageCachePoolTest, ExactFitFirstThenTheSmallestLargerOfTheSameDepth) {
  struct Case {
    const char* what;
    std::vector<std::array<uint32_t, 3>> free;
    uint32_t width, height;  // of the cache handed out; 0: a new one
    // Requested size over actual size: 256 rows in a cache of 512 give v = 0.5.
    float u, v;
  };
  const Case cases[] = {
      {"exact fit", {{1024, 1024, 32}, {512, 512, 32}, {512, 256, 32}}, 512, 256, 1.0f, 1.0f},
      {"smallest larger", {{1024, 1024, 32}, {512, 512, 32}}, 512, 512, 1.0f, 0.5f},
      {"never another depth", {{512, 512, 16}}, 0, 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    PlainPool pool;
    std::vector<ImageCache*> got;
    // All are taken before any is released; otherwise a later request could reuse an earlier,
    // larger cache and the free list would come out shorter than the case says.
    for (const auto& f : c.free) got.push_back(pool.Get(f[0], f[1], f[2], "t", "f", 1));
    for (ImageCache* g : got) pool.Release(g);
    ImageCache* cache = pool.Get(512, 256, 32, "test", "Case", 7);
    ASSERT_NE(cache, nullptr) << c.what;
    if (c.width) {
      EXPECT_EQ(cache->m_Width, c.width) << c.what;
      EXPECT_EQ(cache->m_Height, c.height) << c.what;
      EXPECT_NE(cache->m_Label.find("Reused"), std::string::npos) << c.what;
      EXPECT_EQ(pool.GetFree().size(), c.free.size() - 1) << c.what;
    } else {
      // The 16-bit cache is large enough but stays free, and the label carries the requested size,
      // name, number and function.
      EXPECT_EQ(cache->m_Label, "[512x256x32] test : 7 (Case) New") << c.what;
      EXPECT_EQ(pool.GetFree().size(), c.free.size()) << c.what;
    }
    EXPECT_FLOAT_EQ(cache->m_ScaleU, c.u) << c.what;
    EXPECT_FLOAT_EQ(cache->m_ScaleV, c.v) << c.what;
    EXPECT_EQ(pool.GetUsed().back(), cache) << c.what;
    pool.Release(cache);
  }
}

TEST(ImageCachePoolTest, FailedCreationRetriesOnceAfterDroppingTheFreeCachesTargets) {
  PlainPool pool;
  pool.Reserve(2, 64, 64, 32);
  ASSERT_EQ(pool.GetFree().size(), 2u);
  pool.Release(nullptr);
  EXPECT_EQ(pool.GetFree().size(), 2u);
  PlainCache::s_Fail = true;
  // The free 64 x 64 caches are too small, so a new one is needed. Its creation fails, the free
  // caches drop their targets, and the second attempt fails as well.
  EXPECT_EQ(pool.Get(128, 128, 32, "t", "f", 1), nullptr);
  PlainCache::s_Fail = false;
  for (ImageCache* c : pool.GetFree()) EXPECT_EQ(static_cast<PlainCache*>(c)->releases, 1);
  EXPECT_EQ(pool.GetFree().size(), 2u);  // they stay free
  int32_t used = -1, free = -1, usedMemory = -1, freeMemory = -1;
  pool.GetStats(&used, &free, &usedMemory, &freeMemory);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(free, 2);
  // Memory is counted in bits, width x height x depth: 262144 for the two caches.
  EXPECT_EQ(freeMemory, 2 * 64 * 64 * 32);
}

// The program's device, for the caches that find it by themselves.
class DX9ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.Start(64, 48);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skip in SetUp, and then the device was never started.
    if (device.graphics) device.Stop();
  }
  rendertest::ProgramDevice device;
};

TEST_F(DX9ImageCacheTest, DeviceReservesTwoCachesAndDisablingTargetsDeletesThePool) {
  ImageCachePool* pool = device.graphics->GetImageCachePool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetFree().size(), 2u);
  EXPECT_EQ(pool->GetFree()[0]->m_Width, 1024u);
  // This deletes the object behind pool, so the pointer must not be used again; the pool is asked
  // for anew below.
  device.graphics->SetRenderTargetsDisabled(true);
  EXPECT_EQ(device.graphics->GetImageCachePool(), nullptr);
  EXPECT_EQ(device.graphics->CreateImageCache(64, 64, 32, "t", "f", 1), nullptr);
  // Releasing null must also work once there is no pool.
  device.graphics->ReleaseImageCache(nullptr);
}

// The reservation holds no texture memory; a reserved cache handed out has its
// target at once, and one released for low memory gets it back the same way.
TEST_F(DX9ImageCacheTest, ReservedCachesGetTheirTargetsWhenHandedOut) {
  Dx9Graphics* g = device.graphics;
  ImageCachePool* pool = g->GetImageCachePool();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->GetFree().size(), 2u);
  for (ImageCache* c : pool->GetFree()) EXPECT_FALSE(static_cast<DX9ImageCache*>(c)->HasTargets());
  auto* cache = static_cast<DX9ImageCache*>(g->CreateImageCache(1024, 1024, 32, "test", "Reserved", 1));
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(pool->GetFree().size(), 1u);  // a reserved one, not a new one
  EXPECT_TRUE(cache->HasTargets());
  EXPECT_NE(cache->GetTexture(), nullptr);
  cache->ReleaseTargets();
  g->ReleaseImageCache(cache);
  // Neither free cache holds a target by now, so the check below means the same whichever one is
  // handed out.
  auto* again = static_cast<DX9ImageCache*>(g->CreateImageCache(1024, 1024, 32, "test", "Reserved", 2));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->HasTargets());
  g->ReleaseImageCache(again);
}

TEST_F(DX9ImageCacheTest, ScaleUVFollowsTheGameAreaScaleUpToOne) {
  Dx9Graphics* g = device.graphics;
  ImageCache* cache = g->CreateImageCache(256, 256, 32, "test", "Scale", 1);
  ASSERT_NE(cache, nullptr);
  const float scale[2] = {0.5f, 0.25f};
  // A known scale replaces the one the pool worked out from the size of the cache it picked.
  // ScaleUV then multiplies it by the game scale, held at 1: 0.5 x 0.75 = 0.375, but 0.5 at scale
  // 1.5.
  g->GetImageCachePool()->Reuse(cache, "test", "Scale", 2, scale);
  struct Case {
    float gameScale, u, v;
  };
  for (const Case& c : {Case{0.75f, 0.375f, 0.1875f}, Case{1.5f, 0.5f, 0.25f}}) {
    // The game area is 48 high, so heights of 36 and 72 give the two scales; a width of 128 keeps
    // the back buffer wider than tall in both.
    g->UpdateScale(128, int32_t(48.0f * c.gameScale + 0.5f));
    ASSERT_FLOAT_EQ(g->GetScale(), c.gameScale);
    ASSERT_TRUE(g->BeginScene());
    ASSERT_TRUE(cache->BeginRender());
    cache->EndRender();
    g->EndScene();
    math::Vec2 in(1.0f, 1.0f), out;
    cache->ScaleUV(&out, &in);
    EXPECT_FLOAT_EQ(out.x, c.u) << c.gameScale;
    EXPECT_FLOAT_EQ(out.y, c.v) << c.gameScale;
  }
  g->ReleaseImageCache(cache);
}

TEST_F(DX9ImageCacheTest, RendersKeepsTopRowsFirstAndSurvivesReleaseAndLoss) {
  Dx9Graphics* g = device.graphics;
  ImageCache* cache = g->CreateImageCache(32, 16, 32, "test", "Round trip", 1);
  ASSERT_NE(cache, nullptr);
  ASSERT_TRUE(g->BeginScene());
  ASSERT_TRUE(cache->BeginRender());
  g->Clear(0xFF0000FF, 1.0f, 0, true, false, false);
  Vertex2D quad[6];
  rendertest::Quad(quad, 0, 0, 32, 4, 0xFFFF0000);  // the top four rows red
  g->DrawVertex2D(quad, 6, 3);
  cache->EndRender();
  g->EndScene();
  EXPECT_TRUE(cache->m_Valid);
  // The pool may hand out a larger cache; its rows are its own width apart.
  const uint32_t w = cache->m_Width, h = cache->m_Height;
  ASSERT_GE(w, 32u);
  ASSERT_GE(h, 16u);
  // GetPixels hands over a new array that the caller must free.
  std::unique_ptr<uint32_t[]> pixels(cache->GetPixels());
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[3 * w + 31], 0xFFFF0000u);
  // The first pixel past the red quad. In a cache just 32 wide this is the start of row 4, which
  // is blue too.
  EXPECT_EQ(pixels[3 * w + 32], 0xFF0000FFu);
  EXPECT_EQ(pixels[4 * w], 0xFF0000FFu);
  // The clear reaches the whole surface, however small the back buffer.
  EXPECT_EQ(pixels[size_t(w) * h - 1], 0xFF0000FFu);

  // A main-memory copy outlives the targets.
  ASSERT_TRUE(cache->SaveBuffer());
  g->ReleaseResources();
  // Losing the targets also clears the valid flag; RestoreBuffer then rebuilds the picture from
  // the saved copy.
  EXPECT_FALSE(cache->m_Valid);
  EXPECT_FALSE(static_cast<DX9ImageCache*>(cache)->HasTargets());
  ASSERT_TRUE(cache->RestoreBuffer());
  pixels.reset(cache->GetPixels());
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[3 * w + 31], 0xFFFF0000u);
  EXPECT_EQ(pixels[15 * w], 0xFF0000FFu);
  EXPECT_EQ(pixels[size_t(w) * h - 1], 0xFF0000FFu);

  // A lost device and its reset take the targets; the next render makes them again.
  g->GetGpuDevice()->RaiseLoss(true);
  // No scene can begin on the lost device until the window has been reset.
  EXPECT_FALSE(g->BeginScene());
  ASSERT_TRUE(g->ResetWindow(64, 48, false));
  EXPECT_FALSE(static_cast<DX9ImageCache*>(cache)->HasTargets());
  ASSERT_TRUE(g->BeginScene());
  ASSERT_TRUE(cache->BeginRender());
  // Green appears nowhere earlier, so reading it back shows new targets and not the restored
  // picture.
  g->Clear(0xFF00FF00, 1.0f, 0, true, false, false);
  cache->EndRender();
  g->EndScene();
  pixels.reset(cache->GetPixels());
  EXPECT_EQ(pixels[0], 0xFF00FF00u);
  g->ReleaseImageCache(cache);
}

// Widgets refresh their cached pictures as they tick, between frames: the
// draws reach the cache without an error, and the frame after begins as usual.
TEST_F(DX9ImageCacheTest, ACacheDrawnBetweenFramesTakesItsDrawsAndLeavesTheNextFrameWhole) {
  Dx9Graphics* g = device.graphics;
  ImageCache* cache = g->CreateImageCache(32, 16, 32, "test", "Between frames", 1);
  ASSERT_NE(cache, nullptr);
  testutil::LogCapture log;
  // The second round starts after a complete frame, the first before any frame of this test.
  for (int round = 0; round < 2; ++round) {
    // No scene is open here; the cache has to make drawing possible by itself.
    ASSERT_TRUE(cache->BeginRender());
    cache->Clear(0xFF0000FFu);
    Vertex2D quad[6];
    rendertest::Quad(quad, 0, 0, 8, 4, 0xFFFF0000u);
    g->DrawVertex2D(quad, 6, 3);
    cache->EndRender();
    std::unique_ptr<uint32_t[]> pixels(cache->GetPixels());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFFFF0000u) << "round " << round;
    // Row 1, column 8: the first pixel to the right of the red quad, so it keeps the clear colour.
    EXPECT_EQ(pixels[size_t(cache->m_Width) + 8], 0xFF0000FFu) << "round " << round;
    ASSERT_TRUE(g->BeginScene()) << "round " << round;
    g->EndScene();
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to draw array"), 0);
  g->ReleaseImageCache(cache);
}

TEST_F(DX9ImageCacheTest, BackBufferCopyPixelProcessingAndFiles) {
  Dx9Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  g->Clear(0xFF336699, 1.0f, 0, true, false, false);
  g->EndScene();
  ImageCache* cache = g->CreateImageCache(64, 64, 32, "test", "Back buffer", 1);
  ImageCache* deep24 = g->CreateImageCache(64, 64, 24, "test", "Back buffer", 2);
  ASSERT_NE(cache, nullptr);
  ASSERT_NE(deep24, nullptr);
  rendertest::LogCapture log;
  // 64 x 64 covers the 64 x 48 back buffer, so it is the depth of 24 bits that makes the copy
  // fail; the 32-bit cache of the same size succeeds below.
  EXPECT_FALSE(deep24->FromBackBuffer());
  EXPECT_TRUE(log.Has(util::MSG_ERROR, "Target image cache to copy backbuffer is of insufficient size"));
  EXPECT_EQ(deep24->GetPixels(), nullptr);
  ASSERT_TRUE(cache->FromBackBuffer());
  // The callback changes the last pixel, which lies below the 48 copied rows; reading it back
  // shows that edits are written to the cache.
  cache->ProcessPixels([](uint32_t* p, uint32_t w, uint32_t h, void*) { p[w * h - 1] = 0xFFFFFFFF; }, nullptr);
  const uint32_t w = cache->m_Width, h = cache->m_Height;
  std::unique_ptr<uint32_t[]> pixels(cache->GetPixels());
  EXPECT_EQ(pixels[0], 0xFF336699u);
  // The bottom-right pixel of the back buffer, found with the cache's row width.
  EXPECT_EQ(pixels[47 * w + 63], 0xFF336699u);
  EXPECT_EQ(pixels[size_t(w) * h - 1], 0xFFFFFFFFu);
  const testutil::TempDir dir;
  // The upper-case extension checks that the format is matched without regard to case.
  for (const char* ext : {"png", "JPG"}) {
    const std::string path = dir / (std::string("cache.") + ext);
    // A file left from before would satisfy the size check even if nothing were written.
    std::filesystem::remove(path);
    EXPECT_TRUE(cache->SaveToFile(path, ext)) << ext;
    EXPECT_GT(std::filesystem::file_size(path), 100u) << ext;
  }
  g->ReleaseImageCache(cache);
  g->ReleaseImageCache(deep24);
}


}  // namespace
