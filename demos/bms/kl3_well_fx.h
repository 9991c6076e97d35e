#pragma once
// The board's shockwave: a ring from a world point of the board, started by
// strong matches, spells and the level logic. Only its timing lives here;
// the board is drawn through it while it runs.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class KL3WellFX {
 public:
  static constexpr float kDuration = 1.0f;

  // Restarts at its full duration.
  void Trigger(const math::Vec2& centre, float radius, int32_t kind) {
    m_Centre = centre;
    m_Radius = radius;
    m_Kind = kind;
    m_Timer.m_Remaining = m_Timer.m_Duration;
    ++m_Started;
  }
  void Tick(float dt) {
    if (IsRunning()) m_Timer.Step(dt);
  }
  bool IsRunning() const { return m_Timer.m_Remaining > 0.0f; }

  math::Vec2 m_Centre{0.0f, 0.0f};
  float m_Radius = 0.0f;
  int32_t m_Kind = 0;
  int32_t m_Started = 0;  // shockwaves started on this board
  math::Counter m_Timer = Idle();

 private:
  static math::Counter Idle() {
    math::Counter idle(kDuration);
    idle.m_Remaining = 0.0f;
    return idle;
  }
};
