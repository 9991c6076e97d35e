/*
 * Plays effects by name and keeps each from creation to deletion. The play calls look up a record
 * and end in PlayRecord, which has the factory make the effect and puts it in m_Running, or in
 * m_Delayed if it has to wait. Update moves due effects from the second list to the first and
 * deletes finished ones, so a returned pointer may dangle after an update. The render passes walk
 * m_Running and pick effects by layer hash.
 */
#include "engine/vfx/specialfx/vfx_system.h"

#include <algorithm>
#include <cstdlib>

#include "engine/bones/vanim_instance.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/num/hash.h"
#include "engine/part2d/effect_sets.h"
#include "engine/vfx/number_fx_set.h"
#include "engine/vfx/simple_text_sfx.h"
#include "engine/vfx/specialfx/sfx_type.h"
#include "engine/vfx/specialfx/vfx_system_data.h"

namespace vfx {

namespace {

uint32_t LayerHash(const char* name) { return num::HashString(name, true); }

const uint32_t kBg = LayerHash("BG");
const uint32_t kBack = LayerHash("BACK");
const uint32_t kUI = LayerHash("UI");
const uint32_t kCustom = LayerHash("CUSTOM");
const uint32_t kCustomAbove = LayerHash("CUSTOM_ABOVE");
const uint32_t kCustomBelow = LayerHash("CUSTOM_BELOW");
const uint32_t kBone = LayerHash("BONE");

// The main pass is the catch-all: an effect with an empty or unknown layer name is drawn there.
// The three custom layers match no pass of this class.
bool IsMainLayer(uint32_t layer) {
  return layer != kUI && layer != kBg && layer != kCustom && layer != kCustomAbove && layer != kCustomBelow &&
         layer != kBack;
}

// Compares addresses and never dereferences the pointer, so it can be asked about an effect that
// has already been deleted.
template <typename List>
auto FindIn(List& list, const SFXType* effect) {
  return std::find_if(list.begin(), list.end(), [effect](const auto& held) { return held.get() == effect; });
}

}  // namespace

VFXSystem& VFXSystem::Instance() {
  static VFXSystem s_System;
  return s_System;
}

VFXSystem::VFXSystem() { Init(); }

VFXSystem::~VFXSystem() { Shutdown(); }

// Clear comes first because it moves the active sprites into the free list, which is emptied after
// it. Delayed effects are deleted without Release, as they were never started.
void VFXSystem::Shutdown() {
  Clear();
  m_Delayed.clear();
  m_ActiveSprites.clear();
  m_FreeSprites.clear();
  m_Number.Release();
  m_FanSprite.ReleaseImage();
}

void VFXSystem::Init() {
  // A second Init replaces what the first one made.
  Clear();
  auto numbers = std::make_unique<NumberFXSet>(this);
  numbers->Load(kNumberFile, kNumberSlots);
  m_NumberSet = numbers.get();
  AddSet(numbers.release());

  auto text = [this](const char* font) {
    auto set = std::make_unique<SimpleTextSFX>(this, font, kTextTime, kTextSlots, true, true);
    set->m_RiseDistance *= 2.0f;
    return set;
  };
  m_GameText = text("gamefont");
  m_SmallText = text("smallfont");
  m_MediumText = text("MediumFont");
  m_BigText = text("BigFont2");
  // Has to follow the creation of the medium set. If that was built with a rise of 10, the lambda
  // made it 20 and the big text gets 40.
  m_BigText->m_RiseDistance = m_MediumText->m_RiseDistance * 2.0f;

  auto particles = std::make_unique<Part2DSFXSet>(this);
  m_ParticleSet = particles.get();
  AddSet(particles.release());

  m_FanSprite.SetImage("img/fan.png");
}

void VFXSystem::Clear() {
  for (SFXSet* set : m_Sets) delete set;
  m_Sets.clear();
  m_NumberSet = nullptr;
  m_ParticleSet = nullptr;
  // Released first, so that what they took goes back where it came from.
  for (const std::unique_ptr<SFXType>& effect : m_Running) effect->Release();
  m_Running.clear();
  m_GameText.reset();
  m_MediumText.reset();
  m_SmallText.reset();
  m_BigText.reset();
  while (!m_ActiveSprites.empty()) FreeSprite(m_ActiveSprites.size() - 1);
}

// Sprite pool -------------------------------------------------------------------

VFXSystem::SpriteEntry* VFXSystem::AcquireSprite() {
  // A reused entry keeps its old position, scale, mirror flag and play count, so the caller sets
  // them. The count must be above 0 before the next Update, which otherwise frees the entry.
  if (!m_FreeSprites.empty()) {
    m_ActiveSprites.push_back(std::move(m_FreeSprites.back()));
    m_FreeSprites.pop_back();
  } else if (m_MaxSprites < 0 || static_cast<int32_t>(m_ActiveSprites.size()) < m_MaxSprites) {
    m_ActiveSprites.push_back(std::make_unique<SpriteEntry>());
  } else {
    return nullptr;
  }
  return m_ActiveSprites.back().get();
}

// Erasing moves later entries down by one, so a loop that frees as it goes has to run backwards.
void VFXSystem::FreeSprite(size_t index) {
  std::unique_ptr<SpriteEntry> entry = std::move(m_ActiveSprites[index]);
  m_ActiveSprites.erase(m_ActiveSprites.begin() + static_cast<std::ptrdiff_t>(index));
  // A free entry holds no picture.
  entry->m_Sprite.SetImage("");
  m_FreeSprites.push_back(std::move(entry));
}

// Playing -----------------------------------------------------------------------

SFXType* VFXSystem::PlayRecord(const VFXSystemInfo& record, float scale, const math::Vec2& position, float delay,
                               bool mirror) {
  if (record.m_IgnoreScale) scale = 1.0f;
  // The effect keeps the record's address, so the record has to outlive it.
  SFXType* effect = VFXSystemFactory::Instance().Create(record.m_Type, &record, scale);
  if (!effect) return nullptr;
  // Mirror flag and position are set before Start because a sprite effect does all its work there
  // and is finished afterwards.
  effect->m_Mirror = mirror;
  effect->SetPosition(position, math::Vec2(0.0f, 0.0f));
  // The -1 that PlayRandom and PlayAll pass lands here too. An effect finished within Start still
  // enters the list and leaves in Update.
  if (delay <= 0.0f) {
    effect->Start();
    m_Running.emplace_back(effect);
  } else {
    effect->SetDelay(delay);
    m_Delayed.emplace_back(effect);
  }
  return effect;
}

SFXType* VFXSystem::Play(const std::string& name, float scale, const math::Vec2& position, float delay, bool mirror) {
  const VFXSystemInfo* record = VFXSystemData::Instance().Find(name);
  return record ? PlayRecord(*record, scale, position, delay, mirror) : nullptr;
}

SFXType* VFXSystem::PlayOnObject(const std::string& name, float scale, bones::VAnimInstance* object, float delay,
                                 bool mirror) {
  if (!object) return nullptr;
  const VFXSystemInfo* record = VFXSystemData::Instance().Find(name);
  if (!record) return nullptr;
  if (record->m_Target.m_Hash != kBone) return PlayRecord(*record, scale, object->m_Position, delay, mirror);
  util::NameList bones;
  bones.Parse(record->m_Target.m_Value);
  SFXType* last = nullptr;
  // One effect per bone; a bone that is missing or hidden falls back to the object's position. The
  // place is taken now, so a delayed effect does not follow the object.
  for (const util::NameEntry& bone : bones.m_Entries) {
    math::Vec2 at = object->m_Position;
    const bones::VAnimInstance::ObjectData* part = object->FindObject(bone.m_Hash);
    if (part && part->m_Visible) {
      const math::Vec2 centre((part->m_MinX + part->m_MaxX) * 0.5f, (part->m_MinY + part->m_MaxY) * 0.5f);
      // Scales the offset from the object's position: with the object at (100, 50), a box centre
      // of (120, 60) and scale 2, the effect goes to (140, 70).
      at = object->m_Position + (centre - object->m_Position) * scale;
    }
    last = PlayRecord(*record, scale, at, delay, mirror);
  }
  return last;
}

int32_t VFXSystem::PickWeighted(const util::NameIntList& weighted) {
  const int32_t count = static_cast<int32_t>(weighted.m_Entries.size());
  if (count == 0) return -1;
  // Drawn up front as the answer for weights that add up to 0 or less.
  const int32_t uniform = std::rand() % count;
  int64_t sum = 0;
  for (const util::NameIntEntry& entry : weighted.m_Entries) sum += entry.m_Value;
  if (sum <= 0) return uniform;
  // Walks the weights as adjoining ranges. With 5, 3 and 2 the sum is 10; r = 6 fails against 5
  // and drops to 1, which is below 3, so index 1 is picked.
  int64_t r = std::rand() % sum;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t weight = weighted.m_Entries[static_cast<size_t>(i)].m_Value;
    if (weight > r) return i;
    r -= weight;
  }
  return uniform;
}

