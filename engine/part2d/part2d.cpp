/*
 * Simulates, draws, loads and saves 2D particle systems. A system owns groups, and a group owns a
 * fixed array of particle slots, its forces and its death effect. Emit and the spawn calls fill
 * free slots, Update applies the forces, ages and moves the particles and frees the slots of the
 * dead, and Render turns the living into batched quads coloured from a 256-entry ramp. A death may
 * spawn a particle in another group, chosen by its index. Values read from a script can be
 * refitted when they were authored for another screen shape.
 */
#include "engine/part2d/part2d.h"

#include <algorithm>
#include <cmath>

#include "engine/dd/manager.h"
#include "engine/math/color.h"
#include "engine/num/random.h"
#include "engine/part2d/part2d_force.h"
#include "engine/render/graphics.h"
#include "engine/script/checked_fields.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace part2d {

namespace {

namespace sh = script::ScriptHelper;

constexpr int32_t kTriangleList = 3;

num::Random& Rng() { return num::Random::Instance(); }

math::Vec4 Mul(const math::Vec4& a, const math::Vec4& b) {
  return math::Vec4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
}

uint32_t Pack(const math::Vec4& c) { return math::ColorToARGB(c.x, c.y, c.z, c.w); }

void RenderSize(int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(Graphics::Screen().m_Width);
  *height = static_cast<int32_t>(Graphics::Screen().m_Height);
}

// Source and render sizes of a system authored at another screen size.
struct AspectFit {
  // ws and hs are the authored width and height, wd and hd those of the render screen;
  // Part2D::Read fills them.
  float ws, hs, wd, hd;
};

// Whether values authored at the source size move on the render size at all.
bool Refits(const AspectFit& a) {
  // A zero size would divide by zero here or in FitAspect.
  if (a.ws == 0.0f || a.hs == 0.0f || a.wd == 0.0f || a.hd == 0.0f) return false;
  if (a.ws == a.wd && a.hs == a.hd) return false;
  // Only a different shape matters, not a different size: 1920x1080 on 1280x720 has equal ratios
  // and stays, while 1024x768 on 1920x1080 differs by about 0.44 and is refitted.
  return std::fabs(a.ws / a.hs - a.wd / a.hd) > 0.05f;
}

bool FitAspect(math::Vec2* value, bool point, void* user) {
  const AspectFit& a = *static_cast<const AspectFit*>(user);
  if (!Refits(a)) return false;
  // The authored screen at the render height, centred in the render width.
  const float e = a.ws * a.hd / a.hs;
  // For 1024x768 shown at 1920x1080, e is 1440 and m is 0.75. A point at 0.5 stays in the middle
  // (0.375 + 0.125) and one at 0 moves to 0.125, while a size or speed is just scaled. y needs no
  // change because the heights are made to coincide.
  const float m = e / a.wd;
  value->x = point ? m * value->x + (a.wd - e) * 0.5f / a.wd : m * value->x;
  return true;
}

}  // namespace

// Group -----------------------------------------------------------------------

Part2DGroup::Part2DGroup(Part2D* owner) : m_Owner(owner) {
  std::fill(std::begin(m_Ramp), std::end(m_Ramp), 0xFFFFFFFFu);
  // The new group is not yet in its owner's list, so the first one becomes GROUP_1. The number
  // comes from the current count, so a name can recur after a removal.
  m_Name = "GROUP_" + std::to_string((owner ? owner->GroupCount() : 0) + 1);
}

Part2DGroup::~Part2DGroup() {
  for (P2DForce* force : m_Forces) delete force;
  delete m_Death;
}

void Part2DGroup::SetCapacity(int32_t count) {
  // Replacing the array ends every live particle without a death call and makes Particle pointers
  // from earlier spawns invalid. A negative count is treated as 0.
  m_Particles.assign(static_cast<size_t>(std::max(count, 0)), Particle());
  m_MaxC = std::max(count, 0);
  m_Live = 0;
  m_Cursor = 0;
}

// Emit, Update and Render do nothing until this holds. Spawn does not ask, so particles spawned
// without a picture neither age nor move until one is set.
bool Part2DGroup::HasPicture() const { return m_Sprite.GetInstance() != nullptr || m_Sprite.GetImage() != nullptr; }

void Part2DGroup::SetImage(const std::string& name) {
  m_Image = name;
  // An empty name is recorded but leaves the sprite set earlier in place.
  if (!name.empty()) m_Sprite.Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
}

