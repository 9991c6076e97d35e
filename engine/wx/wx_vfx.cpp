/*
 * Plays the board's visual effects, particles and sounds. PlayFX takes a holder from the pool of
 * the wanted kind, sets its place and delay and loads its file; from then on the pool ticks it and
 * Render draws it with its layer. An ended holder is retired, not deleted, so a pointer from
 * PlayFX stays valid until RecycleAll or the destruction of the WXVFX. Particle systems live
 * outside the pools, one per name, and every burst of that name shares it. WXSFX keeps one entry
 * per sound name to space out its repeats.
 */
#include "engine/wx/wx_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/bass_audio.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/num/hash.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vis_base.h"
#include "engine/wx/wx_well.h"

namespace wx {

namespace {

// The swell's angle runs to 3.14, a shade short of a half turn, as the popups always have.
constexpr float kPopupHalfTurn = 3.14f;

// Effect names come from data and become file names: they stay inside the content.
bool IsContentName(const std::string& name) {
  if (name.empty() || cutscene::IsEntryPath(name)) return true;
  KL3_LOG(MSG_BADDATA, "Refusing the effect name ", name);
  return false;
}

// Each instance is a plain function of the same type, which a pool can store and call when it has
// no free holder.
template <typename T>
WXFXHolder* Make() {
  return new T();
}

// Takes a screen position; the sprite keeps its own rotation and colour, and only its place and
// size are set.
void PlaceSprite(ui::UISprite& sprite, const math::Vec2& at, float scale) {
  math::Vec2 size(0.0f, 0.0f);
  sprite.GetSize(&size, scale);
  sprite.Setup(at, size, sprite.m_Rotation, sprite.m_Colour);
  sprite.RenderRotated();
}

}  // namespace

uint32_t PlayBoardSample(const std::string& name) {
  return audio::BassAudio::Instance().PlaySampleByName(name, 1.0f, 0.0f);
}

// ---- holders ----

void WXFXHolder::SetFile(const std::string& name) {
  m_Name = name;
  // IsPlaying compares this hash, and -1 stands for no name.
  m_NameHash = name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
}

void WXFXHolder::Setup(int32_t anchor, const math::Vec2& position, WXVisBase* object, float delay, bool mirrored,
                       WXBlock* block) {
  m_Anchor = anchor;
  m_Position = position;
  m_Object = object;
  m_Block = block;
  // Noted while the block is at hand, so that ResolvePosition can ask the board about the block
  // before reading anything from it.
  if (block != nullptr) m_BlockBoard = block->m_Well;
  m_Delay.m_Duration = m_Delay.m_Remaining = delay;
  m_Mirrored = mirrored;
  m_Finished = false;
}

// Gives a world position for every anchor. A followed block comes first, as long as its board
// still contains it; once it is gone the effect falls back to its anchor.
math::Vec2 WXFXHolder::ResolvePosition(const math::Vec2& camera, float zoom) const {
  if (m_Block != nullptr && m_BlockBoard != nullptr && m_BlockBoard->ContainsBlock(m_Block)) return m_Block->m_Position;
  // Undone by the camera step when drawing: with camera (2, 1) and zoom 2, screen point (0.5, 0.5)
  // becomes world (2.25, 1.25), and (2.25 - 2) * 2 is 0.5 again.
  if (m_Anchor == eFXAnchor::Screen) return camera + m_Position / zoom;
  // Half the box height above the object's position, as y grows downwards.
  if (m_Anchor == eFXAnchor::Object && m_Object != nullptr)
    return m_Object->GetWorldPosition() - math::Vec2(0.0f, (m_Object->m_BoxMax.y - m_Object->m_BoxMin.y) * 0.5f);
  return m_Position;
}

void WXSpriteFX::SetFile(const std::string& name) {
  WXFXHolder::SetFile(name);
  m_Finished = false;
  m_Sprite.Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
}

// The sprite's Tick returns false once its animation has ended, which finishes the holder.
void WXSpriteFX::Tick(float dt) { m_Finished = !m_Sprite.Tick(dt); }

void WXSpriteFX::Render(const math::Vec2& camera, float zoom) {
  PlaceSprite(m_Sprite, (ResolvePosition(camera, zoom) - camera) * zoom, AnchorZoom(zoom));
}

void WXVAnimFX::SetFile(const std::string& name) {
  WXFXHolder::SetFile(name);
  m_Finished = false;
  m_VAnim.SetAnimation(name);
}

void WXVAnimFX::Tick(float dt) { m_Finished = !m_VAnim.Tick(dt); }

void WXVAnimFX::Render(const math::Vec2& camera, float zoom) {
  // Stays in world units, unlike the sprite holders, because the animation's Render takes the
  // camera and zoom itself.
  m_VAnim.m_Position = ResolvePosition(camera, zoom);
  m_VAnim.Render(camera, zoom);
}

WXVideoHolder::~WXVideoHolder() { ReleaseVideo(); }

void WXVideoHolder::ReleaseVideo() {
  // The cache may have been shut down first, deleting its entries: only one it still holds goes back.
  cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
  if (m_Video != nullptr && cache.HasVideo(m_Video)) cache.ReleaseVideo(m_Video);
  m_Video = nullptr;
}

void WXVideoHolder::SetFile(const std::string& name) {
  WXFXHolder::SetFile(name);
  // A holder recycled while still playing comes back with its old video, which has to be returned
  // before the pointer is overwritten.
  ReleaseVideo();
  m_Video = cutscene::VideoCache::Instance().GetVideo(name);
  if (m_Video == nullptr) KL3_LOG(MSG_ERROR, "Can't load video ", name);
  m_Finished = false;
}

// Without a video there is nothing to advance or draw, and the holder never
// finishes by itself: it waits for RecycleAll.
void WXVideoHolder::Tick(float dt) {
  if (m_Video == nullptr) return;
  m_Video->Tick(dt, false);
  // A looping video never finishes its holder; it plays until it is stopped or recycled.
  if (m_Video->m_Looping || !m_Video->IsFinished()) return;
  m_Finished = true;
  // An ended holder is never drawn or handed out again, so its video goes back for the next effect.
  ReleaseVideo();
}

void WXVideoHolder::Render(const math::Vec2& camera, float zoom) {
  if (m_Video == nullptr) return;
  // The scene is authored about the screen's centre; the pan puts that centre on the effect.
  m_Video->m_ViewPan = ResolvePosition(camera, zoom) - math::Vec2(0.5f, 0.5f);
  m_Video->m_Mirrored = m_Mirrored;
  m_Video->Render(camera, zoom);
}

void WXPopupFX::SetFile(const std::string& name) {
  WXFXHolder::SetFile(name);
  m_Sprite.Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
}

// The sprite's own end is ignored: a popup lasts exactly as long as its life counter.
void WXPopupFX::Tick(float dt) {
  m_Sprite.Tick(dt);
  m_Life.m_Remaining -= dt;
  m_Finished = m_Life.HasElapsed();
}

// Swells and shrinks back over the popup's life. With base 1 and pulse 0.5 the scale starts at 1,
// reaches about 1.5 halfway and ends near 1.
float WXPopupFX::GetScale() const {
  float t = 1.0f;
  // A life of almost 0 keeps t at 1, which avoids the division and gives nearly the base scale.
  if (m_Life.m_Duration > 0.00001f) t = std::clamp(1.0f - m_Life.m_Remaining / m_Life.m_Duration, 0.0f, 1.0f);
  return std::sin(t * kPopupHalfTurn) * m_Pulse + m_BaseScale;
}

void WXPopupFX::Render(const math::Vec2& camera, float zoom) {
  PlaceSprite(m_Sprite, (ResolvePosition(camera, zoom) - camera) * zoom, GetScale() * AnchorZoom(zoom));
}

// ---- pools ----

WXFXPool::~WXFXPool() {
  // The pool owns its holders, and each is in exactly one of the three lists.
  for (WXFXHolder* h : m_Free) delete h;
  for (WXFXHolder* h : m_Active) delete h;
  for (WXFXHolder* h : m_Retired) delete h;
}

// Null only when nothing is free and no new holder can be made; otherwise the holder is already
// active on return and gets ticked.
WXFXHolder* WXFXPool::Acquire() {
  WXFXHolder* holder = nullptr;
  if (!m_Free.empty()) {
    holder = m_Free.back();
    m_Free.pop_back();
  } else if (m_Create != nullptr) {
    holder = m_Create();
  }
  if (holder != nullptr) m_Active.push_back(holder);
  return holder;
}

void WXFXPool::Tick(float dt) {
  // Backwards, so that erasing an entry does not shift the ones still to be visited.
  for (size_t i = m_Active.size(); i-- > 0;) {
    WXFXHolder* holder = m_Active[i];
    holder->m_Delay.m_Remaining -= dt;
    // A waiting holder does not advance, and m_Stop too is acted on only once the delay has run
    // out.
    if (!holder->m_Delay.HasElapsed()) continue;
    holder->Tick(dt);
    if (holder->m_Stop || holder->m_Finished) {
      m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(i));
      m_Retired.push_back(holder);
    }
  }
}

