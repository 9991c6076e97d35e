/*
 * Steps m_Value toward m_Target by seconds times m_Speed and clamps it there; the direction comes
 * from comparing the two, since Set strips the sign of the speed.
 */
#include "engine/util/ticker.h"

#include <cmath>

void Ticker::Set(float target, float speed, bool snap) {
  m_Target = target;
  m_Speed = std::fabs(speed);
  if (snap) m_Value = m_Target;
}

bool Ticker::Update(float seconds) {
  const float step = seconds * m_Speed;
  if (m_Target > m_Value) {
    m_Value += step;
    // A step that lands exactly on the target still returns true; the next call returns false.
    if (m_Value > m_Target) {
      m_Value = m_Target;
      return false;
    }
    return true;
  }
  if (m_Target < m_Value) {
    m_Value -= step;
    if (m_Value < m_Target) {
      m_Value = m_Target;
      return false;
    }
    return true;
  }
  return false;
}