void Part2DGroup::Setup(int32_t capacity, const std::string& imageName) {
  BuildColourRamp();
  SetCapacity(capacity);
  if (!imageName.empty()) SetImage(imageName);
}

void Part2DGroup::SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax, const math::Vec2& toMin,
                           const math::Vec2& toMax) {
  m_SizeFromMin = fromMin;
  m_SizeFromMax = fromMax;
  m_SizeToMin = toMin;
  m_SizeToMax = toMax;
}

void Part2DGroup::SetSpeeds(const math::Vec2& min, const math::Vec2& max, float minSpeedMag) {
  m_MinSpeed = min;
  m_MaxSpeed = max;
  m_MinSpeedMag = minSpeedMag;
}

Particle* Part2DGroup::FreeSlot() {
  if (m_Live >= m_MaxC) return nullptr;
  // The search starts at the last slot handed out and wraps round to the front, so a run of spawns
  // does not rescan the filled slots each time. The cursor stays on the slot returned; the next
  // call finds it alive and moves past it.
  for (int32_t i = m_Cursor; i < m_MaxC; ++i) {
    if (!m_Particles[i].alive) {
      m_Cursor = i;
      return &m_Particles[i];
    }
  }
  for (int32_t i = 0; i < m_Cursor; ++i) {
    if (!m_Particles[i].alive) {
      m_Cursor = i;
      return &m_Particles[i];
    }
  }
  return nullptr;
}

Particle* Part2DGroup::Spawn(const math::Vec2& position) {
  Particle* p = FreeSlot();
  if (!p) return nullptr;
  num::Random& rng = Rng();
  const math::Vec2 q = rng.RangeVec2(m_FuzzyBirth.Negate(), m_FuzzyBirth);
  p->position = position + m_Offset + q;
  p->startSize = rng.RangeVec2(m_SizeFromMin, m_SizeFromMax);
  // Stored as a difference, so that Render can compute start + change * progress; a locked size
  // has no change and draws no random number for it.
  p->sizeChange = m_LockSize ? math::Vec2() : rng.RangeVec2(m_SizeToMin, m_SizeToMax) - p->startSize;
  p->animTime = 0.0f;
  p->alive = true;
  p->dying = false;
  const float fuzzSq = m_FuzzyBirth.Dot(m_FuzzyBirth);
  float life;
  if (m_FuzzyLife && fuzzSq > 0.0f) {
    // The farther from the centre of the birth area, the shorter the life. With lives 0.4 to 1 and
    // a fuzz of (0.3, 0.4), whose length is 0.5, a birth 0.25 away lasts 1 + 0.5 * (0.4 - 1) =
    // 0.7.
    life = m_LifeMax + (q.Length() / std::sqrt(fuzzSq)) * (m_LifeMin - m_LifeMax);
  } else {
    life = rng.RangeFloat(m_LifeMin, m_LifeMax);
  }
  p->life.m_Duration = p->life.m_Remaining = life;
  math::Vec2 v = rng.RangeVec2(m_MinSpeed, m_MaxSpeed);
  if (m_Owner && m_Owner->m_Mirror) v.x = -v.x;
  const float length = v.Length();
  // Speed is kept apart from the direction, so the minimum raises slow particles without turning
  // them. Zero or less switches the minimum off.
  p->speed = m_MinSpeedMag > 0.0f ? std::max(length, m_MinSpeedMag) : length;
  // A velocity of almost no length has no usable direction, so a fixed one is normalised instead.
  // It shows when m_MinSpeedMag still makes the particle move.
  p->direction = length <= 0.001f ? math::Vec2(1.0f, 1.3333334f) : v;
  p->direction.Normalize();
  // The height follows the width at both ends of the life, so the particle stays square
  // throughout.
  if (m_LockRect) {
    p->startSize.y = p->startSize.x;
    p->sizeChange.y = p->sizeChange.x;
  }
  ++m_Live;
  // Called last, when the particle is complete and counted, so that the callback can still change
  // its fields.
  if (m_OnSpawn) m_OnSpawn(p, m_SpawnUser);
  return p;
}