// Holders still active are kept for reuse, while retired ones are deleted. Pointers to either must
// be dropped by now: the first may soon show another effect, the second are gone.
void WXFXPool::Recycle() {
  m_Free.insert(m_Free.end(), m_Active.begin(), m_Active.end());
  m_Active.clear();
  for (WXFXHolder* h : m_Retired) delete h;
  m_Retired.clear();
}

// ---- effect holder ----

WXVFX::CachedPartSys::~CachedPartSys() {
  // The system belongs to the cache, so it is handed back rather than deleted.
  if (m_System != nullptr) part2d::Part2DCache::Instance().ReleaseElement(m_System);
}

WXVFX::WXVFX(WXWell* well) : m_Well(well) {
  m_Pools[eFXPool::Sprite] = new WXFXPool(&Make<WXSpriteFX>);
  m_Pools[eFXPool::VAnim] = new WXFXPool(&Make<WXVAnimFX>);
  m_Pools[eFXPool::Video] = new WXFXPool(&Make<WXVideoHolder>);
  // PlayPopup casts what this pool returns to WXPopupFX, so the pool must make nothing else.
  m_Pools[eFXPool::Popup] = new WXFXPool(&Make<WXPopupFX>);
}

WXVFX::~WXVFX() {
  for (WXFXPool*& pool : m_Pools) {
    delete pool;
    pool = nullptr;
  }
}

