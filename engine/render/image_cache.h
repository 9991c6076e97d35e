#pragma once
// Off-screen textures the program renders into and draws from, and the pool
// that hands them out: a free cache of the exact size first, then the
// smallest larger one of the same depth, before a new one is made.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

class ImageCache {
 public:
  // Gets the pixels (0xAARRGGBB, width x height) to change in place.
  using PixelCallback = void (*)(uint32_t* pixels, uint32_t width, uint32_t height, void* user);

  // The image filter of the effects, which sits above the renderer and hands
  // itself down here; it works through ProcessPixels. Null: Filter does nothing.
  using FilterRoutine = int32_t (*)(ImageCache* cache, const float* kernel, int32_t a, int32_t b, int32_t c,
                                    const void* region);
  static FilterRoutine s_FilterRoutine;

  ImageCache() = default;
  virtual ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  virtual bool Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
  virtual void Clear(uint32_t colour) = 0;
  virtual bool BeginRender();
  virtual void EndRender();
  virtual void ReleaseTargets() = 0;
  virtual bool Recreate() = 0;
  virtual bool SaveBuffer() { return false; }
  virtual bool RestoreBuffer() { return false; }
  virtual void FreeBuffer() {}
  virtual void CopyFrom(ImageCache* other) {}
  virtual bool FromBackBuffer() { return false; }
  // The caller deletes the array; null where the cache cannot give them.
  virtual uint32_t* GetPixels() { return nullptr; }
  virtual void Filter(const float* kernel, int32_t a, int32_t b, int32_t c) {}
  virtual void ProcessPixels(PixelCallback callback, void* user) {}
  virtual void SetAsTexture(uint32_t stage) = 0;
  // A texture coordinate of the part the user asked for, on this texture.
  virtual math::Vec2* ScaleUV(math::Vec2* out, const math::Vec2* in);
  virtual uint32_t GetMemoryUsage();
  virtual bool SaveToFile(const std::string& path, const std::string& extension) { return false; }

  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_BitsPerPixel = 0;
  float m_ScaleU = 1.0f;
  float m_ScaleV = 1.0f;
  bool m_Valid = false;
  bool m_SaveScreenOffsets = true;
  std::string m_Label;
  float m_LastUsed = 0.0f;
  int32_t m_Begins = 0;
  int32_t m_Ends = 0;
};

class ImageCachePool {
 public:
  ImageCachePool(float maxIdle, int32_t minFree, bool allowLarger, bool releaseOnReturn);
  virtual ~ImageCachePool();
  ImageCachePool(const ImageCachePool&) = delete;
  ImageCachePool& operator=(const ImageCachePool&) = delete;

  virtual void GetStats(int32_t* usedCount, int32_t* freeCount, int32_t* usedMemory, int32_t* freeMemory);
  // Null when the factory cannot make one.
  virtual ImageCache* NewCache() = 0;
  virtual ImageCache* Reuse(ImageCache* cache, const char* file, const char* function, int32_t line,
                            const float scale[2]);

  // The tag (file, function, line) only goes into the cache's label.
  ImageCache* Get(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file, const char* function,
                  int32_t line);
  // Each cache comes back once, from the user that got it.
  void Release(ImageCache* cache);
  void Reserve(int32_t count, uint32_t width, uint32_t height, uint32_t bitsPerPixel);
  void FlushFree();
  void ReleaseAll();
  void ReleaseResources(bool skipUsed, bool freeBuffers);
  void PrintStatus();

  // Set by the device when texture memory is short: returned caches drop their targets.
  void SetLowTextureMemory(bool low) { m_LowTextureMemory = low; }
  const std::vector<ImageCache*>& GetFree() const { return m_Free; }
  const std::vector<ImageCache*>& GetUsed() const { return m_Used; }
  int32_t GetPeak() const { return m_Peak; }

 private:
  ImageCache* MakeNew(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file, const char* function,
                      int32_t line);

  std::vector<ImageCache*> m_Free;
  std::vector<ImageCache*> m_Used;
  int32_t m_Peak = 0;
  float m_MaxIdle;
  int32_t m_MinFree;
  bool m_AllowLarger;
  bool m_ReleaseOnReturn;
  bool m_LowTextureMemory = false;
};