Particle* Part2DGroup::SpawnWithVelocity(const math::Vec2& position, const math::Vec2& velocity) {
  Particle* p = Spawn(position);
  if (!p) return nullptr;
  // Replaces the random velocity Spawn has drawn; the spawn callback has already run and saw the
  // old one. The length of velocity becomes the speed, and m_MinSpeedMag is not applied to it.
  p->direction = velocity;
  if (m_Owner && m_Owner->m_Mirror) p->direction.x = -p->direction.x;
  p->speed = p->direction.Length();
  // A zero vector cannot be normalised; the particle gets a diagonal direction and stands still.
  if (p->speed <= 0.0f) p->direction = math::Vec2(1.0f, 1.0f);
  p->direction.Normalize();
  return p;
}

math::Vec2 Part2DGroup::RandomVelocity() {
  math::Vec2 v = Rng().RangeVec2(m_MinSpeed, m_MaxSpeed);
  if (m_Owner && m_Owner->m_Mirror) v.x = -v.x;
  return v;
}

bool Part2DGroup::Emit(float dt, const math::Vec2& position, const math::Vec2& displacement, bool emitAll) {
  if (!HasPicture() || m_MaxC <= 0) return false;
  bool born = false;
  while (m_GenRate > 0.0f) {
    // The clock carries the unused time between calls. With a rate of 0.1 and dt = 0.35, emitAll
    // gives three births and leaves about 0.05; without it, one birth leaves 0.25 for later calls.
    m_Clock += dt;
    if (m_Clock <= m_GenRate) break;
    m_Clock -= m_GenRate;
    if (!Spawn(Rng().RangeVec2(position, position + displacement))) {
      // Full: what is left of the clock would only spin here.
      m_Clock = 0.0f;
      break;
    }
    born = true;
    // The elapsed time must be added once only; later turns of the loop just use up the clock.
    dt = 0.0f;
    if (!emitAll) break;
  }
  return born;
}

bool Part2DGroup::Update(float dt) {
  if (m_Live <= 0 || !HasPicture() || m_MaxC <= 0) return false;
  const math::Vec2 reference = m_Owner ? m_Owner->m_Origin : math::Vec2();
  // Forces act before the move below and receive the whole slot array, dead slots included.
  for (P2DForce* force : m_Forces) force->Apply(reference, m_Particles.data(), m_MaxC, dt);
  ui::SpriteInstance* instance = m_Sprite.GetInstance();
  const bool animated = instance && instance->m_FrameCount > 1;
  const int32_t groups = m_Owner ? m_Owner->GroupCount() : 0;
  for (int32_t i = 0; i < m_MaxC; ++i) {
    Particle& p = m_Particles[i];
    if (!p.alive) continue;
    p.life.m_Remaining -= dt;
    // A dying particle still makes this step's move, so the death handlers see its last position.
    // A flag set earlier ends it here too, whatever life remains.
    if (p.life.m_Remaining < 0.0f) p.dying = true;
    p.position += p.direction * (p.speed * dt);
    if (animated) {
      int32_t loops = 0;
      // The sprite instance is shared by the group; each particle carries its own animation time.
      instance->Advance(&loops, &p.animTime, dt, true);
    }
    if (!p.dying) continue;
    p.alive = false;
    --m_Live;
    if (m_Death) m_Death->OnDeath(p);
    if (m_TriggerIndex >= 0 && m_TriggerIndex < groups) {
      Part2DGroup* target = m_Owner->GetGroup(m_TriggerIndex);
      // Spawning into this same group could hand out the slot just freed and overwrite p while it
      // is still in use. A target later in the owner's list is updated after this group, so the
      // new particle already ages in the current step.
      if (target != this) target->SpawnWithVelocity(p.position, p.direction);
    }
    if (m_OnDeath) m_OnDeath(&p, m_DeathUser);
  }
  for (int32_t c = 0; c < m_CircleCount; ++c) {
    const Circle& circle = m_Circles[c];
    for (int32_t i = 0; i < m_MaxC; ++i) {
      Particle& p = m_Particles[i];
      if (!p.alive) continue;
      const math::Vec2 d = circle.centre - p.position;
      const float distSq = d.Dot(d);
      if (distSq >= circle.radiusSq) continue;
      math::Vec2 n = d;
      if (distSq < 0.0001f) {
        // At the centre no side is nearer, so the particle leaves against its direction of travel.
        n = p.direction;
      } else {
        n.Normalize();
      }
      // n points to the centre, so the particle lands on the rim on its own side: with the centre
      // at (0, 0) and radius 1, (0.5, 0) moves to (1, 0). Its speed and direction stay.
      p.position = circle.centre - n * circle.radius;
    }
  }
  return true;
}

