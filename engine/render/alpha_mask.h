#pragma once
// One bit per texel of a texture, set where the texel is solid: sprites keep
// one to hit-test only the visible pixels of their image. The cache hands mask
// buffers out, takes them back for reuse and deletes unused ones when the bits
// of all masks go over its budget.

#include <cstdint>
#include <memory>
#include <vector>

class AlphaMaskCache;

class AlphaMask {
 public:
  AlphaMask(AlphaMaskCache* owner, uint32_t width, uint32_t height);
  ~AlphaMask();
  AlphaMask(const AlphaMask&) = delete;
  AlphaMask& operator=(const AlphaMask&) = delete;

  // Copies the shorter of the two lengths; a mismatch is logged.
  void SetMask(const uint8_t* data, uint32_t length);
  bool HitTest(int32_t x, int32_t y) const;
  void Zero();

  AlphaMaskCache* m_Owner = nullptr;
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_ByteSize = 0;
  // Bit i = x + y * width is bit i % 8 of byte i / 8.
  std::unique_ptr<uint8_t[]> m_Bits;
  // The device released its resources; the holder rebuilds the mask.
  bool m_Stale = false;
};

// The mask bits of texels 0xAARRGGBB whose alpha is above the threshold. The
// pitch is in texels.
std::vector<uint8_t> AlphaBitsFromTexels(const uint32_t* texels, uint32_t width, uint32_t height, uint32_t pitch,
                                         uint8_t threshold);

class AlphaMaskCache {
 public:
  static constexpr uint32_t kDefaultBudget = 256000;

  static AlphaMaskCache& Instance();
  static bool IsAlive();

  ~AlphaMaskCache();
  AlphaMaskCache(const AlphaMaskCache&) = delete;
  AlphaMaskCache& operator=(const AlphaMaskCache&) = delete;

  // A zeroed mask of that size, reused from the free list when one fits; null
  // for a size below 1.
  AlphaMask* Get(int32_t width, int32_t height);
  // Back from the used list to the free list.
  void Release(AlphaMask* mask);
  // How holders let go of a mask: to the cache while it lives, else deleted.
  static void ReleaseMask(AlphaMask*& mask);
  void Remove(AlphaMask* mask, bool destroy);
  void Trim();
  void GetStats(uint32_t* usedBytes, uint32_t* usedCount, uint32_t* freeBytes, uint32_t* freeCount) const;
  // Marks every used mask stale; gives their number.
  uint32_t InvalidateAll();
  void Clear(bool includeUsed);

  uint32_t m_Budget = kDefaultBudget;

  // Visible for the tests of the trimming order.
  const std::vector<AlphaMask*>& FreeMasks() const { return m_Free; }
  const std::vector<AlphaMask*>& UsedMasks() const { return m_Used; }

 private:
  AlphaMaskCache();
  void DeleteMask(AlphaMask* mask);

  std::vector<AlphaMask*> m_Free;
  std::vector<AlphaMask*> m_Used;
  bool m_Busy = false;
};