SFXType* VFXSystem::PlayRandom(const util::NameIntList& weighted, float scale, const math::Vec2& position,
                               bool mirror) {
  const int32_t pick = PickWeighted(weighted);
  if (pick < 0) return nullptr;
  return Play(weighted.m_Entries[static_cast<size_t>(pick)].m_Name, scale, position, -1.0f, mirror);
}

SFXType* VFXSystem::PlayAll(const util::NameList& names, float scale, const math::Vec2& position, bool mirror) {
  // The result stands for the last name only: it is null if that one is unlisted, even when
  // earlier names are playing.
  SFXType* last = nullptr;
  for (const util::NameEntry& name : names.m_Entries) last = Play(name.m_Name, scale, position, -1.0f, mirror);
  return last;
}

SFXType* VFXSystem::PlayAllOnObject(const util::NameList& names, float scale, bones::VAnimInstance* object,
                                    float delay, bool mirror) {
  SFXType* last = nullptr;
  for (const util::NameEntry& name : names.m_Entries) last = PlayOnObject(name.m_Name, scale, object, delay, mirror);
  return last;
}

// Queries and control ------------------------------------------------------------

bool VFXSystem::IsFinished(const SFXType* effect) const {
  if (!effect) return true;
  if (FindIn(m_Running, effect) != m_Running.end()) return effect->IsFinished();
  return FindIn(m_Delayed, effect) == m_Delayed.end();
}