void Part2DGroup::BuildColourRamp() {
  const math::Vec4 tint = m_Owner ? m_Owner->m_Tint : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  const size_t n = m_ColorKeys.size();
  if (n == 0) {
    std::fill(std::begin(m_Ramp), std::end(m_Ramp), Pack(tint));
    return;
  }
  // n keys give n - 1 blends of 256 / n entries each, and the last colour fills the rest. Four
  // keys blend over entries 0 to 191 and hold the fourth from 192 on. With more than 256 keys c is
  // 0, and the last colour fills everything.
  const int32_t c = static_cast<int32_t>(256 / n);
  int32_t at = 0;
  for (size_t k = 0; k + 1 < n && c > 0; ++k) {
    math::Vec4 colour = Mul(tint, m_ColorKeys[k]);
    const math::Vec4 next = Mul(tint, m_ColorKeys[k + 1]);
    const float step = 1.0f / static_cast<float>(c);
    const math::Vec4 delta((next.x - colour.x) * step, (next.y - colour.y) * step, (next.z - colour.z) * step,
                           (next.w - colour.w) * step);
    for (int32_t i = 0; i < c; ++i) {
      m_Ramp[at++] = Pack(colour);
      colour = math::Vec4(colour.x + delta.x, colour.y + delta.y, colour.z + delta.z, colour.w + delta.w);
    }
  }
  const uint32_t last = Pack(Mul(tint, m_ColorKeys[n - 1]));
  while (at < 256) m_Ramp[at++] = last;
}

void Part2DGroup::Reset() {
  // The particles vanish without triggering death effects or callbacks; capacity and the emission
  // clock stay.
  for (Particle& p : m_Particles) p.alive = false;
  m_Live = 0;
  m_Cursor = 0;
}

void Part2DGroup::DrawDebug(const math::Vec2& camera, float zoom) const {
  const math::Vec2 origin = m_Owner ? m_Owner->m_Origin : math::Vec2();
  const math::Vec2 at = (origin + m_Offset - camera) * zoom;
  for (const P2DForce* force : m_Forces) force->DrawDebug(at);
  dd::Manager::Instance().AddBox2D((origin + m_Offset - camera - m_FuzzyBirth) * zoom,
                                   (origin + m_Offset - camera + m_FuzzyBirth) * zoom, 0xFFFF0000u, false);
}

bool Part2DGroup::Render(const math::Vec2& camera, float zoom, float scale) {
  if (m_Live <= 0 || !HasPicture() || m_MaxC <= 0) return false;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return false;
  if (m_RenderDebug) DrawDebug(camera, zoom);
  if (m_Additive) graphics->SetAdditive(true);
  ui::SpriteInstance* instance = m_Sprite.GetInstance();
  // The image may not be loaded yet at the first draw.
  if (instance && !instance->m_Image) instance->LoadImage();
  const bool animated = instance && instance->m_FrameCount > 1;
  const bool mirror = m_Owner && m_Owner->m_Mirror;
  math::Vec2 uv0(0.01f, 0.01f), uv1(0.99f, 0.99f);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  auto flush = [&]() {
    if (count == 0) return;
    m_Sprite.BindTexture(0);
    graphics->DrawVertex2D(vertices, count, kTriangleList);
    count = 0;
  };
  for (int32_t i = 0; i < m_MaxC; ++i) {
    const Particle& p = m_Particles[i];
    if (!p.alive) continue;
    const float t = p.life.GetProgress();
    const math::Vec2 size = (p.startSize + p.sizeChange * t) * (zoom * scale);
    const math::Vec2 centre = (p.position * scale - camera) * zoom;
    // Half the length of the quad, along the direction of travel. With a stretch of 0.1, a speed
    // of 2 and size.y of 0.2 it reaches 0.2 to either side of the centre.
    const math::Vec2 axis = p.direction * ((m_StretchSpeed * p.speed + size.y) * 0.5f);
    // A progress of 1 would give entry 256, one past the end of the ramp.
    const uint32_t colour = m_Ramp[std::clamp(static_cast<int32_t>(t * 256.0f), 0, 255)];
    if (animated) instance->GetFrameRectAt(p.animTime, &uv0, &uv1);
    // The swap works on copies. For a still picture uv0 and uv1 serve all particles, and swapping
    // them directly would flip every second one.
    math::Vec2 a = uv0, b = uv1;
    if (mirror) std::swap(a.x, b.x);
    count += Graphics::BuildLineQuad(vertices + count, centre - axis, centre + axis, size.x * 0.5f, colour, a, b);
    // Drawn early when six more vertices might not fit; flush sets the count back, so the buffer
    // is filled from its start again.
    if (count + 6 >= kBatchVertices) flush();
  }
  flush();
  if (m_Additive) graphics->SetAdditive(false);
  return true;
}

