#pragma once
// The player aims a spell: the target follows the pointer, each press on an
// accepted tile is a pick, and once the spell has its picks it is cast (or
// sent as a projectile) and the brush is done.

#include <array>
#include <cstdint>
#include <string>

#include "engine/wx/wx_game_brush.h"

class KL3Spell;
class KL3Tile;
class KL3Walker;
class KL3Well;
struct KL3SpellInfo;
namespace wx {
class WXVisBase;
}

class KL3BrushSpell : public wx::WXGameBrush {
 public:
  static constexpr int32_t kKind = 0;

  struct Target {
    KL3Tile* m_Tile = nullptr;
    wx::WXVisBase* m_Walker = nullptr;
  };

  KL3BrushSpell(KL3Well* well, KL3Walker* caster, int32_t pointerId, const std::string& spellName);
  ~KL3BrushSpell() override;
  KL3BrushSpell(const KL3BrushSpell&) = delete;
  KL3BrushSpell& operator=(const KL3BrushSpell&) = delete;

  void Start(const math::Vec2& /*position*/) override {}
  void Move(const math::Vec2& /*position*/) override {}
  void Press(const math::Vec2& position) override;
  void End(const math::Vec2& /*position*/) override {}
  bool CancelOnReleaseOverUI() const override { return false; }
  int32_t GetKind() const override { return kKind; }
  void RenderOverlay(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  std::string GetCursorName() const override;

  // Finds the record and makes its spell; done, logged, when either is missing.
  void SetPower(const std::string& name);

  KL3Well* m_Board;
  KL3SpellInfo* m_Info = nullptr;
  // Owned until the cast hands it to the board's effect holder.
  KL3Spell* m_Spell = nullptr;
  KL3Walker* m_Caster;
  std::array<Target, 2> m_Targets{};
  int32_t m_TargetCount = 0;
  bool m_CastStarted = false;
  int32_t m_AimX = 0;
  int32_t m_AimY = 0;

 private:
  void CastSpell();
  // From the hero to the first pick's walker, or else to its cell's centre.
  void LaunchProjectile();
};
