/*
 * Packs the solid texels of an image into one bit each, answers point tests against those bits,
 * and recycles the buffers through a single cache. Get moves a mask to the used list, ReleaseMask
 * brings it back to the free list, and Trim, run at the end of Get, deletes free masks while the
 * total is over budget. A dying mask asks its owner to forget it, so the cache raises m_Busy while
 * DeleteMask and Clear run.
 */
#include "engine/render/alpha_mask.h"

#include <algorithm>
#include <cstring>

#include "engine/util/logger.h"

namespace {

// Kept outside the cache object because masks read it after that object is gone; also false before
// the first Instance call.
bool g_CacheAlive = false;

bool RemoveFirst(std::vector<AlphaMask*>& list, AlphaMask* mask) {
  const auto it = std::find(list.begin(), list.end(), mask);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

uint32_t BitBytes(const AlphaMask* mask) { return mask->m_Bits ? mask->m_ByteSize : 0; }

}  // namespace

// The size rounds up to whole bytes: 10 x 3 texels are 30 bits, so 4 bytes. The product is taken
// in 64 bits so that it can't wrap before the division. An empty mask still gets one byte, which
// keeps m_Bits non-null.
AlphaMask::AlphaMask(AlphaMaskCache* owner, uint32_t width, uint32_t height)
    : m_Owner(owner),
      m_Width(width),
      m_Height(height),
      m_ByteSize(static_cast<uint32_t>((uint64_t{width} * height + 7) / 8)),
      m_Bits(new uint8_t[m_ByteSize == 0 ? 1 : m_ByteSize]()) {}

AlphaMask::~AlphaMask() {
  if (m_Owner && AlphaMaskCache::IsAlive()) m_Owner->Remove(this, false);
}

void AlphaMask::SetMask(const uint8_t* data, uint32_t length) {
  if (length != m_ByteSize) KL3_LOG(MSG_WARNING, "SetMask: Passed buffer size is not what is expected");
  // With shorter data the bytes past its end keep their former bits.
  if (m_Bits && data) std::memcpy(m_Bits.get(), data, std::min(length, m_ByteSize));
}

bool AlphaMask::HitTest(int32_t x, int32_t y) const {
  // The negative checks come before the casts, which would turn -1 into a huge column.
  if (!m_Bits || x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_Width || static_cast<uint32_t>(y) >= m_Height)
    return false;
  // Rows follow each other without padding: at width 10, point (3, 2) is bit 23, which is bit 7 of
  // byte 2.
  const uint64_t i = static_cast<uint64_t>(x) + static_cast<uint64_t>(y) * m_Width;
  return (m_Bits[i >> 3] >> (i & 7)) & 1;
}

void AlphaMask::Zero() {
  if (m_Bits) std::memset(m_Bits.get(), 0, m_ByteSize);
}

std::vector<uint8_t> AlphaBitsFromTexels(const uint32_t* texels, uint32_t width, uint32_t height, uint32_t pitch,
                                         uint8_t threshold) {
  std::vector<uint8_t> bits((uint64_t{width} * height + 7) / 8, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* row = texels + uint64_t{y} * pitch;
    for (uint32_t x = 0; x < width; ++x) {
      // Strictly above: a threshold of 255 leaves every bit clear.
      if ((row[x] >> 24) <= threshold) continue;
      const uint64_t i = x + uint64_t{y} * width;
      bits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    }
  }
  return bits;
}

AlphaMaskCache& AlphaMaskCache::Instance() {
  static AlphaMaskCache instance;
  return instance;
}

bool AlphaMaskCache::IsAlive() { return g_CacheAlive; }

AlphaMaskCache::AlphaMaskCache() { g_CacheAlive = true; }

// Masks still held by sprites outlive the cache and free themselves.
AlphaMaskCache::~AlphaMaskCache() {
  // Cleared first, so the masks deleted by Clear don't call back into a cache that is being
  // destroyed.
  g_CacheAlive = false;
  Clear(false);
  for (AlphaMask* mask : m_Used) mask->m_Owner = nullptr;
}

AlphaMask* AlphaMaskCache::Get(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  AlphaMask* mask = nullptr;
  for (auto it = m_Free.begin(); it != m_Free.end(); ++it) {
    if ((*it)->m_Width == w && (*it)->m_Height == h) {
      mask = *it;
      m_Free.erase(it);
      mask->Zero();
      mask->m_Stale = false;
      break;
    }
  }
  if (!mask) mask = new AlphaMask(this, w, h);
  m_Used.push_back(mask);
  Trim();
  return mask;
}

void AlphaMaskCache::Release(AlphaMask* mask) {
  if (!mask) return;
  RemoveFirst(m_Used, mask);
  m_Free.push_back(mask);
}

void AlphaMaskCache::ReleaseMask(AlphaMask*& mask) {
  if (!mask) return;
  if (IsAlive() && mask->m_Owner) mask->m_Owner->Release(mask);
  else delete mask;
  mask = nullptr;
}

void AlphaMaskCache::Remove(AlphaMask* mask, bool destroy) {
  // While m_Busy is set a list may be in the middle of a loop, and erasing from it would break the
  // iteration.
  if (!m_Busy) RemoveFirst(m_Used, mask);
  if (destroy) DeleteMask(mask);
}

void AlphaMaskCache::DeleteMask(AlphaMask* mask) {
  // Restored rather than cleared, so a nested call leaves the outer one's guard up.
  const bool wasBusy = m_Busy;
  m_Busy = true;
  delete mask;
  m_Busy = wasBusy;
}

void AlphaMaskCache::Trim() {
  // A budget of 0 means no limit, and one or two free masks are kept whatever their size.
  if (m_Budget == 0 || m_Free.size() < 3) return;
  uint32_t usedBytes = 0, usedCount = 0, freeBytes = 0, freeCount = 0;
  GetStats(&usedBytes, &usedCount, &freeBytes, &freeCount);
  uint64_t total = uint64_t{usedBytes} + freeBytes;
  if (total <= m_Budget) return;
  std::sort(m_Free.begin(), m_Free.end(), [](const AlphaMask* a, const AlphaMask* b) {
    return static_cast<int32_t>(a->m_ByteSize) < static_cast<int32_t>(b->m_ByteSize);
  });
  // Largest first, then smallest and largest in turn.
  bool takeLast = true;
  // Used bytes count but can't be freed here. With a budget of 100, 60 bytes used and free masks
  // of 10, 20, 30 and 40, the masks of 40, 10 and 30 go, which leaves 80.
  while (total > m_Budget && !m_Free.empty()) {
    AlphaMask* mask = takeLast ? m_Free.back() : m_Free.front();
    if (takeLast) m_Free.pop_back();
    else m_Free.erase(m_Free.begin());
    total -= BitBytes(mask);
    DeleteMask(mask);
    takeLast = !takeLast;
  }
}

void AlphaMaskCache::GetStats(uint32_t* usedBytes, uint32_t* usedCount, uint32_t* freeBytes,
                              uint32_t* freeCount) const {
  *usedBytes = *freeBytes = 0;
  for (const AlphaMask* m : m_Used) *usedBytes += BitBytes(m);
  for (const AlphaMask* m : m_Free) *freeBytes += BitBytes(m);
  *usedCount = static_cast<uint32_t>(m_Used.size());
  *freeCount = static_cast<uint32_t>(m_Free.size());
}

uint32_t AlphaMaskCache::InvalidateAll() {
  // Free masks need no mark, since Get zeroes them before reuse.
  for (AlphaMask* m : m_Used) m->m_Stale = true;
  return static_cast<uint32_t>(m_Used.size());
}

void AlphaMaskCache::Clear(bool includeUsed) {
  const bool wasBusy = m_Busy;
  m_Busy = true;
  // This deletes masks that holders still point at, so no holder may touch its pointer afterwards.
  if (includeUsed) {
    for (AlphaMask* m : m_Used) delete m;
    m_Used.clear();
  }
  for (AlphaMask* m : m_Free) delete m;
  m_Free.clear();
  m_Busy = wasBusy;
}
