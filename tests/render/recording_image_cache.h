#pragma once
// Render targets for the recording device: a pool whose caches write down
// what is asked of them, so code that draws into targets can be tested
// without a display.

#include <cstdint>
#include <vector>

#include "engine/render/image_cache.h"

namespace rendertest {

class RecordingCache : public ImageCache {
 public:
  bool Create(uint32_t w, uint32_t h, uint32_t bits) override {
    m_Width = w, m_Height = h, m_BitsPerPixel = bits;
    return true;
  }
  void Clear(uint32_t colour) override { clears.push_back(colour); }
  bool BeginRender() override {
    if (refuseRender) return false;
    rendering = true;
    return ImageCache::BeginRender();
  }
  void EndRender() override {
    rendering = false;
    m_Valid = true;
    ImageCache::EndRender();
  }
  void ReleaseTargets() override {}
  bool Recreate() override { return true; }
  void SetAsTexture(uint32_t stage) override { boundAt.push_back(stage); }

  std::vector<uint32_t> clears;
  std::vector<uint32_t> boundAt;
  bool rendering = false;
  bool refuseRender = false;
};

class RecordingPool : public ImageCachePool {
 public:
  RecordingPool() : ImageCachePool(-1.0f, 0, true, false) {}
  ImageCache* NewCache() override { return new RecordingCache(); }
};

}  // namespace rendertest
