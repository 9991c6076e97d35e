/*
 * Simulates drops that speed up along a path and splash at its end, drawn as sprites, particle
 * systems or both. Load passes its table to SetAssets and SetPath; Tick then spawns drops on a
 * clock and moves them through TickDrop, and Render batches their sprites. Drops live in a pool
 * whose slots are reused, and m_ActiveCount must match the number of active flags. The drop
 * particle system is shared by the falling drops, while each drop has its own copy of the splash
 * system.
 */
#include "engine/part2d/vfx_drops.h"

#include <algorithm>

#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfx/quad_run.h"

namespace vfx {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr uint32_t kPathColour = 0xC800FF00u;
constexpr uint32_t kWiggleColour = 0x6400FF00u;
constexpr float kMarkPixels = 5.0f;

// An entry of a sprite batch: where the quad's top-left goes and which frame it shows.
struct BatchEntry {
  Vec2 position;
  float animTime;
};

// False for a null instance too, so callers may use GetInstance without a check once this returns
// true.
bool Animated(const ui::UISprite& sprite) {
  const ui::SpriteInstance* instance = sprite.GetInstance();
  return instance && instance->m_FrameCount > 1;
}

// Moves the caller's own time, not the sprite's, so many drops can show different frames of one
// shared sprite. The loop count is not needed.
void Advance(const ui::UISprite& sprite, float* time, float dt) {
  if (!Animated(sprite)) return;
  int32_t loops = 0;
  sprite.GetInstance()->Advance(&loops, time, dt, true);
}

// Null for an empty name as well as for a failed load; callers test the pointer and go on without
// that effect.
std::unique_ptr<part2d::Part2D> LoadSystem(const std::string& file) {
  if (file.empty()) return nullptr;
  auto system = std::make_unique<part2d::Part2D>();
  if (!system->Load(file)) return nullptr;
  return system;
}

void DrawBatch(ui::UISprite& sprite, std::vector<BatchEntry>& entries) {
  if (!entries.empty() && sprite.GetImage()) {
    ui::SpriteInstance* instance = sprite.GetInstance();
    if (instance && !instance->m_Image) instance->LoadImage();
    QuadRun run(sprite, sprite.m_Additive);
    Vec2 uv0, uv1;
    sprite.GetTexRect(&uv0, &uv1);
    for (const BatchEntry& e : entries) {
      // A still sprite keeps the rectangle fetched before the loop; an animated one needs a new
      // one for each entry's time.
      if (Animated(sprite)) instance->GetFrameRectAt(e.animTime, &uv0, &uv1);
      run.Commit(Graphics::BuildOrientedQuad(run.Next(), sprite.m_QuarterTurns, e.position, sprite.m_Size, uv0, uv1,
                                             sprite.m_Colour));
    }
  }
  // Runs even when nothing was drawn, since the lists outlive the call and would otherwise show
  // these entries again later.
  entries.clear();
}

}  // namespace

VFXDrops::VFXDrops(EffectMan* owner) : SFXSet(owner) {}

// Defined where Part2D is a complete type, which deleting the held systems requires.
VFXDrops::~VFXDrops() = default;

void VFXDrops::Load(const LuaPlus::LuaObject& table) {
  const std::string dropSprite = sh::GetTableString(table, "DropSprite", "");
  const std::string splashSprite = sh::GetTableString(table, "SplashSprite", "");
  const std::string dropPart = sh::GetTableString(table, "DropPart", "");
  const std::string splashPart = sh::GetTableString(table, "SplashPart", "");
  const Vec2 from = sh::GetTableVec2(table, "From", Vec2(0.5f, 0.0f));
  const Vec2 to = sh::GetTableVec2(table, "To", Vec2(0.5f, 1.0f));
  const Vec2 wiggle = sh::GetTableVec2(table, "WiggleZone", Vec2(0.0f, 0.0f));
  const float acceleration = sh::GetTableFloat(table, "Acceleration", 1.0f);
  const float frequency = sh::GetTableFloat(table, "Frequency", 1.0f);
  const float randomDelay = sh::GetTableFloat(table, "RandomDelay", 0.0f);
  SetAssets(dropSprite, splashSprite, dropPart, splashPart);
  SetPath(from, to, acceleration, frequency);
  m_RandomDelay = randomDelay;
  m_WiggleZone = wiggle;
  m_Name = sh::GetTableString(table, "VFXName", "");
}

