// A frame's worth of small blocks freed at the heap's top stays with the
// process for the next frame, and big pictures still get mappings of their
// own, which go back to the system when freed.
#include "engine/platform/system/heap_reuse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

uintptr_t Break() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// 80 blocks of 64 KiB, each written, as the rasterizer's binning fills them.
std::vector<void*> AFrameOfBlocks() {
  std::vector<void*> blocks;
  for (int i = 0; i < 80; ++i) {
    void* block = std::malloc(64 * 1024);
    if (block) std::memset(block, i, 64 * 1024);
    blocks.push_back(block);
  }
  return blocks;
}

void FreeAll(std::vector<void*>& blocks) {
  for (void* block : blocks) std::free(block);
  blocks.clear();
}

TEST(HeapReuseTest, AFrameOfBlocksFreedStaysForTheNextAndBigPicturesAreMappedApart) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator has no such settings";
  ASSERT_TRUE(platform::KeepFreedHeapForReuse());
  EXPECT_TRUE(platform::KeepFreedHeapForReuse());  // again: no harm

  const uintptr_t start = Break();
  std::vector<void*> blocks = AFrameOfBlocks();
  const uintptr_t grown = Break();
  ASSERT_GT(grown, start) << "the blocks did not come from the heap's top";
  FreeAll(blocks);
  EXPECT_EQ(Break(), grown) << "the freed frame went back to the system";
  blocks = AFrameOfBlocks();
  EXPECT_EQ(Break(), grown) << "the next frame took fresh memory";
  FreeAll(blocks);

  const uintptr_t before = Break();
  void* picture = std::malloc(platform::kHeapOwnMappingFrom);
  ASSERT_NE(picture, nullptr);
  const auto at = reinterpret_cast<uintptr_t>(picture);
  EXPECT_FALSE(at >= start && at < Break()) << "a picture-sized block came from the heap";
  std::free(picture);
  EXPECT_EQ(Break(), before);
}

}  // namespace
