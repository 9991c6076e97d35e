#pragma once
// A value that moves toward a target at a fixed speed (units per second).

class Ticker {
 public:
  virtual ~Ticker() = default;
  // The speed is stored as its absolute value; snap jumps straight to the target.
  virtual void Set(float target, float speed, bool snap);
  // False once the target is reached: when this step passed it (the value then
  // sits exactly on it) or when the value already equalled it.
  virtual bool Update(float seconds);

  float m_Speed = 1.0f;
  float m_Value = 0.0f;
  float m_Target = 0.0f;
};