void VFXDrops::Save(script::WriteLua& writer) const {
  writer.WriteString("VFXName", m_Name);
  // Optional values are left out when they equal what Load assumes for a missing key, so they read
  // back the same.
  if (m_DropSprite.GetImage()) writer.WriteString("DropSprite", m_DropSprite.GetName());
  if (m_SplashSprite.GetImage()) writer.WriteString("SplashSprite", m_SplashSprite.GetName());
  if (!m_DropPart.empty()) writer.WriteString("DropPart", m_DropPart);
  if (!m_SplashPart.empty()) writer.WriteString("SplashPart", m_SplashPart);
  writer.WriteVec2("From", m_From);
  writer.WriteVec2("To", m_To);
  if (m_WiggleZone.x > 0.0f || m_WiggleZone.y > 0.0f) writer.WriteVec2("WiggleZone", m_WiggleZone);
  writer.WriteFloat("Acceleration", m_Acceleration);
  writer.WriteFloat("Frequency", m_Frequency);
  if (m_RandomDelay > 0.0f) writer.WriteFloat("RandomDelay", m_RandomDelay);
}

void VFXDrops::SetAssets(const std::string& dropSprite, const std::string& splashSprite, const std::string& dropPart,
                         const std::string& splashPart) {
  // Negative corners: each whole picture, without its storage padding.
  m_DropSprite.Set(dropSprite, Vec2(-1.0f, -1.0f), Vec2(-1.0f, -1.0f), false);
  m_SplashSprite.Set(splashSprite, Vec2(-1.0f, -1.0f), Vec2(-1.0f, -1.0f), false);
  m_DropPart = dropPart;
  m_SplashPart = splashPart;
  // Sizes at scale 1. Render multiplies from these each time, so scales do not build up from frame
  // to frame.
  m_DropBaseSize = m_SplashBaseSize = Vec2(0.0f, 0.0f);
  m_DropSprite.GetSize(&m_DropBaseSize, 1.0f);
  m_SplashSprite.GetSize(&m_SplashBaseSize, 1.0f);
  m_DropSystem = LoadSystem(dropPart);
  m_SplashTemplate = LoadSystem(splashPart);
  m_Clock = m_Delay = 0.0f;
  // Must follow the loading of the splash template, which AddDrop copies into each slot it
  // creates.
  ReservePool(kInitialPool);
}

void VFXDrops::SetPath(const Vec2& from, const Vec2& to, float acceleration, float frequency) {
  m_From = from;
  m_To = to;
  // Zero or negative values are ignored and the earlier setting stays.
  if (acceleration > 0.0f) m_Acceleration = acceleration;
  if (frequency > 0.0f) m_Frequency = frequency;
  const Vec2 d = to - from;
  const float len = d.Length();
  // Unit length, so speed alone sets the distance covered. If both ends coincide, the fallback
  // avoids dividing by zero.
  m_Direction = len > 0.0001f ? d / len : Vec2(0.0f, 1.0f);
}

// Takes the first free slot, or grows the pool if none is free; with active false it always grows,
// which is how ReservePool fills it. Returns an index, as growing the vector can move the drops
// and invalidate references.
int32_t VFXDrops::AddDrop(bool active) {
  if (active && m_ActiveCount < static_cast<int32_t>(m_Drops.size())) {
    for (size_t i = 0; i < m_Drops.size(); ++i) {
      if (m_Drops[i].active) continue;
      m_Drops[i].active = true;
      ++m_ActiveCount;
      return static_cast<int32_t>(i);
    }
  }
  Drop& drop = m_Drops.emplace_back();
  if (m_SplashTemplate) drop.splashSystem.reset(part2d::Part2D::CopyInto(*m_SplashTemplate, nullptr));
  drop.active = active;
  if (active) ++m_ActiveCount;
  return static_cast<int32_t>(m_Drops.size() - 1);
}

void VFXDrops::ReservePool(int32_t n) {
  while (static_cast<int32_t>(m_Drops.size()) < n) AddDrop(false);
}