void VFXSystem::Stop(SFXType* effect) {
  if (!effect) return;
  if (FindIn(m_Running, effect) != m_Running.end()) {
    // Only marked, so that Update can call Release before deleting it. A delayed effect was never
    // started and is erased directly.
    effect->SetFinished();
    return;
  }
  const auto delayed = FindIn(m_Delayed, effect);
  if (delayed != m_Delayed.end()) m_Delayed.erase(delayed);
}

bool VFXSystem::IsPlaying(uint32_t nameHash) const {
  if (nameHash == util::HashedName::kEmptyHash) return false;
  return std::any_of(m_Running.begin(), m_Running.end(), [nameHash](const std::unique_ptr<SFXType>& effect) {
    return effect->Record() && effect->Record()->m_NameHash == nameHash;
  });
}

bool VFXSystem::IsAnyPlaying(const util::NameList& names) const {
  if (names.m_Entries.empty()) return false;
  return std::any_of(m_Running.begin(), m_Running.end(), [&names](const std::unique_ptr<SFXType>& effect) {
    return effect->Record() && names.Contains(effect->Record()->m_Name);
  });
}

void VFXSystem::RefreshFonts() {
  for (SimpleTextSFX* set : {m_GameText.get(), m_MediumText.get(), m_SmallText.get(), m_BigText.get()}) {
    if (set) set->RefreshFont();
  }
}

void VFXSystem::PreloadVideo(const std::string& name) {
  const VFXSystemInfo* record = VFXSystemData::Instance().Find(name);
  if (record && record->m_TypeHash == num::HashString("VIDEO", true))
    cutscene::VideoCache::Instance().PreloadVideo(record->m_File);
}

// Frame -------------------------------------------------------------------------

