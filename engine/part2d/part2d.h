#pragma once
// A 2-D particle system: named groups of preallocated particles with forces,
// colour ramps and death actions, loaded from and saved to a Lua particle
// file. The owner sets origin, mirror, tint and scale, then emits, updates and
// draws it every frame. Positions, sizes and speeds are in screen units.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"

namespace script {
class WriteLua;
}

namespace part2d {

class P2DForce;
class Part2D;
class PartDie;
using AspectHook = bool (*)(math::Vec2* value, bool point, void* user);

struct Particle {
  math::Vec2 position;
  math::Vec2 direction;
  float speed = 0.0f;
  math::Vec2 startSize;
  math::Vec2 sizeChange;
  bool alive = false;
  bool dying = false;
  math::Counter life{0.0f};
  float animTime = 0.0f;
};

using ParticleCallback = void (*)(Particle* particle, uintptr_t user);

class Part2DGroup {
 public:
  static constexpr int32_t kMaxCircles = 10;
  // Capacities outside this range come from a damaged file, not an author.
  static constexpr int32_t kMinCapacity = 1;
  static constexpr int32_t kMaxCapacity = 10000;
  static constexpr uint32_t kBatchVertices = 20000;

  struct Circle {
    math::Vec2 centre;
    float radius = 0.0f;
    float radiusSq = 0.0f;
  };

  explicit Part2DGroup(Part2D* owner);
  ~Part2DGroup();
  Part2DGroup(const Part2DGroup&) = delete;
  Part2DGroup& operator=(const Part2DGroup&) = delete;

  void SetCapacity(int32_t count);
  Particle* Spawn(const math::Vec2& position);
  Particle* SpawnWithVelocity(const math::Vec2& position, const math::Vec2& velocity);
  math::Vec2 RandomVelocity();
  bool Emit(float dt, const math::Vec2& position, const math::Vec2& displacement, bool emitAll);
  bool Update(float dt);
  bool Render(const math::Vec2& camera, float zoom, float scale);
  void BuildColourRamp();
  // Kills every particle without death actions or callbacks.
  void Reset();

  void SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax, const math::Vec2& toMin,
                const math::Vec2& toMax);
  void SetSpeeds(const math::Vec2& min, const math::Vec2& max, float minSpeedMag);
  const std::string& ImageName() const { return m_Image; }
  void Setup(int32_t capacity, const std::string& imageName);
  void SetImage(const std::string& name);

  P2DForce* CreateForce(const std::string& typeName);
  P2DForce* LoadForce(const LuaPlus::LuaObject& table);
  void RemoveForce(P2DForce* force);
  void CopyFrom(const Part2DGroup& other);

  // Reads one group table; the hook corrects values authored at another size.
  void Read(const LuaPlus::LuaObject& table, AspectHook hook, void* user);
  void Write(script::WriteLua& writer) const;

  bool HasPicture() const;
  // The birth area and the forces, as drawn while RenderDebug is on; editors draw it always.
  void DrawDebug(const math::Vec2& camera, float zoom) const;
  const Particle* GetParticles() const { return m_Particles.data(); }
  Particle* GetParticles() { return m_Particles.data(); }

  ParticleCallback m_OnDeath = nullptr;
  uintptr_t m_DeathUser = 0;
  ParticleCallback m_OnSpawn = nullptr;
  uintptr_t m_SpawnUser = 0;
  Part2D* m_Owner;
  int32_t m_MaxC = 0;
  int32_t m_Live = 0;
  int32_t m_Cursor = 0;
  math::Vec2 m_FuzzyBirth;
  math::Vec2 m_SizeFromMin;
  math::Vec2 m_SizeFromMax;
  math::Vec2 m_SizeToMin{0.1f, 0.01f};
  math::Vec2 m_SizeToMax{0.1f, 0.01f};
  math::Vec2 m_MinSpeed;
  math::Vec2 m_MaxSpeed{0.1f, 0.01f};
  float m_MinSpeedMag = -1.0f;
  float m_LifeMin = 0.4f;
  float m_LifeMax = 1.0f;
  math::Vec2 m_Offset;
  bool m_Additive = false;
  bool m_LockRect = true;
  bool m_LockSize = false;
  bool m_RenderDebug = false;
  bool m_IsSecondary = false;
  bool m_FuzzyLife = false;
  int32_t m_TriggerIndex = -1;
  std::vector<P2DForce*> m_Forces;
  std::string m_Image;
  ui::UISprite m_Sprite;
  float m_StretchSpeed = 0.0f;
  uint32_t m_Ramp[256];
  std::vector<math::Vec4> m_ColorKeys;
  float m_GenRate = 1.0f / 60.0f;
  float m_Clock = 0.0f;
  int32_t m_CircleCount = 0;
  Circle m_Circles[kMaxCircles];
  PartDie* m_Death = nullptr;
  std::string m_Name;

 private:
  Particle* FreeSlot();

  std::vector<Particle> m_Particles;
};

class Part2D {
 public:
  // Six or more groups draw this warning.
  static constexpr size_t kManyGroups = 6;

  Part2D();
  ~Part2D();
  Part2D(const Part2D&) = delete;
  Part2D& operator=(const Part2D&) = delete;

  bool Load(const std::string& file);
  // The "System" and "Part2D" tables of a state that ran a particle file.
  void Read(LuaPlus::LuaState* state);
  bool Save(const std::string& file);
  void Write(script::WriteLua& writer) const;

  Part2DGroup* CreateGroup();
  void RemoveGroup(Part2DGroup* group);
  Part2DGroup* GetGroup(int32_t index) const;
  int32_t GroupCount() const { return static_cast<int32_t>(m_Groups.size()); }

  bool Emit(float dt, const math::Vec2& position, const math::Vec2& displacement, bool emitAll);
  void SpawnAll(const math::Vec2& position);
  Particle* SpawnFirst(const math::Vec2& position);
  bool Update(float dt);
  void Render(const math::Vec2& camera, float zoom);
  void Reset();
  void SetTint(const math::Vec4& tint);
  bool HasLiveParticles() const;

  // A copy of the template's name and groups into target (a new system
  // without one); everything else keeps its construction values.
  static Part2D* CopyInto(const Part2D& source, Part2D* target);

  std::string m_Name;
  std::vector<Part2DGroup*> m_Groups;
  math::Vec2 m_Origin;
  math::Vec4 m_Tint{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_Mirror = false;
  float m_Scale = 1.0f;
  int32_t m_SrcWidth;
  int32_t m_SrcHeight;
  // The source size Write gives: the render size once read values were refitted to it.
  int32_t m_SavedWidth;
  int32_t m_SavedHeight;

 private:
  void DeleteGroups();
};

// A timer that spawns into a system, set up by its users.
class Part2DEmitter {
 public:
  virtual ~Part2DEmitter() = default;
  virtual void Tick(float dt);

  float m_Accumulated = 0.0f;
  float m_Interval = -1.0f;  // negative: never fires
  math::Vec2 m_BoxMin;
  math::Vec2 m_BoxMax;
  int32_t m_FillMode = 0;  // 1: top every group up to its capacity
  Part2D* m_System = nullptr;
};

}  // namespace part2d
