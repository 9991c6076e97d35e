#include "engine/render/alpha_mask.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/util/log_capture.h"

namespace {

// Every test starts and ends with an empty cache.
class AlphaMaskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Cache().Clear(true); }
  void TearDown() override {
    Cache().Clear(true);
    Cache().m_Budget = AlphaMaskCache::kDefaultBudget;
  }
  static AlphaMaskCache& Cache() { return AlphaMaskCache::Instance(); }

  // A free mask of exactly that many bytes of bits (one row of 8 x bytes
  // texels), put there without the trimming that Get does.
  AlphaMask* FreeMask(uint32_t bytes) {
    const uint32_t budget = Cache().m_Budget;
    Cache().m_Budget = 0;
    AlphaMask* m = Cache().Get(static_cast<int32_t>(bytes * 8), 1);
    Cache().Release(m);
    Cache().m_Budget = budget;
    return m;
  }
  std::vector<uint32_t> FreeSizes() const {
    std::vector<uint32_t> out;
    for (const AlphaMask* m : Cache().FreeMasks()) out.push_back(m->m_ByteSize);
    return out;
  }
};

TEST(AlphaMask, BitLayoutAndBounds) {
  AlphaMask mask(nullptr, 10, 3);
  EXPECT_EQ(mask.m_ByteSize, 4u);
  uint8_t bits[4] = {0, 0, 0, 1u << 5};  // texel (9, 2) is bit 29
  mask.SetMask(bits, 4);
  const struct {
    int32_t x, y;
    bool solid;
  } probes[] = {{9, 2, true}, {8, 2, false}, {9, 1, false}, {10, 0, false}, {-1, 0, false}, {0, 3, false}, {0, -1, false}};
  for (const auto& p : probes) EXPECT_EQ(mask.HitTest(p.x, p.y), p.solid) << p.x << "," << p.y;
}

TEST(AlphaMask, SetMaskCopiesTheShorterLength) {
  AlphaMask mask(nullptr, 16, 1);
  const uint8_t longer[3] = {0xFF, 0x01, 0xFF};
  testutil::LogCapture log;
  mask.SetMask(longer, 3);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "SetMask: Passed buffer size is not what is expected"), 1);
  EXPECT_TRUE(mask.HitTest(7, 0));
  EXPECT_TRUE(mask.HitTest(8, 0));
  EXPECT_FALSE(mask.HitTest(9, 0));
  const uint8_t shorter[1] = {0x00};
  mask.SetMask(shorter, 1);
  EXPECT_FALSE(mask.HitTest(0, 0));
  EXPECT_TRUE(mask.HitTest(8, 0)) << "the second byte is left as it was";
}

