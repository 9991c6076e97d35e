/*
 * Turns queued sprites into textured triangles in the shared scratch array and sends each run of
 * one texture with one draw call. QueueSpriteEntry() fills fixed arrays that FlushSpriteEntries()
 * later draws, and SpriteBatchSet spreads sprites over several such arrays by texture. SpriteRun
 * skips the queue and builds vertices at once, in the order given. Both ways write to the same
 * scratch array, so a pending SpriteRun has to be flushed before a batch is.
 */
#include "engine/ui/sprite_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/ui/ui_sprite.h"

namespace ui {

namespace {

constexpr int32_t kTriangleList = 3;
// Below this the sprite is drawn unrotated.
constexpr float kRotatedAbove = 0.1f;

}  // namespace

uintptr_t SpriteTextureId(const UISprite* sprite) {
  const Image* image = sprite ? sprite->GetImage() : nullptr;
  if (!image || !image->m_Surface) return 0;
  // The surface's address, mixed: raw addresses share their low bits, so
  // taken modulo a batch count they would all pick the same batch.
  uint64_t x = reinterpret_cast<uintptr_t>(image->m_Surface);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  // Setting the low bit keeps the result from being 0, which is reserved for sprites without an
  // image or surface.
  return static_cast<uintptr_t>(x | 1u);
}

bool QueueSpriteEntry(SpriteBatchEntry* entries, uint32_t* count, uint32_t capacity, UISprite* sprite,
                      const math::Vec2& position) {
  if (!sprite) return true;
  if (*count >= capacity) return false;
  // Position and rotation are copied now, but size, colour and texture corners are read through
  // the pointer at the flush, so later changes to those still show. A rotation of 0.05 counts as
  // none.
  SpriteBatchEntry& e = entries[(*count)++];
  e.m_Sprite = sprite;
  e.m_Position = position;
  e.m_Rotation = sprite->m_Rotation;
  e.m_Rotated = std::fabs(sprite->m_Rotation) > kRotatedAbove;
  return true;
}

uint32_t FlushSpriteEntries(SpriteBatchEntry* entries, uint32_t count, const math::Vec2& camera, float zoom,
                            bool sort) {
  Graphics* graphics = Graphics::Instance();
  if (count == 0 || !graphics) return 0;
  if (sort) {
    // std::sort is not stable, so overlapping sprites of one texture may swap places. Pass sort as
    // false where the drawing order matters.
    std::sort(entries, entries + count, [](const SpriteBatchEntry& a, const SpriteBatchEntry& b) {
      return SpriteTextureId(a.m_Sprite) < SpriteTextureId(b.m_Sprite);
    });
  }
  Vertex2D* scratch = Graphics::GetVertexBuffer2D();
  uint32_t calls = 0, written = 0;
  auto draw = [&] {
    if (written == 0) return;
    graphics->DrawVertex2D(scratch, written, kTriangleList);
    written = 0;
    ++calls;
  };
  Image* bound = entries[0].m_Sprite->GetImage();
  uintptr_t current = SpriteTextureId(entries[0].m_Sprite);
  graphics->SetTexture(0, bound);
  for (uint32_t i = 0; i < count; ++i) {
    const SpriteBatchEntry& e = entries[i];
    const UISprite& s = *e.m_Sprite;
    Image* image = s.GetImage();
    if (!image) continue;
    const uintptr_t texture = SpriteTextureId(&s);
    if (texture == current) {
      // A quad is two triangles, six vertices, so room is checked before building it.
      if (written + 6 > Graphics::kScratchVertices) {
        draw();
        graphics->SetTexture(0, bound);
      }
    } else {
      // The pending vertices belong to the old texture and must go out before the new one is
      // bound.
      draw();
      bound = image;
      current = texture;
      graphics->SetTexture(0, bound);
    }
    // Position 110 with camera 100 and zoom 2 lands at 20, and a size of 8 becomes 16.
    const math::Vec2 p = (e.m_Position - camera) * zoom, size = s.m_Size * zoom;
    Vertex2D* out = scratch + written;
    if (e.m_Rotated) {
      written += Graphics::BuildRotatedQuad(out, p, size, e.m_Rotation, s.m_TexTopLeft, s.m_TexBottomRight, s.m_Colour);
    } else if (s.m_QuarterTurns != 0) {
      written += Graphics::BuildOrientedQuad(out, s.m_QuarterTurns, p, size, s.m_TexTopLeft, s.m_TexBottomRight,
                                             s.m_Colour);
    } else {
      written += Graphics::BuildQuad(out, p, size, s.m_TexTopLeft, s.m_TexBottomRight, s.m_Colour);
    }
  }
  draw();
  return calls;
}

bool SpriteRun::AddRotated(const UISprite& sprite) {
  Image* image = sprite.GetImage();
  if (!image) return false;
  // Images without a surface of their own are told apart by themselves.
  uintptr_t texture = SpriteTextureId(&sprite);
  // Otherwise two different images without surfaces would both have 0 and be joined into one run.
  if (texture == 0) texture = reinterpret_cast<uintptr_t>(image);
  if (m_Written > 0 && (texture != m_Texture || sprite.m_Additive != m_Additive ||
                        sprite.m_PointFiltering != m_PointFiltering || m_Written + 6 > Graphics::kScratchVertices)) {
    Flush();
  }
  m_Image = image;
  m_Texture = texture;
  m_Additive = sprite.m_Additive;
  m_PointFiltering = sprite.m_PointFiltering;
  math::Vec2 a, b;
  sprite.GetTexRect(&a, &b);
  m_Written += Graphics::BuildRotatedQuad(Graphics::GetVertexBuffer2D() + m_Written, sprite.m_Position, sprite.m_Size,
                                          sprite.m_Rotation, a, b, sprite.m_Colour);
  return true;
}

uint32_t SpriteRun::Flush() {
  if (m_Written > 0 && DrawScratchVertices(m_Image, m_Additive, m_PointFiltering, m_Written)) ++m_Calls;
  // Emptied even when the draw did not succeed, so those vertices are dropped. m_Calls is a
  // running total and is not reset here.
  m_Written = 0;
  return m_Calls;
}

// A request for 0 becomes 1, which keeps the modulo in Add() from dividing by zero. m_Count is
// declared before m_Batches and so is set before it sizes the array.
SpriteBatchSet::SpriteBatchSet(uint32_t batches)
    : m_Count(std::clamp(batches, 1u, kMaxBatches)), m_Batches(new SpriteBatch[m_Count]) {}

bool SpriteBatchSet::Add(UISprite* sprite, float rotation) {
  if (!sprite) return true;
  sprite->m_Rotation = rotation;
  const uintptr_t texture = SpriteTextureId(sprite);
  // One texture always maps to one batch, so Add() can fail while other batches have room.
  // Different textures may share a batch.
  return m_Batches[texture % m_Count].Add(sprite, sprite->m_Position);
}

void SpriteBatchSet::Reset() {
  for (uint32_t i = 0; i < m_Count; ++i) m_Batches[i].Reset();
}

uint32_t SpriteBatchSet::Flush(const math::Vec2& camera, float zoom, bool sort) {
  uint32_t calls = 0;
  // Batches go out by index, not in the order sprites were added, so overlaps between batches
  // follow the index.
  for (uint32_t i = 0; i < m_Count; ++i) {
    if (m_Batches[i].Count() > 0) calls += m_Batches[i].Flush(camera, zoom, sort);
  }
  return calls;
}

}  // namespace ui
