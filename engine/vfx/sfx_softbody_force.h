#pragma once
// What pushes a soft body beyond gravity and its springs: gusts of wind along
// +x and a travelling wave that lifts the free masses and takes its lift back.
// Also the cache of pre-rolled poses, so that a second body from one file
// starts where the first one's pre-roll ended instead of simulating again.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/num/param_set.h"
#include "engine/script/lua_object.h"
#include "engine/vfx/sfx_softbody.h"

namespace script {
class WriteLua;
}

namespace vfx {

class SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForce(SFXSoftbody* owner) : m_Owner(owner) {}
  virtual ~SFXSoftbodyForce() = default;
  SFXSoftbodyForce(const SFXSoftbodyForce&) = delete;
  SFXSoftbodyForce& operator=(const SFXSoftbodyForce&) = delete;

  virtual void Reset() = 0;
  virtual void Update(float /*dt*/) {}
  virtual void ApplyToSprings(float /*dt*/, SFXSoftbody::SpringList& /*springs*/) {}
  virtual void Apply(float dt, SFXSoftbody::MassList& masses) = 0;
  virtual void Load(const LuaPlus::LuaObject& table) = 0;
  // The keys of one force table, inside a table the caller opened.
  virtual void Save(script::WriteLua& writer) const = 0;
  virtual void LoadState(const num::ParamSet& /*set*/) {}
  virtual void SaveState(num::ParamSet& /*set*/) const {}

  // "wind" or "wave" in any case; null for anything else.
  static SFXSoftbodyForce* Create(const std::string& type, SFXSoftbody* owner);

  SFXSoftbody* m_Owner;
};

class SFXSoftbodyForceWind : public SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForceWind(SFXSoftbody* owner) : SFXSoftbodyForce(owner) {}

  // A gust starts.
  void Reset() override;
  // A gust gives way to a pause and a pause to the next gust.
  void Update(float dt) override;
  void Apply(float dt, SFXSoftbody::MassList& masses) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) const override;
  void LoadState(const num::ParamSet& set) override;
  void SaveState(num::ParamSet& set) const override;

  // The gust's strength at its current progress, before the body's ramp.
  float Envelope() const;

  math::Vec2 m_DurationRange{0.0f, 0.0f};
  math::Vec2 m_DelayRange{0.0f, 0.0f};
  math::Vec2 m_AccelerationRange{0.0f, 0.0f};
  math::Counter m_Timer{0.0f};
  float m_Strength = 0.0f;
  float m_Smoothening = -1.0f;  // fraction of the gust spent rising and again falling; at most 0.5
  bool m_Blowing = false;
};

class SFXSoftbodyForceWave : public SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForceWave(SFXSoftbody* owner) : SFXSoftbodyForce(owner) {}

  void Reset() override;
  void Apply(float dt, SFXSoftbody::MassList& masses) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(script::WriteLua& writer) const override;

  float m_Phase = 0.0f;
  float m_Amplitude = 0.1f;
  float m_HorzScale = 0.1f;
  float m_TimeScale = 1.0f;
  // The lift each mass has had so far, so the next step can take it back.
  std::vector<float> m_Offsets;
};

class SFXSoftbodyCache {
 public:
  struct MassState {
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    math::Vec2 m_Home;
    math::Vec2 m_Position;
    math::Vec2 m_Velocity;
  };
  // One set of states for bodies in their own coordinates, one for bodies in
  // world coordinates: the two place their masses differently.
  struct SbdCacheInfo {
    std::string m_Name;
    std::array<std::vector<MassState>, 2> m_Masses;
    std::array<std::vector<std::unique_ptr<num::ParamSet>>, 2> m_Forces;
  };

  static SFXSoftbodyCache& Instance();

  // Puts the body into the stored pose; false without one for its mode.
  bool Lookup(const std::string& fileName, SFXSoftbody& body) const;
  // The first pose stored for a file and mode stays.
  void Store(const std::string& fileName, const SFXSoftbody& body);
  void Clear() { m_Entries.Clear(); }
  const SbdCacheInfo* Find(const std::string& fileName) const { return m_Entries.Find(fileName); }

 private:
  SFXSoftbodyCache() = default;

  num::NamedSet<SbdCacheInfo*> m_Entries;
};

}  // namespace vfx
