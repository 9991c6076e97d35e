#pragma once
// The bosses: bigger enemies on the same turn rhythm whose actions reach
// rows, columns and squares of the board and wait out a cooldown counted in
// their own actions; the blocker bot boss chases the hero, and the big bad,
// the game's last boss, falls only to the hits the ending deals out and
// summons other walkers.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/walkers/enemy.h"

class KL3WalkerImpBoss : public KL3WalkerAI {
 public:
  // Its own ember glow, so that on a dark board it shows where it stands and acts.
  static constexpr const char* kGlowImage = "effects/light_falloff0.png";
  static constexpr uint32_t kGlowColour = 0xB4FFA070u;
  static constexpr float kGlowScale = 1.5f;  // it stands twice the hero's size

  explicit KL3WalkerImpBoss(wx::WXWell* well);
  ~KL3WalkerImpBoss() override;
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::ImpBoss; }
  void Act() override;
  void Tick(float dt) override;
  void SetLightLayer(vfx::LightingScene* layer) override;

  int32_t m_Cooldown = 0;
  vfx::LightingScene::Light* m_Glow = nullptr;  // owned by its scene
};

class KL3WalkerOozeBoss : public KL3WalkerAI {
 public:
  explicit KL3WalkerOozeBoss(wx::WXWell* well);
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::OozeBoss; }
  void Act() override;
  // Leaves a trail of ooze while the trail setting is on.
  void OnWalkStep() override;

  int32_t m_Cooldown = 0;
};

class KL3WalkerYetiBoss : public KL3WalkerAI {
 public:
  explicit KL3WalkerYetiBoss(wx::WXWell* well);
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::YetiBoss; }
  void Act() override;

  int32_t m_Cooldown = 0;
};

class KL3WalkerSpiderBoss : public KL3WalkerAI {
 public:
  static constexpr const char* kEggData = "spider_egg";
  static constexpr float kEggDelay = 0.01f;

  explicit KL3WalkerSpiderBoss(wx::WXWell* well);
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::SpiderBoss; }
  void Act() override;
  // Lands the webs of the pending list, which its action never fills.
  void OnRearm(bool hadActed) override;

  std::vector<KL3Tile*> m_PendingWebs;
  int32_t m_EggCooldown = 0;
  int32_t m_Spare = 0;
};

class KL3WalkerWizardBoss : public KL3WalkerAI {
 public:
  explicit KL3WalkerWizardBoss(wx::WXWell* well);
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::WizardBoss; }
  void Act() override;
  // A cell with floor whose 3 x 3 square has floor on more than four cells;
  // false when none was drawn within the tries.
  bool FindTarget(int32_t halfRange, int32_t& x, int32_t& y) const;

  int32_t m_Cooldown = 0;
};

class KL3WalkerBbotBoss : public KL3WalkerBbot {
 public:
  explicit KL3WalkerBbotBoss(wx::WXWell* well);
  int32_t GetKind() const override { return eWalkerKind::BlockerBotBoss; }
  bool FollowsPaths() const override { return true; }
  void BeginMove() override;
  void OnWalkStep() override;
  void Act() override;

 protected:
  const char* HitSound() const override { return "blockerbots_hit"; }
  const char* DieSound() const override { return "blockerbots_die"; }

 private:
  // The hero, when it is on the board; null otherwise.
  KL3Walker* Hero() const;
  bool HeroClose(const KL3Walker& hero) const;
};

class KL3WalkerBigBad : public KL3WalkerAI {
 public:
  static constexpr float kSummonShockwave = 400.0f;
  static constexpr int32_t kSpawnClearance = 3;

  explicit KL3WalkerBigBad(wx::WXWell* well);
  void Render(const math::Vec2& origin, float zoom) override;
  void SetData(const std::string& data) override;
  // Laughs it off: hits come only from the ending.
  void Damage(float amount) override;
  void Die() override {}
  int32_t GetKind() const override { return eWalkerKind::BigBad; }
  bool AlwaysShowLifeBar() const override { return true; }
  void Act() override;

  // A hit of the hero's and the sibling's combined powers.
  void OnBossHit();
  // The cell right of the big bad nearest the hero but away from both; false without one.
  bool FindSpawnCell(int32_t& x, int32_t& y) const;
  // The data name of what it summons at its health now; empty for nothing.
  std::string SummonName() const;
  void Summon();
  void BandAttack();

  int32_t m_Cooldown = 0;
  int32_t m_HitsTaken = 0;
  int32_t m_MaxHits = 5;
  // The script's tuning, read when the big bad is made.
  int32_t m_AttackCooldown = 2;
  float m_HighHealth = 0.66f;
  float m_MediumHealth = 0.4f;
  int32_t m_SpawnCount = 2;
};

// The board's kinds "BOSSIMP", "BOSSOOZE", "BOSSYETI", "BOSSSPIDER",
// "BOSSWIZARD", "BOSSBBOT" and "BIGBAD".
void KL3RegisterBossKinds();