TEST(AlphaMask, BitsFromTexelsUseTheThreshold) {
  // Alphas 0, 1, 2 and 255 in a 3 x 2 picture with a pitch of 4 texels.
  const uint32_t texels[8] = {0x00FFFFFF, 0x01FFFFFF, 0x02000000, 0xFF000000,
                              0xFF000000, 0x00000000, 0x80123456, 0x02000000};
  const std::vector<uint8_t> bits = AlphaBitsFromTexels(texels, 3, 2, 4, 1);
  AlphaMask mask(nullptr, 3, 2);
  mask.SetMask(bits.data(), static_cast<uint32_t>(bits.size()));
  const bool expected[2][3] = {{false, false, true}, {true, false, true}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(mask.HitTest(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(AlphaMaskCacheTest, GetReusesAFreeMaskOfTheSameSize) {
  EXPECT_EQ(Cache().Get(0, 5), nullptr);
  EXPECT_EQ(Cache().Get(5, -1), nullptr);
  AlphaMask* a = Cache().Get(8, 2);
  AlphaMask* b = Cache().Get(4, 4);
  ASSERT_NE(a, nullptr);
  a->m_Bits[0] = 0xFF;
  a->m_Stale = true;
  Cache().Release(a);
  AlphaMask* other = Cache().Get(4, 2);
  EXPECT_NE(other, a) << "another size is a new mask";
  AlphaMask* again = Cache().Get(8, 2);
  EXPECT_EQ(again, a);
  EXPECT_EQ(a->m_Bits[0], 0);
  EXPECT_FALSE(a->m_Stale);
  EXPECT_EQ(Cache().UsedMasks().back(), a);
  uint32_t usedBytes, usedCount, freeBytes, freeCount;
  Cache().GetStats(&usedBytes, &usedCount, &freeBytes, &freeCount);
  EXPECT_EQ(usedCount, 3u);
  EXPECT_EQ(usedBytes, 2u + 2 + 1);
  EXPECT_EQ(freeCount, 0u);
  EXPECT_EQ(Cache().InvalidateAll(), 3u);
  EXPECT_TRUE(b->m_Stale);
}

TEST_F(AlphaMaskCacheTest, TrimTakesLargestThenSmallestInTurn) {
  struct Case {
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Left;  // smallest first
  } cases[] = {
      {{200000, 150000, 120000, 1000}, {120000}},
      {{100000, 60000, 5000, 1000}, {1000, 5000, 60000, 100000}},  // 166000 bytes: under the budget
      {{300000, 290000}, {290000, 300000}},                        // two free masks are never trimmed
  };
  for (const Case& c : cases) {
    Cache().Clear(true);
    for (uint32_t bytes : c.m_Free) FreeMask(bytes);
    Cache().Trim();
    std::vector<uint32_t> left = FreeSizes();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.m_Left);
  }
  // Used masks count towards the budget but are never deleted.
  Cache().Clear(true);
  AlphaMask* held = Cache().Get(8 * 255000, 1);
  for (uint32_t bytes : {3000u, 2000u, 1000u}) FreeMask(bytes);
  Cache().Trim();
  EXPECT_TRUE(Cache().FreeMasks().empty());
  ASSERT_EQ(Cache().UsedMasks().size(), 1u);
  EXPECT_EQ(Cache().UsedMasks()[0], held);
}

TEST_F(AlphaMaskCacheTest, ReleasingAndDeletingKeepTheListsRight) {
  AlphaMask* a = Cache().Get(8, 8);
  AlphaMask* b = Cache().Get(16, 8);
  AlphaMask* c = Cache().Get(24, 8);
  AlphaMask* ref = b;
  AlphaMaskCache::ReleaseMask(ref);
  EXPECT_EQ(ref, nullptr);
  ASSERT_EQ(Cache().FreeMasks().size(), 1u);
  EXPECT_EQ(Cache().FreeMasks()[0], b);
  // A mask deleted by its holder leaves the used list by itself.
  delete a;
  ASSERT_EQ(Cache().UsedMasks().size(), 1u);
  EXPECT_EQ(Cache().UsedMasks()[0], c);
  // A mask of no cache is simply deleted.
  AlphaMask* loose = new AlphaMask(nullptr, 4, 4);
  AlphaMaskCache::ReleaseMask(loose);
  EXPECT_EQ(loose, nullptr);
  AlphaMask* none = nullptr;
  AlphaMaskCache::ReleaseMask(none);
  Cache().Release(nullptr);
  Cache().Clear(false);
  EXPECT_TRUE(Cache().FreeMasks().empty());
  EXPECT_EQ(Cache().UsedMasks().size(), 1u);
}

// A sprite that lets go of its mask after the cache is gone at exit must free
// it without touching the cache. The handler is registered before the cache
// exists, so it runs after the cache's destruction.
AlphaMask* g_LateMask = nullptr;
void ReleaseAfterCacheIsGone() {
  const bool alive = AlphaMaskCache::IsAlive();
  AlphaMaskCache::ReleaseMask(g_LateMask);
  std::_Exit(!alive && g_LateMask == nullptr ? 3 : 4);
}

TEST(AlphaMaskCacheDeathTest, ReleaseAfterTheCacheIsDestroyed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(ReleaseAfterCacheIsGone);
        g_LateMask = AlphaMaskCache::Instance().Get(8, 8);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