WXFXPool* WXVFX::GetPool(int32_t pool) const {
  return pool >= 0 && pool < eFXPool::Count ? m_Pools[pool] : nullptr;
}

void WXVFX::Tick(float dt) {
  for (WXFXPool* pool : m_Pools) pool->Tick(dt);
  // An entry whose file did not load holds a null system and is passed over.
  for (uint32_t i = 0; i < m_ParticleSystems.Count(); ++i)
    if (part2d::Part2D* system = m_ParticleSystems.ValueAt(i)->m_System) system->Update(dt);
}

void WXVFX::Render(const math::Vec2& camera, float zoom, int32_t layer) {
  for (WXFXPool* pool : m_Pools)
    for (WXFXHolder* holder : pool->m_Active)
      if (holder->m_Layer == layer) holder->Render(camera, zoom);
}

void WXVFX::RenderParticles(const math::Vec2& camera, float zoom) {
  for (uint32_t i = 0; i < m_ParticleSystems.Count(); ++i)
    if (part2d::Part2D* system = m_ParticleSystems.ValueAt(i)->m_System) system->Render(camera, zoom);
}

WXFXHolder* WXVFX::PlayFX(int32_t pool, const std::string& name, int32_t anchor, const math::Vec2& position,
                          WXVisBase* object, float delay, bool mirrored, WXBlock* block) {
  WXFXPool* from = GetPool(pool);
  // The name is checked before Acquire, so a refused one does not take a holder out of the pool.
  WXFXHolder* holder = from != nullptr && IsContentName(name) ? from->Acquire() : nullptr;
  if (holder == nullptr) return nullptr;
  holder->Setup(anchor, position, object, delay, mirrored, block);
  holder->SetFile(name);
  return holder;
}

WXFXHolder* WXVFX::PlaySpriteAt(const std::string& name, int32_t cellKind, int32_t x, int32_t y) {
  if (m_Well == nullptr) return nullptr;
  // cellKind is also passed on as the anchor, so the corner has to be in the coordinates that
  // anchor expects: screen for Screen, world otherwise.
  const math::Vec2 corner = cellKind == eFXAnchor::Screen ? m_Well->CellToScreen(x, y) : m_Well->GetCellPosition(x, y);
  return PlayFX(eFXPool::Sprite, name, cellKind, corner + m_Well->m_CellSize * 0.5f, nullptr, 0.0f, false, nullptr);
}

void WXVFX::PlayVAnim(const std::string& name, const math::Vec2& position, WXBlock* follow) {
  PlayFX(eFXPool::VAnim, name, eFXAnchor::World, position, nullptr, 0.0f, false, follow);
}

