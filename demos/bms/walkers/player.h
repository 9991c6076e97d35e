#pragma once
// The walkers that are not enemies: the player's hero, who walks where the
// player taps and carries the cage keys it picks up; a rival who races the
// hero to the exit in bursts; a sibling the hero must reach; and a summoned
// ally that clears floor on its way to a cage. All four follow the paths of
// their movement class.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "demos/bms/board/hero.h"
#include "demos/bms/board/walker.h"
#include "engine/vfx/vfx_lighting.h"

class KL3Block;

class KL3WalkerPlayer : public KL3Hero {
 public:
  static constexpr const char* kTorchImage = "effects/light_falloff0.png";
  static constexpr uint32_t kTorchColour = 0xC8FFFFC8u;
  static constexpr int32_t kJumpReach = 5;

  explicit KL3WalkerPlayer(wx::WXWell* well);
  ~KL3WalkerPlayer() override;

  // ---- walker slots ----
  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void Tick(float dt) override;
  // The framework's data reset puts every object in class 2; the hero keeps its own.
  void SetData(const std::string& data) override;
  bool OccupiesCell(int32_t x, int32_t y) const override;
  bool IsActive() const override { return false; }
  // The hero shows the hit and loses nothing.
  void Damage(float amount) override;
  void Stun() override {}
  bool IsEnemy() const override { return false; }
  void OnTurnEnd() override {}
  void SetLightLayer(vfx::LightingScene* layer) override;
  void OnPathStopped() override {}
  void OnBigRockHit() override { JumpAway(); }
  void OnSmallRockHit() override { JumpAway(); }
  int32_t GetKind() const override { return eWalkerKind::Player; }
  bool FollowsPaths() const override { return true; }
  bool ReservedQueryB() const { return true; }
  bool ShouldPlaySound(const std::string& name) const override;
  const std::string& GetAnimPrefix() const override;
  // The hero never finishes.
  void SetFinished() override {}
  bool OnStepDone() override;
  bool CanEnterTile(const KL3Tile* tile) const override;

  // ---- the hero's own ----
  // Where the player tapped: a cage or the exit sends it to the cell below;
  // a tap while walking waits for the next arrival (the last one wins).
  int32_t MoveToCell(int32_t x, int32_t y, bool showTouch) override;
  // Fewer than 3 steps of its path ahead.
  bool IsNearPathEnd() const;
  int32_t GetKeyCount(int32_t id) const override;
  void AddKey(int32_t id) override;
  // After a rock hit: a jump to the nearest portal, trigger, cannon or special token within reach.
  void JumpAway();
  // The cell JumpAway lands on; the hero's own cell without a candidate.
  void FindJumpTarget(int32_t& x, int32_t& y) const;

  // "char1_" or "char2_" for the profile's hero; the other one's for the hero's rivals.
  static std::string HeroPrefix(bool other);
  // The story's scenes name their twins by part: "traveller_<pose>" is the
  // chosen hero's figure, "sibling_<pose>" the other one's; any other name
  // is its own.
  static constexpr const char* kSceneTraveller = "traveller_";
  static constexpr const char* kSceneSibling = "sibling_";
  static std::string SceneFigure(const std::string& name);
  // Every figure the name may play whichever hero is chosen: both twins'
  // for a part, else the name itself (what content must carry for a scene).
  static std::vector<std::string> SceneFigures(const std::string& name);
  // The skin's prefix the hero's animations are played with.
  static std::string SkinPrefix();

  vfx::LightingScene::Light* m_Torch = nullptr;  // owned by its scene
  int32_t m_PendingX = -1;
  int32_t m_PendingY = -1;
  std::map<int32_t, int32_t> m_Keys;

 private:
  std::string m_HeroPrefix;
};

class KL3WalkerRacer : public KL3Walker {
 public:
  enum State : int32_t { Running = 0, Paused = 1, Won = 2, Lost = 3, Finished = 4 };

  explicit KL3WalkerRacer(wx::WXWell* well);

  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void Tick(float dt) override;
  void SetData(const std::string& data) override;
  void Damage(float /*amount*/) override {}
  void Stun() override {}
  bool IsEnemy() const override { return true; }
  void OnTurnEnd() override;
  int32_t GetKind() const override { return eWalkerKind::Racer; }
  bool FollowsPaths() const override { return true; }
  bool OnStepDone() override;

  // A burst's length: 1 to MaxMove.
  int32_t DrawBurst() const;
  // Where the race goes now: the next waypoint, then below the exit.
  bool PickTarget(int32_t& x, int32_t& y);

  int32_t m_State = Paused;
  int32_t m_StepsLeft = 0;
  int32_t m_PauseLeft = 0;
  int32_t m_Waypoint = 0;
  int32_t m_WinCount = 0;
  // MaxMove as read, at least 1.
  int32_t m_MaxMove = 1;
};

class KL3WalkerSibling : public KL3Walker {
 public:
  enum State : int32_t { Waiting = 0, Greeting = 1, Won = 3, Lost = 4, Finished = 5 };

  explicit KL3WalkerSibling(wx::WXWell* well);

  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void Tick(float dt) override;
  void SetData(const std::string& data) override;
  void Damage(float /*amount*/) override {}
  void Stun() override {}
  bool IsSameKind(const wx::WXVisBase& other) const override;
  bool IsEnemy() const override { return true; }
  int32_t GetKind() const override { return eWalkerKind::Sibling; }
  bool FollowsPaths() const override { return true; }
  bool OnStepDone() override;

  int32_t m_State = Waiting;
  int32_t m_WinCount = 0;
};

class KL3WalkerSummon : public KL3Walker {
 public:
  enum State : int32_t { Waiting = 0, Walking = 1, Acting = 2 };

  explicit KL3WalkerSummon(wx::WXWell* well);

  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void Tick(float dt) override;
  void SetData(const std::string& data) override;
  bool IsActive() const override { return false; }
  void Damage(float /*amount*/) override {}
  void Stun() override {}
  bool IsSameKind(const wx::WXVisBase& other) const override;
  bool IsEnemy() const override { return true; }
  void OnTurnEnd() override;
  int32_t GetKind() const override { return eWalkerKind::Summon; }
  bool FollowsPaths() const override { return true; }
  bool OnStepDone() override;

  // The cell below the nearest closed cage, else below the exit, else below the hero.
  bool PickTarget(int32_t& x, int32_t& y) const;
  // Takes a layer off the floor in a plus around the summon.
  void ClearPlus();

  int32_t m_State = Waiting;
  int32_t m_StepsLeft = 0;
  int32_t m_Countdown = 0;
};

// The board's kinds "PLAYER", "RACER", "SIBLING" and "SUMMON".
void KL3RegisterHeroKinds();
