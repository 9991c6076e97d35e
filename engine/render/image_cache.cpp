/*
 * Keeps render caches on two lists, free and used, and moves them between the lists as Get hands
 * them out and Release takes them back. When neither a free cache nor a new one can serve a
 * request, Get may strip the free caches of their memory and try again. The pool owns what is on
 * both lists, so a pointer from Get dies with ReleaseAll even while its user still holds it. The
 * base cache methods keep the begin and end counts and the last-use time that PrintStatus logs.
 */
#include "engine/render/image_cache.h"

#include <algorithm>
#include <cstdio>

#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"

namespace {

// Shows the cache's own size, not the requested one, so a larger cache that was reused is
// recognisable in the log. Null file or function prints as empty, and text beyond 511 characters
// is cut off.
std::string Label(const ImageCache* cache, const char* file, const char* function, int32_t line, const char* how) {
  char text[512];
  std::snprintf(text, sizeof(text), "[%ix%ix%i] %s : %i (%s) %s", int(cache->m_Width), int(cache->m_Height),
                int(cache->m_BitsPerPixel), file ? file : "", int(line), function ? function : "", how);
  return text;
}

// Keeps the order of the remaining entries; a cache that is not on the list changes nothing.
void Remove(std::vector<ImageCache*>& list, ImageCache* cache) {
  auto it = std::find(list.begin(), list.end(), cache);
  if (it != list.end()) list.erase(it);
}

}  // namespace

ImageCache::FilterRoutine ImageCache::s_FilterRoutine = nullptr;

ImageCache::~ImageCache() = default;

bool ImageCache::BeginRender() {
  ++m_Begins;
  return true;
}

void ImageCache::EndRender() {
  ++m_Ends;
  m_LastUsed = util::FrameTimer::Instance().m_TotalTime;
}

// The result is built before it is stored, so out and in may be the same vector.
math::Vec2* ImageCache::ScaleUV(math::Vec2* out, const math::Vec2* in) {
  *out = math::Vec2(m_ScaleU * in->x, m_ScaleV * in->y);
  return out;
}

uint32_t ImageCache::GetMemoryUsage() { return m_Width * m_Height * m_BitsPerPixel; }

ImageCachePool::ImageCachePool(float maxIdle, int32_t minFree, bool allowLarger, bool releaseOnReturn)
    : m_MaxIdle(maxIdle), m_MinFree(minFree), m_AllowLarger(allowLarger), m_ReleaseOnReturn(releaseOnReturn) {}

// The caches themselves go in ReleaseAll, while the device still exists.
ImageCachePool::~ImageCachePool() = default;

void ImageCachePool::GetStats(int32_t* usedCount, int32_t* freeCount, int32_t* usedMemory, int32_t* freeMemory) {
  int32_t used = 0, free = 0;
  for (ImageCache* c : m_Used) used += int32_t(c->GetMemoryUsage());
  for (ImageCache* c : m_Free) free += int32_t(c->GetMemoryUsage());
  if (usedCount) *usedCount = int32_t(m_Used.size());
  if (freeCount) *freeCount = int32_t(m_Free.size());
  if (usedMemory) *usedMemory = used;
  if (freeMemory) *freeMemory = free;
}

ImageCache* ImageCachePool::Reuse(ImageCache* cache, const char* file, const char* function, int32_t line,
                                  const float scale[2]) {
  // Content and scale belong to the previous user, so both are replaced here. The begin and end
  // counts are not reset and run on across users.
  cache->m_Valid = false;
  cache->m_ScaleU = scale[0];
  cache->m_ScaleV = scale[1];
  cache->Clear(0);
  cache->m_Label = Label(cache, file, function, line, "Reused");
  return cache;
}

