#pragma once
// The game's board piece and the base of every block kind of the game. Over
// the framework block it adds the landing hop, a fall that speeds up while it
// travels and slides past what blocks it, a light in the board's light scene,
// the swap and special-token bookkeeping the move resolution reads, and a
// clock that lets the board tell a block about a clear at most once a tick.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_block.h"

class KL3MatchSet;
class KL3Tile;
class KL3Well;

class KL3Block : public wx::WXBlock {
 public:
  static constexpr float kBounceTime = 0.15f;
  // The hop's height in the units of the framework's drawing offsets.
  static constexpr float kBounceHeight = 5.0f / 600.0f;
  static constexpr const char* kPortalLightImage = "effects/light_falloff0.png";

  KL3Block(wx::WXWell* well, wx::WXBlockInfo* info);
  ~KL3Block() override;

  // ---- framework operations the game's block changes ----
  // Answers whether the block is still moving.
  bool Tick(float dt) override;
  // Straight down when the row below is free, else a slide to the right, then to the left.
  void Fall() override;
  bool CanMove() const override { return !m_Locked && CanSelect(); }
  void OnCreated() override;
  void OnRemoved() override {}
  void Release() override;
  void OnTurnStep() override {}
  void Update() override { RestartTimer(); }
  void OnAnimationEnd() override {}
  void Select() override { SetState(wx::eBlockState::Selected); }
  void ResetToIdle() override { SetState(wx::eBlockState::Idle); }
  float GetMoveSpeed() const override { return m_FallSpeed; }

  // ---- the game's own operations, which every kind may change ----
  virtual void RandomizeAnimationPhase();
  // A debug mark over the block's cell.
  virtual void RenderHighlight(const math::Vec2& offset, float zoom);
  // Before the blocks are drawn, for every block in view.
  virtual void RenderUnder(const math::Vec2& /*offset*/, float /*zoom*/) {}
  // A block in one of the four cells next to it was cleared.
  virtual void OnNeighbourCleared() {}
  // A block of a clear set died.
  virtual void OnBlockKilled(KL3Block* /*block*/) {}
  virtual bool IsNotFiller() const { return !m_IsFiller; }
  virtual void OnSpecialActivate(KL3Block* /*partner*/) {}
  virtual void OnSpecialTrigger(KL3MatchSet& /*clearSet*/) {}
  virtual bool IsClearHorLine() const { return false; }
  virtual bool IsClearVertLine() const { return false; }
  virtual bool IsColorBomb() const { return false; }
  virtual bool IsWildcard() const { return false; }
  virtual bool IsBottleneck() const { return false; }
  virtual bool IsCageKey() const { return false; }
  virtual bool IsCage() const { return false; }
  // The key a cage asks for, or the key a key block is; 0 for none.
  virtual int32_t GetCageKeyID() const { return 0; }
  // A cage's opening: 0 closed, 1 opening, 2 open.
  virtual int32_t GetCageOpenState() const { return 0; }
  virtual void OnTurnEnd() {}
  // Takes the light out of its scene.
  virtual void ReleaseLight();
  // Null when the scene stops; only the kinds with lights make one.
  virtual void AttachLight(vfx::LightingScene* /*scene*/) {}
  virtual bool CoversCell(int32_t x, int32_t y) const;
  // A ring where the block was, then Kill.
  virtual void RemoveAndKill();
  virtual bool CanSelect() const;
  virtual void RestartTimer() { m_UpdateTimer.m_Remaining = m_UpdateTimer.m_Duration; }
  virtual bool IsRock() const { return false; }
  virtual bool IsLight() const { return false; }
  // A lantern lights or goes dark; nothing for the other kinds.
  virtual void SetLit(bool /*on*/) {}
  virtual bool IsCannon() const { return false; }
  virtual bool CanWalk() const { return m_Info->m_CanWalk; }
  virtual void OnBlocksCleared(KL3MatchSet& /*clearSet*/) {}

  // OnBlocksCleared at most once for each value of the block's clock.
  void NotifyBlocksCleared(KL3MatchSet& clearSet);
  // The light of the cages and their keys, in the colour of the portal constants.
  void AttachPortalLight(vfx::LightingScene* scene);
  // The middle of the block on screen, where its light sits.
  math::Vec2 GetLightCentre() const;
  // Where the board shows the block's target cell.
  void GetTargetPixelPosition(math::Vec2& out) const;
  // Whether the block could fall now: not static and not held by web, ooze or ice.
  bool MayFall() const;

  // The game board the block is on; null on a board of another kind.
  KL3Well* GetBoard() const { return m_Board; }
  // The floor tile at a cell of the block's board; null without one.
  const KL3Tile* TileAt(int32_t x, int32_t y) const;

  // The block factory's creator of a kind.
  template <typename Kind>
  static wx::WXBlock* MakeKind(wx::WXWell* well, wx::WXBlockInfo* info) {
    return new Kind(well, info);
  }
  // An opaque ARGB word for the colours 0 to 4 from the colour constants; -1 for any other.
  static int32_t ColorToArgb(uint32_t colour);
  // Alpha in the top byte over the low 24 bits of rgb.
  static uint32_t PackAlpha(uint32_t rgb, uint32_t alpha) { return (alpha << 24) | (rgb & 0x00FFFFFFu); }

  vfx::LightingScene::Light* m_Light = nullptr;  // owned by its scene
  math::Counter m_BounceTimer{kBounceTime};
  float m_FallSpeed = 0.0f;
  float m_LastNotifyClock = 0.0f;
  float m_Clock = 0.0f;
  bool m_StencilFlag = false;
  bool m_IsSwapSource = false;
  bool m_IsSwapTarget = false;
  bool m_ClearedBySpecial = false;
  bool m_Locked = false;
  int32_t m_PatternClaim = -1;
  KL3Block* m_SpecialPartner = nullptr;

 private:
  bool TrySlide(int32_t column, int32_t row);
  // Whether something in the column above is about to drop into (column, row).
  bool SomethingFallsInto(int32_t column, int32_t row) const;

  KL3Well* m_Board;
};
