#include "engine/util/frame_timer.h"

#include <algorithm>

namespace util {

FrameTimer& FrameTimer::Instance() {
  static FrameTimer timer;
  return timer;
}

FrameTimer::FrameTimer(ClockFunc clock) : m_Clock(clock) { m_LastClock = m_Clock(); }

// Raised to the floor first, then lowered to the ceiling, so a ceiling set
// below the floor wins.
float FrameTimer::ClampFrameTime(float t) const { return std::min(std::max(t, kMinFrameTime), m_MaxFrameTime); }

void FrameTimer::Tick() {
  ++m_FrameCount;
  const double now = m_Clock();
  const float raw = static_cast<float>(now - m_LastClock);
  m_LastClock = now;
  // A stall still counts in full here; only the animation step below is clamped.
  if (raw > 0.0f) {
    m_TotalTime += raw;
    m_WindowTime += raw;
  }
  const float dt = ClampFrameTime(raw);
  if (m_Smoothing > 0.0f) {
    m_FrameTime = dt * (1.0f - m_Smoothing) + m_FrameTime * m_Smoothing;
    m_FrameTime = ClampFrameTime(m_FrameTime);
  } else {
    m_FrameTime = dt;
  }
  if (m_WindowTime >= m_WindowLength) {
    m_Fps = static_cast<float>(m_FramesDrawn) / m_WindowTime;
    m_FramesDrawn = 0;
    m_WindowTime = 0.0f;
  }
}

}  // namespace util
