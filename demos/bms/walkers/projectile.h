#pragma once
// A power in flight: from the caster's wand to a walker or a point, on a
// straight or arched path, with a launch video, sounds and a trail; on
// arrival the power's spell is cast at the arrival cell.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/wx/wx_vis_base.h"

class KL3Walker;
struct KL3ProjectileInfo;
struct KL3SpellInfo;

class KL3VisProjectile : public wx::WXVisBase {
 public:
  static constexpr const char* kKindName = "projectile";
  static constexpr int32_t kMaxTrailPerTick = 21;
  // Casts the power's spell for the caster at the cell; false when nothing was cast.
  using CastFunc = bool (*)(const KL3SpellInfo& power, KL3Walker* caster, int32_t x, int32_t y);

  KL3VisProjectile(wx::WXWell* well, KL3Walker* source, const KL3SpellInfo* power);

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  // Looks the projectile record up; without one the projectile finishes at its first tick.
  void SetData(const std::string& data) override;
  void PlayWalkAnimation() override;
  math::Vec2 GetWorldPosition() const override;
  // In flight it stands on no cell (its own stays at the default), so it never
  // hides a walker from a look-up of who stands there.
  bool OccupiesCell(int32_t /*x*/, int32_t /*y*/) const override { return false; }

  // Both only with a record.
  virtual void SetTarget(KL3Walker* source, KL3Walker* target);
  virtual void SetPath(const math::Vec2& from, const math::Vec2& to);

  // Where the flight is at progress t (0..1): the straight line lifted by the arc.
  math::Vec2 GetPositionAt(float t) const;
  // What arrival calls; tests put their own in (null casts nothing).
  static void SetCastFunc(CastFunc cast);
  static CastFunc GetCastFunc();

  float m_TrailTime = 0.0f;
  KL3Walker* m_Source;
  KL3Walker* m_Caster = nullptr;
  KL3Walker* m_TargetObject = nullptr;
  const KL3SpellInfo* m_Power;
  const KL3ProjectileInfo* m_Info = nullptr;
  math::Vec2 m_From{0.0f, 0.0f};
  math::Vec2 m_To{0.0f, 0.0f};
  math::Counter m_Flight{3.0f};
  ui::UISprite m_Sprite;
  float m_StartDelay = 0.0f;
  bool m_StartSoundDone = false;

 private:
  // The walker while the board still holds it, else null: a walker the board
  // has let go of may be gone.
  KL3Walker* Held(KL3Walker* walker) const;
  void Arrive();
};
