/*
 * Lets effect sets play "video" entries of the shared cache. GetVideo wraps an entry, and the
 * wrapper forwards each call straight to it. ReleaseVideo hands the entry back to the cache before
 * deleting the wrapper, because the entry is reached through it.
 */
#include "engine/cutscene/video_set_source.h"

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/part2d/effect_sets.h"

namespace cutscene {

namespace {

class CachedSetVideo : public vfx::SetVideo {
 public:
  explicit CachedSetVideo(VFXEntry* entry) : m_Entry(entry) {}
  int32_t FrameCount() const override { return m_Entry->m_FrameCount; }
  float FrameTime() const override { return m_Entry->m_FrameTime; }
  float Time() const override { return m_Entry->m_Time; }
  void Tick(float dt, bool forcedRefresh) override { m_Entry->Tick(dt, forcedRefresh); }
  void Render(const math::Vec2& origin, float zoom) override { m_Entry->Render(origin, zoom); }
  void Restart() override { m_Entry->Restart(); }

  VFXEntry* m_Entry;
};

class CachedVideoSource : public vfx::SetVideoSource {
 public:
  vfx::SetVideo* GetVideo(const std::string& file) override {
    VFXEntry* entry = VFXEntryCacheSet::Instance().Get("video", file);
    if (!entry) return nullptr;
    // A set's slot plays once each time it is asked to.
    entry->m_Looping = false;
    return new CachedSetVideo(entry);
  }
  void ReleaseVideo(vfx::SetVideo* video) override {
    // The cast holds only for objects that GetVideo made; null stays null through it and is
    // ignored.
    auto* cached = static_cast<CachedSetVideo*>(video);
    if (!cached) return;
    VFXEntryCacheSet::Instance().Release(cached->m_Entry);
    delete cached;
  }
};

}  // namespace

void RegisterSetVideoSource() {
  // Static, because the registered source is used after this call has returned.
  static CachedVideoSource source;
  vfx::SetVideoSource::Register(&source);
}

}  // namespace cutscene
