/*
 * Draws blocks through five interchangeable kinds of visual: sprite, biped, vector animation,
 * progress bar and video, chosen by the name in the block's record. CreateFromName takes a visual
 * from the pool of that name or has the factory make one, and Delete returns it to the pool for
 * another block. A visual keeps a pointer to its block and reads position, size, tint and state
 * from it on each tick or draw, so moving the block is enough to move the picture. Tick's answer,
 * whether the animation still runs, drives WXBlock::Tick.
 */
#include "engine/wx/wx_block_vis.h"

#include <algorithm>
#include <vector>

#include "engine/bones/vanim_data.h"
#include "engine/num/hash.h"
#include "engine/num/named_set.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"

namespace wx {

namespace {

constexpr uint32_t kDebugSpriteColour = 0xa0ff0000u;
constexpr uint32_t kDebugBipedColour = 0x96ff0000u;

template <typename T>
WXBlockVis* Make() {
  return new T();
}

// Visuals handed back by their blocks, per kind name; kept until the program
// ends. Nothing frees them at exit: their sprites may hold images that went with
// the resources before the statics.
struct VisPool {
  std::string m_Name;
  std::vector<WXBlockVis*> m_Free;
};

num::NamedSet<VisPool*>& DeadSet() {
  static num::NamedSet<VisPool*>* const pool = new num::NamedSet<VisPool*>();
  return *pool;
}

}  // namespace

WXVisFactory& GetVisFactory() {
  static WXVisFactory* const factory = [] {
    static WXVisFactory instance;
    // These keys are what the Vis field of a block record may say; a record without one asks for
    // "sprite".
    instance.Register("sprite", &Make<WXVisSprite>, false);
    instance.Register("biped", &Make<WXVisBiped>, false);
    instance.Register("vanim", &Make<WXVisVAnim>, false);
    instance.Register("progress", &Make<WXVisProgress>, false);
    instance.Register("video", &Make<WxVisVideo>, false);
    return &instance;
  }();
  return *factory;
}

WXBlockVis* WXBlockVis::CreateFromName(const std::string& name, WXBlock* block) {
  WXVisFactory& factory = GetVisFactory();
  // A pooled visual keeps the type name and hash from when it was made, so only the block is set
  // anew. Its picture is chosen when the block next calls SetAnimation, which CreateFromData
  // triggers through UpdateVisual.
  if (VisPool* pool = DeadSet().Find(name); pool != nullptr && !pool->m_Free.empty()) {
    WXBlockVis* visual = pool->m_Free.back();
    pool->m_Free.pop_back();
    visual->SetBlock(block);
    return visual;
  }
  if (WXBlockVis* visual = factory.Create(name)) {
    visual->m_TypeHash = name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
    // Delete picks the pool by this name, so a visual that is to be pooled has to come from this
    // function.
    visual->m_TypeName = name;
    visual->SetBlock(block);
    return visual;
  }
  KL3_LOG(MSG_ERROR, "unable to create visual object ", name);
  return nullptr;
}

// Sets the caller's pointer to null. No other copy of it may be used afterwards, since the same
// object can soon be serving another block.
void WXBlockVis::Delete(WXBlockVis*& visual) {
  if (visual == nullptr) {
    KL3_LOG(MSG_ERROR, "deleting invalid object!");
    return;
  }
  visual->Reset();
  visual->m_Block = nullptr;
  VisPool* pool = DeadSet().Find(visual->m_TypeName);
  if (pool == nullptr) {
    pool = new VisPool{visual->m_TypeName, {}};
    DeadSet().Add(visual->m_TypeName, pool);
  }
  pool->m_Free.push_back(visual);
  visual = nullptr;
}

// Deletes only the visuals waiting for reuse; those still held by blocks are untouched, and the
// emptied pools stay registered. The sprites are destroyed here, so call it while the resources
// behind their images still exist.
void WXBlockVis::ClearPool() {
  num::NamedSet<VisPool*>& pools = DeadSet();
  for (uint32_t i = 0; i < pools.Count(); ++i) {
    for (WXBlockVis* v : pools.ValueAt(i)->m_Free) delete v;
    pools.ValueAt(i)->m_Free.clear();
  }
}

uint32_t WXBlockVis::PooledCount(const std::string& name) {
  const VisPool* pool = DeadSet().Find(name);
  return pool != nullptr ? static_cast<uint32_t>(pool->m_Free.size()) : 0;
}

// When this is false, the Tick of the bipeds, vector animations and progress bars returns false
// too, which WXBlock::Tick takes for an ended animation. OnAnimationEnd therefore runs every frame
// for a resting block with such a visual.
bool WXBlockVis::ShouldAdvance() const {
  if (m_Block == nullptr || !m_Block->m_DrawnByBoard) return false;
  const uint32_t s = m_Block->m_State;
  return s != eBlockState::Resting && s != eBlockState::Dying && s != eBlockState::Dead;
}

// --- sprite

void WXVisSprite::SetAnimation(const std::string& name) {
  WXBlockVis::SetAnimation(name);
  m_Sprite.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

bool WXVisSprite::Tick(float dt) {
  if (m_Block == nullptr || !m_Block->m_DrawnByBoard) return false;
  // Copied on every tick, so a change of m_Looping takes effect from the next one.
  m_Sprite.m_Loop = m_Looping;
  const bool running = m_Sprite.Tick(dt);
  // A plain image has nothing that could end.
  return running || m_Sprite.GetInstance() == nullptr;
}

void WXVisSprite::SetProgress(float progress) { m_Sprite.SetAnimTime(progress * m_Sprite.GetAnimDuration()); }

// The inverse of SetProgress: 0.25 of an animation lasting 2 seconds is time 0.5, and 0.5 / 2 is
// 0.25 again. A still image has no duration and answers 0 instead of dividing by it.
float WXVisSprite::GetProgress() const {
  const float duration = m_Sprite.GetAnimDuration();
  return duration > 0.0f ? m_Sprite.GetAnimTime() / duration : 0.0f;
}

void WXVisSprite::PlaceSprite(const math::Vec2& camera, float zoom) {
  if (m_Block == nullptr) return;
  m_Sprite.m_Size = m_Block->m_Size * (zoom * m_Block->m_Scale);
  m_Sprite.m_Position = (m_Block->m_Position - camera) * zoom;
}

void WXVisSprite::Render(const math::Vec2& camera, float zoom) {
  if (m_Block == nullptr || !m_Sprite.HoldsImage()) return;
  const math::Vec2 size = m_Block->m_Size * (zoom * m_Block->m_Scale);
  // The sprite is placed by its centre. A block at 100 with size 64, camera 20 and zoom 2 is 128
  // wide on screen, starts at 160 and is centred at 224.
  m_Sprite.Setup((m_Block->m_Position - camera) * zoom + size * 0.5f, size, m_Block->m_Rotation, m_Block->m_Tint);
  m_Sprite.m_Additive = m_Block->m_Additive;
  // Mirroring swaps the left and right texture edges for this draw only. The sprite keeps its
  // texture corners between frames, so without the swap back below the picture would flip on every
  // frame.
  if (m_Mirrored) {
    std::swap(m_Sprite.m_TexTopLeft.x, m_Sprite.m_TexBottomRight.x);
    m_Sprite.m_Rotation = -m_Sprite.m_Rotation;
  }
  m_Sprite.RenderRotated();
  if (m_Mirrored) {
    std::swap(m_Sprite.m_TexTopLeft.x, m_Sprite.m_TexBottomRight.x);
    m_Sprite.m_Rotation = -m_Sprite.m_Rotation;
  }
}

// Draws again wherever the last Render or PlaceSprite left the sprite, which is why camera and
// zoom are not needed. The debug colour lasts until the next Render sets the block's tint.
void WXVisSprite::RenderDebug(const math::Vec2& /*camera*/, float /*zoom*/) {
  if (!m_Sprite.HoldsImage()) return;
  m_Sprite.SetColor(kDebugSpriteColour);
  m_Sprite.RenderRotated();
}

// --- biped

void WXVisBiped::SetAnimation(const std::string& name) {
  WXBlockVis::SetAnimation(name);
  m_Biped.Clear();
  m_Biped.SetAnimation(name, false);
  m_Biped.ReloadSprites();
}

bool WXVisBiped::Tick(float dt) {
  if (!ShouldAdvance()) return false;
  m_Biped.m_Loop = m_Looping;
  const bool running = m_Biped.Tick(dt);
  // Held on its last frame once a one-shot animation is through.
  if (!running && !m_Looping) m_Biped.SetTime(m_Biped.GetAnimationLength() - 0.001f);
  return running;
}

void WXVisBiped::Draw(const math::Vec2& camera, float zoom, uint32_t colour, bool keepBounds) {
  if (m_Block == nullptr) return;
  // The block's centre on screen, as for sprites: with size 64, position 100, camera 20 and zoom 2
  // it is (32 + 100 - 20) * 2 = 224. Camera and zoom are used up here, so Render gets a zero
  // offset.
  m_Biped.m_Position = (m_Block->m_Size * 0.5f + m_Block->m_Position - camera) * zoom;
  m_Biped.m_TrackScreenBox = true;
  m_Biped.m_Scale = zoom * m_Block->m_Scale;
  m_Biped.m_Colour = colour;
  m_Biped.m_Additive = m_Block->m_Additive;
  m_Biped.SetFlipped(m_Mirrored);
  m_Biped.Render(math::Vec2(0.0f, 0.0f));
  // The debug pass stops here, so m_DrawnBounds, kept as left, top, right, bottom, goes on
  // describing the normal draw.
  if (!keepBounds) return;
  m_DrawnBounds[0] = m_Biped.GetScreenMin().x;
  m_DrawnBounds[1] = m_Biped.GetScreenMin().y;
  m_DrawnBounds[2] = m_Biped.GetScreenMax().x;
  m_DrawnBounds[3] = m_Biped.GetScreenMax().y;
}

void WXVisBiped::Render(const math::Vec2& camera, float zoom) {
  // Tested here although Draw tests it too, because the tint is read before the call.
  if (m_Block != nullptr) Draw(camera, zoom, m_Block->m_Tint, true);
}

void WXVisBiped::RenderDebug(const math::Vec2& camera, float zoom) { Draw(camera, zoom, kDebugBipedColour, false); }

// --- vector animation

void WXVisVAnim::SetAnimation(const std::string& name) {
  WXBlockVis::SetAnimation(name);
  m_VAnim.SetAnimation(name);
}

bool WXVisVAnim::Tick(float dt) {
  if (!ShouldAdvance()) return false;
  m_VAnim.m_Loop = m_Looping;
  return m_VAnim.Tick(dt);
}

void WXVisVAnim::SetProgress(float progress) {
  const bones::VAnimData* anim = m_VAnim.GetAnimation();
  m_VAnim.SetTime(progress * (anim != nullptr ? anim->m_FrameTime : bones::VAnimData::kDefaultFrameTime));
}

// Unlike sprites and bipeds, this stays in board units, and Render applies camera and zoom. The
// anchor is the middle of the block's bottom edge: a 64 by 64 block at (100, 100) is anchored at
// (132, 164). Callers must have checked m_Block.
void WXVisVAnim::Place() {
  for (const auto& object : m_VAnim.GetObjects()) object->m_Colour = m_Block->m_Tint;
  m_VAnim.m_Additive = m_Block->m_Additive;
  m_VAnim.m_Position = m_Block->m_Position + math::Vec2(m_Block->m_Size.x * 0.5f, m_Block->m_Size.y);
  m_VAnim.m_ScaleX = m_VAnim.m_ScaleY = m_Block->m_Scale;
  m_VAnim.m_Flipped = m_Mirrored;
  m_VAnim.SetRotation(m_Block->m_Rotation);
}

void WXVisVAnim::Render(const math::Vec2& camera, float zoom) {
  if (m_Block == nullptr) return;
  Place();
  m_VAnim.Render(camera, zoom);
}

void WXVisVAnim::RenderDebug(const math::Vec2& camera, float zoom) {
  if (m_Block == nullptr) return;
  Place();
  if (m_Mirrored) m_VAnim.SetRotation(-m_Block->m_Rotation);
  m_VAnim.Render(camera, zoom);
}

// --- progress bar

void WXVisProgress::SetAnimation(const std::string& name) {
  WXBlockVis::SetAnimation(name);
  // One animation name stands for two images: "bar" loads "bar_full" and "bar_empty".
  m_Full.Set(name + "_full", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  m_Empty.Set(name + "_empty", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

bool WXVisProgress::Tick(float dt) {
  if (!ShouldAdvance()) return false;
  m_Full.m_Loop = m_Empty.m_Loop = m_Looping;
  m_Full.Tick(dt);
  m_Empty.Tick(dt);
  // The bar counts as running until its value reaches the end, whatever its two images are doing.
  return GetDuration() > m_Value;
}

void WXVisProgress::Reset() {
  m_Full.ReloadImage();
  m_Empty.ReloadImage();
}

void WXVisProgress::SetProgress(float progress) { m_Value = std::clamp(progress, 0.0f, GetDuration()); }

void WXVisProgress::Render(const math::Vec2& camera, float zoom) {
  if (m_Block == nullptr) return;
  math::Vec2 native(0.0f, 0.0f);
  // The empty image's own size sets the bar's size for both parts; the block's m_Size plays no
  // role.
  m_Empty.GetSize(&native, 1.0f);
  // Used as the filled share of the height. With 0.25 and an image 80 high at zoom 1, the empty
  // part covers the top 60 rows with texture 0 to 0.75, and the full part starts 60 lower and
  // covers 20 rows with texture 0.75 to 1, so the two meet without overlap.
  const float v = m_Value;
  const uint32_t tint = m_Block->m_Tint;
  // The bar fills from the bottom: the empty part shows the top rows, the full part the rest.
  m_Empty.m_TexTopLeft = math::Vec2(0.0f, 0.0f);
  m_Empty.m_TexBottomRight = math::Vec2(1.0f, 1.0f - v);
  m_Empty.Setup((m_Block->m_Position - camera) * zoom, math::Vec2(native.x, (1.0f - v) * native.y) * zoom, 0.0f, tint);
  m_Empty.Render();
  m_Full.m_TexTopLeft = math::Vec2(0.0f, 1.0f - v);
  m_Full.m_TexBottomRight = math::Vec2(1.0f, 1.0f);
  m_Full.Setup((m_Block->m_Position + math::Vec2(0.0f, (1.0f - v) * native.y) - camera) * zoom,
               math::Vec2(native.x, v * native.y) * zoom, 0.0f, tint);
  m_Full.Render();
}

}  // namespace wx
