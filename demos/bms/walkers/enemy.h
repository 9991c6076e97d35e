#pragma once
// The ordinary enemies. Each walks on the turn rhythm of KL3WalkerAI and then
// acts on the floor or the tokens around it: the imp thickens a plus of
// tiles, the ooze and the yeti cover their own tile, the spider webs the
// tokens next to it, the blocker bot scrambles nearby tokens without ever
// making a match, and the sandworm burrows into the block it stands on.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/walkers/ai.h"
#include "engine/ui/ui_sprite.h"

class KL3Block;
class KL3Tile;

// What the actions of the enemies and the bosses share.
struct KL3EnemyAction {
  // A tile that is no hole counts; it gains a layer when it has any. The
  // effect name, when given, plays on every counted cell.
  static bool ThickenCell(KL3Well& board, int32_t x, int32_t y, const char* effect);
  // A tile that is no hole and not yet covered becomes covered.
  static bool OozeCell(KL3Well& board, int32_t x, int32_t y);
  static bool IceCell(KL3Well& board, int32_t x, int32_t y);
  // The record's MagicVideo at the point, mirrored with the facing, when
  // something was affected; "magic" then, or always when magicAnyway is set.
  static void Finish(KL3Walker& walker, bool affected, bool magicAnyway, const math::Vec2& at);
  // A named effect of the board's effect holder at a world point.
  static void PlayEffect(KL3Well& board, const std::string& name, const math::Vec2& at, bool mirrored);
  static void PlayEffectOnCell(KL3Well& board, const std::string& name, int32_t x, int32_t y);
  // A sound of the board's sound holder at the walker's screen position.
  static void PlaySound(KL3Walker& walker, const char* name);
  // Swaps tokens of other colours within the radius, never into a match.
  static void Scramble(KL3Walker& walker, int32_t radius);
  // The blocks a scramble may move: tokens on tiles without web, ooze or ice.
  static std::vector<KL3Block*> ScrambleCandidates(KL3Well& board, int32_t x, int32_t y, int32_t radius);
  // Swaps the two; swaps them back when that made a run through either.
  static bool TrySwap(KL3Well& board, KL3Block* a, KL3Block* b);
};

class KL3WalkerImp : public KL3WalkerAI {
 public:
  explicit KL3WalkerImp(wx::WXWell* well);
  void Damage(float amount) override;
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::Imp; }
  void Act() override;
  void OnRearm(bool /*hadActed*/) override {}
};

class KL3WalkerOoze : public KL3WalkerAI {
 public:
  explicit KL3WalkerOoze(wx::WXWell* well);
  int32_t GetKind() const override { return eWalkerKind::Ooze; }
  void Act() override;
};

class KL3WalkerYeti : public KL3WalkerAI {
 public:
  explicit KL3WalkerYeti(wx::WXWell* well);
  int32_t GetKind() const override { return eWalkerKind::Yeti; }
  void Act() override;
};

class KL3WalkerSpider : public KL3WalkerAI {
 public:
  explicit KL3WalkerSpider(wx::WXWell* well);
  void Render(const math::Vec2& origin, float zoom) override;
  void Tick(float dt) override;
  int32_t GetKind() const override { return eWalkerKind::Spider; }
  void Act() override;
  // The webs of the last action land once its idle animation has played.
  void OnRearm(bool hadActed) override;

  std::vector<KL3Tile*> m_PendingWebs;
  ui::UISprite m_Web;
};

class KL3WalkerBbot : public KL3WalkerAI {
 public:
  explicit KL3WalkerBbot(wx::WXWell* well);
  void Damage(float amount) override;
  void Die() override;
  int32_t GetKind() const override { return eWalkerKind::BlockerBot; }
  void Act() override;
  void OnRearm(bool /*hadActed*/) override {}

 protected:
  // The scramble within the radius, then the MagicVideo and "magic".
  void ScrambleAndFinish(int32_t radius);
  // The boss has sounds of its own.
  virtual const char* HitSound() const { return "blockerbotsmini_hit"; }
  virtual const char* DieSound() const { return "blockerbotsmini_die"; }
};

class KL3WalkerSandworm : public KL3WalkerAI {
 public:
  explicit KL3WalkerSandworm(wx::WXWell* well);
  void Tick(float dt) override;
  void Damage(float amount) override;
  bool OnStepDone() override;
  void OnBlocksCleared(const std::vector<wx::WXBlock*>& blocks) override;
  int32_t GetKind() const override { return eWalkerKind::Sandworm; }
  void Act() override;
  void OnRearm(bool /*hadActed*/) override {}

  // The block of its cell while it is still on the board; null otherwise.
  KL3Block* HeldBlock() const;

  bool m_Burrowed = false;
  bool m_Popping = false;
  // The block it burrowed into; checked against the board before every use.
  KL3Block* m_Held = nullptr;

 private:
  void Hold(bool on);
  void PopOut();
};

// The board's kinds "IMP", "OOZE", "YETI", "SPIDER", "BBOT" and "sandworm".
void KL3RegisterEnemyKinds();