P2DForce* Part2DGroup::CreateForce(const std::string& typeName) {
  P2DForce* force = P2DForce::Create(util::ToLower(typeName));
  if (force) m_Forces.push_back(force);
  return force;
}

P2DForce* Part2DGroup::LoadForce(const LuaPlus::LuaObject& table) {
  P2DForce* force = CreateForce(sh::GetTableString(table, "Type", "Linear"));
  if (force && !force->Read(table)) {
    // The force is already in the list when its values are read, so a failed read must take it out
    // as well as delete it.
    RemoveForce(force);
    return nullptr;
  }
  return force;
}

void Part2DGroup::RemoveForce(P2DForce* force) {
  const auto it = std::find(m_Forces.begin(), m_Forces.end(), force);
  // A force this group does not hold is left alone and not deleted.
  if (it == m_Forces.end()) return;
  m_Forces.erase(it);
  delete force;
}

// Copies the settings, not the running state: name, callbacks, circles and live particles stay
// behind, and this group's own particles are dropped. The death effect and forces are cloned, so
// each group deletes its own. other must be a different group, since the old forces are deleted
// before those of other are read.
void Part2DGroup::CopyFrom(const Part2DGroup& other) {
  m_MaxC = other.m_MaxC;
  m_Additive = other.m_Additive;
  m_LockRect = other.m_LockRect;
  m_LockSize = other.m_LockSize;
  m_FuzzyBirth = other.m_FuzzyBirth;
  SetSizes(other.m_SizeFromMin, other.m_SizeFromMax, other.m_SizeToMin, other.m_SizeToMax);
  m_LifeMin = other.m_LifeMin;
  m_LifeMax = other.m_LifeMax;
  SetSpeeds(other.m_MinSpeed, other.m_MaxSpeed, other.m_MinSpeedMag);
  m_StretchSpeed = other.m_StretchSpeed;
  m_GenRate = other.m_GenRate;
  m_IsSecondary = other.m_IsSecondary;
  m_FuzzyLife = other.m_FuzzyLife;
  m_TriggerIndex = other.m_TriggerIndex;
  m_Offset = other.m_Offset;
  SetImage(other.m_Image);
  m_ColorKeys = other.m_ColorKeys;
  delete m_Death;
  m_Death = other.m_Death ? PartDie::Clone(*other.m_Death, m_Owner) : nullptr;
  BuildColourRamp();
  SetCapacity(m_MaxC);
  for (P2DForce* force : m_Forces) delete force;
  m_Forces.clear();
  for (const P2DForce* force : other.m_Forces) m_Forces.push_back(force->Clone());
}