void VFXSystem::Update(float dt) {
  EffectMan::Update(dt);

  // Runs backwards because FreeSprite erases at i. Each Tick that returns false uses up one play,
  // so an entry with a count of 2 goes at the second.
  for (size_t i = m_ActiveSprites.size(); i-- > 0;) {
    SpriteEntry& entry = *m_ActiveSprites[i];
    if (!entry.m_Sprite.Tick(dt)) --entry.m_PlayCount;
    if (entry.m_PlayCount <= 0) FreeSprite(i);
  }

  for (SimpleTextSFX* set : {m_GameText.get(), m_MediumText.get(), m_SmallText.get(), m_BigText.get()}) {
    if (set) set->Tick(dt);
  }

  // Every effect moves on in every frame, and all that are done leave together.
  for (auto it = m_Running.begin(); it != m_Running.end();) {
    SFXType& effect = **it;
    // Tested before the update, so an effect that finishes in this frame's Update stays for one
    // more Render and leaves in the next frame.
    if (effect.IsFinished()) {
      effect.Release();
      it = m_Running.erase(it);
      continue;
    }
    if (effect.m_DelayTimer.HasElapsed() || effect.m_Started) {
      effect.Update(dt);
    } else if (effect.UpdateDelay(dt)) {
      effect.Start();
    }
    ++it;
  }

  // Comes after the running loop, so an effect started here gets its first Update in the next
  // frame. Of two due together, the one queued later starts first.
  for (size_t i = m_Delayed.size(); i-- > 0;) {
    if (!m_Delayed[i]->UpdateDelay(dt)) continue;
    std::unique_ptr<SFXType> effect = std::move(m_Delayed[i]);
    m_Delayed.erase(m_Delayed.begin() + static_cast<std::ptrdiff_t>(i));
    effect->Start();
    m_Running.push_back(std::move(effect));
  }
}

template <typename Accept>
void VFXSystem::RenderRunning(const math::Vec2& origin, float zoom, Accept accept) {
  for (const std::unique_ptr<SFXType>& effect : m_Running) {
    const uint32_t layer = effect->Record() ? effect->Record()->m_LayerHash : util::HashedName::kEmptyHash;
    if (accept(layer)) effect->Render(origin, zoom);
  }
}

void VFXSystem::Render(const math::Vec2& origin, float zoom) {
  // Stored by this entry point only; calling RenderMain or RenderBackLayers directly leaves both
  // values unchanged.
  m_Origin = origin;
  m_Zoom = zoom;
  RenderBackLayers(origin, zoom, eBackLayers::Both);
  RenderMain(origin, zoom);
}

void VFXSystem::RenderBackLayers(const math::Vec2& origin, float zoom, int32_t which) {
  const bool bg = which == eBackLayers::Bg || which == eBackLayers::Both;
  const bool back = which == eBackLayers::Back || which == eBackLayers::Both;
  // With Both, one walk serves the two layers, so their effects are drawn in list order and not
  // all BG ones first.
  RenderRunning(origin, zoom, [bg, back](uint32_t layer) { return (bg && layer == kBg) || (back && layer == kBack); });
}

void VFXSystem::RenderMain(const math::Vec2& origin, float zoom) {
  RenderRunning(origin, zoom, IsMainLayer);
  // The sprites the sprite effects left behind, and the bursts and numbers
  // spawned into the system's own sets, belong to the main layer too.
  for (const std::unique_ptr<SpriteEntry>& entry : m_ActiveSprites) {
    ui::UISprite& sprite = entry->m_Sprite;
    math::Vec2 size(0.0f, 0.0f);
    sprite.GetSize(&size, entry->m_Scale * zoom);
    sprite.m_Mirror = entry->m_Mirror;
    // World to screen: a sprite at (300, 200) seen from origin (100, 100) at zoom 2 lands at (400,
    // 200).
    sprite.Setup((entry->m_Position - origin) * zoom, size, 0.0f, sprite.m_Colour);
    sprite.RenderRotated();
  }
  EffectMan::Render(origin, zoom);
  const math::Vec2 screen(0.0f, 0.0f);
  for (SimpleTextSFX* set : {m_GameText.get(), m_MediumText.get(), m_SmallText.get()}) {
    if (set) set->Render(screen, 1.0f);
  }
}

void VFXSystem::RenderUILayer(const math::Vec2& origin, float zoom) {
  RenderRunning(origin, zoom, [](uint32_t layer) { return layer == kUI; });
  if (m_BigText) m_BigText->Render(math::Vec2(0.0f, 0.0f), 1.0f);
}

}  // namespace vfx
