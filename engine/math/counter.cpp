/*
 * Advances a countdown and a turning angle in degrees by the frame time, and reports how much of
 * the countdown has passed.
 */
#include "engine/math/counter.h"

#include <cmath>

namespace math {

void Counter::Tick(float dt) {
  Step(dt);
  if (m_Remaining < -kEpsilon) m_Remaining = -kEpsilon;
}

float Counter::GetProgress() const {
  // The test keeps a duration of about zero out of the division.
  float p = m_Duration > kEpsilon ? 1.0f - m_Remaining / m_Duration : 1.0f;
  if (p < 0.0f) p = 0.0f;
  if (p > 1.0f) p = 1.0f;
  return p;
}

void Heading::Set(float turnRate, float angle) {
  // With angle and target equal, Update has nothing to turn until m_Target changes.
  m_Angle = m_Target = angle;
  m_TurnRate = turnRate;
  m_Active = 1;
}

namespace {

// One step only: callers keep angles near 0..360.
void WrapOnce(float& a) {
  if (a >= 360.0f) a -= 360.0f;
  else if (a < 0.0f) a += 360.0f;
}

}  // namespace

void Heading::Update(float dt) {
  WrapOnce(m_Angle);
  WrapOnce(m_Target);
  const float diff = std::fabs(m_Target - m_Angle);
  float step = m_TurnRate * dt;
  // From 350 to 10 with a step of 5, diff is 340, so the step becomes -5 and the last branch
  // subtracts it: 355.
  if (diff > 180.0f) step = -step;  // the short way across 0
  const float h = std::fabs(2.0f * step);
  // The second test is the same snap across 0, where a small gap shows up as a diff near 360.
  if (diff < h || diff > 360.0f - h) m_Angle = m_Target;
  else if (m_Angle < m_Target) m_Angle += step;
  else m_Angle -= step;
}

}  // namespace math
