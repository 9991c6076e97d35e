#pragma once
// A render-target texture of the device, with an optional copy of its pixels
// in main memory so that its content can outlive a device reset.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/image_cache.h"

namespace gpu {
class Surface;
class Texture;
}  // namespace gpu

class DX9ImageCache : public ImageCache {
 public:
  DX9ImageCache();
  ~DX9ImageCache() override;

  bool Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) override;
  void Clear(uint32_t colour) override;
  bool BeginRender() override;
  void EndRender() override;
  void ReleaseTargets() override;
  bool Recreate() override;
  bool SaveBuffer() override;
  bool RestoreBuffer() override;
  void FreeBuffer() override;
  void CopyFrom(ImageCache* other) override;
  bool FromBackBuffer() override;
  uint32_t* GetPixels() override;
  void Filter(const float* kernel, int32_t a, int32_t b, int32_t c) override;
  void ProcessPixels(PixelCallback callback, void* user) override;
  void SetAsTexture(uint32_t stage) override;
  math::Vec2* ScaleUV(math::Vec2* out, const math::Vec2* in) override;
  uint32_t GetMemoryUsage() override;
  bool SaveToFile(const std::string& path, const std::string& extension) override;

  static uint32_t FormatFor(uint32_t bitsPerPixel);
  // True between a BeginRender and its EndRender.
  static bool IsRendering() { return s_Rendering; }

  gpu::Texture* GetTexture() const { return m_Texture.get(); }
  bool HasTargets() const { return m_Surface != nullptr; }
  bool HasBuffer() const { return !m_Buffer.empty(); }
  // The next Create only records the size; the render target is made when
  // the cache is first handed out or drawn into.
  void DeferTargets() { m_DeferTargets = true; }
  float GetTexelScale() const { return m_TexelScale; }

 private:
  // The texture's pixels, top row first; false when there are none to read.
  bool ReadPixels(std::vector<uint32_t>* pixels);
  bool WritePixels(const std::vector<uint32_t>& pixels);

  std::unique_ptr<gpu::Texture> m_Texture;
  gpu::Surface* m_Surface = nullptr;
  gpu::Surface* m_SavedTarget = nullptr;  // what BeginRender replaced
  // A cache drawn between frames (a widget refreshing its picture as it ticks)
  // opens a scene of its own: the device draws nothing outside one.
  bool m_OwnScene = false;
  int32_t m_SavedOffsetX = 0;
  int32_t m_SavedOffsetY = 0;
  uint32_t m_BufferWidth = 0;
  uint32_t m_BufferHeight = 0;
  std::vector<uint32_t> m_Buffer;
  float m_TexelScale = 1.0f;
  bool m_DeferTargets = false;

  static uint32_t s_Constructed;
  static bool s_Rendering;
};

// The device's pool: its factory makes DX9ImageCache objects. A cache handed
// out always has its render target, whether it was reserved without one or
// lost it to a release for low memory.
class DX9CachePool : public ImageCachePool {
 public:
  DX9CachePool() : ImageCachePool(-1.0f, 0, true, false) {}
  ImageCache* NewCache() override {
    auto* cache = new DX9ImageCache();
    if (m_Deferring) cache->DeferTargets();
    return cache;
  }
  ImageCache* Reuse(ImageCache* cache, const char* file, const char* function, int32_t line,
                    const float scale[2]) override {
    auto* own = static_cast<DX9ImageCache*>(cache);
    if (!own->HasTargets()) own->Recreate();
    return ImageCachePool::Reuse(cache, file, function, line, scale);
  }
  // Free caches of a size whose targets are made on first use: a reservation
  // costs no texture memory until a scene asks for it.
  void ReserveDeferred(int32_t count, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    m_Deferring = true;
    Reserve(count, width, height, bitsPerPixel);
    m_Deferring = false;
  }

 private:
  bool m_Deferring = false;
};
