/*
 * Drives one particle emitter from keyed tracks and simulates the particles it throws out. Advance
 * turns time into frames, and Apply copies a frame's track values into plain fields. Update then
 * lets the base effect spawn particles, which come back through a callback to get their start
 * values from those fields, and moves the live ones. A source object, created by type name,
 * decides where around the emitter a particle starts. Positions are kept relative to the system's
 * origin, and 2-float keys are held in converted units that saving turns back into the file's.
 */
#include "engine/cutscene/part_cutscene_group.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/cutscene/part_cutscene.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/dd/manager.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"

namespace cutscene {

namespace helper = script::ScriptHelper;
using math::Vec2;
using math::Vec4;

namespace {

// Must equal the system's frame time: SetTime there and Advance here have to agree on which frame
// a time belongs to.
constexpr float kFrameTime = 0.033333335f;
constexpr float kTwoPi = 6.2831855f;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kFanFill = 0x28FFFFFFu;
constexpr uint32_t kPathColour = 0xFF00FF00u;
constexpr uint32_t kBandColour = 0xFF009B00u;
constexpr int32_t kPathFrames = 100;
constexpr int32_t kDefaultPool = 100;

num::Random& Rng() { return num::Random::Instance(); }

// Height over width of the render size; 600 / 800 before it is first set.
float Aspect() {
  // Multiplying a width by this makes it look as long as the same height. At 1920 by 1080 it is
  // 0.5625: a tenth of the height is 108 pixels, and so is 0.1 * 0.5625 of the width.
  const GraphicsScreen& screen = Graphics::Screen();
  if (screen.m_Width == 0 || screen.m_Height == 0) return 0.75f;
  return static_cast<float>(screen.m_Height) / static_cast<float>(screen.m_Width);
}

struct TrackSpec {
  const char* name;
  int32_t type;
  uint32_t colour;
};

// The constructor makes one track per row. Apply looks the tracks up by these names with the
// getter of the same type, so a name or type changed here must change there too. Save relies on
// Pos, Size and Texture being present.
const TrackSpec kTracks[] = {
    {"Pos", eTimelineType::Vec2, 0xFFFFFF00u},          {"Texture", eTimelineType::String, 0xFFFFFF00u},
    {"Size", eTimelineType::Vec2, 0xFFFF0000u},         {"Lifespan", eTimelineType::Vec2, 0xFFFF00FFu},
    {"ColorStart", eTimelineType::Vec4, 0xFFFFFFFFu},   {"ColorMid", eTimelineType::Vec4, 0xFFFFFFFFu},
    {"ColorEnd", eTimelineType::Vec4, 0xFFFFFFFFu},     {"PartSize", eTimelineType::Vec2, 0xFFFF00FFu},
    {"Gravity", eTimelineType::Vec2, 0xFFFF64FFu},      {"Direction", eTimelineType::Float, 0xFFFF00FFu},
    {"InitialForce", eTimelineType::Float, 0xFFFF8080u}, {"DirRandom", eTimelineType::Float, 0xFF80F4FFu},
};

// Any type without a case of its own becomes a string track, so a new kind has to be added here.
TimelineAbstractBase* MakeTrack(int32_t type) {
  switch (type) {
    case eTimelineType::Float: return new TimelineFloatKey();
    case eTimelineType::Vec2: return new TimelineVec2Key();
    case eTimelineType::Vec4: return new TimelineVec4Key();
    default: return new TimelineStringKey();
  }
}

// The three creators share one class and differ in two flags: m_Unit starts particles on the rim
// instead of anywhere inside, and m_Burst turns their velocity outwards.
ParticleSource* CreateSphere(ParticleCutsceneGroup* group) { return new ParticleSourceSphere(group); }
ParticleSource* CreateUnitSphere(ParticleCutsceneGroup* group) {
  auto* source = new ParticleSourceSphere(group);
  source->m_Unit = true;
  return source;
}
ParticleSource* CreateBurstSphere(ParticleCutsceneGroup* group) {
  auto* source = new ParticleSourceSphere(group);
  source->m_Burst = true;
  return source;
}

}  // namespace

// ---- sources ----

ParticleCutsceneFactory::ParticleCutsceneFactory() {
  // These names are written to files as the source's Type, so renaming one keeps older files from
  // finding their source.
  Register("sphere", &CreateSphere, false);
  Register("unit_sphere", &CreateUnitSphere, false);
  Register("burst_sphere", &CreateBurstSphere, false);
}

ParticleCutsceneFactory& ParticleCutsceneFactory::Instance() {
  static ParticleCutsceneFactory s_Factory;
  return s_Factory;
}

void ParticleSource::Save(script::WriteLua& writer) {
  writer.BeginTable("Source");
  writer.WriteString("Type", m_TypeName);
  writer.EndTable(true);
}

ParticleSource* ParticleSource::Create(const std::string& typeName, ParticleCutsceneGroup* group) {
  ParticleSource* source = ParticleCutsceneFactory::Instance().Create(typeName, group);
  // An unknown name is logged and gives null, so the caller has to cope with having no source.
  if (source == nullptr) {
    KL3_LOG(MSG_ERROR, "unable to create particle cutscene object ", typeName);
    return nullptr;
  }
  // Save writes this name and Clone creates the copy's source from it.
  source->m_TypeName = typeName;
  return source;
}

void ParticleSource::ListSources(std::vector<const Factory::MetaData*>& out) {
  ParticleCutsceneFactory::Instance().List(out);
}

// Picks a random angle and a random share of the radius. The x part carries the aspect, so equal x
// and y sizes look round on screen: at an aspect of 0.75, size 0.2, angle 0 and share 0.5 the
// particle starts 0.075 to the right. An even share of the radius, not of the area, makes
// particles denser near the middle.
void ParticleSourceSphere::Emit(vfx::CyclicFX::Particle& particle, const Vec2& emitter, const Vec2& size) {
  const float a = Rng().RangeFloat(0.0f, kTwoPi);
  const float c = std::cos(a) * Aspect();
  const float s = std::sin(a);
  const float r = m_Unit ? 1.0f : Rng().NextFloat();
  particle.position = Vec2(emitter.x + size.x * c * r, emitter.y + size.y * s * r);
  // Only the magnitudes of the velocity set by EmitParticle are used; the signs come from the
  // angle, so the particle flies away from the centre.
  if (m_Burst) particle.velocity = Vec2(c * std::fabs(particle.velocity.x), s * std::fabs(particle.velocity.y));
}

void ParticleSourceSphere::DebugDraw(const Vec2& position, float scale) {
  const Vec2 centre = (m_Group->m_EmitterPosition + m_Group->GetOrigin() - position) * scale;
  dd::Manager::Instance().AddCircle2D(centre, 1.0f, kRed, false, m_Group->m_SourceSize * scale);
}

// The radius is the length of the size vector, without the aspect: a size of (0.3, 0.4) is hit
// within 0.5 of the emitter. The strict comparison means a source of size zero is never hit.
bool ParticleSourceSphere::HitTest(const Vec2& point) {
  const Vec2 d = point - m_Group->GetEmitterWorldPosition();
  return d.Length() < m_Group->m_SourceSize.Length();
}

// ---- group ----

ParticleCutsceneGroup::ParticleCutsceneGroup(ParticleSystem* system) : CyclicFX(0), m_System(system) {
  // The callback is a plain function, so the group travels as an integer in m_UserData and
  // EmitCallback casts it back. The group must therefore stay at this address for as long as it
  // can spawn particles.
  m_SpawnCallback = &ParticleCutsceneGroup::EmitCallback;
  m_UserData = reinterpret_cast<uintptr_t>(this);
  m_Source.reset(ParticleSource::Create("sphere", this));
  for (const TrackSpec& spec : kTracks) m_Timeline.AddTimeline(spec.name, MakeTrack(spec.type), spec.colour);
}

ParticleCutsceneGroup::~ParticleCutsceneGroup() = default;

// A group without a system falls back to the same point that a system starts with.
Vec2 ParticleCutsceneGroup::GetOrigin() const { return m_System != nullptr ? m_System->m_Origin : Vec2(0.5f, 0.5f); }

Vec2 ParticleCutsceneGroup::GetEmitterWorldPosition() const { return m_EmitterPosition + GetOrigin(); }

void ParticleCutsceneGroup::LoadTexture(const std::string& name) {
  // An empty name is let through to SetImage. A refused one leaves the image as it was, although
  // SetTexture has by then stored the name in m_Texture.
  if (!name.empty() && !IsEntryPath(name)) {
    KL3_LOG(MSG_BADDATA, "Refused particle texture name ", name);
    return;
  }
  SetImage(name);
}

void ParticleCutsceneGroup::SetTexture(const std::string& name) {
  m_Texture = name;
  LoadTexture(name);
}

// The inverse of GetEmitterWorldPosition: with the origin at (0.5, 0.5) the point (0.7, 0.4) is
// stored as (0.2, -0.1).
void ParticleCutsceneGroup::SetEmitterPosition(const Vec2& point) { m_EmitterPosition = point - GetOrigin(); }

void ParticleCutsceneGroup::EmitCallback(Particle* particle, CyclicFX* /*effect*/, uintptr_t userData) {
  reinterpret_cast<ParticleCutsceneGroup*>(userData)->EmitParticle(*particle);
}

// Gives a new particle its start values from the fields that Apply last filled, so a key changed
// later does not alter its launch or lifetime.
void ParticleCutsceneGroup::EmitParticle(Particle& p) {
  if (!m_Source) return;
  p.spawnTime = util::FrameTimer::Instance().m_TotalTime;
  p.size = Vec2(m_PartSizeStart, m_PartSizeStart);
  const float angle = m_Direction + Rng().RangeFloat(-m_DirRandom, m_DirRandom);
  // The speed varies by a fifth either way: a force of 10 gives 8 to 12.
  const float speed = Rng().RangeFloat(0.8f * m_InitialForce, 1.2f * m_InitialForce);
  p.velocity = Vec2::FromAngle(angle) * speed;
  p.lifetime = Rng().RangeFloat(m_LifespanMin, m_LifespanMax);
  if (m_Rotating) {
    p.spin = Rng().RangeFloat(m_RotationSpeed[0], m_RotationSpeed[1]);
  } else {
    // Update adds the spin to whatever angle is there, so an upright particle needs both at zero.
    p.angle = 0.0f;
    p.spin = 0.0f;
  }
  // Duration and remaining time start equal, so the whole lifetime is still ahead.
  p.timer.m_Duration = p.timer.m_Remaining = p.lifetime;
  // The source runs after the velocity is set because a burst reworks it. It gets the emitter
  // position without the origin, which Update keeps apart in m_Offset.
  m_Source->Emit(p, m_EmitterPosition, m_SourceSize);
  if (m_SquareSize) p.size.x = p.size.y;
}

void ParticleCutsceneGroup::Update(float seconds) {
  // The constructor asks for a pool of 0, so a group does nothing here until ResizePool has given
  // it slots.
  if (m_Particles.empty()) return;
  m_Offset = GetOrigin();
  // Spawning comes before the loop, so new particles take part in this step as well.
  Emit(seconds);
  m_Sprite.Tick(seconds);
  m_LiveCount = 0;
  for (Particle& p : m_Particles) {
    if (!p.IsLive()) continue;
    p.timer.Tick(seconds);
    const float progress = p.timer.GetProgress();
    // The velocity changes before the position uses it: from rest, a gravity of 1 over 0.1 s gives
    // a speed of 0.1 and a move of 0.01 within the same step.
    p.velocity += m_GravityVector * seconds;
    p.position += p.velocity * seconds;
    p.angle += seconds * p.spin;
    if (!m_UniformSize) {
      // Taken from the current fields, not from values stored at birth, so PartSize keys resize
      // particles already in flight. From 2 to 4, a progress of 0.25 gives 2.5.
      const float size = m_PartSizeStart + (m_PartSizeEnd - m_PartSizeStart) * progress;
      p.size = Vec2(size, size);
    }
    ++m_LiveCount;
  }
}

void ParticleCutsceneGroup::Apply(int32_t frame) {
  m_CurrentFrame = frame;
  // Each read leaves its field alone when the track has no keys.
  m_Timeline.GetVec2("Pos", frame, m_EmitterPosition);
  m_Timeline.GetVec2("Size", frame, m_SourceSize);
  // A pair of fields shares one 2-float track. Filling the pair with the current values first
  // keeps them when the track has no keys.
  Vec2 life(m_LifespanMin, m_LifespanMax);
  m_Timeline.GetVec2("Lifespan", frame, life);
  m_LifespanMin = life.x;
  m_LifespanMax = life.y;
  Vec2 sizes(m_PartSizeStart, m_PartSizeEnd);
  m_Timeline.GetVec2("PartSize", frame, sizes);
  m_PartSizeStart = sizes.x;
  m_PartSizeEnd = sizes.y;
  m_Timeline.GetFloat("Direction", frame, m_Direction);
  m_Timeline.GetFloat("InitialForce", frame, m_InitialForce);
  m_Timeline.GetFloat("DirRandom", frame, m_DirRandom);
  m_Timeline.GetVec2("Gravity", frame, m_GravityVector);
  // The picture changes only on the track's own key frames.
  if (m_Timeline.GetString("Texture", frame, m_Texture)) LoadTexture(m_Texture);

  // Colours start from white on every call instead of from the last value, so a colour track
  // without keys means white.
  Vec4 colours[3] = {Vec4(1.0f, 1.0f, 1.0f, 1.0f), Vec4(1.0f, 1.0f, 1.0f, 1.0f), Vec4(1.0f, 1.0f, 1.0f, 1.0f)};
  m_Timeline.GetVec4("ColorStart", frame, colours[0]);
  m_Timeline.GetVec4("ColorMid", frame, colours[1]);
  m_Timeline.GetVec4("ColorEnd", frame, colours[2]);
  // A track key holds one whole colour but a ramp covers one channel, so ramp 0 takes the x of
  // start, middle and end, ramp 1 the y, and so on.
  m_ColourRamps[0].SetThreeKeys(colours[0].x, colours[1].x, colours[2].x);
  m_ColourRamps[1].SetThreeKeys(colours[0].y, colours[1].y, colours[2].y);
  m_ColourRamps[2].SetThreeKeys(colours[0].z, colours[1].z, colours[2].z);
  m_ColourRamps[3].SetThreeKeys(colours[0].w, colours[1].w, colours[2].w);
}

// Whole frames are taken out of the gathered time and the rest is kept: from zero, 0.08 s moves
// two frames on and leaves about 0.013 s. Apply runs once, for the last frame reached.
void ParticleCutsceneGroup::Advance(float seconds) {
  m_FrameTimeLeft += seconds;
  if (m_FrameTimeLeft > kFrameTime) {
    while (m_FrameTimeLeft > kFrameTime) {
      m_FrameTimeLeft -= kFrameTime;
      ++m_CurrentFrame;
    }
    Apply(m_CurrentFrame);
  }
  m_Sprite.Tick(seconds);
}

void ParticleCutsceneGroup::SetFrame(int32_t frame) {
  // Without the leftover the next frame is a full frame time away.
  m_FrameTimeLeft = 0.0f;
  Apply(frame);
}

// The range may come in either order. The pool has room for countFactor particles per second of
// the longest life: 2 s at 50 gives 100 slots.
void ParticleCutsceneGroup::SetLifespan(float countFactor, const Vec2& range) {
  m_LifespanMin = std::min(range.x, range.y);
  m_LifespanMax = std::max(range.x, range.y);
  ResizePool(static_cast<int32_t>(std::trunc(m_LifespanMax * countFactor)));
  m_Lifetime = m_LifespanMax;
}

void ParticleCutsceneGroup::ResizePool(int32_t count) {
  // Even the same size starts over with every slot dead.
  m_Capacity = -1;
  SetCapacity(count);
}

// An unknown type leaves the group without a source, which is why the other methods test m_Source
// before using it.
void ParticleCutsceneGroup::SetSource(const std::string& typeName) {
  m_Source.reset();
  m_Source.reset(ParticleSource::Create(typeName, this));
}

ParticleCutsceneGroup* ParticleCutsceneGroup::Clone(ParticleSystem* system) {
  // The constructor has already made the same tracks, ready for CloneAll to fill. Fields driven by
  // keys, such as the emitter position, are not copied here; the copy gets them when a frame is
  // applied.
  auto* copy = new ParticleCutsceneGroup(system);
  copy->m_Name = m_Name;
  copy->ResizePool(m_Capacity);
  copy->m_LifespanMin = m_LifespanMin;
  copy->m_LifespanMax = m_LifespanMax;
  copy->m_UniformSize = m_UniformSize;
  copy->m_SquareSize = m_SquareSize;
  copy->m_Additive = m_Additive;
  copy->m_Rotating = m_Rotating;
  copy->m_Timeline.CloneAll(m_Timeline);
  // A copy keeps where its particles appear: a burst stays a burst.
  if (m_Source) copy->SetSource(m_Source->m_TypeName);
  return copy;
}

// Finds the emitter's path at a frame and its width across the direction of travel. The step to
// the next frame is turned by a quarter and scaled by the size: moving from (0, 0) to (0.1, 0)
// with size 0.05 gives left (0, -0.05) and right (0, 0.05). False means a track is missing, and
// the outputs are untouched.
bool ParticleCutsceneGroup::BandAt(int32_t frame, Vec2& centre, Vec2& left, Vec2& right) {
  TimelineVec2Key* pos = m_Timeline.FindVec2Track("Pos");
  TimelineVec2Key* size = m_Timeline.FindVec2Track("Size");
  if (pos == nullptr || size == nullptr) return false;
  const Vec2 p = pos->GetValue(frame);
  const Vec2 q = pos->GetValue(frame + 1);
  const Vec2 s = size->GetValue(frame);
  Vec2 n(-(q.y - p.y), q.x - p.x);
  n.Normalize();
  const Vec2 half(n.x * s.x * Aspect(), n.y * s.y);
  centre = p;
  left = p - half;
  right = p + half;
  return true;
}

bool ParticleCutsceneGroup::SourceHitTest(const Vec2& point) const {
  return m_Source != nullptr && m_Source->HitTest(point);
}

void ParticleCutsceneGroup::DebugDraw(const Vec2& position, float scale, uint32_t flags) {
  dd::Manager& dd = dd::Manager::Instance();
  if ((flags & 1u) != 0 && m_Source) m_Source->DebugDraw(position, scale);
  const Vec2 origin = GetOrigin();
  // The fan covers the range of angles EmitParticle draws from, and its radius grows with the
  // launch force.
  dd.AddFan2D((m_EmitterPosition + origin - position) * scale, scale * m_InitialForce, m_Direction - m_DirRandom,
              m_Direction + m_DirRandom, kRed, true, kFanFill);
  TimelineAbstractBase* pos = m_Timeline.FindTimeline("Pos");
  if (pos == nullptr) return;
  auto at = [&](const Vec2& point) { return (origin + point - position) * scale; };
  Vec2 previous, centre, left, right;
  // Each frame adds a bar across the path and a line back to the previous centre; frame 0 has no
  // previous one and gets only the bar.
  for (int32_t frame = 0; frame < kPathFrames; ++frame) {
    if (!BandAt(frame, centre, left, right)) return;
    if (frame > 0) dd.AddLine2D(at(previous), at(centre), kPathColour, false);
    dd.AddLine2D(at(left), at(right), kBandColour, false);
    previous = centre;
  }
}

bool ParticleCutsceneGroup::Load(const LuaPlus::LuaObject& entry) {
  m_Name = helper::GetTableString(entry, "Name", std::string());
  // The count comes from the file, so it is bounded before any slots are allocated for it.
  ResizePool(BoundParticleCount(helper::GetTableInt(entry, "MaxC", kDefaultPool), "Particle cutscene pool"));
  const Vec2 life = helper::GetTableVec2(entry, "Lifespan", Vec2(0.5f, 1.0f));
  m_LifespanMin = life.x;
  m_LifespanMax = life.y;
  m_UniformSize = helper::GetTableBool(entry, "UniformSize", false);
  m_SquareSize = helper::GetTableBool(entry, "SquareSize", false);
  m_Additive = helper::GetTableBool(entry, "IsAdditive", false);
  m_Rotating = helper::GetTableBool(entry, "Rotating", true);
  m_Timeline.Load(helper::GetTableObject(entry, "Timeline"));
  const LuaPlus::LuaObject source = helper::GetTableObject(entry, "Source");
  // Without a Source table the sphere made by the constructor stays.
  if (source.IsBound() && source.IsTable()) {
    SetSource(helper::GetTableString(source, "Type", std::string()));
    if (m_Source) m_Source->Load(source);
  }
  // The result is ignored on purpose: the picture is needed from the start, while Apply loads one
  // only on a key's own frame.
  m_Timeline.GetString("Texture", 0, m_Texture);
  m_Timeline.GetVec2("Size", 0, m_SourceSize);
  LoadTexture(m_Texture);
  return true;
}

bool ParticleCutsceneGroup::Save(script::WriteLua& writer) {
  writer.BeginTable(nullptr);
  writer.WriteString("Name", m_Name);
  writer.WriteInt("MaxC", m_Capacity);
  writer.WriteVec2("Lifespan", Vec2(m_LifespanMin, m_LifespanMax));
  writer.WriteInt("UniformSize", m_UniformSize ? 1 : 0);
  writer.WriteInt("SquareSize", m_SquareSize ? 1 : 0);
  writer.WriteInt("IsAdditive", m_Additive ? 1 : 0);
  writer.WriteInt("Rotating", m_Rotating ? 1 : 0);
  // Only tracks are written for these values, so one that was never keyed gets a key at frame 0 or
  // it would be lost. The key stays in the timeline after saving.
  if (m_Timeline.FindTimeline("Pos")->IsEmpty()) m_Timeline.SetVec2Key("Pos", 0, m_EmitterPosition);
  if (m_Timeline.FindTimeline("Size")->IsEmpty()) m_Timeline.SetVec2Key("Size", 0, m_SourceSize);
  if (m_Timeline.FindTimeline("Texture")->IsEmpty() && !m_Texture.empty()) {
    m_Timeline.SetStringKey("Texture", 0, m_Texture);
  }
  m_Timeline.Update();
  writer.BeginTable("Timeline");
  SaveTimelineInFileUnits(writer);
  writer.EndTable(true);
  if (m_Source) m_Source->Save(writer);
  writer.EndTable(true);
  return true;
}

// Swaps each 2-float key for its value in file units, writes the timeline, then restores the kept
// values so the running effect is unchanged.
void ParticleCutsceneGroup::SaveTimelineInFileUnits(script::WriteLua& writer) {
  // 2-float keys were converted from the file's units when they were read;
  // they go back through the same factor, so a load and save cycle keeps them.
  const Vec2 factor = m_System != nullptr ? m_System->GetKeyScale() : Vec2(1.0f, 1.0f);
  std::vector<std::pair<TimelineVec2Key*, std::vector<Vec2>>> kept;
  // A factor of 1 needs no conversion and a zero cannot be divided by; in both cases the keys are
  // written as they are.
  if (factor.x != 0.0f && factor.y != 0.0f && (factor.x != 1.0f || factor.y != 1.0f)) {
    for (uint32_t i = 0; i < m_Timeline.GetTrackCount(); ++i) {
      TimelineAbstractBase* base = m_Timeline.GetTrackAt(i);
      // The type decides, not the name, so Lifespan, PartSize and Gravity are converted just like
      // Pos and Size.
      if (base == nullptr || base->GetType() != eTimelineType::Vec2) continue;
      auto* track = static_cast<TimelineVec2Key*>(base);
      std::vector<Vec2> values;
      for (const auto& key : track->GetKeys()) {
        // The exact value is kept because dividing and multiplying back could shift it slightly
        // with every save. With a factor of 0.5, 0.25 in memory is written as 0.5.
        values.push_back(key.m_Value);
        track->SetKey(key.m_Frame, Vec2(key.m_Value.x / factor.x, key.m_Value.y / factor.y));
      }
      kept.emplace_back(track, std::move(values));
    }
  }
  m_Timeline.Save(writer);
  for (auto& [track, values] : kept) {
    // A copy of the list, so SetKey cannot disturb the loop. Values are matched to keys by index,
    // which relies on the conversion having kept the order of the keys.
    const auto keys = track->GetKeys();
    for (size_t k = 0; k < keys.size() && k < values.size(); ++k) track->SetKey(keys[k].m_Frame, values[k]);
  }
}

}  // namespace cutscene