void VFXDrops::Reset() {
  for (Drop& drop : m_Drops) drop.active = false;
  m_ActiveCount = 0;
}

// Reloads the assets by name instead of sharing them, so each effect owns its particle systems.
void VFXDrops::CopyFrom(const VFXDrops& other) {
  m_Name = other.m_Name;
  SetAssets(other.m_DropSprite.GetName(), other.m_SplashSprite.GetName(), other.m_DropPart, other.m_SplashPart);
  SetPath(other.m_From, other.m_To, other.m_Acceleration, other.m_Frequency);
  m_WiggleZone = other.m_WiggleZone;
  m_RandomDelay = other.m_RandomDelay;
}

void VFXDrops::GetBounds(Vec2* min, Vec2* max) const {
  const Vec2& w = m_WiggleZone;
  *min = Vec2(std::min(m_To.x + w.x, m_From.x - w.x), std::min(m_To.y + w.y, m_From.y - w.y));
  *max = Vec2(std::max(m_To.x + w.x, m_From.x - w.x), std::max(m_To.y + w.y, m_From.y - w.y));
  // Sprites are centred on their positions, so half of the larger one sticks out past the path:
  // widths of 0.04 and 0.1 add 0.05 per side.
  const Vec2 half(std::max(m_DropSprite.m_Size.x, m_SplashSprite.m_Size.x) * 0.5f,
                  std::max(m_DropSprite.m_Size.y, m_SplashSprite.m_Size.y) * 0.5f);
  *min -= half;
  *max += half;
}

void VFXDrops::Spawn() {
  Drop& drop = m_Drops[static_cast<size_t>(AddDrop(true))];
  num::Random& rng = num::Random::Instance();
  // One offset shifts both start and target, so the path stays parallel and m_Direction still
  // fits. An offset of 0.1 in x turns (0.5, 0) to (0.5, 1) into (0.6, 0) to (0.6, 1).
  const Vec2 offset(m_WiggleZone.x > 0.0f ? rng.RangeFloat(-m_WiggleZone.x, m_WiggleZone.x) : 0.0f,
                    m_WiggleZone.y > 0.0f ? rng.RangeFloat(-m_WiggleZone.y, m_WiggleZone.y) : 0.0f);
  drop.position = drop.start = m_From + offset;
  drop.target = m_To + offset;
  drop.direction = m_Direction;
  drop.acceleration = m_Acceleration;
  drop.speed = 0.0f;
  drop.animTime = 0.0f;
  // One run of the splash animation, or 1.0 for a still picture. It only counts down once the drop
  // is splashing.
  drop.splashTimer.m_Duration = drop.splashTimer.m_Remaining =
      Animated(m_SplashSprite) ? m_SplashSprite.GetAnimDuration() : 1.0f;
  drop.splashing = false;
}

void VFXDrops::Tick(float dt) {
  m_Clock += dt;
  if (m_Frequency > 0.0f) {
    bool spawned = false;
    // Frequency is the interval between drops. With 0.5, no delay and a clock of 1.2, two drops
    // spawn and 0.2 is carried over.
    while (m_Delay + m_Frequency < m_Clock) {
      if (m_ActiveCount >= kMaxPool) {
        // With the pool full, the backlog is dropped instead of being released in a burst once
        // slots come free.
        m_Clock = 0.0f;
        break;
      }
      Spawn();
      m_Clock -= m_Frequency;
      spawned = true;
    }
    // The delay is never taken off the clock, so it shifts drops without slowing the average rate.
    // With an interval of 1 and a delay of 0.5, a drop comes just past 1.5 and leaves 0.5 towards
    // the next.
    if (spawned) m_Delay = m_RandomDelay > 0.0f ? num::Random::Instance().RangeFloat(0.0f, m_RandomDelay) : 0.0f;
  }
  for (Drop& drop : m_Drops) {
    if (drop.active) TickDrop(drop, dt);
  }
  // Updated once per tick, after the falling drops have emitted into it.
  if (m_DropSystem) m_DropSystem->Update(dt);
}