void Part2DGroup::Read(const LuaPlus::LuaObject& table, AspectHook hook, void* user) {
  int32_t capacity = sh::GetCheckedInt(table, "MaxC", 100);
  // Every slot is allocated up front, so the script's number is bounded before it reaches
  // SetCapacity.
  if (capacity < kMinCapacity || capacity > kMaxCapacity) {
    const int32_t bounded = std::clamp(capacity, kMinCapacity, kMaxCapacity);
    const std::string file = sh::FileOf(table.GetState());
    KL3_LOG(MSG_BADDATA, file.empty() ? std::string("Particle group") : file, ": MaxC ", capacity, " bounded to ",
            bounded);
    capacity = bounded;
  }
  m_MaxC = capacity;
  m_Additive = sh::GetTableBool(table, "Additive", false);
  m_LockRect = sh::GetTableBool(table, "LockRect", false);
  m_LockSize = sh::GetTableBool(table, "LockSize", false);
  m_RenderDebug = sh::GetTableBool(table, "RenderDebug", false);
  m_FuzzyBirth = sh::GetTableVec2(table, "FuzzyBirth", math::Vec2());
  m_SizeFromMin = sh::GetTableVec2(table, "SizeFromMin", math::Vec2());
  m_SizeFromMax = sh::GetTableVec2(table, "SizeFromMax", math::Vec2());
  m_SizeToMin = sh::GetTableVec2(table, "SizeToMin", math::Vec2(0.1f, 0.01f));
  m_SizeToMax = sh::GetTableVec2(table, "SizeToMax", math::Vec2(0.1f, 0.01f));
  const math::Vec2 life = sh::GetTableVec2(table, "Lifespan", math::Vec2(0.4f, 1.0f));
  m_LifeMin = life.x;
  m_LifeMax = life.y;
  m_MinSpeed = sh::GetTableVec2(table, "MinSpeed", math::Vec2());
  m_MaxSpeed = sh::GetTableVec2(table, "MaxSpeed", math::Vec2(0.1f, 0.01f));
  m_Offset = sh::GetTableVec2(table, "Offset", math::Vec2());
  m_MinSpeedMag = sh::GetTableFloat(table, "MinSpeedMag", -1.0f);
  m_StretchSpeed = sh::GetTableFloat(table, "StretchSpeed", 0.0f);
  m_GenRate = sh::GetTableFloat(table, "GenRate", 1.0f / 60.0f);
  m_IsSecondary = sh::GetTableBool(table, "IsSecondary", false);
  m_FuzzyLife = sh::GetTableBool(table, "FuzzyLife", false);
  m_TriggerIndex = sh::GetTableInt(table, "TriggerIndex", -1);
  SetImage(sh::GetCheckedString(table, "Image", ""));
  // Forces and colour keys are appended to those already held, so this expects a fresh group, as
  // Part2D::Read gives it.
  sh::ForEachEntryTable(sh::GetTableObject(table, "Forces"), [&](const LuaPlus::LuaObject& entry) {
    P2DForce* force = LoadForce(entry);
    if (force && hook) force->FitToAspect(hook, user);
  });
  const LuaPlus::LuaObject colours = sh::GetTableObject(table, "Color");
  if (colours.IsBound() && colours.IsTable()) {
    const int count = colours.GetCount();
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject key = colours.RawGetByIndex(i);
      math::Vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
      // An entry that is not four numbers still counts as a white key; leaving it out would shift
      // the other colours along the ramp.
      bool fourNumbers = key.IsTable() && key.GetCount() == 4;
      for (int c = 1; fourNumbers && c <= 4; ++c) fourNumbers = key.RawGetByIndex(c).IsNumber();
      if (fourNumbers) colour = sh::ToVec4(key, colour);
      m_ColorKeys.push_back(colour);
    }
  }
  const LuaPlus::LuaObject death = sh::GetTableObject(table, "PartDie");
  if (death.IsBound() && death.IsTable()) {
    delete m_Death;
    m_Death = PartDie::Create(death, m_Owner);
  }
  // Spawn treats m_LifeMax as the longer life when it shortens lives by distance, so a Lifespan of
  // {2, 1} is turned into 1 to 2.
  if (m_LifeMax < m_LifeMin) std::swap(m_LifeMin, m_LifeMax);
  if (hook) {
    for (math::Vec2* v : {&m_SizeFromMin, &m_SizeFromMax, &m_SizeToMin, &m_SizeToMax, &m_MinSpeed, &m_MaxSpeed,
                          &m_Offset}) {
      // These are extents and not places on the screen, so they are scaled without the centring
      // shift.
      hook(v, false, user);
    }
  }
  // The ramp needs the colour keys, so it is built after they have been read.
  BuildColourRamp();
  SetCapacity(m_MaxC);
}

