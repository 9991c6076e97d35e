#pragma once
// The base of every character on the board: it stands on a cell, walks cell
// by cell along a path of its movement class's graph with one arrival per
// cell, plays one named animation at a time (whose end is its clock), fades
// while the pointer rests on its cell, shows a life bar, takes damage, dies
// and tells the board.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_vis_base.h"

class KL3Path;
class KL3Tile;
class KL3Well;
struct KL3WalkerInfo;
namespace bones {
class VAnimInstance;
}
namespace wx {
class WXBlock;
class WXFXHolder;
}

struct eWalkerKind {
  enum Val : int32_t {
    Player = 0,
    Spider = 1,
    Ooze = 2,
    Yeti = 3,
    Imp = 4,
    SpiderBoss = 5,
    OozeBoss = 6,
    YetiBoss = 7,
    ImpBoss = 8,
    WizardBoss = 9,
    Racer = 10,
    Summon = 11,
    BlockerBot = 12,
    BlockerBotBoss = 13,
    Sandworm = 14,
    BigBad = 15,
    Sibling = 16,
    Plain = 17
  };
  // The kinds that score as bosses; the big bad is not one.
  static bool IsBoss(int32_t kind) { return (kind >= SpiderBoss && kind <= WizardBoss) || kind == BlockerBotBoss; }
};

// What a walker needs of its animation; the vector animation serves the
// game, tests hand in scripted durations.
class KL3WalkerAnim {
 public:
  virtual ~KL3WalkerAnim() = default;
  virtual bool SetAnimation(const std::string& name) = 0;
  virtual bool HasAnimation() const = 0;
  // False once the time ran past the animation's end.
  virtual bool Tick(float step) = 0;
  virtual float GetDuration() const = 0;
  virtual float GetTime() const = 0;
  virtual void SetTime(float seconds) = 0;
  virtual void SetMirror(bool on) = 0;
  virtual void SetLoop(bool on) = 0;
  virtual void SetSpeed(float speed) = 0;
  virtual void SetHighlight(bool on) = 0;
  virtual void SetPostCategory(const std::string& category) = 0;
  virtual void Render(const math::Vec2& position, float scale, uint32_t colour, const math::Vec2& origin,
                      float zoom) = 0;
  // The animation's box around the origin, in world units.
  virtual void GetBounds(math::Vec2& min, math::Vec2& max) = 0;
  // The middle of the named object's box as last drawn, on screen.
  virtual bool GetObjectCentre(const std::string& name, math::Vec2& out) const = 0;
};

// The game's animation: a vector animation instance.
class KL3VAnimWalkerAnim : public KL3WalkerAnim {
 public:
  KL3VAnimWalkerAnim();
  ~KL3VAnimWalkerAnim() override;
  bool SetAnimation(const std::string& name) override;
  bool HasAnimation() const override;
  bool Tick(float step) override;
  float GetDuration() const override;
  float GetTime() const override;
  void SetTime(float seconds) override;
  void SetMirror(bool on) override;
  void SetLoop(bool on) override;
  void SetSpeed(float speed) override;
  void SetHighlight(bool on) override { m_Highlight = on; }
  void SetPostCategory(const std::string& category) override { m_PostCategory = category; }
  void Render(const math::Vec2& position, float scale, uint32_t colour, const math::Vec2& origin,
              float zoom) override;
  void GetBounds(math::Vec2& min, math::Vec2& max) override;
  bool GetObjectCentre(const std::string& name, math::Vec2& out) const override;

 private:
  std::unique_ptr<bones::VAnimInstance> m_Instance;
  bool m_Highlight = false;
  std::string m_PostCategory;
};

class KL3Walker : public wx::WXVisBase {
 public:
  using ArriveMethod = void (*)(void* object, KL3Walker* walker);
  static constexpr int32_t kNoPath = 2147483647;
  static constexpr float kMinFade = 0.3f;
  static constexpr float kDefaultFadeSpeed = 2.0f;
  static constexpr float kLifeBarScale = 2.0f;

  explicit KL3Walker(wx::WXWell* well);
  ~KL3Walker() override;
  KL3Walker(const KL3Walker&) = delete;
  KL3Walker& operator=(const KL3Walker&) = delete;

