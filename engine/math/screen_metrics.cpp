/*
 * Keeps one shared set of screen dimensions and ratios, which the getter returns by reference, so
 * later updates show through it.
 */
#include "engine/math/screen_metrics.h"

namespace math {

namespace {
ScreenMetrics g_Metrics;
}

void SetScreenMetrics(uint32_t width, uint32_t height) {
  // A zero side would break the ratios, so the previous metrics stay.
  if (width == 0 || height == 0) return;
  g_Metrics.m_Width = width;
  g_Metrics.m_Height = height;
  g_Metrics.m_HeightOverWidth = static_cast<float>(height) / static_cast<float>(width);
  g_Metrics.m_WidthOverHeight = static_cast<float>(width) / static_cast<float>(height);
}

const ScreenMetrics& GetScreenMetrics() { return g_Metrics; }

}  // namespace math
