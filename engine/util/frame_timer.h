#pragma once
// Turns clock readings into one smoothed, clamped frame time per frame, and
// measures frames per second over a window of about a second.

#include <cstdint>

#include "engine/util/clock.h"

namespace util {

class FrameTimer {
 public:
  using ClockFunc = double (*)();

  static FrameTimer& Instance();

  // Tests pass a clock of their own; the program's timer reads ClockSeconds.
  explicit FrameTimer(ClockFunc clock = &ClockSeconds);
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Once per frame.
  void Tick();

  static constexpr float kMinFrameTime = 0.000001f;

  double m_LastClock = 0.0;
  float m_TotalTime = 0.0f;
  float m_FrameTime = 0.0f;
  int32_t m_FrameCount = 0;
  int32_t m_FramesDrawn = 0;
  float m_WindowTime = 0.0f;
  float m_WindowLength = 1.0f;
  float m_Fps = 0.0f;
  float m_Smoothing = 0.5f;
  float m_MaxFrameTime = 0.1f;

 private:
  float ClampFrameTime(float t) const;

  ClockFunc m_Clock;
};

}  // namespace util
