#pragma once
// One step of a level's tutorial: it waits out its start delay, waits for its
// start condition, is shown while it watches for what ends it, and is done.
// The eleven kinds differ in those two conditions; the manager owns them all.

#include <cstdint>
#include <string>

#include "demos/bms/base/delegate_list.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"

class KL3Path;
class KL3Walker;
class KL3WalkerPlayer;
class KL3Well;
struct KL3TutorialInfo;

struct eTutorialState {
  enum Val : int32_t { Waiting = 0, Ready = 1, Active = 2, Done = 3 };
};

class KL3Tutorial {
 public:
  static constexpr float kPressGuard = 1.5f;

  KL3Tutorial(KL3Well* board, const KL3TutorialInfo* info);
  virtual ~KL3Tutorial() = default;
  KL3Tutorial(const KL3Tutorial&) = delete;
  KL3Tutorial& operator=(const KL3Tutorial&) = delete;

  virtual int32_t GetType() const = 0;
  virtual void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
  virtual bool AllowsCameraControl() const { return false; }
  // The step takes the camera while it is shown (a look at its cell, a
  // flight); the view it found comes back when it is done.
  virtual bool TakesCamera() const;
  virtual void OnStateChange(int32_t /*from*/, int32_t /*to*/) {}
  // Ready: decides when the step is shown.
  virtual void TickReady(float /*dt*/) {}
  // Shown: watches for what ends the step.
  virtual void TickActive(float /*dt*/) {}

  void Update(float dt);
  // Becoming active needs the manager's consent; refused, the step stays
  // ready and asks again next frame.
  void SetState(int32_t state);
  int32_t GetState() const { return m_State; }
  bool IsUnlockedCell(int32_t x, int32_t y) const;
  const KL3TutorialInfo& GetInfo() const { return *m_Info; }
  KL3Well* GetBoard() const { return m_Board; }

 protected:
  KL3WalkerPlayer* Hero() const;
  // No hero is busy. A level without a hero has none to wait for: a step
  // waiting for one would keep every block locked for good.
  bool IsHeroIdle() const;
  void Unlock();
  // From OnStateChange into the active state: done as soon as that change is through.
  void FinishAtOnce() { m_FinishAtOnce = true; }
  // The step listens through this one connection; it goes when the step is done.
  util::RefPtr<KL3DelegateConnection> m_Connection;
  KL3Well* m_Board;
  const KL3TutorialInfo* m_Info;

 private:
  void KeepView();
  void GiveViewBack();

  int32_t m_State = eTutorialState::Waiting;
  math::Counter m_Delay;
  bool m_FinishAtOnce = false;
  // The player's view as the step took the camera: where it was headed and its zoom.
  bool m_HoldsView = false;
  math::Vec2 m_ViewPosition{0.0f, 0.0f};
  float m_ViewZoom = 0.0f;
};

// 1: the player's next move ends it.
class KL3TutorialMatchBlocks : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;

 private:
  void OnMoveEnded();
};

// A step ended by a board event, but not within its first 1.5 s on screen:
// a gesture already under way when it shows does not end it.
class KL3TutorialGuardedEvent : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  void TickActive(float dt) override;
  void OnEvent();

 protected:
  math::Counter m_Timer{kPressGuard};
};

// 2: the player drags the board.
class KL3TutorialMoveCamera : public KL3TutorialGuardedEvent {
 public:
  using KL3TutorialGuardedEvent::KL3TutorialGuardedEvent;
  int32_t GetType() const override;
  bool AllowsCameraControl() const override { return true; }
  void OnStateChange(int32_t from, int32_t to) override;
  // After its timer has run once; the timer then starts again for the guard.
  void TickReady(float dt) override;
};

// 3: a press on the board.
class KL3TutorialShowDialog : public KL3TutorialGuardedEvent {
 public:
  using KL3TutorialGuardedEvent::KL3TutorialGuardedEvent;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
};

// 4: the hero is sent to the cell.
class KL3TutorialGoToTile : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;
};

// 5: the hero stands on the cell.
class KL3TutorialArriveToTile : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;
};

// 6: the named spell is cast; it is filled at once and only its slot is on.
class KL3TutorialCastSpell : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;

 private:
  void OnSpellCast(const std::string& name);
  // The spell the step waits for: its own when a slot holds it, otherwise the
  // spell the player chose for the same colour; empty when neither is there.
  std::string ResolveSpell() const;
  util::RefPtr<KL3DelegateConnection> m_SpellConnection;
  std::string m_Spell;
};

// 7: the reward screen shows the step's reward and is closed.
class KL3TutorialAddReward : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;

 private:
  void OnClosed();
};

// 8: the hero is sent toward the cell; done at once.
class KL3TutorialSetPath : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
};

// 9: the minimap opens and is closed again.
class KL3TutorialOpenMinimap : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;

 private:
  bool m_Opened = false;
};

// 10: the enemy on the cell acts; done once its magic has played.
class KL3TutorialActivateWalker : public KL3Tutorial {
 public:
  using KL3Tutorial::KL3Tutorial;
  int32_t GetType() const override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;
  KL3Walker* GetWalker() const { return m_Walker; }

 private:
  // Null once it left the board.
  KL3Walker* LiveWalker() const;
  KL3Walker* m_Walker = nullptr;
};

// 11: the camera flies along the waypoints; done when the flight ends.
class KL3TutorialCameraFlyby : public KL3Tutorial {
 public:
  static constexpr uint32_t kPathColour = 0x96FFFFFFu;

  using KL3Tutorial::KL3Tutorial;
  ~KL3TutorialCameraFlyby() override;
  int32_t GetType() const override;
  bool TakesCamera() const override { return true; }
  void Render(const math::Vec2& offset, float zoom) override;
  void OnStateChange(int32_t from, int32_t to) override;
  void TickReady(float dt) override;
  void TickActive(float dt) override;
  KL3Path* GetPath() const { return m_Path; }

 private:
  KL3Path* m_Path = nullptr;  // the board's graph 0 owns it
};