void Part2DGroup::Write(script::WriteLua& writer) const {
  writer.BeginTable(nullptr);
  writer.WriteString("Image", m_Image);
  writer.WriteInt("MaxC", m_MaxC);
  writer.WriteInt("Additive", m_Additive ? 1 : 0);
  writer.WriteInt("LockRect", m_LockRect ? 1 : 0);
  writer.WriteInt("LockSize", m_LockSize ? 1 : 0);
  writer.WriteVec2("FuzzyBirth", m_FuzzyBirth);
  writer.WriteVec2("SizeFromMin", m_SizeFromMin);
  writer.WriteVec2("SizeFromMax", m_SizeFromMax);
  writer.WriteVec2("SizeToMin", m_SizeToMin);
  writer.WriteVec2("SizeToMax", m_SizeToMax);
  writer.WriteVec2("Lifespan", math::Vec2(m_LifeMin, m_LifeMax));
  writer.WriteVec2("MinSpeed", m_MinSpeed);
  writer.WriteVec2("MaxSpeed", m_MaxSpeed);
  writer.WriteVec2("Offset", m_Offset);
  writer.WriteFloat("StretchSpeed", m_StretchSpeed);
  writer.WriteFloat("MinSpeedMag", m_MinSpeedMag);
  writer.WriteFloat("GenRate", m_GenRate);
  writer.WriteInt("IsSecondary", m_IsSecondary ? 1 : 0);
  writer.WriteInt("TriggerIndex", m_TriggerIndex);
  // Left out when false, which is what Read assumes for a missing value.
  if (m_FuzzyLife) writer.WriteInt("FuzzyLife", 1);
  if (!m_ColorKeys.empty()) {
    writer.BeginTable("Color");
    for (const math::Vec4& c : m_ColorKeys) writer.WriteLine("{ %f, %f, %f, %f }, ", c.x, c.y, c.z, c.w);
    writer.EndTable(true);
  }
  if (m_Death) m_Death->Write(writer);
  if (!m_Forces.empty()) {
    writer.BeginTable("Forces");
    for (const P2DForce* force : m_Forces) {
      writer.BeginTable(nullptr);
      force->Write(writer);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

// System ----------------------------------------------------------------------

Part2D::Part2D() {
  RenderSize(&m_SrcWidth, &m_SrcHeight);
  m_SavedWidth = m_SrcWidth;
  m_SavedHeight = m_SrcHeight;
}

Part2D::~Part2D() { DeleteGroups(); }

void Part2D::DeleteGroups() {
  for (Part2DGroup* group : m_Groups) delete group;
  m_Groups.clear();
}

bool Part2D::Load(const std::string& file) {
  m_Name = file;
  sh::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, file)) {
    KL3_LOG(MSG_ERROR, "\t Error loading Particle system object ", file);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  // Groups are added to those the system already has; nothing is cleared first.
  Read(state);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void Part2D::Read(LuaPlus::LuaState* state) {
  int32_t width = 0, height = 0;
  RenderSize(&width, &height);
  m_SrcWidth = width;
  m_SrcHeight = height;
  {
    // Scoped: no handle may outlive the state it was taken from.
    const LuaPlus::LuaObject system = sh::GetGlobalTable(state, "System");
    if (system.IsBound() && system.IsTable()) {
      m_SrcWidth = sh::GetTableInt(system, "SrcWidth", width);
      m_SrcHeight = sh::GetTableInt(system, "SrcHeight", height);
      // A size of zero or less cannot be used for scaling, so both fall back to the render size
      // and no refit takes place.
      if (m_SrcWidth <= 0 || m_SrcHeight <= 0) {
        m_SrcWidth = width;
        m_SrcHeight = height;
      }
    }
  }
  AspectFit fit{static_cast<float>(m_SrcWidth), static_cast<float>(m_SrcHeight), static_cast<float>(width),
                static_cast<float>(height)};
  const bool correct = m_SrcWidth != width || m_SrcHeight != height;
  // Refitted values belong to the render size now, and are saved as such.
  const bool refitted = correct && Refits(fit);
  // Writing the old size beside refitted values would make the next load refit them a second time.
  m_SavedWidth = refitted ? width : m_SrcWidth;
  m_SavedHeight = refitted ? height : m_SrcHeight;
  sh::ForEachEntryTable(sh::GetCheckedGlobalTable(state, "Part2D"), [&](const LuaPlus::LuaObject& entry) {
    Part2DGroup* group = new Part2DGroup(this);
    group->Read(entry, correct ? FitAspect : nullptr, &fit);
    // File order becomes list order, and m_TriggerIndex counts along this list from 0.
    m_Groups.push_back(group);
  });
}

void Part2D::Write(script::WriteLua& writer) const {
  writer.BeginTable("Part2D");
  for (const Part2DGroup* group : m_Groups) group->Write(writer);
  writer.EndTable(false);
  writer.BeginTable("System");
  writer.WriteUInt("SrcWidth", static_cast<uint32_t>(m_SavedWidth));
  writer.WriteUInt("SrcHeight", static_cast<uint32_t>(m_SavedHeight));
  writer.EndTable(false);
}

bool Part2D::Save(const std::string& file) {
  m_Name = file;
  script::WriteLua writer;
  if (!writer.Open(file)) return false;
  Write(writer);
  writer.Close();
  return true;
}

Part2DGroup* Part2D::CreateGroup() {
  Part2DGroup* group = new Part2DGroup(this);
  m_Groups.push_back(group);
  // This only logs; the group is created and returned all the same.
  if (m_Groups.size() >= kManyGroups) {
    KL3_LOG(MSG_ERROR, "You're creating a VERY VERY big particle system. Are you sure you know what you're doing?");
  }
  group->SetCapacity(100);
  return group;
}

void Part2D::RemoveGroup(Part2DGroup* group) {
  const auto it = std::find(m_Groups.begin(), m_Groups.end(), group);
  if (it == m_Groups.end()) return;
  // Later groups move down by one index, and the m_TriggerIndex values of the remaining groups are
  // not adjusted here.
  m_Groups.erase(it);
  delete group;
}

Part2DGroup* Part2D::GetGroup(int32_t index) const {
  if (index < 0 || index >= GroupCount()) return nullptr;
  return m_Groups[static_cast<size_t>(index)];
}

bool Part2D::Emit(float dt, const math::Vec2& position, const math::Vec2& displacement, bool emitAll) {
  bool born = false;
  for (Part2DGroup* group : m_Groups) {
    // Secondary groups are passed over; they receive particles in other ways, such as the trigger
    // of another group.
    if (!group->m_IsSecondary && group->Emit(dt, position, displacement, emitAll)) born = true;
  }
  return born;
}

void Part2D::SpawnAll(const math::Vec2& position) {
  for (Part2DGroup* group : m_Groups) {
    if (!group->m_IsSecondary) group->Spawn(position);
  }
}

Particle* Part2D::SpawnFirst(const math::Vec2& position) {
  // Takes the first group even when it is a secondary one. The result is null with no groups or no
  // free slot.
  return m_Groups.empty() ? nullptr : m_Groups.front()->Spawn(position);
}

bool Part2D::Update(float dt) {
  if (m_Groups.empty()) return false;
  // Groups run in list order, which decides whether a particle triggered by a death moves in this
  // step or in the next.
  for (Part2DGroup* group : m_Groups) group->Update(dt);
  return true;
}

void Part2D::Render(const math::Vec2& camera, float zoom) {
  for (Part2DGroup* group : m_Groups) group->Render(camera, zoom, m_Scale);
}

void Part2D::Reset() {
  for (Part2DGroup* group : m_Groups) group->Reset();
}

void Part2D::SetTint(const math::Vec4& tint) {
  m_Tint = tint;
  // Render reads colours from the ramp alone, so rebuilding it also recolours particles already
  // alive.
  for (Part2DGroup* group : m_Groups) group->BuildColourRamp();
}

bool Part2D::HasLiveParticles() const {
  return std::any_of(m_Groups.begin(), m_Groups.end(), [](const Part2DGroup* g) { return g->m_Live > 0; });
}

// Refills target, or a new system that the caller then owns when target is null. Name and groups
// are copied, in order, so trigger indices keep their meaning; tint, scale, origin and sizes
// remain those of the target. The source must not be the target, whose groups are deleted first.
Part2D* Part2D::CopyInto(const Part2D& source, Part2D* target) {
  if (target) {
    target->DeleteGroups();
  } else {
    target = new Part2D();
  }
  target->m_Name = source.m_Name;
  for (const Part2DGroup* group : source.m_Groups) {
    Part2DGroup* copy = new Part2DGroup(target);
    target->m_Groups.push_back(copy);
    copy->CopyFrom(*group);
  }
  return target;
}

// Emitter ---------------------------------------------------------------------

void Part2DEmitter::Tick(float dt) {
  m_Accumulated += dt;
  // A negative interval switches the emitter off. Time is added up even while there is no system,
  // so the first tick with one may fire several times.
  if (m_Interval < 0.0f || m_Accumulated <= m_Interval || !m_System) return;
  do {
    // An interval of 0 fires once per tick: taking 0 off would never end the loop.
    m_Accumulated = m_Interval > 0.0f ? m_Accumulated - m_Interval : 0.0f;
    for (Part2DGroup* group : m_System->m_Groups) {
      auto point = [&]() { return m_System->m_Origin + num::Random::Instance().RangeVec2(m_BoxMin, m_BoxMax); };
      // Mode 1 fills every group to capacity and drops the remaining time, which ends the loop
      // after this turn. Otherwise each turn spawns one per group: an interval of 0.1 with 0.35
      // gathered makes three turns. Secondary groups are served here as well.
      if (m_FillMode == 1) {
        m_Accumulated = 0.0f;
        for (int32_t n = group->m_MaxC - group->m_Live; n > 0; --n) group->Spawn(point());
      } else {
        group->Spawn(point());
      }
    }
  } while (m_Interval < m_Accumulated);
}

}  // namespace part2d
