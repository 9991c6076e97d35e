#pragma once
// A power a walker casts on the board: aimed at a cell, cast, and after its
// delay applied to every tile and walker of its area. Six kinds, made by
// name; a cast spell belongs to the board's effect holder until it finishes.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/running_spell.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/hash.h"
#include "engine/num/meta_factory.h"
#include "engine/ui/ui_sprite.h"

class KL3Block;
class KL3Tile;
class KL3Walker;
class KL3Well;
struct KL3SpellInfo;
namespace wx {
class WXVisBase;
}

struct eSpellState {
  enum Val : int32_t { Aiming = 0, Cast = 1, Triggered = 2, Finished = 3 };
};

class KL3Spell : public KL3RunningSpell {
 public:
  explicit KL3Spell(KL3Walker* caster);
  KL3Spell(const KL3Spell&) = delete;
  KL3Spell& operator=(const KL3Spell&) = delete;
  ~KL3Spell() override = default;

  // Null, logged, for a kind that is not registered.
  static KL3Spell* CreateFromName(const std::string& name, KL3Walker* caster);
  // Makes the record's spell for the caster, aims it at the cell, casts it and
  // hands it to the caster board's effect holder; what arrives by projectile
  // comes this way. False (nothing kept) when it could not be made or cast.
  static bool CastAtCell(const KL3SpellInfo& record, KL3Walker* caster, int32_t x, int32_t y);

  // False without a record of that name; otherwise whether a trigger sprite was set.
  virtual bool LoadInfo(const std::string& name);
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  virtual void CollectTargets(std::vector<KL3Tile*>& tiles);
  virtual void CollectTargetWalkers(std::vector<wx::WXVisBase*>& walkers);
  // Only while aiming.
  virtual void SetTarget(int32_t x, int32_t y);
  virtual void PickTarget(int32_t /*x*/, int32_t /*y*/) {}
  virtual void ApplyToWalker(wx::WXVisBase* /*walker*/) {}
  virtual void ApplyToTile(KL3Tile* /*tile*/) {}
  // Whether the spell was cast: only while aiming, with a record and something to hit.
  virtual bool Cast();
  // Whether the spell may be aimed at the tile.
  virtual bool CanAffectTile(KL3Tile* tile);
  virtual int32_t GetTargetCount() const { return 1; }
  virtual bool AcceptsWalker(wx::WXVisBase* /*walker*/) { return true; }
  virtual bool AcceptsTile(KL3Tile* tile) { return tile != nullptr; }
  // The area's tiles in area order; cells outside the grid are skipped.
  virtual void BuildArea(std::vector<KL3Tile*>& tiles);

  void HideRangeShadows();
  bool HasTargets();
  int32_t GetState() const { return m_State; }
  bool IsFinished() const override { return m_State == eSpellState::Finished; }
  // The board's tile at a cell, null outside the grid or without a board.
  KL3Tile* TileAt(int32_t x, int32_t y) const;

  int32_t m_TargetX = 0;
  int32_t m_TargetY = 0;
  num::HashedName m_Name;
  KL3SpellInfo* m_Info = nullptr;
  KL3Well* m_Board = nullptr;
  KL3Walker* m_Caster = nullptr;
  ui::UISprite m_OverlaySprite;
  ui::UISprite m_TriggerSprite;
  int32_t m_State = eSpellState::Aiming;
  math::Counter m_CastTimer{0.0f};
  float m_AimTime = 0.0f;

 protected:
  void Trigger();
  // Within the record's Range of the caster per axis; always when Range is not above 0.
  bool WithinRange(int32_t x, int32_t y) const;
  // The board's block on the cell, null for none.
  KL3Block* BlockAt(int32_t x, int32_t y) const;
  // A caster that is not of the same kind.
  bool IsFoe(wx::WXVisBase* walker) const;
  // The top cover goes; without one a destroyable block dies with a layer of
  // its tile, and a tile without such a block loses a layer when bareLayer is set.
  void Strike(KL3Tile* tile, bool bareLayer);
};

// The kinds, by their names in the data; case is ignored.
class KL3SpellFactory : public num::MetaFactory1<KL3Spell, KL3Walker*> {
 public:
  static KL3SpellFactory& Instance();

 private:
  KL3SpellFactory();
};

class KL3SpellClearTile : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  bool AcceptsTile(KL3Tile* tile) override;
  bool AcceptsWalker(wx::WXVisBase* walker) override { return IsFoe(walker); }
  void ApplyToTile(KL3Tile* tile) override;
  void ApplyToWalker(wx::WXVisBase* walker) override;
};

class KL3SpellFortifyTile : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  bool AcceptsTile(KL3Tile* tile) override;
  bool AcceptsWalker(wx::WXVisBase* /*walker*/) override { return false; }
  void ApplyToTile(KL3Tile* tile) override;
};

class KL3SpellDamage : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  bool AcceptsWalker(wx::WXVisBase* walker) override { return IsFoe(walker); }
  void ApplyToTile(KL3Tile* tile) override;
  void ApplyToWalker(wx::WXVisBase* walker) override;
};

class KL3SpellTeleport : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  bool AcceptsTile(KL3Tile* tile) override;
  bool AcceptsWalker(wx::WXVisBase* /*walker*/) override { return false; }
  void ApplyToTile(KL3Tile* tile) override;
};

class KL3SpellSwapBlocks : public KL3Spell {
 public:
  explicit KL3SpellSwapBlocks(KL3Walker* caster);
  bool AcceptsTile(KL3Tile* tile) override;
  bool AcceptsWalker(wx::WXVisBase* /*walker*/) override { return false; }
  void ApplyToTile(KL3Tile* tile) override;
  void SetTarget(int32_t x, int32_t y) override;
  void PickTarget(int32_t x, int32_t y) override;
  bool CanAffectTile(KL3Tile* tile) override;
  int32_t GetTargetCount() const override { return 2; }
  void Render(const math::Vec2& camera, float zoom) override;

  KL3Block* m_FirstBlock = nullptr;
  KL3Block* m_SecondBlock = nullptr;
  KL3Block* m_HoveredBlock = nullptr;
  ui::UISprite m_CycloneSprite;

 private:
  // A picked block still standing on the board where it was picked.
  bool IsOnBoard(const KL3Block* block) const;
};

class KL3SpellSummon : public KL3Spell {
 public:
  using KL3Spell::KL3Spell;
  bool AcceptsTile(KL3Tile* tile) override;
  bool AcceptsWalker(wx::WXVisBase* /*walker*/) override { return false; }
  void ApplyToTile(KL3Tile* tile) override;
};
