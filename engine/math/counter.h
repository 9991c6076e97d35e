#pragma once
// The countdown every timed thing in the game runs on, and a heading that
// turns toward a target angle at a fixed rate.

#include <cstdint>

#include "engine/math/vector.h"

namespace math {

class Counter {
 public:
  // Owners restart a counter by giving both fields the same duration.
  explicit Counter(float duration = 1.0f) : m_Duration(duration), m_Remaining(duration) {}
  virtual ~Counter() = default;

  virtual void Step(float dt) { m_Remaining -= dt; }
  // Runs the (possibly derived) step, then holds the remaining time just below
  // zero, so an elapsed counter stays elapsed without running far negative.
  virtual void Tick(float dt);

  bool HasElapsed() const { return m_Remaining < 0.0f; }
  // The elapsed fraction, 0..1; 1 for a duration of about zero.
  float GetProgress() const;

  float m_Duration;
  float m_Remaining;
};

struct Heading {
  void Set(float turnRate, float angle);
  void SetAngle(float angle) { m_Angle = m_Target = angle; }
  // Turns the short way toward the target and snaps onto it when within two steps.
  void Update(float dt);
  Vec2 GetDirection() const { return Vec2::FromAngle(m_Angle); }
  Vec2 GetDirectionAspect() const { return Vec2::FromAngleAspectY(m_Angle); }

  float m_Angle = 0.0f;
  float m_Target = 0.0f;
  float m_TurnRate = 0.0f;
  uint8_t m_Active = 0;
};

}  // namespace math