void WXVFX::PlayVideo(const std::string& name, const math::Vec2& position, WXBlock* follow) {
  PlayFX(eFXPool::Video, name, eFXAnchor::World, position, nullptr, 0.0f, false, follow);
}

WXFXHolder* WXVFX::PlayPopup(const std::string& name, int32_t anchor, const math::Vec2& position, float baseScale,
                             float pulse, float life) {
  // The life, scale and pulse are set after this, because a reused popup still carries those of
  // its last showing.
  WXFXHolder* holder = PlayFX(eFXPool::Popup, name, anchor, position, nullptr, 0.0f, false, nullptr);
  if (holder == nullptr) return nullptr;
  WXPopupFX* popup = static_cast<WXPopupFX*>(holder);
  popup->m_Life.m_Duration = popup->m_Life.m_Remaining = life;
  popup->m_BaseScale = baseScale;
  popup->m_Pulse = pulse;
  return popup;
}

// An effect still waiting out its delay does not count as playing. The hash must be made the way
// SetFile makes it.
bool WXVFX::IsPlaying(int32_t nameHash) const {
  for (const WXFXPool* pool : m_Pools)
    for (const WXFXHolder* holder : pool->m_Active)
      if (holder->m_NameHash == nameHash && !holder->m_Finished && holder->m_Delay.HasElapsed()) return true;
  return false;
}

void WXVFX::RecycleAll() {
  for (WXFXPool* pool : m_Pools) pool->Recycle();
}

part2d::Part2D* WXVFX::GetParticleSystem(const std::string& name) {
  if (CachedPartSys* cached = m_ParticleSystems.Find(name)) return cached->m_System;
  // Entered even when the file does not load, so a missing effect is looked for once.
  CachedPartSys* cached = new CachedPartSys();
  cached->m_Name = name;
  // A refused name is entered with a null system as well, so it is checked and logged only once.
  if (IsContentName(name)) cached->m_System = part2d::Part2DCache::Instance().GetElement("effects/" + name + ".p2d", 1, false);
  m_ParticleSystems.Add(name, cached);
  return cached->m_System;
}

void WXVFX::PlayParticlesAtCell(const std::string& name, int32_t x, int32_t y, int32_t count) {
  if (m_Well == nullptr) return;
  // Half a cell is added to the top-left corner, so the burst starts at the cell's centre.
  PlayParticlesAt(name, m_Well->GetCellPosition(x, y) + m_Well->m_CellSize * 0.5f, count);
}

void WXVFX::PlayParticlesAt(const std::string& name, const math::Vec2& position, int32_t count) {
  part2d::Part2D* system = GetParticleSystem(name);
  // Only the system's first group spawns, and a system without one plays nothing.
  part2d::Part2DGroup* group = system != nullptr ? system->GetGroup(0) : nullptr;
  if (group == nullptr) return;
  for (int32_t i = 0; i < count; ++i) group->Spawn(position);
}

// ---- sound holder ----

void WXSFX::Tick(float dt) {
  for (uint32_t i = 0; i < m_Entries.Count(); ++i) m_Entries.ValueAt(i)->m_Repeat.m_Remaining -= dt;
}

// A name plays at once the first time; after that, requests are dropped until its repeat interval
// has run out. Tick has to be called for the interval to pass.
void WXSFX::Play(const std::string& name, const math::Vec2& position, bool onScreen) {
  SFXEntry* entry = m_Entries.Find(name);
  if (entry == nullptr) {
    entry = new SFXEntry();
    entry->m_Name = name;
    entry->m_Repeat.m_Duration = entry->m_Repeat.m_Remaining = m_RepeatInterval;
    m_Entries.Add(name, entry);
  } else if (!entry->m_Repeat.HasElapsed()) {
    return;
  }
  if (!m_PlayAnywhere) {
    // Sounds are heard only from inside the view, 0 to 1 on both axes. With scroll (2, 0) and zoom
    // 2, world (2.25, 0.25) is at (0.5, 0.5) and plays, while (3, 0.25) is at x = 2 and does not.
    const math::Vec2 at =
        onScreen || m_Well == nullptr ? position : (position - m_Well->GetScrollOffset()) * m_Well->GetZoom();
    if (at.x < 0.0f || at.x > 1.0f || at.y < 0.0f || at.y > 1.0f) return;
  }
  m_Play(name);
  // The interval counts from this play, so a steady stream of requests gives evenly spaced sounds.
  entry->m_Repeat.m_Remaining = entry->m_Repeat.m_Duration;
}

}  // namespace wx
