#pragma once
// Drops (of water, sand, sparks) that fall again and again along a straight
// path from an origin to a target and splash there: each drop is an animated
// sprite that speeds up along the path, may leave a particle trail, and on
// arrival turns into an animated splash sprite and a burst of its own copy
// of the splash particle system. Drop records are pooled and reused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfx/effect_man.h"

namespace script {
class WriteLua;
}
namespace part2d {
class Part2D;
}

namespace vfx {

class VFXDrops : public SFXSet {
 public:
  static constexpr int32_t kInitialPool = 10;
  // A tiny frequency or a long tick must not grow the pool without end: at
  // this many records the rest of the clock is dropped.
  static constexpr int32_t kMaxPool = 1000;

  struct Drop {
    math::Vec2 position;
    math::Vec2 start;   // from + offset
    math::Vec2 target;  // to + offset
    math::Vec2 direction;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float animTime = 0.0f;
    std::unique_ptr<part2d::Part2D> splashSystem;
    math::Counter splashTimer{0.0f};
    bool splashing = false;
    bool active = false;
  };

  explicit VFXDrops(EffectMan* owner);
  ~VFXDrops() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  void DebugDraw(const math::Vec2& origin);

  void Load(const LuaPlus::LuaObject& table);
  void Save(script::WriteLua& writer) const;
  void SetAssets(const std::string& dropSprite, const std::string& splashSprite, const std::string& dropPart,
                 const std::string& splashPart);
  // Acceleration and frequency change only when above 0.
  void SetPath(const math::Vec2& from, const math::Vec2& to, float acceleration, float frequency);
  // The index of the record activated or appended.
  int32_t AddDrop(bool active);
  void ReservePool(int32_t n);
  void Reset();
  void CopyFrom(const VFXDrops& other);
  void GetBounds(math::Vec2* min, math::Vec2* max) const;

  const std::vector<Drop>& GetDrops() const { return m_Drops; }
  int32_t GetActiveCount() const { return m_ActiveCount; }
  float GetClock() const { return m_Clock; }
  float GetDelay() const { return m_Delay; }
  const part2d::Part2D* GetDropSystem() const { return m_DropSystem.get(); }
  const part2d::Part2D* GetSplashTemplate() const { return m_SplashTemplate.get(); }

  math::Vec2 m_From{0.0f, 0.0f};
  math::Vec2 m_To{0.0f, 0.0f};
  math::Vec2 m_Direction{0.0f, 0.0f};
  math::Vec2 m_WiggleZone{0.0f, 0.0f};
  float m_Acceleration = 0.0f;
  float m_Frequency = 0.0f;  // seconds between two drops; none while 0 or less
  float m_RandomDelay = 0.0f;
  ui::UISprite m_DropSprite;
  ui::UISprite m_SplashSprite;
  std::string m_DropPart;
  std::string m_SplashPart;
  std::string m_Name;
  math::Vec2 m_DropBaseSize{0.0f, 0.0f};
  math::Vec2 m_SplashBaseSize{0.0f, 0.0f};

 private:
  void Spawn();
  void TickDrop(Drop& drop, float dt);

  std::unique_ptr<part2d::Part2D> m_DropSystem;
  std::unique_ptr<part2d::Part2D> m_SplashTemplate;
  std::vector<Drop> m_Drops;
  int32_t m_ActiveCount = 0;
  float m_Clock = 0.0f;
  float m_Delay = 0.0f;
};

}  // namespace vfx