void VFXDrops::TickDrop(Drop& drop, float dt) {
  if (drop.splashing) {
    bool done = true;
    if (drop.splashTimer.m_Remaining >= 0.0f) {
      drop.splashTimer.m_Remaining -= dt;
      if (drop.splashTimer.m_Remaining >= 0.0f) {
        Advance(m_SplashSprite, &drop.animTime, dt);
        done = false;
      }
    }
    if (drop.splashSystem) {
      drop.splashSystem->Update(dt);
      // The slot stays taken until both the timer and the particles have run out; the reset
      // readies the system for the slot's next drop.
      if (!done || drop.splashSystem->HasLiveParticles()) return;
      drop.splashSystem->Reset();
    } else if (!done) {
      return;
    }
    drop.active = false;
    --m_ActiveCount;
    return;
  }
  Advance(m_DropSprite, &drop.animTime, dt);
  if (m_DropSystem) {
    const Vec2 size = m_DropSprite.m_Size;
    // Emit takes a corner and a size, hence the step back by half the sprite from the drop's
    // centre.
    m_DropSystem->Emit(dt, drop.position - size * 0.5f, size, true);
  }
  const Vec2 d0 = drop.target - drop.position;
  drop.speed += drop.acceleration * dt;
  drop.position += drop.direction * (drop.speed * dt);
  const Vec2 d1 = drop.target - drop.position;
  // A drop has passed its target once its distance grows: from 0.05 away, a step of 0.02 leaves
  // 0.03 and it falls on, while a step of 0.2 leaves 0.15 and it splashes. Equality counts as
  // falling, so a step of zero does not trigger a splash.
  if (d1.Dot(d1) <= d0.Dot(d0)) return;
  // Past the target: the drop splashes there.
  drop.animTime = 0.0f;
  drop.position = drop.target;
  drop.splashing = true;
  if (drop.splashSystem) {
    for (part2d::Part2DGroup* group : drop.splashSystem->m_Groups) {
      for (int32_t i = 0; i < group->m_MaxC; ++i) group->Spawn(drop.position);
    }
  }
}

void VFXDrops::Render(const Vec2& origin, float scale) {
  // Scratch lists kept from frame to frame, emptied by each draw.
  static std::vector<BatchEntry> s_DropEntries;
  static std::vector<BatchEntry> s_SplashEntries;
  m_DropSprite.m_Size = m_DropBaseSize * scale;
  m_SplashSprite.m_Size = m_SplashBaseSize * scale;
  if (m_DropSystem) m_DropSystem->Render(origin, scale);
  const Vec2 dropHalf = m_DropSprite.m_Size * 0.5f, splashHalf = m_SplashSprite.m_Size * 0.5f;
  for (Drop& drop : m_Drops) {
    if (!drop.active) continue;
    if (!drop.splashing) {
      if (m_DropSprite.GetImage()) s_DropEntries.push_back({drop.position - origin - dropHalf, drop.animTime});
      continue;
    }
    if (drop.splashSystem) drop.splashSystem->Render(origin, scale);
    // The sprite goes when its timer ends, even if the splash particles live on.
    if (drop.splashTimer.m_Remaining >= 0.0f && m_SplashSprite.GetImage()) {
      s_SplashEntries.push_back({drop.target - origin - splashHalf, drop.animTime});
    }
  }
  // Drawn after the loop, so each sprite needs one run and splashes are submitted after the
  // falling drops.
  DrawBatch(m_DropSprite, s_DropEntries);
  DrawBatch(m_SplashSprite, s_SplashEntries);
}

void VFXDrops::DebugDraw(const Vec2& origin) {
  dd::Manager& debug = dd::Manager::Instance();
  const float radius = kMarkPixels * Graphics::Screen().m_InvWidth;
  debug.AddCircle2D(m_From - origin, radius, kPathColour, false);
  debug.AddLine2D(m_From - origin, m_To - origin, kPathColour, false);
  if (m_WiggleZone.x > 0.0f || m_WiggleZone.y > 0.0f) {
    // The zone is a half extent: 0.1 gives a box 0.2 wide. Both ends get one because they share
    // the offset.
    debug.AddBox2D(m_From - m_WiggleZone - origin, m_From + m_WiggleZone - origin, kWiggleColour, false);
    debug.AddBox2D(m_To - m_WiggleZone - origin, m_To + m_WiggleZone - origin, kWiggleColour, false);
  }
}

}  // namespace vfx
