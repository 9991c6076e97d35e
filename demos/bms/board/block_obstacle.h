#pragma once
// The blocks that stand in the hero's way or hold what a level asks for: the
// bottleneck that opens after enough sparks of its colour, the cage that opens
// for the hero with the right key, the key itself, the treasure, and the rocks
// that break after a number of hits and hurt walkers they land on. All but the
// bottleneck are colourless, so they never match.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/block.h"

namespace wx {
class WXFXHolder;
}

class KL3BlockObstacle {
 public:
  // Registers the kinds of this family with the block factory.
  static void RegisterKinds();
};

class KL3BlockBottleneck : public KL3Block {
 public:
  KL3BlockBottleneck(wx::WXWell* well, wx::WXBlockInfo* info);

  bool Tick(float dt) override;
  void SetColor(uint32_t color) override;
  void SetState(uint32_t /*state*/) override {}
  void Fall() override {}
  void Kill() override {}
  bool CanMove() const override { return false; }
  void Select() override {}
  void ResetToIdle() override {}
  void RenderUnder(const math::Vec2& offset, float zoom) override;
  void OnBlockKilled(KL3Block* block) override;
  bool IsBottleneck() const override { return true; }

  // Whether the block's target cell lies within the counting range on both axes.
  bool IsNear(const KL3Block* block) const;
  // A spark of its colour arrived.
  void CountOne();

  int32_t m_Target;
  int32_t m_Count = 0;
  float m_ShownFill = 0.0f;
  float m_Fill = 0.0f;
  float m_HoverAlpha = 0.0f;

 private:
  bool PointerOnMe() const;
};

class KL3BlockCage : public KL3Block {
 public:
  struct eOpenState {
    enum Val : int32_t { Closed = 0, Opening = 1, Opened = 2 };
  };

  KL3BlockCage(wx::WXWell* well, wx::WXBlockInfo* info);

  void UpdateVisual() override;
  bool Tick(float dt) override;
  void OnAnimationEnd() override;
  bool IsCage() const override { return true; }
  int32_t GetCageKeyID() const override { return m_RequiredKeyId; }
  void AttachLight(vfx::LightingScene* scene) override { AttachPortalLight(scene); }
  // The top row does not count: the hero stands in front of the cage.
  bool CoversCell(int32_t x, int32_t y) const override;

  int32_t m_RequiredKeyId;
  int32_t m_OpenState = eOpenState::Closed;
  bool m_OpenReported = false;
  bool m_WrongKeyShown = false;
  bool m_StarHintShown = false;
  bool m_BossHintShown = false;

 private:
  void CheckVisit();
  void PlayOpeningEffects();
  // False for a still picture: its end would never come.
  bool OpeningCanEnd() const;
};

class KL3BlockCageKey : public KL3Block {
 public:
  KL3BlockCageKey(wx::WXWell* well, wx::WXBlockInfo* info);

  bool Tick(float dt) override;
  bool IsCageKey() const override { return true; }
  int32_t GetCageKeyID() const override { return m_KeyId; }
  void AttachLight(vfx::LightingScene* scene) override;

  int32_t m_KeyId;
};

// The rocks' shared rule: health in thirds, a hit per clear, a death check.
class KL3RockBase : public KL3Block {
 public:
  KL3RockBase(wx::WXWell* well, wx::WXBlockInfo* info, int32_t hitPoints);

  void UpdateVisual() override;
  void RenderBack(const math::Vec2& camera, float zoom) override;
  bool Tick(float dt) override;
  void SetColor(uint32_t /*color*/) override {}
  void SetState(uint32_t /*state*/) override {}
  void Fall() override { KL3Block::Fall(); }
  void Kill() override;
  void OnCreated() override;
  void OnLanded() override;
  void Select() override {}
  void ResetToIdle() override;
  bool IsRock() const override { return true; }
  void OnBlocksCleared(KL3MatchSet& clearSet) override;

  void Hit();
  void CheckDeath();

  int32_t m_HitsLeft;
  float m_LastHitClock = 0.0f;

 protected:
  // The animation of the health third; the rock kinds name their own.
  virtual const char* HealthAnimation(int32_t third) const = 0;
  virtual bool AffectedByNeighbours() const = 0;
  virtual void Die() = 0;
  // The dust that follows the rock, one per cell of a big rock.
  std::vector<wx::WXFXHolder*> m_DustEffects;

 private:
  void UpdateTilesAndWalkers(bool withDamage);
  void FollowWithDust();
  int32_t m_HitPoints;
};

class KL3Rock : public KL3RockBase {
 public:
  KL3Rock(wx::WXWell* well, wx::WXBlockInfo* info);

  virtual const char* GetHighAnim() const { return "token_rock"; }
  virtual const char* GetMiddleAnim() const { return "token_rock2"; }
  virtual const char* GetLowAnim() const { return "token_rock3"; }
  virtual const char* GetFallFx() const { return "fx_rockfall"; }
  virtual const char* GetBreakFx1() const { return "fx_rockbreak1"; }
  virtual const char* GetBreakFx2() const { return "fx_rockbreak2"; }
  virtual const char* GetBreakFx3() const { return "fx_rockbreak3"; }

 protected:
  const char* HealthAnimation(int32_t third) const override;
  bool AffectedByNeighbours() const override;
  void Die() override;
};

class KL3Quicksand : public KL3Rock {
 public:
  using KL3Rock::KL3Rock;
};

class KL3BigRock : public KL3RockBase {
 public:
  static constexpr const char* kPieceName = "sm_rock";
  static constexpr float kPieceDelay = 0.01f;

  KL3BigRock(wx::WXWell* well, wx::WXBlockInfo* info);
  void SetSize(int32_t width, int32_t height) override;

 protected:
  const char* HealthAnimation(int32_t third) const override;
  bool AffectedByNeighbours() const override;
  void Die() override;
};

class KL3BlockTreasure : public KL3Block {
 public:
  KL3BlockTreasure(wx::WXWell* well, wx::WXBlockInfo* info);

  bool Tick(float dt) override;
  void SetColor(uint32_t /*color*/) override {}
  // Only dying is accepted: the treasure stays put until the hero takes it.
  void SetState(uint32_t state) override;
  void Fall() override;
  void OnCreated() override;
  void OnLanded() override;
  void Update() override { RestartTimer(); }
  void Select() override {}
  void ResetToIdle() override;

 private:
  void ClearTile();
};
