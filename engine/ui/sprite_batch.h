#pragma once
// Many small UI sprites drawn with few draw calls: a frame's sprites are
// queued, sorted by texture and written into the shared 2-D scratch array,
// each run of one texture going out in one call. A camera offset and a zoom
// apply to every sprite, so owners keep positions in world units.

#include <cstdint>
#include <memory>

#include "engine/math/vector.h"

class Image;

namespace ui {

class UISprite;

struct SpriteBatchEntry {
  UISprite* m_Sprite = nullptr;  // not owned; lives until the flush
  math::Vec2 m_Position;
  bool m_Rotated = false;
  float m_Rotation = 0.0f;
};

// Draws the entries (reordered when sorted) and gives the draw calls made.
uint32_t FlushSpriteEntries(SpriteBatchEntry* entries, uint32_t count, const math::Vec2& camera, float zoom,
                            bool sort);
// The texture an entry is drawn with, as a number: equal for one surface, 0 without an image.
uintptr_t SpriteTextureId(const UISprite* sprite);
// Queues a sprite into a fixed array; false when it is full, true for null.
bool QueueSpriteEntry(SpriteBatchEntry* entries, uint32_t* count, uint32_t capacity, UISprite* sprite,
                      const math::Vec2& position);

// A fixed number of entries: nothing is allocated after construction.
template <uint32_t Capacity>
class BasicSpriteBatch {
 public:
  static constexpr uint32_t kCapacity = Capacity;

  bool Add(UISprite* sprite, const math::Vec2& position) {
    return QueueSpriteEntry(m_Entries, &m_Count, Capacity, sprite, position);
  }
  // Draws every entry and empties the batch; gives the draw calls made.
  uint32_t Flush(const math::Vec2& camera, float zoom, bool sort) {
    const uint32_t calls = FlushSpriteEntries(m_Entries, m_Count, camera, zoom, sort);
    m_Count = 0;
    return calls;
  }
  void Reset() { m_Count = 0; }
  uint32_t Count() const { return m_Count; }

 private:
  SpriteBatchEntry m_Entries[Capacity];
  uint32_t m_Count = 0;
};

using SpriteBatch = BasicSpriteBatch<1000>;

// Batches split by texture, so that each flush sorts only its own share.
class SpriteBatchSet {
 public:
  static constexpr uint32_t kMaxBatches = 107352;

  // At least one batch and at most kMaxBatches.
  explicit SpriteBatchSet(uint32_t batches);

  // Sets the sprite's rotation and queues it at its own position in the batch
  // of its texture; false when that batch is full, true for null.
  bool Add(UISprite* sprite, float rotation);
  void Reset();
  // Flushes every non-empty batch in order; gives the draw calls made.
  uint32_t Flush(const math::Vec2& camera, float zoom, bool sort);
  uint32_t BatchCount() const { return m_Count; }
  const SpriteBatch& Batch(uint32_t index) const { return m_Batches[index]; }

 private:
  uint32_t m_Count;
  std::unique_ptr<SpriteBatch[]> m_Batches;
};

// Sprites drawn in the order given, each one's vertices built at once (so the
// sprite may change right after), every run of one texture and blend going
// out in one call. Whoever draws anything else between two sprites flushes
// first.
class SpriteRun {
 public:
  SpriteRun() = default;
  ~SpriteRun() { Flush(); }
  SpriteRun(const SpriteRun&) = delete;
  SpriteRun& operator=(const SpriteRun&) = delete;

  // The sprite turned about its position, as UISprite::RenderRotated draws
  // it; false, drawing nothing, without an image.
  bool AddRotated(const UISprite& sprite);
  // Sends the pending run; gives the draw calls made so far.
  uint32_t Flush();

 private:
  Image* m_Image = nullptr;
  uintptr_t m_Texture = 0;
  bool m_Additive = false;
  bool m_PointFiltering = false;
  uint32_t m_Written = 0;
  uint32_t m_Calls = 0;
};

}  // namespace ui