ImageCache* ImageCachePool::Get(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file,
                                const char* function, int32_t line) {
  std::vector<ImageCache*> candidates;
  for (size_t i = 0; i < m_Free.size(); ++i) {
    ImageCache* c = m_Free[i];
    if (c->m_BitsPerPixel != bitsPerPixel) continue;
    if (c->m_Width == width && c->m_Height == height) {
      // Erasing inside the loop is harmless because the function returns before the index is used
      // again. An exact match also wins over larger candidates collected earlier.
      m_Free.erase(m_Free.begin() + std::ptrdiff_t(i));
      m_Used.push_back(c);
      const float one[2] = {1.0f, 1.0f};
      return Reuse(c, file, function, line, one);
    }
    if (m_AllowLarger && c->m_Width >= width && c->m_Height >= height) candidates.push_back(c);
  }
  if (!candidates.empty()) {
    // Areas are compared in 64 bits so large sizes cannot wrap; among equal areas the cache that
    // came first on the free list wins.
    std::stable_sort(candidates.begin(), candidates.end(), [](const ImageCache* a, const ImageCache* b) {
      return uint64_t(a->m_Width) * a->m_Height < uint64_t(b->m_Width) * b->m_Height;
    });
    ImageCache* c = candidates.front();
    Remove(m_Free, c);
    m_Used.push_back(c);
    // The share of the texture the user asked for: a 100x50 request served by a 200x100 cache
    // gives 0.5 and 0.5, and ScaleUV then maps the corner (1, 1) to (0.5, 0.5).
    const float scale[2] = {float(width) / float(c->m_Width), float(height) / float(c->m_Height)};
    return Reuse(c, file, function, line, scale);
  }
  ImageCache* made = MakeNew(width, height, bitsPerPixel, file, function, line);
  // With m_ReleaseOnReturn, caches gave up their targets when they came back, so there is no
  // second attempt.
  if (made || m_ReleaseOnReturn) return made;
  // Drop the memory the free caches hold and try once more.
  for (ImageCache* c : m_Free) {
    c->FreeBuffer();
    c->ReleaseTargets();
  }
  made = MakeNew(width, height, bitsPerPixel, file, function, line);
  if (!made) KL3_LOG(MSG_ERROR, "Unable to create cache even after flushing old memory buffers...");
  return made;
}

ImageCache* ImageCachePool::MakeNew(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const char* file,
                                    const char* function, int32_t line) {
  ImageCache* cache = NewCache();
  if (!cache) return nullptr;
  // A cache that fails here is on neither list yet, so it has to be deleted on the spot.
  if (!cache->Create(width, height, bitsPerPixel)) {
    PrintStatus();
    delete cache;
    return nullptr;
  }
  cache->m_Label = Label(cache, file, function, line, "New");
  m_Used.push_back(cache);
  // Counts free and used together, after the new cache was added.
  m_Peak = std::max(m_Peak, int32_t(m_Free.size() + m_Used.size()));
  return cache;
}

// Accepts null. A cache given back twice would stand on the free list twice and be deleted twice
// by FlushFree.
void ImageCachePool::Release(ImageCache* cache) {
  if (!cache) return;
  cache->FreeBuffer();
  if (m_ReleaseOnReturn || m_LowTextureMemory) cache->ReleaseTargets();
  m_Free.push_back(cache);
  Remove(m_Used, cache);
}

void ImageCachePool::Reserve(int32_t count, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  // All caches are held until the loop ends; releasing each at once would let the next Get return
  // the same one, and a count of 3 would leave one cache instead of three.
  std::vector<ImageCache*> got;
  for (int32_t i = 0; i < count; ++i) {
    if (ImageCache* c = Get(width, height, bitsPerPixel, "image_cache", "ImageCachePool::Reserve", __LINE__)) {
      got.push_back(c);
    }
  }
  for (ImageCache* c : got) Release(c);
}

void ImageCachePool::FlushFree() {
  for (ImageCache* c : m_Free) delete c;
  m_Free.clear();
}

void ImageCachePool::ReleaseAll() {
  for (ImageCache* c : m_Used) delete c;
  m_Used.clear();
  FlushFree();
}

// The caches stay on their lists and only lose their memory; skipUsed spares those still handed
// out.
void ImageCachePool::ReleaseResources(bool skipUsed, bool freeBuffers) {
  auto release = [freeBuffers](ImageCache* c) {
    if (freeBuffers) c->FreeBuffer();
    c->ReleaseTargets();
  };
  if (!skipUsed) std::for_each(m_Used.begin(), m_Used.end(), release);
  std::for_each(m_Free.begin(), m_Free.end(), release);
}

void ImageCachePool::PrintStatus() {
  const float now = util::FrameTimer::Instance().m_TotalTime;
  auto line = [now](int32_t i, const ImageCache* c) {
    char text[640];
    // The Locks pair is begins over ends, so unequal numbers point to a render that was begun and
    // not ended.
    std::snprintf(text, sizeof(text), "%s : Locks[%i/%i], Last Used %f secs ago", c->m_Label.c_str(), c->m_Begins,
                  c->m_Ends, double(now - c->m_LastUsed));
    KL3_LOG(MSG_ERROR, "Target #", i, " : ", text);
  };
  KL3_LOG(MSG_ERROR, "Render Cache status");
  KL3_LOG(MSG_ERROR, "Used : ", int32_t(m_Used.size()));
  KL3_LOG(MSG_ERROR, "Free : ", int32_t(m_Free.size()));
  KL3_LOG(MSG_ERROR, "Peak : ", m_Peak);
  KL3_LOG(MSG_ERROR, "Used Render targets: ");
  for (size_t i = 0; i < m_Used.size(); ++i) line(int32_t(i), m_Used[i]);
  KL3_LOG(MSG_ERROR, "Free Render targets: ");
  for (size_t i = 0; i < m_Free.size(); ++i) line(int32_t(i), m_Free[i]);
}