  // ---- board object overrides ----
  void Render(const math::Vec2& origin, float zoom) override;
  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) override {}
  void Tick(float dt) override;
  void SetData(const std::string& data) override;
  bool OccupiesCell(int32_t x, int32_t y) const override;
  bool ContainsPoint(const math::Vec2& point) const override;
  void PlayWalkAnimation() override;
  bool IsActive() const override { return !m_Finished && !m_Inactive; }
  math::Vec2 GetWorldPosition() const override;
  bool IsSolid() const override { return false; }
  void Damage(float amount) override;
  bool IsWalker() const override { return true; }
  bool IsEnemy() const override { return false; }
  void OnPlaced() override;
  void OnMoved() override;
  void OnSettled() override;
  void Die() override;

  // ---- the walker's own ----
  virtual int32_t GetKind() const { return eWalkerKind::Plain; }
  virtual int32_t WalkTo(int32_t x, int32_t y);
  virtual void OnPathStopped() {}
  virtual void OnBigRockHit();
  virtual void OnSmallRockHit();
  virtual void OnBlocksCleared(const std::vector<wx::WXBlock*>& /*blocks*/) {}
  virtual bool FollowsPaths() const { return false; }
  virtual math::Vec2 GetWandHotspot() const;
  virtual void PlayAnimation(const std::string& name, bool force = false);
  virtual bool ShouldPlaySound(const std::string& name) const;
  virtual const std::string& GetAnimPrefix() const { return m_AnimPrefix; }
  virtual bool AlwaysShowLifeBar() const { return false; }
  virtual void SetFinished();
  virtual bool OnStepDone();
  virtual bool CanEnterTile(const KL3Tile* tile) const;
  virtual void UpdateStunnedFX();
  virtual void StopStunnedFX();

  bool IsPlayingAnimation(const std::string& name) const;
  bool IsWalkAnimation() const { return m_AnimName.find("walk") != std::string::npos; }
  bool IsBusyAnimation() const;
  bool IsMoving() const { return m_DX != 0 || m_DY != 0; }
  // Whether the cell differs from the one the walker last arrived in (then it
  // is the new one): standing still, it ends cycle after cycle on its cell.
  bool TakeArrival(int32_t x, int32_t y) {
    const bool moved = x != m_ArrivedX || y != m_ArrivedY;
    m_ArrivedX = x;
    m_ArrivedY = y;
    return moved;
  }
  void Stop();
  int32_t GoTo(int32_t x, int32_t y);
  KL3Tile* GetTile() const;
  KL3Tile* GetLastGoalTile() const;
  void ResetPath();
  float GetAnimationDuration() const;
  float GetAnimationProgress() const;
  void SetArriveCallback(void* object, ArriveMethod method) {
    m_ArriveObject = object;
    m_ArriveMethod = method;
  }
  void SetAnimPrefix(const std::string& prefix) { m_AnimPrefix = prefix; }
  void SetFacingLeft(bool left);
  bool IsFacingLeft() const { return m_FacingLeft; }
  void SetHighlight(bool on);
  bool HitTest(const math::Vec2& world) const;
  // The life bar's fraction, or a negative value while it is hidden.
  float LifeBarFraction() const;

  // Tests hand in an animation of their own; the walker owns it.
  void SetAnim(std::unique_ptr<KL3WalkerAnim> anim);
  KL3WalkerAnim* GetAnim() const { return m_Anim.get(); }
  KL3Well* GetBoard() const;

  KL3Path* m_Path = nullptr;
  const KL3WalkerInfo* m_Info = nullptr;
  int32_t m_AnimHash = -1;
  std::string m_AnimName;
  int32_t m_PrevAnimHash = -1;
  std::string m_PrevAnimName;
  int32_t m_DX = 0;
  int32_t m_DY = 0;
  int32_t m_LastGoalX = 0;
  int32_t m_LastGoalY = 0;
  int32_t m_GoalX = -1;
  int32_t m_GoalY = -1;
  std::string m_AnimPrefix;
  float m_Scale = 1.0f;
  bool m_Inactive = false;
  math::Counter m_Fidget;
  bool m_KillReported = false;
  bool m_FacingLeft = false;
  bool m_Frozen = false;
  mutable math::Vec2 m_LastPosition{0.0f, 0.0f};
  std::string m_WalkSound;
  uint32_t m_WalkChannel = 0;
  KL3Tile* m_NextPathTile = nullptr;
  bool m_ForceSearch = false;
  bool m_SearchAfterArrival = false;
  // The cell the board last heard this walker arrive in.
  int32_t m_ArrivedX = -1;
  int32_t m_ArrivedY = -1;
  int32_t m_StunTurns = 0;
  wx::WXFXHolder* m_StunFX = nullptr;
  float m_Fade = 1.0f;

 protected:
  int32_t Search();
  int32_t Advance();
  // How much of the animation instance's animation has played (1 without one).
  float PlayedFraction() const;
  // The board cell under the pointer; false without one.
  virtual bool PointerCell(int32_t& x, int32_t& y) const;
  // The walk sound's channel, 0 when it could not start.
  virtual uint32_t StartWalkSound(const std::string& name);
  virtual void StopWalkSound(uint32_t channel);
  virtual bool IsChannelPlaying(uint32_t channel) const;
  // Whether the rectangle of occupied cells, grown by margin, holds the cell.
  bool ExtentsHold(int32_t x, int32_t y, int32_t margin) const;
  // A light the walker carries over a dark board: `light` is put in the
  // scene at the walker's place, once a scene (true when it was); without a
  // scene it is forgotten, for the scene that stops deletes its lights.
  bool CarryLight(vfx::LightingScene::Light*& light, vfx::LightingScene* scene, const char* image, uint32_t colour);
  // Takes the light out of the board's scene (the walker goes).
  void DropLight(vfx::LightingScene::Light*& light);

 private:
  std::unique_ptr<KL3WalkerAnim> m_Anim;
  void* m_ArriveObject = nullptr;
  ArriveMethod m_ArriveMethod = nullptr;
  ui::UISprite m_LifeEmpty;
  ui::UISprite m_LifeFull;
  float m_FadeSpeed = -1.0f;
};
