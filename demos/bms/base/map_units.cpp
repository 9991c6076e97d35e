/*
 * Divides by the current screen size: 480 across at width 1920 gives 0.25.
 */
#include "demos/bms/base/map_units.h"

#include "engine/math/screen_metrics.h"

math::Vec2 KL3MapPixels(float x, float y) {
  const math::ScreenMetrics& screen = math::GetScreenMetrics();
  return math::Vec2(x / static_cast<float>(screen.m_Width), y / static_cast<float>(screen.m_Height));
}
