#pragma once
// One group of a particle cutscene: a ring-revived particle pool whose
// emitter moves and changes by its timeline's tracks, one frame at a time at
// 30 frames a second. Where a particle appears is the business of its source,
// made by name (case ignored) through ParticleCutsceneFactory.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/cutscene_timeline.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/script/lua_object.h"
#include "engine/vfx/cyclic_fx.h"

namespace script {
class WriteLua;
}

namespace cutscene {

class ParticleCutsceneGroup;
class ParticleSystem;

class ParticleSource {
 public:
  using Factory = num::MetaFactory1<ParticleSource, ParticleCutsceneGroup*>;

  explicit ParticleSource(ParticleCutsceneGroup* group) : m_Group(group) {}
  virtual ~ParticleSource() = default;
  ParticleSource(const ParticleSource&) = delete;
  ParticleSource& operator=(const ParticleSource&) = delete;

  // Places a new particle (and may turn its velocity).
  virtual void Emit(vfx::CyclicFX::Particle& particle, const math::Vec2& emitter, const math::Vec2& size) = 0;
  virtual void DebugDraw(const math::Vec2& position, float scale) = 0;
  virtual void Save(script::WriteLua& writer);
  virtual bool Load(const LuaPlus::LuaObject&) { return true; }
  virtual bool HitTest(const math::Vec2& point) = 0;

  // Null (logged) for a name nobody registered.
  static ParticleSource* Create(const std::string& typeName, ParticleCutsceneGroup* group);
  // The registered kinds, for the particle editor's menu.
  static void ListSources(std::vector<const Factory::MetaData*>& out);

  std::string m_TypeName;
  ParticleCutsceneGroup* m_Group;
  bool m_Burst = false;
  bool m_Unit = false;
};

// An ellipse around the emitter, its x half-axis corrected by the screen's
// aspect; "unit" sources put particles on its rim, "burst" ones fling them
// outward.
class ParticleSourceSphere : public ParticleSource {
 public:
  using ParticleSource::ParticleSource;

  void Emit(vfx::CyclicFX::Particle& particle, const math::Vec2& emitter, const math::Vec2& size) override;
  void DebugDraw(const math::Vec2& position, float scale) override;
  bool HitTest(const math::Vec2& point) override;
};

class ParticleCutsceneFactory : public ParticleSource::Factory {
 public:
  // "sphere", "unit_sphere" and "burst_sphere" are known from the first use on.
  static ParticleCutsceneFactory& Instance();

 private:
  ParticleCutsceneFactory();
};

class ParticleCutsceneGroup : public vfx::CyclicFX {
 public:
  explicit ParticleCutsceneGroup(ParticleSystem* system);
  ~ParticleCutsceneGroup() override;

  // Names must stay inside the file system: absolute names and ".." are refused.
  virtual void LoadTexture(const std::string& name);
  void Update(float seconds) override;
  virtual void SetEmitterPosition(const math::Vec2& point);
  virtual void DebugDraw(const math::Vec2& position, float scale, uint32_t flags);
  virtual bool Save(script::WriteLua& writer);
  virtual bool Load(const LuaPlus::LuaObject& entry);

  void SetTexture(const std::string& name);
  void Apply(int32_t frame);
  void SetFrame(int32_t frame);
  void Advance(float seconds);
  void SetLifespan(float countFactor, const math::Vec2& range);
  void ResizePool(int32_t count);
  // The old source goes; an unknown name leaves none.
  void SetSource(const std::string& typeName);
  ParticleCutsceneGroup* Clone(ParticleSystem* system);
  // The emitter's band across its path at a frame: false without "Pos" and "Size" tracks.
  bool BandAt(int32_t frame, math::Vec2& centre, math::Vec2& left, math::Vec2& right);
  bool SourceHitTest(const math::Vec2& point) const;
  void SetUniformSize(bool uniform) { m_UniformSize = uniform; }
  void SetSquareSize(bool square) { m_SquareSize = square; }
  math::Vec2 GetEmitterWorldPosition() const;
  // The system's origin (the screen's centre without a system).
  math::Vec2 GetOrigin() const;

  CutsceneTimeline& GetTimeline() { return m_Timeline; }
  ParticleSource* GetSource() const { return m_Source.get(); }
  const std::string& GetTexture() const { return m_Texture; }
  int32_t GetCurrentFrame() const { return m_CurrentFrame; }
  // The frame count of its timeline (the last key frame).
  int32_t GetFrameCount() const { return m_Timeline.GetLastFrame(); }

  std::string m_Name;
  ParticleSystem* m_System;
  math::Vec2 m_EmitterPosition{0.0f, 0.0f};
  bool m_UniformSize = false;
  bool m_SquareSize = false;
  bool m_Rotating = true;
  float m_Direction = 0.0f;  // degrees; 0 points up
  float m_DirRandom = 20.0f;
  float m_InitialForce = 0.2f;
  float m_RotationSpeed[2] = {0.0f, 100.0f};
  float m_LifespanMin = 0.5f;
  float m_LifespanMax = 1.0f;
  math::Vec2 m_SourceSize{0.2f, 0.2f};
  float m_PartSizeStart = 1.0f;
  float m_PartSizeEnd = 1.0f;
  math::Vec2 m_GravityVector{0.0f, 0.0f};  // per second squared

 private:
  static void EmitCallback(Particle* particle, CyclicFX* effect, uintptr_t userData);
  void EmitParticle(Particle& particle);
  void SaveTimelineInFileUnits(script::WriteLua& writer);

  std::string m_Texture;
  std::unique_ptr<ParticleSource> m_Source;
  CutsceneTimeline m_Timeline;
  float m_FrameTimeLeft = 0.0f;
  int32_t m_CurrentFrame = 0;
};

}  // namespace cutscene
